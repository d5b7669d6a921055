// The commands that evaluate an expression and show or assign its value: print, call, inspect,
// output and set variable; and x, which examines memory.

#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/options.h"
#include "zox/cli/commands.h"
#include "zox/cli/completion.h"
#include "zox/expr/evaluate.h"
#include "zox/expr/expression.h"
#include "zox/frame/register_values.h"
#include "zox/lang/language.h"
#include "zox/output/annotations.h"
#include "zox/output/printing.h"
#include "zox/symtab/symtab.h"
#include "zox/value/convenience.h"
#include "zox/value/operations.h"
#include "zox/value/printing.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"
#include "zox/value/value.h"

namespace {

// Evaluates expressions and shows the results, either as values or as a walk through memory. The
// print family shares print_command_1, which records the result in the value history before
// showing it, while output shows it without recording. The x command works out a format and an
// address, lets do_examine print the units, and then publishes the last one in convenience
// variables. The last format is shared, so a format given to print becomes the default of a later
// x. The next address and its architecture are shared too, and let x go on without an argument.
char last_format = 0;
// Used by x alone; print passes 0 as its default size.
char last_size = 'w';

// The start of the unit do_examine printed last, which x_command turns into the pointer stored in
// "_".
CORE_ADDR last_examine_address = 0;
// Stays empty until a first unit has been examined, and holds that unit's value after do_examine
// has returned.
held_value last_examine_value;

// The rest is a view into the command's arguments, so it is valid only as long as they are.
struct decoded_command {
  format_data format{.count = 1, .format = 0, .size = 0, .raw = false};
  std::string_view rest;
};

decoded_command decode_leading_format(std::string_view args, int default_format, int default_size,
                                      const char *command) {
  // The defaults passed in count only after a slash. Without one the result is count 1, format 0
  // and size 0, and the rest is the whole text.
  decoded_command decoded;
  decoded.rest = args;
  if (args.starts_with('/')) {
    // decode_format moves a pointer through a null-terminated string, which a string_view does not
    // promise to be, so it works on a copy.
    std::string copy(args.substr(1));
    const char *at = copy.c_str();
    decoded.format = decode_format(at, default_format, default_size);
    // A null command skips this check; x does so.
    if (command) validate_format(decoded.format, command);
    // Carries the distance read in the copy back to the original, plus 1 for the slash: if 2
    // characters of "x y" were consumed, the rest of "/x y" starts at 3, at "y".
    decoded.rest = args.substr(1 + (at - copy.c_str()));
  }
  return decoded;
}

void print_command_1(std::string_view args, int inspect, bool voidprint) {
  decoded_command decoded = decode_leading_format(args, last_format, 0, "print");
  // A plain print leaves the remembered format alone, so only an explicit one affects a later x.
  if (args.starts_with('/')) last_format = decoded.format.format;

  value *result;
  if (!decoded.rest.empty()) {
    expression_up parsed = parse_expression(decoded.rest);
    result = evaluate_expression(*parsed);
  } else {
    // With no expression the latest history value is shown again, and it is recorded below under a
    // new number.
    result = access_value_history(0);
  }

  // Leaving here, before the recording, keeps the void result of a call out of the history as well
  // as off the screen.
  if (!voidprint &&
      (!result || !result->type || check_typedef(result->type)->code() == TYPE_CODE_VOID))
    return;

  // Recorded before printing because the number is part of the output; an error while printing
  // therefore leaves the value in the history.
  const int number = record_latest_value(result);
  annotate_value_history_begin(number, result->type);
  // Opens a bracketed text that the last statement of this function closes, so no return may be
  // added between the two.
  if (inspect)
    printf_unfiltered("\031(zox-makebuffer \"%s\"  %d '(\"", std::string(decoded.rest).c_str(),
                      number);
  else
    printf_filtered("$%d = ", number);
  annotate_value_history_value();

  value_print_options options = get_formatted_print_options(decoded.format.format);
  options.inspect = inspect != 0;
  options.raw = decoded.format.raw;
  print_formatted(result, decoded.format.size, options, zox_stdout);
  printf_filtered("\n");

  annotate_value_history_end();
  if (inspect) printf_unfiltered("\") )\030");
}

void print_command(std::string_view args, bool) { print_command_1(args, 0, true); }
void call_command(std::string_view args, bool) { print_command_1(args, 0, false); }
// Passes epoch_interface as the inspect flag, so when that is zero this behaves just as print
// does.
void inspect_command(std::string_view args, bool) { print_command_1(args, epoch_interface, true); }

// The assignment is a side effect of evaluating the expression; the resulting value is dropped.
void set_command(std::string_view args, bool) {
  expression_up parsed = parse_expression(args);
  evaluate_expression(*parsed);
}

// Examining memory.

type *unit_type(zoxarch *arch, char size) {
  const builtin_type_set &types = *builtin_type(arch);
  switch (size) {
  case 'b': return types.bt_int8;
  case 'h': return types.bt_int16;
  case 'w': return types.bt_int32;
  // Takes 'g' and any other letter. An 'a' must be resolved beforehand, as do_examine does, or it
  // would be read as 8 bytes.
  default: return types.bt_int64;
  }
}

}  // namespace

