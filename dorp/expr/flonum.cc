/*
 * Reads decimal floating-point literals and packs them into IEEE bit patterns. ieee_md_atof
 * chooses the format, convert_literal has atof_generic parse the text at input_line_pointer, and
 * pack_magnitude builds the bits. In between, a number is a mantissa of 16-bit littlenums, least
 * significant first, times 65536 to the power of its exponent; an empty mantissa is zero. The
 * digits are gathered into an integer, which is then multiplied by a power of ten made from tabled
 * factors. These steps cut off what does not fit, and rounding is left to leading_bits.
 */
#include "dorp/expr/flonum.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <optional>

#include "dorp/diagnostics.h"
#include "dorp/input/cursor.h"
#include "dorp/target.h"
#include "pallum/bytes.h"
#include "pallum/text.h"

namespace {

/// Powers of ten are products of 10^(2^n), for n below this.
constexpr int power_table_size = 13;
// In littlenums. convert_literal asks for at most 5 + 2 = 7, so the tabled powers are far more
// precise than the products made from them.
constexpr size_t power_table_precision = 30;
// Extra room at the low end, to keep the errors of cutting off below the bits that are packed.
constexpr int guard_littlenums = 2;
/// log2(10), in millionths.
constexpr long bits_per_million_digits = 3321928;
/// Far beyond every format, and far from overflowing.
constexpr long saturated_exponent = 1000000000000;

// Arithmetic. Whatever does not fit is cut off, never rounded.

void multiply_and_add(std::vector<littlenum> &number, uint32_t factor, uint32_t carry) {
  for (littlenum &piece : number) {
    carry += piece * factor;
    piece = static_cast<littlenum>(carry);
    carry >>= LITTLENUM_BITS;
  }
  // The number grows by at most one littlenum: {65535} times 10 is 655350, or 9 * 65536 + 65526,
  // and becomes {65526, 9}. An empty number gets its first littlenum here.
  if (carry != 0) number.push_back(carry);
}

void divide(std::vector<littlenum> &number, uint32_t divisor) {
  uint32_t remainder = 0;
  for (auto piece = number.rbegin(); piece != number.rend(); ++piece) {
    const uint32_t dividend = remainder << LITTLENUM_BITS | *piece;
    *piece = dividend / divisor;
    remainder = dividend % divisor;
  }
  // With a divisor below 65536, a top littlenum that becomes zero leaves a remainder that makes
  // the next one nonzero. Dropping one is therefore enough to keep the top nonzero.
  if (number.back() == 0) number.pop_back();
}

void truncate(flonum &number, size_t precision) {
  if (number.mantissa.size() <= precision) return;
  const size_t excess = number.mantissa.size() - precision;
  number.mantissa.erase(number.mantissa.begin(), number.mantissa.begin() + excess);
  // Each littlenum dropped from the low end is made up for by one step of the exponent: {1, 2, 3}
  // cut to two becomes {2, 3} with the exponent raised by 1.
  number.exponent += excess;
}

flonum flonum_multip(const flonum &left, const flonum &right, size_t precision) {
  flonum product{.exponent = left.exponent + right.exponent};
  product.mantissa.resize(left.mantissa.size() + right.mantissa.size());
  for (size_t i = 0; i < left.mantissa.size(); ++i) {
    uint32_t carry = 0;
    for (size_t j = 0; j < right.mantissa.size(); ++j) {
      // This just fits 32 bits: 65535 * 65535 + 65535 + 65535 is 2^32 - 1.
      carry += uint32_t{left.mantissa[i]} * right.mantissa[j] + product.mantissa[i + j];
      product.mantissa[i + j] = static_cast<littlenum>(carry);
      carry >>= LITTLENUM_BITS;
    }
    product.mantissa[i + right.mantissa.size()] = carry;
  }
  // One test is enough if both factors have a nonzero top littlenum, so zero must not be passed
  // in.
  if (product.mantissa.back() == 0) product.mantissa.pop_back();
  truncate(product, precision);
  return product;
}

// A reciprocal starts as 1 written with many zero littlenums below it, enough for the full
// precision to survive the divisions. For 10^-8 there are 8 / 4 + 30 + 1 = 33, of which the
// divisions use up fewer than two. A positive power is exact until the final cut.
flonum compute_power_of_ten(long digits, bool reciprocal) {
  flonum power{.mantissa = {1}};
  if (reciprocal) {
    // A littlenum holds more than four digits.
    power.exponent = -(digits / 4 + static_cast<long>(power_table_precision) + 1);
    power.mantissa.insert(power.mantissa.begin(), -power.exponent, 0);
  }
  for (long i = 0; i < digits; ++i) {
    reciprocal ? divide(power.mantissa, 10) : multiply_and_add(power.mantissa, 10, 0);
  }
  truncate(power, power_table_precision);
  return power;
}

/// 10^(2^index) or its reciprocal.
const flonum &tabled_power_of_ten(int index, bool reciprocal) {
  static flonum table[2][power_table_size];
  flonum &entry = table[reciprocal][index];
  // An empty mantissa marks an entry not yet computed, since no power of ten is zero.
  if (entry.mantissa.empty()) entry = compute_power_of_ten(1L << index, reciprocal);
  return entry;
}

flonum power_of_ten(long exponent, size_t precision) {
  flonum power{.mantissa = {1}};
  for (int index = 0; index < power_table_size; ++index) {
    // The bits of the exponent select the factors: -13 gives 10^-1 * 10^-4 * 10^-8. Bits beyond
    // the table are ignored, so the caller must refuse such exponents first.
    if (!(std::labs(exponent) >> index & 1)) continue;
    power = flonum_multip(power, tabled_power_of_ten(index, exponent < 0), precision);
  }
  return power;
}

// Parsing.

/// digits * 10^exponent, without leading or trailing zeros.
struct decimal {
  std::string digits;
  long exponent = 0;
};

bool consume_word(const char *&text, std::string_view word) {
  if (!equal_ignoring_case({text, strnlen(text, word.size())}, word)) return false;
  text += word.size();
  return true;
}

bool consume_sign(const char *&text) { return (*text == '+' || *text == '-') && *text++ == '-'; }

long read_exponent(const char *&text) {
  if (!contains(EXP_CHARS, *text)) return 0;
  const bool negative = consume_sign(++text);
  long exponent = 0;
  for (; is_digit(*text); ++text) {
    // The cap prevents overflow while the remaining digits are still consumed.
    exponent = std::min(exponent * 10 + (*text - '0'), saturated_exponent);
  }
  return negative ? -exponent : exponent;
}

// For "12.500e1" the digits are 12500 and the exponent is -3 + 1 = -2; dropping two trailing zeros
// gives 125 and 0. Digits beyond max_digits are dropped in the same way, each raising the exponent
// by one.
decimal read_decimal(const char *&text, size_t max_digits) {
  decimal number;
  while (is_digit(*text)) number.digits += *text++;
  if (*text == '.') {
    for (++text; is_digit(*text); --number.exponent) number.digits += *text++;
  }
  number.exponent += read_exponent(text);

  number.digits.erase(0, number.digits.find_first_not_of('0'));
  // If there were only zeros, nothing is left to find, and npos + 1 wraps to 0, giving an empty
  // number.
  const size_t used = std::min(number.digits.find_last_not_of('0') + 1, max_digits);
  number.exponent += number.digits.size() - used;
  number.digits.resize(used);
  return number;
}

// Packing.

__extension__ using float_bits = unsigned __int128;

struct ieee_format {
  int littlenums;
  int exponent_bits;
  bool explicit_integer_bit;

