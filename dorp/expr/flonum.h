// Conversion of decimal floating-point literals to IEEE bit patterns.
//
// The arithmetic is the assembler's own, on 16-bit "littlenums", so the bits never depend on the
// host. A result is rounded up whenever the first dropped bit is set.

#pragma once

#include <array>
#include <cstdint>
#include <vector>

using littlenum = uint16_t;
constexpr int LITTLENUM_BITS = 16;

/// A number of any precision: mantissa * 65536^exponent.
struct flonum {
  enum class category : uint8_t { finite, infinite, not_a_number };

  category kind = category::finite;
  bool negative = false;
  long exponent = 0;
  std::vector<littlenum> mantissa;  ///< least significant first; empty for zero
};

enum class atof_status { ok = 0, exponent_overflow = 2 };

/// Parses the literal at `text` to `precision` littlenums, and moves `text` past it.
atof_status atof_generic(const char *&text, int precision, flonum &result);

/// A floating-point value as the target stores it.
struct float_image {
  std::array<uint8_t, 16> bytes{};
  int size = 0;
  const char *error = nullptr;  ///< why there is no image
};

/// Converts the literal at `input_line_pointer`, and moves past it, to the format that the `type`
/// letter names: single (f, s), double (d, r) or extended (x).
float_image ieee_md_atof(char type, bool big_endian);
