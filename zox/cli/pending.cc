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
#include "zox/value/types/type_factory.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/psymtab.h"
#include "zox/frame/dwarf2_frame.h"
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
#include "zox/value/types/type_factory.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/psymtab.h"
#include "zox/frame/dwarf2_frame.h"
#include "zox/arch/target_integers.h"
#include "zox/arch/zoxarch.h"
#include "zox/frame/frame.h"
#include "zox/lang/language.h"
#include "zox/run/progspace.h"
#include "zox/run/thread.h"
#include "zox/symtab/addrmap.h"
#include "zox/symtab/block.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/overlays.h"
#include "zox/symtab/symtab.h"
#include "zox/target/memory.h"
#include "zox/target/ptid.h"
#include "zox/target/target.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/readers/dwarf/sections.h"
#include "zox/run/infcall.h"
#include "zox/run/inferior.h"
#include "zox/value/printing.h"
#include "zox/value/types/type_factory.h"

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
CORE_ADDR value_address(const value *of) { return of->address + of->offset; }
byte_span value_contents(value *of) { return value_contents_all(of); }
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

// Types, as far as the symbol readers make them, until the values' own constructors land.
type *alloc_type(objfile *owner) {
  objalloc &pool = owner->objfile_obstack;
  type *made = pool.make<type>();
  made->main = pool.make<main_type>();
  made->main->owner_objfile = owner;
  made->type_chain = made;
  return made;
}
type *init_type(type_code code, unsigned length, unsigned flags, const char *name,
                objfile *owner) {
  type *made = alloc_type(owner);
  made->main->code = code;
  made->length = length;
  made->main->flags = flags;
  made->main->name = name ? obsavestring(name, owner->objfile_obstack) : nullptr;
  return made;
}
static objfile *owner_of(const type *of) { return of->main->owner_objfile; }
static type *fresh_like(const type *of, type *result) {
  if (result) return result;
  return alloc_type(owner_of(of));
}
std::span<field> allocate_fields(type *of, size_t count) {
  field *fields = count ? static_cast<field *>(
                              owner_of(of)->objfile_obstack.allocate(sizeof(field) * count))
                        : nullptr;
  for (size_t i = 0; i < count; ++i) new (&fields[i]) field();
  of->main->fields = {fields, count};
  return of->main->fields;
}
cplus_struct_type &allocate_cplus_struct_type(type *of) {
  if (!of->main->cplus_stuff) {
    of->main->cplus_stuff = owner_of(of)->objfile_obstack.make<cplus_struct_type>();
    of->main->specific_kind = type_specific_kind::cplus_stuff;
  }
  return *of->main->cplus_stuff;
}
type *make_pointer_type(type *target, type *result) {
  if (!result && target->pointer_type) return target->pointer_type;
  result = fresh_like(target, result);
  result->main->code = TYPE_CODE_PTR;
  result->main->target_type = target;
  result->length = zoxarch_ptr_bit(get_objfile_arch(owner_of(target))) / 8;
  result->set(TYPE_FLAG_UNSIGNED);
  if (!target->pointer_type) target->pointer_type = result;
  return result;
}
type *make_reference_type(type *target, type *result) {
  if (!result && target->reference_type) return target->reference_type;
  result = fresh_like(target, result);
  result->main->code = TYPE_CODE_REF;
  result->main->target_type = target;
  result->length = zoxarch_ptr_bit(get_objfile_arch(owner_of(target))) / 8;
  if (!target->reference_type) target->reference_type = result;
  return result;
}
type *make_function_type(type *returned, type *result) {
  result = fresh_like(returned, result);
  result->main->code = TYPE_CODE_FUNC;
  result->main->target_type = returned;
  result->length = 1;
  return result;
}
type *make_cv_type(bool is_const, bool is_volatile, type *of, type *storage) {
  unsigned flags = (of->instance_flags & ~(TYPE_FLAG_CONST | TYPE_FLAG_VOLATILE)) |
                   (is_const ? TYPE_FLAG_CONST : 0) | (is_volatile ? TYPE_FLAG_VOLATILE : 0);
  return make_qualified_type(of, flags, storage);
}
type *make_qualified_type(type *of, unsigned instance_flags, type *storage) {
  type *variant = of;
  do {
    if (variant->instance_flags == instance_flags) return variant;
    variant = variant->type_chain;
  } while (variant != of);
  type *made = storage ? storage : owner_of(of)->objfile_obstack.make<type>();
  made->main = of->main;
  made->length = of->length;
  made->instance_flags = instance_flags;
  made->type_chain = of->type_chain;
  of->type_chain = made;
  return made;
}
type *make_type_with_address_space(type *of, unsigned space_flag) {
  return make_qualified_type(of, (of->instance_flags & ~TYPE_INSTANCE_FLAG_ADDRESS_SPACE_ALL) |
                                     space_flag);
}
type *create_range_type(type *result, type *index, LONGEST low, LONGEST high) {
  result = fresh_like(index, result);
  result->main->code = TYPE_CODE_RANGE;
  result->main->target_type = index;
  result->length = index->length;
  result->main->bounds = owner_of(index)->objfile_obstack.make<range_bounds>();
  result->main->bounds->low = low;
  result->main->bounds->high = high;
  return result;
}
type *create_array_type(type *result, type *element, type *range) {
  result = fresh_like(element, result);
  result->main->code = TYPE_CODE_ARRAY;
  result->main->target_type = element;
  LONGEST low = range->main->bounds->low, high = range->main->bounds->high;
  auto length = array_length(low, high, check_typedef(element)->length);
  result->length = length ? *length : 0;
  allocate_fields(result, 1)[0].type = range;
  return result;
}
std::optional<unsigned> array_length(LONGEST low, LONGEST high, unsigned element_length) {
  if (high < low) return 0u;
  unsigned __int128 size = static_cast<unsigned __int128>(high - low + 1) * element_length;
  if (size > UINT32_MAX) return std::nullopt;
  return static_cast<unsigned>(size);
}
type *create_set_type(type *result, type *domain) {
  result = fresh_like(domain, result);
  result->main->code = TYPE_CODE_SET;
  allocate_fields(result, 1)[0].type = domain;
  result->length = 4;
  return result;
}
void make_vector_type(type *array) { array->set(TYPE_FLAG_VECTOR); }
void replace_type(type *result, type *source) {
  *result->main = *source->main;
  type *variant = result;
  do {
    variant->length = source->length;
    variant = variant->type_chain;
  } while (variant != result);
}
void smash_to_method_type(type *result, type *domain, type *returned, std::span<field> parameters,
                          bool varargs) {
  result->main->code = TYPE_CODE_METHOD;
  result->main->target_type = returned;
  result->main->vptr_basetype = domain;
  result->main->fields = parameters;
  result->set(TYPE_FLAG_VARARGS, varargs);
  result->length = 1;
}
void smash_to_memberptr_type(type *result, type *domain, type *member) {
  result->main->code = TYPE_CODE_MEMBERPTR;
  result->main->target_type = member;
  result->main->vptr_basetype = domain;
  result->length = zoxarch_ptr_bit(get_objfile_arch(owner_of(member))) / 8;
}
type *lookup_memberptr_type(type *member, type *domain) {
  type *made = alloc_type(owner_of(member));
  smash_to_memberptr_type(made, domain, member);
  return made;
}
type *lookup_methodptr_type(type *method) {
  type *made = alloc_type(owner_of(method));
  made->main->code = TYPE_CODE_METHODPTR;
  made->main->target_type = method;
  made->main->vptr_basetype = method->domain();
  made->length = 2 * zoxarch_ptr_bit(get_objfile_arch(owner_of(method))) / 8;
  return made;
}
objfile_type_set::objfile_type_set(objfile *file) {
  zoxarch *arch = get_objfile_arch(file);
  auto integer = [&](int bits, bool is_unsigned, const char *name) {
    return init_type(TYPE_CODE_INT, bits / 8, is_unsigned ? unsigned{TYPE_FLAG_UNSIGNED} : 0u,
                     name, file);
  };
  ot_void = init_type(TYPE_CODE_VOID, 1, 0, "void", file);
  ot_char = integer(8, false, "char");
  ot_char->set(TYPE_FLAG_NOSIGN);
  ot_short = integer(zoxarch_short_bit(arch), false, "short");
  ot_int = integer(zoxarch_int_bit(arch), false, "int");
  ot_long = integer(zoxarch_long_bit(arch), false, "long");
  ot_long_long = integer(zoxarch_long_long_bit(arch), false, "long long");
  ot_signed_char = integer(8, false, "signed char");
  ot_unsigned_char = integer(8, true, "unsigned char");
  ot_unsigned_short = integer(zoxarch_short_bit(arch), true, "unsigned short");
  ot_unsigned_int = integer(zoxarch_int_bit(arch), true, "unsigned int");
  ot_unsigned_long = integer(zoxarch_long_bit(arch), true, "unsigned long");
  ot_unsigned_long_long = integer(zoxarch_long_long_bit(arch), true, "unsigned long long");
  ot_float = init_type(TYPE_CODE_FLT, zoxarch_float_bit(arch) / 8, 0, "float", file);
  ot_double = init_type(TYPE_CODE_FLT, zoxarch_double_bit(arch) / 8, 0, "double", file);
  ot_long_double =
      init_type(TYPE_CODE_FLT, zoxarch_long_double_bit(arch) / 8, 0, "long double", file);
  ot_address = integer(zoxarch_addr_bit(arch), true, "__CORE_ADDR");
  ot_unknown = init_type(TYPE_CODE_ERROR, 0, 0, "<unknown type>", file);
  ot_text_symbol = init_type(TYPE_CODE_FUNC, 1, 0, "<text variable, no debug info>", file);
  ot_text_symbol->main->target_type = ot_int;
  ot_data_symbol = integer(zoxarch_int_bit(arch), false, "<data variable, no debug info>");
  ot_other_symbol = integer(zoxarch_int_bit(arch), false, "<variable (not text or data), no debug info>");
  ot_tls_symbol = integer(zoxarch_int_bit(arch), false, "<thread local variable, no debug info>");
}
const objfile_type_set *objfile_type(objfile *file) {
  return &objfile_data(file).obtain<objfile_type_set>(file);
}
value *allocate_computed_value(type *, std::shared_ptr<lval_funcs>) { not_yet("Values"); }
void store_typed_floating(mutable_byte_span, const type *, long double) {
  not_yet("Floating-point values");
}
void dwarf2_build_frame_info(objfile *) {}
CORE_ADDR dwarf2_frame_cfa(frame_info *) { error(_("can't compute CFA for this frame")); }
int record_latest_value(value *) { not_yet("The value history"); }
int value_print(value *, ui_file *, const value_print_options &) { not_yet("Printing values"); }
value_print_options get_raw_print_options() { return {}; }

