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
void register_symbol_maintenance_commands() {
  add_com(
      "load", class_files,
      [](std::string_view args, bool from_tty) {
        reopen_exec_file();
        std::string file(args);
        if (file.empty()) {
          for (const char *c = get_exec_file(true); *c; ++c) {
            if (std::strchr("\\\"' \t", *c)) file += '\\';
            file += *c;
          }
        }
        target_load(file, from_tty);
      },
      "Dynamically load FILE into the running program, and record its symbols\n"
      "for access from ZOX.\nA load OFFSET may also be given.");
}
void register_set_prefix() {
  add_prefix_cmd("set", class_data, not_just_help_class_command, "Set.", setlist, "set ",
                 unknown_words::accept, cmdlist);
}

[[noreturn]] static void not_yet(const char *what) { error(_("%s is not available yet."), what); }

CORE_ADDR parse_and_eval_address(std::string_view text) { return parse_and_eval_long(text); }
value *parse_and_eval(std::string_view) { not_yet("Evaluating expressions"); }
CORE_ADDR value_address(const value *of) { return of->address + of->offset; }
byte_span value_contents(value *of) { return value_contents_all(of); }
void discard_all_continuations() {}
void discard_all_intermediate_continuations() {}


value *read_var_value(symbol *, frame_info *) { not_yet("Reading variables"); }
bool symbol_read_needs_frame(symbol *) { return false; }

value *call_function_by_hand(value *, std::span<value *const>) {
  not_yet("Calling functions in the program");
}
void error_outside_object() { error(_("The value lies outside its object.")); }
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
void default_print_registers_info(zoxarch *, ui_file *, frame_info *, int, int) {
  not_yet("Printing registers");
}

// Values and types.
namespace {

/// Every value made here, until the chain is swept.
std::vector<std::unique_ptr<value>> &pending_values() {
  static std::vector<std::unique_ptr<value>> values;
  return values;
}

value *pending_new_value(type *of, bool lazy) {
  auto made = std::make_unique<value>();
  made->type = of;
  made->enclosing_type = of;
  made->lazy = lazy;
  made->contents.resize(of->length);
  pending_values().push_back(std::move(made));
  return pending_values().back().get();
}

}  // namespace

value *allocate_value_lazy(type *of) { return pending_new_value(of, true); }
value *allocate_value(type *of) { return pending_new_value(of, false); }
value *value_zero(type *of, lval_type lval) {
  value *made = allocate_value(of);
  made->lval = lval;
  return made;
}
mutable_byte_span value_contents_raw(value *of) { return of->contents; }
mutable_byte_span value_contents_all_raw(value *of) { return of->contents; }
byte_span value_contents_all(value *of) {
  if (of->lazy) value_fetch_lazy(of);
  return of->contents;
}
value *value_at_lazy(type *of, CORE_ADDR address) {
  value *made = allocate_value_lazy(of);
  made->lval = lval_memory;
  made->address = address;
  return made;
}
void value_fetch_lazy(value *lazy) {
  if (lazy->lval == lval_memory) {
    read_memory(value_address(lazy), lazy->contents);
  } else if (lazy->lval == lval_register) {
    frame_info *frame = frame_find_by_id(lazy->frame_id);
    if (frame == nullptr) error(_("Value of register variable not available."));
    value *fetched = get_frame_register_value(frame, lazy->regnum);
    byte_span bytes = value_contents_all(fetched);
    std::copy_n(bytes.begin(), std::min(bytes.size(), lazy->contents.size()),
                lazy->contents.begin());
    lazy->optimized_out = fetched->optimized_out;
  }
  lazy->lazy = false;
}
held_value::held_value(value *held) : held_(held) {}
held_value::~held_value() {}
held_value release_value(value *released) { return held_value(released); }
LONGEST unpack_long(type *of, byte_span bytes) {
  bytes = bytes.first(of->length);
  return of->is_unsigned() ? LONGEST(extract_unsigned_integer(bytes, type_byte_order(of)))
                           : extract_signed_integer(bytes, type_byte_order(of));
}
CORE_ADDR value_as_address(value *of) { return unpack_long(of->type, value_contents(of)); }
void pack_long(mutable_byte_span bytes, type *of, LONGEST number) {
  store_signed_integer(bytes.first(of->length), type_byte_order(of), number);
}
zoxarch *get_type_arch(const type *of) { return of->main->owner_arch; }
byte_order type_byte_order(const type *of) { return zoxarch_byte_order(get_type_arch(of)); }

const builtin_type_set *builtin_type(zoxarch *arch) {
  static std::vector<std::pair<zoxarch *, std::unique_ptr<builtin_type_set>>> sets;
  for (auto &[owner, set] : sets)
    if (owner == arch) return set.get();
  sets.emplace_back(arch, std::make_unique<builtin_type_set>(arch));
  return sets.back().second.get();
}

static type *pending_type(zoxarch *arch, type_code code, unsigned length, const char *name,
                          unsigned flags = 0, const floatformat_pair *formats = nullptr) {
  auto *main = new main_type;
  main->code = code;
  main->name = name;
  main->owner_arch = arch;
  main->flags = flags;
  main->floatformats = formats;
  auto *made = new type;
  made->main = main;
  made->length = length;
  made->type_chain = made;
  return made;
}

