// The ECOFF swap tables of MIPS objects, and reading a ".mdebug" section into memory.

#include "quv/core/error.h"
#include "quv/core/section.h"
#include "quv/ecoff/swap.h"
#include "quv/elf/elf.h"
#include "quv/mips/mdebug.h"

#include "formats/ecoff.h"

// Provides the 32-bit and 64-bit swap tables, and reads a debugging section with the one that fits
// the file's word size. The reader loads the whole section, swaps in its header, and then copies
// out each table that the header describes. The result owns its copies and does not depend on the
// loaded section, which is local to the reader.
const ecoff_debug_swap mips_elf32_ecoff_debug_swap =
    ecoff_swap_table<32>(magicSym, _quv_mips_elf_read_ecoff_info);
const ecoff_debug_swap mips_elf64_ecoff_debug_swap =
    ecoff_swap_table<64>(magicSym2, _quv_mips_elf_read_ecoff_info);

const ecoff_debug_swap &mips_ecoff_debug_swap(const quv *file) {
  return elf_sizes(file).arch_size == 64 ? mips_elf64_ecoff_debug_swap
                                         : mips_elf32_ecoff_debug_swap;
}

namespace {

/// Copies one table out of the section's bytes. The header gives its position in the file, which
/// must lie within the section.
bool read_table(byte_span section_bytes, file_ptr section_position, int64_t count,
                size_t record_size, int64_t position, byte_vector &table) {
  // An absent table passes whatever position the header gives for it.
  if (count == 0) return true;
  const int64_t start = position - section_position;
  // Dividing the space left, rather than multiplying the count, avoids overflow: with 100 bytes
  // left and records of 12, a count of 8 passes and 9 fails. The test of `start` comes first so
  // that the subtraction cannot wrap.
  if (count < 0 || start < 0 || static_cast<uint64_t>(start) > section_bytes.size() ||
      static_cast<uint64_t>(count) > (section_bytes.size() - start) / record_size) {
    return quv_fail(quv_error_bad_value);
  }
  const byte_span bytes = section_bytes.subspan(start, count * record_size);
  table.assign(bytes.begin(), bytes.end());
  return true;
}

}  // namespace

bool _quv_mips_elf_read_ecoff_info(quv *file, quv_section *section, ecoff_debug_info &info) {
  info = {};
  const ecoff_debug_swap &swap = mips_ecoff_debug_swap(file);
  const auto contents = quv_malloc_and_get_section(file, section);
  if (!contents) return false;
  if (contents->size() < swap.size_hdr) return quv_fail(quv_error_bad_value);
  // The size check above must come first, since the header is swapped in from these bytes.
  const ecoff_hdr &hdr = info.symbolic_header = swap.hdr_in(file, *contents);

  const file_ptr at = section->filepos;
  const bool read =
      read_table(*contents, at, hdr.cbLine, 1, hdr.cbLineOffset, info.line) &&
      read_table(*contents, at, hdr.idnMax, swap.size_dnr, hdr.cbDnOffset, info.external_dnr) &&
      read_table(*contents, at, hdr.ipdMax, swap.size_pdr, hdr.cbPdOffset, info.external_pdr) &&
      read_table(*contents, at, hdr.isymMax, swap.size_sym, hdr.cbSymOffset, info.external_sym) &&
      read_table(*contents, at, hdr.ioptMax, swap.size_opt, hdr.cbOptOffset, info.external_opt) &&
      read_table(*contents, at, hdr.iauxMax, ecoff_aux_size, hdr.cbAuxOffset, info.external_aux) &&
      read_table(*contents, at, hdr.issMax, 1, hdr.cbSsOffset, info.ss) &&
      read_table(*contents, at, hdr.issExtMax, 1, hdr.cbSsExtOffset, info.ssext) &&
      read_table(*contents, at, hdr.ifdMax, swap.size_fdr, hdr.cbFdOffset, info.external_fdr) &&
      read_table(*contents, at, hdr.crfd, swap.size_rfd, hdr.cbRfdOffset, info.external_rfd) &&
      read_table(*contents, at, hdr.iextMax, swap.size_ext, hdr.cbExtOffset, info.external_ext);
  // A failure part way leaves the earlier tables filled, so everything is dropped and the caller
  // gets all of the tables or none.
  if (!read) info = {};
  return read;
}
