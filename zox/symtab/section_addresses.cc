// Section address lists, section offsets, placing relocatable objects, and segments.

#include "zox/symtab/section_addresses.h"

#include "quv/core/quv.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/symfile.h"
#include "zox/target/exec.h"

section_addr_info alloc_section_addr_info(size_t count) {
  section_addr_info info;
  info.other.resize(count);
  return info;
}

section_addr_info
build_section_addr_info_from_section_table(std::span<const target_section> sections) {
  section_addr_info info = alloc_section_addr_info(sections.size());
  size_t oidx = 0;
  for (const target_section &s : sections) {
    if (!(s.the_quv_section->flags & (SEC_ALLOC | SEC_LOAD))) continue;
    info.other[oidx].addr = s.addr;
    info.other[oidx].name = s.the_quv_section->name;
    info.other[oidx].sectindex = s.the_quv_section->index;
    ++oidx;
  }
  return info;
}

section_addr_info build_section_addr_info_from_objfile(const objfile *file) {
  section_addr_info info = alloc_section_addr_info(file->num_sections());
  // Addresses stay as wide as the file gives them: a 32-bit program's sections at 0x80000000 and
  // above are sign-extended, and masking them would move a debug file by 2^32.
  size_t i = 0;
  for (quv_section *section : quv_sections(file->oquv)) {
    if (i >= info.other.size()) break;
    info.other[i].addr = section->vma + file->section_offsets[i];
    info.other[i].name = section->name;
    info.other[i].sectindex = section->index;
    ++i;
  }
  zox_assert(i == info.other.size());
  return info;
}

void addr_info_make_relative(section_addr_info &addrs, quv *file) {
  quv_section *lower = quv_get_section_by_name(file, ".text");
  if (!lower) {
    for (quv_section *s : quv_sections(file)) {
      if (!(s->flags & SEC_LOAD)) continue;
      if (!lower || s->vma < lower->vma || (s->vma == lower->vma && s->size >= lower->size))
        lower = s;
    }
  }
  if (!lower) warning(_("no loadable sections found in added symbol-file %s"), file->filename);
  // A section given no address follows the section listed before it; the first follows
  // nothing.
  CORE_ADDR running = 0;
  for (other_sections &entry : addrs.other) {
    if (entry.name.empty()) break;
    if (entry.addr != 0) {
      quv_section *section = quv_get_section_by_name(file, entry.name);
      if (section) {
        entry.addr -= section->vma;
        entry.sectindex = section->index;
        running = entry.addr;
      } else {
        warning(_("section %s not found in %s"), entry.name.c_str(), file->filename);
        entry.addr = 0;
      }
    } else {
      entry.addr = running;
      // An entry given no address is looked up by its name, so that it moves its own section.
      if (quv_section *section = quv_get_section_by_name(file, entry.name))
        entry.sectindex = section->index;
    }
  }
}

void relative_addr_info_to_section_offsets(std::span<CORE_ADDR> offsets,
                                           const section_addr_info &addrs) {
  std::fill(offsets.begin(), offsets.end(), 0);
  for (const other_sections &entry : addrs.other) {
    if (entry.name.empty()) break;
    if (entry.addr != 0 && entry.sectindex >= 0 &&
        static_cast<size_t>(entry.sectindex) < offsets.size())
      offsets[entry.sectindex] = entry.addr;
  }
}

namespace {

/// Lays a relocatable object's allocated sections out one after another.
void place_sections(objfile *file) {
  CORE_ADDR lowest = 0;
  std::vector<CORE_ADDR> &offsets = file->section_offsets;
  for (quv_section *section : quv_sections(file->oquv)) {
    if (!(section->flags & SEC_ALLOC) || offsets[section->index] != 0) continue;
    CORE_ADDR align = CORE_ADDR{1} << section->alignment_power;
    auto round_up = [align](CORE_ADDR a) { return (a + align - 1) & ~(align - 1); };
    CORE_ADDR start = round_up(lowest);
    for (bool moved = true; moved;) {
      moved = false;
      for (quv_section *other : quv_sections(file->oquv)) {
        if (other == section || !(other->flags & SEC_ALLOC)) continue;
        CORE_ADDR other_start = offsets[other->index];
        if (other_start == 0) continue;
        if (start < other_start + other->size && other_start < start + section->size) {
          start = round_up(other_start + other->size);
          moved = true;
          break;
        }
      }
    }
    offsets[section->index] = start;
    lowest = start + section->size;
  }
}

}  // namespace

