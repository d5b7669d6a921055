// Binary floating-point numbers in the target's formats.

#include "zox/value/target_float.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "zox/arch/target_integers.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/output/printing.h"
#include "zox/value/types/type.h"

const floatformat_pair floatformats_ieee_single = {&floatformat_ieee_single_big,
                                                   &floatformat_ieee_single_little};
const floatformat_pair floatformats_ieee_double = {&floatformat_ieee_double_big,
                                                   &floatformat_ieee_double_little};
const floatformat_pair floatformats_ieee_double_littlebyte_bigword = {
    &floatformat_ieee_double_big, &floatformat_ieee_double_littlebyte_bigword};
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
const floatformat floatformat_ieee_quad_big = {floatformat_big,
                                               128,
                                               0,
                                               1,
                                               15,
                                               16383,
                                               0x7fff,
                                               16,
                                               112,
                                               floatformat_intbit_hidden,
                                               "floatformat_ieee_quad_big"};
const floatformat floatformat_ieee_quad_little = {floatformat_little,
                                                  128,
                                                  0,
                                                  1,
                                                  15,
                                                  16383,
                                                  0x7fff,
                                                  16,
                                                  112,
                                                  floatformat_intbit_hidden,
                                                  "floatformat_ieee_quad_little"};
const floatformat_pair floatformats_ieee_quad = {&floatformat_ieee_quad_big,
                                                 &floatformat_ieee_quad_little};

namespace {

using uint128 = unsigned __int128;
constexpr unsigned largest_image_bytes = 16;

/// An image in the two simple byte orders, and the format that reads it so.
struct normal_image {
  floatformat format;
  byte_vector bytes;
};

/// Each mixed order is its own inverse, so this also turns a big-endian image into the target's.
void reorder_bytes(const floatformat &format, mutable_byte_span bytes) {
  if (format.byteorder == floatformat_littlebyte_bigword) {
    for (size_t word = 0; word + 4 <= bytes.size(); word += 4)
      std::reverse(bytes.begin() + word, bytes.begin() + word + 4);
  } else if (format.byteorder == floatformat_vax) {
    for (size_t half = 0; half + 2 <= bytes.size(); half += 2)
      std::swap(bytes[half], bytes[half + 1]);
  }
}

size_t image_bytes(const floatformat &format) { return (format.totalsize + 7) / 8; }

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

bool fraction_is_zero(const floatformat &format, byte_span bytes) {
  for (unsigned offset = 0; offset < format.man_len; offset += 32) {
    const unsigned length = std::min(32u, format.man_len - offset);
    uint32_t chunk = floatformat_get_field(format, bytes, format.man_start + offset, length);
    if (offset == 0 && format.intbit == floatformat_intbit_stored)
      chunk &= ~(uint32_t{1} << (length - 1));
    if (chunk) return false;
  }
  return true;
}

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
    if (format.intbit == floatformat_intbit_hidden)
      sum = std::ldexp(1.0L, power);
    else
      ++power;
  }
  for (unsigned offset = 0; offset < format.man_len; offset += 32) {
    const unsigned length = std::min(32u, format.man_len - offset);
    const uint32_t chunk = floatformat_get_field(format, bytes, format.man_start + offset, length);
    power -= static_cast<int>(length);
    sum += std::ldexp(static_cast<long double>(chunk), power);
  }
  return sum;
}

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
  const int precision =
      static_cast<int>(format.man_len) + (format.intbit == floatformat_intbit_hidden ? 1 : 0);
  int exponent;
  const long double fraction = std::frexp(number, &exponent);  // number = fraction * 2^exponent
  long biased = exponent - 1 + format.exp_bias;
  long double scaled;
  if (biased <= 0 && format.exp_nan != 0) {
    // Too small for the normal range: the exponent field is 0 and the mantissa is scaled to it.
    scaled = std::nearbyint(std::ldexp(number, precision - 1 - (1 - format.exp_bias)));
    biased = 0;
    if (scaled >= std::ldexp(1.0L, precision - 1)) biased = 1;
  } else {
    scaled = std::nearbyint(std::ldexp(fraction, precision));
    if (scaled >= std::ldexp(1.0L, precision)) {
      scaled = std::ldexp(scaled, -1);
      ++biased;
    }
  }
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
  if (format.intbit == floatformat_intbit_hidden) bits &= ~(uint128(1) << format.man_len);
  floatformat_put_field(format, bytes, format.exp_start, format.exp_len,
                        static_cast<uint32_t>(biased));
  put_mantissa(format, bytes, bits);
}