builtin_type_set::builtin_type_set(zoxarch *arch) {
  bt_void = pending_type(arch, TYPE_CODE_VOID, 1, "void");
  bt_int0 = pending_type(arch, TYPE_CODE_INT, 0, "int0_t");
  bt_int8 = pending_type(arch, TYPE_CODE_INT, 1, "int8_t");
  bt_uint8 = pending_type(arch, TYPE_CODE_INT, 1, "uint8_t", TYPE_FLAG_UNSIGNED);
  bt_int16 = pending_type(arch, TYPE_CODE_INT, 2, "int16_t");
  bt_uint16 = pending_type(arch, TYPE_CODE_INT, 2, "uint16_t", TYPE_FLAG_UNSIGNED);
  bt_int32 = pending_type(arch, TYPE_CODE_INT, 4, "int32_t");
  bt_uint32 = pending_type(arch, TYPE_CODE_INT, 4, "uint32_t", TYPE_FLAG_UNSIGNED);
  bt_int64 = pending_type(arch, TYPE_CODE_INT, 8, "int64_t");
  bt_uint64 = pending_type(arch, TYPE_CODE_INT, 8, "uint64_t", TYPE_FLAG_UNSIGNED);
  bt_int128 = pending_type(arch, TYPE_CODE_INT, 16, "int128_t");
  bt_uint128 = pending_type(arch, TYPE_CODE_INT, 16, "uint128_t", TYPE_FLAG_UNSIGNED);
  bt_char = pending_type(arch, TYPE_CODE_INT, 1, "char", TYPE_FLAG_NOSIGN);
  bt_short = pending_type(arch, TYPE_CODE_INT, zoxarch_short_bit(arch) / 8, "short");
  bt_int = pending_type(arch, TYPE_CODE_INT, zoxarch_int_bit(arch) / 8, "int");
  bt_long = pending_type(arch, TYPE_CODE_INT, zoxarch_long_bit(arch) / 8, "long");
  bt_long_long = pending_type(arch, TYPE_CODE_INT, zoxarch_long_long_bit(arch) / 8, "long long");
  bt_float = pending_type(arch, TYPE_CODE_FLT, zoxarch_float_bit(arch) / 8, "float", 0,
                          zoxarch_float_format(arch));
  bt_double = pending_type(arch, TYPE_CODE_FLT, zoxarch_double_bit(arch) / 8, "double", 0,
                           zoxarch_double_format(arch));
  bt_long_double = pending_type(arch, TYPE_CODE_FLT, zoxarch_long_double_bit(arch) / 8,
                                "long double", 0, zoxarch_long_double_format(arch));
  type *function = pending_type(arch, TYPE_CODE_FUNC, 1, nullptr);
  function->main->target_type = bt_void;
  bt_data_pointer = pending_type(arch, TYPE_CODE_PTR, zoxarch_ptr_bit(arch) / 8, nullptr,
                                 TYPE_FLAG_UNSIGNED);
  bt_data_pointer->main->target_type = bt_void;
  bt_code_pointer = pending_type(arch, TYPE_CODE_PTR, zoxarch_ptr_bit(arch) / 8, nullptr,
                                 TYPE_FLAG_UNSIGNED);
  bt_code_pointer->main->target_type = function;
}

enum language_mode language_mode = language_mode_auto;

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
void set_cp_abi_as_auto_default(std::string_view) {}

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


// Symbol tables: none yet, so a location is "*" and an address.
std::optional<std::string> finish_return_value_text(symbol *) { return std::nullopt; }
void register_remote_g_packet_guess(zoxarch *, int, const target_desc *) {}

type *arch_composite_type(zoxarch *, const char *, type_code) { not_yet("Composite types"); }
void append_composite_type_field(type *, const char *, type *) { not_yet("Composite types"); }
type *arch_float_type(zoxarch *, int, const char *, const floatformat_pair *) {
  not_yet("Floating-point types");
}
type *init_vector_type(type *, int) { not_yet("Vector types"); }
value_print_options get_formatted_print_options(int) { return {}; }
void print_scalar_formatted(byte_span contents, type *, const value_print_options &, int,
                            ui_file *stream) {
  fprintf_filtered(stream, "0x");
  for (zox_byte byte : contents) fprintf_filtered(stream, "%02x", byte);
}
std::optional<long double> unpack_double(type *, byte_span) { return std::nullopt; }
CORE_ADDR find_function_addr(value *, type **) { not_yet("Calling functions"); }
int common_val_print(value *printed, ui_file *stream, int, const value_print_options &,
                     const language_defn *) {
  byte_span bytes = value_contents(printed);
  if (printed->type->code() == TYPE_CODE_INT && bytes.size() <= 8)
    fprintf_filtered(stream, "%s", plongest(unpack_long(printed->type, bytes)));
  else
    not_yet("Printing values");
  return 0;
}
value *evaluate_expression(const expression &) { not_yet("Evaluating expressions"); }
value_print_options get_user_print_options() { return {}; }
bool using_struct_return(zoxarch *, type *, type *) { not_yet("Calling functions"); }
value *value_cast(type *, value *) { not_yet("Casting values"); }
