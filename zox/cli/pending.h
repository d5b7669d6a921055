// What the command interpreter calls in modules that are still to be written.

#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pallum/bytes.h"
#include "zox/arch/regcache.h"
#include "zox/arch/reggroups.h"
#include "zox/arch/zoxarch.h"
#include "zox/breakpoint/bpstat.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/cli/script.h"
#include "zox/expr/evaluate.h"
#include "zox/frame/frame.h"
#include "zox/frame/register_values.h"
#include "zox/run/infcall.h"
#include "zox/run/infcmd.h"
#include "zox/run/infrun.h"
#include "zox/run/progspace.h"
#include "zox/run/terminal.h"
#include "zox/run/thread.h"
#include "zox/symtab/block.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/overlays.h"
#include "zox/symtab/source.h"
#include "zox/symtab/symfile.h"
#include "zox/symtab/symtab.h"
#include "zox/target/exec.h"
#include "zox/target/memory.h"
#include "zox/target/ptid.h"
#include "zox/target/target.h"
#include "zox/value/types/type.h"
#include "zox/value/value.h"

const char *language_word_break_characters();
void register_set_prefix();
void target_log_command(std::string_view line);
bool zox_has_a_terminal();
bool current_thread_is_running();
void disconnect_or_stop_tracing(bool from_tty);
void read_memory(CORE_ADDR, std::span<zox_byte>);
int target_write_memory(CORE_ADDR, std::span<const zox_byte>);
bool target_has_execution();
[[noreturn]] void noprocess();
extern zoxarch *target_zoxarch;
void exec_file_attach(std::string_view, bool);
void core_file_command(std::string_view, bool);
void attach_command(std::string_view, bool);
void set_inferior_io_terminal(std::string_view);
void set_inferior_args_vector(const std::vector<std::string> &);

// Architecture vector, registers and frames.
zoxarch *get_current_arch();
byte_order zoxarch_byte_order(zoxarch *arch);
int zoxarch_addr_bit(zoxarch *arch);
int zoxarch_ptr_bit(zoxarch *arch);
int zoxarch_short_bit(zoxarch *arch);
int zoxarch_int_bit(zoxarch *arch);
int zoxarch_long_bit(zoxarch *arch);
int zoxarch_long_long_bit(zoxarch *arch);
int zoxarch_float_bit(zoxarch *arch);
int zoxarch_double_bit(zoxarch *arch);
int zoxarch_long_double_bit(zoxarch *arch);
const floatformat_pair *zoxarch_float_format(zoxarch *arch);
const floatformat_pair *zoxarch_double_format(zoxarch *arch);
const floatformat_pair *zoxarch_long_double_format(zoxarch *arch);
/// -1 if the architecture has no register of that name.
int user_reg_map_name_to_regnum(zoxarch *arch, std::string_view name);
int zoxarch_num_regs(zoxarch *arch);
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

// Symbols.
/// Null if its address is unknown.
value *read_var_value(symbol *variable, frame_info *frame);
bool symbol_read_needs_frame(symbol *variable);

// Targets and inferior calls.
/// 0, or the error number of the failed read.
int target_read_memory(CORE_ADDR address, mutable_byte_span into);
void write_memory(CORE_ADDR address, byte_span bytes);
[[noreturn]] void memory_error(int status, CORE_ADDR address);
value *call_function_by_hand(value *function, std::span<value *const> arguments);

// Symbol tables' neighbours.
void clear_pc_function_cache();
void varobj_invalidate();
std::optional<std::string> objc_demangle(std::string_view mangled, int options);

// Symbols.
type *symbol_type(const symbol *variable);

// Symbol tables: C++ names.
/// The type that a class or namespace declares under `name`, or null.
type *cp_lookup_nested_type(type *parent, std::string_view name, const block *scope);
/// The class named by run-time type information, or null after a warning.
type *cp_lookup_rtti_type(std::string_view name, const block *scope);
enum domain_enum : uint8_t;
symbol *cp_lookup_symbol_nonlocal(std::string_view name, const char *linkage_name,
                                  const block *scope, domain_enum domain);
type *cp_lookup_transparent_type(std::string_view name);
std::optional<std::string> cp_class_name_from_physname(std::string_view physname);
/// The physical name of a method in the older mangling, rebuilt for a stub.
std::string zox_mangle_name(type *owner, int group, int index);

// Targets, inferiors and run control.
struct quv;
extern quv *core_quv;
/// The program file of the current program space, or null.
quv *current_program_space_exec_quv();
void default_print_registers_info(zoxarch *arch, ui_file *file, frame_info *frame, int regnum,
                                  int print_all);
int default_target_signal_from_host(zoxarch *arch, int signo);
int default_target_signal_to_host(zoxarch *arch, int ts);
struct address_space;
target_ops *current_target_ops();

// Symbol tables.
struct obj_section;
const block *block_superblock(const block *of);
CORE_ADDR block_start(const block *of);
symbol *block_function(const block *of);
/// The block that the address map of the blockvector at pc gives for an address (null for none),
/// or nothing when that blockvector has no map.
std::optional<const block *> block_in_address_map(CORE_ADDR pc, CORE_ADDR addr);
CORE_ADDR symbol_block_start(symbol *function);
CORE_ADDR symbol_block_end(symbol *function);
language symtab_language(const symtab *of);
CORE_ADDR msymbol_address(const minimal_symbol *msymbol);
const char *msymbol_linkage_name(const minimal_symbol *msymbol);
CORE_ADDR minimal_symbol_upper_bound(minimal_symbol *msymbol);
void displaced_step_dump_bytes(ui_file *file, std::span<const zox_byte> bytes);
