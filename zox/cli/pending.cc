// Temporary bodies that let the command interpreter run before the modules above it exist.

#include "zox/cli/pending.h"

#include <iconv.h>
#include <unistd.h>

#include <cstring>

#include "zox/arch/target_desc.h"
#include "zox/arch/zoxarch.h"
#include <cerrno>

#include "zox/cli/completion.h"
#include "zox/cli/inferior_events.h"
#include "zox/cli/registration.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/value/target_float.h"
#include "zox/value/types/builtin_types.h"
#include "zox/arch/regcache.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/number_text.h"
#include "zox/expr/expression.h"
#include "zox/frame/function_of_pc.h"
#include "zox/lang/cp_abi.h"
#include "zox/lang/language.h"
#include "zox/run/progspace.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/symtab/block.h"
#include "zox/symtab/minsyms.h"
#include "zox/target/exec.h"
#include "zox/target/target.h"
#include "zox/value/convenience.h"
#include "zox/value/printing.h"
#include "zox/value/type_print.h"
#include "zox/value/types/type_factory.h"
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
bool zox_has_a_terminal() { return isatty(0); }
bool exec_done_display_p;
void do_all_continuations() {}
void register_set_prefix() {
  add_prefix_cmd("set", class_data, not_just_help_class_command, "Set.", setlist, "set ",
                 unknown_words::accept, cmdlist);
}

[[noreturn]] static void not_yet(const char *what) { error(_("%s is not available yet."), what); }

CORE_ADDR parse_and_eval_address(std::string_view text) { return parse_and_eval_long(text); }
value *parse_and_eval(std::string_view) { not_yet("Evaluating expressions"); }
CORE_ADDR value_address(const value *) { return 0; }
byte_span value_contents(value *) { return {}; }
void discard_all_continuations() {}
void discard_all_intermediate_continuations() {}

int user_reg_map_name_to_regnum(zoxarch *, std::string_view) { return -1; }
void put_frame_register_bytes(frame_info *, int, LONGEST, byte_span) {
  not_yet("Writing registers");
}
void get_frame_register_bytes(frame_info *, int, LONGEST, mutable_byte_span) {
  not_yet("Reading registers");
}

value *read_var_value(symbol *, frame_info *) { not_yet("Reading variables"); }
bool symbol_read_needs_frame(symbol *) { return false; }

value *call_function_by_hand(value *, std::span<value *const>) {
  not_yet("Calling functions in the program");
}
void error_outside_object() { error(_("The value lies outside its object.")); }
const builtin_type_set *builtin_type(zoxarch *) { not_yet("The built-in types"); }
void default_print_registers_info(zoxarch *, ui_file *, frame_info *, int, int) {
  not_yet("Printing registers");
}

// Values and types.
value *allocate_value(type *) { not_yet("Values"); }
value *allocate_value_lazy(type *) { not_yet("Values"); }
value *value_zero(type *, lval_type) { not_yet("Values"); }
value *value_at_lazy(type *, CORE_ADDR) { not_yet("Values"); }
void value_fetch_lazy(value *) { not_yet("Values"); }
byte_span value_contents_all(value *) { not_yet("Values"); }
mutable_byte_span value_contents_raw(value *) { not_yet("Values"); }
CORE_ADDR value_as_address(value *) { not_yet("Values"); }
void pack_long(mutable_byte_span, type *, LONGEST) { not_yet("Values"); }
held_value::held_value(value *held) : held_(held) {}
held_value::~held_value() = default;
held_value release_value(value *released) { return held_value(released); }
zoxarch *get_type_arch(const type *) { return get_current_arch(); }
enum language_mode language_mode = language_mode_auto;

// Target descriptions.
const target_desc *target_current_description() { return nullptr; }
const quv_arch_info *tdesc_architecture(const target_desc *) { return nullptr; }
int tdesc_osabi(const target_desc *) { return 0; }
bool tdesc_compatible_p(const target_desc *, const quv_arch_info *) { return false; }
CORE_ADDR agent_expr_scope(const agent_expr *) { not_yet("Tracepoints"); }
void ax_reg(agent_expr *, int) { not_yet("Tracepoints"); }
void ax_const_l(agent_expr *, LONGEST) { not_yet("Tracepoints"); }
void ax_simple(agent_expr *, int) { not_yet("Tracepoints"); }
void agent_value_in_register(agent_value *, int) { not_yet("Tracepoints"); }
void agent_value_in_memory(agent_value *) { not_yet("Tracepoints"); }
CORE_ADDR target_translate_tls_address(objfile *, CORE_ADDR) {
  not_yet("Thread-local variables");
}

