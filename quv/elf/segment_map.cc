// Deciding which sections go into which segment.

#include <algorithm>

#include "quv/core/intl.h"
#include "quv/elf/segments.h"
#include "quv/link/link_info.h"

namespace {

constexpr unsigned note_alignment_power = 2;

bool is_loaded(const quv_section *section) { return section && (section->flags & SEC_LOAD); }

bool is_loaded_or_tls(const quv_section *section) {
  return (section->flags & (SEC_LOAD | SEC_THREAD_LOCAL)) != 0;
}

bool is_tls(const quv_section *section) { return (section->flags & SEC_THREAD_LOCAL) != 0; }

bool is_loaded_note(const quv_section *section) {
  return is_loaded(section) && std::string_view(section->name).starts_with(".note");
}

/// Whether two notes in a row can share a segment, their addresses apart.
bool notes_can_join(const quv_section *note, const quv_section *next) {
  return is_loaded_note(next) && note->alignment_power == note_alignment_power &&
         next->alignment_power == note_alignment_power;
}

/// Uninitialised thread-local data takes no room in its loaded segment.
quv_size_type room_taken(const quv_section *section) {
  return is_tls(section) && !is_loaded(section) ? 0 : section->size;
}

quv_size_type get_program_header_size(quv *file, quv_link_info *info) {
  const elf_obj_tdata &elf = *elf_tdata(file);
  size_t count = 2;  // Text and data.
  if (is_loaded(quv_get_section_by_name(file, ".interp"))) count += 2;
  count += quv_get_section_by_name(file, ".dynamic") != nullptr;
  count += info != nullptr && info->relro;
  count += elf.eh_frame_hdr != nullptr;
  count += elf.stack_flags != 0;
  for (const quv_section *section : quv_sections(file)) {
    count += is_loaded_note(section) && !notes_can_join(section, section->next);
  }
  count += quv_sections_find_if(file, is_tls) != nullptr;
  if (const auto hook = elf_backend(file).additional_program_headers) count += hook(file, info);
  return count * elf_sizes(file).sizeof_phdr;
}

/// Builds the map of an output whose script names no segments.
class default_mapper {
public:
  default_mapper(quv *file, quv_link_info *info)
      : file_(file), info_(info), elf_(*elf_tdata(file)), maps_(elf_.output().segment_map),
        page_size_(elf_backend(file).maxpagesize), paged_(file->flags & D_PAGED) {}

  bool map() {
    map_interpreter();
    map_loaded_sections();
    quv_section *dynamic = quv_get_section_by_name(file_, ".dynamic");
    if (is_loaded(dynamic)) maps_.push_back({.p_type = PT_DYNAMIC, .sections = {dynamic}});
    if (!map_notes() || !map_thread_local_data()) return false;
    if (elf_.eh_frame_hdr && is_loaded(elf_.eh_frame_hdr->output_section)) {
      maps_.push_back({.p_type = PT_GNU_EH_FRAME, .sections = {elf_.eh_frame_hdr->output_section}});
    }
    if (elf_.stack_flags != 0) add_with_flags(PT_GNU_STACK, elf_.stack_flags);
    if (has_relro_data()) add_with_flags(PT_GNU_RELRO, PF_R);
    return true;
  }

private:
  elf_segment_map &add_with_flags(uint32_t type, uint32_t flags) {
    return maps_.emplace_back(
        elf_segment_map{.p_type = type, .p_flags = flags, .flags_valid = true});
  }

  void map_interpreter() {
    quv_section *interpreter = quv_get_section_by_name(file_, ".interp");
    if (!is_loaded(interpreter)) return;
    add_with_flags(PT_PHDR, PF_R | PF_X).has_program_headers = true;
    maps_.push_back({.p_type = PT_INTERP, .sections = {interpreter}});
  }

  bool headers_fit_before(const quv_section *first) const {
    quv_size_type size = elf_.program_header_size;
    if (size == elf_size_unknown) size = get_program_header_size(file_, info_);
    return paged_ && first->lma >= size && first->lma % page_size_ >= size % page_size_;
  }

