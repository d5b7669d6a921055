// Expressions back into source text, with only the parentheses that precedence needs; and the
// two dumps that "set debug expression" asks for.

#include <cctype>
#include <cstring>

#include "zox/base/errors.h"
#include "zox/expr/expression.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/symtab/block.h"
#include "zox/symtab/symtab.h"
#include "zox/value/convenience.h"
#include "zox/value/operations.h"
#include "zox/value/printing.h"
#include "zox/value/type_print.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"
#include "zox/value/value.h"

namespace {

/// The name of the function whose own block this is.
const char *function_of_block(const block *scope) {
  // A block nested inside a function has no function of its own and gives null, as does an inlined
  // body, so `OP_VAR_VALUE` prints their variables without a "function::" prefix.
  if (!scope || !block_function(scope) || block_inlined_p(scope)) return nullptr;
  return symbol_print_name(block_function(scope));
}

const op_print *find_row(std::span<const op_print> table, exp_opcode op) {
  for (const op_print &row : table) {
    // A row without text ends the table, even if the span reaches further.
    if (!row.string) break;
    if (row.opcode == op) return &row;
  }
  return nullptr;
}

std::span<const op_print> table_of(const expression &exp) {
  // A language without a table gives an empty span, so looking up an operator in it finds nothing.
  return exp.language->op_print_tab ? exp.language->op_print_tab() : std::span<const op_print>();
}

std::string_view string_operand(const expression &exp, int index) {
  return exp.string_at(index + 1, exp.elts[index].longconst);
}

// The 2 stands for the length cells before and after the bytes. The bytes take the room of length
// + 1, so even an empty string needs cells for one byte.
int string_cells(const expression &exp, int index) {
  return 2 + bytes_to_elements(exp.elts[index].longconst + 1);
}

void print_constant(value *constant, ui_file *stream) {
  value_print(constant, stream, get_raw_print_options());
}

// Prints an operator found in the language's table, then its operands, which follow it in the
// array. `cells` is the size of the operator itself. `shown_op` differs from `op` only for a
// compound assignment, where it is the inner operator, such as the "+" of "+=".
void print_table_operator(const expression &exp, int &pos, ui_file *stream, op_precedence prec,
                          exp_opcode op, int cells, exp_opcode shown_op, bool compound) {
  const op_print *row = find_row(table_of(exp), shown_op);
  const char *text = "???";
  op_precedence level = PREC_NULL;
  bool right = false;
  if (row) {
    text = row->string;
    // A compound assignment takes the precedence and right associativity of assignment, not those
    // of the inner operator whose text it shows.
    level = compound ? PREC_ASSIGN : row->precedence;
    right = compound ? true : row->right_assoc;
  } else if (shown_op != OP_NULL) {
    error(_("Invalid expression"));
  }
  // `pos` has to be past the operator before the operands are printed, since they are read from
  // there.
  pos += cells;
  // Parentheses appear only when this operator binds more loosely than its surroundings ask for:
  // the sum in "(a + b) * c" gets them, the product in "a * b + c" does not.
  const bool parenthesise = level < prec;
  if (parenthesise) fputs_filtered("(", stream);
  if (op <= BINOP_END || compound) {
    // The operand on the side the operator groups towards is asked for at the same level, the
    // other at one level more. With a left-associative "-", "a - b - c" needs no parentheses, but
    // the right operand of "a - (b - c)" does; `right` swaps the two sides.
    print_subexp(exp, pos, stream, static_cast<op_precedence>(level + right));
    if (compound)
      fprintf_filtered(stream, " %s= ", text);
    else if (text[0] == ',')
      fprintf_filtered(stream, "%s ", text);
    else
      fprintf_filtered(stream, " %s ", text);
    print_subexp(exp, pos, stream, static_cast<op_precedence>(level + 1 - right));
  } else if (right) {
    print_subexp(exp, pos, stream, PREC_SUFFIX);
    fputs_filtered(text, stream);
  } else {
    fputs_filtered(text, stream);
    // An operator at this level is written like a function call, so its parentheses are part of
    // the syntax and come whatever `prec` is.
    if (level == PREC_BUILTIN_FUNCTION) fputs_filtered("(", stream);
    print_subexp(exp, pos, stream, PREC_PREFIX);
    if (level == PREC_BUILTIN_FUNCTION) fputs_filtered(")", stream);
  }
  if (parenthesise) fputs_filtered(")", stream);
}

void print_list(const expression &exp, int &pos, ui_file *stream, int count) {
  for (int i = 0; i < count; ++i) {
    if (i) fputs_filtered(", ", stream);
    // Asking for a level above the comma puts a comma expression in parentheses, so "f((a, b), c)"
    // still reads as two arguments.
    print_subexp(exp, pos, stream, PREC_ABOVE_COMMA);
  }
}

/// A call or a subscript of several indices: what is applied, then its `count` operands.
void print_applied(const expression &exp, int &pos, ui_file *stream, int count, const char *open,
                   const char *close) {
  print_subexp(exp, pos, stream, PREC_SUFFIX);
  fputs_filtered(open, stream);
  print_list(exp, pos, stream, count);
  fputs_filtered(close, stream);
}

/// A string constant held in the cells after `pc`, in the current language's quoting.
void print_string_operand(const expression &exp, int pc, ui_file *stream) {
  const LONGEST length = exp.elts[pc + 1].longconst;
  current_language->printstr(stream, builtin_type(exp.arch)->bt_char,
                             bytes_of(exp.string_at(pc + 2, length)), length, nullptr, false,
                             user_print_options);
}

}  // namespace

