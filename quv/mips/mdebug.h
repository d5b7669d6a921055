// Where the MIPS back end meets the ECOFF debugging information of a ".mdebug" section. These are
// called only for a file that has such a section.
#pragma once

#include <memory>
#include <optional>

#include "quv/core/types.h"

/// The source position of an offset in `section`. What is read of `mdebug` is kept in the handle's
/// `find_line_info`.
std::optional<quv_source_location> _quv_mips_elf_find_mdebug_line(quv *file, quv_section *mdebug,
                                                                  const quv_section *section,
                                                                  quv_vma offset);

/// The debugging information of all the inputs of a link.
class mips_mdebug_output {
public:
  virtual ~mips_mdebug_output() = default;

  /// Writes the output section, and ".rtproc" if one was made, once the final link has run.
  virtual bool write() = 0;
};

/// Accumulates the input sections of the output's `mdebug` and the link's global symbols, sizes the
/// section and makes an IRIX shared object's ".rtproc". Null on failure. The caller then drops the
/// section's link orders.
std::unique_ptr<mips_mdebug_output> _quv_mips_elf_gather_mdebug(quv *output, quv_link_info &info,
                                                                quv_section *mdebug);
