// Completing the dynamic table, the GOTs' reserved words and the PLT at the end of a link.

#include <ctime>

#include "quv/elf/vxworks.h"
#include "quv/mips/link/dynamic.h"
#include "quv/mips/link/hooks.h"

namespace {

constexpr quv_vma loader_interface_version = 1;
// The base address is rounded down to a multiple of this, so a first section at 0x4001f0 gives
// 0x400000.
constexpr quv_vma base_address_alignment = 0x10000;

// Divides the section's size by the entry size, so the null symbol at index 0 counts too. An
// output without the table gives 0.
size_t dynamic_symbol_count(const quv *output) {
  const quv_section *symbols = quv_get_section_by_name(output, ".dynsym");
  return symbols ? symbols->size / elf_sizes(output).sizeof_sym : 0;
}

/// The records that were reserved but not needed are dropped.
quv_size_type trim_dynamic_relocations(const quv_link_info &info) {
  const quv_section *relocs = mips_hash_table(info).rel_dyn_section;
  // Only the size in the output header is cut; the section keeps its reserved size. The count must
  // be final by now, which is one reason to finish the GOTs before the dynamic table.
  const quv_size_type size = relocs->reloc_count * mips_dynamic_reloc_size(info);
  if (elf_data(relocs->output_section)) elf_data(relocs->output_section)->this_hdr.sh_size = size;
  return size;
}

// Works out the final value for one entry's tag. The entry is a copy, and the caller stores the
// returned value. A tag without a case keeps the value it came with, unless the VxWorks hook
// changes it.
quv_vma dynamic_value(quv *output, quv_link_info &info, elf_internal_dyn entry) {
  mips_elf_link_hash_table &table = mips_hash_table(info);
  mips_got_set &gots = table.gots;
  switch (entry.d_tag) {
  case DT_RELENT:
  case DT_RELAENT: return mips_dynamic_reloc_size(info);
  case DT_RELSZ: return trim_dynamic_relocations(info);
  case DT_RELASZ: return table.vxworks_mode ? table.rel_dyn_section->size : entry.d_un;
  case DT_STRSZ: return table.dynamic_strings.size();
  // DF_TEXTREL stays only if both the entry and the link's flags have it; other bits pass through.
  // An entry of 0x6 with link flags of 0 becomes 0x2.
  case DT_FLAGS: return (entry.d_un & ~DF_TEXTREL) | (entry.d_un & info.dt_flags & DF_TEXTREL);
  case DT_PLTGOT: return quv_output_address(table.got_section);
  case DT_PLTREL: return table.vxworks_mode ? DT_RELA : DT_REL;
  case DT_PLTRELSZ: return table.relplt_section->size;
  case DT_JMPREL: return quv_output_address(table.relplt_section);
  case DT_MIPS_PLTGOT: return quv_output_address(table.gotplt_section);
  case DT_MIPS_RLD_VERSION: return loader_interface_version;
  case DT_MIPS_FLAGS: return RHF_NOTPOT;
  case DT_MIPS_TIME_STAMP: return time(nullptr);
  case DT_MIPS_BASE_ADDRESS: return align_down(output->sections->vma, base_address_alignment);
  case DT_MIPS_LOCAL_GOTNO: return gots.primary().local_end;
  // The primary GOT starts at word 0, so an end of 12 with 2 reserved words means 10 local ones.
  case DT_MIPS_HIPAGENO: return gots.primary().local_end - gots.reserved_count;
  case DT_MIPS_UNREFEXTNO: return output->section_count + 1;
  case DT_MIPS_SYMTABNO: return dynamic_symbol_count(output);
  case DT_MIPS_GOTSYM:
    // Without global words this equals DT_MIPS_SYMTABNO, which leaves the range of symbols with a
    // GOT word empty.
    return gots.global_count != 0 ? gots.first_global_index : dynamic_symbol_count(output);
  case DT_MIPS_RLD_MAP: return table.rld_map_value;
  case DT_MIPS_OPTIONS: {
    const quv_section *options = quv_get_section_by_name(output, mips_options_section_name(output));
    return options ? options->vma : 0;
  }
  default:
    if (table.vxworks_mode) elf_vxworks_finish_dynamic_entry(output, entry);
    return entry.d_un;
  }
}

// Rewrites the table in place, closing the gap when an entry is dropped. `end` never passes
// `offset`, so no entry is overwritten before it is read.
void finish_dynamic_table(quv *output, quv_link_info &info) {
  const elf_size_info &sizes = elf_sizes(output);
  const mutable_byte_span bytes = mips_section_bytes(elf_dynamic_section(info, ".dynamic"));
  size_t end = 0;
  for (size_t offset = 0; offset < bytes.size(); offset += sizes.sizeof_dyn) {
    elf_internal_dyn entry = sizes.swap_dyn_in(output, bytes.subspan(offset));
    if (entry.d_tag == DT_TEXTREL && !(info.dt_flags & DF_TEXTREL)) continue;
    entry.d_un = dynamic_value(output, info, entry);
    sizes.swap_dyn_out(output, entry, bytes.subspan(end));
    end += sizes.sizeof_dyn;
  }
  // DT_NULL is 0, so the space freed by dropped entries reads as the end of the table instead of
  // holding old bytes.
  std::fill(bytes.begin() + end, bytes.end(), 0);
}

/// The loader puts its resolver in a GOT's first word, and in the second, if its top bit is set,
/// its record of the module.
void write_reserved_words(quv *output, quv_link_info &info, const mips_elf_got &got) {
  const mips_elf_link_hash_table &table = mips_hash_table(info);
  const unsigned word_size = mips_word_size(output);
  if (!table.vxworks_mode) {
    // With an arch_size of 32 this is 0x80000000. The first word is left for the loader to fill.
    const quv_vma module_mark = quv_vma{1} << (elf_sizes(output).arch_size - 1);
    mips_store_word(output, table.got_section, (got.first_word + 1) * word_size, module_mark);
  } else if (const quv_section *dynamic = elf_dynamic_section(info, ".dynamic")) {
    // Offset 0 is enough, since the layout never splits a VxWorks GOT.
    mips_store_word(output, table.got_section, 0, quv_output_address(dynamic));
  }
}

bool finish_gots(quv *output, quv_link_info &info) {
  mips_elf_link_hash_table &table = mips_hash_table(info);
  quv_section *section = table.got_section;
  if (section == nullptr || section->size == 0 || quv_is_abs_section(section->output_section)) {
    return true;
  }
  const unsigned word_size = mips_word_size(output);
  elf_data(section->output_section)->this_hdr.sh_entsize = word_size;

  for (const mips_elf_got &got : table.gots.tables) {
    write_reserved_words(output, info, got);
    if (!info.shared || &got == &table.gots.primary()) continue;
    // Covers just the words handed out while relocating: with a first word of 100, 2 reserved and
    // local_next at 107, words 102 to 106 get a relocation each. The layout counted the whole
    // local area, so there is room for them.
    for (size_t word = got.first_word + table.gots.reserved_count; word < got.local_next; ++word) {
      if (!mips_elf_create_dynamic_relocation(
              info, {section, word * word_size, R_MIPS_REL32, nullptr, &quv_abs_section})) {
        return false;
      }
    }
  }
  return true;
}

void write_compact_header(const quv *output, const quv_link_info &info) {
  constexpr quv_vma first_mark = 1, second_mark = 2;
  quv_section *section = elf_dynamic_section(info, ".compact_rel");
  if (section == nullptr) return;
  // This is a file position, not an address, so the output section must already have its place in
  // the file.
  const quv_vma entries = section->output_section->filepos + mips_compact_header_size;
  mips_store_instructions(output, section, 0,
                          {first_mark, section->reloc_count, second_mark, entries});
}

}  // namespace

bool _quv_mips_elf_finish_dynamic_sections(quv *output, quv_link_info &info) {
  const mips_elf_link_hash_table &table = mips_hash_table(info);
  // Comes first because it can add dynamic relocations, whose number goes into the dynamic table.
  if (!finish_gots(output, info)) return false;
  if (table.dynamic_sections_made) finish_dynamic_table(output, info);
  if (mips_sgi_compat(output)) write_compact_header(output, info);
  // Sorting has to follow finish_gots, which may still append records.
  if (!table.vxworks_mode) mips_elf_sort_dynamic_relocations(info);

  if (table.plt_section == nullptr || table.plt_section->size == 0) return true;
  if (table.vxworks_mode) {
    mips_vxworks_finish_plt(info);
    return true;
  }
  return mips_write_plt_header(info);
}
