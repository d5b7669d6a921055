// Temporary bodies that let the command interpreter run before the modules above it exist.

#include "zox/cli/pending.h"

#include <unistd.h>

#include "zox/cli/completion.h"
#include "zox/cli/inferior_events.h"
#include "zox/cli/registration.h"
#include "zox/output/printing.h"
#include "zox/lang/cp_abi.h"
#include "zox/lang/language.h"
#include "zox/value/target_float.h"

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

[[noreturn]] static void not_yet(const char *what) { error(_("%s is not available yet."), what); }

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

struct zoxarch {};
static zoxarch placeholder_arch;
zoxarch *get_current_arch() { return &placeholder_arch; }
byte_order zoxarch_byte_order(zoxarch *) { return byte_order::big; }
bool zoxarch_bits_big_endian(zoxarch *) { return true; }
int zoxarch_addr_bit(zoxarch *) { return 32; }
int zoxarch_ptr_bit(zoxarch *) { return 32; }
int zoxarch_short_bit(zoxarch *) { return 16; }
int zoxarch_int_bit(zoxarch *) { return 32; }
int zoxarch_long_bit(zoxarch *) { return 32; }
int zoxarch_long_long_bit(zoxarch *) { return 64; }
int zoxarch_float_bit(zoxarch *) { return 32; }
int zoxarch_double_bit(zoxarch *) { return 64; }
int zoxarch_long_double_bit(zoxarch *) { return 128; }
bool zoxarch_char_signed(zoxarch *) { return true; }
const floatformat_pair *zoxarch_float_format(zoxarch *) { return &floatformats_ieee_single; }
const floatformat_pair *zoxarch_double_format(zoxarch *) { return &floatformats_ieee_double; }
const floatformat_pair *zoxarch_long_double_format(zoxarch *) {
  return &floatformats_ibm_long_double;
}
bool zoxarch_integer_to_address_p(zoxarch *) { return true; }
CORE_ADDR zoxarch_integer_to_address(zoxarch *, type *integer, byte_span bytes) {
  return extract_signed_integer(bytes.first(integer->length), byte_order::big);
}
int user_reg_map_name_to_regnum(zoxarch *, std::string_view) { return -1; }
int zoxarch_num_regs(zoxarch *) { return 0; }
int zoxarch_num_pseudo_regs(zoxarch *) { return 0; }
type *register_type(zoxarch *, int) { not_yet("Reading registers"); }
value *value_of_register(int, frame_info *) { return nullptr; }
frame_info *get_selected_frame(const char *message) {
  error("%s", message ? message : _("No stack."));
}
frame_info *deprecated_safe_get_selected_frame() { return nullptr; }
bool has_stack_frames() { return false; }
frame_info *frame_find_by_id(const frame_id &) { return nullptr; }
frame_id get_frame_id(frame_info *) { return null_frame_id; }
void reinit_frame_cache() {}
void select_frame(frame_info *) {}
void put_frame_register_bytes(frame_info *, int, LONGEST, byte_span) {
  not_yet("Writing registers");
}
void get_frame_register_bytes(frame_info *, int, LONGEST, mutable_byte_span) {
  not_yet("Reading registers");
}
value *get_frame_register_value(frame_info *, int) { not_yet("Reading registers"); }

