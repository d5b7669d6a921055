// What the evaluator's cases share: reading the operands of the prefix array, and the value that
// stands for a skipped subexpression.

#pragma once

#include <string_view>

#include "zox/expr/expression.h"

struct builtin_type_set;

const builtin_type_set &builtins(const expression &exp);
/// What a skipped expression yields.
value *skip_placeholder(const expression &exp);
/// Skips the operand at `pos` and answers the placeholder.
value *skip_operand(const expression &exp, int &pos);
value *boolean(const expression &exp, bool truth);
bool c_family(const language_defn *lang);
bool c_family_or_asm(const language_defn *lang);
int count_at(const expression &exp, int index);
std::string_view string_operand(const expression &exp, int index);
/// The cells of a string operand that starts at `index`: its length, bytes and length again.
int string_operand_cells(const expression &exp, int index);
void skip_operands(const expression &exp, int &pos, int count);

/// An OP_FUNCALL at `pos`: the callee, the arguments, and the call.
value *evaluate_call(const expression &exp, int &pos, eval_mode noside);
/// An OP_F77_ARGLIST at `pos`: a call, a subscript or an array section.
value *evaluate_f77_arglist(const expression &exp, int &pos, eval_mode noside);
