// The C grammar and lexer, from text to the operators of the prefix form, or to the error.

#include <gtest/gtest.h>

#include <string>

#include "tests/zox/lang/started_debugger.h"
#include "zox/base/exceptions.h"
#include "zox/expr/expression.h"
#include "zox/lang/language.h"
#include "zox/value/printing.h"
#include "zox/value/type_print.h"
#include "zox/value/types/type.h"

namespace {

/// How many cells the run that starts at `pos` takes, for the operators the C grammar writes.
int run_length(const expression &exp, int pos) {
  // Each length must match the cells its operator takes, or operators_of lands on an operand and
  // reads it as an opcode. An operator not listed counts as a single cell, which suits plain unary
  // and binary ones.
  switch (exp.op(pos)) {
  case OP_LONG:
  case OP_DOUBLE:
  case OP_VAR_VALUE:
  case OP_DECFLOAT:
  case OP_ARRAY:
  case OP_OBJC_MSGCALL: return 4;
  case OP_LAST:
  case OP_INTERNALVAR:
  case OP_FUNCALL:
  case UNOP_CAST:
  case UNOP_DYNAMIC_CAST:
  case UNOP_REINTERPRET_CAST:
  case UNOP_MEMVAL:
  case OP_TYPE:
  case BINOP_ASSIGN_MODIFY: return 3;
  // Four fixed cells and one for each parameter type, so an instance with two types takes six.
  case OP_TYPE_INSTANCE: return static_cast<int>(exp.elts[pos + 1].longconst) + 4;
  case OP_STRING: return 4 + static_cast<int>((exp.elts[pos + 1].longconst + 1) / 16);
  case STRUCTOP_STRUCT:
  case STRUCTOP_PTR:
  case OP_REGISTER:
  case OP_NAME:
  case OP_OBJC_SELECTOR:
  // The text lies inside the cells themselves. The extra byte leaves room for its terminating
  // null, and the sum is rounded up to whole cells.
  case OP_OBJC_NSSTRING: return 4 + bytes_to_elements(exp.elts[pos + 1].longconst + 1);
  // A type cell comes ahead of the length here, so the length and the text each sit one cell
  // further on than in the operators above.
  case OP_SCOPE: return 5 + bytes_to_elements(exp.elts[pos + 2].longconst + 1);
  case OP_THIS:
  case OP_OBJC_SELF: return 2;
  default: return 1;
  }
}

/// The operators in prefix order, each with what matters of its operands.
std::string operators_of(const expression &exp) {
  std::string out;
  // The prefix form is flat: an operator's operands simply follow it, so stepping from run to run
  // visits the whole tree without recursion.
  for (int pos = 0; pos < exp.nelts(); pos += run_length(exp, pos)) {
    if (!out.empty()) out += ' ';
    exp_opcode op = exp.op(pos);
    // The standard names stop short of these two.
    out += op == OP_DECFLOAT        ? "OP_DECFLOAT"
           : op == OP_TYPE_INSTANCE ? "OP_TYPE_INSTANCE"
                                    : op_name_standard(op);
    switch (op) {
    // Shows the value, then its type, as in OP_LONG:3:int. The value is read as signed, so
    // 0xffffffffffffffff appears as -1 although its type is unsigned.
    case OP_LONG:
      out +=
          ':' + std::to_string(exp.elts[pos + 2].longconst) + ':' + exp.elts[pos + 1].typ->name();
      break;
    case OP_FUNCALL:
    case OP_TYPE_INSTANCE: out += ':' + std::to_string(exp.elts[pos + 1].longconst); break;
    case OP_TYPE:
    case UNOP_CAST:
    case UNOP_MEMVAL:
    case UNOP_REINTERPRET_CAST: out += '<' + type_to_string(exp.elts[pos + 1].typ) + '>'; break;
    case OP_ARRAY:
      out += ':' + std::to_string(exp.elts[pos + 1].longconst) + ".." +
             std::to_string(exp.elts[pos + 2].longconst);
      break;
    // Shows the cell that tells the kind of literal, not its text or length, so "ab" and "abcd"
    // look alike here.
    case OP_STRING: out += ':' + std::to_string(exp.elts[pos + 2].longconst); break;
    case STRUCTOP_STRUCT:
    case STRUCTOP_PTR:
      out += ':' + std::string(exp.string_at(pos + 2, exp.elts[pos + 1].longconst));
      break;
    case OP_SCOPE:
      out += ':' + std::string(exp.string_at(pos + 3, exp.elts[pos + 2].longconst));
      break;
    // The operator combined with the assignment is stored as an opcode in the run's middle cell,
    // so it is read with op() like a leading one.
    case BINOP_ASSIGN_MODIFY: out += ':' + std::string(op_name_standard(exp.op(pos + 1))); break;
    default: break;
    }
  }
  return out;
}

// Parses the text in the given language and returns either the operators or the error's message,
// so that one table can hold both outcomes. The language is switched only for the length of the
// call. The debugger is started here, which lets any test of the tables run alone.
std::string parsed(const char *text, const char *language = "c") {
  start_debugger();
  scoped_language in(language_enum(language));
  try {
    expression_up exp = parse_expression(text);
    return operators_of(*exp);
  } catch (const zox_error &e) {
    return std::string("error: ") + e.what();
  }
}

struct row {
  const char *text, *expected;
};

void check(std::initializer_list<row> rows, const char *language = "c") {
  // The source text is added to a failure, since all rows of a table fail at this same line.
  for (const row &each : rows) EXPECT_EQ(parsed(each.text, language), each.expected) << each.text;
}

TEST(c_parser, binds_operators_as_c_does) {
  // Prefix order shows the grouping without parentheses: the operator that binds loosest comes
  // first. In "1 @ 2 + 3" that is '@', so the repeat count is the sum 5, while "sizeof 1 + 2" adds
  // 2 to the size.
  check({
      {"1+2*3", "BINOP_ADD OP_LONG:1:int BINOP_MUL OP_LONG:2:int OP_LONG:3:int"},
      {"-1*2", "BINOP_MUL UNOP_NEG OP_LONG:1:int OP_LONG:2:int"},
      {"1 ? 2 : 3 ? 4 : 5",
       "TERNOP_COND OP_LONG:1:int OP_LONG:2:int TERNOP_COND OP_LONG:3:int OP_LONG:4:int "
       "OP_LONG:5:int"},
      {"1, 2", "BINOP_COMMA OP_LONG:1:int OP_LONG:2:int"},
      {"sizeof 1 + 2", "BINOP_ADD UNOP_SIZEOF OP_LONG:1:int OP_LONG:2:int"},
      {"1 @ 2 + 3", "BINOP_REPEAT OP_LONG:1:int BINOP_ADD OP_LONG:2:int OP_LONG:3:int"},
      {"!~1", "UNOP_LOGICAL_NOT UNOP_COMPLEMENT OP_LONG:1:int"},
      {"1 ? 2, 3 : 4", "error: A syntax error in expression, near `, 3 : 4'."},
  });
}

TEST(c_parser, reads_numbers) {
  // An unsuffixed number takes the first type that holds it, from int through unsigned int to long
  // long: 2147483648 is one past int, 4294967296 one past unsigned int. In 0x1e5 the e is a digit,
  // giving 256 + 224 + 5 = 485, while 1e5 has an exponent. The limit is 64 bits, so 2^64 is
  // refused in hex and decimal alike.
  check({
      {"4294967295", "OP_LONG:4294967295:unsigned int"},
      {"2147483648", "OP_LONG:2147483648:unsigned int"},
      {"2147483647", "OP_LONG:2147483647:int"},
      {"4294967296", "OP_LONG:4294967296:long long"},
      {"10u", "OP_LONG:10:unsigned int"},
      {"10lu", "OP_LONG:10:unsigned long"},
      {"10ul", "OP_LONG:10:unsigned long"},
      {"10ll", "OP_LONG:10:long long"},
      {"0x1e5", "OP_LONG:485:int"},
      {"0b101", "OP_LONG:5:int"},
      {"017", "OP_LONG:15:int"},
      {"0t19", "OP_LONG:19:int"},
      {"1e5", "OP_DOUBLE"},
      {"1.5f", "OP_DOUBLE"},
      {"1.2df", "OP_DECFLOAT"},
      {"1l2", "error: Invalid number \"1l2\"."},
      {"018", "error: Invalid number \"018\"."},
      {"0x", "error: Invalid number \"0x\"."},
      {"1.5q", "error: Invalid number \"1.5q\"."},
      {"0x10000000000000000", "error: Numeric constant too large."},
      {"18446744073709551616", "error: Numeric constant too large."},
      {"0xffffffffffffffff", "OP_LONG:-1:unsigned long long"},
  });
}

TEST(c_parser, reads_literals) {
  // Character constants use the string operator too: the kind is 4 for a character, plus 1 for the
  // L prefix, hence 5 for L'a'. A plain string joined to a wide one becomes wide, but two
  // different prefixes cannot be joined.
  check({
      {"'a'", "OP_STRING:4"},
      {"L'a'", "OP_STRING:5"},
      {"\"ab\" \"cd\"", "OP_STRING:0"},
      {"\"\" \"\"", "OP_STRING:0"},
      {"L\"ab\" \"cd\"", "OP_STRING:1"},
      {"L\"ab\" u\"cd\"", "error: Undefined string concatenation."},
      {"''", "error: Empty character constant."},
      {"'ab'", "error: Invalid character constant."},
      {"'a", "error: Unmatched single quote."},
      {"\"abc", "error: Unterminated string in expression."},
      {"\"\\x\"", "error: \\x escape without a following hex digit"},
      {"\"\\u\"", "error: \\u escape without a following hex digit"},
  });
}

TEST(c_parser, builds_casts_arrays_and_calls) {
  // The size of a type is known while parsing and becomes the constant 4, whereas the size of an
  // expression keeps its operator for evaluation. A type in braces reads memory at the address
  // after it; a list in braces is an array with its bounds, 0..2 for three elements.
  check({
      {"(char)65", "UNOP_CAST<char> OP_LONG:65:int"},
      {"{int} 4096", "UNOP_MEMVAL<int> OP_LONG:4096:int"},
      {"{1, 2, 3}", "OP_ARRAY:0..2 OP_LONG:1:int OP_LONG:2:int OP_LONG:3:int"},
      {"sizeof (int)", "OP_LONG:4:int"},
      {"sizeof (1)", "UNOP_SIZEOF OP_LONG:1:int"},
      {"(int *) 0", "UNOP_CAST<int *> OP_LONG:0:int"},
      {"int", "OP_TYPE<int>"},
      {"unsigned long long", "OP_TYPE<unsigned long long>"},
  });
}

// Where a type may end or go on, '@' and the declarator tokens continue it; after "f(" and
// "sizeof (type)" they do not.  These are the places where the grammar's conflicts are settled.
TEST(c_parser, settles_where_a_type_ends) {
  // A second address space replaces the first, as in "int @code @data", and one written after '*'
  // belongs to the pointer rather than to what it points at. A conversion operator's type takes in
  // any '*' that follows, so in "operator int * 3" the 3 is left over as an error and not
  // multiplied.
  check(
      {
          {"int @code *", "OP_TYPE<@code int *>"},
          {"const @code int", "OP_TYPE<const @code int>"},
          {"int const @code volatile", "OP_TYPE<const volatile @code int>"},
          {"int @code @data", "OP_TYPE<@data int>"},
          {"int * @code", "OP_TYPE<int * @code>"},
          {"(int @code *) 3", "UNOP_CAST<@code int *> OP_LONG:3:int"},
          {"static_cast<const @code int *>(3)", "UNOP_CAST<const @code int *> OP_LONG:3:int"},
          {"sizeof(int) @ 2", "BINOP_REPEAT OP_LONG:4:int OP_LONG:2:int"},
          {"sizeof @code int", "error: A syntax error in expression, near `'."},
          {"$f(@code int)", "error: A syntax error in expression, near `)'."},
          {"$f(@code int::m)", "error: `int' is not defined as an aggregate type."},
          {"$f(int @data, char)", "OP_TYPE_INSTANCE:2 OP_INTERNALVAR"},
          {"$p.operator int", "STRUCTOP_STRUCT:operatorint OP_INTERNALVAR"},
          {"$p.operator int *", "STRUCTOP_STRUCT:operatorint * OP_INTERNALVAR"},
          {"$p.operator int @code", "STRUCTOP_STRUCT:operator@code int OP_INTERNALVAR"},
          {"$p.operator char (*)[4]", "STRUCTOP_STRUCT:operatorchar (*)[4] OP_INTERNALVAR"},
          {"$p.operator int * 3", "error: A syntax error in expression, near `3'."},
          {"$p.operator int*(3)", "error: A syntax error in expression, near `3)'."},
      },
      "c++");
}

TEST(c_parser, keeps_cplus_words_to_cplus) {
  // In C these words are ordinary names. So true is looked up as a symbol, which fails for want of
  // a symbol table, and the word after 1 cannot continue the expression.
  check({
      {"true", "error: No symbol table is loaded.  Use the \"file\" command."},
      {"1 and 2", "error: A syntax error in expression, near `and 2'."},
  });
  // A static_cast gives the same operator as a cast in parentheses, while a reinterpret_cast keeps
  // its own.
  check(
      {
          {"true", "OP_LONG:1:bool"},
          {"1 and 2", "BINOP_LOGICAL_AND OP_LONG:1:int OP_LONG:2:int"},
          {"static_cast<int>(1)", "UNOP_CAST<int> OP_LONG:1:int"},
          {"reinterpret_cast<char>(1)", "UNOP_REINTERPRET_CAST<char> OP_LONG:1:int"},
      },
      "c++");
}

TEST(c_parser, ends_at_the_command_s_own_words) {
  start_debugger();
  const char *text = "1 + 2 if 3";
  scoped_language in(language_c);
  // The call moves text to the first character it did not use, so the command can go on reading
  // its own words from there. Here the expression ends before "if".
  expression_up exp = parse_exp_1(text, nullptr, false);
  EXPECT_STREQ(text, "if 3");
  text = "4 thr 1";
  exp = parse_exp_1(text, nullptr, false);
  EXPECT_STREQ(text, "thr 1");
  text = "5, 6";
  // The last argument makes a comma at the outer level end the expression; with false it would be
  // the comma operator and 6 would be taken as well.
  exp = parse_exp_1(text, nullptr, true);
  EXPECT_STREQ(text, ", 6");
  text = "7) x";
  // An unmatched parenthesis ends the expression without an error here, whereas parse_expression
  // must use the whole text and reports the rest as junk.
  exp = parse_exp_1(text, nullptr, false);
  EXPECT_STREQ(text, ") x");
}

TEST(c_parser, assigns_right_to_left) {
  // The second assignment is the right operand of the first, so $b gets its value before $a does.
  check({
      {"$a = $b = 1", "BINOP_ASSIGN OP_INTERNALVAR BINOP_ASSIGN OP_INTERNALVAR OP_LONG:1:int"},
      {"$a += 1", "BINOP_ASSIGN_MODIFY:BINOP_ADD OP_INTERNALVAR OP_LONG:1:int"},
  });
}

TEST(c_parser, refuses_what_it_cannot_read) {
  check({
      {"1 +", "error: A syntax error in expression, near `'."},
      {"#", "error: Invalid character '#' in expression."},
      {"1 ) 2", "error: Junk after end of expression."},
  });
  // Each open parenthesis stays on the parser's stack, and this many exceed its limit. That must
  // come back as an ordinary error and not bring the debugger down; only the first 80 characters
  // of the result go into a failure's message.
  std::string deep(20000, '(');
  std::string result = parsed(deep.c_str());
  EXPECT_NE(result.find("memory exhausted"), std::string::npos) << result.substr(0, 80);
}

}  // namespace
