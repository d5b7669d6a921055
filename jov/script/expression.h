// The expressions of linker scripts: their trees, and evaluating ("folding") them.
//
// A tree is folded afresh in every pass of the link, and may be invalid in early passes because the
// addresses it needs are not known yet. A value is relative to an output section; inside an output
// section even a plain number is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pallum/function_ref.h"

struct quv_section;

enum class exp_class {
  binary,
  trinary,
  unary,
  name,
  assignment,
  provide,
  provided,  ///< a PROVIDE that has defined its symbol, and goes on doing so in later passes
  value,
  assertion,
  section_relative,
};

enum class exp_op {
#define OPERATION(name, spelling) name,
#include "jov/script/operations.def"
#undef OPERATION
};

struct exp_tree {
  exp_class node_class = exp_class::value;
  exp_op op = exp_op::none;
  unsigned line = 0;
  unsigned height = 1;
  bool hidden = false;            ///< PROVIDE_HIDDEN
  exp_tree *condition = nullptr;  ///< of a trinary node
  exp_tree *left = nullptr;       ///< also the only operand, the assigned source, the true branch
  exp_tree *right = nullptr;      ///< also the false branch
  /// The name referred to or assigned, an assertion's message, or the digits of a "0x" number.
  std::string text;
  std::uint64_t value = 0;
  quv_section *section = nullptr;  ///< the input section of a section-relative node

  bool assigns() const {
    return node_class == exp_class::assignment || node_class == exp_class::provide ||
           node_class == exp_class::provided;
  }
  bool assigns_dot() const { return assigns() && text == "."; }
};

/// A fill pattern: one byte or more.
using fill_type = std::vector<std::uint8_t>;

// Constructors. Operator and name nodes that are constant come back as value nodes.

exp_tree *exp_intop(std::uint64_t value);
exp_tree *exp_bigintop(std::uint64_t value, std::string_view digits);
exp_tree *exp_relop(quv_section *section, std::uint64_t offset);
exp_tree *exp_unop(exp_op op, exp_tree *operand);
exp_tree *exp_binop(exp_op op, exp_tree *left, exp_tree *right);
exp_tree *exp_trinop(exp_tree *condition, exp_tree *if_true, exp_tree *if_false);
exp_tree *exp_nameop(exp_op op, std::string_view name);
exp_tree *exp_assop(std::string_view target, exp_tree *source);
exp_tree *exp_provide(std::string_view target, exp_tree *source, bool hidden);
exp_tree *exp_assert(exp_tree *condition, std::string_view message);
inline exp_tree *exp_dot() { return exp_nameop(exp_op::symbol, "."); }

/// The tree as the link map shows it.
std::string exp_to_string(const exp_tree *tree);

/// Visits each node of a tree, which may be null, and its operands if the visit answers true.
void exp_for_each_node(const exp_tree *tree, function_ref<bool(const exp_tree &)> visit);
