/*
 * Each wrapper runs one throwing operation inside `caught` and turns an error into a failure
 * answer. Results go into a local first and are copied out only on success, so a failed call
 * leaves the caller's result as it was.
 */
#include "zox/varobj/wrapper.h"

#include "zox/base/exceptions.h"
#include "zox/expr/evaluate.h"
#include "zox/output/ui_out.h"
#include "zox/value/arithmetic.h"
#include "zox/value/members.h"
#include "zox/value/operations.h"

namespace {

/// Runs the operation; false when it raised an error.
bool caught(function_ref<void()> operation, ui_out *builder = uiout) {
  // The operation runs before this returns, so lambdas may capture the callers' locals by
  // reference.
  return !catch_exception(builder, operation, CATCH_MASK_ERROR);
}

}  // namespace

// Parsing moves a copy of the cursor, so after a failure `text` still points at the start of the
// expression.
bool zox_parse_exp_1(const char *&text, const block *scope, bool comma, expression_up &result) {
  const char *cursor = text;
  expression_up parsed;
  if (!caught([&] { parsed = parse_exp_1(cursor, scope, comma); })) return false;
  text = cursor;
  result = std::move(parsed);
  return true;
}

bool zox_evaluate_expression(const expression &exp, value *&result) {
  value *evaluated = nullptr;
  if (!caught([&] { evaluated = evaluate_expression(exp); })) return false;
  result = evaluated;
  return true;
}

bool zox_value_fetch_lazy(value *lazy) {
  return caught([&] { value_fetch_lazy(lazy); });
}

// The return value tells whether the comparison could be made; the answer itself is in `result`,
// so unequal values give true with `result` false.
bool zox_value_equal(value *left, value *right, bool &result) {
  bool equal = false;
  if (!caught([&] { equal = value_equal(left, right); })) return false;
  result = equal;
  return true;
}

bool zox_value_assign(value *to, value *from, value *&result) {
  value *assigned = nullptr;
  if (!caught([&] { assigned = value_assign(to, from); })) return false;
  result = assigned;
  return true;
}

bool zox_value_subscript(value *array, LONGEST index, value *&result) {
  value *element = nullptr;
  if (!caught([&] { element = value_subscript(array, index); })) return false;
  result = element;
  return true;
}

bool zox_value_ind(value *pointer, value *&result) {
  value *target = nullptr;
  if (!caught([&] { target = value_ind(pointer); })) return false;
  result = target;
  return true;
}

bool zox_parse_and_eval_type(std::string_view text, type *&result) {
  type *parsed = nullptr;
  if (!caught([&] { parsed = parse_and_eval_type(text); })) return false;
  result = parsed;
  return true;
}

// Errors go through the given builder instead of the default. `static_memfuncp` may be null when
// the caller does not need to know.
int zox_value_struct_elt(ui_out *builder, value *&result, value *&object, std::span<value *> args,
                         std::string_view name, bool *static_memfuncp, const char *what) {
  member_value member;
  if (!caught([&] { member = value_struct_elt(object, args, name, what); }, builder)) return 0;
  result = member.member;
  if (static_memfuncp) *static_memfuncp = member.is_static;
  return 2;
}
