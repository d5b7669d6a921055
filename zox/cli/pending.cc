// Temporary bodies that let the command interpreter run before the modules above it exist.

#include "zox/cli/pending.h"

#include <unistd.h>

#include "zox/cli/completion.h"
#include "zox/cli/inferior_events.h"
#include "zox/cli/registration.h"
#include "zox/output/printing.h"
#include "zox/value/target_float.h"
#include "zox/value/types/builtin_types.h"

LONGEST parse_and_eval_long(std::string_view text) {
  consume(text, "(");
  if (auto number = consume_integer(text, 0)) return *number;
  error("No symbol table is loaded.  Use the \"file\" command.");
}
expression_up parse_expression(std::string_view text) {
  auto parsed = std::make_unique<expression>();
  parsed->elts.resize(4);
  parsed->elts[0].opcode = OP_LONG;
  parsed->elts[2].longconst = parse_and_eval_long(text);
  parsed->elts[3].opcode = OP_LONG;
  return parsed;
}
bool evaluate_condition(const expression &e) { return e.elts[2].longconst; }
const char *language_word_break_characters() { return " \t\n!@#$%^&*()+=|~`}{[]\"';:?/>.<,-"; }
void bpstat_do_actions() {}
void target_log_command(std::string_view) {}
bool zox_has_a_terminal() { return isatty(0); }
void forget_cached_source_info() {}
void disconnect_or_stop_tracing(bool) {}
bool exec_done_display_p;
void do_all_continuations() {}
void register_listing_commands() {}
void register_symbol_maintenance_commands() {}
completion_list symbol_completer(cmd_element &, std::string_view, std::string_view) { return {}; }
completion_list location_completer(cmd_element &, std::string_view, std::string_view) { return {}; }
void register_set_prefix() {
  add_prefix_cmd("set", class_data, not_just_help_class_command, "Set.", setlist, "set ",
                 unknown_words::accept, cmdlist);
}

[[noreturn]] static void not_yet(const char *what) { error(_("%s is not available yet."), what); }

CORE_ADDR parse_and_eval_address(std::string_view text) { return parse_and_eval_long(text); }
value *parse_and_eval(std::string_view) { not_yet("Evaluating expressions"); }
CORE_ADDR value_address(const value *) { return 0; }
byte_span value_contents(value *) { return {}; }
void read_memory(CORE_ADDR address, std::span<zox_byte>) { memory_error(5, address); }
int target_write_memory(CORE_ADDR, std::span<const zox_byte>) { not_yet("Writing memory"); }
bool target_has_execution() { return false; }
void noprocess() { error(_("The program is not being run.")); }
void exec_file_attach(std::string_view, bool) { not_yet("Opening an executable"); }
void symbol_file_add_main(std::string_view, bool) { not_yet("Reading symbols"); }
void core_file_command(std::string_view, bool) { not_yet("Opening a core file"); }
void attach_command(std::string_view, bool) { not_yet("Attaching"); }
void directory_switch(std::string_view, bool) {}
void set_inferior_io_terminal(std::string_view) {}
void set_inferior_args_vector(const std::vector<std::string> &) {}
void discard_all_continuations() {}
void discard_all_intermediate_continuations() {}
bool current_thread_is_running() { return false; }
control_kind commands_from_control_command(std::string_view, const script_line &) {
  error(_("No breakpoints specified."));
}

value *read_var_value(symbol *, frame_info *) { not_yet("Reading variables"); }
bool symbol_read_needs_frame(symbol *) { return false; }
type *symbol_type(const symbol *) { not_yet("Symbols"); }
const char *symbol_print_name(const symbol *) { not_yet("Symbols"); }

int target_read_memory(CORE_ADDR, mutable_byte_span) { return 5; }
void write_memory(CORE_ADDR address, byte_span) { memory_error(5, address); }
void memory_error(int status, CORE_ADDR address) {
  if (status == 5) error(_("Cannot access memory at address %s"), hex_string(address));
  error(_("Error accessing memory address %s: %s."), hex_string(address),
        safe_strerror(status));
}
value *call_function_by_hand(value *, std::span<value *const>) {
  not_yet("Calling functions in the program");
}
void error_outside_object() { error(_("The value lies outside its object.")); }
const builtin_type_set *builtin_type(zoxarch *) { not_yet("The built-in types"); }
