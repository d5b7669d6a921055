// Numbers and addresses as text, and back.
//
// The texts come from a ring of 16 cells, so that up to 16 of them can go into one message. Copy
// one that must last longer.

#pragma once

#include <string_view>

#include "zox/base/defs.h"

/// Hexadecimal digits, zero-padded to `size` bytes (2, 4, or else 8).
const char *phex(ULONGEST value, int size = 8);
/// Hexadecimal digits without leading zeros.
const char *phex_nz(ULONGEST value, int size = 8);

/// "0x" and the digits, without leading zeros.
const char *hex_string(ULONGEST value);
/// "0x" and at least `width` digits.
const char *hex_string_custom(ULONGEST value, int width);

/// `hex_string` of the address cut to the architecture's width: the form that users see.
const char *paddress(zoxarch *arch, CORE_ADDR address);
/// The address cut to the architecture's width.
CORE_ADDR significant_address(zoxarch *arch, CORE_ADDR address);

/// "0x" and 16 digits.
const char *core_addr_to_string(CORE_ADDR address);
const char *core_addr_to_string_nz(CORE_ADDR address);
const char *host_address_to_string(const void *pointer);

const char *plongest(LONGEST value);
const char *pulongest(ULONGEST value);

/// The value in radix 8, 10 or 16, zero-padded to `width`; `c_format` asks for "0" or "0x" first.
const char *int_string(LONGEST value, int radix, bool is_signed, int width, bool c_format);

/// Reads an integer as strtoull does and advances `text` past it. On overflow sets errno to ERANGE
/// and returns all ones.
ULONGEST strtoulst(std::string_view &text, int base);

/// Reads a whole text of decimal digits, or of "0x" and hexadecimal digits; throws on anything
/// else.
CORE_ADDR string_to_core_addr(std::string_view text);

/// Round to a multiple of `n`, a power of two.
ULONGEST align_up(ULONGEST value, int n);
ULONGEST align_down(ULONGEST value, int n);