  bool must_start_segment(const quv_section *last, const quv_section *section,
                          bool writable) const {
    if (last->lma - last->vma != section->lma - section->vma) return true;

    const quv_vma end = last->lma + room_taken(last);
    const quv_vma page_end = end + page_size_ - 1 < end ? ~quv_vma{0} : align_up(end, page_size_);
    const quv_vma beyond_next_page = page_end + page_size_;
    if (beyond_next_page > last->lma && beyond_next_page <= section->lma) return true;

    // Contents after uninitialised data would force that data into the file.
    if (!is_loaded_or_tls(last) && is_loaded_or_tls(section)) return true;

    return paged_ && !writable && !(section->flags & SEC_READONLY) &&
           align_down(end - 1, page_size_) != align_down(section->lma, page_size_);
  }

  void map_loaded_sections() {
    std::vector<quv_section *> sorted;
    for (quv_section *section : quv_sections(file_)) {
      if (section->flags & SEC_ALLOC) sorted.push_back(section);
    }
    if (sorted.empty()) return;
    std::ranges::stable_sort(sorted, elf_section_precedes);

    const bool headers = headers_fit_before(sorted.front());
    maps_.push_back(
        {.p_type = PT_LOAD, .has_file_header = headers, .has_program_headers = headers});
    quv_section *last = nullptr;
    bool writable = false;
    for (quv_section *section : sorted) {
      bool starts = last != nullptr && must_start_segment(last, section, writable);
      if (last && info_ && info_->callbacks->override_segment_assignment) {
        starts =
            info_->callbacks->override_segment_assignment(*info_, file_, section, last, starts);
      }
      if (starts) maps_.push_back({.p_type = PT_LOAD});
      writable = (writable && !starts) || !(section->flags & SEC_READONLY);
      maps_.back().sections.push_back(section);
      last = section;
    }
  }

  /// A note is read from its own segment, never from each thread's copy of the data.
  bool map_notes() {
    for (quv_section *note : quv_sections(file_)) {
      if (!is_loaded_note(note)) continue;
      if (is_tls(note)) {
        _quv_error_handler(_("%B: note section `%A' is thread-local"), file_, note);
        return quv_fail(quv_error_bad_value);
      }
      const quv_section *before = note->prev;
      const bool joins =
          is_loaded_note(before) && notes_can_join(before, note) &&
          align_up(before->vma + before->size, 1 << note_alignment_power) == note->vma;
      if (!joins) maps_.push_back({.p_type = PT_NOTE});
      maps_.back().sections.push_back(note);
    }
    return true;
  }

  /// One segment in memory spans the thread-local sections, so each must be allocated and they
  /// must lie one after another; the thread pointer's offsets are measured from the first.
  bool map_thread_local_data() {
    std::vector<quv_section *> sections;
    for (quv_section *section : quv_sections(file_)) {
      if (!is_tls(section)) continue;
      if (!(section->flags & SEC_ALLOC)) {
        _quv_error_handler(_("%B: thread-local section `%A' is not allocated"), file_, section);
        return quv_fail(quv_error_bad_value);
      }
      if (!sections.empty() && sections.back() != section->prev) {
        _quv_error_handler(
            _("%B: thread-local section `%A' does not follow thread-local section `%A'"), file_,
            section, sections.back());
        return quv_fail(quv_error_bad_value);
      }
      sections.push_back(section);
    }
    if (!sections.empty()) add_with_flags(PT_TLS, PF_R).sections = std::move(sections);
    return true;
  }

  bool has_relro_data() const {
    if (info_ == nullptr || !info_->relro) return false;
    return std::ranges::any_of(maps_, [&](const elf_segment_map &map) {
      if (map.p_type != PT_LOAD) return false;
      const quv_vma start = map.sections.front()->vma;
      const quv_vma end = map.sections.back()->vma + map.sections.back()->size;
      return start >= info_->relro_start && start < info_->relro_end && end >= info_->relro_end;
    });
  }

  quv *file_;
  quv_link_info *info_;
  elf_obj_tdata &elf_;
  std::vector<elf_segment_map> &maps_;
  quv_vma page_size_;
  bool paged_;
};

}  // namespace

