// Temporary bodies that let the command interpreter run before the modules above it exist.

#include "zox/cli/pending.h"

#include <unistd.h>

#include "zox/cli/completion.h"
#include "zox/cli/inferior_events.h"
#include "zox/cli/registration.h"
#include "zox/value/types/builtin_types.h"

struct expression {
  LONGEST constant;
};

LONGEST parse_and_eval_long(std::string_view text) {
  consume(text, "(");
  if (auto number = consume_integer(text, 0)) return *number;
  error("No symbol table is loaded.  Use the \"file\" command.");
}
std::shared_ptr<expression> parse_expression(std::string_view text) {
  return std::make_shared<expression>(parse_and_eval_long(text));
}
bool evaluate_condition(expression &e) { return e.constant; }
const char *language_word_break_characters() { return " \t\n!@#$%^&*()+=|~`}{[]\"';:?/>.<,-"; }
void bpstat_do_actions() {}
void target_log_command(std::string_view) {}
bool zox_has_a_terminal() { return isatty(0); }
void forget_cached_source_info() {}
void disconnect_or_stop_tracing(bool) {}
zoxarch *target_zoxarch;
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
bool value_is_lvalue(value *) { return false; }
CORE_ADDR value_address(value *) { return 0; }
std::span<const zox_byte> value_contents(value *) { return {}; }
void read_memory(CORE_ADDR, std::span<zox_byte>) { not_yet("Reading memory"); }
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

byte_order zoxarch_byte_order(zoxarch *) { return byte_order::big; }
bool zoxarch_integer_to_address_p(zoxarch *) { return false; }
CORE_ADDR zoxarch_integer_to_address(zoxarch *, type *, std::span<const zox_byte>) {
  not_yet("Converting integers to addresses");
}
const builtin_type_set *builtin_type(zoxarch *) { not_yet("The built-in types"); }
