// Call-frame information as data: decoding ".eh_frame" and ".debug_frame" into CIEs and a sorted
// table of FDEs, and running an entry's instructions to the row of rules at a pc.
//
// Nothing here touches frames or the target, so that the unwinder (dwarf2_frame.cc) and the
// tests share one decoder.  The bytes come from the object file and are not trusted: every read
// goes through a bounds-checked reader, and a damaged entry is reported, never followed.

#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pallum/byte_reader.h"
#include "pallum/bytes.h"
#include "zox/base/defs.h"

/// How the caller's value of one register is found.
enum cfi_rule_how : int {
  CFI_UNSPECIFIED,
  CFI_UNDEFINED,
  CFI_SAVED_OFFSET,
  CFI_SAVED_REG,
  CFI_SAVED_EXP,
  CFI_SAME_VALUE,
  CFI_SAVED_VAL_OFFSET,
  CFI_SAVED_VAL_EXP,
  CFI_FN,
  CFI_RA,
  CFI_RA_OFFSET,
  CFI_CFA,
  CFI_CFA_OFFSET,
};

struct cfi_rule {
  cfi_rule_how how = CFI_UNSPECIFIED;
  LONGEST offset = 0;  ///< Or the register, for CFI_SAVED_REG.
  byte_span expression;
};

enum cfi_cfa_how : int { CFA_UNSET, CFA_REG_OFFSET, CFA_EXP };

/// The rules in force at one location.
struct cfi_row {
  std::vector<cfi_rule> columns;
  cfi_cfa_how cfa_how = CFA_UNSET;
  ULONGEST cfa_reg = 0;
  LONGEST cfa_offset = 0;
  byte_span cfa_expression;
};

/// Where the section lies and how to read its pointers.
struct cfi_section {
  byte_span contents;
  CORE_ADDR address = 0;  ///< Of the section's first byte, for pc-relative pointers.
  bool eh_frame = false;
  byte_order order = byte_order::big;
  int addr_size = 4;
  bool sign_extend_vma = true;
  CORE_ADDR data_base = 0;  ///< The ".got" address.
  CORE_ADDR text_base = 0;  ///< The ".text" address.
};

struct cfi_cie {
  ULONGEST cie_pointer = 0;
  ULONGEST code_alignment_factor = 0;
  LONGEST data_alignment_factor = 0;
  ULONGEST return_address_register = 0;
  byte_span initial_instructions;
  std::string augmentation;
  uint8_t encoding = 0;
  int addr_size = 4;
  bool saw_z = false;
  bool signal_frame = false;
  uint8_t version = 0;
  const cfi_section *section = nullptr;
};

struct cfi_fde {
  const cfi_cie *cie = nullptr;
  CORE_ADDR initial_location = 0;
  CORE_ADDR address_range = 0;
  byte_span instructions;
  bool eh_frame = false;
};

/// The entries of one object file, sorted and with one FDE for each start.
class cfi_table {
public:
  /// Decodes one section's entries into the table.  `complain` hears about damage.
  void add_section(const cfi_section &section,
                   const std::function<void(const std::string &)> &complain);
  /// Sorts and removes duplicates; after this only lookups.
  void finish();
  /// The FDE covering an address (relative to the file's text offset), or null.
  const cfi_fde *find(CORE_ADDR pc) const;
  bool empty() const { return fdes_.empty(); }
  const std::vector<const cfi_fde *> &fdes() const { return fdes_; }

  /// Renumbers registers when an architecture needs it; identity by default.
  std::function<ULONGEST(ULONGEST regnum, bool eh_frame)> adjust_regnum;

private:
  std::vector<std::unique_ptr<cfi_section>> sections_;
  std::vector<std::unique_ptr<cfi_cie>> cie_storage_;
  /// A program has an FDE for each function, kept in blocks at fixed places.
  std::deque<cfi_fde> fde_storage_;
  std::vector<const cfi_fde *> fdes_;
};

/// Reads a pointer in a `DW_EH_PE` encoding; throws for an encoding that cannot be read.
CORE_ADDR read_encoded_value(const cfi_section &section, uint8_t encoding, int addr_size,
                             byte_reader &in, CORE_ADDR func_base);

/// What the interpreter needs besides the instructions.
struct cfi_program_context {
  ULONGEST code_alignment_factor = 1;
  LONGEST data_alignment_factor = 1;
  bool eh_frame = false;
  byte_order order = byte_order::big;
  const cfi_section *section = nullptr;
  const cfi_cie *cie = nullptr;
  CORE_ADDR initial_location = 0;  ///< For `DW_CFA_set_loc`'s function-relative pointers.
  CORE_ADDR text_offset = 0;
  bool cfa_offsets_factored = false;
  ULONGEST size_of_register0 = 4;  ///< For `DW_CFA_GNU_window_save`.
  std::function<ULONGEST(ULONGEST regnum, bool eh_frame)> adjust_regnum;
  std::function<void(const std::string &)> complain;
  /// Names a column for complaints.
  std::function<std::string(ULONGEST column)> column_name;
};

/// The largest column a row may have; a larger one is damaged data.
inline constexpr ULONGEST max_cfi_columns = 1024;

/// Runs instructions over `row` while the location stays at or below `pc`.  `initial`, the row
/// after the CIE's instructions, is null while those run.  Returns the final location; throws an
/// ordinary error for instructions that cannot be followed.
CORE_ADDR execute_cfa_program(const cfi_program_context &context, byte_span instructions,
                              CORE_ADDR location, CORE_ADDR pc, cfi_row &row,
                              const cfi_row *initial);