// Leaves its position in next_address and next_zoxarch, and the last unit in last_examine_address
// and last_examine_value, where x_command finds them.
void do_examine(format_data format, zoxarch *arch, CORE_ADDR address) {
  next_zoxarch = arch;
  next_address = address;
  char size = format.size;
  // Strings and instructions start from a byte unit, whatever size was given.
  if (format.format == 's' || format.format == 'i') size = 'b';
  // An address takes the size of a pointer on the target: 64 bits gives 'g', which prints two to a
  // line.
  if (size == 'a') {
    switch (zoxarch_ptr_bit(arch)) {
    case 64: size = 'g'; break;
    case 32: size = 'w'; break;
    case 16: size = 'h'; break;
    default: internal_error(__FILE__, __LINE__, _("failed internal consistency check"));
    }
  }
  type *unit = unit_type(arch, size);
  int per_line = size == 'b' ? 8 : size == 'h' ? 8 : size == 'w' ? 4 : 2;
  // Has to follow the line above, which would put eight to a line for their byte size.
  if (format.format == 's' || format.format == 'i') per_line = 1;

  const value_print_options options = get_formatted_print_options(format.format);
  int count = format.count;
  // Both loops use up the same count: 10 words come out as lines of 4, 4 and 2, and a count of
  // zero prints nothing.
  while (count > 0) {
    poll_quit();
    if (format.format == 'i') fputs_filtered(pc_prefix(next_address), zox_stdout);
    print_address(next_zoxarch, next_address, zox_stdout);
    printf_filtered(":");
    for (int i = 0; i < per_line && count > 0; ++i, --count) {
      printf_filtered("\t");
      // Saved before the print, so that it names the start of this unit. next_address is read anew
      // for each unit and not computed from i, which suits strings and instructions of varying
      // length.
      last_examine_address = next_address;
      // The value is lazy, so whether its contents get read depends on the printing; x_command
      // checks this afterwards.
      last_examine_value = release_value(value_at_lazy(unit, next_address));
      print_formatted(last_examine_value.get(), size, options, zox_stdout);
      // Extends the listing past a final branch to its delay slots. With one slot, count goes from
      // 1 to 2, the loop's decrement leaves 1, and one more line follows.
      if (format.format == 'i' && count == 1) count += branch_delay_insns;
    }
    printf_filtered("\n");
    zox_flush(zox_stdout);
  }
}

void set_next_address(zoxarch *arch, CORE_ADDR address) {
  next_zoxarch = arch;
  next_address = address;
  // Makes the same address available to expressions as the one from which x goes on.
  set_internalvar(lookup_internalvar("_"),
                  value_from_pointer(builtin_type(arch)->bt_data_pointer, address));
}

