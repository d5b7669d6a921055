// Ada expressions printed back as Ada: attributes as "prefix'name (operands)", membership tests
// with "in", qualified expressions as "type'(operand)", aggregates with their choices.

#include "zox/lang/ada/ada_lang.h"
#include "zox/lang/ada/ada_lookup.h"
#include "zox/output/printing.h"
#include "zox/symtab/symtab.h"
#include "zox/value/type_print.h"
#include "zox/value/types/type.h"

namespace {

// Prefix words such as "not " and "abs " carry their own trailing space, while binary operators
// are listed bare. A spelling may serve two operators, as "-" does for subtraction and negation,
// so the code and not the text identifies an entry. The entry with a null string ends the table
// and must stay last.
constexpr op_print ada_operators[] = {
    {":=", BINOP_ASSIGN, PREC_ASSIGN, true},
    {"or else", BINOP_LOGICAL_OR, PREC_LOGICAL_OR, false},
    {"and then", BINOP_LOGICAL_AND, PREC_LOGICAL_AND, false},
    {"or", BINOP_BITWISE_IOR, PREC_BITWISE_IOR, false},
    {"xor", BINOP_BITWISE_XOR, PREC_BITWISE_XOR, false},
    {"and", BINOP_BITWISE_AND, PREC_BITWISE_AND, false},
    {"=", BINOP_EQUAL, PREC_EQUAL, false},
    {"/=", BINOP_NOTEQUAL, PREC_EQUAL, false},
    {"<=", BINOP_LEQ, PREC_ORDER, false},
    {">=", BINOP_GEQ, PREC_ORDER, false},
    {">", BINOP_GTR, PREC_ORDER, false},
    {"<", BINOP_LESS, PREC_ORDER, false},
    {">>", BINOP_RSH, PREC_SHIFT, false},
    {"<<", BINOP_LSH, PREC_SHIFT, false},
    {"+", BINOP_ADD, PREC_ADD, false},
    {"-", BINOP_SUB, PREC_ADD, false},
    {"&", BINOP_CONCAT, PREC_ADD, false},
    {"*", BINOP_MUL, PREC_MUL, false},
    {"/", BINOP_DIV, PREC_MUL, false},
    {"rem", BINOP_REM, PREC_MUL, false},
    {"mod", BINOP_MOD, PREC_MUL, false},
    {"**", BINOP_EXP, PREC_REPEAT, false},
    {"@", BINOP_REPEAT, PREC_REPEAT, false},
    {"-", UNOP_NEG, PREC_PREFIX, false},
    {"+", UNOP_PLUS, PREC_PREFIX, false},
    {"not ", UNOP_LOGICAL_NOT, PREC_PREFIX, false},
    {"not ", UNOP_COMPLEMENT, PREC_PREFIX, false},
    {"abs ", UNOP_ABS, PREC_PREFIX, false},
    {".all", UNOP_IND, PREC_SUFFIX, true},
    {"'access", UNOP_ADDR, PREC_SUFFIX, true},
    {"'size", OP_ATR_SIZE, PREC_SUFFIX, true},
    {nullptr, OP_NULL, PREC_NULL, false},
};

/// Indexed by the code less 103; index 0 for any other code.
constexpr const char *attribute_names[] = {"<?>", "first",   "last", "length", "image", "max",
                                           "min", "modulus", "pos",  "size",   "tag",   "val"};

// The offset of 1 keeps entry 0 free for codes outside the table: OP_ATR_FIRST itself gives 1, and
// a smaller code gives 0 or less and falls back. The names must stand in the same order as the
// operator codes, because nothing here matches them up by name.
const char *ada_attribute_name(exp_opcode op) {
  const int index = static_cast<int>(op) - OP_ATR_FIRST + 1;
  return index >= 1 && index < static_cast<int>(std::size(attribute_names)) ? attribute_names[index]
                                                                            : attribute_names[0];
}

// The count includes the prefix, so 2 means a prefix and one argument. It has to agree with the
// operand counts in ada_forward_operator_length, or printing would stop short of the attribute's
// end or run into what follows.
int operand_count(exp_opcode op) {
  switch (op) {
  case OP_ATR_MODULUS:
  case OP_ATR_SIZE:
  case OP_ATR_TAG: return 1;
  case OP_ATR_MAX:
  case OP_ATR_MIN: return 3;
  default: return 2;
  }
}

void print_attribute(const expression &exp, int &pos, ui_file *stream, exp_opcode op) {
  ++pos;
  if (exp.op(pos) == OP_TYPE) {
    type *named = exp.elts[pos + 1].typ;
    // A void type stands for an attribute written without a prefix, so nothing is printed before
    // the quote mark. Its three elements are still stepped over.
    if (check_typedef(named)->code() != TYPE_CODE_VOID) type_print(named, "", stream, 0);
    pos += 3;
  } else {
    print_subexp(exp, pos, stream, PREC_SUFFIX);
  }
  fprintf_filtered(stream, "'%s", ada_attribute_name(op));
  const int operands = operand_count(op);
  // With only a prefix there is no argument list, so the name ends the text, as in x'size.
  if (operands < 2) return;
  fputs_filtered(" (", stream);
  // Starts at 1 because the prefix has already been printed. Three operands give two arguments, as
  // in integer'min (a, b), and a bound attribute shows its dimension even when it is 1, as in
  // a'first (1).
  for (int i = 1; i < operands; ++i) {
    if (i > 1) fputs_filtered(", ", stream);
    print_subexp(exp, pos, stream, PREC_ABOVE_COMMA);
  }
  fputs_filtered(")", stream);
}

}  // namespace

