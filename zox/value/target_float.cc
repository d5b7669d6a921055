// Binary floating-point numbers in the target's formats.

#include "zox/value/target_float.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "zox/arch/target_integers.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/output/printing.h"
#include "zox/value/types/type.h"

// Converts between raw floating-point images in a target's layout and host numbers, and prints,
// classifies and parses such images. Callers holding a type go through floatformat_from_type,
// which picks a format from the type or its architecture; the format then drives the field-level
// code. Mixed byte orders are first turned into plain big-endian, so field access deals with two
// orders. IEEE binary128 takes a separate path, as a 128-bit integer or a host_quad, because the
// host's long double may hold fewer digits. Its decimal printing and parsing use exact big-integer
// arithmetic and round once, to even on ties.
const floatformat_pair floatformats_ieee_single = {&floatformat_ieee_single_big,
                                                   &floatformat_ieee_single_little};
const floatformat_pair floatformats_ieee_double = {&floatformat_ieee_double_big,
                                                   &floatformat_ieee_double_little};
const floatformat_pair floatformats_ieee_double_littlebyte_bigword = {
    &floatformat_ieee_double_big, &floatformat_ieee_double_littlebyte_bigword};
// A pair with the same format twice describes a layout that does not depend on the architecture's
// byte order. The pairs are indexed by that order's numeric value, so the order of the two
// elements matters.
const floatformat_pair floatformats_i387_ext = {&floatformat_i387_ext, &floatformat_i387_ext};
const floatformat_pair floatformats_m68881_ext = {&floatformat_m68881_ext, &floatformat_m68881_ext};
const floatformat_pair floatformats_arm_ext = {&floatformat_arm_ext_big,
                                               &floatformat_arm_ext_littlebyte_bigword};
const floatformat_pair floatformats_ia64_spill = {&floatformat_ia64_spill_big,
                                                  &floatformat_ia64_spill_little};
const floatformat_pair floatformats_ia64_quad = {&floatformat_ia64_quad_big,
                                                 &floatformat_ia64_quad_little};
const floatformat_pair floatformats_vax_f = {&floatformat_vax_f, &floatformat_vax_f};
const floatformat_pair floatformats_vax_d = {&floatformat_vax_d, &floatformat_vax_d};
const floatformat_pair floatformats_ibm_long_double = {&floatformat_ibm_long_double,
                                                       &floatformat_ibm_long_double};

namespace {

/// IEEE 754 binary128, which the two byte orders share but for the order itself.
constexpr floatformat ieee_quad(floatformat_byteorders order, const char *name) {
  // Bit positions count from the most significant bit: the sign is bit 0, the exponent bits 1 to
  // 15 and the fraction bits 16 to 127. The leading 1 is hidden, so a normal number has 113
  // significant bits.
  return {order, 128, 0, 1, 15, 16383, 0x7fff, 16, 112, floatformat_intbit_hidden, name};
}

}  // namespace

const floatformat floatformat_ieee_quad_big =
    ieee_quad(floatformat_big, "floatformat_ieee_quad_big");
const floatformat floatformat_ieee_quad_little =
    ieee_quad(floatformat_little, "floatformat_ieee_quad_little");
const floatformat_pair floatformats_ieee_quad = {&floatformat_ieee_quad_big,
                                                 &floatformat_ieee_quad_little};

