#include "quv/core/symbol.h"

#include "formats/stab.h"
#include "pallum/char_class.h"
#include "quv/core/queries.h"
#include "quv/core/target.h"

namespace {

struct section_class {
  std::string_view prefix;
  char letter;
};

constexpr section_class classes_by_name[] = {
    {".bss", 'b'},     {"code", 't'},   {".data", 'd'},   {"*DEBUG*", 'N'},  {".debug", 'N'},
    {".drectve", 'i'}, {".edata", 'e'}, {".fini", 't'},   {".idata", 'i'},   {".init", 't'},
    {".pdata", 'p'},   {".rdata", 'r'}, {".rodata", 'r'}, {".sbss", 's'},    {".scommon", 'c'},
    {".sdata", 'g'},   {".text", 't'},  {"vars", 'd'},    {"zerovars", 'b'},
};

char class_by_flags(flagword flags) {
  const bool is_small = (flags & SEC_SMALL_DATA) != 0;
  if (flags & SEC_CODE) return 't';
  if (flags & SEC_DATA) {
    if (flags & SEC_READONLY) return 'r';
    return is_small ? 'g' : 'd';
  }
  if (!(flags & SEC_HAS_CONTENTS)) return is_small ? 's' : 'b';
  if (flags & SEC_DEBUGGING) return 'N';
  return flags & SEC_READONLY ? 'n' : '?';
}

char class_of_section(const quv_section *section) {
  if (section == nullptr) return '?';
  if (quv_is_abs_section(section)) return 'a';
  const std::string_view name = section->name;
  for (const auto &[prefix, letter] : classes_by_name) {
    if (name.size() >= prefix.size() && name[1] == prefix[1] && name.starts_with(prefix)) {
      return letter;
    }
  }
  return class_by_flags(section->flags);
}

struct flag_letter {
  flagword flags;
  char letter;
};

/// The letter of the first choice whose flags are all set, else a blank.
char choose_letter(flagword flags, std::initializer_list<flag_letter> choices) {
  for (const flag_letter &choice : choices) {
    if ((flags & choice.flags) == choice.flags) return choice.letter;
  }
  return ' ';
}

}  // namespace

char quv_decode_symclass(const quv_symbol *symbol) {
  const quv_section *section = symbol->section;
  const flagword flags = symbol->flags;
  if (section != nullptr && quv_is_com_section(section)) return 'C';
  if (quv_is_und_section(section)) {
    if (!(flags & QSF_WEAK)) return 'U';
    return flags & QSF_OBJECT ? 'v' : 'w';
  }
  if (quv_is_ind_section(section)) return 'I';
  if (flags & QSF_INDIRECT_FUNCTION) return 'i';
  if (flags & QSF_WEAK) return flags & QSF_OBJECT ? 'V' : 'W';
  if (flags & QSF_UNIQUE) return 'u';
  if (!(flags & (QSF_LOCAL | QSF_GLOBAL))) return '?';
  const char letter = class_of_section(section);
  return flags & QSF_GLOBAL ? to_upper(letter) : letter;
}

symbol_info quv_symbol_info(const quv_symbol *symbol) {
  const char letter = quv_decode_symclass(symbol);
  return {.value = quv_is_undefined_symclass(letter) ? 0 : quv_asymbol_value(symbol),
          .type = letter,
          .name = symbol->name};
}

symbol_info _quv_generic_get_symbol_info(quv *, const quv_symbol *symbol) {
  return quv_symbol_info(symbol);
}

bool quv_is_local_label(quv *file, const quv_symbol *symbol) {
  if (symbol->flags & (QSF_GLOBAL | QSF_WEAK | QSF_FILE | QSF_SECTION_SYM)) return false;
  return symbol->name != nullptr && quv_is_local_label_name(file, symbol->name);
}

bool quv_generic_is_local_label_name(quv *file, std::string_view name) {
  return name.starts_with(file->xvec->symbol_leading_char == '_' ? 'L' : '.');
}

void quv_print_symbol_vandf(const quv *file, FILE *stream, const quv_symbol *symbol) {
  quv_fprintf_vma(file, stream,
                  symbol->section != nullptr ? quv_asymbol_value(symbol) : symbol->value);
  const flagword flags = symbol->flags;
  const char letters[] = {
      ' ',
      choose_letter(
          flags,
          {{QSF_LOCAL | QSF_GLOBAL, '!'}, {QSF_LOCAL, 'l'}, {QSF_GLOBAL, 'g'}, {QSF_UNIQUE, 'u'}}),
      choose_letter(flags, {{QSF_WEAK, 'w'}}),
      choose_letter(flags, {{QSF_CONSTRUCTOR, 'C'}}),
      choose_letter(flags, {{QSF_WARNING, 'W'}}),
      choose_letter(flags, {{QSF_INDIRECT, 'I'}, {QSF_INDIRECT_FUNCTION, 'i'}}),
      choose_letter(flags, {{QSF_DEBUGGING, 'd'}, {QSF_DYNAMIC, 'D'}}),
      choose_letter(flags, {{QSF_FUNCTION, 'F'}, {QSF_FILE, 'f'}, {QSF_OBJECT, 'O'}}),
  };
  std::fwrite(letters, 1, sizeof letters, stream);
}

bool quv_set_symtab(quv *file, std::span<quv_symbol *const> symbols) {
  if (file->format != quv_object || quv_read_p(file)) return quv_fail(quv_error_invalid_operation);
  file->outsymbols = file->memory.copy_array(symbols).data();
  file->symcount = symbols.size();
  return true;
}

quv_symbol *_quv_generic_make_empty_symbol(quv *file) {
  return quv_new<quv_symbol>(file, quv_symbol{.the_quv = file});
}

std::optional<quv_symbol_table> _quv_nosymbols_canonicalize_symtab(quv *) {
  return quv_symbol_table();
}

std::optional<std::vector<quv_symbol *>> quv_read_minisymbols(quv *file, bool dynamic) {
  const std::optional<quv_symbol_table> table =
      dynamic ? quv_canonicalize_dynamic_symtab(file) : quv_canonicalize_symtab(file);
  if (table) return std::vector(table->begin(), table->end());
  // A file cut short says so; any other failure to read the table means no symbols.
  if (quv_get_error() != quv_error_file_truncated) quv_set_error(quv_error_no_symbols);
  return std::nullopt;
}

const char *quv_get_stab_name(int type) { return stab_type_name(type); }
