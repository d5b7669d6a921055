// How S-record images are written. The settings hold for the whole library.
#pragma once

struct srec_write_settings {
  unsigned chunk = 16;     ///< Data bytes in a record; cut down to what a record can hold.
  bool s3_forced = false;  ///< Write 32-bit addresses even where shorter ones would do.
};

extern srec_write_settings srec_settings;
