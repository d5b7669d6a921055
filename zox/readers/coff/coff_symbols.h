// The COFF symbol reader: full symbol tables in one pass over a COFF symbol table, with minimal
// symbols and the line numbers of each function.
//
// No target vector of the object-file library has the COFF flavour, so the reader takes what a
// COFF back end would give it through `coff_symbol_source`: the symbols and their first auxiliary
// entries in host form, the line-number entries of a function, and the sections that section
// numbers name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/coff.h"

struct objfile;

// Storage classes of Thumb code and of PE images, beside those of the published format.
inline constexpr uint8_t C_THUMBEXT = 130;
inline constexpr uint8_t C_THUMBSTAT = 131;
inline constexpr uint8_t C_THUMBLABEL = 134;
inline constexpr uint8_t C_THUMBEXTFUNC = 150;
inline constexpr uint8_t C_THUMBSTATFUNC = 151;
inline constexpr uint8_t C_SECTION = 104;  ///< C_LINE elsewhere
inline constexpr uint8_t C_NT_WEAK = 105;  ///< C_ALIAS elsewhere

/// Whether a class names an external symbol, or a file-static one.
inline bool coff_external_class(uint8_t sclass) {
  return sclass == C_EXT || sclass == C_THUMBEXT || sclass == C_THUMBEXTFUNC;
}
inline bool coff_static_class(uint8_t sclass) {
  return sclass == C_STAT || sclass == C_THUMBSTAT || sclass == C_THUMBSTATFUNC;
}

/// What a section number names, for the kind of a minimal symbol.
enum class coff_section_kind { none, code, data, bss };

class coff_symbol_source {
public:
  virtual ~coff_symbol_source() = default;

  virtual int64_t symbol_count() const = 0;
  /// Symbol `index`, its name (the string-table entry for a long one) and its first auxiliary
  /// entry (zeroed when it has none); false when the entry cannot be read.
  virtual bool read_symbol(int64_t index, coff_syment &symbol, std::string &name,
                           coff_auxent &aux) const = 0;
  /// A C_FILE symbol's file name, from its auxiliary entry.
  virtual std::string file_name(int64_t index) const = 0;
  /// The line-number entries of the function that symbol `index` names, from its line-number
  /// pointer on (the function's own entry first); empty when it has none.
  virtual std::vector<coff_line_number> lines_of(int64_t index) const = 0;
  /// The objfile's index of the section of a section number, or -1.
  virtual int section_index(int scnum) const = 0;
  virtual coff_section_kind section_kind(int scnum) const = 0;
  virtual coff_type_fields type_fields() const { return coff_standard_type_fields; }
  virtual char leading_char() const { return 0; }
  /// A PE image relocates file-static minimal symbols by their section's offset too.
  virtual bool pe_image() const { return false; }
};

/// Reads the whole symbol table into `file`: its symtabs and its minimal symbols. Throws "Bad coff
/// function information." for a ".ef" outside a function and "%s: error reading symbols" for an
/// entry that cannot be read.
void coff_read_symbols(objfile *file, const coff_symbol_source &source);
