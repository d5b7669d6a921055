// The Objective-C language vector, its characters and strings, the decoding of encoded method
// names, the selectors that message expressions build, and "print-object".

#include <vector>

#include "zox/base/errors.h"
#include "zox/cli/commands.h"
#include "zox/expr/evaluate.h"
#include "zox/expr/expression.h"
#include "zox/lang/c/c_lang.h"
#include "zox/lang/c/type_print.h"
#include "zox/lang/c/value_print.h"
#include "zox/lang/language.h"
#include "zox/lang/objc/objc_lang.h"
#include "zox/output/printing.h"
#include "zox/run/infcall.h"
#include "zox/symtab/linespec.h"
#include "zox/target/memory.h"
#include "zox/value/operations.h"
#include "zox/value/printing.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/value.h"

// Describes Objective-C to the debugger in one constant table, which takes type and value printing
// from C and brings its own parser, character printers and demangler. While a message expression
// is parsed, start_msglist, add_msglist and end_msglist share one selector, one argument count and
// a stack of the outer ones, so their calls must nest, and reset_msglists clears what a failed
// parse left. Start-up registers the table, the commands and the method lookup that breakpoint
// locations use.
void register_objc_method_commands();

namespace {

// What start_msglist puts aside for an outer message: if "setX:" has been added when an inner
// message starts, the frame holds 1 and "setX:".
struct selector_frame {
  int count;
  std::string text;
};

/// The selector of the message expression being parsed, and those of the ones around it.
std::string msglist_sel;
// Counts arguments, not names: "setX:y:" gives 2 and a plain "area" gives 0.
int msglist_len = 0;
std::vector<selector_frame> selname_chain;

void print_object_command(std::string_view args, bool) {
  if (args.empty())
    error(_("The 'print-object' command requires an argument (an Objective-C object)"));
  expression_up parsed = parse_expression(args);
  int pos = 0;
  zoxarch *arch = parsed->arch;
  value *object = evaluate_subexp(builtin_type(arch)->bt_data_pointer, *parsed, pos, EVAL_NORMAL);
  CORE_ADDR address = value_as_address(object);
  zox_byte probe[1];
  // The byte itself is not used; an error from this read ends the command before any function is
  // called in the program.
  read_memory(address, probe);
  value *describe = find_function_in_inferior("_NSPrintForDebugger").function;
  CORE_ADDR description =
      value_as_address(call_function_by_hand(describe, std::span<value *const>(&object, 1)));
  if (description == 0) error(_("object returns null description"));
  std::string text;
  // Gathers the whole description before printing any of it, so an error while reading leaves no
  // half-printed text.
  for (CORE_ADDR at = description;; ++at) {
    poll_quit();
    zox_byte c[1];
    read_memory(at, c);
    if (c[0] == 0) break;
    text += static_cast<char>(c[0]);
  }
  if (text.empty()) {
    printf_filtered(_("<object returns empty description>"));
  } else {
    for (char c : text) {
      poll_quit();
      fputc_filtered(c, zox_stdout);
    }
  }
  printf_filtered("\n");
}

constexpr language_defn objc_defn() {
  return {
      .name = "objective-c",
      .language = language_objc,
      .macro_expansion = macro_expansion_c,
      .parser = objc_parse,
      .printchar = objc_printchar,
      .printstr = objc_printstr,
      .emit_char = objc_emit_char,
      .print_type = c_print_type,
      .print_typedef = c_print_typedef,
      .val_print = c_val_print,
      .value_print = c_value_print,
      .skip_trampoline = objc_skip_trampoline,
      .name_of_this = "self",
      .demangle = objc_demangle,
      .op_print_tab = c_op_print_tab,
      .language_arch_info = c_language_arch_info,
  };
}

}  // namespace

const language_defn objc_language_defn = objc_defn();

void start_msglist() {
  selname_chain.push_back({msglist_len, std::move(msglist_sel)});
  msglist_len = 0;
  // The move above leaves the string in an unspecified state, so it must be cleared before the
  // inner selector is built.
  msglist_sel.clear();
}

void add_msglist(const string_token *keyword, bool add_colon) {
  // An argument with neither name nor colon changes only the count: one such after "format:"
  // leaves the selector as it is and makes the count 2.
  if (!keyword && !add_colon) {
    ++msglist_len;
    return;
  }
  if (keyword) msglist_sel += keyword->text();
  if (add_colon) {
    msglist_sel += ':';
    ++msglist_len;
  }
}