bool elf_section_precedes(const quv_section *a, const quv_section *b) {
  const auto key = [](const quv_section *section) {
    return std::tuple(section->lma, section->vma, !is_loaded_or_tls(section),
                      is_loaded(section) ? section->size : 0, section->target_index);
  };
  return key(a) < key(b);
}

bool _quv_elf_map_sections_to_segments(quv *file, quv_link_info *info) {
  std::vector<elf_segment_map> &maps = elf_tdata(file)->output().segment_map;
  const bool is_default = maps.empty();
  if (is_default && file->section_count != 0 && !default_mapper(file, info).map()) return false;

  for (elf_segment_map &map : maps) {
    std::erase_if(map.sections, [&](const quv_section *section) {
      return (section->flags & SEC_EXCLUDE) ||
             (map.p_type == PT_LOAD && !(section->flags & SEC_ALLOC));
    });
  }
  if (is_default) {
    std::erase_if(maps, [](auto &map) { return map.p_type == PT_LOAD && map.sections.empty(); });
  }
  const auto modify = elf_backend(file).modify_segment_map;
  if (modify && !modify(file, info)) return false;
  elf_tdata(file)->program_header_size = maps.size() * elf_sizes(file).sizeof_phdr;
  return true;
}

int _quv_elf_sizeof_headers(quv *file, quv_link_info &info) {
  const elf_size_info &sizes = elf_sizes(file);
  if (info.relocatable) return sizes.sizeof_ehdr;
  elf_obj_tdata &elf = *elf_tdata(file);
  if (elf.program_header_size == elf_size_unknown) {
    elf.program_header_size = elf.output().segment_map.empty()
                                  ? get_program_header_size(file, &info)
                                  : elf.output().segment_map.size() * sizes.sizeof_phdr;
  }
  return sizes.sizeof_ehdr + elf.program_header_size;
}

bool elf_section_in_segment(const elf_internal_shdr &section, const elf_internal_phdr &segment) {
  const auto lies_within = [](quv_vma start, quv_vma size, quv_vma base, quv_vma limit) {
    return start >= base && range_fits(start - base, size, limit);
  };
  const bool has_bits = section.sh_type != SHT_NOBITS;
  const bool takes_room = has_bits || !(section.sh_flags & SHF_TLS) || segment.p_type == PT_TLS;
  if (has_bits &&
      !lies_within(section.sh_offset, section.sh_size, segment.p_offset, segment.p_filesz)) {
    return false;
  }
  return !(section.sh_flags & SHF_ALLOC) ||
         lies_within(section.sh_addr, takes_room ? section.sh_size : 0, segment.p_vaddr,
                     segment.p_memsz);
}

std::optional<std::span<const elf_internal_phdr>> quv_get_elf_phdrs(const quv *file) {
  if (elf_has_tdata(file)) return elf_tdata(file)->phdr;
  quv_set_error(quv_error_wrong_format);
  return std::nullopt;
}

const elf_internal_phdr *_quv_elf_find_segment_containing_section(const quv *file,
                                                                  const quv_section *section) {
  const elf_obj_tdata &elf = *elf_tdata(file);
  for (size_t i = 0; i < std::min(elf.output().segment_map.size(), elf.phdr.size()); ++i) {
    if (std::ranges::count(elf.output().segment_map[i].sections, section) != 0) return &elf.phdr[i];
  }
  return nullptr;
}

const char *get_segment_type(uint32_t p_type) {
  switch (p_type) {
  case PT_NULL: return "NULL";
  case PT_LOAD: return "LOAD";
  case PT_DYNAMIC: return "DYNAMIC";
  case PT_INTERP: return "INTERP";
  case PT_NOTE: return "NOTE";
  case PT_SHLIB: return "SHLIB";
  case PT_PHDR: return "PHDR";
  case PT_TLS: return "TLS";
  case PT_GNU_EH_FRAME: return "EH_FRAME";
  case PT_GNU_STACK: return "STACK";
  case PT_GNU_RELRO: return "RELRO";
  default: return nullptr;
  }
}
