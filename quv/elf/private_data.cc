#include "quv/elf/private_data.h"

#include <algorithm>
#include <unordered_set>

#include "quv/core/intl.h"
#include "quv/elf/segments.h"
#include "quv/link/link_info.h"

namespace {

constexpr unsigned first_placeholder = 0xffffff40;

/// The tables that placeholders stand for, in order.
constexpr unsigned elf_obj_tdata::*placeholder_tables[] = {
    &elf_obj_tdata::symtab_section,       &elf_obj_tdata::dynsymtab_section,
    &elf_obj_tdata::strtab_section,       &elf_obj_tdata::shstrtab_section,
    &elf_obj_tdata::symtab_shndx_section,
};

bool both_elf(const quv *input, const quv *output) {
  return quv_is_elf(input) && quv_is_elf(output);
}

bool lies_in(const quv_section *section, const elf_internal_phdr &segment) {
  return (section->flags & SEC_ALLOC || segment.p_type != PT_LOAD) &&
         (section->flags & (SEC_ALLOC | SEC_HAS_CONTENTS)) &&
         elf_section_in_segment(elf_data(section)->this_hdr, segment);
}

bool is_copied_unchanged(const quv_section *section) {
  const quv_section *copy = section->output_section;
  return copy && copy->flags == section->flags && copy->lma == section->lma &&
         copy->vma == section->vma && copy->size == section->size &&
         copy->rawsize == section->rawsize && copy->alignment_power == section->alignment_power;
}

/// Whether the input's program headers describe the output as they are.
bool layout_is_unchanged(const quv *input, const quv *output) {
  if (input->xvec != output->xvec || elf_backend(input).want_p_paddr_set_to_zero) return false;
  for (const elf_internal_phdr &segment : elf_tdata(input)->phdr) {
    const bool is_placeholder = (segment.p_type == PT_INTERP || segment.p_type == PT_DYNAMIC) &&
                                segment.p_paddr == 0 && segment.p_memsz == 0;
    if (is_placeholder) continue;
    for (const quv_section *section : quv_sections(input)) {
      if (lies_in(section, segment) && !is_copied_unchanged(section)) return false;
    }
  }
  std::unordered_set<const quv_section *> copies;
  for (const quv_section *section : quv_sections(input)) copies.insert(section->output_section);
  return !quv_sections_find_if(output, [&](auto *section) { return !copies.contains(section); });
}

/// A map with the segment's type and flags, and the output sections of what lay in it.
elf_segment_map map_of_segment(const quv *input, const elf_internal_phdr &segment) {
  const elf_internal_ehdr &header = elf_header(input);
  const quv_vma table_size = quv_vma{header.e_phnum} * header.e_phentsize;
  elf_segment_map map{
      .p_type = segment.p_type,
      .p_flags = segment.p_flags,
      .p_paddr = segment.p_paddr,
      .p_align = segment.p_align,
      .segment_size = segment.p_memsz,
      .flags_valid = true,
      .size_valid = segment.p_type == PT_GNU_RELRO,
      .has_file_header = segment.p_offset == 0 && segment.p_filesz >= header.e_ehsize,
      .has_program_headers =
          segment.p_offset <= header.e_phoff &&
          range_fits(header.e_phoff - segment.p_offset, table_size, segment.p_filesz)};
  for (const quv_section *section : quv_sections(input)) {
    if (lies_in(section, segment) && section->output_section &&
        segment.p_memsz + segment.p_filesz) {
      map.sections.push_back(section->output_section);
    }
  }
  return map;
}

}  // namespace

