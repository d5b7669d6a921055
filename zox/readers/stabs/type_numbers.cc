// Reading the numbers of stabs.

#include "zox/readers/stabs/type_numbers.h"

#include <climits>
#include <cstdint>

namespace {

bool read_int(stab_cursor &cursor, int terminator, int &value) {
  huge_number number = read_huge_number(cursor, terminator);
  if (number.bits != 0) return false;
  value = static_cast<int>(number.value);
  return true;
}

}  // namespace

bool read_type_number(stab_cursor &cursor, type_number &number) {
  if (*cursor == '(') {
    ++cursor;
    return read_int(cursor, ',', number.file) && read_int(cursor, ')', number.index);
  }
  number.file = 0;
  return read_int(cursor, 0, number.index);
}

huge_number read_huge_number(stab_cursor &cursor, int terminator, int twos_complement_bits) {
  stab_cursor p = cursor;
  bool negative = false;
  if (*p == '-') {
    negative = true;
    ++p;
  }
  int radix = 10;
  if (*p == '0') {
    radix = 8;
    while (*p == '0') ++p;
  }
  bool twos_complement = false;
  if (radix == 8 && !negative && twos_complement_bits > 0) {
    size_t digits = 0;
    while (p[digits] >= '0' && p[digits] <= '7') ++digits;
    size_t whole = twos_complement_bits / 3;
    if (digits > whole || (twos_complement_bits % 3 == 0 && digits == whole)) {
      int sign_bit = (twos_complement_bits % 3 + 2) % 3;
      twos_complement = digits > 0 && ((p[0] - '0') & (1 << sign_bit));
      if (twos_complement) negative = true;
    }
  }

  long value = 0;
  uint64_t pattern = 0;  // of a two's-complement number
  bool overflow = false;
  int bits = 0;
  for (;; ++p) {
    int digit = *p - '0';
    if (digit < 0 || digit >= radix) break;
    if (twos_complement) {
      pattern = pattern * 8 + digit;
    } else if (!overflow) {
      if (value <= (LONG_MAX - digit) / radix) {
        value = value * radix + digit;
      } else {
        overflow = true;
      }
    }
    if (radix == 8) {
      if (bits == 0 && digit != 0)
        bits = digit == 1 ? 1 : digit <= 3 ? 2 : 3;
      else if (bits != 0)
        bits += 3;
    }
  }
  if (twos_complement) {
    int shift = 64 - twos_complement_bits;
    value = shift > 0 ? static_cast<long>(pattern << shift) >> shift : static_cast<long>(pattern);
  }

  if (terminator != 0) {
    if (*p != terminator && *p != '\0') return {0, -1};
    if (*p == terminator) ++p;
  }
  if (radix == 8 && twos_complement_bits > 0 && bits > twos_complement_bits) return {0, -1};
  cursor = p;
  if (!overflow) return {twos_complement || !negative ? value : -value, 0};
  if (radix == 10) return {0, -1};
  return {0, bits + (negative && !twos_complement ? 1 : 0)};
}