std::span<const op_print> ada_op_print_tab() { return ada_operators; }

// Gives the operator's code as a name for dumps, unlike ada_attribute_name, which gives the Ada
// spelling. Codes not listed are named by the standard function.
const char *ada_op_name(exp_opcode op) {
  switch (op) {
  case OP_VAR_VALUE: return "OP_VAR_VALUE";
  case OP_NAME: return "OP_NAME";
  case BINOP_IN_BOUNDS: return "BINOP_IN_BOUNDS";
  case TERNOP_IN_RANGE: return "TERNOP_IN_RANGE";
  case OP_ATR_FIRST: return "OP_ATR_FIRST";
  case OP_ATR_LAST: return "OP_ATR_LAST";
  case OP_ATR_LENGTH: return "OP_ATR_LENGTH";
  case OP_ATR_IMAGE: return "OP_ATR_IMAGE";
  case OP_ATR_MAX: return "OP_ATR_MAX";
  case OP_ATR_MIN: return "OP_ATR_MIN";
  case OP_ATR_MODULUS: return "OP_ATR_MODULUS";
  case OP_ATR_POS: return "OP_ATR_POS";
  case OP_ATR_SIZE: return "OP_ATR_SIZE";
  case OP_ATR_TAG: return "OP_ATR_TAG";
  case OP_ATR_VAL: return "OP_ATR_VAL";
  case UNOP_QUAL: return "UNOP_QUAL";
  case UNOP_IN_RANGE: return "UNOP_IN_RANGE";
  case OP_AGGREGATE: return "OP_AGGREGATE";
  case OP_OTHERS: return "OP_OTHERS";
  case OP_CHOICES: return "OP_CHOICES";
  case OP_POSITIONAL: return "OP_POSITIONAL";
  case OP_DISCRETE_RANGE: return "OP_DISCRETE_RANGE";
  default: return op_name_standard(op);
  }
}

