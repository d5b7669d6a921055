// The source position of an address, from the ECOFF line numbers of ".mdebug" or from the stabs
// that a file descriptor keeps among its local symbols.
//
// A handle keeps one `ecoff_find_line` for its life: the table of file descriptors by address is
// built on the first lookup, and the last answer is kept for the rest of the line entry it came
// from, so that walking the instructions of a line decodes the line numbers once.
#pragma once

#include <string>

#include "quv/ecoff/records.h"

/// A file descriptor that has procedures, by its lowest address.
struct ecoff_fdrtab_entry {
  quv_vma base;
  size_t fdr;  ///< index among the file descriptors
};

/// A procedure of a file in `fdrtab`, by the address where it is entered.
struct ecoff_procedure_entry {
  quv_vma entry;
  size_t fdr;  ///< index among the file descriptors
  ecoff_pdr pdr;
};

struct ecoff_find_line {
  std::string find_buffer;  ///< the names of the last stabs answer
  std::vector<ecoff_fdrtab_entry> fdrtab;
  /// Every readable procedure, by entry address; those at one address in the order of `fdrtab`
  /// and of their files, so that the first of them is the one a walk of all files would choose.
  std::vector<ecoff_procedure_entry> procedures;
  bool fdrtab_built = false;

  // The last answer, good for addresses in [start, stop) of `sect`.
  const quv_section *sect = nullptr;
  quv_vma start = 0;
  quv_vma stop = 0;
  const char *filename = nullptr;
  const char *functionname = nullptr;
  unsigned line_num = 0;
};

/// The source position of `offset` in `section`, from tables whose file descriptors are also in
/// host form. Nothing when the tables do not cover it or are damaged.
std::optional<quv_source_location> _quv_ecoff_locate_line(quv *file, const quv_section *section,
                                                          quv_vma offset,
                                                          const ecoff_debug_info &info,
                                                          const ecoff_debug_swap &swap,
                                                          ecoff_find_line &find_line);
