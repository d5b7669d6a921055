// Decimal floating point.  Images are densely packed decimal in the target's byte order; the
// arithmetic is the library's, on its binary encoding, in 34 digits, rounded to the length of the
// result at the end.

#include "zox/value/decimal_float.h"

#include <cctype>
#include <cstdio>
#include <cstring>

extern "C" {
#include <bid_conf.h>
#include <bid_functions.h>
}

#include "zox/base/errors.h"
#include "zox/output/printing.h"
#include "zox/value/types/type.h"
#include "zox/value/value.h"

namespace {

using uint128 = unsigned __int128;

constexpr _IDEC_round to_nearest = BID_ROUNDING_TO_NEAREST;

void check_length(size_t length) {
  if (length != 4 && length != 8 && length != 16) error(_("Unknown decimal floating point type."));
}

/// The image as one number in the host's order.
uint128 image_bits(decimal_image image) {
  check_length(image.bytes.size());
  uint128 bits = 0;
  const size_t n = image.bytes.size();
  for (size_t i = 0; i < n; ++i)
    bits = bits << 8 | image.bytes[image.order == byte_order::big ? i : n - 1 - i];
  return bits;
}

void store_bits(decimal_result result, uint128 bits) {
  const size_t n = result.bytes.size();
  for (size_t i = 0; i < n; ++i, bits >>= 8)
    result.bytes[result.order == byte_order::big ? n - 1 - i : i] = static_cast<zox_byte>(bits);
}

BID_UINT128 make128(uint128 bits) {
  BID_UINT128 number;
  number.w[0] = static_cast<uint64_t>(bits);
  number.w[1] = static_cast<uint64_t>(bits >> 64);
  return number;
}

uint128 bits128(BID_UINT128 number) { return uint128(number.w[1]) << 64 | number.w[0]; }

/// The number in the library's 34-digit form.
BID_UINT128 to_bid128(decimal_image image) {
  const uint128 bits = image_bits(image);
  _IDEC_flags flags = 0;
  switch (image.bytes.size()) {
  case 4: return bid32_to_bid128(bid_dpd_to_bid32(static_cast<BID_UINT32>(bits)), &flags);
  case 8: return bid64_to_bid128(bid_dpd_to_bid64(static_cast<BID_UINT64>(bits)), &flags);
  default: return bid_dpd_to_bid128(make128(bits));
  }
}

void from_bid128(decimal_result result, BID_UINT128 number) {
  check_length(result.bytes.size());
  _IDEC_flags flags = 0;
  switch (result.bytes.size()) {
  case 4: store_bits(result, bid_to_dpd32(bid128_to_bid32(number, to_nearest, &flags))); break;
  case 8: store_bits(result, bid_to_dpd64(bid128_to_bid64(number, to_nearest, &flags))); break;
  default: store_bits(result, bits128(bid_to_dpd128(number)));
  }
}

/// What the library reports of one operation.
struct status_guard {
  _IDEC_flags flags = 0;
  bool invalid() const { return (flags & BID_INVALID_EXCEPTION) != 0; }
};

/// The parts of a finite number, or what kind of special one it is.
struct decoded {
  enum kind_t { finite, infinity, quiet_nan, signalling_nan } kind = finite;
  bool negative = false;
  uint128 coefficient = 0;
  int exponent = 0;
};

decoded decode(BID_UINT128 number) {
  decoded parts;
  const uint64_t high = number.w[1];
  parts.negative = high >> 63;
  if ((high & 0x7c00000000000000) == 0x7c00000000000000) {
    parts.kind = (high & 0x7e00000000000000) == 0x7e00000000000000 ? decoded::signalling_nan
                                                                   : decoded::quiet_nan;
    return parts;
  }
  if ((high & 0x7800000000000000) == 0x7800000000000000) {
    parts.kind = decoded::infinity;
    return parts;
  }
  constexpr int bias = 6176;
  if ((high & 0x6000000000000000) == 0x6000000000000000) {
    // Such a coefficient would exceed 34 digits: it is zero.
    parts.exponent = static_cast<int>((high >> 47) & 0x3fff) - bias;
    return parts;
  }
  parts.exponent = static_cast<int>((high >> 49) & 0x3fff) - bias;
  parts.coefficient = uint128(high & 0x0001ffffffffffff) << 64 | number.w[0];
  if (parts.coefficient >= uint128(10000000000000000ull) * 10000000000000000ull * 100)
    parts.coefficient = 0;
  return parts;
}

std::string digits_of(uint128 number) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(number % 10)));
    number /= 10;
  } while (number != 0);
  return digits;
}

