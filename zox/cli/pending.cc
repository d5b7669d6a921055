// Temporary bodies that let the command interpreter run before the modules above it exist.

#include "zox/cli/pending.h"

#include <iconv.h>
#include <unistd.h>

#include <cerrno>

#include "zox/cli/completion.h"
#include "zox/cli/inferior_events.h"
#include "zox/cli/registration.h"
#include "zox/output/printing.h"
#include "zox/value/target_float.h"
#include "zox/value/types/builtin_types.h"

LONGEST parse_and_eval_long(std::string_view text) {
  consume(text, "(");
  if (auto number = consume_integer(text, 0)) return *number;
  error("No symbol table is loaded.  Use the \"file\" command.");
}
expression_up parse_expression(std::string_view text) {
  auto parsed = std::make_unique<expression>();
  parsed->elts.resize(4);
  parsed->elts[0].opcode = OP_LONG;
  parsed->elts[2].longconst = parse_and_eval_long(text);
  parsed->elts[3].opcode = OP_LONG;
  return parsed;
}
bool evaluate_condition(const expression &e) { return e.elts[2].longconst; }
const char *language_word_break_characters() { return " \t\n!@#$%^&*()+=|~`}{[]\"';:?/>.<,-"; }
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
void register_set_prefix() {
  add_prefix_cmd("set", class_data, not_just_help_class_command, "Set.", setlist, "set ",
                 unknown_words::accept, cmdlist);
}

[[noreturn]] static void not_yet(const char *what) { error(_("%s is not available yet."), what); }

CORE_ADDR parse_and_eval_address(std::string_view text) { return parse_and_eval_long(text); }
value *parse_and_eval(std::string_view) { not_yet("Evaluating expressions"); }
CORE_ADDR value_address(const value *) { return 0; }
byte_span value_contents(value *) { return {}; }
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
int zoxarch_bits_big_endian(zoxarch *) { return true; }
int zoxarch_addr_bit(zoxarch *) { return 32; }
int zoxarch_ptr_bit(zoxarch *) { return 32; }
int zoxarch_short_bit(zoxarch *) { return 16; }
int zoxarch_int_bit(zoxarch *) { return 32; }
int zoxarch_long_bit(zoxarch *) { return 32; }
int zoxarch_long_long_bit(zoxarch *) { return 64; }
int zoxarch_float_bit(zoxarch *) { return 32; }
int zoxarch_double_bit(zoxarch *) { return 64; }
int zoxarch_long_double_bit(zoxarch *) { return 128; }
int zoxarch_char_signed(zoxarch *) { return true; }
const floatformat_pair *zoxarch_float_format(zoxarch *) { return &floatformats_ieee_single; }
const floatformat_pair *zoxarch_double_format(zoxarch *) { return &floatformats_ieee_double; }
const floatformat_pair *zoxarch_long_double_format(zoxarch *) {
  return &floatformats_ibm_long_double;
}
int zoxarch_integer_to_address_p(zoxarch *) { return true; }
CORE_ADDR zoxarch_integer_to_address(zoxarch *, type *integer, const zox_byte *bytes) {
  return extract_signed_integer(byte_span(bytes, integer->length), byte_order::big);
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

value *read_var_value(symbol *, frame_info *) { not_yet("Reading variables"); }
bool symbol_read_needs_frame(symbol *) { return false; }
type *symbol_type(const symbol *) { not_yet("Symbols"); }
const char *symbol_print_name(const symbol *) { not_yet("Symbols"); }

int target_read_memory(CORE_ADDR, mutable_byte_span) { return 5; }
void write_memory(CORE_ADDR address, byte_span) { memory_error(5, address); }
void memory_error(int status, CORE_ADDR address) {
  if (status == 5) error(_("Cannot access memory at address %s"), hex_string(address));
  error(_("Error accessing memory address %s: %s."), hex_string(address), safe_strerror(status));
}
value *call_function_by_hand(value *, std::span<value *const>) {
  not_yet("Calling functions in the program");
}
ULONGEST extract_unsigned_integer(byte_span bytes, byte_order order) {
  if (bytes.size() > 8)
    error(_("That operation is not available on integers of more than 8 bytes."));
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
const builtin_type_set *builtin_type(zoxarch *) { not_yet("The built-in types"); }
type *cp_lookup_nested_type(type *, std::string_view, const block *) { return nullptr; }
type *cp_lookup_rtti_type(std::string_view, const block *) { return nullptr; }
symbol *cp_lookup_symbol_nonlocal(std::string_view, const char *, const block *, domain_enum) {
  return nullptr;
}
type *cp_lookup_transparent_type(std::string_view) { return nullptr; }
std::optional<std::string> cp_class_name_from_physname(std::string_view) { return std::nullopt; }
std::string zox_mangle_name(type *owner, int group, int index) {
  const char *physname = owner->fn_fieldlists()[group].fn_fields[index].physname;
  return physname ? physname : "";
}

wchar_iterator::wchar_iterator(byte_span bytes, const char *charset, int width)
    : input_(bytes), width_(width), buffer_(1) {
  iconv_t opened = iconv_open("wchar_t", charset);
  if (opened == reinterpret_cast<iconv_t>(-1)) perror_with_name(_("Converting character sets"));
  descriptor_ = opened;
}
wchar_iterator::~wchar_iterator() { iconv_close(static_cast<iconv_t>(descriptor_)); }
wchar_step wchar_iterator::next() {
  if (input_.empty()) return {};
  for (;;) {
    char *in = const_cast<char *>(reinterpret_cast<const char *>(input_.data()));
    size_t in_left = input_.size();
    char *out = reinterpret_cast<char *>(buffer_.data());
    size_t out_left = buffer_.size() * sizeof(wchar_t);
    size_t result = iconv(static_cast<iconv_t>(descriptor_), &in, &in_left, &out, &out_left);
    size_t produced = buffer_.size() - out_left / sizeof(wchar_t);
    size_t consumed = input_.size() - in_left;
    if (result != static_cast<size_t>(-1) || (errno == E2BIG && produced > 0)) {
      wchar_step step{wchar_iterate_result::ok, {buffer_.data(), produced}, input_.first(consumed)};
      input_ = input_.subspan(consumed);
      return step;
    }
    if (errno == EINVAL) {
      wchar_step step{wchar_iterate_result::incomplete, {}, input_};
      input_ = {};
      return step;
    }
    if (errno == EILSEQ) {
      size_t skipped = std::min<size_t>(width_, input_.size());
      wchar_step step{wchar_iterate_result::invalid, {}, input_.first(skipped)};
      input_ = input_.subspan(skipped);
      return step;
    }
    if (errno != E2BIG) perror_with_name(_("Internal error while converting character sets"));
    buffer_.resize(buffer_.size() + 1);
  }
}
bool apply_val_pretty_printer(type *, byte_span, LONGEST, CORE_ADDR, ui_file *, int,
                              const value_print_options &, const language_defn *) {
  return false;
}
