// What the command interpreter calls in modules that are still to be written.

#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pallum/bytes.h"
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
extern zoxarch *target_zoxarch;
void exec_file_attach(std::string_view, bool);
void symbol_file_add_main(std::string_view, bool);
void core_file_command(std::string_view, bool);
void attach_command(std::string_view, bool);
void directory_switch(std::string_view, bool);
void set_inferior_io_terminal(std::string_view);
void set_inferior_args_vector(const std::vector<std::string> &);

// Architecture vector.
byte_order zoxarch_byte_order(zoxarch *arch);
bool zoxarch_integer_to_address_p(zoxarch *arch);
CORE_ADDR zoxarch_integer_to_address(zoxarch *arch, type *integer, std::span<const zox_byte> bytes);