/// The scientific string of the general decimal arithmetic.
std::string scientific_string(BID_UINT128 number) {
  const decoded parts = decode(number);
  std::string text = parts.negative ? "-" : "";
  switch (parts.kind) {
  case decoded::infinity: return text + "Infinity";
  case decoded::quiet_nan: return text + "NaN";
  case decoded::signalling_nan: return text + "sNaN";
  case decoded::finite: break;
  }
  const std::string digits = digits_of(parts.coefficient);
  const int count = static_cast<int>(digits.size());
  const int adjusted = parts.exponent + count - 1;
  if (parts.exponent <= 0 && adjusted >= -6) {
    if (parts.exponent == 0) return text + digits;
    const int point = count + parts.exponent;  // digits before the point
    if (point > 0) return text + digits.substr(0, point) + "." + digits.substr(point);
    return text + "0." + std::string(-point, '0') + digits;
  }
  text += digits.substr(0, 1);
  if (count > 1) text += "." + digits.substr(1);
  text += "E";
  text += adjusted >= 0 ? "+" : "-";
  text += std::to_string(adjusted >= 0 ? adjusted : -adjusted);
  return text;
}

BID_UINT128 parse(std::string_view text, status_guard &status) {
  std::string copy(text);
  return bid128_from_string(copy.data(), to_nearest, &status.flags);
}

}  // namespace

decimal_image decimal_image_of(value *decimal) {
  type *resolved = check_typedef(decimal->type);
  return {value_contents(decimal), type_byte_order(resolved)};
}

decimal_result decimal_room_in(value *decimal) {
  type *resolved = check_typedef(decimal->type);
  return {value_contents_raw(decimal), type_byte_order(resolved)};
}

void decimal_from_string(decimal_result result, std::string_view text) {
  check_length(result.bytes.size());
  status_guard status;
  BID_UINT128 number = parse(text, status);
  from_bid128(result, number);
  // The library reads what it cannot parse as a NaN; only the text "nan" means one.
  std::string lower(text);
  for (char &c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool says_nan = lower.find("nan") != std::string::npos;
  if ((status.invalid() && !says_nan) || (bid128_isNaN(number) && !says_nan))
    error(_("Cannot perform operation: %s"), "Conversion syntax");
}

void decimal_from_integral(decimal_result result, value *integral) {
  type *resolved = check_typedef(integral->type);
  if (resolved->length > 4)
    error(_("Conversion of large integer to a decimal floating type is not supported."));
  const LONGEST number = value_as_long(integral);
  BID_UINT128 converted = resolved->is_unsigned()
                              ? bid128_from_uint32(static_cast<unsigned>(number))
                              : bid128_from_int32(static_cast<int>(number));
  from_bid128(result, converted);
}

void decimal_from_floating(decimal_result result, value *floating) {
  char text[64];
  std::snprintf(text, sizeof text, "%.30Lg", value_as_double(floating));
  decimal_from_string(result, text);
}

void decimal_convert(decimal_result result, decimal_image number) {
  from_bid128(result, to_bid128(number));
}

void decimal_binop(decimal_result result, exp_opcode op, decimal_image left, decimal_image right) {
  const BID_UINT128 x = to_bid128(left), y = to_bid128(right);
  status_guard status;
  BID_UINT128 answer;
  switch (op) {
  case BINOP_ADD: answer = bid128_add(x, y, to_nearest, &status.flags); break;
  case BINOP_SUB: answer = bid128_sub(x, y, to_nearest, &status.flags); break;
  case BINOP_MUL: answer = bid128_mul(x, y, to_nearest, &status.flags); break;
  case BINOP_DIV: answer = bid128_div(x, y, to_nearest, &status.flags); break;
  case BINOP_EXP: answer = bid128_pow(x, y, to_nearest, &status.flags); break;
  default: internal_error(__FILE__, __LINE__, _("Unknown decimal floating point operation."));
  }
  if (status.invalid()) {
    const bool undefined = op == BINOP_DIV && bid128_isZero(x) && bid128_isZero(y);
    error(_("Cannot perform operation: %s"),
          undefined ? "Division undefined" : "Invalid operation");
  }
  from_bid128(result, answer);
}

std::string decimal_to_string(decimal_image number) { return scientific_string(to_bid128(number)); }

long double decimal_to_doublest(decimal_image number) {
  return std::strtod(decimal_to_string(number).c_str(), nullptr);
}

bool decimal_is_zero(decimal_image number) {
  const BID_UINT128 converted = to_bid128(number);
  return bid128_isZero(converted) && !bid128_isNaN(converted) && !bid128_isInf(converted);
}

int decimal_compare(decimal_image left, decimal_image right) {
  const BID_UINT128 x = to_bid128(left), y = to_bid128(right);
  _IDEC_flags flags = 0;
  if (bid128_isNaN(x) || bid128_isNaN(y)) error(_("Comparison with an invalid number (NaN)."));
  if (bid128_quiet_equal(x, y, &flags)) return 0;
  return bid128_quiet_less(x, y, &flags) ? -1 : 1;
}