namespace {

void x_command(std::string_view args, bool from_tty) {
  // These defaults hold when no slash is given, with 'x' standing in until some format has been
  // remembered.
  format_data format{.count = 1, .format = last_format ? last_format : 'x', .size = last_size};
  decoded_command decoded{format, args};
  if (args.starts_with('/')) decoded = decode_leading_format(args, last_format, last_size, nullptr);
  format = decoded.format;

  // An expression replaces the address; without one the previous position is kept. For "/4x buf"
  // the text kept for repeating is "/4x".
  if (!decoded.rest.empty()) {
    expression_up parsed = parse_expression(decoded.rest);
    // Only the address goes: Enter then goes on from where this stopped, in the same format.
    if (from_tty)
      repeat_with_arguments(trim_right(args.substr(0, args.size() - decoded.rest.size())));
    value *where = evaluate_expression(*parsed);
    // A reference is followed first, so that a reference to a pointer gives the pointer's value as
    // the address.
    if (check_typedef(where->type)->code() == TYPE_CODE_REF) where = value_ind(where);
    // A function in memory is examined where it lies; for other values, the value itself is the
    // address.
    if (check_typedef(where->type)->code() == TYPE_CODE_FUNC && where->lval == lval_memory)
      next_address = value_address(where);
    else
      next_address = value_as_address(where);
    next_zoxarch = parsed->arch;
  }
  // No architecture means that no position has been set yet, so there is nowhere to start.
  if (!next_zoxarch) error_no_arg(_("starting display address"));

  do_examine(format, next_zoxarch, next_address);
  // Remembered only after do_examine has returned, so a failed examination leaves the old defaults
  // in place.
  last_format = format.format;
  last_size = format.format == 's' || format.format == 'i' ? 'b' : format.size;

  // A count of zero examines nothing, so the value may still be empty here.
  if (last_examine_value) {
    value *examined = last_examine_value.get();
    set_internalvar(lookup_internalvar("_"),
                    value_from_pointer(lookup_pointer_type(examined->type), last_examine_address));
    // A value that is still lazy has no contents read, so "__" is cleared and does not keep the
    // value of an earlier unit.
    if (examined->lazy)
      clear_internalvar(lookup_internalvar("__"));
    else
      set_internalvar(lookup_internalvar("__"), examined);
  }
}

}  // namespace

// Touches neither the history nor the remembered format. No newline ends the text, so the flush at
// the end is what pushes it out.
void output_command(std::string_view args, bool) {
  decoded_command decoded = decode_leading_format(args, 0, 0, "output");
  expression_up parsed = parse_expression(decoded.rest);
  value *result = evaluate_expression(*parsed);
  annotate_value_begin(result->type);
  value_print_options options = get_formatted_print_options(decoded.format.format);
  options.raw = decoded.format.raw;
  print_formatted(result, decoded.format.size, options, zox_stdout);
  annotate_value_end();
  wrap_here("");
  zox_flush(zox_stdout);
}

namespace {

// Common start of the help for "set" and "set variable"; each adds its own ending.
constexpr const char set_help_start[] =
    "Evaluate expression EXP and assign result to variable VAR, using assignment\n"
    "syntax appropriate for the current language (VAR = EXP or VAR := EXP for\n"
    "example).  VAR may be a debugger \"convenience\" variable (names starting\n"
    "with $), a register (a few standard names starting with $), or an actual\n"
    "variable in the program being debugged.  EXP is any valid expression.\n";

}  // namespace

