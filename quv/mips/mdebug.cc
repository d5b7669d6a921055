// The source lines of addresses in a MIPS file from its ".mdebug" section.

#include "quv/mips/mdebug.h"

#include "pallum/scope.h"
#include "quv/core/section.h"
#include "quv/ecoff/line_lookup.h"
#include "quv/mips/object.h"

/// What a handle keeps of its ".mdebug" for line lookups: the tables, its file descriptors in
/// host form, and the lookup's cache.
struct mips_elf_find_line {
  ecoff_debug_info info;
  ecoff_find_line find_line;
  bool readable = false;  ///< A section that cannot be read is not read again.
};

namespace {

mips_elf_find_line *read_find_line(quv *file, quv_section *mdebug) {
  const ecoff_debug_swap &swap = mips_ecoff_debug_swap(file);
  auto *lines = quv_new<mips_elf_find_line>(file);
  if (!_quv_mips_elf_read_ecoff_info(file, mdebug, lines->info)) return lines;
  lines->readable = true;
  ecoff_debug_info &info = lines->info;
  info.fdr.reserve(info.symbolic_header.ifdMax);
  for (int64_t i = 0; i < info.symbolic_header.ifdMax; ++i) {
    info.fdr.push_back(swap.fdr_in(file, *ecoff_record(info.external_fdr, i, swap.size_fdr)));
  }
  return lines;
}

}  // namespace

mips_mdebug_answer _quv_mips_elf_find_mdebug_line(quv *file, quv_section *mdebug,
                                                  const quv_section *section, quv_vma offset) {
  // A link may have taken the contents flag away.
  const flagword flags = mdebug->flags;
  const scope_exit restore_flags([&] { mdebug->flags = flags; });
  if (elf_section_type(mdebug) != SHT_NOBITS) mdebug->flags |= SEC_HAS_CONTENTS;

  mips_elf_obj_tdata &tdata = mips_tdata(file);
  if (tdata.find_line_info == nullptr) tdata.find_line_info = read_find_line(file, mdebug);
  mips_elf_find_line &lines = *tdata.find_line_info;
  if (!lines.readable) return {.readable = false};
  return {.found = _quv_ecoff_locate_line(file, section, offset, lines.info,
                                          mips_ecoff_debug_swap(file), lines.find_line)};
}