  int width() const { return littlenums * LITTLENUM_BITS; }
  int exponent_shift() const { return width() - 1 - exponent_bits; }
  int fraction_bits() const { return exponent_shift() - explicit_integer_bit; }
  long infinite_exponent() const { return low_bits_mask(exponent_bits); }
  float_bits sign_bit() const { return float_bits{1} << (width() - 1); }
  float_bits not_a_number() const { return sign_bit() - 1; }

  /// From the exponent and the fraction as they lie side by side when the integer bit is hidden.
  float_bits encode(float_bits magnitude) const {
    // An explicit integer bit goes between exponent and fraction, and is clear when the exponent
    // field is zero. For 1.0 in the 80-bit format, the exponent 16383 moves from bit 63 to bit 64,
    // and bit 63 is set.
    if (!explicit_integer_bit) return magnitude;
    const float_bits exponent = magnitude >> fraction_bits();
    const float_bits integer_bit = float_bits{exponent != 0} << fraction_bits();
    return exponent << exponent_shift() | integer_bit |
           (magnitude & low_bits_mask(fraction_bits()));
  }
};

std::optional<ieee_format> format_for(char type) {
  if (contains("fFsS", type)) return ieee_format{2, 8, false};
  if (contains("dDrR", type)) return ieee_format{4, 11, false};
  if (contains("xX", type)) return ieee_format{5, 15, true};
  return std::nullopt;
}

/// The first `count` significant bits of the mantissa, rounded by the next one.
float_bits leading_bits(const flonum &number, long count) {
  if (count < 0) return 0;
  // At most 7 littlenums arrive from convert_literal, 112 bits, so the 128-bit integer holds them
  // all.
  float_bits bits = 0;
  for (auto piece = number.mantissa.rbegin(); piece != number.mantissa.rend(); ++piece) {
    bits = bits << LITTLENUM_BITS | *piece;
  }
  const long length =
      number.mantissa.size() * LITTLENUM_BITS - std::countl_zero(number.mantissa.back());
  if (count >= length) return bits << (count - length);
  // Keeps one bit too many, adds one and drops it, so a tie goes up. Cutting 1011 to two bits
  // gives 101, 110, then 11. The result can be one bit longer than asked: 1111 becomes 100.
  return ((bits >> (length - count - 1)) + 1) >> 1;
}

/// The bits without the sign, or nothing if the number is beyond the format's range.
std::optional<float_bits> pack_magnitude(const flonum &number, const ieee_format &format) {
  const int fraction_bits = format.fraction_bits();
  if (number.kind == flonum::category::infinite) {
    return format.encode(float_bits(format.infinite_exponent()) << fraction_bits);
  }
  if (number.mantissa.empty()) return 0;

  const long bias = format.infinite_exponent() / 2;
  // The biased exponent of the leading bit. For 1.0 in single precision it is (0 + 1) * 16 - 15 -
  // 1 + 127 = 127.
  const long exponent = (number.exponent + std::ssize(number.mantissa)) * LITTLENUM_BITS -
                        std::countl_zero(number.mantissa.back()) - 1 + bias;
  const long lowest_exponent = LITTLENUM_BITS - 2 - 2 * format.exponent_bits + format.width();
  // In single precision the lower limit is -30. From there up to -24 leading_bits is asked for a
  // negative count and gives zero; below it the number is refused.
  if (exponent >= format.infinite_exponent() || exponent < -lowest_exponent) return std::nullopt;
  // A subnormal number has a zero exponent field and fewer significant bits. If rounding fills the
  // fraction, the carry runs into the exponent and yields the smallest normal number.
  if (exponent <= 0) return format.encode(leading_bits(number, fraction_bits + exponent));

  // The integer bit adds the missing one to the exponent, and a carry from rounding one more.
  return format.encode((float_bits(exponent - 1) << fraction_bits) +
                       leading_bits(number, fraction_bits + 1));
}

float_bits convert_literal(const ieee_format &format) {
  flonum number;
  const char *end = input_line_pointer;
  if (atof_generic(end, format.littlenums + guard_littlenums, number) == atof_status::ok) {
    // The literal is consumed even if its value proves out of range below. After an exponent
    // overflow the pointer stays at its start.
    input_line_pointer += end - input_line_pointer;
    if (number.kind == flonum::category::not_a_number) return format.not_a_number();
    if (const std::optional<float_bits> magnitude = pack_magnitude(number, format)) {
      return number.negative ? format.sign_bit() | *magnitude : *magnitude;
    }
  }
  as_bad(_("cannot create floating-point number"));
  return format.not_a_number();
}

}  // namespace