// What frames and registers use of the values, symbol tables and targets.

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
type *check_typedef(type *given) { return given; }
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

const language_defn *current_language;
enum language_mode language_mode = language_mode_auto;
language set_language(language id) { return id; }

block *block_for_pc(CORE_ADDR) { return nullptr; }
block *block_for_pc_sect(CORE_ADDR, obj_section *) { return nullptr; }
blockvector *blockvector_for_pc(CORE_ADDR, block **) { return nullptr; }
bool block_inlined_p(const block *b) { return b->function != nullptr && b->function->is_inlined; }
symbol *block_linkage_function(const block *) { return nullptr; }
bool contained_in(const block *a, const block *b) { return a == b; }
void *addrmap_find(const addrmap *, CORE_ADDR) { return nullptr; }
symtab *find_pc_symtab(CORE_ADDR) { return nullptr; }
obj_section *find_pc_section(CORE_ADDR) { return nullptr; }
obj_section *find_pc_mapped_section(CORE_ADDR) { return nullptr; }
CORE_ADDR obj_section_endaddr(const obj_section *) { return 0; }
minimal_symbol *lookup_minimal_symbol_by_pc(CORE_ADDR) { return nullptr; }
minimal_symbol *lookup_minimal_symbol_by_pc_section(CORE_ADDR, obj_section *) { return nullptr; }
minimal_symbol *lookup_minimal_symbol(std::string_view, const char *, objfile *) { return nullptr; }
objfile *msymbol_objfile(const minimal_symbol *) { return nullptr; }
objfile *symfile_objfile;
const char *main_name() { return "main"; }
bool entry_point_address_query(CORE_ADDR *) { return false; }
CORE_ADDR entry_point_address() { error(_("No executable file specified.")); }

