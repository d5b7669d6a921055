#include "jov/script/evaluate.h"

#include <algorithm>

#include "jov/messages.h"
#include "jov/script/memory_regions.h"
#include "jov/script/scanner.h"
#include "pallum/byte_writer.h"
#include "pallum/hex.h"
#include "pallum/scope.h"
#include "pallum/text.h"
#include "quv/link/link_hash.h"

evaluation_state expld;
std::list<segment_start> segment_starts;

uint64_t exp_value::absolute() const { return value + section->vma; }

namespace {

/// For each symbol that DEFINED asks about, the walk in which the script last assigned it; nothing
/// while it is only known from the inputs.
string_map<std::optional<int>> definition_iterations;

bool is_open_to_definition(const quv_link_hash_entry *symbol) {
  return symbol->type == quv_link_hash_new || symbol->type == quv_link_hash_undefined ||
         symbol->type == quv_link_hash_common;
}

void update_definedness(std::string_view name, const quv_link_hash_entry *symbol) {
  const auto tracked = definition_iterations.find(name);
  if (tracked != definition_iterations.end() &&
      (tracked->second || is_open_to_definition(symbol))) {
    tracked->second = expld.statement_iteration;
  }
}

exp_value absolute_value(uint64_t value) { return {value, &quv_abs_section}; }
exp_value made_absolute(exp_value value) {
  return value.valid() ? absolute_value(value.absolute()) : value;
}

bool in_phase(link_phase phase) { return expld.phase == phase; }

/// Whether a data-segment built-in has a value now.
bool data_segment_is(std::initializer_list<data_segment_phase> phases) {
  return in_phase(link_phase::final) ||
         (!in_phase(link_phase::first) && std::ranges::count(phases, expld.dataseg.phase) > 0);
}

uint64_t remainder_in_page(uint64_t value, uint64_t pagesize) {
  return pagesize == 0 ? 0 : value & (pagesize - 1);
}

class evaluator {
public:
  /// `dot_location` is null where "." cannot be assigned.
  evaluator(quv_section *section, uint64_t dot, uint64_t *dot_location, bool lenient = false)
      : section_(section), dot_(dot), dot_location_(dot_location), lenient_(lenient) {}

  exp_value fold(exp_tree *tree) {
    if (tree == nullptr) return {};
    switch (tree->node_class) {
    case exp_class::value: return {tree->value, section_, tree->text};
    case exp_class::section_relative: return fold_section_relative(*tree);
    case exp_class::name: return fold_name(*tree);
    case exp_class::unary: return fold_unary(*tree);
    case exp_class::binary: return fold_binary(*tree);
    case exp_class::trinary: return fold_trinary(*tree);
    case exp_class::assertion: return fold_assertion(*tree);
    case exp_class::assignment:
    case exp_class::provide:
    case exp_class::provided: return tree->assigns_dot() ? assign_dot(*tree) : assign_symbol(*tree);
    }
    jov_abort();
  }

private:
  bool outside_sections() const { return quv_is_abs_section(section_); }
  bool must_resolve() const { return in_phase(link_phase::final) && !lenient_; }
  exp_value from_address(uint64_t address) const { return {address - section_->vma, section_}; }

  static exp_value fold_section_relative(const exp_tree &tree) {
    if (in_phase(link_phase::first)) return {};
    return {tree.value + tree.section->output_offset, tree.section->output_section};
  }

  exp_value fold_name(const exp_tree &tree) {
    const std::string &name = tree.text;
    if (tree.op == exp_op::constant) return fold_constant(name);
    if (tree.op == exp_op::origin || tree.op == exp_op::length) return fold_region(tree.op, name);
    if (tree.op == exp_op::defined) return fold_defined(name);
    if (in_phase(link_phase::first)) return {};
    if (tree.op == exp_op::symbol) return name == "." ? from_address(dot_) : fold_symbol(name);
    if (tree.op != exp_op::size_of_headers) return fold_output_section(tree.op, name);
    quv *output = link_info.output_quv;
    return absolute_value(
        in_phase(link_phase::mark) ? 0 : output->xvec->_quv_sizeof_headers(output, link_info));
  }

  static exp_value fold_constant(const std::string &name) {
    if (name == "MAXPAGESIZE") return absolute_value(config.maxpagesize);
    if (name == "COMMONPAGESIZE") return absolute_value(config.commonpagesize);
    fatal_error(_("%F%S: unknown constant `%s' referenced in expression\n"), name);
  }