atof_status atof_generic(const char *&text, int precision, flonum &result) {
  const bool negative = consume_sign(text);
  result = {.negative = negative};
  if (consume_word(text, "nan")) {
    result = {.kind = flonum::category::not_a_number};
    return atof_status::ok;
  }
  if (consume_word(text, "inf")) {
    consume_word(text, "inity");
    result.kind = flonum::category::infinite;
    return atof_status::ok;
  }

  const long useful_bits = (precision - guard_littlenums) * LITTLENUM_BITS;
  // For single precision this is 32 bits, hence 9 + 2 = 11 digits.
  const decimal number = read_decimal(text, useful_bits * 1000000 / bits_per_million_digits + 2);
  // Comes before the exponent check, so 0e99999 is a valid zero, and keeps zero away from
  // flonum_multip.
  if (number.digits.empty()) return atof_status::ok;
  // Refuses magnitudes of 8192 and more, which the table of powers cannot express.
  if (std::labs(number.exponent) >> power_table_size) return atof_status::exponent_overflow;

  for (const char digit : number.digits) multiply_and_add(result.mantissa, 10, digit - '0');
  result = flonum_multip(power_of_ten(number.exponent, precision), result, precision);
  // The product is a new record without the sign, so the sign has to be put back.
  result.negative = negative;
  return atof_status::ok;
}

float_image ieee_md_atof(char type, bool big_endian) {
  const std::optional<ieee_format> format = format_for(type);
  if (!format) return {.error = _("Unrecognized or unsupported floating point constant")};

  // From here on a faulty literal does not set the error field: convert_literal has reported it,
  // and the image holds a not-a-number of the full size.
  float_image image{.size = format->width() / 8};
  float_bits bits = convert_literal(*format);
  for (int i = 0; i < image.size; ++i, bits >>= 8) {
    // The lowest byte comes first out of the bits, so big-endian output is filled from the end.
    image.bytes[big_endian ? image.size - 1 - i : i] = static_cast<uint8_t>(bits);
  }
  return image;
}
