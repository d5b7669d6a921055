// Where the MIPS back end meets the ECOFF debugging information of a ".mdebug" section: the swap
// tables of its two widths, reading the section, the source lines of addresses, and the section
// of a final link. o32 and n32 objects carry 32-bit records, n64 ones 64-bit records.
#pragma once

#include <memory>
#include <optional>

#include "quv/ecoff/records.h"

extern const ecoff_debug_swap mips_elf32_ecoff_debug_swap;
extern const ecoff_debug_swap mips_elf64_ecoff_debug_swap;

/// The swap table of a MIPS handle's width.
const ecoff_debug_swap &mips_ecoff_debug_swap(const quv *file);

/// Reads `section` into `info`: the header from its start, each table from the file position
/// that the header gives. Every table must lie within the section.
bool _quv_mips_elf_read_ecoff_info(quv *file, quv_section *section, ecoff_debug_info &info);

/// What the ECOFF tables say of an offset: nothing when they do not cover it, and a failure when
/// they cannot be read, which ends the whole lookup.
struct mips_mdebug_answer {
  bool readable = true;
  std::optional<quv_source_location> found;
};

/// The source position of an offset in `section`. What is read of `mdebug` is kept in the handle's
/// `find_line_info`.
mips_mdebug_answer _quv_mips_elf_find_mdebug_line(quv *file, quv_section *mdebug,
                                                  const quv_section *section, quv_vma offset);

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