namespace {

using uint128 = unsigned __int128;
// Bounds totalsize, so that a whole mantissa fits in one uint128.
constexpr unsigned largest_image_bytes = 16;

/// An image in the two simple byte orders, and the format that reads it so.
struct normal_image {
  // A copy of the caller's format in which at most the byte order differs. Field positions and
  // lengths are the same in both, which is why callers may take those from either, but must pass
  // this one to the field accessors along with `bytes`.
  floatformat format;
  byte_vector bytes;
};

/// Each mixed order is its own inverse, so this also turns a big-endian image into the target's.
void reorder_bytes(const floatformat &format, mutable_byte_span bytes) {
  // The two plain orders fall through untouched. For littlebyte_bigword, the bytes 3 2 1 0 7 6 5 4
  // become 0 1 2 3 4 5 6 7; for VAX, 1 0 3 2 becomes 0 1 2 3.
  if (format.byteorder == floatformat_littlebyte_bigword) {
    // Trailing bytes that do not fill a whole word are left where they are.
    for (size_t word = 0; word + 4 <= bytes.size(); word += 4)
      std::reverse(bytes.begin() + word, bytes.begin() + word + 4);
  } else if (format.byteorder == floatformat_vax) {
    for (size_t half = 0; half + 2 <= bytes.size(); half += 2)
      std::swap(bytes[half], bytes[half + 1]);
  }
}

// Rounds up to whole bytes, so an 80-bit format needs 10 bytes even when its type occupies 12 or
// 16.
size_t image_bytes(const floatformat &format) { return (format.totalsize + 7) / 8; }

// Copies the image's leading bytes and undoes a mixed byte order. An image shorter than the format
// raises an error; a longer one is accepted and its tail, such as padding after an extended
// number, is ignored.
normal_image normalize(const floatformat &format, byte_span image) {
  zox_assert(format.totalsize <= largest_image_bytes * 8);
  if (image.size() < image_bytes(format)) error_outside_object();
  normal_image normal{format, byte_vector(image.begin(), image.begin() + image_bytes(format))};
  if (format.byteorder != floatformat_little && format.byteorder != floatformat_big) {
    reorder_bytes(format, normal.bytes);
    normal.format.byteorder = floatformat_big;
  }
  return normal;
}

// Scans the mantissa in pieces of up to 32 bits, the width one field access returns. Expects bytes
// in one of the two plain orders, as normalize leaves them.
bool fraction_is_zero(const floatformat &format, byte_span bytes) {
  for (unsigned offset = 0; offset < format.man_len; offset += 32) {
    const unsigned length = std::min(32u, format.man_len - offset);
    uint32_t chunk = floatformat_get_field(format, bytes, format.man_start + offset, length);
    // A stored integer bit is not part of the fraction. It is the top bit of the first piece, and
    // masking it out lets an extended infinity, which has that bit set, be told from a NaN.
    if (offset == 0 && format.intbit == floatformat_intbit_stored)
      chunk &= ~(uint32_t{1} << (length - 1));
    if (chunk) return false;
  }
  return true;
}

// Sums the mantissa's pieces, each scaled to its place, and leaves the sign to the caller.
// Infinities and NaNs must be dealt with beforehand. For a double 1.5 the exponent field 1023
// gives power 0 and a sum of 1; the first piece, 0x80000000, is scaled by 2^-32 and adds 0.5.
long double magnitude(const floatformat &format, byte_span bytes) {
  const unsigned exponent = floatformat_get_field(format, bytes, format.exp_start, format.exp_len);
  long double sum = 0;
  int power;
  if (exponent == 0) {
    power = 1 - format.exp_bias;
  } else if (exponent == format.exp_nan) {
    power = static_cast<int>(exponent);
  } else {
    power = static_cast<int>(exponent) - format.exp_bias;
    // A hidden bit contributes 2^power by itself. A stored one is the first mantissa bit, so the
    // binary point moves one place: for an extended 1.0, power becomes 1 and the piece 0x80000000
    // is scaled by 2^(1-32), which gives 1.
    if (format.intbit == floatformat_intbit_hidden)
      sum = std::ldexp(1.0L, power);
    else
      ++power;
  }
  for (unsigned offset = 0; offset < format.man_len; offset += 32) {
    const unsigned length = std::min(32u, format.man_len - offset);
    const uint32_t chunk = floatformat_get_field(format, bytes, format.man_start + offset, length);
    // Lowered before use, since a piece is read as an integer whose last bit has weight 2^power.
    power -= static_cast<int>(length);
    sum += std::ldexp(static_cast<long double>(chunk), power);
  }
  return sum;
}

// Writes the low man_len bits of `bits`, most significant piece first. With a 52-bit mantissa the
// first field gets bits 51 to 20 and the second the remaining 20 bits.
void put_mantissa(const floatformat &format, mutable_byte_span bytes, uint128 bits) {
  unsigned remaining = format.man_len;
  unsigned offset = 0;
  while (remaining > 0) {
    const unsigned length = std::min(32u, remaining);
    remaining -= length;
    const auto chunk = static_cast<uint32_t>((bits >> remaining) & low_bits_mask(length));
    floatformat_put_field(format, bytes, format.man_start + offset, length, chunk);
    offset += length;
  }
}

/// A finite, positive number, rounded to nearest with ties to even.
void put_finite(const floatformat &format, mutable_byte_span bytes, long double number) {
  // Counts significant bits including the leading 1, wherever it is kept: 53 for a double, and 64
  // for an extended format with 64 stored bits.
  const int precision =
      static_cast<int>(format.man_len) + (format.intbit == floatformat_intbit_hidden ? 1 : 0);
  int exponent;
  const long double fraction = std::frexp(number, &exponent);  // number = fraction * 2^exponent
  // frexp gives a fraction in [0.5, 1), while the format counts from a leading 1, hence the -1.
  // For 1.5 as a double: fraction 0.75, exponent 1, biased 1023, and scaled becomes 0.75 * 2^53,
  // or 2^52 + 2^51.
  long biased = exponent - 1 + format.exp_bias;
  long double scaled;
  if (biased <= 0 && format.exp_nan != 0) {
    // Too small for the normal range: the exponent field is 0 and the mantissa is scaled to it.
    scaled = std::nearbyint(std::ldexp(number, precision - 1 - (1 - format.exp_bias)));
    biased = 0;
    // Rounding may lift the largest subnormal to the smallest normal number, which needs exponent
    // field 1 instead of 0.
    if (scaled >= std::ldexp(1.0L, precision - 1)) biased = 1;
  } else {
    scaled = std::nearbyint(std::ldexp(fraction, precision));
    // A fraction just under 1 can round up to 2^precision, one bit too long. Halving it is exact,
    // and the exponent takes the carry.
    if (scaled >= std::ldexp(1.0L, precision)) {
      scaled = std::ldexp(scaled, -1);
      ++biased;
    }
  }
  // Tested after rounding, so a number whose carry pushes it past the largest finite one also
  // becomes an infinity. The mantissa is left as the caller cleared it.
  if (format.exp_nan != 0 && biased >= static_cast<long>(format.exp_nan)) {
    floatformat_put_field(format, bytes, format.exp_start, format.exp_len, format.exp_nan);
    return;  // an infinity
  }
  uint128 bits = 0;
  if (precision > 64) {
    // The host cannot hold so many digits; those it has lead, the rest are zero.
    bits = static_cast<uint128>(std::ldexp(scaled, 64 - precision)) << (precision - 64);
  } else {
    bits = static_cast<uint128>(scaled);
  }
  // Drops the leading 1, which the format implies. For a subnormal this bit is already clear and
  // nothing changes.
  if (format.intbit == floatformat_intbit_hidden) bits &= ~(uint128(1) << format.man_len);
  floatformat_put_field(format, bytes, format.exp_start, format.exp_len,
                        static_cast<uint32_t>(biased));
  put_mantissa(format, bytes, bits);
}

constexpr unsigned quad_bytes = 16;
constexpr unsigned quad_fraction_bits = 112;
constexpr int quad_bias = 16383;
// The quad code copies a uint128 straight into a host_quad with memcpy, which needs equal sizes
// and the same byte order in both.
static_assert(std::endian::native == std::endian::little && sizeof(host_quad) == quad_bytes,
              "the host keeps binary128 numbers as little-endian images");

/// The image's bits, the sign's the most significant.
uint128 quad_bits(const floatformat &format, byte_span image) {
  if (image.size() < quad_bytes) error_outside_object();
  uint128 bits = 0;
  for (unsigned i = 0; i < quad_bytes; ++i) {
    const unsigned at = format.byteorder == floatformat_little ? quad_bytes - 1 - i : i;
    bits = bits << 8 | image[at];
  }
  return bits;
}

// The inverse of quad_bits. It writes 16 bytes from the start of the image and leaves bytes after
// them alone.
void put_quad_bits(const floatformat &format, uint128 bits, mutable_byte_span image) {
  if (image.size() < quad_bytes) error_outside_object();
  for (unsigned i = 0; i < quad_bytes; ++i) {
    const unsigned at = format.byteorder == floatformat_little ? i : quad_bytes - 1 - i;
    image[at] = static_cast<zox_byte>(bits >> (8 * i));
  }
}

/// A decimal number of any length, in groups of nine digits, the least significant first.
class decimal_integer {
public:
  // The do loop runs once even for zero, so there is at least one group and digits() may read the
  // last one.
  explicit decimal_integer(uint128 number) {
    do {
      groups_.push_back(static_cast<uint32_t>(number % group_base));
      number /= group_base;
    } while (number != 0);
  }

