#include "dorp/directives/symbols.h"

#include <algorithm>
#include <bit>

#include "dorp/config/elf_format.h"
#include "dorp/directives/layout.h"
#include "dorp/emit/frag.h"
#include "dorp/emit/listing.h"
#include "dorp/emit/section.h"
#include "dorp/expr/operators.h"
#include "dorp/expr/symbol.h"
#include "dorp/input/cursor.h"
#include "dorp/input/reader.h"
#include "dorp/notes.h"
#include "dorp/settings.h"
#include "dorp/target.h"
#include "pallum/text.h"
#include "quv/core/quv.h"

namespace {

/// Local common blocks are kept apart from what the source puts into the bss section itself.
constexpr int common_subsection = 1;

bool has_definition(const as_symbol *symbol) {
  return S_IS_DEFINED(symbol) || symbol_equated_p(symbol);
}

void report_redefinition(const as_symbol *symbol) {
  as_bad(_("symbol `%s' is already defined"), S_GET_NAME(symbol));
}

/// Reads "NAME,". After an error the statement has been skipped.
std::optional<std::string_view> demand_name_and_comma() {
  const std::optional<std::string_view> name = demand_name();
  if (!name || accept_comma()) return name;
  as_bad(_("expected comma after \"%s\""), std::string(*name).c_str());
  ignore_rest_of_line();
  return std::nullopt;
}

// Assignment.

/// Detaches a symbol from any frag, except the placeholder that tells the listing its line.
void set_zero_frag(as_symbol *symbol) {
  const frag *fragment = symbol_get_frag(symbol);
  const bool is_placeholder = fragment->fr_type == FT_DUMMY && !fragment->fr_anchor;
  if (!is_placeholder) symbol_set_frag(symbol, &zero_address_frag);
}

void set_value(as_symbol *symbol, quv_section *section, const as_expression &value) {
  S_SET_SEGMENT(symbol, section);
  symbol_set_value_expression(symbol, value);
  set_zero_frag(symbol);
}

void equate_to_symbol(as_symbol *symbol, const as_expression &value) {
  as_symbol *other = value.X_add_symbol;
  if (other == symbol && (S_IS_DEFINED(symbol) || !symbol_constant_p(symbol))) {
    int64_t &offset = symbol->sy_value.X_add_number;
    offset = wrapping_add(offset, value.X_add_number);
    return;
  }
  if (symbol->sy_forward_ref || !S_IS_DEFINED(other) || !symbol_constant_p(other)) {
    set_value(symbol, undefined_section, value);
  } else {
    if (S_IS_COMMON(other)) {
      as_bad(_("`%s' can't be equated to common symbol '%s'"), S_GET_NAME(symbol),
             S_GET_NAME(other));
    }
    S_SET_SEGMENT(symbol, S_GET_SEGMENT(other));
    S_SET_VALUE(symbol, S_GET_VALUE(other) + value.X_add_number);
    symbol_set_frag(symbol, symbol_get_frag(other));
  }
  copy_symbol_attributes(symbol, other);
}

as_expression parse_assigned_value(bool deferred) {
  as_expression value;
  expression(value, deferred ? expr_mode::defer : expr_mode::normal);
  if (value.X_op == as_operator::illegal) {
    as_bad(_("illegal expression"));
  } else if (value.X_op == as_operator::absent) {
    as_bad(_("missing expression"));
  } else if (value.X_op == as_operator::big) {
    as_bad("%s", value.X_add_number > 0 ? _("bignum invalid") : _("floating point number invalid"));
  } else {
    return value;
  }
  return constant_expression(0);
}

void pseudo_set(as_symbol *symbol) {
  const as_expression value = parse_assigned_value(symbol->sy_forward_ref);
  if (symbol_section_p(symbol)) return as_bad(_("attempt to set value of section symbol"));

  switch (value.X_op) {
  case as_operator::constant: return set_value(symbol, absolute_section, value);
  case as_operator::reg:
    if (!S_IS_EXTERNAL(symbol)) return set_value(symbol, reg_section, value);
    return as_bad(_("can't equate global symbol `%s' with register name"), S_GET_NAME(symbol));
  case as_operator::symbol: return equate_to_symbol(symbol, value);
  default: return set_value(symbol, expr_section, value);
  }
}

as_symbol *find_or_make_for_assignment(std::string_view name) {
  if (as_symbol *symbol = symbol_find(name)) return symbol;
  as_symbol *symbol = symbol_find_or_make(name);
  if (listing & LISTING_SYMBOLS) {
    symbol_set_frag(symbol, notes.make<frag>(frag{.fr_listing_line = listing_tail}));
  }
  return symbol;
}

/// The symbol to give a lasting definition, or null if it already has one.
as_symbol *claim_for_definition(as_symbol *symbol) {
  if (!has_definition(symbol)) return symbol;
  if (!symbol->sy_volatile) {
    report_redefinition(symbol);
    ignore_rest_of_line();
    return nullptr;
  }
  return symbol_undefine(symbol);
}

// Weak references.

as_symbol *alias_target(const as_symbol *alias) { return alias->sy_value.X_add_symbol; }

bool would_close_loop(const as_symbol *alias, const as_symbol *target) {
  while (target != alias && target->sy_weakrefr) target = alias_target(target);
  return target == alias;
}

void report_weakref_loop(const as_symbol *alias, const as_symbol *target) {
  std::string loop = concat(S_GET_NAME(alias), " => ");
  for (; target != alias; target = alias_target(target)) loop += concat(S_GET_NAME(target), " => ");
  as_bad(_("%s: would close weakref loop: %s"), S_GET_NAME(alias),
         (loop + S_GET_NAME(alias)).c_str());
}

// Common blocks.

std::optional<uint64_t> parse_common_size() {
  as_expression size;
  get_absolute_expr(size);
  const uint64_t value = size.X_add_number;
  if (size.X_op == as_operator::absent) {
    as_bad(_("missing size expression"));
  } else if (size.X_add_number < 0 || value > low_bits_mask(quv_arch_bits_per_address(stdoutput))) {
    as_warn(_("size (%ld) out of range, ignored"), size.X_add_number);
  } else {
    return value;
  }
  ignore_rest_of_line();
  return std::nullopt;
}

bool define_global_common(as_symbol *symbol, uint64_t size) {
  S_SET_VALUE(symbol, size);
  S_SET_EXTERNAL(symbol);
  S_SET_SEGMENT(symbol, common_section);
  return true;
}

/// An MRI common block may be named by a number, which the statement's label qualifies.
std::string read_mri_common_name() {
  skip_blank();
  if (!is_digit(*input_line_pointer)) return std::string(read_name());
  std::string name;
  while (is_digit(*input_line_pointer)) name += *input_line_pointer++;
  return line_label ? name + S_GET_NAME(line_label) : name;
}

}  // namespace