bool _quv_elf_init_private_section_data(quv *input, quv_section *input_section, quv *output,
                                        quv_section *output_section, quv_link_info *info) {
  if (!both_elf(input, output) || !elf_data(input_section) || !elf_data(output_section))
    return true;
  const elf_section_data &from = *elf_data(input_section);
  elf_section_data &to = *elf_data(output_section);

  if (to.this_hdr.sh_type == SHT_NULL &&
      (output_section->flags == input_section->flags || output_section->flags == SEC_NO_FLAGS)) {
    to.this_hdr.sh_type = from.this_hdr.sh_type;
  }
  to.this_hdr.sh_flags |= from.this_hdr.sh_flags & (SHF_MASKOS | SHF_MASKPROC | SHF_LINK_ORDER);
  if (from.this_hdr.sh_flags & SHF_LINK_ORDER) {
    if (quv_section *linked = elf_rare_data(input_section).linked_to) {
      elf_rare_data_to_write(output_section).linked_to = linked;
    } else if (to.rare != nullptr) {
      to.rare->linked_to = nullptr;
    }
  }

  const bool group_is_the_linkers =
      elf_rare_data(from).sec_group && (elf_rare_data(from).sec_group->flags & SEC_LINKER_CREATED);
  if ((info == nullptr || info->relocatable) && !group_is_the_linkers) {
    to.this_hdr.sh_flags |= from.this_hdr.sh_flags & SHF_GROUP;
    const elf_section_rare_data &group = elf_rare_data(from);
    if (group.next_in_group != nullptr || group.group_name != nullptr) {
      elf_section_rare_data &rare = elf_rare_data_to_write(output_section);
      rare.next_in_group = group.next_in_group;
      rare.group_name = group.group_name;
    } else if (to.rare != nullptr) {
      to.rare->next_in_group = nullptr;
      to.rare->group_name = nullptr;
    }
    const quv_section *source = input_section;
    elf_output_data(output_section).group_signature = elf_output_data(source).group_signature;
  }
  output_section->use_rela_p = input_section->use_rela_p;
  return true;
}

bool _quv_elf_copy_private_section_data(quv *input, quv_section *input_section, quv *output,
                                        quv_section *output_section) {
  if (!both_elf(input, output)) return true;
  const elf_internal_shdr &from = elf_data(input_section)->this_hdr;
  elf_internal_shdr &to = elf_data(output_section)->this_hdr;
  to.sh_entsize = from.sh_entsize;
  if (from.sh_type == SHT_SYMTAB || from.sh_type == SHT_DYNSYM || from.sh_type == SHT_GNU_verdef ||
      from.sh_type == SHT_GNU_verneed) {
    to.sh_info = from.sh_info;
  }
  return _quv_elf_init_private_section_data(input, input_section, output, output_section, nullptr);
}

bool _quv_elf_copy_private_symbol_data(quv *input, quv_symbol *input_symbol, quv *output,
                                       quv_symbol *output_symbol) {
  if (!both_elf(input, output)) return true;
  const elf_symbol_type *from = elf_symbol_from(input_symbol);
  elf_symbol_type *to = elf_symbol_from(output_symbol);
  if (!from || !to || from->elf_sym.st_shndx == SHN_UNDEF || !quv_is_abs_section(from->section)) {
    return true;
  }
  const unsigned index = from->elf_sym.st_shndx;
  const auto table = std::ranges::find_if(
      placeholder_tables, [&](auto field) { return elf_tdata(input)->*field == index; });
  const bool is_table = table != std::end(placeholder_tables);
  to->elf_sym.st_shndx = is_table ? first_placeholder + (table - placeholder_tables) : index;
  return true;
}

unsigned elf_resolve_placeholder_index(const quv *output, unsigned index) {
  const unsigned table = index - first_placeholder;
  return table < std::size(placeholder_tables) ? elf_tdata(output)->*placeholder_tables[table]
                                               : index;
}

bool _quv_elf_copy_private_quv_data(quv *input, quv *output) {
  if (!both_elf(input, output)) return true;
  const elf_obj_tdata &from = *elf_tdata(input);
  elf_obj_tdata &to = *elf_tdata(output);
  quv_assert(!to.flags_init || to.elf_header.e_flags == from.elf_header.e_flags);
  to.gp = from.gp;
  to.elf_header.e_flags = from.elf_header.e_flags;
  to.flags_init = true;
  _quv_elf_copy_obj_attributes(input, output);
  return true;
}

bool _quv_elf_copy_private_header_data(quv *input, quv *output) {
  if (!both_elf(input, output) || !elf_tdata(output)->output().segment_map.empty()) return true;
  const auto &segments = elf_tdata(input)->phdr;
  const bool unchanged = layout_is_unchanged(input, output);
  const bool has_paddrs = std::ranges::any_of(segments, [](auto &p) { return p.p_paddr != 0; });

  for (const elf_internal_phdr &segment : segments) {
    elf_segment_map map = map_of_segment(input, segment);
    // Once sections have moved, their segments' addresses and alignments must follow from them.
    map.paddr_valid = unchanged && has_paddrs;
    map.align_valid = unchanged;
    if (!unchanged && map.p_type == PT_LOAD && map.sections.empty()) {
      _quv_error_handler(_("%B: warning: Empty loadable segment detected, is this intentional ?\n"),
                         input);
    }
    elf_tdata(output)->output().segment_map.push_back(std::move(map));
  }
  return true;
}