// Operands come back through here, not straight to `print_subexp_standard`, so that a language's
// own printer sees every nested subexpression too.
void print_subexp(const expression &exp, int &pos, ui_file *stream, op_precedence prec) {
  exp.language->exp_desc->print_subexp(exp, pos, stream, prec);
}

// `PREC_NULL` asks for nothing, so the outermost operator gets no parentheses.
void print_expression(const expression &exp, ui_file *stream) {
  int pos = 0;
  print_subexp(exp, pos, stream, PREC_NULL);
}

// `pc` stays on the opcode while `pos` moves on. Whatever the case, `pos` must end exactly past
// the whole subexpression, because the caller prints its next operand from there; a wrong cell
// count garbles all that follows. The counts include a closing cell: `OP_LONG` takes 4, for
// opcode, type, value and the closing one.
void print_subexp_standard(const expression &exp, int &pos, ui_file *stream, op_precedence prec) {
  const int pc = pos;
  const exp_opcode op = exp.op(pc);
  switch (op) {
  case OP_SCOPE: {
    type *aggregate = exp.elts[pc + 1].typ;
    const char *name = type_name_no_tag(aggregate);
    fputs_filtered(name ? name : "", stream);
    fputs_filtered("::", stream);
    fputs_filtered(string_operand(exp, pc + 2), stream);
    pos += 3 + string_cells(exp, pc + 2);
    return;
  }
  case OP_LONG:
  case OP_DOUBLE: {
    pos += 4;
    value *constant = op == OP_LONG
                          ? value_from_longest(exp.elts[pc + 1].typ, exp.elts[pc + 2].longconst)
                          : value_from_double(exp.elts[pc + 1].typ, exp.elts[pc + 2].doubleconst);
    print_constant(constant, stream);
    return;
  }
  case OP_VAR_VALUE: {
    pos += 4;
    if (const char *function = function_of_block(exp.elts[pc + 1].blk)) {
      fputs_filtered(function, stream);
      fputs_filtered("::", stream);
    }
    fputs_filtered(symbol_print_name(exp.elts[pc + 2].sym), stream);
    return;
  }
  case OP_LAST:
    pos += 3;
    fprintf_filtered(stream, "$%d", longest_to_int(exp.elts[pc + 1].longconst));
    return;
  case OP_REGISTER:
    pos += 2 + string_cells(exp, pc + 1);
    // The operand is a view, and "%s" needs a terminated string, hence the copy.
    fprintf_filtered(stream, "$%s", std::string(string_operand(exp, pc + 1)).c_str());
    return;
  case OP_INTERNALVAR:
    pos += 3;
    fprintf_filtered(stream, "$%s", internalvar_name(exp.elts[pc + 1].var));
    return;
  case OP_BOOL:
    pos += 3;
    fputs_filtered(exp.elts[pc + 1].longconst ? "TRUE" : "FALSE", stream);
    return;
  case OP_FUNCALL:
    // Three cells hold the opcode, the argument count and the closing cell. The callee comes next,
    // then the arguments, which is the order `print_applied` reads them in.
    pos += 3;
    print_applied(exp, pos, stream, longest_to_int(exp.elts[pc + 1].longconst), " (", ")");
    return;
  case OP_STRING:
    pos += 2 + string_cells(exp, pc + 1);
    print_string_operand(exp, pc, stream);
    return;
  case OP_BITSTRING: {
    const LONGEST bits = exp.elts[pc + 1].longconst;
    // The operand's length is in bits, so it is rounded up to whole bytes: 10 bits take 2 bytes.
    // The contents are not printed, but their cells must still be skipped.
    pos += 4 + bytes_to_elements((bits + 7) / 8);
    fputs_filtered("B'<unimplemented>'", stream);
    return;
  }
  case OP_ARRAY: {
    const int low = longest_to_int(exp.elts[pc + 1].longconst);
    const int high = longest_to_int(exp.elts[pc + 2].longconst);
    const int count = high - low + 1;
    pos += 4;
    // In C an array made only of char constants is shown as a string literal. `at` runs ahead by 4
    // cells an element while `pos` waits at the first one, so the brace form below can still start
    // there if some element does not fit.
    if (exp.language->language == language_c) {
      std::string text;
      int at = pos;
      bool all_chars = true;
      for (int i = 0; i < count && all_chars; ++i, at += 4)
        if (exp.op(at) != OP_LONG || exp.elts[at + 1].typ != builtin_type(exp.arch)->bt_char)
          all_chars = false;
        else
          text += static_cast<char>(exp.elts[at + 2].longconst);
      if (all_chars && count > 0) {
        pos = at;
        current_language->printstr(stream, builtin_type(exp.arch)->bt_char, bytes_of(text),
                                   count - 1, nullptr, false, user_print_options);
        return;
      }
    }
    fputs_filtered(" {", stream);
    print_list(exp, pos, stream, count);
    fputs_filtered("}", stream);
    return;
  }
  case OP_LABELED:
    pos += 2 + string_cells(exp, pc + 1);
    fputs_filtered(string_operand(exp, pc + 1), stream);
    fputs_filtered(": ", stream);
    print_subexp(exp, pos, stream, PREC_SUFFIX);
    return;
  case OP_NAME:
    pos += 2 + string_cells(exp, pc + 1);
    fputs_filtered(string_operand(exp, pc + 1), stream);
    return;
  case OP_OBJC_NSSTRING:
    pos += 2 + string_cells(exp, pc + 1);
    fputs_filtered("@", stream);
    print_string_operand(exp, pc, stream);
    return;
  case TERNOP_COND:
    ++pos;
    // The conditional decides on its own parentheses, as it does not go through the operator
    // table.
    if (prec > PREC_COMMA) fputs_filtered("(", stream);
    print_subexp(exp, pos, stream, PREC_HYPER);
    fputs_filtered(" ? ", stream);
    print_subexp(exp, pos, stream, PREC_HYPER);
    fputs_filtered(" : ", stream);
    print_subexp(exp, pos, stream, PREC_HYPER);
    if (prec > PREC_COMMA) fputs_filtered(")", stream);
    return;
  case TERNOP_SLICE:
  case TERNOP_SLICE_COUNT:
    ++pos;
    print_subexp(exp, pos, stream, PREC_SUFFIX);
    fputs_filtered("(", stream);
    print_subexp(exp, pos, stream, PREC_ABOVE_COMMA);
    fputs_filtered(op == TERNOP_SLICE ? " : " : " UP ", stream);
    print_subexp(exp, pos, stream, PREC_ABOVE_COMMA);
    fputs_filtered(")", stream);
    return;
  case STRUCTOP_STRUCT:
  case STRUCTOP_PTR: {
    // The member's name is stored before the object but printed after it, so it is fetched before
    // `pos` moves on.
    const std::string name(string_operand(exp, pc + 1));
    pos += 2 + string_cells(exp, pc + 1);
    print_subexp(exp, pos, stream, PREC_SUFFIX);
    fputs_filtered(op == STRUCTOP_STRUCT ? "." : "->", stream);
    fputs_filtered(name, stream);
    return;
  }
  case BINOP_SUBSCRIPT:
    ++pos;
    print_subexp(exp, pos, stream, PREC_SUFFIX);
    fputs_filtered("[", stream);
    print_subexp(exp, pos, stream, PREC_ABOVE_COMMA);
    fputs_filtered("]", stream);
    return;
  case STRUCTOP_MEMBER:
  case STRUCTOP_MPTR:
    ++pos;
    print_subexp(exp, pos, stream, PREC_SUFFIX);
    // Printing the first operand has left `pos` on the second, so this looks at what comes next. A
    // scoped member takes a plain "." or "->"; anything else is a pointer to member and takes ".*"
    // or "->*".
    if (exp.op(pos) == OP_SCOPE)  // "x.T::m"
      fputs_filtered(op == STRUCTOP_MEMBER ? "." : "->", stream);
    else
      fputs_filtered(op == STRUCTOP_MEMBER ? ".*" : "->*", stream);
    print_subexp(exp, pos, stream, PREC_SUFFIX);
    return;
  case UNOP_POSTINCREMENT:
  case UNOP_POSTDECREMENT:
    ++pos;
    print_subexp(exp, pos, stream, PREC_SUFFIX);
    fputs_filtered(op == UNOP_POSTINCREMENT ? "++" : "--", stream);
    return;
  case BINOP_VAL:
    pos += 3;
    fputs_filtered("VAL(", stream);
    type_print(exp.elts[pc + 1].typ, "", stream, 0);
    fputs_filtered(",", stream);
    print_subexp(exp, pos, stream, PREC_PREFIX);
    fputs_filtered(")", stream);
    return;
  case BINOP_INCL:
  case BINOP_EXCL: error(_("print_subexp:  Not implemented."));
  case MULTI_SUBSCRIPT:
    pos += 3;
    print_applied(exp, pos, stream, longest_to_int(exp.elts[pc + 1].longconst), " [", "]");
    return;
  case UNOP_CAST:
  case UNOP_MEMVAL:
  case UNOP_MEMVAL_TLS: {
    // The thread-local form has one more cell before the type, so its type is at `pc + 2` and its
    // operand starts after 4 cells instead of 3.
    type *named = exp.elts[pc + (op == UNOP_MEMVAL_TLS ? 2 : 1)].typ;
    pos += op == UNOP_MEMVAL_TLS ? 4 : 3;
    // A function at a constant address is printed as the function value itself, not as a "{type}
    // address" expression. `pos` is already on the `OP_LONG`, whose value is 2 cells in and whose
    // 4 cells are then skipped by hand.
    if (op == UNOP_MEMVAL && check_typedef(named)->code() == TYPE_CODE_FUNC &&
        exp.op(pos) == OP_LONG) {
      print_constant(value_at_lazy(named, exp.elts[pos + 2].longconst), stream);
      pos += 4;
      return;
    }
    // A cast under a tighter operator needs parentheses: subscripting one prints as "((char *)
    // p)[0]", since without them the subscript would apply to "p" alone.
    if (prec > PREC_PREFIX) fputs_filtered("(", stream);
    fputs_filtered(op == UNOP_CAST ? "(" : "{", stream);
    type_print(named, "", stream, 0);
    fputs_filtered(op == UNOP_CAST ? ") " : "} ", stream);
    print_subexp(exp, pos, stream, PREC_PREFIX);
    if (prec > PREC_PREFIX) fputs_filtered(")", stream);
    return;
  }
  case UNOP_DYNAMIC_CAST:
  case UNOP_REINTERPRET_CAST:
    pos += 3;
    fputs_filtered(op == UNOP_DYNAMIC_CAST ? "dynamic_cast" : "reinterpret_cast", stream);
    fputs_filtered("<", stream);
    type_print(exp.elts[pc + 1].typ, "", stream, 0);
    fputs_filtered("> (", stream);
    print_subexp(exp, pos, stream, PREC_PREFIX);
    fputs_filtered(")", stream);
    return;
  case OP_THIS:
    pos += 2;
    fputs_filtered("this", stream);
    return;
  case OP_OBJC_SELF:
    pos += 2;
    fputs_filtered("self", stream);
    return;
  case BINOP_ASSIGN_MODIFY:
    // The inner opcode is in the second cell, so the operands start after 3.
    print_table_operator(exp, pos, stream, prec, op, 3, exp.elts[pc + 1].opcode, true);
    return;
  // Any opcode without a case is taken as a single cell followed by its operands; one that the
  // table lacks ends in "Invalid expression", unless it is `OP_NULL`.
  default: print_table_operator(exp, pos, stream, prec, op, 1, op, false); return;
  }
}

