// The value of one relocation in a final link.
#pragma once

#include <cstring>

#include "quv/mips/link/table.h"
#include "quv/mips/relocations.h"

/// What the relocations of one section have in common.
struct mips_section_context {
  quv_link_info &info;
  const elf_relocation_input &input;
  quv_vma address;  ///< Of the section.
  quv_vma gp;
  quv_vma gp0;  ///< The gp value for which the input's own addends were worked out.
  bool is_stub_section;
};

/// One relocation, with its symbol found.
struct mips_relocation {
  const reloc_howto_struct *howto = nullptr;
  quv_vma offset = 0;  ///< Of the field.
  quv_vma addend = 0;
  bool addend_is_from_field = false;  ///< And so has lost its sign.
  quv_signed_vma explicit_addend = 0;

  size_t symbol_index = STN_UNDEF;
  const elf_internal_sym *local = nullptr;
  mips_elf_link_hash_entry *global = nullptr;
  quv_section *symbol_section = nullptr;  ///< Null unless the symbol is defined.
};

enum class mips_outcome : uint8_t {
  value,
  overflow,  ///< There is a value, but it does not fit.
  nothing_to_do,
  undefined,  ///< Has been reported; the link goes on.
  unsupported,
  failed,  ///< Has been reported.
};

/// Small enough to come back in registers.
struct mips_calculation {
  constexpr mips_calculation(mips_outcome outcome, quv_vma value = 0)
      : value(value), outcome(outcome) {}

  quv_vma value;
  mips_outcome outcome;
  bool changes_mode = false;  ///< A jump between MIPS16 code and standard code.
  /// Of a jump: the target, less its MIPS16 mark, is not on a word boundary, which the
  /// instruction's field cannot express.
  bool off_word_boundary = false;
};

/// The global symbols whose values the calculation gives itself: the gp displacement of o32 code,
/// and the gp of the input.
inline constexpr char mips_gp_disp_name[] = "_gp_disp";
inline constexpr char mips_local_gp_name[] = "__gnu_local_gp";

/// Whether `name` is one of those.
inline bool mips_names_gp_symbol(const char *name) {
  return name[0] == '_' &&
         (std::strcmp(name, mips_gp_disp_name) == 0 || std::strcmp(name, mips_local_gp_name) == 0);
}

/// With `is_intermediate` the value is the next relocation's addend rather than a field's.
mips_calculation mips_elf_calculate_relocation(const mips_section_context &context,
                                               const mips_relocation &reloc, bool is_intermediate);

/// The symbol's name, for messages.
const char *mips_relocation_symbol_name(quv *input, const mips_relocation &reloc);
