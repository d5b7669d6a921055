// Evaluating expressions into values.
//
// The evaluator walks the prefix array with a cursor that each call leaves just past the
// subexpression it evaluated, in every mode; the language's descriptor is the only way in, so a
// language sees each subexpression before the standard evaluator does.

#pragma once

#include <string_view>

#include "zox/expr/expression.h"

/// Through the expression's language.
/// The bounds of a Fortran array dimension (defined with the language, which the core does not
/// include).
LONGEST f77_get_lowerbound(type *array);
LONGEST f77_get_upperbound(type *array);

value *evaluate_subexp(type *expect_type, const expression &exp, int &pos, eval_mode noside);
value *evaluate_subexp_standard(type *expect_type, const expression &exp, int &pos,
                                eval_mode noside);
/// An array variable of a C-family language becomes a pointer to its first element unread.
value *evaluate_subexp_with_coercion(const expression &exp, int &pos, eval_mode noside);
/// The operand of '&'; also the object of calls and member access.
value *evaluate_subexp_for_address(const expression &exp, int &pos, eval_mode noside);

value *evaluate_expression(const expression &exp);
/// Without side effects, for the type only.
value *evaluate_type(const expression &exp);
value *evaluate_subexpression_type(const expression &exp, int pos);

/// The member name of the STRUCTOP_STRUCT or STRUCTOP_PTR run at `*pos`, or null; moves past it.
const char *extract_field_op(const expression &exp, int &pos);

value *parse_and_eval(std::string_view text);
LONGEST parse_and_eval_long(std::string_view text);
CORE_ADDR parse_and_eval_address(std::string_view text);
/// These two advance `text` past what they parsed; the second stops at a comma at the top.
CORE_ADDR parse_and_eval_address_1(const char *&text);
value *parse_to_comma_and_eval(const char *&text);
/// The type written in `text`.
type *parse_and_eval_type(std::string_view text);

/// A braced list of `count` elements built as a value of `expect_type`, a structure, array or set.
value *evaluate_typed_aggregate(type *expect_type, const expression &exp, int &pos,
                                eval_mode noside, int count);

/// Whether a breakpoint's condition is true.
bool evaluate_condition(const expression &condition);

/// The promotions that a language applies to the operands of arithmetic.
void unop_promote(const language_defn *lang, zoxarch *arch, value *&operand);
void binop_promote(const language_defn *lang, zoxarch *arch, value *&left, value *&right);
bool ptrmath_type_p(type *of);

/// The setting "overload-resolution".
extern bool overload_resolution;
