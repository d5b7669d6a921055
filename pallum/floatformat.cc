/*
 * Converts numbers between stored floating-point images and the host's double, driven by a table
 * of format records. Fields are read and written bit by bit through floatformat_get_field and
 * floatformat_put_field, which locate each bit from the record's byte order. Reading sums the
 * mantissa in chunks and scales it by the exponent; writing takes the double apart with frexp and
 * stores the pieces. The validity checks are separate: neither conversion runs them.
 */
#include "pallum/floatformat.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr auto stored = floatformat_intbit_stored;
constexpr auto hidden = floatformat_intbit_hidden;

/// The mantissa is converted this many bits at a time.
constexpr unsigned chunk_bits = 32;

// Little-endian images hold bit 0, the most significant, in their last byte: of 32 bits, bit 0
// gives 31 / 8 = 3. The other orders count bytes from the front.
size_t byte_of_bit(const floatformat &format, unsigned bit) {
  return (format.byteorder == floatformat_little ? format.totalsize - 1 - bit : bit) / 8;
}

uint8_t mask_of_bit(unsigned bit) { return 0x80 >> bit % 8; }

/// The fields of one image.
struct fields {
  const floatformat &format;
  byte_span image;

  bool negative() const { return floatformat_get_field(format, image, format.sign_start, 1); }
  unsigned exponent() const {
    return floatformat_get_field(format, image, format.exp_start, format.exp_len);
  }
  uint32_t mantissa(unsigned offset, unsigned length) const {
    return floatformat_get_field(format, image, format.man_start + offset, length);
  }
  /// The position of the first set mantissa bit, from `offset` on.
  std::optional<unsigned> first_set_bit(unsigned offset = 0) const {
    for (; offset < format.man_len; ++offset)
      if (mantissa(offset, 1)) return offset;
    return std::nullopt;
  }
  // The sign is not looked at, so negative zero counts as well.
  bool is_zero() const { return exponent() == 0 && !first_set_bit(); }
};

double finite_magnitude(const fields &number) {
  const floatformat &format = number.format;
  double sum = 0;
  int power = 1 - format.exp_bias;  // of the place just above the mantissa
  if (number.exponent() != 0) {
    power = static_cast<int>(number.exponent()) - format.exp_bias;
    // A hidden leading one is worth 2^power and must be added, as no mantissa bit carries it. A
    // stored one is the first mantissa bit, so the place above the mantissa moves up instead.
    if (format.intbit == hidden)
      sum = std::ldexp(1.0, power);
    else
      ++power;
  }
  for (unsigned offset = 0; offset < format.man_len; offset += chunk_bits) {
    unsigned length = std::min(chunk_bits, format.man_len - offset);
    // The chunk is an integer whose last bit lies offset + length places below power. A single 1.5
    // has the mantissa 0x400000, which adds 0x400000 * 2^-23 = 0.5.
    sum += std::ldexp(number.mantissa(offset, length), power - static_cast<int>(offset + length));
  }
  return sum;
}

/// Stores the bits after the point of a fraction below 1.
void put_mantissa(const floatformat &format, mutable_byte_span image, double fraction) {
  for (unsigned offset = 0; offset < format.man_len; offset += chunk_bits) {
    unsigned length = std::min(chunk_bits, format.man_len - offset);
    double chunk;
    // Scaling lifts the next length bits above the point; modf takes them off and leaves a
    // fraction below 1 for the next pass. What is left after the last pass is dropped.
    fraction = std::modf(std::ldexp(fraction, length), &chunk);
    floatformat_put_field(format, image, format.man_start + offset, length,
                          static_cast<uint32_t>(chunk));
  }
}

// The stored integer bit must be clear when the exponent is 0 and set otherwise.
bool floatformat_i387_ext_is_valid(const floatformat &format, byte_span image) {
  fields number{format, image};
  return (number.exponent() == 0) == (number.mantissa(0, 1) == 0);
}

