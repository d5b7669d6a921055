// The languages that share the C machinery: C, C++, assembly and the minimal language.  They
// differ in a few slots (C++ names, its ABI); the parser, printers and the evaluation of string
// literals are common.
//
// String and character literals reach the evaluator with their numeric escapes still spelled
// out, so that the numbers are converted in the program's character set, not the debugger's.

#pragma once

#include <span>
#include <string>
#include <vector>

#include "pallum/bytes.h"
#include "zox/expr/expression.h"
#include "zox/lang/language.h"

/// The kind of a literal: the low bits the character type, and 4 for a character, not a string.
enum c_string_type : int {
  C_STRING = 0,
  C_WIDE_STRING = 1,
  C_STRING_16 = 2,
  C_STRING_32 = 3,
  C_CHAR = 4,
  C_WIDE_CHAR = 5,
  C_CHAR_16 = 6,
  C_CHAR_32 = 7,
};
inline constexpr int c_char_type_mask = 3;

extern const language_defn c_language_defn;
extern const language_defn cplus_language_defn;
extern const language_defn asm_language_defn;
extern const language_defn minimal_language_defn;

/// The standard operations, with C's own evaluation of literals.
extern const exp_descriptor exp_descriptor_c;
std::span<const op_print> c_op_print_tab();

/// The parser slot: writes the current text in postfix order, or throws.
void c_parse(parser_state &state);
/// "A MESSAGE in expression, near `TEXT'.", from the start of the last token.
[[noreturn]] void c_error(parser_state &state, const char *message);

/// Reads the escape sequence after a backslash and moves past it, appending its translation to
/// `output` if there is one; numeric escapes are appended as written.  Answers false for a
/// backslash-newline, which stands for nothing.  At the end of the text it neither moves nor
/// appends.
bool c_parse_escape(const char *&text, std::string *output);

value *evaluate_subexp_c(type *expect_type, const expression &exp, int &pos, eval_mode noside);

/// The character set of a literal's kind, in the program's byte order.
const char *charset_for_string_type(int kind, byte_order order);

struct builtin_type_set;

/// The primitive types that begin the vectors of C and C++ (and Pascal, which takes them as they
/// are), in their order.
std::vector<type *> c_common_primitive_types(const builtin_type_set &types);
language_arch_info c_language_arch_info(zoxarch *arch);
language_arch_info cplus_language_arch_info(zoxarch *arch);
