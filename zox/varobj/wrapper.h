// Expression and value operations that answer false instead of throwing an error.
//
// Code that must carry on after a failure calls these: a variable object whose pointer cannot be
// followed simply has no value. Only errors are caught and dropped; a quit passes through.

#pragma once

#include <span>
#include <string_view>

#include "zox/expr/expression.h"
#include "zox/value/value.h"

/// Advances `text` past what it parsed.
bool zox_parse_exp_1(const char *&text, const block *scope, bool comma, expression_up &result);
bool zox_evaluate_expression(const expression &exp, value *&result);
bool zox_value_fetch_lazy(value *lazy);
bool zox_value_equal(value *left, value *right, bool &result);
bool zox_value_assign(value *to, value *from, value *&result);
bool zox_value_subscript(value *array, LONGEST index, value *&result);
bool zox_value_ind(value *pointer, value *&result);
bool zox_parse_and_eval_type(std::string_view text, type *&result);
/// 2 on success, 0 on failure.
int zox_value_struct_elt(ui_out *builder, value *&result, value *&object, std::span<value *> args,
                         std::string_view name, bool *static_memfuncp, const char *what);
