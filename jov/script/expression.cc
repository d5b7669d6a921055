/*
 * Builds the nodes of expression trees, prints trees as text and walks them. Trees grow from the
 * leaves up, since a new node takes its line and height from operands that already exist.
 * Operators and names go through `make_folded_node`, which asks the evaluator for a constant
 * first; numbers, assignments, PROVIDE and ASSERT go straight to `make_node`, which stores the
 * node with `stat_alloc`. Printing and walking recurse over the operands, so their depth follows
 * the height that `make_node` checks.
 */
#include "jov/script/expression.h"

#include <algorithm>
#include <cinttypes>

#include "jov/script/evaluate.h"
#include "jov/script/parse.h"
#include "jov/script/records.h"
#include "jov/script/scanner.h"
#include "pallum/text.h"
#include "quv/core/quv.h"

namespace {

// Indexed by `exp_op`: the enum is generated from the same list, so both keep the same order.
constexpr const char *spellings[] = {
#define OPERATION(name, spelling) spelling,
#include "jov/script/operations.def"
#undef OPERATION
};

// A leaf takes the scanner's current line, but an operator takes that of its left operand, because
// the scanner may have moved on by the time the operator is built. A leaf has height 1, `a + b`
// has 2 and `(a + b) * c` has 3.
exp_tree *make_node(exp_tree node) {
  node.line = node.left != nullptr ? node.left->line : jovlex_position.line;
  for (const exp_tree *operand : {node.condition, node.left, node.right}) {
    if (operand != nullptr) node.height = std::max(node.height, operand->height + 1);
  }
  if (node.height > max_script_nesting) script_syntax_error("memory exhausted");
  return stat_alloc<exp_tree>(std::move(node));
}

// The node is folded while still a local, so a constant one is never stored itself. `4 * 2 + 1`
// first becomes 8, then 9. In `a + 1 + 2` the left side of the outer sum is still a binary node,
// so that sum is kept without trying. A binary node must have a left operand.
exp_tree *make_folded_node(exp_tree node) {
  // Checking the left operand first keeps a long chain from being folded anew at every link.
  const bool may_be_constant = node.node_class != exp_class::binary ||
                               node.left->node_class == exp_class::value ||
                               node.left->node_class == exp_class::assertion;
  const exp_value constant = may_be_constant ? exp_fold_tree_no_dot(&node) : exp_value();
  return constant.valid() ? exp_intop(constant.value) : make_node(std::move(node));
}

void append_tree(std::string &text, const exp_tree *tree);

// Appends the pieces from left to right; a tree among them is printed recursively and anything
// else is added as text.
template <typename... Pieces>
void append(std::string &text, const Pieces &...pieces) {
  const auto append_one = [&text]<typename Piece>(const Piece &piece) {
    if constexpr (std::is_same_v<Piece, exp_tree *>) {
      append_tree(text, piece);
    } else {
      text += piece;
    }
  };
  (append_one(pieces), ...);
}

void append_tree(std::string &text, const exp_tree *tree) {
  if (tree == nullptr) return append(text, "NULL TREE\n");
  const char *op = spellings[static_cast<int>(tree->op)];
  switch (tree->node_class) {
  case exp_class::binary: return append(text, "(", tree->left, " ", op, " ", tree->right, ")");
  case exp_class::trinary: return append(text, tree->condition, "?", tree->left, ":", tree->right);
  case exp_class::unary: return append(text, op, " (", tree->left, ")");
  case exp_class::assignment: return append(text, tree->text, " = ", tree->left);
  case exp_class::provide:
  case exp_class::provided: return append(text, "PROVIDE (", tree->text, ", ", tree->left, ")");
  case exp_class::assertion: return append(text, "ASSERT (", tree->left, ", ", tree->text, ")");
  // Numbers are printed from their value and not from the digits in the script, so 16 shows as
  // 0x10.
  case exp_class::value: return string_appendf(text, "0x%" PRIx64, tree->value);
  case exp_class::name:
    // A name node may have no text; it then prints without parentheses.
    if (tree->op == exp_op::symbol || tree->text.empty()) return append(text, op, tree->text);
    return append(text, op, " (", tree->text, ")");
  case exp_class::section_relative:
    if (tree->section->owner != nullptr) append(text, quv_display_name(tree->section->owner), ":");
    return string_appendf(text, "%s+0x%" PRIx64, tree->section->name, tree->value);
  }
}

}  // namespace

exp_tree *exp_intop(uint64_t value) { return make_node({.value = value}); }

exp_tree *exp_bigintop(uint64_t value, std::string_view digits) {
  return make_node({.text = std::string(digits), .value = value});
}

exp_tree *exp_relop(quv_section *section, uint64_t offset) {
  return make_node(
      {.node_class = exp_class::section_relative, .value = offset, .section = section});
}

exp_tree *exp_unop(exp_op op, exp_tree *operand) {
  return make_folded_node({.node_class = exp_class::unary, .op = op, .left = operand});
}

exp_tree *exp_binop(exp_op op, exp_tree *left, exp_tree *right) {
  return make_folded_node(
      {.node_class = exp_class::binary, .op = op, .left = left, .right = right});
}

exp_tree *exp_trinop(exp_tree *condition, exp_tree *if_true, exp_tree *if_false) {
  return make_folded_node({.node_class = exp_class::trinary,
                           .condition = condition,
                           .left = if_true,
                           .right = if_false});
}

exp_tree *exp_nameop(exp_op op, std::string_view name) {
  return make_folded_node({.node_class = exp_class::name, .op = op, .text = std::string(name)});
}

// Not folded even when the source is constant, since the node must survive to define its target
// again in every pass.
exp_tree *exp_assop(std::string_view target, exp_tree *source) {
  return make_node(
      {.node_class = exp_class::assignment, .left = source, .text = std::string(target)});
}

exp_tree *exp_provide(std::string_view target, exp_tree *source, bool hidden) {
  return make_node({.node_class = exp_class::provide,
                    .hidden = hidden,
                    .left = source,
                    .text = std::string(target)});
}

exp_tree *exp_assert(exp_tree *condition, std::string_view message) {
  return make_node(
      {.node_class = exp_class::assertion, .left = condition, .text = std::string(message)});
}

std::string exp_to_string(const exp_tree *tree) {
  std::string text;
  append_tree(text, tree);
  return text;
}

// Visits a node before its operands, in the order condition, left, right. A false answer skips the
// operands of that node alone; its siblings are still visited.
void exp_for_each_node(const exp_tree *tree, function_ref<bool(const exp_tree &)> visit) {
  if (tree == nullptr || !visit(*tree)) return;
  for (const exp_tree *operand : {tree->condition, tree->left, tree->right})
    exp_for_each_node(operand, visit);
}