void assign_symbol(std::string_view name, assignment_mode mode) {
  if (name == ".") {
    mips_emit_delays();
    as_expression target;
    quv_section *section = get_known_segmented_expression(target);
    return do_org(section, target, 0);
  }

  as_symbol *symbol = find_or_make_for_assignment(name);
  if (has_definition(symbol)) {
    const bool may_change = mode == ASSIGN_VOLATILE && symbol->sy_volatile;
    if (!may_change && S_GET_SEGMENT(symbol) != reg_section) {
      report_redefinition(symbol);
      symbol = symbol_clone(symbol, false);
    } else if (symbol->sy_volatile) {
      // What has been assembled so far keeps the old value.
      symbol = symbol_clone(symbol, true);
    }
  }
  if (mode == ASSIGN_VOLATILE) S_SET_VOLATILE(symbol);
  if (mode == ASSIGN_FORWARD) S_SET_FORWARD_REF(symbol);
  pseudo_set(symbol);
}

void s_set(int mode) {
  const std::optional<std::string_view> name = demand_name_and_comma();
  if (!name) return;
  assign_symbol(*name, static_cast<assignment_mode>(mode));
  demand_empty_rest_of_line();
}

void s_weakref(int) {
  const std::optional<std::string_view> alias_name = demand_name_and_comma();
  if (!alias_name) return;
  as_symbol *alias = claim_for_definition(symbol_find_or_make(*alias_name));
  if (!alias) return;
  const std::optional<std::string_view> target_name = demand_name();
  if (!target_name) return;

  as_symbol *target = symbol_find_noref(*target_name);
  if (!target) {
    target = symbol_find_or_make(*target_name);
    S_SET_WEAKREFD(target);
  } else if (would_close_loop(alias, target)) {
    report_weakref_loop(alias, target);
    return ignore_rest_of_line();
  }
  set_value(alias, undefined_section, symbol_expression(target));
  S_SET_WEAKREFR(alias);
  demand_empty_rest_of_line();
}

void for_each_listed_symbol(function_ref<void(as_symbol *)> action) {
  do {
    const std::optional<std::string_view> name = demand_name();
    if (!name) return;
    action(symbol_find_or_make(*name));
  } while (accept_comma() && !is_it_end_of_statement());
  demand_empty_rest_of_line();
}

void s_globl(int) { for_each_listed_symbol(S_SET_EXTERNAL); }