/// "set", which also assigns: it runs after every module has added its settings.
void register_set_prefix() {
  std::string set_help(set_help_start);
  set_help.append("Use \"set variable\" for variables with names identical to set subcommands.\n\n"
                  "With a subcommand, this command modifies parts of the zox environment.\n"
                  "You can see these environment settings with the \"show\" command.");
  std::string variable_help(set_help_start);
  variable_help.append("This may usually be abbreviated to simply \"set\".");
  // Because unknown words are accepted, text that names no subcommand reaches set_command as an
  // expression.
  add_prefix_cmd("set", class_data, set_command, set_help, setlist, "set ", unknown_words::accept,
                 cmdlist);
  // Tested once, at registration, so changing dbx_commands later neither adds nor removes the
  // command.
  if (dbx_commands) add_com("assign", class_data, set_command, set_help);
  add_cmd("variable", class_data, set_command, variable_help, setlist);
}

void register_print_commands() {
  add_com("x", class_data, x_command,
          _("Examine memory: x/FMT ADDRESS.\n"
            "ADDRESS is an expression for the memory address to examine.\n"
            "FMT is a repeat count followed by a format letter and a size letter.\n"
            "Format letters are o(octal), x(hex), d(decimal), u(unsigned decimal),\n"
            "  t(binary), f(float), a(address), i(instruction), c(char) and s(string).\n"
            "Size letters are b(byte), h(halfword), w(word), g(giant, 8 bytes).\n"
            "The specified number of objects of the specified size are printed\n"
            "according to the format.\n\n"
            "Defaults for format and size letters are those previously used.\n"
            "Default count is 1.  Default address is following last thing printed\n"
            "with this command or \"print\"."));
  add_com("output", class_data, output_command,
          _("Like \"print\" but don't put in value history and don't print newline.\n"
            "This is useful in user-defined commands."));
  add_com("call", class_data, call_command,
          _("Call a function in the program.\n"
            "The argument is the function name and arguments, in the notation of the\n"
            "current working language.  The result is printed and saved in the value\n"
            "history, if it is not void."))
      ->completer = expression_completer;
  add_com("print", class_data, print_command,
          _("Print value of expression EXP.\n"
            "Variables accessible are those of the lexical environment of the selected\n"
            "stack frame, plus all those whose scope is global or an entire file.\n\n"
            "$NUM gets previous value number NUM.  $ and $$ are the last two values.\n"
            "$$NUM refers to NUM'th value back from the last one.\n"
            "Names starting with $ refer to registers (with the values they would have\n"
            "if the program were to return to the stack frame now selected, restoring\n"
            "all registers saved by frames farther in) or else to debugger\n"
            "\"convenience\" variables (any such name not a known register).\n"
            "Use assignment expressions to give values to convenience variables.\n\n"
            "{TYPE}ADREXP refers to a datum of data type TYPE, located at address ADREXP.\n"
            "@ is a binary operator for treating consecutive data objects\n"
            "anywhere in memory as an array.  FOO@NUM gives an array whose first\n"
            "element is FOO, whose second element is stored in the space following\n"
            "where FOO is stored, etc.  FOO must be an expression whose value\n"
            "resides in memory.\n\n"
            "EXP may be preceded with /FMT, where FMT is a format letter\n"
            "but no count or size letter (see \"x\" command)."))
      ->completer = expression_completer;
  // Refers to "print" by name, so it comes after that command's registration.
  add_com_alias("p", "print", class_data, alias_kind::abbreviation);
  add_com("inspect", class_data, inspect_command,
          _("Same as \"print\" command, except that if you are running in the epoch\n"
            "environment, the value is printed in its own window."))
      ->completer = expression_completer;
}

// A null name falls back on the symbol's own print name. Each indent level is two spaces, so 2
// gives 4, while the value printer receives the level itself.
void print_variable_and_value(const char *name, symbol *variable, frame_info *frame,
                              ui_file *stream, int indent) {
  print_spaces_filtered(2 * indent, stream);
  fputs_filtered(name ? name : symbol_print_name(variable), stream);
  fputs_filtered(" = ", stream);
  // Read after the name has been written, so if reading fails the output already holds "name = ".
  value *read = read_var_value(variable, frame);
  common_val_print(read, stream, indent, get_user_print_options(), current_language);
  fputs_filtered("\n", stream);
}
