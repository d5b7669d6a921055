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

// Agent expressions of tracepoints.
struct agent_expr;
struct agent_value;
/// The address at which the tracepoint's expression is evaluated.
CORE_ADDR agent_expr_scope(const agent_expr *ax);
void ax_reg(agent_expr *ax, int regnum);
void ax_const_l(agent_expr *ax, LONGEST constant);
void ax_simple(agent_expr *ax, int opcode);
/// The variable is the register's contents, or lies at the address left on the agent's stack.
void agent_value_in_register(agent_value *value, int regnum);
void agent_value_in_memory(agent_value *value);

// Targets.
CORE_ADDR target_translate_tls_address(objfile *file, CORE_ADDR offset);

// Symbols.
/// How a register symbol finds its register.
struct symbol_register_ops {
  int (*register_number)(symbol *sym, zoxarch *arch);
};
