// The layout of Ada's own operators read forwards, and their expression dumps: what an operator
// holds besides its operands (a dimension, a type, a name's text), then each operand on a line of
// its own.

#include "zox/expr/expression.h"
#include "zox/lang/ada/ada_lang.h"
#include "zox/output/printing.h"

// Supplies the shape of an Ada operator read from its first element, and uses it to dump the
// operator. The shape pairs the elements the operator takes with its number of operands; a length
// of 0 means that the operator is not described here. The dump then leaves the body to the
// standard code. Otherwise it prints what the operator holds, steps over its elements and dumps
// each operand from where the previous one ended.
operator_shape ada_forward_operator_length(const expression &exp, int pos) {
  const auto count = [&exp, pos] { return static_cast<int>(exp.elts[pos + 1].longconst); };
  switch (exp.op(pos)) {
  case BINOP_IN_BOUNDS: return {3, 2};
  case TERNOP_IN_RANGE: return {1, 3};
  case OP_ATR_FIRST:
  case OP_ATR_LAST:
  case OP_ATR_LENGTH:
  case OP_ATR_IMAGE:
  case OP_ATR_POS:
  case OP_ATR_VAL: return {1, 2};
  case OP_ATR_MAX:
  case OP_ATR_MIN: return {1, 3};
  case OP_ATR_MODULUS:
  case OP_ATR_SIZE:
  case OP_ATR_TAG: return {1, 1};
  case UNOP_QUAL:
  case UNOP_IN_RANGE: return {3, 1};
  case OP_AGGREGATE: return {3, count()};
  case OP_OTHERS: return {1, 1};
  case OP_CHOICES: return {3, count() + 1};
  case OP_POSITIONAL: return {3, 1};
  case OP_DISCRETE_RANGE: return {1, 2};
  case OP_NAME:
  case OP_STRING: return {4 + bytes_to_elements(exp.elts[pos + 1].longconst + 1), 0};
  default: return {0, 0};
  }
}

// Returns the index just past the subexpression, from which the caller continues.
int ada_dump_subexp_body(const expression &exp, ui_file *stream, int elt) {
  const operator_shape shape = ada_forward_operator_length(exp, elt);
  if (shape.length == 0) return dump_subexp_body_standard(exp, stream, elt);
  switch (exp.op(elt)) {
  case BINOP_IN_BOUNDS:
    fprintf_filtered(stream, " (%d)", static_cast<int>(exp.elts[elt + 1].longconst));
    break;
  case UNOP_IN_RANGE:
  case UNOP_QUAL: dump_type(exp.elts[elt + 1].typ, stream); break;
  case OP_NAME:
  case OP_STRING: {
    const LONGEST length = exp.elts[elt + 1].longconst;
    const std::string_view text = exp.string_at(elt + 2, length);
    fprintf_filtered(stream, "Text: `%.*s'", static_cast<int>(text.size()), text.data());
    break;
  }
  default: break;
  }
  elt += shape.length;
  // The bound on elt ends the dump at the last element, even if the shape promises more operands.
  for (int operand = 0; operand < shape.args && elt < exp.nelts(); ++operand)
    elt = dump_subexp(exp, stream, elt);
  return elt;
}
