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
type *symbol_type(const symbol *variable);
const char *symbol_print_name(const symbol *variable);

// Targets and inferior calls.
/// 0, or the error number of the failed read.
int target_read_memory(CORE_ADDR address, mutable_byte_span into);
void write_memory(CORE_ADDR address, byte_span bytes);
[[noreturn]] void memory_error(int status, CORE_ADDR address);
value *call_function_by_hand(value *function, std::span<value *const> arguments);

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

// Values: character sets.
enum class wchar_iterate_result : int { ok, invalid, incomplete, end };
struct wchar_step {
  wchar_iterate_result result = wchar_iterate_result::end;
  std::span<const wchar_t> chars;
  byte_span source;  ///< What was decoded, or could not be.
};
/// Decodes the program's characters into the host's wide characters, one at a time.
class wchar_iterator {
public:
  wchar_iterator(byte_span bytes, const char *charset, int width);
  wchar_iterator(const wchar_iterator &) = delete;
  wchar_iterator &operator=(const wchar_iterator &) = delete;
  ~wchar_iterator();
  wchar_step next();

private:
  void *descriptor_;
  byte_span input_;
  int width_;
  std::vector<wchar_t> buffer_;
};

// Scripting.
struct value_print_options;
/// Whether a pretty-printer of the scripts printed the value.
bool apply_val_pretty_printer(type *printed, byte_span contents, LONGEST embedded_offset,
                              CORE_ADDR address, ui_file *stream, int recurse,
                              const value_print_options &options, const language_defn *lang);