int end_msglist(parser_state &state) {
  int count = msglist_len;
  std::string selector = std::move(msglist_sel);
  // The outer message gets its state back before the lookup, which may raise an error; the inner
  // count and selector are already in locals.
  if (!selname_chain.empty()) {
    msglist_len = selname_chain.back().count;
    msglist_sel = std::move(selname_chain.back().text);
    selname_chain.pop_back();
  }
  // Without a running program the lookup answers 0, so a message expression then ends in the error
  // below.
  LONGEST value = lookup_child_selector(state.arch(), selector);
  if (!value) error(_("Can't find selector \"%s\""), selector.c_str());
  write_exp_elt_longcst(state, value);
  write_exp_elt_longcst(state, count);
  return count;
}

/// Forgets the selectors of a parse that failed half-way.
void reset_msglists() {
  // objc_parse calls this before each parse, because an error inside a message skips end_msglist
  // and would leave its frame on the stack.
  selname_chain.clear();
  msglist_sel.clear();
  msglist_len = 0;
}

void objc_emit_char(int character, type *, ui_file *stream, int quoter) {
  int c = character & 0xff;
  // Bytes from 0x80 to 0x9f are never shown as they are: 0x85 prints as "\205". Those from 0xa0 up
  // are, unless sevenbit_strings is set.
  bool shown = c >= 0x20 && (c < 0x7f || c >= 0xa0) && !(sevenbit_strings && c >= 0x80);
  if (shown) {
    if (c == '\\' || c == quoter) fputs_filtered("\\", stream);
    fputc_filtered(c, stream);
    return;
  }
  switch (c) {
  case '\n': fputs_filtered("\\n", stream); break;
  case '\b': fputs_filtered("\\b", stream); break;
  case '\t': fputs_filtered("\\t", stream); break;
  case '\f': fputs_filtered("\\f", stream); break;
  case '\r': fputs_filtered("\\r", stream); break;
  case 27: fputs_filtered("\\e", stream); break;
  case 7: fputs_filtered("\\a", stream); break;
  default: fprintf_filtered(stream, "\\%.3o", static_cast<unsigned>(c)); break;
  }
}

void objc_printchar(int character, type *char_type, ui_file *stream) {
  fputs_filtered("'", stream);
  objc_emit_char(character, char_type, stream, '\'');
  fputs_filtered("'", stream);
}

void objc_printstr(ui_file *stream, type *char_type, byte_span bytes, std::optional<size_t> length,
                   const char *, bool force_ellipses, const value_print_options &options) {
  size_t count = length ? std::min(*length, bytes.size()) : bytes.size();
  // With no length given, the text runs through its first NUL, which is counted here so that the
  // next step can drop it: "ab" and a NUL give 3, then 2.
  if (!length) {
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == 0) {
        count = i + 1;
        break;
      }
    }
  }
  if (!force_ellipses && count > 0 && bytes[count - 1] == 0) --count;
  if (count == 0) {
    fputs_filtered("\"\"", stream);
    return;
  }
  const char *quote = options.inspect ? "\\\"" : "\"";
  unsigned printed = 0;
  bool in_quotes = false, need_comma = false;
  size_t i = 0;
  for (; i < count && printed < options.elements_limit; ++i) {
    poll_quit();
    if (std::exchange(need_comma, false)) fputs_filtered(", ", stream);
    size_t next = i + 1;
    unsigned repeats = 1;
    // Measures the run of equal bytes from here. With a threshold of 10, twelve "a" and a "b"
    // print as 'a' <repeats 12 times>, "b".
    while (next < count && bytes[next] == bytes[i]) {
      ++next;
      ++repeats;
    }
    if (repeats > options.repeat_threshold) {
      if (in_quotes) {
        fputs_filtered(options.inspect ? "\\\", " : "\", ", stream);
        in_quotes = false;
      }
      objc_printchar(bytes[i], char_type, stream);
      fprintf_filtered(stream, _(" <repeats %u times>"), repeats);
      // The loop's own increment then lands on the first byte after the run.
      i = next - 1;
      // A run uses up only the threshold's worth of the element limit, however long it is.
      printed += options.repeat_threshold;
      need_comma = true;
    } else {
      if (!in_quotes) {
        fputs_filtered(quote, stream);
        in_quotes = true;
      }
      objc_emit_char(bytes[i], char_type, stream, '"');
      ++printed;
    }
  }
  if (in_quotes) fputs_filtered(quote, stream);
  // An index short of the count means that the element limit ended the loop.
  if (force_ellipses || i < count) fputs_filtered("...", stream);
}

void _initialize_objc_language() {
  add_language(objc_language_defn);
  register_objc_method_commands();
  linespec_find_imps = find_imps;
  add_com("print-object", class_data, print_object_command,
          _("Ask an Objective-C object to print itself."));
  add_com_alias("po", "print-object", class_data, alias_kind::listed);
}

/// The per-objfile counts of methods live in the objfiles' attachments, which need no key.
void _initialize_objc_lang() {}
