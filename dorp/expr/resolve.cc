// The values of symbols.
//
// Until `finalize_syms` is set the frags' addresses are provisional, so a value is computed anew
// each time and no fault is reported. Afterwards it is stored, and a symbol that turns out to be an
// undefined one plus an offset becomes an alias that relocations see through.

#include "dorp/emit/frag.h"
#include "dorp/emit/section.h"
#include "dorp/expr/operators.h"
#include "dorp/expr/symbol.h"
#include "pallum/scope.h"

namespace {

// Computes a symbol's value by recursion: resolve_symbol_value calls evaluate, which builds an
// operand for a symbol named in the expression, and the operand's constructor calls
// resolve_symbol_value again. The result travels back as a resolution, whose section is written to
// the symbol after each full evaluation but whose value is stored only after finalization. Sums
// with a number and plain equates meet in resolve_sum, the one place where aliases are made. The
// sy_resolving flag marks the symbols on the current path, so meeting a marked one means a
// definition loop.
constexpr int max_resolution_depth = 8000;
// Counts nested evaluations across the whole recursion. Passing the limit ends in a fatal message
// before the call stack runs out.
int resolution_depth = 0;

struct resolution {
  uint64_t value;
  quv_section *section;
  // False for a big or illegal expression, or when an operand has no final value; store then
  // reports the symbol, unless its section is expr_section.
  bool resolved = true;
  bool stays_alias = false;  ///< the value expression is kept instead of the value
};

/// A symbol with its value and section, as an operator sees it.
struct operand {
  // The members are initialized in the order of their declaration, so the section is read after
  // the value has been resolved. That order matters, because resolving may replace a provisional
  // section by the real one.
  explicit operand(as_symbol *named)
      : symbol(named), value(resolve_symbol_value(named)), section(S_GET_SEGMENT(named)) {}

  bool is_absolute() const { return section == absolute_section; }

