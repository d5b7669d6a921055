// What the command interpreter calls in modules that are still to be written.

#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zox/cli/script.h"

LONGEST parse_and_eval_long(std::string_view text);
CORE_ADDR parse_and_eval_address(std::string_view text);
value *parse_and_eval(std::string_view text);
bool value_is_lvalue(value *);
CORE_ADDR value_address(value *);
std::span<const zox_byte> value_contents(value *);
std::shared_ptr<expression> parse_expression(std::string_view text);
bool evaluate_condition(expression &);
const char *language_word_break_characters();
control_kind commands_from_control_command(std::string_view args, const script_line &block);
void bpstat_do_actions();
void register_set_prefix();
void target_log_command(std::string_view line);
bool zox_has_a_terminal();
bool current_thread_is_running();
void forget_cached_source_info();
void disconnect_or_stop_tracing(bool from_tty);
void read_memory(CORE_ADDR, std::span<zox_byte>);
int target_write_memory(CORE_ADDR, std::span<const zox_byte>);
bool target_has_execution();
[[noreturn]] void noprocess();
void exec_file_attach(std::string_view, bool);
void symbol_file_add_main(std::string_view, bool);
void core_file_command(std::string_view, bool);
void attach_command(std::string_view, bool);
void directory_switch(std::string_view, bool);
void set_inferior_io_terminal(std::string_view);
void set_inferior_args_vector(const std::vector<std::string> &);

// Targets, inferiors and run control.
struct quv;
struct bp_target_info;
extern quv *core_quv;
/// The program file of the current program space, or null.
quv *current_program_space_exec_quv();
void default_print_registers_info(zoxarch *arch, ui_file *file, frame_info *frame, int regnum,
                                  int print_all);
int default_memory_insert_breakpoint(zoxarch *arch, bp_target_info *bp_tgt);
int default_memory_remove_breakpoint(zoxarch *arch, bp_target_info *bp_tgt);
int default_target_signal_from_host(zoxarch *arch, int signo);
int default_target_signal_to_host(zoxarch *arch, int ts);
struct address_space;
struct ptid {
  int pid = 0;
  long lwp = 0;
  long tid = 0;
};
extern ptid inferior_ptid;
extern const ptid null_ptid, minus_one_ptid;
bool ptid_equal(const ptid &a, const ptid &b);
bool ptid_is_pid(const ptid &id);
void target_fetch_registers(regcache *cache, int regnum);
void target_store_registers(regcache *cache, int regnum);
void target_prepare_to_store(regcache *cache);
zoxarch *target_thread_architecture(const ptid &thread);
address_space *target_thread_address_space(const ptid &thread);
bool target_has_registers();
bool target_has_stack();
bool target_has_memory();
bool is_exited(const ptid &thread);
bool is_executing(const ptid &thread);
/// 0, or an error number when fewer bytes came back.
int target_read_memory(CORE_ADDR addr, std::span<zox_byte> buf);
struct inferior_thread_state;
regcache *get_inferior_thread_state_regcache(inferior_thread_state *state);
void discard_inferior_thread_state(inferior_thread_state *state);
void restore_inferior_thread_state(inferior_thread_state *state);
extern program_space *current_program_space;
void write_memory(CORE_ADDR, std::span<const zox_byte>);
target_ops *current_target_ops();
bool entry_point_address_query(CORE_ADDR *entry);

// Symbol tables.
struct obj_section;
const block *block_for_pc(CORE_ADDR pc);
const block *block_for_pc_sect(CORE_ADDR pc, obj_section *section);
bool contained_in(const block *inner, const block *outer);
const block *block_superblock(const block *of);
bool block_inlined_p(const block *of);
CORE_ADDR block_start(const block *of);
symbol *block_function(const block *of);
symbol *block_linkage_function(const block *of);
/// The block that the address map of the blockvector at pc gives for an address (null for none),
/// or nothing when that blockvector has no map.
std::optional<const block *> block_in_address_map(CORE_ADDR pc, CORE_ADDR addr);
CORE_ADDR symbol_block_start(symbol *function);
CORE_ADDR symbol_block_end(symbol *function);
const char *symbol_linkage_name(symbol *sym);
symtab *find_pc_symtab(CORE_ADDR pc);
language symtab_language(const symtab *of);
obj_section *find_pc_section(CORE_ADDR pc);
obj_section *find_pc_mapped_section(CORE_ADDR pc);
minimal_symbol *lookup_minimal_symbol_by_pc(CORE_ADDR pc);
minimal_symbol *lookup_minimal_symbol_by_pc_section(CORE_ADDR pc, obj_section *section);
minimal_symbol *lookup_minimal_symbol(const char *name, const char *file, objfile *in);
CORE_ADDR msymbol_address(const minimal_symbol *msymbol);
const char *msymbol_linkage_name(const minimal_symbol *msymbol);
CORE_ADDR minimal_symbol_upper_bound(minimal_symbol *msymbol);
extern objfile *symfile_objfile;
const char *main_name();
extern bool debug_displaced;
void displaced_step_dump_bytes(ui_file *file, std::span<const zox_byte> bytes);
CORE_ADDR entry_point_address();