// Looks in the current language's table, whereas the printing functions above use the language the
// expression was parsed in. Null means there is no table or no row for the operator.
const char *op_string(exp_opcode op) {
  if (!current_language->op_print_tab) return nullptr;
  const op_print *row = find_row(current_language->op_print_tab(), op);
  return row ? row->string : nullptr;
}

const char *op_name(const expression &exp, exp_opcode op) {
  return exp.language->exp_desc->op_name(op);
}

// The cases come from the same list as the enumeration, so a new opcode gets its name without a
// change here, except that the numbers singled out in the macro, and all from 98 up, are reported
// as unknown.
const char *op_name_standard(exp_opcode op) {
  switch (op) {
#define EXP_OPCODE(name, number)                                                                   \
  case number:                                                                                     \
    if (number == 29 || number == 36 || (number >= 50 && number <= 52) || number == 94 ||          \
        number >= 98)                                                                              \
      break;                                                                                       \
    return #name;
#include "zox/expr/opcodes.def"
#undef EXP_OPCODE
  default: break;
  }
  // The buffer is shared between calls, so an unknown opcode's text lasts only until the next
  // unknown one. The longest, "<unknown -2147483648>", takes 22 bytes with its NUL.
  static char unknown[30];
  std::snprintf(unknown, sizeof unknown, "<unknown %d>", static_cast<int>(op));
  return unknown;
}