void ada_print_subexp(const expression &exp, int &pos, ui_file *stream, op_precedence prec) {
  // Keeps the start of the operator, since pos moves on while operands are printed and the
  // operator's own elements are still read by their distance from here. On return pos is just past
  // the subexpression.
  const int pc = pos;
  const exp_opcode op = exp.op(pc);
  switch (op) {
  case OP_VAR_VALUE:
    pos += 4;
    fputs_filtered(ada_natural_name(exp.elts[pc + 2].sym), stream);
    return;
  case BINOP_IN_BOUNDS: {
    const LONGEST dimension = exp.elts[pc + 1].longconst;
    pos += 3;
    print_subexp(exp, pos, stream, PREC_SUFFIX);
    fputs_filtered(" in ", stream);
    print_subexp(exp, pos, stream, PREC_SUFFIX);
    fputs_filtered("'range", stream);
    // The first dimension is what 'range means by itself, so only later ones are shown: x in
    // a'range, but x in a'range(2).
    if (dimension > 1) fprintf_filtered(stream, "(%ld)", static_cast<long>(dimension));
    return;
  }
  case TERNOP_IN_RANGE: {
    ++pos;
    // A membership test binds no tighter than equality, so inside an operator of that precedence
    // or higher it needs parentheses to read back with the same grouping.
    const bool parenthesised = prec >= PREC_EQUAL;
    if (parenthesised) fputs_filtered("(", stream);
    print_subexp(exp, pos, stream, PREC_SUFFIX);
    fputs_filtered(" in ", stream);
    print_subexp(exp, pos, stream, PREC_EQUAL);
    fputs_filtered(" .. ", stream);
    print_subexp(exp, pos, stream, PREC_EQUAL);
    if (parenthesised) fputs_filtered(")", stream);
    return;
  }
  case OP_ATR_FIRST:
  case OP_ATR_LAST:
  case OP_ATR_LENGTH:
  case OP_ATR_IMAGE:
  case OP_ATR_MAX:
  case OP_ATR_MIN:
  case OP_ATR_MODULUS:
  case OP_ATR_POS:
  case OP_ATR_SIZE:
  case OP_ATR_TAG:
  case OP_ATR_VAL: print_attribute(exp, pos, stream, op); return;
  case UNOP_QUAL:
    pos += 3;
    type_print(exp.elts[pc + 1].typ, "", stream, 0);
    // The quote mark and parenthesis are part of the qualified form, so the operand is printed
    // inside them whatever it is.
    fputs_filtered("'(", stream);
    print_subexp(exp, pos, stream, PREC_PREFIX);
    fputs_filtered(")", stream);
    return;
  case UNOP_IN_RANGE:
    pos += 3;
    print_subexp(exp, pos, stream, PREC_SUFFIX);
    fputs_filtered(" in ", stream);
    type_print(exp.elts[pc + 1].typ, "", stream, 1);
    return;
  case OP_AGGREGATE: {
    const LONGEST count = exp.elts[pc + 1].longconst;
    pos += 3;
    fputs_filtered("(", stream);
    // The separator is printed before every component but the first, so an aggregate with no
    // components prints as ().
    for (LONGEST i = 0; i < count; ++i) {
      if (i > 0) fputs_filtered(", ", stream);
      print_subexp(exp, pos, stream, PREC_SUFFIX);
    }
    fputs_filtered(")", stream);
    return;
  }
  case OP_OTHERS:
    ++pos;
    fputs_filtered("others => ", stream);
    print_subexp(exp, pos, stream, PREC_NULL);
    return;
  case OP_CHOICES: {
    const LONGEST count = exp.elts[pc + 1].longconst;
    pos += 3;
    // The choices come first and the selected expression last, one operand more than count: two
    // choices print as 1|3 => x.
    for (LONGEST i = 0; i < count; ++i) {
      if (i > 0) fputs_filtered("|", stream);
      print_subexp(exp, pos, stream, PREC_NULL);
    }
    fputs_filtered(" => ", stream);
    print_subexp(exp, pos, stream, PREC_NULL);
    return;
  }
  case OP_POSITIONAL:
    // Only the component is printed; its place in the aggregate already says what the operator's
    // own element holds.
    pos += 3;
    print_subexp(exp, pos, stream, PREC_NULL);
    return;
  case OP_DISCRETE_RANGE:
    ++pos;
    print_subexp(exp, pos, stream, PREC_NULL);
    fputs_filtered("..", stream);
    print_subexp(exp, pos, stream, PREC_NULL);
    return;
  case OP_NAME: {
    const LONGEST length = exp.elts[pc + 1].longconst;
    // Moves past the text, its terminator and the four elements around it. The name is then read
    // from its distance to pc, not from pos.
    pos += 4 + bytes_to_elements(length + 1);
    fputs_filtered(exp.string_at(pc + 2, length), stream);
    return;
  }
  default: print_subexp_standard(exp, pos, stream, prec); return;
  }
}