symbol *lookup_symbol(std::string_view, const block *, domain_enum, bool *is_a_field_of_this) {
  if (is_a_field_of_this) *is_a_field_of_this = false;
  return nullptr;
}
bool symbol_is_typedef(const symbol *) { return false; }
bool symbol_is_function(const symbol *) { return false; }
int currently_reading_symtab;
objalloc &objfile_obstack(objfile *) { not_yet("Object files"); }
zoxarch *get_objfile_arch(objfile *) { return &placeholder_arch; }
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
ULONGEST extract_unsigned_integer(byte_span bytes, byte_order order) {
  if (bytes.size() > 8) error(_("That operation is not available on integers of more than 8 bytes."));
  return load_unsigned(bytes, order);
}
LONGEST extract_signed_integer(byte_span bytes, byte_order order) {
  return sign_extend(extract_unsigned_integer(bytes, order), bytes.size() * 8);
}
void store_unsigned_integer(mutable_byte_span bytes, byte_order order, ULONGEST number) {
  store_unsigned(bytes, number, order);
}
void store_signed_integer(mutable_byte_span bytes, byte_order order, LONGEST number) {
  store_unsigned(bytes, number, order);
}
CORE_ADDR extract_typed_address(byte_span bytes, type *pointer) {
  return extract_signed_integer(bytes.first(pointer->length), byte_order::big);
}
void store_typed_address(mutable_byte_span bytes, type *pointer, CORE_ADDR address) {
  store_unsigned(bytes.first(pointer->length), address, byte_order::big);
}
void error_outside_object() { error(_("The value lies outside its object.")); }
bool frame_id_p(const frame_id &id) { return id.stack_addr.has_value(); }
language get_frame_language() { return language_unknown; }
void set_initial_language() { set_language(language_c); }
symbol *basic_lookup_symbol_nonlocal(std::string_view, const char *, const block *, domain_enum) {
  return nullptr;
}
std::vector<std::string> default_make_symbol_completion_list(std::string_view, std::string_view) {
  return {};
}
frame_info *block_innermost_frame(const block *) { return nullptr; }
const char *block_function_name(const block *) { return nullptr; }
const char *frame_register_name(frame_info *, int) { return nullptr; }
symbol *get_frame_function(frame_info *) { return nullptr; }
symbol *lookup_frame_function_local(symbol *, std::string_view) { return nullptr; }
std::optional<run_time_type> value_rtti_type(value *) { return std::nullopt; }
unsigned cplus_method_ptr_size(type *method) { return 2 * zoxarch_ptr_bit(get_type_arch(method)) / 8; }
std::optional<CORE_ADDR> lookup_minimal_symbol_address(std::string_view) { return std::nullopt; }
bool zoxarch_returns_in_registers(zoxarch *, type *, type *) { return true; }
std::optional<LONGEST> baseclass_offset(type *derived, int index, byte_span, CORE_ADDR) {
  const field &base = check_typedef(derived)->fields()[index];
  if (base.virtual_base) return std::nullopt;
  return base.bitpos / 8;
}
void cplus_make_method_ptr(type *pointer, mutable_byte_span contents, CORE_ADDR address_or_index,
                           bool) {
  std::fill(contents.begin(), contents.end(), 0);
  store_unsigned(contents.first(pointer->length / 2), address_or_index, byte_order::big);
}
value *value_virtual_fn_field(value *&, const fn_field &, type *) {
  not_yet("Calling virtual functions");
}
bool is_operator_name(std::string_view name) { return name.starts_with("operator"); }
msymbol_facts minimal_symbol_facts(minimal_symbol *) { not_yet("Minimal symbols"); }
minimal_symbol *lookup_minimal_symbol(std::string_view) { return nullptr; }
const block *block_found;
CORE_ADDR block_start(const block *) { return 0; }
const block *get_selected_block(CORE_ADDR *) { return nullptr; }
const block *current_source_static_block(CORE_ADDR *) { return nullptr; }
bool symbol_is_register_or_constant(const symbol *) { return false; }
CORE_ADDR target_translate_tls_address(objfile *, CORE_ADDR) {
  not_yet("Thread-local variables");
}
LONGEST f77_get_lowerbound(type *array) {
  return get_discrete_bounds(check_typedef(array)->index_type()).value_or(discrete_bounds{}).low;
}
LONGEST f77_get_upperbound(type *array) {
  return get_discrete_bounds(check_typedef(array)->index_type()).value_or(discrete_bounds{}).high;
}
address_symbols symbols_near_address(CORE_ADDR) { return {}; }
address_line find_address_line(CORE_ADDR) { return {}; }
bool contained_in(const block *inner, const block *outer) { return outer && inner == outer; }
CORE_ADDR zoxarch_addr_bits_remove(zoxarch *, CORE_ADDR address) { return address; }
int zoxarch_print_insn(zoxarch *, CORE_ADDR address, disassemble_info &info) {
  info.target_arch = quv_arch_mips;
  disassemble_init_for_target(info);
  return print_insn_big_mips(address, info);
}
std::optional<CORE_ADDR> selected_frame_pc() { return std::nullopt; }
std::optional<ULONGEST> extract_long_unsigned_integer(byte_span bytes, byte_order order) {
  const size_t size = bytes.size();
  for (size_t i = 0; i + 8 < size; ++i)
    if (bytes[order == byte_order::big ? i : size - 1 - i] != 0) return std::nullopt;
  return load_unsigned(order == byte_order::big ? bytes.last(std::min<size_t>(size, 8))
                                                : bytes.first(std::min<size_t>(size, 8)),
                       order);
}
value *cplus_method_ptr_to_value(value *&, value *) {
  not_yet("Calling through pointers to member functions");
}
