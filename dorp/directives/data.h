// Directives that store values, and the routines with which the rest of the assembler does so.

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "dorp/expr/expression.h"

/// Set in MRI mode after an odd number of bytes: what follows is first aligned to a word.
inline bool mri_pending_align = false;

/// Stores an expression in `size` bytes at the current location, through a fixup if need be.
void emit_expr(as_expression value, int size);
/// Replaces an operand that is no integer or address by one that is, with a complaint.
void make_storable(as_expression &value);
void emit_number(uint64_t value, int size);
void emit_uleb128(uint64_t value);
void emit_sleb128(int64_t value);
/// Stores the text and a NUL.
void emit_c_string(std::string_view text);

/// Parses "value" or "value:count", and stores all copies but the last, which is returned.
as_expression parse_repeat_cons(int size);

/// Parses a floating-point operand: a literal, or a colon and the hexadecimal digits of the image.
/// If it is faulty, complains and skips the statement.
std::optional<float_image> parse_float_operand(char type);

/// The argument of `stringer` is the character width in bits, plus this to append a zero.
constexpr int STRING_TERMINATED = 1;

/// Integers of `size` bytes; zero stands for the size of an address.
void cons(int size);
void s_rva(int size);
void float_cons(int type);
void stringer(int width_and_terminator);
void s_leb128(int is_signed);
