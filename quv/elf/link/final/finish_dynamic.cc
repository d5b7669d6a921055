// The dynamic sections at the end of a link, when every address is known.

#include <algorithm>

#include "quv/core/intl.h"
#include "quv/core/io.h"
#include "quv/elf/link/dynamic.h"
#include "quv/elf/link/final/final_link.h"
#include "quv/elf/sections.h"

namespace {

/// A dynamic tag whose value is the address or the size of an output section.
struct section_tag {
  quv_vma tag;
  const char *name;
  // False stores the section's address in the entry, true its size in bytes.
  bool is_size = false;
};

// Tags without a row here, and without a case of their own in `fill_dynamic_table`, keep the value
// they already have.
constexpr section_tag section_tags[] = {
    {DT_PREINIT_ARRAY, ".preinit_array"},
    {DT_PREINIT_ARRAYSZ, ".preinit_array", true},
    {DT_INIT_ARRAY, ".init_array"},
    {DT_INIT_ARRAYSZ, ".init_array", true},
    {DT_FINI_ARRAY, ".fini_array"},
    {DT_FINI_ARRAYSZ, ".fini_array", true},
    {DT_HASH, ".hash"},
    {DT_GNU_HASH, ".gnu.hash"},
    {DT_STRTAB, ".dynstr"},
    {DT_SYMTAB, ".dynsym"},
    {DT_VERDEF, ".gnu.version_d"},
    {DT_VERNEED, ".gnu.version_r"},
    {DT_VERSYM, ".gnu.version"},
};

// Succeeds without touching the entry when its tag has no row in the table. A tag that has one
// needs its output section to exist, or the link fails.
bool fill_section_tag(quv *output, elf_internal_dyn &entry) {
  const auto *row = std::ranges::find(section_tags, entry.d_tag, &section_tag::tag);
  if (row == std::end(section_tags)) return true;
  const quv_section *section = quv_get_section_by_name(output, row->name);
  if (section == nullptr) {
    _quv_error_handler(_("%B: could not find output section %s"), output, row->name);
    return quv_fail(quv_error_bad_value);
  }
  // Only a warning: the entry still gets its zero and the link goes on.
  if (row->is_size && section->size == 0) {
    _quv_error_handler(_("warning: %s section has zero size"), row->name);
  }
  entry.d_un = row->is_size ? section->size : section->vma;
  return true;
}

// The lookup doesn't create a symbol, so a null name, an unknown one or a symbol left undefined
// leaves the entry's value as it was.
void fill_function_tag(quv_link_info &info, const char *name, elf_internal_dyn &entry) {
  const elf_link_hash_entry *function =
      name != nullptr ? elf_link_hash_lookup(info, name, false, false, true) : nullptr;
  if (function == nullptr || !function->is_defined()) return;
  // A definition whose section has no place in the output has no address to give, so the entry
  // becomes 0.
  entry.d_un = function->def.section->output_section != nullptr ? function->address() : 0;
}

struct extent {
  quv_vma address = 0;
  quv_size_type size = 0;
};

// Takes the lowest address and the summed size of the loaded section headers of one type. Headers
// at 0x400 (size 0x30) and 0x430 (size 0x18) give address 0x400 and size 0x48; with no such header
// both stay 0.
extent loaded_relocations(const quv *output, uint32_t type) {
  extent all;
  for (const elf_internal_shdr *header : elf_tdata(output)->elf_sect_ptr) {
    if (header->sh_type != type || !(header->sh_flags & SHF_ALLOC)) continue;
    // An address of 0 stands for "none found yet".
    if (all.address == 0 || header->sh_addr < all.address) all.address = header->sh_addr;
    all.size += header->sh_size;
  }
  return all;
}

bool fill_dynamic_table(quv *output, quv_link_info &info) {
  // Without `combreloc` the count of relative relocations stays 0, so no spare entry is turned
  // into a count below.
  elf_sorted_relocs sorted = info.combreloc ? elf_link_sort_relocs(output) : elf_sorted_relocs();
  // Lowered on entering each entry, so inside the callback it is the number of entries that
  // follow. In a table of 10 the last one sees 0 and stays DT_NULL, which keeps the table
  // terminated.
  size_t remaining = elf_hash_table(info).dynamic_contents.size() / elf_sizes(output).sizeof_dyn;
  return elf_edit_dynamic_entries(info, [&](elf_internal_dyn &entry) {
    --remaining;
    switch (entry.d_tag) {
    case DT_NULL:
      // A spare entry can tell the loader how many relocations are relative.
      if (sorted.relative_count != 0 && remaining != 0 &&
          elf_is_reloc_header(elf_data(sorted.section)->this_hdr)) {
        // Taking the count leaves 0 behind, so only the first spare entry is used and later ones
        // stay DT_NULL.
        entry = {elf_section_type(sorted.section) == SHT_RELA ? DT_RELACOUNT : DT_RELCOUNT,
                 std::exchange(sorted.relative_count, 0)};
      }
      return true;
    case DT_INIT:
    case DT_FINI:
      fill_function_tag(info, entry.d_tag == DT_INIT ? info.init_function : info.fini_function,
                        entry);
      return true;
    case DT_REL:
    case DT_RELA:
      entry.d_un = loaded_relocations(output, entry.d_tag == DT_REL ? SHT_REL : SHT_RELA).address;
      return true;
    case DT_RELSZ:
    case DT_RELASZ:
      entry.d_un = loaded_relocations(output, entry.d_tag == DT_RELSZ ? SHT_REL : SHT_RELA).size;
      return true;
    default: return fill_section_tag(output, entry);
    }
  });
}

void warn_of_text_relocations(quv_link_info &info) {
  // Nothing is edited here: the callback answers false at a DT_TEXTREL, and the walk's false
  // result is read as the tag being present.
  if (!elf_edit_dynamic_entries(info, [](auto &entry) { return entry.d_tag != DT_TEXTREL; })) {
    info.callbacks->einfo(_("%P: warning: creating a DT_TEXTREL in a shared object.\n"));
  }
}

bool write_created_section(quv *output, elf_link_hash_table &table, quv_section *section) {
  constexpr flagword needed = SEC_HAS_CONTENTS | SEC_LINKER_CREATED;
  quv_section *placed = section->output_section;
  if ((section->flags & needed) != needed || section->size == 0 || placed == nullptr ||
      quv_is_abs_section(placed) || (placed->flags & SEC_NEVER_LOAD) ||
      section == table.stabs_state.stabstr || section == table.eh_frame_state.hdr_sec) {
    return true;
  }
  // The bytes of .dynstr come from the string table, not from the section's contents, so they are
  // emitted at the section's absolute file position.
  if (std::string_view(section->name) == ".dynstr") {
    const file_ptr position = elf_data(placed)->this_hdr.sh_offset + section->output_offset;
    return quv_seek(output, position, SEEK_SET) == 0 && table.dynamic_strings.emit(output);
  }
  return section->contents == nullptr ||
         quv_set_section_contents(output, placed, {section->contents, section->size},
                                  section->output_offset);
}

}  // namespace