namespace {

// The nesting depth in columns, shared by the recursive calls: `dump_subexp` adds 2 around each
// body and takes them off again.
int dump_indent = 0;

void print_record_address(const void *record, ui_file *stream) {
  zox_print_host_address(record, stream);
}

int dump_operands(const expression &exp, ui_file *stream, int elt, int count) {
  // The bound on `elt` stops the dump at the end of the array when the count asks for more
  // operands than there are.
  for (int i = 0; i < count && elt < exp.nelts(); ++i) elt = dump_subexp(exp, stream, elt);
  return elt;
}

}  // namespace

void dump_type(type *named, ui_file *stream) {
  fputs_filtered("Type @", stream);
  print_record_address(named, stream);
  fputs_filtered(" (", stream);
  type_print(named, "", stream, 0);
  fputs_filtered(")", stream);
}

// Prints one line for the opcode at `elt` and lets the language dump the rest, operands included.
// The answer is the index just past the subexpression, which is how callers find the next one, so
// the array must already be in prefix order.
int dump_subexp(const expression &exp, ui_file *stream, int elt) {
  fprintf_filtered(stream, "\n\t%5d  ", elt);
  print_spaces_filtered(dump_indent, stream);
  fprintf_filtered(stream, "%-20s  ", op_name(exp, exp.op(elt)));
  dump_indent += 2;
  elt = exp.language->exp_desc->dump_subexp_body(exp, stream, elt);
  dump_indent -= 2;
  return elt;
}

