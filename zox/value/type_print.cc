// Printing types in the current language, and the commands ptype and whatis.

#include "zox/value/type_print.h"

#include "zox/base/errors.h"
#include "zox/base/exceptions.h"
#include "zox/base/hooks.h"
#include "zox/cli/commands.h"
#include "zox/expr/evaluate.h"
#include "zox/expr/expression.h"
#include "zox/lang/cp_abi.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/value/convenience.h"
#include "zox/value/operations.h"
#include "zox/value/printing.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"

// Prints types and typedefs through the current language, which decides the syntax, and implements
// ptype and whatis on top of that. Both commands go through whatis_exp and differ just in the show
// level they pass. Scalar values are printed here too, by the code of their resolved type. The
// file also wraps the hook that runs before an error is thrown, so the hook found at startup has
// to be saved before it is replaced.
void type_print(type *printed, std::string_view varstring, ui_file *stream, int show) {
  current_language->print_type(printed, varstring, stream, show, 0);
}

// Prints into memory and catches errors, so it can be used while a message is being built. On
// failure the part already printed is dropped and the result is empty.
std::string type_to_string(type *printed) {
  mem_file text;
  exception_record failure = catch_exception(nullptr, [&] { type_print(printed, "", &text, -1); });
  if (failure) return {};
  return text.release();
}

// Typedefs are resolved first, so for typedef struct s T the name given is "s", not "T".
std::string type_name_or_error(type *printed) {
  const char *name = check_typedef(printed)->name();
  return name ? name : "<unnamed>";
}

void typedef_print(type *defined, symbol *name, ui_file *stream) {
  current_language->print_typedef(defined, name, stream);
}

void print_type_scalar(type *printed, LONGEST number, ui_file *stream) {
  type *resolved = check_typedef(printed);
  switch (resolved->code()) {
  case TYPE_CODE_ENUM: {
    // Enumerators keep their value in bitpos. Where two share a value, the first one declared is
    // printed; a value that matches none falls through to the plain number.
    for (const field &enumerator : resolved->fields())
      if (enumerator.bitpos == number) {
        fputs_filtered(enumerator.name ? enumerator.name : "", stream);
        return;
      }
    print_longest(stream, resolved->is_unsigned() ? 'u' : 'd', false, number);
    break;
  }
  case TYPE_CODE_INT:
    print_longest(stream, resolved->is_unsigned() ? 'u' : 'd', false, number);
    break;
  case TYPE_CODE_CHAR:
    // Just the low eight bits are kept, so 321 is printed as character 65.
    current_language->printchar(static_cast<unsigned char>(number), resolved, stream);
    break;
  case TYPE_CODE_BOOL: fputs_filtered(number ? "TRUE" : "FALSE", stream); break;
  case TYPE_CODE_RANGE: print_type_scalar(resolved->target_type(), number, stream); return;
  // A typedef can arrive here although the type was resolved: check_typedef returns one unchanged
  // when it has no target and cannot be looked up.
  case TYPE_CODE_FLAGS:
  case TYPE_CODE_BITSTRING:
  case TYPE_CODE_COMPLEX:
  case TYPE_CODE_TYPEDEF:
  case TYPE_CODE_TEMPLATE:
  case TYPE_CODE_TEMPLATE_ARG:
  case TYPE_CODE_DECFLOAT:
  case TYPE_CODE_INTERNAL_FUNCTION: error(_("Invalid type code in symbol table."));
  default: error(_("internal error: unhandled type in print_type_scalar"));
  }
}

void register_type_dump_command();

namespace {

void whatis_exp(std::string_view text, int show) {
  value *found;
  // Declared outside the branch so that the expression lives as long as the value found from it.
  expression_up parsed;
  if (!text.empty()) {
    parsed = parse_expression(text);
    found = evaluate_type(*parsed);
  } else {
    found = access_value_history(0);
  }
  type *static_type = found->type;
  type *real_type = nullptr;
  bool full = true;
  if (user_print_options.object_print) {
    type *resolved = check_typedef(static_type);
    if ((resolved->code() == TYPE_CODE_PTR || resolved->code() == TYPE_CODE_REF) &&
        check_typedef(resolved->target_type())->code() == TYPE_CODE_STRUCT) {
      // A reference is asked about as the pointer that it holds.
      auto known =
          value_rtti_target_type(resolved->code() == TYPE_CODE_REF ? value_addr(found) : found);
      if (known) {
        // The run-time lookup yields the class itself, so the pointer or reference is put back
        // around it to match the form of the static type.
        real_type = resolved->code() == TYPE_CODE_PTR ? lookup_pointer_type(known->type)
                                                      : lookup_reference_type(known->type);
        full = known->full;
      }
    } else if (resolved->code() == TYPE_CODE_STRUCT) {
      if (auto known = value_rtti_type(found)) {
        real_type = known->type;
        full = known->full;
      }
    }
  }
  printf_filtered("type = ");
  if (real_type) {
    printf_filtered("/* real type = ");
    // The real type is printed by name whichever command runs; the members that ptype shows are
    // those of the static type below.
    type_print(real_type, "", zox_stdout, -1);
    if (!full) printf_filtered(" (incomplete object)");
    printf_filtered(" */\n");
  }
  type_print(static_type, "", zox_stdout, show);
  printf_filtered("\n");
}

}  // namespace

void _initialize_typeprint() {
  add_com(
      "ptype", class_data, [](std::string_view args, bool) { whatis_exp(args, 1); },
      _("Print definition of type TYPE.\n"
        "Argument may be a type name defined by typedef, or \"struct STRUCT-TAG\"\n"
        "or \"class CLASS-NAME\" or \"union UNION-TAG\" or \"enum ENUM-TAG\".\n"
        "The selected stack frame's lexical context is used to look up the name."));
  register_type_dump_command();
  add_com(
      "whatis", class_data, [](std::string_view args, bool) { whatis_exp(args, -1); },
      _("Print data type of expression EXP."));
}

void register_display_commands();
void register_printf_command();
void register_symbolic_address_settings();
void register_symbol_info_commands();

namespace {

void (*throw_hook_before_displays)() = nullptr;

}  // namespace

void _initialize_printcmd() {
  // An error while a display is shown disables it, so that it cannot fail at every stop.
  throw_hook_before_displays = core.before_throw;
  // A lambda without captures fits the plain function pointer, which is why the earlier hook sits
  // in a file-scope variable. That hook is called unconditionally, so it must be set before this
  // runs. Running this function twice would save the wrapper itself, and it would then call itself
  // without end.
  core.before_throw = [] {
    throw_hook_before_displays();
    disable_current_display();
  };
  register_print_commands();
  register_display_commands();
  register_printf_command();
  register_symbolic_address_settings();
  register_symbol_info_commands();
}
