// Symbols in the one form that every format's are presented in.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "quv/core/section.h"

inline constexpr flagword QSF_NO_FLAGS = 0;
inline constexpr flagword QSF_LOCAL = 0x1;
inline constexpr flagword QSF_GLOBAL = 0x2;
inline constexpr flagword QSF_DEBUGGING = 0x4;
inline constexpr flagword QSF_FUNCTION = 0x8;
inline constexpr flagword QSF_KEEP = 0x20;  ///< The assembler must write it out.
inline constexpr flagword QSF_WEAK = 0x80;
inline constexpr flagword QSF_SECTION_SYM = 0x100;
inline constexpr flagword QSF_OLD_COMMON = 0x200;
inline constexpr flagword QSF_NOT_AT_END = 0x400;
inline constexpr flagword QSF_CONSTRUCTOR = 0x800;
inline constexpr flagword QSF_WARNING = 0x1000;   ///< Its name is a warning about the next symbol.
inline constexpr flagword QSF_INDIRECT = 0x2000;  ///< It stands for the next symbol.
inline constexpr flagword QSF_FILE = 0x4000;
inline constexpr flagword QSF_DYNAMIC = 0x8000;
inline constexpr flagword QSF_OBJECT = 0x10000;
inline constexpr flagword QSF_THREAD_LOCAL = 0x40000;
inline constexpr flagword QSF_RELC = 0x80000;
inline constexpr flagword QSF_SRELC = 0x100000;
inline constexpr flagword QSF_SYNTHETIC = 0x200000;  ///< Made up by a reader: a plain record.
inline constexpr flagword QSF_INDIRECT_FUNCTION = 0x400000;
inline constexpr flagword QSF_UNIQUE = 0x800000;

/// A format may derive a larger record from this one.
struct quv_symbol {
  quv *the_quv = nullptr;
  const char *name = nullptr;
  symvalue value = 0;  ///< Relative to `section`; for a common symbol, its size.
  flagword flags = 0;
  quv_section *section = nullptr;
  union {
    void *p;
    quv_vma i;
  } udata = {};  ///< Free for the symbol's user.
};

/// What the symbol lister shows of a symbol.
struct symbol_info {
  symvalue value = 0;
  char type = '?';  ///< The class letter; '-' for a stab.
  const char *name = nullptr;
  unsigned char stab_type = 0;
  char stab_other = 0;
  short stab_desc = 0;
  const char *stab_name = nullptr;
};

/// The symbol's address.
inline quv_vma quv_asymbol_value(const quv_symbol *symbol) {
  return symbol->section->vma + symbol->value;
}

/// The one-letter class: 'T' for a global in code, 'U' for undefined, and so on.
char quv_decode_symclass(const quv_symbol *symbol);

inline bool quv_is_undefined_symclass(char letter) {
  return letter == 'U' || letter == 'w' || letter == 'v';
}

/// Whether the symbol is a label that the compiler made for its own use.
bool quv_is_local_label(quv *file, const quv_symbol *symbol);

/// Prints the address and the seven flag letters.
void quv_print_symbol_vandf(const quv *file, FILE *stream, const quv_symbol *symbol);

/// Sets the symbols of an object being written. The table is copied into the handle's pool.
bool quv_set_symtab(quv *file, std::span<quv_symbol *const> symbols);

/// The ordinary or dynamic symbols as a list that the caller may sort; any failure is reported
/// as `quv_error_no_symbols`.
std::optional<std::vector<quv_symbol *>> quv_read_minisymbols(quv *file, bool dynamic);

/// The name of a stab type without its prefix ("SO"), or null.
const char *quv_get_stab_name(int type);

/// The display form of a mangled name, keeping leading dots and a version suffix; nothing when it
/// is not mangled. `file` may be null.
std::optional<std::string> quv_demangle(const quv *file, std::string_view name, int options);