  void multiply(uint32_t factor) {
    uint64_t carry = 0;
    for (uint32_t &group : groups_) {
      // A group is below 10^9 and the factor below 2^32, so the product and carry fit in 64 bits.
      const uint64_t product = uint64_t{group} * factor + carry;
      group = static_cast<uint32_t>(product % group_base);
      carry = product / group_base;
    }
    // With a factor above 10^9 the carry itself can exceed a group, so more than one may have to
    // be appended.
    for (; carry != 0; carry /= group_base)
      groups_.push_back(static_cast<uint32_t>(carry % group_base));
  }

  void multiply_by_power(uint32_t base, uint32_t largest_step, unsigned step_length,
                         unsigned power) {
    // `largest_step` must equal base^step_length. Taking big steps first keeps the passes over the
    // number few: for 5^112, eight multiplications by 5^13 and then eight by 5. 5^13 is the
    // largest power of five that fits in 32 bits.
    for (; power >= step_length; power -= step_length) multiply(largest_step);
    while (power-- > 0) multiply(base);
  }

  std::string digits() const {
    // The top group is written without padding and the others with leading zeros to nine digits:
    // the groups {5, 1} give "1000000005".
    std::string text = std::to_string(groups_.back());
    char group[16];
    for (size_t i = groups_.size() - 1; i-- > 0;) {
      std::snprintf(group, sizeof group, "%09u", static_cast<unsigned>(groups_[i]));
      text += group;
    }
    return text;
  }

private:
  static constexpr uint32_t group_base = 1000000000;
  std::vector<uint32_t> groups_;
};

/// Rounds a string of digits to `count` of them, ties to even, giving the power of ten of the
/// first digit kept.  `exponent` is that of the first digit given.
std::string round_digits(std::string digits, size_t count, int &exponent) {
  // Nothing is dropped here, so zeros fill up the length and the exponent stays. Past this point
  // `count` must be at least 1, because a tie looks at the last digit kept.
  if (digits.size() <= count) return digits + std::string(count - digits.size(), '0');
  const char first_dropped = digits[count];
  const bool rest_zero = digits.find_first_not_of('0', count + 1) == std::string::npos;
  digits.resize(count);
  // A 5 followed by zeros alone is a tie and rounds up when the last kept digit is odd: to two
  // digits, "125" gives "12" and "135" gives "14". Any later nonzero digit makes it more than
  // half, so "1251" gives "13".
  const bool up = first_dropped > '5' || (first_dropped == '5' && !rest_zero) ||
                  (first_dropped == '5' && rest_zero && (digits.back() - '0') % 2 == 1);
  if (up) {
    size_t at = count;
    while (at > 0 && digits[at - 1] == '9') digits[--at] = '0';
    // All kept digits were nines. "9996" cut to three digits turns into "000", then "1000", then
    // "100", and the power of ten goes up by one so that the length stays `count`.
    if (at == 0) {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++exponent;
    } else {
      ++digits[at - 1];
    }
  }
  return digits;
}

void strip_fraction_zeros(std::string &text) {
  // Without a point the trailing zeros belong to the whole part: "100" must stay, while "1.50"
  // becomes "1.5" and "2.00" becomes "2". The caller must append an exponent after this, or its
  // zeros would be stripped too.
  if (text.find('.') == std::string::npos) return;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
}

}  // namespace

float_kind floatformat_classify(const floatformat &format, byte_span image) {
  const normal_image normal = normalize(format, image);
  const unsigned exponent =
      floatformat_get_field(normal.format, normal.bytes, format.exp_start, format.exp_len);
  const bool zero_fraction = fraction_is_zero(normal.format, normal.bytes);
  // An exp_nan of 0 marks a format without infinities or NaNs, so a full exponent field is an
  // ordinary number there.
  if (format.exp_nan == 0) return exponent == 0 && zero_fraction ? float_zero : float_normal;
  if (exponent == 0) return zero_fraction ? float_zero : float_subnormal;
  if (exponent == format.exp_nan) return zero_fraction ? float_infinite : float_nan;
  return float_normal;
}

bool floatformat_is_negative(const floatformat &format, byte_span image) {
  const normal_image normal = normalize(format, image);
  return floatformat_get_field(normal.format, normal.bytes, format.sign_start, 1);
}

