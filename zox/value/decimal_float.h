// Decimal floating-point numbers: images of exactly 4, 8 or 16 bytes, densely packed.

#pragma once

#include <string>

#include "pallum/bytes.h"
#include "zox/base/defs.h"
#include "zox/expr/opcodes.h"

template <typename Span>
struct basic_decimal_image {
  Span bytes;
  byte_order order;
};
using decimal_image = basic_decimal_image<byte_span>;
using decimal_result = basic_decimal_image<mutable_byte_span>;

/// The image of a decimal value, and the room for one.
decimal_image decimal_image_of(value *decimal);
decimal_result decimal_room_in(value *decimal);

void decimal_from_string(decimal_result result, std::string_view text);
void decimal_from_integral(decimal_result result, value *integral);
void decimal_from_floating(decimal_result result, value *floating);
void decimal_convert(decimal_result result, decimal_image number);
void decimal_binop(decimal_result result, exp_opcode op, decimal_image left, decimal_image right);

std::string decimal_to_string(decimal_image number);
long double decimal_to_doublest(decimal_image number);
bool decimal_is_zero(decimal_image number);
/// -1, 0 or 1; throws for a NaN.
int decimal_compare(decimal_image left, decimal_image right);