bool elf_link_output_local_dynsyms(elf_final_link_state &state) {
  quv_section *dynsym = state.dynsym_section;
  if (dynsym == nullptr || dynsym->output_section == nullptr ||
      quv_is_abs_section(dynsym->output_section)) {
    return true;
  }
  long last_local = 0;
  const auto store = [&](long index, const elf_internal_sym &sym) {
    // The highest index is kept whatever order the symbols come in.
    last_local = std::max(last_local, index);
    return elf_store_dynamic_symbol(state.output, dynsym, index, sym);
  };
  for (const quv_section *section : quv_sections(state.output)) {
    const elf_section_data *data = elf_data(section);
    const int dynindx = elf_output_data(section).dynindx;
    // An output section has a symbol in .dynsym only if its index is positive.
    if (dynindx > 0 && !store(dynindx, {.st_value = section->vma,
                                        .st_info = elf_st_info(STB_LOCAL, STT_SECTION),
                                        .st_shndx = data->this_idx})) {
      return false;
    }
  }
  for (const local_dynamic_entry &local : elf_hash_table(state.info).dynamic_locals) {
    // Changes go to a copy, so the recorded symbol stays as the input gave it.
    elf_internal_sym sym = local.sym;
    sym.st_other &= ~STV_MASK;
    // A symbol whose index leads to no input section keeps its section index and value.
    if (const quv_section *section = quv_section_from_elf_index(local.input, sym.st_shndx)) {
      sym.st_shndx = _quv_elf_section_from_quv_section(state.output, section->output_section);
      sym.st_value += quv_output_address(section);
    }
    if (!store(local.dynamic_index, sym)) return false;
  }
  // ELF wants the index after the last local symbol here: locals at 1, 2 and 5 give 6, and none at
  // all gives 1, since the null symbol is local too.
  elf_data(dynsym->output_section)->this_hdr.sh_info = last_local + 1;
  return true;
}

bool elf_link_finish_dynamic(quv *output, quv_link_info &info) {
  elf_link_hash_table &table = elf_hash_table(info);
  if (table.dynamic_sections_made && !fill_dynamic_table(output, info)) return false;
  if (table.dynamic_owner == nullptr) return true;
  const auto finish = elf_backend(output).finish_dynamic_sections;
  if (finish != nullptr && !finish(output, info)) return false;
  if (info.warn_shared_textrel && info.shared) warn_of_text_relocations(info);
  // Writing comes last, so that whatever the steps above change in these sections' contents
  // reaches the file.
  for (quv_section *section : quv_sections(table.dynamic_owner)) {
    if (!write_created_section(output, table, section)) return false;
  }
  return true;
}
