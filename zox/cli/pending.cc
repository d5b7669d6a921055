// Temporary bodies that let the command interpreter run before the modules above it exist.

#include "zox/cli/pending.h"

#include <iconv.h>
#include <unistd.h>

#include "zox/arch/target_desc.h"
#include "zox/arch/zoxarch.h"
#include <cerrno>

#include "zox/cli/completion.h"
#include "zox/cli/inferior_events.h"
#include "zox/cli/registration.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/value/target_float.h"
#include "zox/value/types/builtin_types.h"
#include "zox/arch/regcache.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/number_text.h"
#include "zox/expr/expression.h"
#include "zox/frame/function_of_pc.h"
#include "zox/lang/cp_abi.h"
#include "zox/lang/language.h"
#include "zox/run/progspace.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/symtab/block.h"
#include "zox/symtab/minsyms.h"
#include "zox/target/exec.h"
#include "zox/target/target.h"
#include "zox/value/convenience.h"
#include "zox/value/printing.h"
#include "zox/value/type_print.h"
#include "zox/output/printing.h"
#include "zox/value/target_float.h"
#include "zox/value/types/builtin_types.h"

void bpstat_do_actions() {}
void target_log_command(std::string_view) {}
bool zox_has_a_terminal() { return isatty(0); }
void disconnect_or_stop_tracing(bool) {}
bool exec_done_display_p;
void do_all_continuations() {}

[[noreturn]] static void not_yet(const char *what) { error(_("%s is not available yet."), what); }

void read_memory(CORE_ADDR address, std::span<zox_byte>) { memory_error(5, address); }
int target_write_memory(CORE_ADDR, std::span<const zox_byte>) { not_yet("Writing memory"); }
bool target_has_execution() { return false; }
void noprocess() { error(_("The program is not being run.")); }
void exec_file_attach(std::string_view, bool) { not_yet("Opening an executable"); }
void core_file_command(std::string_view, bool) { not_yet("Opening a core file"); }
void attach_command(std::string_view, bool) { not_yet("Attaching"); }
void set_inferior_io_terminal(std::string_view) {}
void set_inferior_args_vector(const std::vector<std::string> &) {}
void discard_all_continuations() {}
void discard_all_intermediate_continuations() {}
bool current_thread_is_running() { return false; }
control_kind commands_from_control_command(std::string_view, const script_line &) {
  error(_("No breakpoints specified."));
}

int user_reg_map_name_to_regnum(zoxarch *, std::string_view) { return -1; }
void put_frame_register_bytes(frame_info *, int, LONGEST, byte_span) {
  not_yet("Writing registers");
}
void get_frame_register_bytes(frame_info *, int, LONGEST, mutable_byte_span) {
  not_yet("Reading registers");
}

value *read_var_value(symbol *, frame_info *) { not_yet("Reading variables"); }
bool symbol_read_needs_frame(symbol *) { return false; }

