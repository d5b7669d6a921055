// Folding an expression with what is known while the source is still being read.
//
// Nothing here changes a symbol: what cannot be folded yet may well be resolved at the end.

#include "dorp/emit/frag.h"
#include "dorp/emit/section.h"
#include "dorp/expr/operators.h"
#include "dorp/expr/symbol.h"
#include "pallum/scope.h"

namespace {

using enum as_operator;
using folding = std::optional<as_expression>;

// Reduces an expression to a number, a register or a symbol plus an offset, or gives up with an
// empty result. fold and snapshot_symbol call each other: fold asks for snapshots of the operands,
// and a snapshot of an equate folds that equate's own expression. Offsets are kept relative to
// frags, so two places can be combined only if the distance between their frags is known.
// resolve_expression overwrites its argument only when the folding succeeds.
constexpr int max_snapshot_depth = 2000;
// Unlike in resolve_symbol_value, reaching the limit is no error: the expression just stays
// unfolded.
int snapshot_depth = 0;

bool is_absolute(const symbol_snapshot &operand) { return operand.section == absolute_section; }

bool is_number(const symbol_snapshot &operand, uint64_t number) {
  return is_absolute(operand) && operand.value == number;
}

/// Whether both are one register, or one place relative to an undefined symbol.
bool same_unknown(const symbol_snapshot &left, const symbol_snapshot &right) {
  if (left.section != right.section || left.value != right.value) return false;
  return left.section == reg_section ||
         (left.section == undefined_section && left.symbol == right.symbol);
}

// Uses the addend, not the value, because the symbol brings its own offset. If foo lies at 0x10 in
// its frag and bar is foo + 4, bar has addend 4 and value 0x14, and bar + 2 becomes foo + 6.
as_expression operand_plus(const symbol_snapshot &operand, uint64_t offset) {
  if (is_absolute(operand)) return constant_expression(operand.value + offset);
  if (operand.section == reg_section && offset == 0) {
    return {.X_add_number = static_cast<int64_t>(operand.value), .X_op = reg};
  }
  return symbol_expression(operand.symbol, operand.addend + offset);
}

/// How far the right operand's frag lies beyond the left one's, if they can be compared at all.
std::optional<int64_t> frag_distance(const symbol_snapshot &left, const symbol_snapshot &right) {
  if (left.section != right.section) return std::nullopt;
  if (is_absolute(left)) return 0;
  if (left.section == reg_section && left.value != right.value) return std::nullopt;
  if (left.section == undefined_section && left.symbol != right.symbol) return std::nullopt;
  return frag_offset_fixed_p(left.fragment, right.fragment);
}

/// The operand that the operator leaves as it is, whatever its value, or null.
const symbol_snapshot *unchanged_operand(as_operator op, const symbol_snapshot &left,
                                         const symbol_snapshot &right) {
  if (op == bit_ior || op == bit_xor) {
    if (is_number(right, 0)) return &left;
    if (is_number(left, 0)) return &right;
  }
  if (is_shift(op) && is_number(right, 0)) return &left;
  // Multiplication by one works from both sides, division only with the one on the right. Adding
  // zero is not listed because fold_binary deals with sums before it asks.
  if (op == multiply && is_number(left, 1)) return &right;
  if ((op == multiply || op == divide) && is_number(right, 1)) return &left;
  if ((op == bit_and || op == bit_ior) && same_unknown(left, right)) return &left;
  return nullptr;
}

/// Whether the result is the same whatever the operands that are not absolute turn out to be.
bool result_is_independent(as_operator op, const symbol_snapshot &left,
                           const symbol_snapshot &right) {
  if (op == multiply || op == bit_and) return is_number(left, 0) || is_number(right, 0);
  // Or-ing with the complement of zero sets all bits, and so does or-ing a value with its own
  // complement.
  if (op == bit_or_not) return is_number(right, 0) || same_unknown(left, right);
  if (op == bit_xor) return same_unknown(left, right);
  return is_shift(op) && is_number(left, 0);
}

folding fold_binary(as_operator op, const symbol_snapshot &left, const symbol_snapshot &right,
                    uint64_t offset) {
  // Sums with a number come first because they fold even when the other operand is undefined.
  if (op == add && is_absolute(right)) return operand_plus(left, offset + right.value);
  if (op == add && is_absolute(left)) return operand_plus(right, offset + left.value);
  if (op == subtract && is_absolute(right)) return operand_plus(left, offset - right.value);

  const std::optional<int64_t> distance = frag_distance(left, right);
  if (is_equality(op) && !distance) return constant_expression(truth_mask(op == ne) + offset);

  // A distance exists only within one section, so an absolute left operand implies an absolute
  // right one, and any operator will do.
  const bool comparable =
      distance && (is_absolute(left) || is_equality(op) || relates_addresses(op));
  if (comparable || result_is_independent(op, left, right)) {
    // Expresses the right operand relative to the left one's frag. With left at 8 and right at 2
    // in a frag 0x20 further on, right counts as 0x22 and the difference is -0x1a. Without a
    // distance the result is independent of the unknown operand, so adding 0 does no harm.
    const uint64_t right_value = right.value + distance.value_or(0);
    // Left unfolded, so that the division is looked at again when the symbols are finalized.
    if (is_division(op) && right_value == 0) return std::nullopt;
    return constant_expression(apply_binary_operator(op, left.value, right_value) + offset);
  }
  const symbol_snapshot *kept = unchanged_operand(op, left, right);
  return kept ? folding(operand_plus(*kept, offset)) : std::nullopt;
}

folding fold(const as_expression &value) {
  const as_operator op = value.X_op;
  if (op == constant || op == reg) return value;
  if (op == illegal || op == absent || op == big) return std::nullopt;

  const uint64_t offset = value.X_add_number;
  const std::optional<symbol_snapshot> left = snapshot_symbol(value.X_add_symbol);
  if (!left) return std::nullopt;
  if (is_binary(op)) {
    const std::optional<symbol_snapshot> right = snapshot_symbol(value.X_op_symbol);
    return right ? fold_binary(op, *left, *right, offset) : std::nullopt;
  }
  if (!is_unary(op)) return operand_plus(*left, offset);
  // Even logical_not has to wait here, though resolve_unary accepts an address for it.
  if (!is_absolute(*left)) return std::nullopt;
  return constant_expression(apply_unary_operator(op, left->value) + offset);
}

}  // namespace