int dump_subexp_body_standard(const expression &exp, ui_file *stream, int elt) {
  const exp_opcode op = exp.op(elt);
  const int number = static_cast<int>(op);
  // These ranges depend on the numbering in opcodes.def and must follow any change to it. They are
  // tested before the switch, so an opcode inside them is taken as one cell followed by its
  // operands, and a case for it below would never be reached.
  if ((number >= 1 && number <= 28) || (number >= 30 && number <= 38))
    return dump_operands(exp, stream, elt + 1, 2);
  if (op == TERNOP_COND || op == TERNOP_SLICE || op == TERNOP_SLICE_COUNT)
    return dump_operands(exp, stream, elt + 1, 3);
  if (number >= 61 && number <= 87) return dump_operands(exp, stream, elt + 1, 1);
  switch (op) {
  case OP_LONG:
    dump_type(exp.elts[elt + 1].typ, stream);
    fprintf_filtered(stream, ", value %ld (0x%lx)", static_cast<long>(exp.elts[elt + 2].longconst),
                     static_cast<unsigned long>(exp.elts[elt + 2].longconst));
    return elt + 4;
  case OP_DOUBLE:
    dump_type(exp.elts[elt + 1].typ, stream);
    fprintf_filtered(stream, ", value %g", static_cast<double>(exp.elts[elt + 2].doubleconst));
    return elt + 4;
  case OP_VAR_VALUE:
    fputs_filtered("Block @", stream);
    print_record_address(exp.elts[elt + 1].blk, stream);
    fputs_filtered(", symbol @", stream);
    print_record_address(exp.elts[elt + 2].sym, stream);
    fprintf_filtered(stream, " (%s)", symbol_print_name(exp.elts[elt + 2].sym));
    return elt + 4;
  case OP_LAST:
    fprintf_filtered(stream, "History element %ld", static_cast<long>(exp.elts[elt + 1].longconst));
    return elt + 3;
  case OP_REGISTER:
    fprintf_filtered(stream, "Register $%s", std::string(string_operand(exp, elt + 1)).c_str());
    return elt + 2 + string_cells(exp, elt + 1);
  case OP_INTERNALVAR:
    fputs_filtered("Internal var @", stream);
    print_record_address(exp.elts[elt + 1].var, stream);
    fprintf_filtered(stream, " (%s)", internalvar_name(exp.elts[elt + 1].var));
    return elt + 3;
  case OP_FUNCALL: {
    const int count = longest_to_int(exp.elts[elt + 1].longconst);
    fprintf_filtered(stream, "Number of args: %d", count);
    // The callee is an operand as well, so a call with 2 arguments dumps 3 subexpressions.
    return dump_operands(exp, stream, elt + 3, count + 1);
  }
  case OP_ARRAY: {
    const int low = longest_to_int(exp.elts[elt + 1].longconst);
    const int high = longest_to_int(exp.elts[elt + 2].longconst);
    fprintf_filtered(stream, "Bounds [%d:%d]", low, high);
    // The bounds are inclusive: [0:3] is followed by 4 elements.
    return dump_operands(exp, stream, elt + 4, high - low + 1);
  }
  case UNOP_CAST:
  case UNOP_DYNAMIC_CAST:
  case UNOP_REINTERPRET_CAST:
  case UNOP_MEMVAL:
    dump_type(exp.elts[elt + 1].typ, stream);
    return dump_operands(exp, stream, elt + 3, 1);
  case UNOP_MEMVAL_TLS:
    fputs_filtered("TLS type @", stream);
    print_record_address(exp.elts[elt + 2].typ, stream);
    fputs_filtered(" (__thread /* \"(null)\" */ ", stream);
    type_print(exp.elts[elt + 2].typ, "", stream, 0);
    fputs_filtered(")", stream);
    return dump_operands(exp, stream, elt + 4, 1);
  case STRUCTOP_STRUCT:
  case STRUCTOP_PTR: {
    const std::string_view name = string_operand(exp, elt + 1);
    // The name is a view, so its length is passed along instead of relying on a terminator.
    fprintf_filtered(stream, "Element name: `%.*s'", static_cast<int>(name.size()), name.data());
    return dump_operands(exp, stream, elt + 2 + string_cells(exp, elt + 1), 1);
  }
  case OP_SCOPE: {
    dump_type(exp.elts[elt + 1].typ, stream);
    const std::string_view name = string_operand(exp, elt + 2);
    fprintf_filtered(stream, " Field name: `%.*s'", static_cast<int>(name.size()), name.data());
    // Unlike a member access, a scoped name has no operand after it, so the index goes straight
    // past its cells.
    return elt + 3 + string_cells(exp, elt + 2);
  }
  case OP_TYPE: dump_type(exp.elts[elt + 1].typ, stream); return elt + 3;
  // Moving on by one cell keeps the loop in `dump_prefix_expression` advancing even for an opcode
  // not handled here.
  default: fputs_filtered("Unknown format", stream); return elt + 1;
  }
}