ptid inferior_ptid;
target_ops current_target;
program_space *current_program_space;
quv *core_quv;
int debug_displaced;
bool is_exited(ptid) { return false; }
bool is_executing(ptid) { return false; }
bool target_has_memory_1() { return false; }
bool target_has_stack_1() { return false; }
bool target_has_registers_1() { return false; }
void target_fetch_registers(regcache *, int) { not_yet("Reading registers"); }
void target_store_registers(regcache *, int) { not_yet("Writing registers"); }
void target_prepare_to_store(regcache *) {}
address_space *target_thread_address_space(ptid) {
  static int the_space;
  return reinterpret_cast<address_space *>(&the_space);
}
zoxarch *target_thread_architecture(ptid) { return target_zoxarch; }
int default_memory_insert_breakpoint(zoxarch *, bp_placement *) { not_yet("Breakpoints"); }
int default_memory_remove_breakpoint(zoxarch *, bp_placement *) { not_yet("Breakpoints"); }
void default_print_registers_info(zoxarch *, ui_file *, frame_info *, int, int) {
  not_yet("Printing registers");
}
target_signal default_target_signal_from_host(zoxarch *, int signo) {
  return static_cast<target_signal>(signo);
}
int default_target_signal_to_host(zoxarch *, target_signal ts) { return ts; }
void displaced_step_dump_bytes(ui_file *, std::span<const zox_byte>) {}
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
objfile_range all_objfiles(program_space *) { return objfile_range(nullptr); }
const char *obj_section_name(const obj_section *) { return ""; }
bool in_plt_section(CORE_ADDR, const char *) { return false; }
CORE_ADDR find_solib_trampoline_target(frame_info *, CORE_ADDR) { return 0; }
CORE_ADDR skip_prologue_using_sal(zoxarch *, CORE_ADDR) { return 0; }
dwarf2_frame_section dwarf2_get_section_info(objfile *, std::string_view) { return {}; }
inferior *current_inferior() {
  static inferior the_inferior;
  return &the_inferior;
}
breakpoint_here breakpoint_here_p(address_space *, CORE_ADDR) { return no_breakpoint_here; }
CORE_ADDR find_function_addr(value *, type **) { not_yet("Calling functions"); }
const target_desc *target_read_description(target_ops *) { return nullptr; }
std::optional<std::string> target_read_stralloc(target_ops *, target_object, const char *) {
  return std::nullopt;
}
