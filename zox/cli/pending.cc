// Temporary bodies that let the command interpreter run before the modules above it exist.

#include "zox/cli/pending.h"

#include <unistd.h>

#include "zox/cli/completion.h"
#include "zox/cli/inferior_events.h"
#include "zox/cli/registration.h"
#include "zox/output/printing.h"
#include "zox/value/target_float.h"
#include "zox/value/types/builtin_types.h"
#include "zox/arch/target_integers.h"
#include "zox/arch/zoxarch.h"
#include "zox/frame/frame.h"
#include "zox/lang/language.h"
#include "zox/run/progspace.h"
#include "zox/run/thread.h"
#include "zox/symtab/addrmap.h"
#include "zox/symtab/block.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/overlays.h"
#include "zox/symtab/symtab.h"
#include "zox/target/memory.h"
#include "zox/target/ptid.h"
#include "zox/target/target.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/readers/dwarf/sections.h"
#include "zox/run/infcall.h"
#include "zox/run/inferior.h"
#include "zox/value/printing.h"
#include "zox/value/types/type_factory.h"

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
CORE_ADDR value_address(const value *of) { return of->address + of->offset; }
byte_span value_contents(value *of) { return value_contents_all(of); }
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

// What frames and registers use of the values, symbol tables and targets.

namespace {

/// Every value made here, until the chain is swept.
std::vector<std::unique_ptr<value>> &pending_values() {
  static std::vector<std::unique_ptr<value>> values;
  return values;
}

value *pending_new_value(type *of, bool lazy) {
  auto made = std::make_unique<value>();
  made->type = of;
  made->enclosing_type = of;
  made->lazy = lazy;
  made->contents.resize(of->length);
  pending_values().push_back(std::move(made));
  return pending_values().back().get();
}

}  // namespace

value *allocate_value_lazy(type *of) { return pending_new_value(of, true); }
value *allocate_value(type *of) { return pending_new_value(of, false); }
value *value_zero(type *of, lval_type lval) {
  value *made = allocate_value(of);
  made->lval = lval;
  return made;
}
mutable_byte_span value_contents_raw(value *of) { return of->contents; }
mutable_byte_span value_contents_all_raw(value *of) { return of->contents; }
byte_span value_contents_all(value *of) {
  if (of->lazy) value_fetch_lazy(of);
  return of->contents;
}
value *value_at_lazy(type *of, CORE_ADDR address) {
  value *made = allocate_value_lazy(of);
  made->lval = lval_memory;
  made->address = address;
  return made;
}
void value_fetch_lazy(value *lazy) {
  if (lazy->lval == lval_memory) {
    read_memory(value_address(lazy), lazy->contents);
  } else if (lazy->lval == lval_register) {
    frame_info *frame = frame_find_by_id(lazy->frame_id);
    if (frame == nullptr) error(_("Value of register variable not available."));
    value *fetched = get_frame_register_value(frame, lazy->regnum);
    byte_span bytes = value_contents_all(fetched);
    std::copy_n(bytes.begin(), std::min(bytes.size(), lazy->contents.size()),
                lazy->contents.begin());
    lazy->optimized_out = fetched->optimized_out;
  }
  lazy->lazy = false;
}
held_value::held_value(value *held) : held_(held) {}
held_value::~held_value() {}
held_value release_value(value *released) { return held_value(released); }
LONGEST unpack_long(type *of, byte_span bytes) {
  bytes = bytes.first(of->length);
  return of->is_unsigned() ? LONGEST(extract_unsigned_integer(bytes, type_byte_order(of)))
                           : extract_signed_integer(bytes, type_byte_order(of));
}
CORE_ADDR value_as_address(value *of) { return unpack_long(of->type, value_contents(of)); }
void pack_long(mutable_byte_span bytes, type *of, LONGEST number) {
  store_signed_integer(bytes.first(of->length), type_byte_order(of), number);
}
type *check_typedef(type *given) { return given; }
zoxarch *get_type_arch(const type *of) { return of->main->owner_arch; }
byte_order type_byte_order(const type *of) { return zoxarch_byte_order(get_type_arch(of)); }

const builtin_type_set *builtin_type(zoxarch *arch) {
  static std::vector<std::pair<zoxarch *, std::unique_ptr<builtin_type_set>>> sets;
  for (auto &[owner, set] : sets)
    if (owner == arch) return set.get();
  sets.emplace_back(arch, std::make_unique<builtin_type_set>(arch));
  return sets.back().second.get();
}

