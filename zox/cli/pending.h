// What the command interpreter calls in modules that are still to be written.

#pragma once

#include <memory>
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
#include "zox/frame/function_of_pc.h"
#include "zox/frame/register_values.h"
#include "zox/frame/special_frames.h"
#include "zox/frame/stack.h"
#include "zox/lang/language.h"
#include "zox/run/infcall.h"
#include "zox/run/infcmd.h"
#include "zox/run/infrun.h"
#include "zox/run/progspace.h"
#include "zox/run/terminal.h"
#include "zox/run/thread.h"
#include "zox/symtab/block.h"
#include "zox/symtab/cp_names.h"
#include "zox/symtab/cp_namespace.h"
#include "zox/symtab/linespec.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/overlays.h"
#include "zox/symtab/source.h"
#include "zox/symtab/symfile.h"
#include "zox/symtab/symtab.h"
#include "zox/target/exec.h"
#include "zox/target/memory.h"
#include "zox/target/memory_blocks.h"
#include "zox/target/ptid.h"
#include "zox/target/signals.h"
#include "zox/target/target.h"
#include "zox/trace/agent_compile.h"
#include "zox/value/printing.h"
#include "zox/value/types/type.h"
#include "zox/value/value.h"

void target_log_command(std::string_view line);

// Targets and inferior calls.
/// 0, or the error number of the failed read.
int target_read_memory(CORE_ADDR address, mutable_byte_span into);
void write_memory(CORE_ADDR address, byte_span bytes);
[[noreturn]] void memory_error(int status, CORE_ADDR address);

// Targets, inferiors and run control.
struct quv;
struct target_desc;
extern quv *core_quv;
struct address_space;

void displaced_step_dump_bytes(ui_file *file, std::span<const zox_byte> bytes);

// Symbols.
/// How a register symbol finds its register.
struct symbol_register_ops {
  int (*register_number)(symbol *sym, zoxarch *arch);
};
// Scripting (defined in zox/python/, which the core does not include).
struct value_print_options;
/// Whether a pretty-printer of the scripts printed the value.
bool apply_val_pretty_printer(type *printed, byte_span contents, LONGEST embedded_offset,
                              CORE_ADDR address, ui_file *stream, int recurse,
                              const value_print_options &options, const language_defn *lang);
void displaced_step_dump_bytes(ui_file *file, std::span<const zox_byte> bytes);
// Remote host file access.
void remote_file_put(std::string_view local_file, std::string_view remote_file, bool from_tty);
void remote_file_get(std::string_view remote_file, std::string_view local_file, bool from_tty);
void remote_file_delete(std::string_view remote_file, bool from_tty);
/// The description to assume when the remote register packet has that many bytes.
void register_remote_g_packet_guess(zoxarch *arch, int bytes, const target_desc *description);
// Fortran (defined with the language, in zox/lang/fortran/f_lang.h).
LONGEST f77_get_lowerbound(type *array);
LONGEST f77_get_upperbound(type *array);