void default_symfile_offsets(objfile *file, const section_addr_info &addrs) {
  file->section_offsets.assign(quv_count_sections(file->oquv), 0);
  relative_addr_info_to_section_offsets(file->section_offsets, addrs);
  quv *handle = file->oquv;
  bool relocatable = !(handle->flags & (EXEC_P | DYNAMIC));
  bool all_at_zero = true;
  for (quv_section *s : quv_sections(handle)) all_at_zero &= s->vma == 0;
  if (relocatable && all_at_zero) {
    place_sections(file);
    for (quv_section *s : quv_sections(handle)) {
      if (!(s->flags & SEC_ALLOC)) continue;
      CORE_ADDR placed = file->section_offsets[s->index];
      s->vma = s->lma = placed;
      s->user_set_vma = true;
      exec_set_section_address(handle->filename, s->index, placed);
      file->section_offsets[s->index] = 0;
    }
  }
  init_objfile_sect_indices(file);
}

int get_section_index(const objfile *file, std::string_view name) {
  quv_section *section = quv_get_section_by_name(file->oquv, name);
  return section ? section->index : -1;
}

void init_objfile_sect_indices(objfile *file) {
  file->sect_index_text = get_section_index(file, ".text");
  file->sect_index_data = get_section_index(file, ".data");
  file->sect_index_bss = get_section_index(file, ".bss");
  file->sect_index_rodata = get_section_index(file, ".rodata");

  if (auto data = get_symfile_segment_data(file->oquv);
      data && (data->num_segments() == 1 || data->num_segments() == 2)) {
    int i = 0;
    for (quv_section *section : quv_sections(file->oquv)) {
      int which = i < static_cast<int>(data->segment_info.size()) ? data->segment_info[i] : 0;
      if (which == 1) {
        if (file->sect_index_text == -1) file->sect_index_text = section->index;
        if (file->sect_index_rodata == -1) file->sect_index_rodata = section->index;
      } else if (which == 2) {
        if (file->sect_index_data == -1) file->sect_index_data = section->index;
        if (file->sect_index_bss == -1) file->sect_index_bss = section->index;
      }
      ++i;
    }
  }
  bool all_zero = true;
  for (CORE_ADDR offset : file->section_offsets) all_zero &= offset == 0;
  if (all_zero) {
    for (int *index : {&file->sect_index_text, &file->sect_index_data, &file->sect_index_bss,
                       &file->sect_index_rodata})
      if (*index == -1) *index = 0;
  }
}

std::unique_ptr<symfile_segment_data> default_symfile_segments(quv *file) {
  if (!(file->flags & (EXEC_P | DYNAMIC))) return nullptr;
  bool any = false;
  CORE_ADDR low = 0, high = 0;
  auto data = std::make_unique<symfile_segment_data>();
  for (quv_section *s : quv_sections(file)) {
    bool allocated = s->flags & SEC_ALLOC;
    data->segment_info.push_back(allocated ? 1 : 0);
    if (!allocated) continue;
    if (!any || s->vma < low) low = s->vma;
    if (!any || s->vma + s->size > high) high = s->vma + s->size;
    any = true;
  }
  if (!any) return nullptr;
  data->segment_bases = {low};
  data->segment_sizes = {high - low};
  return data;
}

std::unique_ptr<symfile_segment_data> get_symfile_segment_data(quv *file) {
  const sym_fns *reader = find_sym_fns(file);
  if (!reader || !reader->sym_segments) return nullptr;
  return reader->sym_segments(file);
}

int symfile_map_offsets_to_segments(quv *file, const symfile_segment_data &data,
                                    std::span<CORE_ADDR> offsets,
                                    std::span<const CORE_ADDR> segment_bases) {
  zox_assert(!segment_bases.empty());
  zox_assert(data.num_segments() > 0);
  int i = 0;
  for (quv_section *section : quv_sections(file)) {
    (void)section;
    int which = data.segment_info[i];
    zox_assert(0 <= which && which <= data.num_segments());
    if (which != 0) {
      int base = std::min<int>(which, static_cast<int>(segment_bases.size()));
      offsets[i] = segment_bases[base - 1] - data.segment_bases[which - 1];
    }
    ++i;
  }
  return 1;
}

std::optional<std::vector<zox_byte>> symfile_relocate_debug_section(quv *file, quv_section *section,
                                                                    std::span<zox_byte> buffer) {
  if (!(section->flags & SEC_RELOC)) return std::nullopt;
  for (quv_section *s : quv_sections(file)) {
    s->output_section = s;
    s->output_offset = 0;
  }
  auto contents = quv_simple_get_relocated_section_contents(file, section, {});
  if (!contents) return std::nullopt;
  if (!buffer.empty())
    std::copy_n(contents->begin(), std::min(buffer.size(), contents->size()), buffer.begin());
  return contents;
}
