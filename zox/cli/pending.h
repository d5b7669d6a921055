// What the command interpreter calls in modules that are still to be written.

#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pallum/bytes.h"
#include "zox/cli/script.h"
#include "zox/frame/frame_id.h"
#include "zox/target/ptid.h"

LONGEST parse_and_eval_long(std::string_view text);
CORE_ADDR parse_and_eval_address(std::string_view text);
value *parse_and_eval(std::string_view text);
bool value_is_lvalue(value *);
CORE_ADDR value_address(value *);
std::span<const zox_byte> value_contents(value *);
std::shared_ptr<expression> parse_expression(std::string_view text);
bool evaluate_condition(expression &);
const char *language_word_break_characters();
void register_set_prefix();
void forget_cached_source_info();
extern zoxarch *target_zoxarch;
void symbol_file_add_main(std::string_view, bool);
void directory_switch(std::string_view, bool);

// Architecture, registers and frames, as run control and breakpoints call them.
struct quv;
struct address_space;
regcache *get_current_regcache();
regcache *get_thread_regcache(ptid thread);
zoxarch *get_regcache_arch(const regcache *regs);
address_space *get_regcache_aspace(const regcache *regs);
CORE_ADDR regcache_read_pc(regcache *regs);
void regcache_write_pc(regcache *regs, CORE_ADDR pc);
/// Null `bytes` marks the register unavailable.
void regcache_raw_supply(regcache *regs, int regnum, const void *bytes);
void regcache_raw_collect(const regcache *regs, int regnum, void *bytes);
void registers_changed();
void reinit_frame_cache();
int zoxarch_num_regs(zoxarch *arch);
int register_size(zoxarch *arch, int regnum);
byte_order zoxarch_byte_order(zoxarch *arch);
/// The breakpoint instruction for `*pc`, which may be adjusted; null when there is none.
const zox_byte *zoxarch_breakpoint_from_pc(zoxarch *arch, CORE_ADDR *pc, int *length);
void set_zoxarch_from_file(quv *file);
bool has_stack_frames();
frame_info *get_current_frame();
frame_info *get_selected_frame(const char *message);
void select_frame(frame_info *frame);
frame_id get_frame_id(frame_info *frame);
frame_id get_stack_frame_id(frame_info *frame);
CORE_ADDR get_frame_pc(frame_info *frame);
zoxarch *get_frame_arch(frame_info *frame);
frame_info *get_prev_frame(frame_info *frame);
frame_info *frame_find_by_id(frame_id id);
frame_id frame_unwind_caller_id(frame_info *frame);
CORE_ADDR frame_unwind_caller_pc(frame_info *frame);
int frame_relative_level(frame_info *frame);
enum print_what : int { SRC_LINE = -1, LOCATION = 0, SRC_AND_LOC = 1 };
void print_stack_frame(frame_info *frame, int print_level, print_what what);
void set_current_sal_from_frame(frame_info *frame, int center);
void clear_inline_frame_state(ptid thread);
CORE_ADDR zoxarch_skip_prologue(zoxarch *arch, CORE_ADDR pc);

// Symbol tables and line specifications.
struct obj_section;
struct symtab_and_line {
  program_space *pspace = nullptr;
  struct symtab *symtab = nullptr;
  obj_section *section = nullptr;
  int line = 0;
  CORE_ADDR pc = 0;
  CORE_ADDR end = 0;
  bool explicit_pc = false;
  bool explicit_line = false;
};
symtab_and_line find_pc_line(CORE_ADDR pc, int notcurrent);
/// The address range of the pc's line; false without line information.
bool find_pc_line_pc_range(CORE_ADDR pc, CORE_ADDR *start, CORE_ADDR *end);
/// Advances `text` past the location.
std::vector<symtab_and_line> decode_line_1(std::string_view &text, int funfirstline,
                                           symtab *default_symtab, int default_line);
symbol *find_pc_function(CORE_ADDR pc);
/// The function that holds `pc`: its name and start; false when none.
bool find_pc_partial_function(CORE_ADDR pc, const char **name, CORE_ADDR *start, CORE_ADDR *end);
const char *symtab_filename(const symtab *source);
const char *symbol_print_name(const symbol *function);
CORE_ADDR entry_point_address();
const char *main_name();
void symbol_file_command(std::string_view args, bool from_tty);
void clear_symtab_users();

// Values: the value a finished function returned, as "$N = VALUE" once it is put in the value
// history; none when the function returns nothing.
std::optional<std::string> finish_return_value_text(symbol *function);