// Shows every cell as an opcode, as an integer and as characters, because nothing here tells which
// of them a cell holds. Only the column that fits the cell's real content means anything; the
// opcode column of a data cell is often just "<unknown N>".
void dump_raw_expression(const expression &exp, ui_file *stream, const char *note) {
  fputs_filtered("Dump of expression @ ", stream);
  print_record_address(&exp, stream);
  if (note) fprintf_filtered(stream, ", %s:", note);
  fprintf_filtered(stream, "\n\tLanguage %s, %d elements, %ld bytes each.\n", exp.language->name,
                   exp.nelts(), static_cast<long>(sizeof(exp_element)));
  fprintf_filtered(stream, "\t%5s  %20s  %16s  %s\n", "Index", "Opcode", "Hex Value",
                   "String Value");
  for (int i = 0; i < exp.nelts(); ++i) {
    fprintf_filtered(stream, "\t%5d  ", i);
    fprintf_filtered(stream, "%20s  ", op_name(exp, exp.op(i)));
    print_longest(stream, 'd', false, exp.elts[i].longconst);
    fputs_filtered("  ", stream);
    for (char c : exp.elts[i].string)
      fputc_filtered(std::isprint(static_cast<unsigned char>(c)) ? c : '.', stream);
    fputs_filtered("\n", stream);
  }
}

// Shows the expression twice, first as source text and then as an indented tree. It must run after
// `prefixify_expression`, as both walks expect an operator before its operands.
void dump_prefix_expression(const expression &exp, ui_file *stream) {
  fputs_filtered("Dump of expression @ ", stream);
  print_record_address(&exp, stream);
  fputs_filtered(", after conversion to prefix form:\nExpression: `", stream);
  // `OP_TYPE` has no case in `print_subexp_standard` and would be looked up as an operator, so a
  // bare type is kept away from it.
  if (exp.nelts() > 0 && exp.op(0) == OP_TYPE)
    fputs_filtered("Type printing not yet supported....", stream);
  else
    print_expression(exp, stream);
  fprintf_filtered(stream, "'\n\tLanguage %s, %d elements, %ld bytes each.\n", exp.language->name,
                   exp.nelts(), static_cast<long>(sizeof(exp_element)));
  fputs_filtered("\n", stream);
  // The step is the index that `dump_subexp` answers, so one pass covers a whole subexpression,
  // and further ones appear only if elements remain after the first.
  for (int elt = 0; elt < exp.nelts();) elt = dump_subexp(exp, stream, elt);
  fputs_filtered("\n", stream);
}
