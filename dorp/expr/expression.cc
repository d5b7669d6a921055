// Expression symbols, and the readers of operands that must be numbers or addresses.

#include "dorp/expr/expression.h"

#include "dorp/emit/frag.h"
#include "dorp/emit/section.h"
#include "dorp/expr/symbol.h"
#include "dorp/input/cursor.h"
#include "dorp/input/source.h"

namespace {

void warn_undefined_address(const as_symbol *symbol) {
  // An expression symbol has no name that the user wrote, so it gets the general message.
  if (symbol && S_GET_SEGMENT(symbol) != expr_section) {
    as_warn(_("symbol \"%s\" undefined; zero assumed"), message_name(symbol).c_str());
  } else {
    as_warn(_("some symbol undefined; zero assumed"));
  }
}

}  // namespace

// An absent operand gives zero without an error. On failure the number is cleared but X_op stays
// as parsed, so a caller must test it before using the record as a constant.
int64_t get_absolute_expr(as_expression &result) {
  expression(result, expr_mode::evaluate);
  if (result.X_op != as_operator::constant) {
    if (result.X_op != as_operator::absent) as_bad(_("bad or irreducible absolute expression"));
    result.X_add_number = 0;
  }
  return result.X_add_number;
}

int64_t get_absolute_expression() {
  as_expression value;
  return get_absolute_expr(value);
}

char get_absolute_expression_and_terminator(int64_t &value) {
  value = get_absolute_expression();
  return *input_line_pointer++;
}

quv_section *get_known_segmented_expression(as_expression &result) {
  quv_section *section = expression(result);
  // An operator on symbols may be foldable by now. If it comes down to a symbol plus a number, the
  // section is that symbol's; a plain number belongs to the absolute section.
  if (section == expr_section && resolve_expression(result)) {
    const bool is_address = result.X_op == as_operator::symbol;
    section = is_address ? S_GET_SEGMENT(result.X_add_symbol) : absolute_section;
  }
  if (result.X_op == as_operator::illegal || result.X_op == as_operator::absent ||
      result.X_op == as_operator::big || section == reg_section || section == expr_section) {
    as_bad(_("expected address expression"));
  } else if (section == undefined_section) {
    warn_undefined_address(result.X_add_symbol);
  } else {
    return section;
  }
  // Both failures end here, so the caller gets a matching pair, zero and the absolute section, and
  // can go on.
  result = constant_expression(0);
  return absolute_section;
}

as_expression current_location() {
  if (now_seg == absolute_section) return constant_expression(abs_section_offset);
  return symbol_expression(symbol_temp_new_now());
}

as_symbol *make_expr_symbol(const as_expression &value) {
  // A bare symbol is returned as it is, not copied, so callers must not take the result for a
  // fresh symbol that they may change.
  if (value.X_op == as_operator::symbol && value.X_add_number == 0) return value.X_add_symbol;
  if (value.X_op == as_operator::big) {
    as_bad("%s", value.X_add_number > 0 ? _("bignum invalid") : _("floating point number invalid"));
    // The constant takes the ordinary path below, so this recursion is one level deep.
    return make_expr_symbol(constant_expression(0));
  }

  quv_section *section = value.X_op == as_operator::constant ? absolute_section
                         : value.X_op == as_operator::reg    ? reg_section
                                                             : expr_section;
  as_symbol *symbol = symbol_create(FAKE_LABEL_NAME, section, 0, &zero_address_frag);
  symbol->sy_value = value;
  symbol->sy_origin = as_where();
  return symbol;
}

as_symbol *expr_build_uconstant(uint64_t value) {
  // Values from 2^63 up turn negative in X_add_number: 2^64 - 1 is stored as -1. The unsigned mark
  // set next preserves their meaning when they are widened.
  as_expression constant = constant_expression(value);
  constant.X_unsigned = true;
  return make_expr_symbol(constant);
}

as_symbol *expr_build_dot() { return make_expr_symbol(current_location()); }

std::optional<source_position> expr_symbol_where(const as_symbol *symbol) {
  if (!symbol->sy_origin.file) return std::nullopt;
  return symbol->sy_origin;
}