void s_lsym(int) {
  const std::optional<std::string_view> name = demand_name_and_comma();
  if (!name) return;
  as_expression value;
  expression(value, expr_mode::evaluate);
  if (value.X_op != as_operator::constant && value.X_op != as_operator::reg) {
    as_bad(_("bad expression"));
    return ignore_rest_of_line();
  }
  as_symbol *symbol = symbol_find_or_make(*name);
  if (S_IS_DEFINED(symbol)) {
    report_redefinition(symbol);
  } else {
    S_SET_SEGMENT(symbol, value.X_op == as_operator::reg ? reg_section : absolute_section);
    S_SET_VALUE(symbol, value.X_add_number);
  }
  demand_empty_rest_of_line();
}

void ecoff_directive_extern(int) {
  const std::optional<std::string_view> name = demand_name();
  if (!name) return;
  as_symbol *symbol = symbol_find_or_make(*name);
  S_SET_EXTERNAL(symbol);
  accept_comma();
  symbol_get_obj(symbol).ecoff_extern_size = get_absolute_expression();
  demand_empty_rest_of_line();
}

as_symbol *s_comm_internal(common_definer define) {
  const std::optional<std::string_view> name = demand_name();
  if (!name) return nullptr;
  accept_comma();
  std::optional<uint64_t> size = parse_common_size();
  if (!size) return nullptr;

  as_symbol *symbol = symbol_find_or_make(*name);
  if (!S_IS_COMMON(symbol) && !(symbol = claim_for_definition(symbol))) return nullptr;
  if (const uint64_t old_size = S_GET_VALUE(symbol); old_size != 0 && old_size != size) {
    as_warn(_("size of \"%s\" is already %ld; not changing to %ld"), S_GET_NAME(symbol), old_size,
            *size);
    size = old_size;
  }
  if (!define(symbol, *size)) return nullptr;
  demand_empty_rest_of_line();
  return symbol;
}

bool s_lcomm_internal(as_symbol *symbol, uint64_t size) {
  constexpr uint64_t largest_natural_alignment = 8;
  bss_alloc(symbol, size, quv_log2(std::min(size, largest_natural_alignment)));
  return true;
}

void bss_alloc(as_symbol *symbol, uint64_t size, int alignment_power) {
  const scoped_section saved_place;
  quv_section *section = bss_section;
  if (size <= quv_get_gp_size(stdoutput)) {
    section = subseg_get(".sbss", false);
    section->flags = SEC_ALLOC;
    seg_info(section)->si_bss = true;
  }
  subseg_set(section, common_subsection);
  if (alignment_power != 0) {
    record_alignment(section, alignment_power);
    frag_align(alignment_power, 0, 0);
  }
  symbol_set_value_now(symbol);
  frag_var(FT_FILL, 1, 1, 0, nullptr, size, nullptr);
  elf_s_set_size(symbol, size);
}

std::optional<uint64_t> parse_align(bool to_power) {
  as_expression operand{.X_op = as_operator::absent};
  if (accept_comma()) get_absolute_expr(operand);
  const uint64_t alignment = operand.X_add_number;

  if (operand.X_op == as_operator::absent) {
    as_bad(_("expected alignment after size"));
  } else if (operand.X_add_number < 0) {
    as_warn(_("alignment negative; 0 assumed"));
    return 0;
  } else if (!to_power || alignment == 0) {
    return alignment;
  } else if (std::has_single_bit(alignment)) {
    return std::countr_zero(alignment);
  } else {
    as_bad(_("alignment not a power of 2"));
  }
  ignore_rest_of_line();
  return std::nullopt;
}

void s_comm(int) { s_comm_internal(define_global_common); }

void s_lcomm(int) { s_comm_internal(s_lcomm_internal); }

void s_mri_common(int) {
  if (!flag_mri) return s_comm(0);

  as_symbol *block = symbol_find_or_make(read_mri_common_name());
  const uint64_t alignment = accept_comma() ? get_absolute_expression() : 0;
  if (has_definition(block) && !S_IS_COMMON(block)) {
    report_redefinition(block);
    return ignore_rest_of_line();
  }
  define_global_common(block, S_GET_VALUE(block));
  mri_common_symbol = block;
  if (alignment != 0) elf_s_set_align(block, alignment);
  if (line_label && line_label != block) {
    release_label(line_label);
    set_value(line_label, expr_section, symbol_expression(block));
  }

  // The block's type and addressing mode are one letter each, and mean nothing here.
  for (int attribute = 0; attribute < 2 && accept_comma(); ++attribute) {
    if (!is_it_end_of_statement()) ++input_line_pointer;
  }
  demand_empty_rest_of_line();
}