std::optional<std::string> floatformat_mantissa(const floatformat &format, byte_span image) {
  // Formats without an exponent reserved for NaNs yield no text.
  if (format.exp_nan == 0) return std::nullopt;
  const normal_image normal = normalize(format, image);
  std::string text;
  // The odd-sized piece comes first, so that those after it are full 32-bit words of eight hex
  // digits. A 52-bit mantissa is split into 20 and 32 bits; with its top bit alone set it reads
  // "80000" followed by "00000000". The first piece is not padded.
  unsigned first = format.man_len % 32;
  if (first == 0) first = 32;
  char chunk[16];
  for (unsigned offset = 0; offset < format.man_len;) {
    const unsigned length = offset == 0 ? first : 32;
    const uint32_t bits =
        floatformat_get_field(normal.format, normal.bytes, format.man_start + offset, length);
    std::snprintf(chunk, sizeof chunk, offset == 0 ? "%lx" : "%08lx",
                  static_cast<unsigned long>(bits));
    text += chunk;
    offset += length;
  }
  return text;
}

// Compares the layout instead of the address, so any format object with this shape takes the exact
// quad path. The two mixed byte orders and formats made of two halves are excluded.
bool floatformat_is_ieee_quad(const floatformat &format) {
  return format.totalsize == 128 && format.exp_len == 15 && format.man_len == quad_fraction_bits &&
         format.exp_bias == quad_bias && format.intbit == floatformat_intbit_hidden &&
         (format.byteorder == floatformat_big || format.byteorder == floatformat_little) &&
         format.half_format == nullptr;
}

bool type_is_ieee_quad(const type *of) {
  return of->code() == TYPE_CODE_FLT && of->length == quad_bytes &&
         floatformat_is_ieee_quad(floatformat_from_type(of));
}

host_quad extract_ieee_quad(const floatformat &format, byte_span image) {
  zox_assert(floatformat_is_ieee_quad(format));
  const uint128 bits = quad_bits(format, image);
  host_quad number;
  std::memcpy(&number, &bits, sizeof number);
  return number;
}

void store_host_quad(const floatformat &format, host_quad number, mutable_byte_span image) {
  if (floatformat_is_ieee_quad(format)) {
    uint128 bits = 0;
    // Zero of either sign is stored as all zero bits, as floatformat_from_doublest does. A NaN
    // compares unequal to 0 and so keeps its bits.
    if (number != 0) std::memcpy(&bits, &number, sizeof bits);
    put_quad_bits(format, bits, image);
  } else if (format.man_len == 52 && format.intbit == floatformat_intbit_hidden) {
    // Straight to the narrower format: through the host's long double it would round twice.
    floatformat_from_doublest(format, static_cast<double>(number), image);
  } else if (format.man_len == 23 && format.intbit == floatformat_intbit_hidden) {
    floatformat_from_doublest(format, static_cast<float>(number), image);
  } else {
    // This may call back into floatformat_from_doublest, which in turn sends quads here. The two
    // do not loop, since a quad is finished in the first branch above.
    floatformat_from_doublest(format, static_cast<long double>(number), image);
  }
}

namespace {

/// A finite binary128 number written out in full: every decimal digit of its exact value.
struct exact_decimal {
  bool negative = false;
  std::string digits;  ///< Empty for zero; otherwise the first is not '0'.
  int exponent = 0;    ///< The power of ten of the first digit.
};

exact_decimal exact_decimal_of(uint128 bits) {
  exact_decimal exact{.negative = static_cast<bool>(bits >> 127)};
  const unsigned biased = static_cast<unsigned>(bits >> quad_fraction_bits) & 0x7fff;
  uint128 significand = bits & ((uint128(1) << quad_fraction_bits) - 1);
  // Normal numbers get their hidden bit back. A subnormal has none and shares the power of
  // exponent field 1.
  if (biased != 0) significand |= uint128(1) << quad_fraction_bits;
  // Leaves `digits` empty but keeps the sign, so a negative zero still prints its minus.
  if (significand == 0) return exact;
  // The number is significand * 2^power.
  const int power = (biased == 0 ? 1 : static_cast<int>(biased)) - quad_bias -
                    static_cast<int>(quad_fraction_bits);
  decimal_integer scaled(significand);
  int point;  // digits before the decimal point
  if (power >= 0) {
    scaled.multiply_by_power(2, 1u << 29, 29, static_cast<unsigned>(power));
    exact.digits = scaled.digits();
    point = static_cast<int>(exact.digits.size());
  } else {
    // significand * 2^-n = significand * 5^n / 10^n
    scaled.multiply_by_power(5, 1220703125, 13, static_cast<unsigned>(-power));
    exact.digits = scaled.digits();
    point = static_cast<int>(exact.digits.size()) + power;
  }
  exact.exponent = point - 1;
  return exact;
}

/// The number's first `count` significant digits, rounded; `exponent` becomes that of the first.
std::string significant_digits(const exact_decimal &exact, size_t count, int &exponent) {
  exponent = exact.exponent;
  if (exact.digits.empty()) {
    exponent = 0;
    return std::string(count, '0');
  }
  return round_digits(exact.digits, count, exponent);
}

/// The number rounded to `fraction` digits after the point: its whole part's digits (at least
/// one) followed by the fraction's.
std::string fixed_digits(const exact_decimal &exact, size_t fraction, size_t &whole) {
  // The count of digits from the first significant one to the last place kept. When negative, the
  // number is under a tenth of that place and rounds to zero. When 0, it can still round up: 0.06
  // to one place goes from "06" to "1" and is then padded to "01", or 0.1.
  const long kept = static_cast<long>(exact.exponent) + 1 + static_cast<long>(fraction);
  std::string digits;
  if (!exact.digits.empty() && kept >= 0) {
    // A leading zero takes the carry of a number that rounds up to its next power of ten.
    int first = exact.exponent + 1;
    digits = round_digits("0" + exact.digits, static_cast<size_t>(kept) + 1, first);
    // Removes the helper zero when it took no carry and another whole digit follows: 3.14 to one
    // place gives "031", then "31".
    if (digits.size() > fraction + 1 && digits.front() == '0') digits.erase(0, 1);
  }
  // Restores the zeros between the point and the first digit, and the single whole zero of a
  // number below 1.
  if (digits.size() < fraction + 1) digits.insert(0, fraction + 1 - digits.size(), '0');
  whole = digits.size() - fraction;
  return digits;
}

// Writes a sign and at least two exponent digits, as printf does: "e+05", "e-4932".
std::string exponent_text(int exponent, bool upper) {
  char text[16];
  std::snprintf(text, sizeof text, "%c%c%02d", upper ? 'E' : 'e', exponent < 0 ? '-' : '+',
                std::abs(exponent));
  return text;
}

/// Digits with a point after the first `whole` of them; the point is left out before an empty
/// fraction unless it is asked for.
std::string with_point(const std::string &digits, size_t whole, bool always_point) {
  std::string text = digits.substr(0, whole);
  if (whole < digits.size() || always_point) text += "." + digits.substr(whole);
  return text;
}

}  // namespace