  as_symbol *symbol;
  uint64_t value;
  quv_section *section;
};

/// Whether the section only says that the real one is not known yet.
bool is_provisional(const quv_section *section) {
  return section == expr_section || section == undefined_section;
}

// Works after store as well, because S_SET_VALUE leaves both operand pointers in place.
bool has_faulty_operand(const as_symbol *symbol) {
  for (const as_symbol *operand : {symbol->sy_value.X_add_symbol, symbol->sy_value.X_op_symbol}) {
    if (operand && operand->sy_faulty) return true;
  }
  return false;
}

bool has_no_address(const as_symbol *symbol) {
  return !S_IS_DEFINED(symbol) || S_IS_COMMON(symbol);
}

// Reports undefined operands one by one and, if there are any, leaves out the complaint about
// sections, which would only follow from them. An expression symbol has a source position to
// report; for others the message names the symbol being set. A null `right` means a unary
// operator.
void report_op_error(as_symbol *symbol, as_symbol *left, as_symbol *right) {
  symbol->sy_faulty = true;
  const std::optional<source_position> origin = expr_symbol_where(symbol);
  const std::string name = message_name(symbol);

  bool any_undefined = false;
  for (const as_symbol *culprit : {left, right}) {
    if (!culprit || S_IS_DEFINED(culprit)) continue;
    any_undefined = true;
    if (origin) {
      as_bad_where(origin->file, origin->line, _("undefined symbol `%s' in operation"),
                   message_name(culprit).c_str());
    } else {
      as_bad(_("undefined symbol `%s' in operation setting `%s'"), message_name(culprit).c_str(),
             name.c_str());
    }
  }
  if (any_undefined) return;

  if (origin && right) {
    as_bad_where(origin->file, origin->line, _("invalid sections for operation on `%s' and `%s'"),
                 message_name(left).c_str(), message_name(right).c_str());
  } else if (origin) {
    as_bad_where(origin->file, origin->line, _("invalid section for operation on `%s'"),
                 message_name(left).c_str());
  } else if (right) {
    as_bad(_("invalid sections for operation on `%s' and `%s' setting `%s'"),
           message_name(left).c_str(), message_name(right).c_str(), name.c_str());
  } else {
    as_bad(_("invalid section for operation on `%s' setting `%s'"), message_name(left).c_str(),
           name.c_str());
  }
}

void report_division_by_zero(as_symbol *symbol) {
  symbol->sy_faulty = true;
  if (const std::optional<source_position> origin = expr_symbol_where(symbol)) {
    as_bad_where(origin->file, origin->line, _("division by zero"));
  } else {
    as_bad(_("division by zero when setting `%s'"), message_name(symbol).c_str());
  }
}

/// The second operand, which a plain symbol expression does not use, marks the alias.
void make_alias(as_symbol *symbol, as_symbol *target, uint64_t offset) {
  // Once the symbol is resolved, symbol_equated_reloc_p looks at this second operand to tell an
  // alias from an ordinary equate.
  symbol->sy_value = {target, target, static_cast<int64_t>(offset), as_operator::symbol};
}

// Handles `target + offset`. The target is taken by value because a chain of weak references may
// replace it below.
resolution resolve_sum(as_symbol *symbol, operand target, uint64_t offset) {
  quv_section *const section = S_GET_SEGMENT(symbol);
  // The target was resolved first and has already shortened its own chain, so one step is enough:
  // with a -> b -> c, b points to c by now and a is made to do the same.
  if (symbol->sy_weakrefr && target.symbol->sy_weakrefr) {
    target.symbol = symbol->sy_value.X_add_symbol = target.symbol->sy_value.X_add_symbol;
  }
  const bool resolved = target.symbol->sy_resolved;
  // A label in an MRI common block keeps just its offset in the block; neither a frag address nor
  // the target's value is added.
  if (symbol->sy_mri_common) return {offset, section, resolved};
  // Only an exact equate takes over the type: `b = a` does, `b = a + 4` does not.
  if (finalize_syms && offset == 0) copy_symbol_attributes(symbol, target.symbol);

  // There is no address to add to, so the value is 0 and the offset survives only in the alias.
  // Taking the target's section makes an alias of an undefined symbol undefined too.
  if (has_no_address(target.symbol)) {
    if (finalize_syms) make_alias(symbol, target.symbol, offset);
    return {0, finalize_syms ? target.section : section, resolved, true};
  }
  // The target's value already contains the address of its own frag. With a target at 0x120, an
  // offset of 8 and the symbol's frag at address 0, the result is 0x128.
  const uint64_t value = offset + symbol->sy_frag->fr_address + target.value;

  // A symbol that will not be written must leave its relocations to one that may be.
  const bool unwritten =
      (section == expr_section && target.section != expr_section) || symbol_shadow_p(symbol);
  if (finalize_syms && unwritten) {
    make_alias(symbol, target.symbol, offset);
    return {value, target.section, resolved, true};
  }
  return {value, is_provisional(section) ? target.section : section, resolved, symbol->sy_weakrefr};
}

// An address is accepted only by logical_not; other unary operators need an absolute operand.
// Before finalization the operand may still become absolute, so a number is computed without
// complaint.
resolution resolve_unary(as_symbol *symbol, const as_expression &value) {
  const operand argument(value.X_add_symbol);
  if (finalize_syms && !argument.is_absolute() && value.X_op != as_operator::logical_not) {
    report_op_error(symbol, argument.symbol, nullptr);
  }
  quv_section *section = S_GET_SEGMENT(symbol);
  return {symbol->sy_frag->fr_address + value.X_add_number +
              apply_unary_operator(value.X_op, argument.value),
          is_provisional(section) ? absolute_section : section, argument.symbol->sy_resolved};
}

// Undefined symbols all share one section, so for them an equal section says nothing and the
// symbol itself must be the same.
bool have_same_base(const operand &left, const operand &right) {
  return left.section == right.section &&
         (left.section != undefined_section || left.symbol == right.symbol);
}

// Values with different bases count as unequal, whatever their numbers. A right shift uses the low
// six bits of the count, so 65 shifts by 1, and -8 shifted by 1 gives -4.
uint64_t compute(as_symbol *symbol, as_operator op, const operand &left, const operand &right) {
  if (is_equality(op) && !have_same_base(left, right)) return truth_mask(op == as_operator::ne);
  // Unlike the parser's, this right shift keeps the sign.
  if (op == as_operator::rshift) return static_cast<int64_t>(left.value) >> (right.value & 63);
  if (!is_division(op) || right.value != 0) {
    return apply_binary_operator(op, left.value, right.value);
  }
  // Before finalization the zero may be provisional, so it is not reported. In either case the
  // division goes on with 1 as the divisor, which avoids a trap: 7 / 0 yields 7.
  if (finalize_syms && right.is_absolute()) report_division_by_zero(symbol);
  return apply_binary_operator(op, left.value, 1);
}

resolution resolve_binary(as_symbol *symbol, const as_expression &value) {
  const as_operator op = value.X_op;
  const uint64_t offset = value.X_add_number;
  const operand left(value.X_add_symbol);
  const operand right(value.X_op_symbol);

  // When one side is a plain number, the result stays relative to the other side and can still
  // become an alias. The arithmetic is modulo 2^64, so an offset of 2 with 8 subtracted is passed
  // on as -6.
  if (op == as_operator::add && right.is_absolute()) {
    return resolve_sum(symbol, left, offset + right.value);
  }
  if (op == as_operator::add && left.is_absolute()) {
    return resolve_sum(symbol, right, offset + left.value);
  }
  if (op == as_operator::subtract && right.is_absolute()) {
    return resolve_sum(symbol, left, offset - right.value);
  }

  // Two numbers go with any operator and equality takes any operands. Operators that relate
  // addresses, such as the difference of two labels, need a common base.
  const bool permitted = (left.is_absolute() && right.is_absolute()) || is_equality(op) ||
                         (relates_addresses(op) && have_same_base(left, right));
  if (!permitted && finalize_syms) report_op_error(symbol, left.symbol, right.symbol);

  quv_section *section = S_GET_SEGMENT(symbol);
  if (is_provisional(section)) {
    // A forbidden combination is given an absolute section only at the end, after its error. Until
    // then the section reflects the operand that is not a number yet, and an undefined one takes
    // precedence so that S_IS_DEFINED answers no.
    if (permitted || finalize_syms) {
      section = absolute_section;
    } else if (left.section == undefined_section || right.section == undefined_section) {
      section = undefined_section;
    } else {
      section = left.is_absolute() ? right.section : left.section;
    }
  }
  return {symbol->sy_frag->fr_address + offset + compute(symbol, op, left, right), section,
          left.symbol->sy_resolved && right.symbol->sy_resolved};
}

resolution evaluate(as_symbol *symbol) {
  // A copy, because resolving the operands can lead back to this symbol, and cutting that loop
  // overwrites sy_value.
  const as_expression value = symbol->sy_value;
  const uint64_t number = value.X_add_number;
  quv_section *section = S_GET_SEGMENT(symbol);
  switch (value.X_op) {
  case as_operator::absent:
  case as_operator::constant:
    return {number + symbol->sy_frag->fr_address,
            section == expr_section ? absolute_section : section};
  // A register number is not an address, so the frag's address is left out.
  case as_operator::reg: return {number, section};
  case as_operator::symbol:
  case as_operator::symbol_rva: return resolve_sum(symbol, operand(value.X_add_symbol), number);
  case as_operator::big:
  case as_operator::illegal: return {number, section, false};
  default:
    return is_unary(value.X_op) ? resolve_unary(symbol, value) : resolve_binary(symbol, value);
  }
}

// Reads a resolved symbol, adding up the offsets along its aliases: if a is b + 4, b is c + 8 and
// c is stored as 0x100, a gives 0x10c. The frag's address is not added, since the stored number
// includes it.
uint64_t stored_value(const as_symbol *symbol) {
  uint64_t value = 0;
  for (; symbol_equated_p(symbol); symbol = symbol->sy_value.X_add_symbol) {
    if (has_no_address(symbol->sy_value.X_add_symbol)) return 0;
    value += symbol->sy_value.X_add_number;
  }
  return value + symbol->sy_value.X_add_number;
}

void store(as_symbol *symbol, const resolution &result) {
  if (!result.stays_alias) S_SET_VALUE(symbol, result.value);
  if (!result.resolved && result.section != expr_section) {
    symbol->sy_faulty = true;
    as_bad(_("can't resolve value for symbol `%s'"), message_name(symbol).c_str());
  }
  // Set on failure too, so that later calls take the stored value and the error is not repeated.
  symbol->sy_resolved = true;
}

/// Cuts a loop of definitions at `symbol`, which becomes zero.
void break_definition_loop(as_symbol *symbol) {
  symbol->sy_faulty = true;
  as_bad(_("symbol definition loop encountered at `%s'"), message_name(symbol).c_str());
  S_SET_VALUE(symbol, 0);
  S_SET_SEGMENT(symbol, absolute_section);
  symbol->sy_resolved = true;
}

}  // namespace