constexpr unsigned quad_bytes = 16;
constexpr unsigned quad_fraction_bits = 112;
constexpr int quad_bias = 16383;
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
  explicit decimal_integer(uint128 number) {
    do {
      groups_.push_back(static_cast<uint32_t>(number % group_base));
      number /= group_base;
    } while (number != 0);
  }

  void multiply(uint32_t factor) {
    uint64_t carry = 0;
    for (uint32_t &group : groups_) {
      const uint64_t product = uint64_t{group} * factor + carry;
      group = static_cast<uint32_t>(product % group_base);
      carry = product / group_base;
    }
    for (; carry != 0; carry /= group_base)
      groups_.push_back(static_cast<uint32_t>(carry % group_base));
  }

  void multiply_by_power(uint32_t base, uint32_t largest_step, unsigned step_length,
                         unsigned power) {
    for (; power >= step_length; power -= step_length) multiply(largest_step);
    while (power-- > 0) multiply(base);
  }

  std::string digits() const {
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
  if (digits.size() <= count) return digits + std::string(count - digits.size(), '0');
  const char first_dropped = digits[count];
  const bool rest_zero = digits.find_first_not_of('0', count + 1) == std::string::npos;
  digits.resize(count);
  const bool up = first_dropped > '5' || (first_dropped == '5' && !rest_zero) ||
                  (first_dropped == '5' && rest_zero && (digits.back() - '0') % 2 == 1);
  if (up) {
    size_t at = count;
    while (at > 0 && digits[at - 1] == '9') digits[--at] = '0';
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
  if (format.exp_nan == 0) return std::nullopt;
  const normal_image normal = normalize(format, image);
  std::string text;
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
    if (number != 0) std::memcpy(&bits, &number, sizeof bits);
    put_quad_bits(format, bits, image);
  } else if (format.man_len == 52 && format.intbit == floatformat_intbit_hidden) {
    // Straight to the narrower format: through the host's long double it would round twice.
    floatformat_from_doublest(format, static_cast<double>(number), image);
  } else if (format.man_len == 23 && format.intbit == floatformat_intbit_hidden) {
    floatformat_from_doublest(format, static_cast<float>(number), image);
  } else {
    floatformat_from_doublest(format, static_cast<long double>(number), image);
  }
}