static type *pending_type(zoxarch *arch, type_code code, unsigned length, const char *name,
                          unsigned flags = 0, const floatformat_pair *formats = nullptr) {
  auto *main = new main_type;
  main->code = code;
  main->name = name;
  main->owner_arch = arch;
  main->flags = flags;
  main->floatformats = formats;
  auto *made = new type;
  made->main = main;
  made->length = length;
  made->type_chain = made;
  return made;
}

builtin_type_set::builtin_type_set(zoxarch *arch) {
  bt_void = pending_type(arch, TYPE_CODE_VOID, 1, "void");
  bt_int0 = pending_type(arch, TYPE_CODE_INT, 0, "int0_t");
  bt_int8 = pending_type(arch, TYPE_CODE_INT, 1, "int8_t");
  bt_uint8 = pending_type(arch, TYPE_CODE_INT, 1, "uint8_t", TYPE_FLAG_UNSIGNED);
  bt_int16 = pending_type(arch, TYPE_CODE_INT, 2, "int16_t");
  bt_uint16 = pending_type(arch, TYPE_CODE_INT, 2, "uint16_t", TYPE_FLAG_UNSIGNED);
  bt_int32 = pending_type(arch, TYPE_CODE_INT, 4, "int32_t");
  bt_uint32 = pending_type(arch, TYPE_CODE_INT, 4, "uint32_t", TYPE_FLAG_UNSIGNED);
  bt_int64 = pending_type(arch, TYPE_CODE_INT, 8, "int64_t");
  bt_uint64 = pending_type(arch, TYPE_CODE_INT, 8, "uint64_t", TYPE_FLAG_UNSIGNED);
  bt_int128 = pending_type(arch, TYPE_CODE_INT, 16, "int128_t");
  bt_uint128 = pending_type(arch, TYPE_CODE_INT, 16, "uint128_t", TYPE_FLAG_UNSIGNED);
  bt_char = pending_type(arch, TYPE_CODE_INT, 1, "char", TYPE_FLAG_NOSIGN);
  bt_short = pending_type(arch, TYPE_CODE_INT, zoxarch_short_bit(arch) / 8, "short");
  bt_int = pending_type(arch, TYPE_CODE_INT, zoxarch_int_bit(arch) / 8, "int");
  bt_long = pending_type(arch, TYPE_CODE_INT, zoxarch_long_bit(arch) / 8, "long");
  bt_long_long = pending_type(arch, TYPE_CODE_INT, zoxarch_long_long_bit(arch) / 8, "long long");
  bt_float = pending_type(arch, TYPE_CODE_FLT, zoxarch_float_bit(arch) / 8, "float", 0,
                          zoxarch_float_format(arch));
  bt_double = pending_type(arch, TYPE_CODE_FLT, zoxarch_double_bit(arch) / 8, "double", 0,
                           zoxarch_double_format(arch));
  bt_long_double = pending_type(arch, TYPE_CODE_FLT, zoxarch_long_double_bit(arch) / 8,
                                "long double", 0, zoxarch_long_double_format(arch));
  type *function = pending_type(arch, TYPE_CODE_FUNC, 1, nullptr);
  function->main->target_type = bt_void;
  bt_data_pointer = pending_type(arch, TYPE_CODE_PTR, zoxarch_ptr_bit(arch) / 8, nullptr,
                                 TYPE_FLAG_UNSIGNED);
  bt_data_pointer->main->target_type = bt_void;
  bt_code_pointer = pending_type(arch, TYPE_CODE_PTR, zoxarch_ptr_bit(arch) / 8, nullptr,
                                 TYPE_FLAG_UNSIGNED);
  bt_code_pointer->main->target_type = function;
}

const language_defn *current_language;
enum language_mode language_mode = language_mode_auto;
language set_language(language id) { return id; }

