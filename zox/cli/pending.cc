// Temporary bodies that let the command interpreter run before the modules above it exist.

#include "zox/cli/pending.h"

#include <unistd.h>

#include "zox/cli/completion.h"
#include "zox/cli/inferior_events.h"
#include "zox/cli/registration.h"
#include "zox/arch/zoxarch.h"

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

quv *core_quv;
quv *current_program_space_exec_quv() { return nullptr; }
void default_print_registers_info(zoxarch *, ui_file *, frame_info *, int, int) {
  not_yet("Printing registers");
}
int default_memory_insert_breakpoint(zoxarch *, bp_target_info *) { not_yet("Breakpoints"); }
int default_memory_remove_breakpoint(zoxarch *, bp_target_info *) { not_yet("Breakpoints"); }
int default_target_signal_from_host(zoxarch *, int signo) { return signo; }
int default_target_signal_to_host(zoxarch *, int ts) { return ts; }
ptid inferior_ptid;
const ptid null_ptid{};
const ptid minus_one_ptid{-1, 0, 0};
bool ptid_equal(const ptid &a, const ptid &b) {
  return a.pid == b.pid && a.lwp == b.lwp && a.tid == b.tid;
}
bool ptid_is_pid(const ptid &id) {
  return !ptid_equal(id, minus_one_ptid) && !ptid_equal(id, null_ptid) && id.lwp == 0 &&
         id.tid == 0;
}
void target_fetch_registers(regcache *, int) { not_yet("Fetching registers"); }
void target_store_registers(regcache *, int) { not_yet("Storing registers"); }
void target_prepare_to_store(regcache *) {}
zoxarch *target_thread_architecture(const ptid &) { return target_zoxarch; }
address_space *target_thread_address_space(const ptid &) {
  static int the_space;
  return reinterpret_cast<address_space *>(&the_space);
}
bool target_has_registers() { return false; }
bool target_has_stack() { return false; }
bool target_has_memory() { return false; }
bool is_exited(const ptid &) { return false; }
bool is_executing(const ptid &) { return false; }
int target_read_memory(CORE_ADDR, std::span<zox_byte>) { return 5; }
regcache *get_inferior_thread_state_regcache(inferior_thread_state *) {
  not_yet("Calling functions");
}
void discard_inferior_thread_state(inferior_thread_state *) {}
void restore_inferior_thread_state(inferior_thread_state *) {}
program_space *current_program_space;
void write_memory(CORE_ADDR, std::span<const zox_byte>) { not_yet("Writing memory"); }
target_ops *current_target_ops() { return nullptr; }
bool entry_point_address_query(CORE_ADDR *) { return false; }
const block *block_for_pc(CORE_ADDR) { return nullptr; }
const block *block_for_pc_sect(CORE_ADDR, obj_section *) { return nullptr; }
bool contained_in(const block *inner, const block *outer) { return inner == outer; }
const block *block_superblock(const block *) { return nullptr; }
bool block_inlined_p(const block *) { return false; }
CORE_ADDR block_start(const block *) { return 0; }
symbol *block_function(const block *) { return nullptr; }
symbol *block_linkage_function(const block *) { return nullptr; }
std::optional<const block *> block_in_address_map(CORE_ADDR, CORE_ADDR) { return std::nullopt; }
CORE_ADDR symbol_block_start(symbol *) { return 0; }
CORE_ADDR symbol_block_end(symbol *) { return 0; }
const char *symbol_linkage_name(symbol *) { return nullptr; }
symtab *find_pc_symtab(CORE_ADDR) { return nullptr; }
language symtab_language(const symtab *) { return language_unknown; }
obj_section *find_pc_section(CORE_ADDR) { return nullptr; }
obj_section *find_pc_mapped_section(CORE_ADDR) { return nullptr; }
minimal_symbol *lookup_minimal_symbol_by_pc(CORE_ADDR) { return nullptr; }
minimal_symbol *lookup_minimal_symbol_by_pc_section(CORE_ADDR, obj_section *) { return nullptr; }
minimal_symbol *lookup_minimal_symbol(const char *, const char *, objfile *) { return nullptr; }
CORE_ADDR msymbol_address(const minimal_symbol *) { return 0; }
const char *msymbol_linkage_name(const minimal_symbol *) { return nullptr; }
CORE_ADDR minimal_symbol_upper_bound(minimal_symbol *) { return 0; }
objfile *symfile_objfile;
const char *main_name() { return "main"; }
bool debug_displaced;
void displaced_step_dump_bytes(ui_file *, std::span<const zox_byte>) {}
CORE_ADDR entry_point_address() { error(_("No executable file specified.")); }