/// The high half must be the sum rounded to nearest even: the low half is below half a unit in its
/// last place, or exactly that when the high half is even.
bool floatformat_ibm_long_double_is_valid(const floatformat &format, byte_span image) {
  const floatformat &half = *format.half_format;
  fields high{half, image};
  fields low{half, image.subspan(half.totalsize / 8)};
  // A NaN is told by the high half, whatever the low one holds.
  if (high.exponent() == half.exp_nan && high.first_set_bit()) return true;
  if (high.exponent() == half.exp_nan || high.exponent() == 0) return low.is_zero();
  if (low.is_zero()) return true;

  bool denormal = low.exponent() == 0;
  // The low half is not zero here, so a zero exponent implies a set bit to dereference. A leading
  // bit at offset 3 is worth 2^(-3 - bias), hence the exponent -3.
  unsigned leading_bit = denormal ? *low.first_set_bit() : 0;
  int low_exponent = denormal ? -static_cast<int>(leading_bit) : static_cast<int>(low.exponent());
  // For a high half of 1.0 this is 1023 - 52 - 1 = 970, the stored exponent of 2^-53. With a small
  // high exponent the unsigned difference wraps, and the cast makes it negative.
  int half_unit_exponent = static_cast<int>(high.exponent() - half.man_len - 1);
  if (low_exponent != half_unit_exponent) return low_exponent < half_unit_exponent;
  // With equal exponents the low half is exactly half a unit only if no bit follows its leading
  // one.
  return !low.first_set_bit(denormal ? leading_bit + 1 : 0) &&
         high.mantissa(half.man_len - 1, 1) == 0;
}

}  // namespace

// clang-format off
const floatformat floatformat_ieee_single_big =
    {floatformat_big, 32, 0, 1, 8, 127, 0xff, 9, 23, hidden, "floatformat_ieee_single_big"};
const floatformat floatformat_ieee_single_little =
    {floatformat_little, 32, 0, 1, 8, 127, 0xff, 9, 23, hidden, "floatformat_ieee_single_little"};
const floatformat floatformat_ieee_double_big =
    {floatformat_big, 64, 0, 1, 11, 1023, 0x7ff, 12, 52, hidden, "floatformat_ieee_double_big"};
const floatformat floatformat_ieee_double_little =
    {floatformat_little, 64, 0, 1, 11, 1023, 0x7ff, 12, 52, hidden, "floatformat_ieee_double_little"};
const floatformat floatformat_ieee_double_littlebyte_bigword =
    {floatformat_littlebyte_bigword, 64, 0, 1, 11, 1023, 0x7ff, 12, 52, hidden, "floatformat_ieee_double_littlebyte_bigword"};
const floatformat floatformat_vax_f =
    {floatformat_vax, 32, 0, 1, 8, 129, 0, 9, 23, hidden, "floatformat_vax_f"};
const floatformat floatformat_vax_d =
    {floatformat_vax, 64, 0, 1, 8, 129, 0, 9, 55, hidden, "floatformat_vax_d"};
const floatformat floatformat_vax_g =
    {floatformat_vax, 64, 0, 1, 11, 1025, 0, 12, 52, hidden, "floatformat_vax_g"};
// Where the integer bit is stored, man_len counts it.
const floatformat floatformat_i387_ext =
    {floatformat_little, 80, 0, 1, 15, 16383, 0x7fff, 16, 64, stored, "floatformat_i387_ext", floatformat_i387_ext_is_valid};
const floatformat floatformat_m68881_ext =
    {floatformat_big, 96, 0, 1, 15, 16383, 0x7fff, 32, 64, stored, "floatformat_m68881_ext"};
const floatformat floatformat_i960_ext =
    {floatformat_little, 96, 16, 17, 15, 16383, 0x7fff, 32, 64, stored, "floatformat_i960_ext"};
const floatformat floatformat_m88110_ext =
    {floatformat_big, 80, 0, 1, 15, 16383, 0x7fff, 16, 64, stored, "floatformat_m88110_ext"};
const floatformat floatformat_m88110_harris_ext =
    {floatformat_big, 128, 0, 1, 11, 1023, 0x7ff, 12, 52, hidden, "floatformat_m88110_ext_harris"};
const floatformat floatformat_arm_ext_big =
    {floatformat_big, 96, 0, 17, 15, 16383, 0x7fff, 32, 64, stored, "floatformat_arm_ext_big"};
const floatformat floatformat_arm_ext_littlebyte_bigword =
    {floatformat_littlebyte_bigword, 96, 0, 17, 15, 16383, 0x7fff, 32, 64, stored, "floatformat_arm_ext_littlebyte_bigword"};
