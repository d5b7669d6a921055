// Recording the exports of a PE image as minimal symbols.

#include <array>

#include "quv/core/io.h"
#include "quv/core/section.h"
#include "quv/core/target.h"
#include "zox/base/errors.h"
#include "zox/readers/coff/pe_exports.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"

namespace {

/// Whether the target is a PE one; `pe32plus` for the 64-bit layout.
bool pe_target(std::string_view name, bool &pe32plus) {
  if (name == "pe-x86-64" || name == "pei-x86-64") {
    pe32plus = true;
    return true;
  }
  pe32plus = false;
  return name == "pe-i386" || name == "pei-i386" || name == "pe-arm-wince-little" ||
         name == "pei-arm-wince-little";
}

}  // namespace

void read_pe_exported_syms(objfile *file) {
  quv *handle = file->oquv;
  bool pe32plus;
  if (!pe_target(handle->xvec->name ? handle->xvec->name : "", pe32plus)) return;
  // The decoder works with file offsets from the start of the image, so the whole file is read
  // first. A short read ends with nothing recorded and no message.
  std::vector<zox_byte> image(quv_get_size(handle));
  if (quv_seek(handle, 0, SEEK_SET) != 0 ||
      quv_bread(image.data(), image.size(), handle) != image.size()) {
    return;
  }
  std::optional<pe_export_table> table = read_pe_export_table(image, pe32plus);
  if (!table) return;

  // The index is used as a subscript below, so a negative one has to stop here.
  if (file->sect_index_text < 0) {
    internal_error(__FILE__, __LINE__, "sect_index_text not initialized");
  }
  std::array<CORE_ADDR, 3> offsets{};
  for (quv_section *section : quv_sections(handle)) {
    int row = read_pe_section_index(section->name);
    // A section with vma 0x10001000 that starts at RVA 0x1000 gives 0x10000000. An export at RVA
    // 0x1040 then becomes 0x10001040, plus the load offset added below.
    if (row >= 0) offsets[row] = section->vma - table->sections[row].start;
  }
  for (CORE_ADDR &offset : offsets) offset += file->section_offsets[file->sect_index_text];

  static constexpr minimal_symbol_type kinds[] = {mst_text, mst_data, mst_bss};
  for (const pe_export &entry : table->exports) {
    for (int row = 0; row < 3; ++row) {
      const pe_section_range &range = table->sections[row];
      // A section the image lacks keeps its [1, 0) range, which no RVA passes: 0 fails the first
      // test, and anything from 1 up fails the second.
      if (entry.rva < range.start || entry.rva >= range.end) continue;
      CORE_ADDR address = entry.rva + offsets[row];
      prim_record_minimal_symbol(table->dll_name + "!" + entry.name, address, kinds[row], file);
      prim_record_minimal_symbol(entry.name, address, kinds[row], file);
      break;
    }
  }
}
