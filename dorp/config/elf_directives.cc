// The table of ELF directives, and those that describe symbols or add notes.

#include "dorp/config/elf_format.h"
#include "dorp/config/elf_sections.h"
#include "dorp/debug/dwarf_line.h"
#include "dorp/debug/ecoff.h"
#include "dorp/directives/data.h"
#include "dorp/directives/symbols.h"
#include "dorp/directives/table.h"
#include "dorp/emit/fix.h"
#include "dorp/emit/frag.h"
#include "dorp/emit/section.h"
#include "dorp/expr/symbol.h"
#include "dorp/input/cursor.h"
#include "dorp/input/source.h"
#include "dorp/notes.h"
#include "dorp/settings.h"
#include "dorp/target.h"
#include "pallum/scope.h"
#include "pallum/text.h"
#include "quv/elf/elf.h"

namespace {

constexpr uint32_t version_note_type = 1;
constexpr int note_field_size = 4;

quv_section *comment_section = nullptr;

/// Reads a name and returns its symbol. If there is none, complains and skips the statement.
as_symbol *demand_symbol() {
  const std::optional<std::string_view> name = demand_name();
  return name ? symbol_find_or_make(*name) : nullptr;
}

bool demand_comma(const char *complaint) {
  if (accept_comma()) return true;
  as_bad("%s", complaint);
  ignore_rest_of_line();
  return false;
}

// Binding and visibility.

void obj_elf_local(int) {
  for_each_listed_symbol([](as_symbol *symbol) {
    // elf_common_parse reads this flag: after .local x, the statement .comm x,4 allocates x in bss
    // instead of making it common.
    symbol_get_obj(symbol).local = true;
    S_CLEAR_EXTERNAL(symbol);
  });
}

void obj_elf_weak(int) {
  for_each_listed_symbol([](as_symbol *symbol) {
    // Keeps a later .comm from making the symbol common, as elf_frob_symbol rejects one that is
    // both weak and common.
    symbol_get_obj(symbol).local = true;
    S_SET_WEAK(symbol);
  });
}

void obj_elf_visibility(int visibility) {
  for_each_listed_symbol([=](as_symbol *symbol) {
    // Replaces the visibility bits and keeps the others: .hidden turns 0x81 into 0x82.
    elf_s_set_other(symbol, (elf_s_get_other(symbol) & ~STV_MASK) | visibility);
  });
}

// Common blocks.

/// Reads the quoted name of the section in which the linker is to allocate a block.
bool read_common_section() {
  // Starts at the opening quote and runs past the closing one, so the names compared below carry
  // their quotes. A name cut off by the end of the line matches none of them and is reported.
  const char *const start = input_line_pointer++;
  while (!is_end_of_line(*input_line_pointer) && *input_line_pointer++ != '"') {
  }
  const std::string name(start, input_line_pointer - start);
  for (const char *known : {"\".bss\"", "\"bss\"", "\".data\"", "\"data\""}) {
    if (name == known) return true;
  }
  as_bad(_("bad .common segment %s"), name.c_str());
  ignore_rest_of_line();
  return false;
}

// Reads what may follow the size, an alignment or a quoted section name, and then places the
// symbol. Returns false after a complaint, before the symbol has been touched.
bool elf_common_parse(as_symbol *symbol, uint64_t size) {
  bool is_local = symbol_get_obj(symbol).local;
  std::optional<uint64_t> alignment = 0;
  if (char *const comma = input_line_pointer; accept_comma()) {
    if (*input_line_pointer == '"') {
      if (!read_common_section()) return false;
      // Naming a section overrides an earlier .local: the block becomes common, and its alignment
      // stays 0.
      is_local = false;
    } else {
      // parse_align expects to read the comma itself, so it is given back.
      input_line_pointer = comma;
      if (!(alignment = parse_align(is_local))) return false;
    }
  }

  if (is_local) {
    bss_alloc(symbol, size, *alignment);
    S_CLEAR_EXTERNAL(symbol);
  } else {
    // A common symbol has no address yet and holds its size as the value: .comm buf,64 stores 64.
    S_SET_VALUE(symbol, size);
    elf_s_set_align(symbol, *alignment);
    S_SET_EXTERNAL(symbol);
    S_SET_SEGMENT(symbol, common_section);
  }
  return true;
}

void declare_block(common_definer define, flagword flags) {
  if (as_symbol *symbol = s_comm_internal(define)) symbol_get_quvsym(symbol)->flags |= flags;
}

void obj_elf_common(int is_mri_spelling) {
  // In MRI mode .common, whose table argument is 1, goes to the MRI reader, while .comm with its 0
  // is still read here.
  if (flag_mri && is_mri_spelling) return s_mri_common(0);
  declare_block(elf_common_parse, QSF_OBJECT);
}

void obj_elf_tls_common(int) { declare_block(elf_common_parse, QSF_OBJECT | QSF_THREAD_LOCAL); }

void obj_elf_lcomm(int) { declare_block(s_lcomm_internal, QSF_OBJECT); }

// Types, sizes and versions.

struct symbol_type {
  // A row that gives fewer than three leaves empty views behind, which is why find_symbol_type
  // refuses an empty word.
  std::array<std::string_view, 3> spellings;
  flagword flags;
  bool is_common = false;
};

constexpr symbol_type symbol_types[] = {
    {{"function", "2", "STT_FUNC"}, QSF_FUNCTION},
    {{"object", "1", "STT_OBJECT"}, QSF_OBJECT},
    {{"tls_object", "6", "STT_TLS"}, QSF_OBJECT | QSF_THREAD_LOCAL},
    {{"notype", "0", "STT_NOTYPE"}, QSF_NO_FLAGS},
    {{"common", "5", "STT_COMMON"}, QSF_OBJECT, true},
    {{"gnu_indirect_function", "10", "STT_GNU_IFUNC"}, QSF_FUNCTION | QSF_INDIRECT_FUNCTION},
    {{"gnu_unique_object"}, QSF_OBJECT | QSF_UNIQUE},
};

// Reads the type in any of its forms, so that @function, %function, "function" and 2 lead to the
// same table row. A run of digits is taken here, anything else through read_name.
std::string_view read_type_word() {
  if (contains("#@%\"", *input_line_pointer)) ++input_line_pointer;
  const char *const start = input_line_pointer;
  while (is_digit(*input_line_pointer)) ++input_line_pointer;
  const std::string_view word =
      input_line_pointer == start ? read_name() : std::string_view(start, input_line_pointer);
  accept_char('"');
  return word;
}

const symbol_type *find_symbol_type(std::string_view word) {
  for (const symbol_type &type : symbol_types) {
    if (!word.empty() && std::ranges::count(type.spellings, word) != 0) return &type;
  }
  return nullptr;
}

// Returns the symbol to go on with, which callers must use in place of their own, as undefining a
// volatile symbol may give another one. A symbol that is defined for good is reported and left as
// it is.
as_symbol *make_common(as_symbol *symbol) {
  if (S_IS_COMMON(symbol)) return symbol;
  if (symbol->sy_volatile) symbol = symbol_undefine(symbol);
  if (S_IS_DEFINED(symbol) || symbol_equated_p(symbol)) {
    as_bad(_("symbol '%s' is already defined"), S_GET_NAME(symbol));
  } else {
    S_SET_SEGMENT(symbol, common_section);
    S_SET_EXTERNAL(symbol);
  }
  return symbol;
}

void require_extended_abi(std::string_view word, flagword flags) {
  const int abi = elf_backend(stdoutput).elf_osabi;
  if (abi != ELFOSABI_NONE && abi != ELFOSABI_LINUX) {
    as_bad(_("symbol type \"%s\" is supported only by KRO targets"), std::string(word).c_str());
  }
  // A unique object marks the whole file as using the extension; for an indirect function the
  // header is left alone.
  if (flags & QSF_UNIQUE) elf_header(stdoutput).e_ident[EI_OSABI] = ELFOSABI_LINUX;
}

void obj_elf_type(int) {
  as_symbol *symbol = demand_symbol();
  if (!symbol) return;
  accept_comma();
  const std::string_view word = read_type_word();
  if (const symbol_type *type = find_symbol_type(word)) {
    if (type->is_common) symbol = make_common(symbol);
    if (type->flags & (QSF_INDIRECT_FUNCTION | QSF_UNIQUE)) require_extended_abi(word, type->flags);
    symbol_get_quvsym(symbol)->flags |= type->flags;
  } else {
    as_bad(_("unrecognized symbol type \"%s\""), std::string(word).c_str());
  }
  demand_empty_rest_of_line();
}

// A constant size goes straight into the ELF symbol. One that is not constant yet, as .-f may be,
// is kept as an expression for elf_frob_symbol to work out when the symbol is completed.
void obj_elf_size(int) {
  const std::string_view name = read_name();
  if (!accept_comma()) {
    as_bad(_("expected comma after name `%s' in .size directive"), std::string(name).c_str());
    return ignore_rest_of_line();
  }
  as_expression size;
  expression(size);
  if (size.X_op == as_operator::absent) {
    as_bad(_("missing expression in .size directive"));
    size = constant_expression(0);
  }

  as_symbol *symbol = symbol_find_or_make(name);
  if (size.X_op == as_operator::constant) {
    elf_s_set_size(symbol, size.X_add_number);
    // Drops an expression left by an earlier .size, which would otherwise overwrite this constant
    // in elf_frob_symbol.
    if (symbol->sy_obj) symbol->sy_obj->size.reset();
  } else {
    symbol_get_obj(symbol).size = size;
  }
  demand_empty_rest_of_line();
}

std::string read_versioned_name() {
  // Lets foo@@V1 be read as one name; leaving the scope restores the usual meaning of '@' for
  // other statements.
  const scoped_restore at_sign(lex_type['@'], LEX_NAME_PART | LEX_NAME_BEGIN);
  return std::string(read_name());
}

void obj_elf_symver(int) {
  as_symbol *symbol = demand_symbol();
  if (!symbol || !demand_comma(_("expected comma after name in .symver"))) return;

  const std::string name = read_versioned_name();
  // A reference, so that the assignment below reaches the symbol. Repeating .symver with the same
  // name is accepted, while a different name is an error.
  const char *&stored = symbol_get_obj(symbol).versioned_name;
  if (stored && name != stored) {
    as_bad(_("multiple versions [`%s'|`%s'] for symbol `%s'"), name.c_str(), stored,
           S_GET_NAME(symbol));
  } else if (!contains(name, '@')) {
    as_bad(_("missing version name in `%s' for symbol `%s'"), name.c_str(), S_GET_NAME(symbol));
  } else {
    // The local string ends with this function, but the pointer is read again when the symbol is
    // completed.
    stored = notes.copy_string(name);
    return demand_empty_rest_of_line();
  }
  ignore_rest_of_line();
}

// Notes.

void obj_elf_ident(int) {
  mips_emit_delays();
  const scoped_section saved_place;
  // The first .ident makes the section and the later ones append to it.
  if (comment_section) {
    subseg_set(comment_section, 0);
  } else {
    comment_section = subseg_new(".comment", 0);
    comment_section->flags = SEC_READONLY | SEC_HAS_CONTENTS | SEC_MERGE | SEC_STRINGS;
    comment_section->entsize = 1;
    // Makes offset 0 the empty string, so the text of the first .ident starts at offset 1.
    frag_append_1_char(0);
  }
  stringer(8 | STRING_TERMINATED);
}

void emit_version_note(std::string_view version) {
  const scoped_section saved_place;
  subseg_new(".note", 0)->flags = SEC_READONLY | SEC_HAS_CONTENTS;
  // The layout is name size, descriptor size, type, then the name padded to four bytes. For
  // "01.01" that is 6, 0 and 1, followed by six bytes of name and two of padding, 20 bytes in all.
  emit_number(version.size() + 1, note_field_size);
  emit_number(0, note_field_size);
  emit_number(version_note_type, note_field_size);
  emit_c_string(version);
  frag_align(quv_log2(note_field_size), 0, 0);
}

void obj_elf_version(int) {
  skip_blank();
  if (!accept_char('"')) {
    as_bad(_("expected quoted string"));
    return ignore_rest_of_line();
  }
  const char *const start = input_line_pointer;
  // Moves on just after a character has been read, so it stops before the closing quote; an empty
  // string leaves it at start.
  const char *end = start;
  while (next_char_of_string()) end = input_line_pointer;
  emit_version_note({start, end});
  demand_empty_rest_of_line();
}

void obj_elf_line(int) {
  new_logical_line(std::nullopt, get_absolute_expression());
  demand_empty_rest_of_line();
}

// Virtual tables, for the linker's garbage collection.

as_symbol *read_parent_table() {
  accept_char('#');
  // A lone 0 says that the table has no parent, and the symbol of the absolute section stands for
  // that. A 0 followed by another name character is read as a symbol.
  if (input_line_pointer[0] != '0' || is_part_of_name(input_line_pointer[1])) {
    return demand_symbol();
  }
  ++input_line_pointer;
  return section_symbol(absolute_section);
}

void obj_elf_vtable_inherit(int) {
  accept_char('#');
  const std::string name(read_name());
  const as_symbol *child = symbol_find(name);
  // The child must be a label already set in a frag, because the fixup is put at its place. If it
  // is not, the error is given and the statement is still parsed for further errors, but no fixup
  // is made.
  const bool is_placed = child && symbol_constant_p(child) && symbol_get_frag(child)->fr_anchor;
  if (!is_placed) {
    as_bad(_("expected `%s' to have already been set for .vtable_inherit"), name.c_str());
  }
  if (!demand_comma(_("expected comma after name in .vtable_inherit"))) return;
  as_symbol *parent = read_parent_table();
  if (!parent) return;
  demand_empty_rest_of_line();
  if (!is_placed) return;
  // With size 0 the fixup covers no bytes; it just carries the pair of child and parent to the
  // linker.
  fix_new(symbol_get_frag(child), child->sy_value.X_add_number, 0, parent, 0, false,
          QUV_RELOC_VTABLE_INHERIT);
}

void obj_elf_vtable_entry(int) {
  accept_char('#');
  as_symbol *table = demand_symbol();
  if (!table || !demand_comma(_("expected comma after name in .vtable_entry"))) return;
  accept_char('#');
  const int64_t offset = get_absolute_expression();
  demand_empty_rest_of_line();
  // Records at the current place that the code here uses the table's entry at this offset, again
  // without covering any bytes.
  fix_new(frag_now, frag_now_fix(), 0, table, offset, false, QUV_RELOC_VTABLE_ENTRY);
}

// The last column is handed to the handler, so one function can serve several names: 1 makes
// obj_elf_section push the current place, and cons gets the size of its numbers in bytes.
constexpr pseudo_op elf_pseudo_table[] = {
    {"comm", obj_elf_common, 0},
    {"common", obj_elf_common, 1},
    {"ident", obj_elf_ident, 0},
    {"lcomm", obj_elf_lcomm, 0},
    {"local", obj_elf_local, 0},
    {"previous", obj_elf_previous, 0},
    {"section", obj_elf_section, 0},
    {"section.s", obj_elf_section, 0},
    {"sect", obj_elf_section, 0},
    {"sect.s", obj_elf_section, 0},
    {"pushsection", obj_elf_section, 1},
    {"popsection", obj_elf_popsection, 0},
    {"size", obj_elf_size, 0},
    {"type", obj_elf_type, 0},
    {"version", obj_elf_version, 0},
    {"weak", obj_elf_weak, 0},
    {"internal", obj_elf_visibility, STV_INTERNAL},
    {"hidden", obj_elf_visibility, STV_HIDDEN},
    {"protected", obj_elf_visibility, STV_PROTECTED},
    {"line", obj_elf_line, 0},
    {"symver", obj_elf_symver, 0},
    {"subsection", obj_elf_subsection, 0},
    {"vtable_inherit", obj_elf_vtable_inherit, 0},
    {"vtable_entry", obj_elf_vtable_entry, 0},
    {"2byte", cons, 2},
    {"4byte", cons, 4},
    {"8byte", cons, 8},
    {"file", [](int argument) { dwarf2_directive_file(argument); }, 0},
    {"loc", dwarf2_directive_loc, 0},
    {"loc_mark_labels", dwarf2_directive_loc_mark_labels, 0},
    {"data", obj_elf_data, 0},
    {"offset", obj_elf_struct, 0},
    {"struct", obj_elf_struct, 0},
    {"text", obj_elf_text, 0},
    {"tls_common", obj_elf_tls_common, 0},
};

}  // namespace

void elf_pop_insert() {
  pop_insert(elf_pseudo_table);
  if (mips_flag_mdebug) ecoff_pop_insert();
}
