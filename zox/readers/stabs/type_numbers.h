// The numbers of stabs: type numbers "N" and "(F,N)", and bounds in decimal or octal that may be
// wider than a long.

#pragma once

#include <string_view>

#include "zox/base/defs.h"

/// A cursor into the text of a stab.
using stab_cursor = const char *;

struct type_number {
  int file = 0;
  int index = 0;
  bool anonymous() const { return file == -1 && index == -1; }
};

/// Reads "N" or "(F,N)" at the cursor; false when a number is malformed.
bool read_type_number(stab_cursor &cursor, type_number &number);

struct huge_number {
  long value = 0;
  /// 0 for a value that fits; the number of bits of an octal value that does not; -1 for a
  /// malformed number.
  int bits = 0;
};

/// A decimal number, or an octal one after a leading '0'; with `twos_complement_bits` positive, an
/// octal number of that many bits is read as two's complement.  With a non-zero `terminator` the
/// number must end at it (or at the end of the text), which is passed.
huge_number read_huge_number(stab_cursor &cursor, int terminator, int twos_complement_bits = 0);
