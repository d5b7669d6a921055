// The expression parser: precedence climbing, with folding as each operator is reduced.

#include <algorithm>
#include <cstring>

#include "dorp/emit/frag.h"
#include "dorp/emit/section.h"
#include "dorp/expr/literal.h"
#include "dorp/expr/operators.h"
#include "dorp/expr/symbol.h"
#include "dorp/input/cursor.h"
#include "pallum/scope.h"
#include "pallum/text.h"

namespace {

using enum as_operator;

// Bounds the recursion through parse_operand, which brackets and unary signs enter again, so that
// deeply nested input ends in a message rather than a stack overflow.
constexpr int max_operand_depth = 1000;
int operand_depth = 0;

/// An expression and the section that its value lies in.
struct term {
  as_expression value;
  quv_section *section;
};

term parse_expression(int rank, expr_mode mode);
term parse_operand(expr_mode mode);

struct operator_token {
  // The defaults mean no operator: rank 0 never exceeds the rank that parse_expression was given,
  // so its loop stops.
  as_operator op = illegal;
  int rank = 0;  ///< higher binds tighter
  int length = 0;
};

operator_token peek_operator() {
  if (is_end_of_line(*input_line_pointer)) return {};
  const char second = input_line_pointer[1];
  // Shifts rank with multiplication and the bitwise operators above addition, unlike in C: 1+2<<3
  // is 1+(2<<3), or 17. Two-character operators are tried before the single character that begins
  // them.
  switch (input_line_pointer[0]) {
  case '*': return {multiply, 8, 1};
  case '/': return {divide, 8, 1};
  case '%': return {modulus, 8, 1};
  case '^': return {bit_xor, 7, 1};
  case '+': return {add, 5, 1};
  case '-': return {subtract, 5, 1};
  case '<':
    if (second == '<') return {lshift, 8, 2};
    if (second == '=') return {le, 4, 2};
    if (second == '>') return {ne, 4, 2};
    return {lt, 4, 1};
  case '>':
    if (second == '>') return {rshift, 8, 2};
    if (second == '=') return {ge, 4, 2};
    return {gt, 4, 1};
  case '=':
    if (second == '=') return {eq, 4, 2};
    return {};
  case '!':
    if (second == '!') return {bit_xor, 7, 2};
    if (second == '=') return {ne, 4, 2};
    return {bit_or_not, 7, 1};
  case '&':
    if (second == '&') return {logical_and, 3, 2};
    return {bit_and, 7, 1};
  case '|':
    if (second == '|') return {logical_or, 2, 2};
    return {bit_ior, 7, 1};
  default: return {};
  }
}

// Operands.

term parse_parenthesised(char closer, expr_mode mode) {
  // Only expression() acts on evaluate, once the whole is parsed, so the part in brackets needs no
  // more than normal.
  const term inner = parse_expression(0, mode == expr_mode::defer ? mode : expr_mode::normal);
  if (!accept_char(closer)) as_bad(_("missing '%c'"), closer);
  skip_blank();
  return inner;
}

/// Parses the "(section)" of .startof. or .sizeof., which names a symbol for the linker to define.
as_expression parse_section_query(std::string_view keyword) {
  skip_blank();
  if (!accept_char('(')) {
    as_bad(_("syntax error in .startof. or .sizeof."));
    return constant_expression(0);
  }
  skip_blank();
  // For .sizeof.(.text) the symbol is .sizeof..text. The keyword comes from the list in
  // parse_name, so its case in the source does not matter.
  as_symbol *query = symbol_make(concat(keyword, read_name()));
  skip_blank();
  if (!accept_char(')')) as_bad(_("syntax error in .startof. or .sizeof."));
  return symbol_expression(query);
}

as_expression parse_name(expr_mode mode) {
  const std::string_view name = read_name();
  if (name == ".") return current_location();
  if (name.size() > 2 && name.back() == '.') {
    for (const std::string_view keyword : {".startof.", ".sizeof."}) {
      if (equal_ignoring_case(name, keyword)) return parse_section_query(keyword);
    }
  }

  as_symbol *named = symbol_find_or_make(name);
  const quv_section *section = S_GET_SEGMENT(named);
  // An absolute or register symbol is replaced by the value it has now. In defer mode the symbol
  // itself stays in the expression, so its value can be read later.
  if (mode == expr_mode::defer || (section != absolute_section && section != reg_section)) {
    return symbol_expression(named);
  }
  return {.X_add_number = static_cast<int64_t>(S_GET_VALUE(named)),
          .X_op = section == reg_section ? reg : constant};
}

void apply_to_bignum(as_operator op, as_expression &operand) {
  const std::span<littlenum> pieces = std::span(generic_bignum).first(operand.X_add_number);
  if (op == logical_not) {
    operand.X_op = constant;
    operand.X_add_number = std::ranges::all_of(pieces, [](littlenum piece) { return piece == 0; });
    return;
  }
  // Negation is inversion plus one. For 2^64, held as 0,0,0,0,1, inversion gives four pieces of
  // 0xFFFF and one of 0xFFFE; adding one turns the four to zero, carrying each time, and stops
  // when the last becomes 0xFFFF.
  for (littlenum &piece : pieces) piece = ~piece;
  operand.X_unsigned = !operand.X_unsigned;
  if (op == bit_not) return;
  for (littlenum &piece : pieces) {
    if (++piece != 0) break;
  }
}

bool negate_float(flonum &number) {
  if (number.negative || number.kind == flonum::category::not_a_number) return false;
  number.negative = true;
  return true;
}

as_expression parse_unary(char sign, expr_mode mode) {
  as_expression operand = parse_operand(mode).value;
  if (operand.X_op == absent || operand.X_op == illegal) {
    as_warn(_("Unary operator %c ignored because bad operand follows"), sign);
    return operand;
  }
  if (sign == '+') return operand;

  const as_operator op = sign == '-' ? uminus : sign == '~' ? bit_not : logical_not;
  if (operand.X_op == constant) {
    operand.X_add_number = apply_unary_operator(op, operand.X_add_number);
    // X_unsigned tells a large number from a negative one. 5 negated becomes -5 and signed, and
    // negated again becomes 5 and unsigned; ~0 stays unsigned, so it is the largest number and not
    // -1.
    operand.X_unsigned = op == uminus ? !operand.X_unsigned || operand.X_add_number == 0
                                      : operand.X_unsigned || operand.X_add_number >= 0;
  } else if (operand.X_op == big && operand.X_add_number > 0) {
    apply_to_bignum(op, operand);
  } else if (operand.X_op != big || op != uminus || !negate_float(generic_floating_point_number)) {
    operand = {.X_add_symbol = make_expr_symbol(operand), .X_op = op, .X_unsigned = true};
  }
  return operand;
}

as_expression parse_primary(expr_mode mode) {
  const char first = *input_line_pointer;
  if (is_digit(first)) return parse_numeric_operand();
  if (is_name_beginner(first)) return parse_name(mode);
  // Nothing is consumed here; the caller decides what a missing operand means.
  if (is_end_of_line(first) || first == ',') return {.X_op = absent};

  ++input_line_pointer;
  if (first == '\'' && *input_line_pointer != '\n' && *input_line_pointer != '\0') {
    // A character constant is one quote and one character; a closing quote is not read here. The
    // value is sign-extended, so byte 0xFF gives -1.
    return constant_expression(static_cast<signed char>(*input_line_pointer++));
  }
  as_bad(_("bad expression"));
  return constant_expression(0);
}

term finish_operand(as_expression value) {
  skip_blank();
  if (!value.X_add_symbol) return {value, value.X_op == reg ? reg_section : absolute_section};

  symbol_mark_used(value.X_add_symbol);
  value.X_add_symbol = symbol_clone_if_forward_ref(value.X_add_symbol);
  value.X_op_symbol = symbol_clone_if_forward_ref(value.X_op_symbol);
  // Read after the cloning, so the section is that of the symbol which the expression now holds.
  return {value, value.X_op == symbol ? S_GET_SEGMENT(value.X_add_symbol) : absolute_section};
}

term parse_operand(expr_mode mode) {
  const depth_guard depth(operand_depth, max_operand_depth);
  if (depth.exceeded()) as_fatal(_("expression nested too deeply"));

  skip_blank();
  if (accept_char('(')) return parse_parenthesised(')', mode);
  if (accept_char('[')) return parse_parenthesised(']', mode);
  const char first = *input_line_pointer;
  if (first == '-' || first == '+' || first == '~' || first == '!') {
    ++input_line_pointer;
    return finish_operand(parse_unary(first, mode));
  }
  as_expression value = parse_primary(mode);
  // Literals have no sign of their own, so 0xffffffffffffffff is a large number until a minus is
  // applied.
  value.X_unsigned = true;
  return finish_operand(value);
}

// Binary operators.

void replace_big_operand(as_expression &operand, const char *bignum_message,
                         const char *float_message) {
  // Folding works on 64-bit values only, so a bignum or float on either side of a binary operator
  // becomes 0. The sign of X_add_number tells which of the two it is.
  if (operand.X_op != big) return;
  as_warn("%s", operand.X_add_number > 0 ? _(bignum_message) : _(float_message));
  operand.X_op = constant;
  operand.X_add_number = 0;
}

int64_t fold_constants(as_operator op, int64_t left, int64_t right) {
  if (is_division(op) && right == 0) {
    as_warn(_("division by zero"));
    // apply_binary_operator must not get a zero divisor. With 1 in its place, 7/0 gives 7 and 7%0
    // gives 0.
    right = 1;
  } else if (is_shift(op) && static_cast<uint64_t>(right) >= 64) {
    // The unsigned comparison brings negative counts here too.
    as_warn_value_out_of_range(_("shift count"), right, 0, 63, nullptr, 0);
    return 0;
  }
  return apply_binary_operator(op, left, right);
}

/// The difference of two addresses, if nothing between them can still change its size.
std::optional<int64_t> fixed_difference(const term &left, const term &right) {
  if (left.value.X_op != symbol || right.value.X_op != symbol) return std::nullopt;
  as_symbol *end = left.value.X_add_symbol;
  as_symbol *start = right.value.X_add_symbol;
  if (end != start) {
    if (left.section != right.section || !section_is_ordinary(left.section)) return std::nullopt;
  }
  const std::optional<int64_t> distance =
      frag_offset_fixed_p(symbol_get_frag(start), symbol_get_frag(end));
  if (!distance) return std::nullopt;
  // distance runs from the start's frag to the end's. With end at 6, start at 2 and the frags 16
  // apart, the result is 6+16-2, or 20.
  return (S_GET_VALUE(end) + left.value.X_add_number + *distance) -
         (S_GET_VALUE(start) + right.value.X_add_number);
}

quv_section *combine_sections(quv_section *left, quv_section *right) {
  if (left == right) return left;
  // An undefined or other special section gives way to an ordinary one; two different ordinary
  // ones are reported, and the left is kept so that parsing goes on.
  if (left == undefined_section) return section_is_ordinary(right) ? right : left;
  if (!section_is_ordinary(left)) return right;
  if (section_is_ordinary(right)) as_bad(_("operation combines symbols in different segments"));
  return left;
}

/// Replaces `left` by the result of the operator.
void reduce(term &left, as_operator op, const term &right) {
  as_expression &result = left.value;
  const as_expression &operand = right.value;
  const bool additive = op == add || op == subtract;
  const auto combine_offsets = [&] {
    result.X_add_number = apply_binary_operator(op, result.X_add_number, operand.X_add_number);
  };

  // The order of these cases matters: forms that need no new symbol are tried first, and
  // make_expr_symbol is left to the last. Here sym+4-1 just becomes sym+3.
  if (additive && operand.X_op == constant) {
    combine_offsets();
  } else if (const auto difference =
                 op == subtract ? fixed_difference(left, right) : std::nullopt) {
    result = constant_expression(*difference);
    left.section = absolute_section;
    return;
  } else if (op == add && result.X_op == constant) {
    // 5+(sym+3) takes over the right side's symbols and section and becomes sym+8.
    combine_offsets();
    result.X_op = operand.X_op;
    result.X_add_symbol = operand.X_add_symbol;
    result.X_op_symbol = operand.X_op_symbol;
    left.section = right.section;
  } else if (result.X_op == constant && operand.X_op == constant) {
    result.X_add_number = fold_constants(op, result.X_add_number, operand.X_add_number);
  } else if (result.X_op == symbol && operand.X_op == symbol &&
             (additive || (result.X_add_number == 0 && operand.X_add_number == 0))) {
    // Both symbols fit in one expression because X_add_number is added after the operator:
    // (a+5)-(b+2) is a-b+3. A product such as (a+1)*b has no such form and goes to the last case.
    result.X_op = op;
    result.X_op_symbol = operand.X_add_symbol;
    if (additive) combine_offsets();
    if (op == subtract && left.section == right.section && section_is_ordinary(left.section)) {
      // Both addresses move together with their section, so the difference does not depend on
      // where it lands.
      left.section = absolute_section;
      return;
    }
    // An address less one of the section being assembled is relative to the place that holds
    // it; the fixup decides whether the object format can say so.
    if (op == subtract && right.section == now_seg && section_is_ordinary(left.section)) return;
  } else {
    result = {make_expr_symbol(result), make_expr_symbol(operand), 0, op};
  }
  left.section = combine_sections(left.section, right.section);
}

/// Whether a result with its top bit set is a large number rather than a negative one.
bool yields_unsigned(const as_expression &left, as_operator op, const as_expression &right) {
  // Comparisons give 0 or -1 and are signed. So is 1-2: a difference with its top bit set is
  // unsigned only if the left side was already a large unsigned number.
  if (is_equality(op) || relates_addresses(op)) {
    return op == subtract && left.X_unsigned && left.X_add_number < 0;
  }
  return left.X_unsigned && right.X_unsigned;
}

/// Parses the longest expression whose operators all rank above `rank`.
term parse_expression(int rank, expr_mode mode) {
  term left = parse_operand(mode);
  for (operator_token token; (token = peek_operator()).rank > rank;) {
    input_line_pointer += token.length;
    // Passing the operator's own rank stops the right side at an equal rank, which groups to the
    // left: 10-3-2 is (10-3)-2, or 5.
    term right = parse_expression(token.rank, mode);
    if (right.value.X_op == absent) {
      as_warn(_("missing operand; zero assumed"));
      right.value.X_op = constant;
    }
    replace_big_operand(left.value, N_("left operand is a bignum; integer 0 assumed"),
                        N_("left operand is a float; integer 0 assumed"));
    replace_big_operand(right.value, N_("right operand is a bignum; integer 0 assumed"),
                        N_("right operand is a float; integer 0 assumed"));
    // Worked out before reduce, which overwrites left.
    const bool is_unsigned = yields_unsigned(left.value, token.op, right.value);
    reduce(left, token.op, right);
    left.value.X_unsigned = is_unsigned || left.value.X_add_number >= 0;
  }
  if (left.value.X_add_symbol) symbol_mark_used(left.value.X_add_symbol);
  if (left.value.X_op == constant) left.section = absolute_section;
  return left;
}

}  // namespace

quv_section *expression(as_expression &result, expr_mode mode) {
  const term parsed = parse_expression(0, mode);
  result = parsed.value;
  if (mode == expr_mode::evaluate) resolve_expression(result);
  // resolve_expression may have turned the value into a constant, so the section from parsing
  // holds only for other results.
  return result.X_op == constant ? absolute_section : parsed.section;
}

// Reads one operand; an operator after it is left unread.
int64_t get_single_number() { return parse_operand(expr_mode::normal).value.X_add_number; }
