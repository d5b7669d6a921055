// Temporary bodies, until the ECOFF debugging information is read and written.

#include "quv/core/error.h"
#include "quv/mips/mdebug.h"

std::optional<quv_source_location> _quv_mips_elf_find_mdebug_line(quv *, quv_section *,
                                                                  const quv_section *, quv_vma) {
  return std::nullopt;
}

std::unique_ptr<mips_mdebug_output> _quv_mips_elf_gather_mdebug(quv *, quv_link_info &,
                                                                quv_section *) {
  quv_set_error(quv_error_invalid_operation);
  return nullptr;
}
