// One entry of a ".stab" section.
#pragma once

#include "formats/stab.h"
#include "pallum/byte_reader.h"

struct stab_entry {
  uint32_t string_index;  ///< Relative to the strings of the entry's compilation unit.
  uint8_t type;
  uint8_t other;
  uint16_t desc;
  uint32_t value;
};

inline stab_entry read_stab_entry(byte_reader &in) {
  return {.string_index = in.u32(),
          .type = in.u8(),
          .other = in.u8(),
          .desc = in.u16(),
          .value = in.u32()};
}