std::string ieee_quad_to_string(const floatformat &format, byte_span image, int precision) {
  const uint128 bits = quad_bits(format, image);
  const bool negative = bits >> 127;
  const unsigned biased = static_cast<unsigned>(bits >> quad_fraction_bits) & 0x7fff;
  if (biased == 0x7fff) {
    const bool nan = (bits & ((uint128(1) << quad_fraction_bits) - 1)) != 0;
    // The sign of a NaN is not shown.
    return nan ? "nan" : negative ? "-inf" : "inf";
  }
  const exact_decimal exact = exact_decimal_of(bits);
  const size_t count = precision <= 0 ? 1 : static_cast<size_t>(precision);
  int exponent;
  const std::string digits = significant_digits(exact, count, exponent);
  std::string text = negative ? "-" : "";
  const int precision_kept = static_cast<int>(count);
  if (exponent < -4 || exponent >= precision_kept) {
    text += with_point(digits, 1, false);
    strip_fraction_zeros(text);
    text += exponent_text(exponent, false);
  } else if (exponent < 0) {
    // `exponent` is from -4 to -1 here, so up to three zeros follow the point: 0.00123 has
    // exponent -3 and gets two.
    text += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    strip_fraction_zeros(text);
  } else {
    text += with_point(digits, static_cast<size_t>(exponent) + 1, false);
    strip_fraction_zeros(text);
  }
  return text;
}

namespace {

/// A natural number of any size, in 32-bit limbs, the least significant first.
class binary_integer {
public:
  bool is_zero() const { return limbs_.empty(); }

  size_t bit_length() const {
    return limbs_.empty() ? 0 : 32 * (limbs_.size() - 1) + std::bit_width(limbs_.back());
  }

  // Computes this * factor + addend, the step that reads one more digit of a literal. On an empty
  // number the addend alone becomes the first limb, and an addend of 0 keeps it empty. The factor
  // must not be 0, which would leave zero limbs behind.
  void multiply_add(uint32_t factor, uint32_t addend) {
    uint64_t carry = addend;
    for (uint32_t &limb : limbs_) {
      const uint64_t product = uint64_t{limb} * factor + carry;
      limb = static_cast<uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<uint32_t>(carry));
  }

  void shift_left(size_t bits) {
    if (limbs_.empty()) return;
    const size_t whole = bits / 32, part = bits % 32;
    // A shift by whole limbs skips this, since `32 - part` would otherwise be 32, which is
    // undefined for a 32-bit limb.
    if (part != 0) {
      uint32_t carry = 0;
      for (uint32_t &limb : limbs_) {
        const uint32_t next = limb >> (32 - part);
        limb = limb << part | carry;
        carry = next;
      }
      if (carry != 0) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), whole, 0);
  }

  friend bool operator<(const binary_integer &a, const binary_integer &b) {
    // More limbs means a larger number, given that no top limb is zero. Equal lengths are compared
    // from the most significant limb down.
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size();
    return std::lexicographical_compare(a.limbs_.rbegin(), a.limbs_.rend(), b.limbs_.rbegin(),
                                        b.limbs_.rend());
  }

