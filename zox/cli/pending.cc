// Temporary bodies that let the command interpreter run before the modules above it exist.

#include "zox/cli/pending.h"

#include <unistd.h>

#include <cstring>

#include "zox/arch/target_desc.h"
#include "zox/arch/zoxarch.h"
#include "zox/cli/completion.h"
#include "zox/cli/inferior_events.h"
#include "zox/cli/registration.h"
#include "zox/lang/language.h"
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
void forget_cached_source_info() {}
void register_listing_commands() {}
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
void symbol_file_add_main(std::string_view, bool) { not_yet("Reading symbols"); }
void directory_switch(std::string_view, bool) {}

int user_reg_map_name_to_regnum(zoxarch *, std::string_view) { return -1; }
void put_frame_register_bytes(frame_info *, int, LONGEST, byte_span) {
  not_yet("Writing registers");
}
void get_frame_register_bytes(frame_info *, int, LONGEST, mutable_byte_span) {
  not_yet("Reading registers");
}

value *read_var_value(symbol *, frame_info *) { not_yet("Reading variables"); }
bool symbol_read_needs_frame(symbol *) { return false; }
type *symbol_type(const symbol *) { not_yet("Symbols"); }
const char *symbol_print_name(const symbol *) { not_yet("Symbols"); }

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
bool entry_point_address_query(CORE_ADDR *) { return false; }
block *block_for_pc(CORE_ADDR) { return nullptr; }
block *block_for_pc_sect(CORE_ADDR, obj_section *) { return nullptr; }
bool contained_in(const block *inner, const block *outer) { return inner == outer; }
const block *block_superblock(const block *) { return nullptr; }
bool block_inlined_p(const block *) { return false; }
CORE_ADDR block_start(const block *) { return 0; }
symbol *block_function(const block *) { return nullptr; }
symbol *block_linkage_function(const block *) { return nullptr; }
std::optional<const block *> block_in_address_map(CORE_ADDR, CORE_ADDR) { return std::nullopt; }
CORE_ADDR symbol_block_start(symbol *) { return 0; }
CORE_ADDR symbol_block_end(symbol *) { return 0; }
const char *symbol_linkage_name(symbol *) { return nullptr; }
symtab *find_pc_symtab(CORE_ADDR) { return nullptr; }
language symtab_language(const symtab *) { return language_unknown; }
obj_section *find_pc_section(CORE_ADDR) { return nullptr; }
obj_section *find_pc_mapped_section(CORE_ADDR) { return nullptr; }
minimal_symbol *lookup_minimal_symbol_by_pc(CORE_ADDR) { return nullptr; }
minimal_symbol *lookup_minimal_symbol_by_pc_section(CORE_ADDR, obj_section *) { return nullptr; }
minimal_symbol *lookup_minimal_symbol(std::string_view, const char *, objfile *) { return nullptr; }
CORE_ADDR msymbol_address(const minimal_symbol *) { return 0; }
const char *msymbol_linkage_name(const minimal_symbol *) { return nullptr; }
CORE_ADDR minimal_symbol_upper_bound(minimal_symbol *) { return 0; }
objfile *symfile_objfile;
const char *main_name() { return "main"; }
CORE_ADDR entry_point_address() { error(_("No executable file specified.")); }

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
type *check_typedef(type *given) { return given; }
zoxarch *get_type_arch(const type *) { return get_current_arch(); }
const language_defn *current_language;
enum language_mode language_mode = language_mode_auto;
language set_language(language id) { return id; }

// Target descriptions.
const target_desc *target_current_description() { return nullptr; }
const quv_arch_info *tdesc_architecture(const target_desc *) { return nullptr; }
int tdesc_osabi(const target_desc *) { return 0; }
bool tdesc_compatible_p(const target_desc *, const quv_arch_info *) { return false; }

// Stack printing: the frame's pc, until the frame printer is written.
void print_stack_frame(frame_info *frame, int print_level, print_what) {
  if (print_level) printf_filtered("#%d  ", frame_relative_level(frame));
  printf_filtered("%s in ?? ()\n", paddress(get_frame_arch(frame), get_frame_pc(frame)));
}
void set_current_sal_from_frame(frame_info *, int) {}

// Symbol tables: none yet, so a location is "*" and an address.
symtab_and_line find_pc_line(CORE_ADDR pc, bool) {
  symtab_and_line sal;
  sal.pc = pc;
  sal.pspace = current_program_space;
  return sal;
}
bool find_pc_line_pc_range(CORE_ADDR, CORE_ADDR *start, CORE_ADDR *end) {
  *start = *end = 0;
  return false;
}
symtabs_and_lines decode_line_1(std::string_view &text, bool, symtab *, int, linespec_canonical *,
                                bool *) {
  if (!consume(text, "*")) error(_("No symbol table is loaded.  Use the \"file\" command."));
  std::string_view expression = text;
  const std::size_t end = expression.find_first_of(" \t");
  if (end != std::string_view::npos) expression = expression.substr(0, end);
  CORE_ADDR address = parse_and_eval_address(expression);
  if (address <= 0xffffffff) address = static_cast<CORE_ADDR>(static_cast<std::int32_t>(address));
  symtab_and_line sal = find_pc_line(address, false);
  sal.explicit_pc = true;
  text.remove_prefix(expression.size());
  return {sal};
}
void symbol_file_command(std::string_view, bool) {}
std::optional<std::string> finish_return_value_text(symbol *) { return std::nullopt; }