block *block_for_pc(CORE_ADDR) { return nullptr; }
block *block_for_pc_sect(CORE_ADDR, obj_section *) { return nullptr; }
blockvector *blockvector_for_pc(CORE_ADDR, block **) { return nullptr; }
bool block_inlined_p(const block *b) { return b->function != nullptr && b->function->is_inlined; }
symbol *block_linkage_function(const block *) { return nullptr; }
bool contained_in(const block *a, const block *b) { return a == b; }
void *addrmap_find(const addrmap *, CORE_ADDR) { return nullptr; }
symtab *find_pc_symtab(CORE_ADDR) { return nullptr; }
obj_section *find_pc_section(CORE_ADDR) { return nullptr; }
obj_section *find_pc_mapped_section(CORE_ADDR) { return nullptr; }
CORE_ADDR obj_section_endaddr(const obj_section *) { return 0; }
minimal_symbol *lookup_minimal_symbol_by_pc(CORE_ADDR) { return nullptr; }
minimal_symbol *lookup_minimal_symbol_by_pc_section(CORE_ADDR, obj_section *) { return nullptr; }
minimal_symbol *lookup_minimal_symbol(std::string_view, const char *, objfile *) { return nullptr; }
objfile *msymbol_objfile(const minimal_symbol *) { return nullptr; }
objfile *symfile_objfile;
const char *main_name() { return "main"; }
bool entry_point_address_query(CORE_ADDR *) { return false; }
CORE_ADDR entry_point_address() { error(_("No executable file specified.")); }

ptid inferior_ptid;
target_ops current_target;
program_space *current_program_space;
quv *core_quv;
int debug_displaced;
bool is_exited(ptid) { return false; }
bool is_executing(ptid) { return false; }
bool target_has_memory_1() { return false; }
bool target_has_stack_1() { return false; }
bool target_has_registers_1() { return false; }
void target_fetch_registers(regcache *, int) { not_yet("Reading registers"); }
void target_store_registers(regcache *, int) { not_yet("Writing registers"); }
void target_prepare_to_store(regcache *) {}
address_space *target_thread_address_space(ptid) {
  static int the_space;
  return reinterpret_cast<address_space *>(&the_space);
}
zoxarch *target_thread_architecture(ptid) { return target_zoxarch; }
int default_memory_insert_breakpoint(zoxarch *, bp_placement *) { not_yet("Breakpoints"); }
int default_memory_remove_breakpoint(zoxarch *, bp_placement *) { not_yet("Breakpoints"); }
void default_print_registers_info(zoxarch *, ui_file *, frame_info *, int, int) {
  not_yet("Printing registers");
}
target_signal default_target_signal_from_host(zoxarch *, int signo) {
  return static_cast<target_signal>(signo);
}
int default_target_signal_to_host(zoxarch *, target_signal ts) { return ts; }
void displaced_step_dump_bytes(ui_file *, std::span<const zox_byte>) {}
void register_remote_g_packet_guess(zoxarch *, int, const target_desc *) {}
type *arch_composite_type(zoxarch *, const char *, type_code) { not_yet("Composite types"); }
void append_composite_type_field(type *, const char *, type *) { not_yet("Composite types"); }
type *arch_float_type(zoxarch *, int, const char *, const floatformat_pair *) {
  not_yet("Floating-point types");
}
type *init_vector_type(type *, int) { not_yet("Vector types"); }
value_print_options get_formatted_print_options(int) { return {}; }
void print_scalar_formatted(byte_span contents, type *, const value_print_options &, int,
                            ui_file *stream) {
  fprintf_filtered(stream, "0x");
  for (zox_byte byte : contents) fprintf_filtered(stream, "%02x", byte);
}
std::optional<long double> unpack_double(type *, byte_span) { return std::nullopt; }
objfile_range all_objfiles(program_space *) { return objfile_range(nullptr); }
const char *obj_section_name(const obj_section *) { return ""; }
bool in_plt_section(CORE_ADDR, const char *) { return false; }
CORE_ADDR find_solib_trampoline_target(frame_info *, CORE_ADDR) { return 0; }
CORE_ADDR skip_prologue_using_sal(zoxarch *, CORE_ADDR) { return 0; }
dwarf2_frame_section dwarf2_get_section_info(objfile *, std::string_view) { return {}; }
inferior *current_inferior() {
  static inferior the_inferior;
  return &the_inferior;
}
breakpoint_here breakpoint_here_p(address_space *, CORE_ADDR) { return no_breakpoint_here; }
CORE_ADDR find_function_addr(value *, type **) { not_yet("Calling functions"); }
const target_desc *target_read_description(target_ops *) { return nullptr; }
std::optional<std::string> target_read_stralloc(target_ops *, target_object, const char *) {
  return std::nullopt;
}