  static exp_value fold_region(exp_op op, const std::string &name) {
    const lang_memory_region *region = lang_memory_region_find(name);
    if (region == nullptr)
      fatal_error(_("%F%S: undefined MEMORY region `%s' referenced in expression\n"), name);
    return absolute_value(op == exp_op::origin ? region->origin : region->length);
  }

  /// A symbol that the script assigns further down is not defined yet, whatever an earlier walk
  /// did.
  exp_value fold_defined(const std::string &name) const {
    const std::optional<int> iteration = definition_iterations[name];
    if (in_phase(link_phase::first)) return {};
    const quv_link_hash_entry *symbol =
        quv_wrapped_link_hash_lookup(link_info.output_quv, link_info, name, false, false, true);
    const bool has_value =
        symbol != nullptr && (symbol->is_defined() || symbol->type == quv_link_hash_common);
    return {has_value && (!iteration || iteration == expld.statement_iteration), section_};
  }

  exp_value fold_symbol(const std::string &name) const {
    quv_link_hash_entry *symbol =
        quv_wrapped_link_hash_lookup(link_info.output_quv, link_info, name, true, true, true);
    if (symbol->is_defined()) {
      const quv_section *section = symbol->def.section;
      if (section->output_section == nullptr && !in_phase(link_phase::mark) && !lenient_) {
        einfo(_("%X%S: unresolvable symbol `%s' referenced in expression\n"), name);
      }
      return {symbol->def.value + section->output_offset, section->output_section};
    }
    if (must_resolve() || assigning_to_dot_) {
      fatal_error(_("%F%S: undefined symbol `%s' referenced in expression\n"), name);
    }
    if (symbol->type == quv_link_hash_new) {
      symbol->make_undefined(nullptr);
      if (!link_info.hash->is_referenced(symbol)) quv_link_add_undef(link_info.hash, symbol);
    }
    return {};
  }

  exp_value fold_output_section(exp_op op, const std::string &name) {
    const lang_output_section_statement *os = lang_output_section_find(name);
    if (os == nullptr) {
      if (must_resolve())
        fatal_error(_("%F%S: undefined section `%s' referenced in expression\n"), name);
      return op == exp_op::size_of || op == exp_op::align_of ? absolute_value(0) : exp_value();
    }
    if (op == exp_op::load_addr) return os->processed_lma ? fold_load_address(*os) : exp_value();
    if (!os->processed_vma) return {};
    if (op == exp_op::addr) return {0, os->out_section};
    if (op == exp_op::size_of) return absolute_value(os->out_section->size);
    return absolute_value(low_bits_mask(os->out_section->alignment_power) + 1);
  }

  /// Sizing has stored the value of an AT expression, which must not be folded again here: it may
  /// refer to this very section, and its numbers would be relative to the current one.
  static exp_value fold_load_address(const lang_output_section_statement &os) {
    return absolute_value(os.out_section->lma);
  }

  exp_value fold_unary(const exp_tree &tree) {
    const exp_value operand = fold(tree.left);
    if (!operand.valid()) return {};
    const bool has_dot = !in_phase(link_phase::first);
    switch (tree.op) {
    case exp_op::logical_not: return absolute_value(operand.absolute() == 0);
    case exp_op::negate: return absolute_value(-operand.absolute());
    case exp_op::complement: return absolute_value(~operand.absolute());
    case exp_op::absolute: return made_absolute(operand);
    case exp_op::align: return has_dot ? from_address(align_n(dot_, operand.value)) : exp_value();
    case exp_op::next:
      return has_dot ? absolute_value(align_n(dot_, operand.absolute())) : exp_value();
    case exp_op::data_segment_end: return fold_data_segment_end(operand);
    default: jov_abort();
    }
  }

  exp_value fold_trinary(const exp_tree &tree) {
    const exp_value condition = fold(tree.condition);
    return condition.valid() ? fold(condition.value != 0 ? tree.left : tree.right) : exp_value();
  }

  exp_value fold_assertion(const exp_tree &tree) {
    const exp_value condition = fold(tree.left);
    if (expld.check_assertions && condition.value == 0) einfo("%X%P: %s\n", tree.text);
    return condition;
  }

  exp_value fold_segment_start(const std::string &name, exp_value fallback) const {
    const auto segment = std::ranges::find(segment_starts, name, &segment_start::name);
    if (segment == segment_starts.end()) return fallback;
    segment->used = true;
    return {segment->value, section_};
  }

