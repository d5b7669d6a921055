// Giving every section and segment its place in the file.
//
// Gaps are never written: an output file starts out empty, so they read as zeros.

#include <algorithm>
#include <limits>

#include "quv/core/intl.h"
#include "quv/core/io.h"
#include "quv/elf/segments.h"
#include "quv/link/link_info.h"

namespace {

constexpr file_ptr not_placed = -1;

/// How far `offset` must move to agree with `vma` modulo the alignment.
quv_vma vma_page_aligned_bias(quv_vma vma, file_ptr offset, quv_vma alignment) {
  return alignment == 0 ? 0 : (vma - offset) % alignment;
}

quv_vma alignment_of(const quv_section *section) { return quv_vma{1} << section->alignment_power; }

/// Relocations and symbols are placed once their sizes are known.
bool is_placed_later(const quv *file, unsigned index) {
  const elf_obj_tdata &elf = *elf_tdata(file);
  const elf_internal_shdr &header = *elf.elf_sect_ptr[index];
  return (elf_is_reloc_header(header) && header.quv_section == nullptr) ||
         index == elf.symtab_section || index == elf.symtab_shndx_section ||
         index == elf.strtab_section;
}

void place_unloaded_section(quv *file, unsigned index) {
  elf_obj_tdata &elf = *elf_tdata(file);
  elf_internal_shdr &header = *elf.elf_sect_ptr[index];
  if (is_placed_later(file, index)) {
    header.sh_offset = not_placed;
  } else {
    elf.next_file_pos = _quv_elf_assign_file_position_for_section(header, elf.next_file_pos, true);
  }
}

void print_segment_map(const elf_segment_map &map) {
  const uint32_t type = map.p_type;
  if (const char *name = get_segment_type(type)) {
    fprintf(stderr, "%s:", name);
  } else if (type >= PT_LOPROC && type <= PT_HIPROC) {
    fprintf(stderr, "LOPROC+%7.7x:", type - PT_LOPROC);
  } else if (type >= PT_LOOS && type <= PT_HIOS) {
    fprintf(stderr, "LOOS+%7.7x:", type - PT_LOOS);
  } else {
    fprintf(stderr, "%8.8x:", type);
  }
  for (const quv_section *section : map.sections) fprintf(stderr, " %s", section->name);
  fputc('\n', stderr);
}

/// Makes the program headers, placing the sections of the loaded segments as it goes.
class segment_placer {
public:
  explicit segment_placer(quv *file)
      : file_(file), elf_(*elf_tdata(file)), sizes_(elf_sizes(file)), paged_(file->flags & D_PAGED),
        page_size_(paged_ ? elf_backend(file).maxpagesize : 1) {}

  bool place_all();

private:
  bool is_core_note(const elf_segment_map &map) const {
    return map.p_type == PT_NOTE && file_->format == quv_core;
  }

  bool place(elf_segment_map &map, elf_internal_phdr &segment);
  void set_addresses(const elf_segment_map &map, elf_internal_phdr &segment);
  quv_vma align_offset(const elf_segment_map &map, const elf_internal_phdr &segment);
  bool include_headers(const elf_segment_map &map, elf_internal_phdr &segment) const;
  void span_gap(elf_internal_phdr &segment, const quv_section *section);
  void add_section(const elf_segment_map &map, elf_internal_phdr &segment, quv_section *section);
  void add_core_note(elf_internal_phdr &segment, quv_section *section, bool first);
  bool check_containment(const elf_segment_map &map, const elf_internal_phdr &segment) const;

