// What the command interpreter calls in modules that are still to be written.

#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pallum/bytes.h"
#include "pallum/objalloc.h"
#include "opcodes/disassemble.h"
#include "zox/cli/script.h"
#include "zox/expr/evaluate.h"
#include "zox/lang/language.h"
#include "zox/value/printing.h"
#include "zox/output/printing.h"
#include "zox/value/types/type.h"
#include "zox/value/value.h"

control_kind commands_from_control_command(std::string_view args, const script_line &block);
void bpstat_do_actions();
void target_log_command(std::string_view line);
bool zox_has_a_terminal();
bool current_thread_is_running();
void forget_cached_source_info();
void disconnect_or_stop_tracing(bool from_tty);
void read_memory(CORE_ADDR, std::span<zox_byte>);
int target_write_memory(CORE_ADDR, std::span<const zox_byte>);
bool target_has_execution();
[[noreturn]] void noprocess();
extern zoxarch *target_zoxarch;
void exec_file_attach(std::string_view, bool);
void symbol_file_add_main(std::string_view, bool);
void core_file_command(std::string_view, bool);
void attach_command(std::string_view, bool);
void directory_switch(std::string_view, bool);
void set_inferior_io_terminal(std::string_view);
void set_inferior_args_vector(const std::vector<std::string> &);

// Architecture vector, registers and frames.
zoxarch *get_current_arch();
byte_order zoxarch_byte_order(zoxarch *arch);
bool zoxarch_bits_big_endian(zoxarch *arch);
int zoxarch_addr_bit(zoxarch *arch);
int zoxarch_ptr_bit(zoxarch *arch);
int zoxarch_short_bit(zoxarch *arch);
int zoxarch_int_bit(zoxarch *arch);
int zoxarch_long_bit(zoxarch *arch);
int zoxarch_long_long_bit(zoxarch *arch);
int zoxarch_float_bit(zoxarch *arch);
int zoxarch_double_bit(zoxarch *arch);
int zoxarch_long_double_bit(zoxarch *arch);
bool zoxarch_char_signed(zoxarch *arch);
const floatformat_pair *zoxarch_float_format(zoxarch *arch);
const floatformat_pair *zoxarch_double_format(zoxarch *arch);
const floatformat_pair *zoxarch_long_double_format(zoxarch *arch);
bool zoxarch_integer_to_address_p(zoxarch *arch);
CORE_ADDR zoxarch_integer_to_address(zoxarch *arch, type *integer, byte_span bytes);
/// -1 if the architecture has no register of that name.
int user_reg_map_name_to_regnum(zoxarch *arch, std::string_view name);
int zoxarch_num_regs(zoxarch *arch);
CORE_ADDR zoxarch_addr_bits_remove(zoxarch *arch, CORE_ADDR address);
int zoxarch_print_insn(zoxarch *arch, CORE_ADDR address, disassemble_info &info);
/// The resume address of the selected frame.
std::optional<CORE_ADDR> selected_frame_pc();
/// Whether a function of that type returns such a value in registers.
bool zoxarch_returns_in_registers(zoxarch *arch, type *function, type *returned);
int zoxarch_num_pseudo_regs(zoxarch *arch);
type *register_type(zoxarch *arch, int regnum);
/// Null if the frame does not have it.
value *value_of_register(int regnum, frame_info *frame);
frame_info *get_selected_frame(const char *message);
frame_info *deprecated_safe_get_selected_frame();
bool has_stack_frames();
frame_info *frame_find_by_id(const frame_id &id);
frame_id get_frame_id(frame_info *frame);
void reinit_frame_cache();
void select_frame(frame_info *frame);
void put_frame_register_bytes(frame_info *frame, int regnum, LONGEST offset, byte_span bytes);
void get_frame_register_bytes(frame_info *frame, int regnum, LONGEST offset,
                              mutable_byte_span bytes);
value *get_frame_register_value(frame_info *frame, int regnum);

// Symbols and object files.
enum domain_enum : uint8_t { UNDEF_DOMAIN, VAR_DOMAIN, STRUCT_DOMAIN, LABEL_DOMAIN };
symbol *lookup_symbol(std::string_view name, const block *scope, domain_enum domain,
                      bool *is_a_field_of_this);
bool symbol_is_typedef(const symbol *sym);
bool symbol_is_function(const symbol *sym);
/// Of address class LOC_CONST, LOC_REGISTER or LOC_CONST_BYTES.
bool symbol_is_register_or_constant(const symbol *sym);
/// Nonzero while partial symbol tables are being expanded.
extern int currently_reading_symtab;
objalloc &objfile_obstack(objfile *file);
zoxarch *get_objfile_arch(objfile *file);
/// Null if its address is unknown.
value *read_var_value(symbol *variable, frame_info *frame);
bool symbol_read_needs_frame(symbol *variable);
type *symbol_type(const symbol *variable);
const char *symbol_print_name(const symbol *variable);

frame_info *block_innermost_frame(const block *scope);
/// The name of the function whose block this is, unless it is inlined; else null.
const char *block_function_name(const block *scope);
const char *frame_register_name(frame_info *frame, int regnum);
symbol *get_frame_function(frame_info *frame);
/// A local of the function's own block, or null.
symbol *lookup_frame_function_local(symbol *function, std::string_view name);
struct msymbol_facts {
  objfile *file;
  CORE_ADDR address;
  bool is_code, is_data, thread_local_section;
};
msymbol_facts minimal_symbol_facts(minimal_symbol *msymbol);
minimal_symbol *lookup_minimal_symbol(std::string_view name);
/// The block in which the last `lookup_symbol` found its symbol.
extern const block *block_found;
/// What is known of the symbols near an address: the nearest linker symbol at or before it,
/// and the function whose block holds it.  Names are null where there is none.
struct address_symbols {
  const char *msymbol_name = nullptr;
  const char *msymbol_demangled = nullptr;
  CORE_ADDR msymbol_address = 0;
  const char *function_name = nullptr;
  const char *function_demangled = nullptr;
  CORE_ADDR function_start = 0;
};
address_symbols symbols_near_address(CORE_ADDR address);
/// The source file and line of a code address; a null file if none is known.
struct address_line {
  const char *filename = nullptr;
  int line = 0;
};
address_line find_address_line(CORE_ADDR address);
bool contained_in(const block *inner, const block *outer);
/// The address of the linker's symbol of that name.
std::optional<CORE_ADDR> lookup_minimal_symbol_address(std::string_view name);
CORE_ADDR block_start(const block *scope);
/// The innermost block of the selected frame, and its address; null without frames.
const block *get_selected_block(CORE_ADDR *pc);
/// The static block of the current source file, and its address; null if there is none.
const block *current_source_static_block(CORE_ADDR *pc);
/// The language of the selected frame; unknown without one.
language get_frame_language();
/// Chooses the language from the program's main file.
void set_initial_language();

// Targets and inferior calls.
/// 0, or the error number of the failed read.
int target_read_memory(CORE_ADDR address, mutable_byte_span into);
void write_memory(CORE_ADDR address, byte_span bytes);
[[noreturn]] void memory_error(int status, CORE_ADDR address);
CORE_ADDR target_translate_tls_address(objfile *file, CORE_ADDR offset);
/// The bounds of a dimension of a Fortran array.
LONGEST f77_get_lowerbound(type *array);
LONGEST f77_get_upperbound(type *array);
value *call_function_by_hand(value *function, std::span<value *const> arguments);