std::string ieee_quad_to_string(const floatformat &format, byte_span image, int precision) {
  const uint128 bits = quad_bits(format, image);
  const bool negative = bits >> 127;
  const unsigned biased = static_cast<unsigned>(bits >> quad_fraction_bits) & 0x7fff;
  uint128 significand = bits & ((uint128(1) << quad_fraction_bits) - 1);
  if (biased == 0x7fff) return significand != 0 ? "nan" : negative ? "-inf" : "inf";
  if (biased != 0) significand |= uint128(1) << quad_fraction_bits;
  // The number is significand * 2^power.
  const int power = (biased == 0 ? 1 : static_cast<int>(biased)) - quad_bias -
                    static_cast<int>(quad_fraction_bits);
  const size_t count = precision <= 0 ? 1 : static_cast<size_t>(precision);
  std::string digits;
  int exponent = 0;  // of the first digit
  if (significand == 0) {
    digits = std::string(count, '0');
  } else {
    decimal_integer scaled(significand);
    int point;  // digits before the decimal point
    if (power >= 0) {
      scaled.multiply_by_power(2, 1u << 29, 29, static_cast<unsigned>(power));
      digits = scaled.digits();
      point = static_cast<int>(digits.size());
    } else {
      // significand * 2^-n = significand * 5^n / 10^n
      scaled.multiply_by_power(5, 1220703125, 13, static_cast<unsigned>(-power));
      digits = scaled.digits();
      point = static_cast<int>(digits.size()) + power;
    }
    exponent = point - 1;
    digits = round_digits(std::move(digits), count, exponent);
  }
  std::string text = negative ? "-" : "";
  const int precision_kept = static_cast<int>(count);
  if (exponent < -4 || exponent >= precision_kept) {
    text += digits[0];
    if (count > 1) text += "." + digits.substr(1);
    strip_fraction_zeros(text);
    char power_text[16];
    std::snprintf(power_text, sizeof power_text, "e%c%02d", exponent < 0 ? '-' : '+',
                  std::abs(exponent));
    text += power_text;
  } else if (exponent < 0) {
    text += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    strip_fraction_zeros(text);
  } else {
    const size_t whole = static_cast<size_t>(exponent) + 1;
    text += digits.substr(0, whole);
    if (whole < digits.size()) text += "." + digits.substr(whole);
    strip_fraction_zeros(text);
  }
  return text;
}

long double floatformat_to_doublest(const floatformat &format, byte_span image) {
  if (floatformat_is_ieee_quad(format))
    return static_cast<long double>(extract_ieee_quad(format, image));
  const float_kind kind = floatformat_classify(format, image);
  if (kind == float_nan || kind == float_infinite) {
    const normal_image normal = normalize(format, image);
    return floatformat_to_double(normal.format, normal.bytes);
  }
  const normal_image normal = normalize(format, image);
  if (format.half_format) {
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
  std::fill(bytes.begin(), bytes.end(), 0);
  floatformat simple = format;
  if (format.byteorder != floatformat_little && format.byteorder != floatformat_big)
    simple.byteorder = floatformat_big;

  if (format.half_format) {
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
  reorder_bytes(format, bytes);
}

const floatformat &floatformat_from_type(const type *floating) {
  zox_assert(floating->code() == TYPE_CODE_FLT);
  zoxarch *arch = get_type_arch(floating);
  const int order = static_cast<int>(zoxarch_byte_order(arch));
  if (floating->main->floatformats) {
    const floatformat *format = (*floating->main->floatformats)[order];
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

void store_typed_floating(mutable_byte_span image, const type *floating, long double number) {
  if (image.size() < floating->length) error_outside_object();
  std::fill_n(image.begin(), floating->length, 0);
  floatformat_from_doublest(floatformat_from_type(floating), number, image);
}

host_quad extract_typed_quad(byte_span image, const type *floating) {
  const floatformat &format = floatformat_from_type(floating);
  if (floatformat_is_ieee_quad(format)) return extract_ieee_quad(format, image);
  return static_cast<host_quad>(floatformat_to_doublest(format, image));
}

void store_typed_quad(mutable_byte_span image, const type *floating, host_quad number) {
  if (image.size() < floating->length) error_outside_object();
  std::fill_n(image.begin(), floating->length, 0);
  store_host_quad(floatformat_from_type(floating), number, image);
}

void convert_typed_floating(byte_span from, const type *from_type, mutable_byte_span to,
                            const type *to_type) {
  const floatformat &from_format = floatformat_from_type(from_type);
  const floatformat &to_format = floatformat_from_type(to_type);
  if (floatformat_is_ieee_quad(from_format) && &from_format != &to_format) {
    store_typed_quad(to, to_type, extract_ieee_quad(from_format, from));
  } else if (&from_format == &to_format) {
    if (to.size() < to_type->length || from.size() < from_type->length) error_outside_object();
    std::fill_n(to.begin(), to_type->length, 0);
    std::copy_n(from.begin(), std::min(from_type->length, to_type->length), to.begin());
  } else {
    store_typed_floating(to, to_type, floatformat_to_doublest(from_format, from));
  }
}