const floatformat floatformat_ia64_spill_big =
    {floatformat_big, 128, 0, 1, 17, 65535, 0x1ffff, 18, 64, stored, "floatformat_ia64_spill_big"};
const floatformat floatformat_ia64_spill_little =
    {floatformat_little, 128, 0, 1, 17, 65535, 0x1ffff, 18, 64, stored, "floatformat_ia64_spill_little"};
const floatformat floatformat_ia64_quad_big =
    {floatformat_big, 128, 0, 1, 15, 16383, 0x7fff, 16, 112, hidden, "floatformat_ia64_quad_big"};
const floatformat floatformat_ia64_quad_little =
    {floatformat_little, 128, 0, 1, 15, 16383, 0x7fff, 16, 112, hidden, "floatformat_ia64_quad_little"};
// The fields describe the high half alone, so a conversion to double reads only that, and one from
// double leaves the low half zero.
const floatformat floatformat_ibm_long_double =
    {floatformat_big, 128, 0, 1, 11, 1023, 0x7ff, 12, 52, hidden, "floatformat_ibm_long_double", floatformat_ibm_long_double_is_valid, &floatformat_ieee_double_big};
// clang-format on

uint32_t floatformat_get_field(const floatformat &format, byte_span image, unsigned start,
                               unsigned length) {
  uint32_t value = 0;
  for (unsigned bit = start; bit < start + length; ++bit)
    value = value << 1 | ((image[byte_of_bit(format, bit)] & mask_of_bit(bit)) != 0);
  return value;
}

void floatformat_put_field(const floatformat &format, mutable_byte_span image, unsigned start,
                           unsigned length, uint32_t value) {
  // Goes from the last bit to the first, using up value from its low end; bits of value beyond
  // length are dropped, and neighbouring fields keep theirs.
  for (unsigned bit = start + length; bit-- > start; value >>= 1) {
    uint8_t &byte = image[byte_of_bit(format, bit)];
    byte = value & 1 ? byte | mask_of_bit(bit) : byte & ~mask_of_bit(bit);
  }
}

double floatformat_to_double(const floatformat &format, byte_span image) {
  fields number{format, image};
  double magnitude = number.exponent() != format.exp_nan ? finite_magnitude(number)
                     : number.first_set_bit()            ? NAN
                                                         : INFINITY;
  return number.negative() ? -magnitude : magnitude;
}

void floatformat_from_double(const floatformat &format, double value, mutable_byte_span image) {
  auto put = [&](unsigned start, unsigned length, uint32_t field) {
    floatformat_put_field(format, image, start, length, field);
  };
  // The branch for small numbers relies on this for its zero exponent field.
  std::ranges::fill(image.first(format.totalsize / 8), 0);
  put(format.sign_start, 1, value < 0);
  if (value == 0) return;

  int power = 0;
  double fraction = std::frexp(std::fabs(value), &power);
  // The fraction from frexp lies in [0.5, 1), one place below the 1.x form, hence the - 1: 1.0 is
  // 0.5 * 2^1, which a double stores as 1 + 1023 - 1 = 1023.
  int exponent = power + format.exp_bias - 1;
  // A single given 2^128 reaches 129 + 127 - 1 = 255, its exp_nan, and becomes infinity. An
  // exp_nan of 0 turns this test off.
  bool too_large = format.exp_nan != 0 && exponent >= static_cast<int>(format.exp_nan);
  if (!std::isfinite(value) || too_large) {
    put(format.exp_start, format.exp_len, format.exp_nan);
    put(format.man_start, std::min(chunk_bits, format.man_len), std::isnan(value));
  } else if (exponent <= 0) {
    // Too small for a leading one. As a single, 2^-130 has fraction 0.5 and exponent -3, so the
    // mantissa holds 1/16, counted in units of 2^-126.
    put_mantissa(format, image, std::ldexp(fraction, exponent));
  } else {
    put(format.exp_start, format.exp_len, exponent);
    // Doubling puts the leading one above the point, where a hidden format drops it.
    put_mantissa(format, image, format.intbit == hidden ? 2 * fraction - 1 : fraction);
  }
}

bool floatformat_is_valid(const floatformat &format, byte_span image) {
  return !format.validity_check || format.validity_check(format, image);
}