  exp_value fold_binary(const exp_tree &tree) {
    exp_value left = fold(tree.left);
    if (tree.op == exp_op::segment_start)
      return left.valid() ? fold_segment_start(tree.right->text, left) : left;
    exp_value right = fold(tree.right);
    if (!left.valid() || !right.valid()) return {};

    // Inside a section, an absolute value may be added to a relative one or taken from it.
    if (!outside_sections() && tree.op == exp_op::add && quv_is_abs_section(left.section)) {
      left.section = right.section;
    } else if (!outside_sections() && quv_is_abs_section(right.section) &&
               (tree.op == exp_op::add || tree.op == exp_op::subtract)) {
      right.section = left.section;
    }
    if (outside_sections() || left.section != right.section) {
      left = made_absolute(left);
      right = made_absolute(right);
    }

    if (tree.op == exp_op::data_segment_align)
      return fold_data_segment_align(left.value, right.value);
    if (tree.op == exp_op::data_segment_relro_end) return fold_relro_end(left, right.value);
    return {apply(tree.op, left.value, right.value), left.section};
  }

  uint64_t divide(exp_op op, int64_t dividend, int64_t divisor) const {
    const bool quotient = op == exp_op::divide;
    if (divisor == 0 && (in_phase(link_phase::mark) || lenient_)) return 0;
    if (divisor == 0) fatal_error(quotient ? _("%F%S / by zero\n") : _("%F%S %% by zero\n"));
    // The host would trap on the most negative number.
    if (divisor == -1) return quotient ? -static_cast<uint64_t>(dividend) : 0;
    return quotient ? dividend / divisor : dividend % divisor;
  }

  uint64_t apply(exp_op op, uint64_t left, uint64_t right) const {
    switch (op) {
    case exp_op::add: return left + right;
    case exp_op::subtract: return left - right;
    case exp_op::multiply: return left * right;
    case exp_op::divide:
    case exp_op::remainder: return divide(op, left, right);
    case exp_op::bit_and: return left & right;
    case exp_op::bit_or: return left | right;
    case exp_op::bit_xor: return left ^ right;
    case exp_op::shift_left: return left << right % 64;
    case exp_op::shift_right: return left >> right % 64;
    case exp_op::less: return left < right;
    case exp_op::greater: return left > right;
    case exp_op::less_equal: return left <= right;
    case exp_op::greater_equal: return left >= right;
    case exp_op::equal: return left == right;
    case exp_op::not_equal: return left != right;
    case exp_op::logical_and: return left != 0 && right != 0;
    case exp_op::logical_or: return left != 0 || right != 0;
    case exp_op::align: return align_n(left, right);
    case exp_op::max: return std::max(left, right);
    case exp_op::min: return std::min(left, right);
    default: jov_abort();
    }
  }

  /// The data starts a page further on, at the same place in the page unless sizing has moved it.
  exp_value fold_data_segment_align(uint64_t maxpage, uint64_t commonpage) const {
    using enum data_segment_phase;
    data_segment_state &segment = expld.dataseg;
    segment.marker = relro_marker::start;
    if (!outside_sections() || !data_segment_is({none, relro_adjust, adjust})) return {};
    if (segment.phase == relro_adjust) return absolute_value(segment.base);

    uint64_t start = align_n(dot_, maxpage);
    if (segment.phase == adjust) {
      if (commonpage < maxpage) start += (dot_ + commonpage - 1) & (maxpage - commonpage);
      return absolute_value(start);
    }
    start += remainder_in_page(dot_, maxpage);
    if (in_phase(link_phase::allocating)) {
      segment.phase = align_seen;
      segment.min_base = dot_;
      segment.base = start;
      segment.pagesize = commonpage;
      segment.maxpagesize = maxpage;
      segment.relro_end = 0;
    }
    return absolute_value(start);
  }

  static exp_value fold_relro_end(exp_value end, uint64_t offset) {
    using enum data_segment_phase;
    data_segment_state &segment = expld.dataseg;
    segment.marker = relro_marker::end;
    if (!data_segment_is({align_seen, relro_adjust, adjust})) return {};
    if (segment.phase == align_seen) {
      segment.relro_end = end.value + offset;
      segment.phase = relro_seen;
    } else if (segment.phase == relro_adjust) {
      segment.relro_end = align_n(end.value + offset, segment.pagesize);
      end.value = segment.relro_end - offset;
    }
    return end;
  }

  exp_value fold_data_segment_end(exp_value end) const {
    using enum data_segment_phase;
    data_segment_state &segment = expld.dataseg;
    if (!outside_sections() || !data_segment_is({align_seen, relro_seen, relro_adjust, adjust}))
      return {};
    if (segment.phase == align_seen || segment.phase == relro_seen) {
      segment.phase = end_seen;
      segment.end = end.value;
    }
    return end;
  }

