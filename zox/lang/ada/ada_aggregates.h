// Ada assignment, whose right side may be an aggregate: "(1 => 7, others => 0)" for an array,
// "(a => 1, b => 2)" for a record, by position, by named or ranged choices, with "others" for
// the components not yet given.
//
// An aggregate has a value only as the right side of an assignment: its components are written
// into the left side's contents one by one (a record's parent parts count as its own
// components), and the whole is then stored back, so that bit-field neighbours survive.

#pragma once

#include <cstdint>

#include "pallum/bytes.h"
#include "zox/expr/expression.h"

/// The assignment at `pos`.
value *ada_evaluate_assign(const expression &exp, int &pos, eval_mode noside);
/// An aggregate's association met outside an assignment: stepped over unless evaluated for real,
/// which is an error.
value *ada_evaluate_aggregate_part(const expression &exp, int &pos, eval_mode noside);

/// Copies `count` bits; with `big_endian_bits`, offsets count from each byte's most
/// significant bit and the most significant bits go first.  The target's other bits are kept.
void move_bits(mutable_byte_span target, size_t target_bit, byte_span source, size_t source_bit,
               size_t count, bool big_endian_bits);