  /// Requires `*this` >= `other`.
  void subtract(const binary_integer &other) {
    int64_t borrow = 0;
    for (size_t i = 0; i < limbs_.size(); ++i) {
      int64_t difference =
          int64_t{limbs_[i]} - borrow - (i < other.limbs_.size() ? other.limbs_[i] : 0);
      // A negative difference borrows 2^32 from the next limb, which pays for it through `borrow`
      // on the next turn.
      borrow = difference < 0;
      limbs_[i] = static_cast<uint32_t>(difference + (borrow << 32));
    }
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

private:
  std::vector<uint32_t> limbs_;
};

/// The text of a C floating-point literal without its suffix: the number is
/// `digits` * base^`exponent`, and `exponent` further scales it by powers of two or ten.
struct literal_parts {
  binary_integer digits;
  long binary_exponent = 0;
  long decimal_exponent = 0;
};

// Accepts unsigned decimal and hexadecimal literals and yields nothing for malformed text,
// including leftover characters such as a suffix. The point is dropped from the digits and charged
// to the scale: "1.25" is 125 with decimal exponent -2, and "0x1.8p1" is 0x18 with binary exponent
// -4 + 1, or 24 / 8 = 3.
std::optional<literal_parts> read_literal(std::string_view text) {
  literal_parts parts;
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  if (hex) text.remove_prefix(2);
  const unsigned base = hex ? 16 : 10;
  long &scale = hex ? parts.binary_exponent : parts.decimal_exponent;
  // A hexadecimal digit after the point is worth four powers of two, a decimal one a single power
  // of ten.
  const long step = hex ? 4 : 1;
  // Far beyond the formats' range: the number is then zero or infinite all the same.
  constexpr long exponent_limit = 100000;
  bool any_digit = false, point = false;
  size_t at = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (!(hex ? std::isxdigit(static_cast<unsigned char>(c))
              : std::isdigit(static_cast<unsigned char>(c))))
      break;
    any_digit = true;
    const uint32_t digit = std::isdigit(static_cast<unsigned char>(c))
                               ? static_cast<uint32_t>(c - '0')
                               : static_cast<uint32_t>(std::tolower(c) - 'a' + 10);
    parts.digits.multiply_add(base, digit);
    if (point) scale -= step;
  }
  // Rejects text such as "." or "e5", while "1." and ".5" pass.
  if (!any_digit) return std::nullopt;
  if (at < text.size() && std::tolower(static_cast<unsigned char>(text[at])) == (hex ? 'p' : 'e')) {
    ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    // An exponent letter, with or without a sign, must be followed by something. Non-digits there
    // are caught by the final length check.
    if (at == text.size()) return std::nullopt;
    long power = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at)
      power = std::min(power * 10 + (text[at] - '0'), exponent_limit);
    (hex ? parts.binary_exponent : parts.decimal_exponent) += negative ? -power : power;
  } else if (hex) {
    return std::nullopt;  // a hexadecimal literal needs its binary exponent
  }
  if (at != text.size()) return std::nullopt;
  parts.binary_exponent =
      std::clamp(parts.binary_exponent, -4 * exponent_limit, 4 * exponent_limit);
  parts.decimal_exponent = std::clamp(parts.decimal_exponent, -exponent_limit, exponent_limit);
  return parts;
}

/// numerator / denominator * 2^binary_exponent, rounded to nearest, ties to even.
uint128 round_to_quad(binary_integer numerator, binary_integer denominator, long binary_exponent) {
  // Scale so that the quotient has 114 or 115 bits.
  const long excess =
      static_cast<long>(numerator.bit_length()) - static_cast<long>(denominator.bit_length());
  // Makes the numerator 114 bits longer than the denominator, which gives at least one bit beyond
  // the 113 kept. Bits further down matter just as a nonzero remainder.
  const long shift = quad_fraction_bits + 2 - excess;
  if (shift >= 0)
    numerator.shift_left(static_cast<size_t>(shift));
  else
    denominator.shift_left(static_cast<size_t>(-shift));
  binary_integer step = denominator;
  constexpr unsigned quotient_bits = quad_fraction_bits + 3;
  step.shift_left(quotient_bits);
  uint128 quotient = 0;
  // At each turn `step` is the denominator shifted left by `bit`. Bit 115 cannot be set, as the
  // quotient is below 2^115, but starting there makes the remainder smaller than the denominator
  // at the end.
  for (int bit = quotient_bits; bit >= 0; --bit) {
    if (!(numerator < step)) {
      numerator.subtract(step);
      quotient |= uint128(1) << bit;
    }
    step = denominator;
    if (bit > 0) step.shift_left(static_cast<size_t>(bit - 1));
  }
  const bool inexact = !numerator.is_zero();
  // The number is quotient * 2^(binary_exponent - shift).
  const long high = static_cast<long>(quotient >> 64);
  const long length = high != 0 ? 64 + std::bit_width(static_cast<uint64_t>(high))
                                : std::bit_width(static_cast<uint64_t>(quotient));
  const long lead = length - 1 + binary_exponent - shift;  // the power of two of the first bit
  uint128 base;
  long drop;
  if (lead + quad_bias >= 1) {
    // One less than the true exponent field, because the leading 1 in `kept` is added in at bit
    // 112 and raises the field by one.
    base = uint128(lead + quad_bias - 1) << quad_fraction_bits;
    drop = length - (quad_fraction_bits + 1);
  } else {
    base = 0;  // subnormal: in units of the smallest one, 2^(1 - bias - fraction bits)
    drop = 1 - quad_bias - static_cast<long>(quad_fraction_bits) - (binary_exponent - shift);
  }
  uint128 kept = 0;
  bool half = false, below_half = inexact;
  // Also keeps the shifts below 128 bits. With a larger drop the number is under half the smallest
  // subnormal, and kept stays 0.
  if (drop <= static_cast<long>(quotient_bits) + 1) {
    kept = quotient >> drop;
    half = quotient >> (drop - 1) & 1;
    below_half |= (quotient & ((uint128(1) << (drop - 1)) - 1)) != 0;
  }
  // Up when above half, or on an exact tie when the last kept bit is 1. A carry out of the
  // fraction needs no special step: a full subnormal becomes the smallest normal number, and the
  // largest finite number becomes the infinity pattern.
  if (half && (below_half || (kept & 1))) ++kept;
  const uint128 infinity = uint128(0x7fff) << quad_fraction_bits;
  return std::min(base + kept, infinity);  // the carry of a rounding may reach the exponent
}

}  // namespace