bool resolve_expression(as_expression &value) {
  folding folded = fold(value);
  if (!folded) return false;
  // The folded expression may have been built afresh, so the signedness of the original is carried
  // over.
  folded->X_unsigned = value.X_unsigned;
  value = *folded;
  return true;
}

// The parameter is not called `symbol` because the enumerator of that name is needed below. A
// constant symbol is its own base with addend 0, and its value is the offset in its frag without
// the frag's address.
std::optional<symbol_snapshot> snapshot_symbol(as_symbol *named) {
  if (symbol_constant_p(named)) {
    quv_section *section = S_GET_SEGMENT(named);
    return symbol_snapshot{named, 0, static_cast<uint64_t>(named->sy_value.X_add_number),
                           section == expr_section ? absolute_section : section, named->sy_frag};
  }

  const depth_guard depth(snapshot_depth, max_snapshot_depth);
  // The mark is shared with resolve_symbol_value, so a symbol being visited by either counts as a
  // loop and yields nothing. It has to be cleared before the early return below, or the symbol
  // would look like a loop from then on.
  if (depth.exceeded() || named->sy_resolving) return std::nullopt;
  named->sy_resolving = true;
  const folding value = fold(named->sy_value);
  named->sy_resolving = false;
  if (!value) return std::nullopt;

  const uint64_t number = value->X_add_number;
  if (value->X_op != symbol) {
    quv_section *section = value->X_op == reg ? reg_section : absolute_section;
    return symbol_snapshot{named, 0, number, section, &zero_address_frag};
  }
  as_symbol *base = value->X_add_symbol;
  // The addend is what the equates add, while the value also includes the base's own offset.
  return symbol_snapshot{base, number, base->sy_value.X_add_number + number, S_GET_SEGMENT(base),
                         base->sy_frag};
}