  quv *file_;
  elf_obj_tdata &elf_;
  const elf_size_info &sizes_;
  bool paged_;
  quv_vma page_size_;  ///< A segment's own alignment stays in force for those after it.
  quv_vma headers_size_ = 0;
  quv_vma header_padding_ = 0;
  quv_vma offset_ = 0;
};

bool segment_placer::place_all() {
  headers_size_ = elf_.output().segment_map.size() * sizes_.sizeof_phdr;
  elf_.elf_header.e_phoff = sizes_.sizeof_ehdr;
  elf_.elf_header.e_phentsize = sizes_.sizeof_phdr;
  elf_.elf_header.e_phnum = elf_.output().segment_map.size();
  if (elf_.program_header_size == elf_size_unknown) elf_.program_header_size = headers_size_;
  quv_assert(elf_.program_header_size >= headers_size_);

  offset_ = sizes_.sizeof_ehdr + headers_size_;
  for (const elf_segment_map &map : elf_.output().segment_map) {
    if (map.headers_size != 0) header_padding_ = std::max(map.headers_size, offset_) - offset_;
  }
  offset_ += header_padding_;

  elf_.phdr.assign(elf_.output().segment_map.size(), {});
  for (size_t i = 0; i < elf_.phdr.size(); ++i) {
    if (!place(elf_.output().segment_map[i], elf_.phdr[i])) return false;
  }
  elf_.next_file_pos = offset_;
  return true;
}

bool segment_placer::place(elf_segment_map &map, elf_internal_phdr &segment) {
  if (!is_core_note(map)) std::ranges::stable_sort(map.sections, elf_section_precedes);
  if (map.p_type == PT_DYNAMIC && map.sections.size() > 1 &&
      std::string_view(map.sections.front()->name) != ".dynamic") {
    _quv_error_handler(
        _("%B: The first section in the PT_DYNAMIC segment is not the .dynamic section"), file_);
    return quv_fail(quv_error_bad_value);
  }
  set_addresses(map, segment);

  const bool loads_sections = map.p_type == PT_LOAD && !map.sections.empty();
  const quv_vma bias = loads_sections ? align_offset(map, segment) : 0;
  const bool no_contents = loads_sections && std::ranges::all_of(map.sections, [](auto *section) {
                             return elf_section_type(section) == SHT_NOBITS;
                           });
  if (!include_headers(map, segment)) return false;
  if (map.p_type == PT_LOAD || is_core_note(map)) {
    if (map.has_file_header || map.has_program_headers) {
      const quv_vma gap = offset_ - (segment.p_offset + segment.p_filesz);
      segment.p_memsz += gap;
      if (!no_contents) segment.p_filesz += gap;
    } else {
      segment.p_offset = offset_;
    }
  }

  for (quv_section *section : map.sections) {
    if (map.p_type == PT_NOTE) elf_section_type(section) = SHT_NOTE;
    add_section(map, segment, section);
  }
  // A segment with nothing in the file needs an offset that suits its address, but no padding.
  if (no_contents) offset_ -= bias;
  return map.p_type != PT_LOAD || file_->format == quv_core || check_containment(map, segment);
}

void segment_placer::set_addresses(const elf_segment_map &map, elf_internal_phdr &segment) {
  segment.p_type = map.p_type;
  segment.p_flags = map.p_flags;
  if (!map.sections.empty()) {
    segment.p_vaddr = map.sections.front()->vma - map.vaddr_offset;
    segment.p_paddr = map.sections.front()->lma - map.vaddr_offset;
  }
  if (map.paddr_valid) segment.p_paddr = map.p_paddr;

  if (map.p_type == PT_LOAD && paged_) {
    if (map.align_valid) page_size_ = map.p_align;
    segment.p_align = page_size_;
  } else if (map.align_valid) {
    segment.p_align = map.p_align;
  } else if (map.sections.empty()) {
    segment.p_align = 1u << sizes_.log_file_align;
  }
}

/// Moves the offset to suit the segment's first section, and answers by how much.
quv_vma segment_placer::align_offset(const elf_segment_map &map, const elf_internal_phdr &segment) {
  quv_vma alignment = page_size_;
  for (const quv_section *section : map.sections) {
    alignment = std::max(alignment, alignment_of(section));
    if (!(section->flags & (SEC_LOAD | SEC_HAS_CONTENTS))) elf_section_type(section) = SHT_NOBITS;
  }
  if (map.align_valid) alignment = segment.p_align;
  const quv_vma bias = vma_page_aligned_bias(map.sections.front()->vma, offset_, alignment);
  offset_ += bias;
  return bias;
}

bool segment_placer::include_headers(const elf_segment_map &map, elf_internal_phdr &segment) const {
  if (!map.has_file_header && !map.has_program_headers) return true;
  // The headers lie in the file before the first section, so only a loaded segment, which is
  // laid out from them, can hold both; any other would describe bytes that are not there.
  if (map.p_type != PT_LOAD && !map.sections.empty()) {
    _quv_error_handler(_("%B: a segment of type 0x%lx holds sections, so it cannot include "
                         "the file header or the program headers"),
                       file_, static_cast<unsigned long>(map.p_type));
    return quv_fail(quv_error_bad_value);
  }
  if (!map.flags_valid) segment.p_flags |= PF_R;
  if (map.has_file_header) {
    segment.p_filesz = sizes_.sizeof_ehdr;
  } else {
    segment.p_offset = sizes_.sizeof_ehdr;
  }
  if (map.has_program_headers) {
    segment.p_filesz += headers_size_ + (map.sections.empty() ? 0 : header_padding_);
  }
  segment.p_memsz = segment.p_filesz;
  if (map.sections.empty()) return true;

  if (map.has_file_header && segment.p_vaddr < offset_) {
    _quv_error_handler(_("%B: Not enough room for program headers, try linking with -N"), file_);
    return quv_fail(quv_error_bad_value);
  }
  const quv_vma lead = offset_ - segment.p_offset;
  segment.p_vaddr -= lead;
  if (!map.paddr_valid) segment.p_paddr -= lead;
  return true;
}

/// Grows the segment up to the section's address.
void segment_placer::span_gap(elf_internal_phdr &segment, const quv_section *section) {
  const quv_signed_vma gap = section->vma - (segment.p_vaddr + segment.p_memsz);
  if (gap < 0) {
    _quv_error_handler(_("%B: section %A vma 0x%lx overlaps previous sections"), file_, section,
                       section->vma);
  } else {
    segment.p_memsz += gap;
  }
  if (elf_section_type(section) == SHT_NOBITS) return;

  // Uninitialised data before contents becomes zeros in the file.
  quv_vma growth = std::max<quv_signed_vma>(gap, 0);
  if (segment.p_filesz + growth < segment.p_memsz) growth = segment.p_memsz - segment.p_filesz;
  offset_ += growth;
  segment.p_filesz += growth;
}

/// The first section of a core file's note segment has the contents; the rest are views of them.
void segment_placer::add_core_note(elf_internal_phdr &segment, quv_section *section, bool first) {
  if (!first) {
    section->filepos = 0;
    section->size = 0;
    section->flags = SEC_NO_FLAGS;
    return;
  }
  elf_internal_shdr &header = elf_data(section)->this_hdr;
  offset_ = _quv_elf_assign_file_position_for_section(header, offset_, false);
  segment.p_filesz = header.sh_size;
  segment.p_memsz = 0;
  segment.p_align = 1;
}

void segment_placer::add_section(const elf_segment_map &map, elf_internal_phdr &segment,
                                 quv_section *section) {
  elf_internal_shdr &header = elf_data(section)->this_hdr;
  const bool has_bits = header.sh_type != SHT_NOBITS;
  const bool takes_memory = (header.sh_flags & SHF_ALLOC) &&
                            (has_bits || !(header.sh_flags & SHF_TLS) || map.p_type == PT_TLS);
  if ((map.p_type == PT_LOAD || map.p_type == PT_TLS) && (has_bits || takes_memory)) {
    span_gap(segment, section);
  }

  if (is_core_note(map)) {
    const bool first = section == map.sections.front();
    add_core_note(segment, section, first);
    if (!first) return;
  } else {
    if (map.p_type == PT_LOAD) {
      offset_ = _quv_elf_assign_file_position_for_section(header, offset_, false);
    }
    if (has_bits) segment.p_filesz += header.sh_size;
    if (takes_memory) segment.p_memsz += header.sh_size;
    if (!map.align_valid && !(map.p_type == PT_LOAD && paged_)) {
      segment.p_align = std::max(segment.p_align, alignment_of(section));
    }
  }

  if (map.flags_valid) return;
  segment.p_flags |= PF_R;
  if (header.sh_flags & SHF_EXECINSTR) segment.p_flags |= PF_X;
  if (header.sh_flags & SHF_WRITE) segment.p_flags |= PF_W;
}

bool segment_placer::check_containment(const elf_segment_map &map,
                                       const elf_internal_phdr &segment) const {
  for (const quv_section *section : map.sections) {
    const elf_internal_shdr &header = elf_data(section)->this_hdr;
    if (header.sh_size == 0 || elf_section_in_segment(header, segment)) continue;
    _quv_error_handler(_("%B: section `%A' can't be allocated in segment %d"), file_, section,
                       static_cast<int>(&segment - elf_.phdr.data()));
    print_segment_map(map);
    return quv_fail(quv_error_bad_value);
  }
  return true;
}

void place_stray_allocated_section(quv *file, elf_internal_shdr &header) {
  if (header.sh_size != 0) {
    _quv_error_handler(_("%B: warning: allocated section `%s' not in segment"), file,
                       header.quv_section ? header.quv_section->name : "*unknown*");
  }
  const bool paged = (file->flags & D_PAGED) && header.sh_size != 0;
  file_ptr &offset = elf_tdata(file)->next_file_pos;
  offset += vma_page_aligned_bias(header.sh_addr, offset,
                                  paged ? elf_backend(file).maxpagesize : header.sh_addralign);
  offset = _quv_elf_assign_file_position_for_section(header, offset, false);
}

void place_sections_outside_segments(quv *file) {
  for (unsigned index = 1; index < elf_numsections(file); ++index) {
    elf_internal_shdr &header = *elf_tdata(file)->elf_sect_ptr[index];
    const quv_section *section = header.quv_section;
    if (section && (section->filepos != 0 || (header.sh_type == SHT_NOBITS && !header.contents))) {
      quv_assert(header.sh_offset == section->filepos);
    } else if (header.sh_flags & SHF_ALLOC) {
      place_stray_allocated_section(file, header);
    } else {
      place_unloaded_section(file, index);
    }
  }
}

/// The start of the loaded segment that is made read-only after relocation; without one, PT_NULL.
elf_internal_phdr relro_segment(const elf_obj_tdata &elf, const quv_link_info *info,
                                const elf_segment_map &map, quv_vma paddr) {
  const auto load = std::ranges::find_if(elf.phdr, [&](const elf_internal_phdr &other) {
    if (other.p_type != PT_LOAD) return false;
    if (info == nullptr) return other.p_paddr == paddr;
    return other.p_vaddr >= info->relro_start && other.p_vaddr < info->relro_end &&
           other.p_vaddr + other.p_filesz >= info->relro_end;
  });
  if (load == elf.phdr.end()) return {};
  elf_internal_phdr segment = *load;
  segment.p_type = PT_GNU_RELRO;
  segment.p_flags &= ~PF_W;
  segment.p_filesz = segment.p_memsz = info ? info->relro_end - load->p_vaddr : map.segment_size;
  segment.p_align = 1;
  return segment;
}

void cover_sections(const elf_segment_map &map, elf_internal_phdr &segment) {
  quv_assert(!map.has_file_header && !map.has_program_headers);
  const quv_section *last = map.sections.back();
  const elf_internal_shdr &last_header = elf_data(last)->this_hdr;
  segment.p_offset = map.sections.front()->filepos;
  segment.p_filesz = last->filepos - segment.p_offset;
  if (last_header.sh_type != SHT_NOBITS) segment.p_filesz += last_header.sh_size;
}

/// Completes the program headers that describe parts of the loaded segments.
void complete_descriptive_segments(quv *file, const quv_link_info *info) {
  struct addresses {
    quv_vma vaddr = 0, paddr = 0;
  };
  elf_obj_tdata &elf = *elf_tdata(file);
  const quv_vma ehdr_size = elf_sizes(file).sizeof_ehdr;
  addresses file_header;
  addresses program_headers = {.vaddr = elf_backend(file).maxpagesize + ehdr_size};
  for (size_t i = 0; i < elf.phdr.size(); ++i) {
    const elf_segment_map &map = elf.output().segment_map[i];
    const elf_internal_phdr &segment = elf.phdr[i];
    if (map.p_type != PT_LOAD) continue;
    const quv_vma lead = map.has_file_header ? ehdr_size : 0;
    if (map.has_file_header) file_header = {segment.p_vaddr, segment.p_paddr};
    if (map.has_program_headers) program_headers = {segment.p_vaddr + lead, segment.p_paddr + lead};
  }

  for (size_t i = 0; i < elf.phdr.size(); ++i) {
    const elf_segment_map &map = elf.output().segment_map[i];
    elf_internal_phdr &segment = elf.phdr[i];
    if (map.p_type == PT_GNU_RELRO) {
      segment = relro_segment(elf, info, map, segment.p_paddr);
    } else if (!map.sections.empty()) {
      const bool is_core_note = map.p_type == PT_NOTE && file->format == quv_core;
      if (map.p_type != PT_LOAD && !is_core_note) cover_sections(map, segment);
    } else if (map.has_file_header || map.has_program_headers) {
      const addresses &start = map.has_file_header ? file_header : program_headers;
      segment.p_vaddr = start.vaddr;
      if (!map.paddr_valid) segment.p_paddr = start.paddr;
    }
  }
}

bool lay_out_loadable_file(quv *file, quv_link_info *info) {
  if (info == nullptr && !_quv_elf_map_sections_to_segments(file, nullptr)) return false;
  if (!segment_placer(file).place_all()) return false;
  place_sections_outside_segments(file);
  complete_descriptive_segments(file, info);

  const auto modify = elf_backend(file).modify_program_headers;
  if (modify && !modify(file, info)) return false;
  return quv_seek(file, elf_header(file).e_phoff, SEEK_SET) == 0 &&
         elf_sizes(file).write_out_phdrs(file, elf_tdata(file)->phdr);
}

}  // namespace

