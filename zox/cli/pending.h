// What the command interpreter calls in modules that are still to be written.

#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pallum/bytes.h"
#include "zox/cli/script.h"
#include "zox/expr/evaluate.h"
#include "zox/value/types/type.h"
#include "zox/value/value.h"
#include "zox/target/signals.h"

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

// Symbols.
type *symbol_type(const symbol *variable);
const char *symbol_print_name(const symbol *variable);

// Targets and inferior calls.
/// 0, or the error number of the failed read.
int target_read_memory(CORE_ADDR address, mutable_byte_span into);
void write_memory(CORE_ADDR address, byte_span bytes);
[[noreturn]] void memory_error(int status, CORE_ADDR address);
value *call_function_by_hand(value *function, std::span<value *const> arguments);

// Targets, inferiors and run control.
struct quv;
struct target_desc;
extern quv *core_quv;
void default_print_registers_info(zoxarch *arch, ui_file *file, frame_info *frame, int regnum,
                                  int print_all);
target_signal default_target_signal_from_host(zoxarch *arch, int signo);
int default_target_signal_to_host(zoxarch *arch, target_signal ts);
void displaced_step_dump_bytes(ui_file *file, std::span<const zox_byte> bytes);
/// The description to assume when the remote register packet has that many bytes.
void register_remote_g_packet_guess(zoxarch *arch, int bytes, const target_desc *description);