void memory_error(int status, CORE_ADDR address) {
  if (status == 5) error(_("Cannot access memory at address %s"), hex_string(address));
  error(_("Error accessing memory address %s: %s."), hex_string(address), safe_strerror(status));
}
value *call_function_by_hand(value *, std::span<value *const>) {
  not_yet("Calling functions in the program");
}
void error_outside_object() { error(_("The value lies outside its object.")); }
type *cp_lookup_nested_type(type *, std::string_view, const block *) { return nullptr; }
type *cp_lookup_rtti_type(std::string_view, const block *) { return nullptr; }
symbol *cp_lookup_symbol_nonlocal(std::string_view, const char *, const block *, domain_enum) {
  return nullptr;
}
type *cp_lookup_transparent_type(std::string_view) { return nullptr; }
std::optional<std::string> cp_class_name_from_physname(std::string_view) { return std::nullopt; }
std::string zox_mangle_name(type *owner, int group, int index) {
  const char *physname = owner->fn_fieldlists()[group].fn_fields[index].physname;
  return physname ? physname : "";
}
quv *core_quv;
quv *current_program_space_exec_quv() { return nullptr; }
void default_print_registers_info(zoxarch *, ui_file *, frame_info *, int, int) {
  not_yet("Printing registers");
}
int default_memory_insert_breakpoint(zoxarch *, bp_placement *) { not_yet("Breakpoints"); }
int default_memory_remove_breakpoint(zoxarch *, bp_placement *) { not_yet("Breakpoints"); }
ptid inferior_ptid;
void target_fetch_registers(regcache *, int) { not_yet("Fetching registers"); }
void target_store_registers(regcache *, int) { not_yet("Storing registers"); }
void target_prepare_to_store(regcache *) {}
zoxarch *target_thread_architecture(ptid) { return target_zoxarch; }
address_space *target_thread_address_space(ptid) {
  static int the_space;
  return reinterpret_cast<address_space *>(&the_space);
}
bool is_exited(ptid) { return false; }
bool is_executing(ptid) { return false; }
int target_read_memory(CORE_ADDR, std::span<zox_byte>) { return 5; }
regcache *get_inferior_thread_state_regcache(inferior_thread_state &) {
  not_yet("Calling functions");
}
void inferior_thread_state_deleter::operator()(inferior_thread_state *) const {}
void discard_inferior_thread_state(inferior_thread_state_up) {}
void restore_inferior_thread_state(inferior_thread_state_up) {}
void write_memory(CORE_ADDR address, std::span<const zox_byte>) { memory_error(5, address); }
target_ops *current_target_ops() { return nullptr; }
int debug_displaced;
void displaced_step_dump_bytes(ui_file *, std::span<const zox_byte>) {}
bool target_has_registers_1() { return false; }
bool target_has_stack_1() { return false; }
bool target_has_memory_1() { return false; }

// Values and types.

// Target descriptions.
const target_desc *target_current_description() { return nullptr; }
const quv_arch_info *tdesc_architecture(const target_desc *) { return nullptr; }
int tdesc_osabi(const target_desc *) { return 0; }
bool tdesc_compatible_p(const target_desc *, const quv_arch_info *) { return false; }
CORE_ADDR agent_expr_scope(const agent_expr *) { not_yet("Tracepoints"); }
void ax_reg(agent_expr *, int) { not_yet("Tracepoints"); }
void ax_const_l(agent_expr *, LONGEST) { not_yet("Tracepoints"); }
void ax_simple(agent_expr *, int) { not_yet("Tracepoints"); }
void agent_value_in_register(agent_value *, int) { not_yet("Tracepoints"); }
void agent_value_in_memory(agent_value *) { not_yet("Tracepoints"); }
CORE_ADDR target_translate_tls_address(objfile *, CORE_ADDR) {
  not_yet("Thread-local variables");
}

// Program spaces and the exec target.
static program_space first_program_space;
program_space *program_spaces = &first_program_space;
program_space *current_program_space = &first_program_space;
const char *krotarget = nullptr;
void exec_set_section_address(std::string_view, int, CORE_ADDR) {}
const char *get_exec_file(bool err) {
  if (err) error(_("No executable file specified.\nUse the \"file\" or \"exec-file\" command."));
  return nullptr;
}
void reopen_exec_file() {}
void target_load(std::string_view, bool) { not_yet("Loading"); }

// Architectures and frames.

// Languages, values and types.
std::optional<std::string> objc_demangle(std::string_view, int) { return std::nullopt; }
void set_cp_abi_as_auto_default(std::string_view) {}

// Breakpoints and variable objects.
void breakpoint_re_set() {}
void set_default_breakpoint(bool, program_space *, CORE_ADDR, symtab *, int) {}
void break_command(std::string_view, bool) { not_yet("Breakpoints"); }
void enable_overlay_breakpoints() {}
void disable_overlay_breakpoints() {}
void varobj_invalidate() {}

bool apply_val_pretty_printer(type *, byte_span, LONGEST, CORE_ADDR, ui_file *, int,
                              const value_print_options &, const language_defn *) {
  return false;
}
LONGEST f77_get_lowerbound(type *array) {
  return get_discrete_bounds(check_typedef(array)->index_type()).value_or(discrete_bounds{}).low;
}
LONGEST f77_get_upperbound(type *array) {
  return get_discrete_bounds(check_typedef(array)->index_type()).value_or(discrete_bounds{}).high;
}
language get_frame_language() {
  frame_info *frame = deprecated_safe_get_selected_frame();
  if (!frame) return language_unknown;
  symtab *file = find_pc_symtab(get_frame_address_in_block(frame));
  return file ? file->language : language_unknown;
}