// False means malformed text, and the image is then untouched. Literals too large or too small in
// decimal still succeed, as infinity or zero. The text carries no sign, so the result is not
// negative.
bool parse_ieee_quad(const floatformat &format, std::string_view text, mutable_byte_span image) {
  zox_assert(floatformat_is_ieee_quad(format));
  std::optional<literal_parts> parts = read_literal(text);
  if (!parts) return false;
  // Powers of ten beyond these leave every number infinite, or below half the smallest one.
  constexpr long largest_power = 4933, smallest_power = -4966;
  // An upper bound on the decimal digits, as 30103/100000 is just above log10(2). A long literal
  // with a very negative exponent, like many digits with e-5000, may therefore still be computed.
  const long digit_count = static_cast<long>(parts->digits.bit_length() * 30103 / 100000) + 1;
  uint128 bits = 0;
  if (parts->digits.is_zero() || parts->decimal_exponent + digit_count < smallest_power - 1) {
    bits = 0;
  } else if (parts->decimal_exponent > largest_power) {
    bits = uint128(0x7fff) << quad_fraction_bits;
  } else {
    binary_integer numerator = std::move(parts->digits), denominator;
    // Turns the empty number into 1. Powers of ten then go to the numerator or the denominator, so
    // that the ratio stays exact until round_to_quad.
    denominator.multiply_add(1, 1);
    for (long power = parts->decimal_exponent; power > 0; --power) numerator.multiply_add(10, 0);
    for (long power = parts->decimal_exponent; power < 0; ++power) denominator.multiply_add(10, 0);
    bits = round_to_quad(std::move(numerator), std::move(denominator), parts->binary_exponent);
  }
  put_quad_bits(format, bits, image);
  return true;
}

std::string ieee_quad_to_printf(const floatformat &format, byte_span image,
                                const float_conversion &spec) {
  const uint128 bits = quad_bits(format, image);
  const bool negative = bits >> 127;
  const bool upper = std::isupper(static_cast<unsigned char>(spec.letter));
  const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(spec.letter)));
  // A negative precision means none was given, for which printf uses 6.
  const size_t precision = spec.precision < 0 ? 6 : static_cast<size_t>(spec.precision);
  std::string body;
  bool finite = true;
  if ((static_cast<unsigned>(bits >> quad_fraction_bits) & 0x7fff) == 0x7fff) {
    finite = false;
    body = (bits & ((uint128(1) << quad_fraction_bits) - 1)) != 0 ? "nan" : "inf";
    if (upper) std::transform(body.begin(), body.end(), body.begin(), ::toupper);
  } else {
    const exact_decimal exact = exact_decimal_of(bits);
    int exponent;
    size_t whole;
    if (letter == 'e') {
      // %e counts digits after the point, so one more significant digit is needed for the one
      // before it.
      const std::string digits = significant_digits(exact, precision + 1, exponent);
      body = with_point(digits, 1, spec.alternate) + exponent_text(exponent, upper);
    } else if (letter == 'f') {
      const std::string digits = fixed_digits(exact, precision, whole);
      body = with_point(digits, whole, spec.alternate);
    } else {
      // %g counts significant digits, and a precision of 0 is taken as 1.
      const size_t count = precision == 0 ? 1 : precision;
      const std::string digits = significant_digits(exact, count, exponent);
      if (exponent < -4 || exponent >= static_cast<int>(count)) {
        body = with_point(digits, 1, spec.alternate);
        if (!spec.alternate) strip_fraction_zeros(body);
        body += exponent_text(exponent, upper);
      } else {
        const std::string fixed =
            fixed_digits(exact, count - 1 - static_cast<size_t>(exponent), whole);
        body = with_point(fixed, whole, spec.alternate);
        if (!spec.alternate) strip_fraction_zeros(body);
      }
    }
  }
  const std::string sign = negative ? "-" : spec.plus ? "+" : spec.space ? " " : "";
  const size_t length = sign.size() + body.size();
  // The comparison comes first because the subtraction is unsigned.
  const size_t padding = spec.width > length ? spec.width - length : 0;
  // Left alignment overrides zero padding. Zeros go between the sign and the digits, and
  // infinities and NaNs are padded with spaces instead.
  if (spec.left) return sign + body + std::string(padding, ' ');
  if (spec.zero && finite) return sign + std::string(padding, '0') + body;
  return std::string(padding, ' ') + sign + body;
}

long double floatformat_to_doublest(const floatformat &format, byte_span image) {
  if (floatformat_is_ieee_quad(format))
    return static_cast<long double>(extract_ieee_quad(format, image));
  const float_kind kind = floatformat_classify(format, image);
  // These have no finite magnitude to sum up, so the library's own conversion builds them from the
  // image in a plain byte order.
  if (kind == float_nan || kind == float_infinite) {
    const normal_image normal = normalize(format, image);
    return floatformat_to_double(normal.format, normal.bytes);
  }
  const normal_image normal = normalize(format, image);
  if (format.half_format) {
    // Each half takes half of totalsize, which is totalsize / 16 bytes: 8 for a 128-bit pair. The
    // value is the sum of the two, and a zero first half settles the result alone.
    const size_t half = format.totalsize / 16;
    const long double top = floatformat_to_doublest(*format.half_format, normal.bytes);
    if (top == 0) return top;
    return top +
           floatformat_to_doublest(*format.half_format, byte_span(normal.bytes).subspan(half));
  }
  long double number = magnitude(normal.format, normal.bytes);
  if (floatformat_get_field(normal.format, normal.bytes, format.sign_start, 1)) number = -number;
  return number;
}