  exp_value assign_dot(const exp_tree &tree) {
    if (tree.node_class != exp_class::assignment) {
      fatal_error(_("%F%S can not PROVIDE assignment to location counter\n"));
    }
    // Inside a section, sizing has turned the move into padding by the final phase.
    if (in_phase(link_phase::first) || (in_phase(link_phase::final) && !outside_sections()))
      return {};

    const scoped_restore meanwhile(assigning_to_dot_, true);
    const exp_value target = fold(tree.left);
    if (!target.valid()) {
      if (!in_phase(link_phase::mark))
        fatal_error(_("%F%S invalid assignment to location counter\n"));
      return target;
    }
    if (dot_location_ == nullptr)
      fatal_error(_("%F%S assignment to location counter invalid outside of SECTION\n"));
    if (!outside_sections() && target.absolute() < dot_) {
      fatal_error(_("%F%S cannot move location counter backwards (from %V to %V)\n"), dot_,
                  target.absolute());
    }
    *dot_location_ = dot_ = target.absolute();
    return target;
  }

  exp_value assign_symbol(exp_tree &tree) {
    if (tree.node_class == exp_class::provide) {
      const quv_link_hash_entry *wanted =
          quv_link_hash_lookup(link_info.hash, tree.text, false, false, true);
      if (wanted == nullptr || !is_open_to_definition(wanted)) return {};
    }
    const exp_value value = fold(tree.left);
    if (!value.valid()) return value;

    quv_link_hash_entry *symbol = quv_link_hash_lookup(link_info.hash, tree.text, true, true, true);
    update_definedness(tree.text, symbol);
    symbol->define(value.section, value.value);
    if (tree.node_class == exp_class::provide) tree.node_class = exp_class::provided;
    if (tree.left->op == exp_op::symbol) copy_symbol_type(symbol, tree.left->text);
    return value;
  }

  static void copy_symbol_type(quv_link_hash_entry *alias, std::string_view original_name) {
    quv *output = link_info.output_quv;
    if (auto *original = quv_link_hash_lookup(link_info.hash, original_name, false, false, true)) {
      output->xvec->_quv_copy_link_hash_symbol_type(output, alias, original);
    }
  }

  quv_section *section_;
  uint64_t dot_;
  uint64_t *dot_location_;
  bool lenient_;
  bool assigning_to_dot_ = false;
};

exp_value fold_constant_tree(exp_tree *tree, const char *what, unsigned line) {
  const exp_value result = exp_fold_tree_no_dot(tree);
  if (!result.valid() && !in_phase(link_phase::mark)) {
    jovlex_position.line = line;
    fatal_error(_("%F%S: nonconstant expression for %s\n"), what);
  }
  return result;
}

}  // namespace

exp_value exp_fold_tree(exp_tree *tree, quv_section *current_section, uint64_t &dot) {
  return evaluator(current_section, dot, &dot).fold(tree);
}

exp_value exp_fold_tree_no_dot(exp_tree *tree) {
  return evaluator(&quv_abs_section, 0, nullptr).fold(tree);
}

exp_value exp_fold_tree_leniently(exp_tree *tree, quv_section *current_section, uint64_t dot) {
  return evaluator(current_section, dot, &dot, true).fold(tree);
}

uint64_t exp_get_vma(exp_tree *tree, uint64_t default_value, const char *what) {
  if (tree == nullptr) return default_value;
  const exp_value result = fold_constant_tree(tree, what, jovlex_position.line);
  return result.valid() ? result.value : default_value;
}

int exp_get_value_int(exp_tree *tree, int default_value, const char *what) {
  return static_cast<int>(exp_get_vma(tree, default_value, what));
}

uint64_t exp_get_abs_int(exp_tree *tree, uint64_t default_value, const char *what) {
  if (tree == nullptr) return default_value;
  const exp_value result = fold_constant_tree(tree, what, tree->line);
  return result.valid() ? result.absolute() : default_value;
}

const fill_type *exp_get_fill(exp_tree *tree, const char *what) {
  const exp_value result = fold_constant_tree(tree, what, jovlex_position.line);
  auto *fill = stat_alloc<fill_type>();
  if (result.digits.empty()) {
    byte_writer(*fill, byte_order::big).u32(result.value);
  } else {
    *fill = *hex_decode(concat(result.digits.size() % 2 != 0 ? "0" : "", result.digits));
  }
  return fill;
}