file_ptr _quv_elf_assign_file_position_for_section(elf_internal_shdr &header, file_ptr offset,
                                                   bool align) {
  if (align && header.sh_addralign > 1) offset = align_up(offset, header.sh_addralign);
  header.sh_offset = offset;
  if (header.quv_section != nullptr) header.quv_section->filepos = offset;
  return header.sh_type == SHT_NOBITS ? offset : offset + header.sh_size;
}

bool assign_file_positions_except_relocs(quv *file, quv_link_info *info) {
  elf_obj_tdata &elf = *elf_tdata(file);
  elf_internal_ehdr &header = elf.elf_header;
  if (elf_is_linked(file) || file->format == quv_core) {
    if (!lay_out_loadable_file(file, info)) return false;
  } else {
    elf.next_file_pos = header.e_ehsize;
    for (unsigned index = 1; index < elf_numsections(file); ++index) {
      place_unloaded_section(file, index);
    }
  }
  header.e_shoff = align_up(elf.next_file_pos, 1u << elf_sizes(file).log_file_align);
  elf.next_file_pos = header.e_shoff + quv_size_type{header.e_shnum} * header.e_shentsize;
  return quv_elf_positions_fit(file);
}

bool _quv_elf_assign_file_positions_for_relocs(quv *file) {
  elf_obj_tdata &elf = *elf_tdata(file);
  for (elf_internal_shdr *header : elf.elf_sect_ptr) {
    if (!elf_is_reloc_header(*header) || header->sh_offset != not_placed) continue;
    elf.next_file_pos = _quv_elf_assign_file_position_for_section(*header, elf.next_file_pos, true);
  }
  return quv_elf_positions_fit(file);
}

ufile_ptr quv_elf_largest_field(const quv *file) {
  return elf_sizes(file).elfclass == ELFCLASS32
             ? ufile_ptr{UINT32_MAX}
             : static_cast<ufile_ptr>(std::numeric_limits<file_ptr>::max());
}

bool quv_elf_positions_fit(quv *file) {
  // Sections are placed one after another, each from where the one before ended.
  const file_ptr end = elf_tdata(file)->next_file_pos;
  if (end >= 0 && static_cast<ufile_ptr>(end) <= quv_elf_largest_field(file)) return true;
  return quv_fail(quv_error_file_too_big);
}
