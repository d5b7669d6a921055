#include "zox/base/number_text.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <limits>

#include "zox/base/errors.h"
#include "zox/base/hooks.h"

namespace {

constexpr int cell_count = 16;
constexpr int cell_size = 50;
constexpr int max_radix = 36;

char *get_cell() {
  static char cells[cell_count][cell_size];
  static int next = 0;
  next = (next + 1) % cell_count;
  return cells[next];
}

/// The prefix, then the digits padded on the left to `width`, as far as a cell allows.
const char *format_in_cell(std::string_view prefix, ULONGEST value, int radix, int width = 0,
                           char padding = '0') {
  char digits[cell_size];
  const int length = std::to_chars(digits, digits + cell_size, value, radix).ptr - digits;
  const int room = cell_size - 1 - static_cast<int>(prefix.size());
  char *cell = get_cell();
  char *end = std::ranges::copy(prefix, cell).out;
  end = std::fill_n(end, std::min(width, room) - length, padding);
  *std::copy_n(digits, length, end) = '\0';
  return cell;
}

const char *signed_decimal(LONGEST value, int width) {
  const auto bits = static_cast<ULONGEST>(value);
  return value < 0 ? format_in_cell("-", -bits, 10, width) : format_in_cell("", bits, 10, width);
}

/// The digit's value in any radix, or `max_radix` for a character that is no digit.
int digit_value(char c) {
  if (is_digit(c)) return c - '0';
  return is_alpha(c) ? to_lower(c) - 'a' + 10 : max_radix;
}

bool consume_hex_prefix(std::string_view &text) {
  return consume(text, "0x") || consume(text, "0X");
}

}  // namespace

const char *phex(ULONGEST value, int size) {
  if (size == 2) return format_in_cell("", value & 0xffff, 16, 4);
  return format_in_cell("", value, 16, size == 4 ? 8 : 16);
}

const char *phex_nz(ULONGEST value, int size) {
  return format_in_cell("", size == 2 ? value & 0xffff : value, 16);
}

const char *hex_string(ULONGEST value) { return format_in_cell("0x", value, 16); }

const char *hex_string_custom(ULONGEST value, int width) {
  if (width + 2 >= cell_size) {
    internal_error(__FILE__, __LINE__, _("hex_string_custom: insufficient space to store result"));
  }
  return format_in_cell("0x", value, 16, width);
}

CORE_ADDR significant_address(zoxarch *arch, CORE_ADDR address) {
  const int bits = core.address_bits(arch);
  return bits < 64 ? address & ((CORE_ADDR{1} << bits) - 1) : address;
}

const char *paddress(zoxarch *arch, CORE_ADDR address) {
  return hex_string(significant_address(arch, address));
}

const char *core_addr_to_string(CORE_ADDR address) { return hex_string_custom(address, 16); }
const char *core_addr_to_string_nz(CORE_ADDR address) { return hex_string(address); }

const char *host_address_to_string(const void *pointer) {
  return hex_string(reinterpret_cast<std::uintptr_t>(pointer));
}

const char *plongest(LONGEST value) { return signed_decimal(value, 0); }
const char *pulongest(ULONGEST value) { return format_in_cell("", value, 10); }

const char *int_string(LONGEST value, int radix, bool is_signed, int width, bool c_format) {
  switch (radix) {
  case 16: return hex_string_custom(value, width) + (c_format ? 0 : 2);
  case 10: return is_signed ? signed_decimal(value, width) : format_in_cell("", value, 10, width);
  case 8:
    if (value == 0) return format_in_cell("", 0, 8, width, ' ');
    return format_in_cell(c_format ? "0" : "", value, 8, width);
  default: internal_error(__FILE__, __LINE__, _("failed internal consistency check"));
  }
}

ULONGEST strtoulst(std::string_view &text, int base) {
  text = trim_left(text);
  const bool negative = consume(text, '-');
  if (!negative) consume(text, '+');
  if ((base == 0 || base == 16) && consume_hex_prefix(text)) base = 16;
  if (base == 0) base = text.starts_with('0') ? 8 : 10;
  if (base < 2 || base > max_radix) {
    errno = EINVAL;
    return 0;
  }

  ULONGEST result = 0;
  for (int digit; (digit = digit_value(char_at(text, 0))) < base; text.remove_prefix(1)) {
    if (__builtin_mul_overflow(result, base, &result) ||
        __builtin_add_overflow(result, digit, &result)) {
      errno = ERANGE;
      return std::numeric_limits<ULONGEST>::max();
    }
  }
  return negative ? -result : result;
}

CORE_ADDR string_to_core_addr(std::string_view text) {
  std::string_view digits = text;
  const int base = consume_hex_prefix(digits) ? 16 : 10;
  CORE_ADDR address = 0;
  for (char c : digits) {
    if (digit_value(c) >= base) {
      error(base == 16 ? _("invalid hex \"%s\"") : _("invalid decimal \"%s\""), c_str(text));
    }
    address = address * base + digit_value(c);
  }
  return address;
}

ULONGEST align_up(ULONGEST value, int n) { return align_down(value + n - 1, n); }

ULONGEST align_down(ULONGEST value, int n) {
  zox_assert(n && (n & (n - 1)) == 0);
  return value & -static_cast<ULONGEST>(n);
}