// Writes the format's own bytes and leaves the image's tail alone, so callers with a longer type
// must clear the padding themselves.
void floatformat_from_doublest(const floatformat &format, long double number,
                               mutable_byte_span image) {
  zox_assert(format.totalsize <= largest_image_bytes * 8);
  const size_t length = image_bytes(format);
  if (image.size() < length) error_outside_object();
  mutable_byte_span bytes = image.first(length);
  if (floatformat_is_ieee_quad(format)) {
    store_host_quad(format, static_cast<host_quad>(number), bytes);
    return;
  }
  // What follows sets just the nonzero fields, so a positive sign, an infinity's mantissa and a
  // zero all depend on this clearing.
  std::fill(bytes.begin(), bytes.end(), 0);
  floatformat simple = format;
  if (format.byteorder != floatformat_little && format.byteorder != floatformat_big)
    simple.byteorder = floatformat_big;

  if (format.half_format) {
    // The first half is the nearest double and the second holds what that rounding lost. When the
    // first is infinite the difference would be infinite as well, so the second is made zero.
    const double top = static_cast<double>(number);
    const double bottom = std::isinf(top) ? 0.0 : static_cast<double>(number - top);
    floatformat_from_doublest(*format.half_format, top, bytes);
    floatformat_from_doublest(*format.half_format, bottom, bytes.subspan(format.totalsize / 16));
    return;
  }
  if (number == 0) {
    // Zero of either sign is all zero bits.
  } else if (std::isnan(number)) {
    floatformat_put_field(simple, bytes, format.exp_start, format.exp_len, format.exp_nan);
    // Sets one bit low in the first mantissa piece. Some fraction bit must be set, or the image
    // would read back as an infinity.
    floatformat_put_field(simple, bytes, format.man_start, std::min(32u, format.man_len), 1);
  } else {
    if (number < 0) {
      floatformat_put_field(simple, bytes, format.sign_start, 1, 1);
      number = -number;
    }
    if (std::isinf(number))
      floatformat_put_field(simple, bytes, format.exp_start, format.exp_len, format.exp_nan);
    else
      put_finite(simple, bytes, number);
  }
  // Fields were written in big-endian order for a mixed format, so this must come last. The
  // two-part case returned earlier, each half having done its own.
  reorder_bytes(format, bytes);
}

// Prefers the type's own formats and otherwise matches its size in bits against the architecture's
// float, double and long double, in that order. If sizes coincide, the earlier one wins. An
// unmatched size raises an error.
const floatformat &floatformat_from_type(const type *floating) {
  zox_assert(floating->code() == TYPE_CODE_FLT);
  zoxarch *arch = get_type_arch(floating);
  const int order = static_cast<int>(zoxarch_byte_order(arch));
  if (floating->main->floatformats()) {
    const floatformat *format = (*floating->main->floatformats())[order];
    zox_assert(format != nullptr);
    return *format;
  }
  const int bits = static_cast<int>(floating->length * 8);
  const floatformat_pair *pair = nullptr;
  if (bits == zoxarch_float_bit(arch))
    pair = zoxarch_float_format(arch);
  else if (bits == zoxarch_double_bit(arch))
    pair = zoxarch_double_format(arch);
  else if (bits == zoxarch_long_double_bit(arch) ||
           (zoxarch_long_double_format(arch) && (*zoxarch_long_double_format(arch))[order] &&
            bits == static_cast<int>((*zoxarch_long_double_format(arch))[order]->totalsize)))
    pair = zoxarch_long_double_format(arch);
  if (!pair) {
    // An architecture that names no formats has the IEEE ones of each size.
    if (bits == 32) pair = &floatformats_ieee_single;
    if (bits == 64) pair = &floatformats_ieee_double;
  }
  if (!pair || !(*pair)[order]) error(_("Unrecognized %d-bit floating-point type."), bits);
  return *(*pair)[order];
}

long double extract_typed_floating(byte_span image, const type *floating) {
  return floatformat_to_doublest(floatformat_from_type(floating), image);
}

// Clears the type's full length first, since the format may be shorter, as with a 10-byte extended
// number in a 16-byte type.
void store_typed_floating(mutable_byte_span image, const type *floating, long double number) {
  if (image.size() < floating->length) error_outside_object();
  std::fill_n(image.begin(), floating->length, 0);
  floatformat_from_doublest(floatformat_from_type(floating), number, image);
}

// Non-quad formats are read through the host's long double and then widened.
host_quad extract_typed_quad(byte_span image, const type *floating) {
  const floatformat &format = floatformat_from_type(floating);
  if (floatformat_is_ieee_quad(format)) return extract_ieee_quad(format, image);
  return static_cast<host_quad>(floatformat_to_doublest(format, image));
}

// Like store_typed_floating, but keeps all 113 bits when the target is a quad and narrows directly
// to single or double.
void store_typed_quad(mutable_byte_span image, const type *floating, host_quad number) {
  if (image.size() < floating->length) error_outside_object();
  std::fill_n(image.begin(), floating->length, 0);
  store_host_quad(floatformat_from_type(floating), number, image);
}

void convert_typed_floating(byte_span from, const type *from_type, mutable_byte_span to,
                            const type *to_type) {
  const floatformat &from_format = floatformat_from_type(from_type);
  const floatformat &to_format = floatformat_from_type(to_type);
  // A quad source avoids the host's long double, which could drop digits or round a second time on
  // the way to a double.
  if (floatformat_is_ieee_quad(from_format) && &from_format != &to_format) {
    store_typed_quad(to, to_type, extract_ieee_quad(from_format, from));
  } else if (&from_format == &to_format) {
    // Identical formats copy raw bytes, so NaN payloads and the sign of a zero survive, which a
    // trip through a host number would not ensure. Lengths may still differ by padding: the
    // shorter is copied and the rest of the destination stays zero.
    if (to.size() < to_type->length || from.size() < from_type->length) error_outside_object();
    std::fill_n(to.begin(), to_type->length, 0);
    std::copy_n(from.begin(), std::min(from_type->length, to_type->length), to.begin());
  } else {
    store_typed_floating(to, to_type, floatformat_to_doublest(from_format, from));
  }
}