uint64_t resolve_symbol_value(as_symbol *symbol) {
  if (symbol->sy_resolved) return stored_value(symbol);
  // A shortcut for ordinary labels. A constant in expr_section must take the long way, because
  // evaluate moves it to absolute_section.
  if (!finalize_syms && symbol_constant_p(symbol) && S_GET_SEGMENT(symbol) != expr_section) {
    return symbol->sy_frag->fr_address + symbol->sy_value.X_add_number;
  }
  if (symbol->sy_resolving) {
    if (finalize_syms) break_definition_loop(symbol);
    return 0;
  }

  const depth_guard depth(resolution_depth, max_resolution_depth);
  if (depth.exceeded()) as_fatal(_("symbol definitions nested too deeply"));
  symbol->sy_resolving = true;
  const resolution result = evaluate(symbol);
  symbol->sy_resolving = false;
  // The symbol was not resolved on entry, so a nested visit must have called break_definition_loop
  // on it. The value is zeroed again because resolve_sum may since have turned the symbol into an
  // alias.
  if (symbol->sy_resolved) {
    // A loop was cut here.
    S_SET_VALUE(symbol, 0);
    return 0;
  }

  // The section is kept even while it is provisional, since it says whether the symbol is defined.
  S_SET_SEGMENT(symbol, result.section);
  if (finalize_syms) {
    // The operands are checked after the store, so a fault spreads from operand to user without a
    // message of its own.
    store(symbol, result);
    if (has_faulty_operand(symbol)) symbol->sy_faulty = true;
  }
  return result.value;
}

uint64_t S_GET_VALUE(as_symbol *symbol) {
  const uint64_t value = resolve_symbol_value(symbol);
  if (!finalize_syms || symbol_constant_p(symbol)) return value;
  // A weak reference has no value of its own and answers with its target's.
  if (symbol->sy_weakrefr) return S_GET_VALUE(symbol->sy_value.X_add_symbol);
  if (!symbol_equated_p(symbol)) {
    symbol->sy_faulty = true;
    as_bad(_("attempt to get value of unresolved symbol `%s'"), message_name(symbol).c_str());
  } else if (has_no_address(symbol->sy_value.X_add_symbol)) {
    // For an alias of an undefined or common symbol plus 4 this gives 4, where
    // resolve_symbol_value gives 0.
    return symbol->sy_value.X_add_number;
  }
  return value;
}