// Program spaces and the exec target.
static program_space first_program_space;

// Architectures and frames.

// Languages, values and types.
static const language_defn pending_c_language = {
    .name = "c",
    .language = language_c,
    .exp_desc = nullptr,
    .print_typedef = nullptr,
    .print_array_index = nullptr,
    .get_string = nullptr,
};
const language_defn *current_language = &pending_c_language;
const language_defn *expected_language = &pending_c_language;
case_setting case_sensitivity = case_sensitive_on;
const language_defn *language_def(language id) {
  return id == language_c ? &pending_c_language : nullptr;
}
language set_language(language) { return language_c; }
static const char *const pending_language_names[] = {
    "unknown", "auto", "c", "c++", "objective-c", "java", "fortran",
    "modula-2", "asm", "pascal", "ada", "scheme", "minimal"};
const char *language_str(language id) {
  return id >= 0 && id < nr_languages ? pending_language_names[id] : "Unknown";
}
language language_enum(std::string_view name) {
  for (int i = 0; i < nr_languages; ++i)
    if (name == pending_language_names[i]) return static_cast<language>(i);
  return language_unknown;
}
type *check_typedef(type *given) { return given; }
bool check_field(type *, std::string_view) { return false; }
bool type_is_opaque(const type *of) { return of->is_struct_or_union() && of->nfields() == 0; }
bool is_integral_type(type *of) { return of->code() == TYPE_CODE_INT; }
value *access_value_history(int) { not_yet("The value history"); }
LONGEST value_as_long(value *) { not_yet("Values"); }
internalvar *lookup_internalvar(std::string_view) { return nullptr; }
std::optional<LONGEST> get_internalvar_integer(const internalvar *) { return std::nullopt; }
void set_internalvar_integer(internalvar *, LONGEST) {}
void print_address(zoxarch *arch, CORE_ADDR address, ui_file *stream) {
  fputs_filtered(paddress(arch, address), stream);
  if (minimal_symbol *m = lookup_minimal_symbol_by_pc(address)) {
    CORE_ADDR offset = address - m->ginfo.value.address;
    if (offset)
      fprintf_filtered(stream, " <%s+%s>", m->ginfo.name, pulongest(offset));
    else
      fprintf_filtered(stream, " <%s>", m->ginfo.name);
  }
}
void set_next_address(zoxarch *, CORE_ADDR) {}
void type_print(type *, std::string_view varstring, ui_file *stream, int) {
  fputs_filtered(varstring, stream);
}
void typedef_print(type *, symbol *name, ui_file *stream) {
  fprintf_filtered(stream, "typedef %s;\n", symbol_print_name(name));
}
void preserve_values(objfile *) {}
void clear_displays() {}
const block *innermost_block;
CORE_ADDR parse_and_eval_address_1(const char *&text) {
  std::string_view rest = text;
  std::optional<LONGEST> number = consume_integer(rest, 0);
  if (!number) error(_("No symbol table is loaded.  Use the \"file\" command."));
  text += std::string_view(text).size() - rest.size();
  return *number;
}
std::optional<std::string> objc_demangle(std::string_view, int) { return std::nullopt; }

// Breakpoints and variable objects.
void varobj_invalidate() {}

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

// Stack printing: the frame's pc, until the frame printer is written.
void print_stack_frame(frame_info *frame, int print_level, print_what) {
  if (print_level) printf_filtered("#%d  ", frame_relative_level(frame));
  printf_filtered("%s in ?? ()\n", paddress(get_frame_arch(frame), get_frame_pc(frame)));
}
void set_current_sal_from_frame(frame_info *, int) {}

// Symbol tables: none yet, so a location is "*" and an address.
std::optional<std::string> finish_return_value_text(symbol *) { return std::nullopt; }
type *init_type(type_code code, unsigned length, unsigned flags, const char *name, objfile *owner) {
  type *made = owner->objfile_obstack.make<type>();
  made->main = owner->objfile_obstack.make<main_type>();
  made->main->code = code;
  made->main->flags = flags;
  made->main->name = name ? owner->objfile_obstack.copy_string(name) : nullptr;
  made->main->owner_objfile = owner;
  made->length = length;
  return made;
}
