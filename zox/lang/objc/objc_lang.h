// Objective-C: its language vector, and what needs the program's own run time: selectors and
// classes looked up by calling the run time's functions, string objects, objects that describe
// themselves, and stepping from the message dispatcher into the method it will run.
//
// The run time's records are read as 32-bit words, which stand for sign-extended addresses.

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pallum/bytes.h"
#include "zox/expr/expression.h"
#include "zox/lang/language.h"
#include "zox/symtab/linespec.h"

extern const language_defn objc_language_defn;

/// "_i_Shape__area" gives "-[Shape area]"; nothing for a name not encoded so.
std::optional<std::string> objc_demangle(std::string_view mangled, int options);

// The program's run time.  Without a running program these answer 0.
LONGEST lookup_child_selector(zoxarch *arch, std::string_view selector);
CORE_ADDR lookup_objc_class(zoxarch *arch, std::string_view name);
/// A string object made by the program from the bytes, which include the final NUL.
value *value_nsstring(zoxarch *arch, byte_span bytes);
/// The struct of that tag, or null (with `no_error`) or an error.
type *lookup_struct_typedef(std::string_view name, const block *scope, bool no_error);

// Building the selector of a message expression, for the parser: `start_msglist`, then
// `add_msglist` for each keyword or argument, then `end_msglist`, which writes the selector and
// the count of arguments into the expression.
void start_msglist();
/// A null `keyword` is a part without a name.
void add_msglist(const string_token *keyword, bool add_colon);
int end_msglist(parser_state &state);

// Method specifications, as breakpoint locations name them: "-[Class(Category) sel:with:]" or
// a bare selector, either of them perhaps in single quotes.
struct objc_method_spec {
  char kind = 0;  ///< '-', '+', or 0 for either.
  std::string class_name;
  std::optional<std::string> category;
  std::string selector;  ///< With the blanks taken out.
  size_t end = 0;        ///< Where the text after the method's name starts.
};
std::optional<objc_method_spec> parse_method(std::string_view text);
std::optional<objc_method_spec> parse_selector(std::string_view text);

/// Nothing when the text is no method specification or selector.
std::optional<objc_implementations> find_imps(symtab *file, const block *scope,
                                              std::string_view text);

/// Whether `pc` is in a message dispatcher, and the method it will reach (0 when none).
struct objc_msgcall {
  bool in_dispatcher = false;
  CORE_ADDR method = 0;
};
objc_msgcall find_objc_msgcall(CORE_ADDR pc);
CORE_ADDR objc_skip_trampoline(frame_info *frame, CORE_ADDR stop_pc);

void objc_emit_char(int character, type *char_type, ui_file *stream, int quoter);
void objc_printchar(int character, type *char_type, ui_file *stream);
void objc_printstr(ui_file *stream, type *char_type, byte_span bytes, std::optional<size_t> length,
                   const char *encoding, bool force_ellipses, const value_print_options &options);

/// The parser slot, and its error routine.
void objc_parse(parser_state &state);
[[noreturn]] void objc_error(parser_state &state, const char *message);
