// The program headers that MIPS adds or changes.

#include <algorithm>

#include "quv/mips/object.h"

namespace {

using segment_list = std::vector<elf_segment_map>;

bool has_section(const quv *file, std::string_view name) {
  return quv_get_section_by_name(file, name) != nullptr;
}

// Null stands both for a missing section and for one without SEC_LOAD, so callers need to test one
// pointer.
quv_section *loaded_section(const quv *file, std::string_view name) {
  quv_section *section = quv_get_section_by_name(file, name);
  return section != nullptr && (section->flags & SEC_LOAD) ? section : nullptr;
}

segment_list::iterator find_segment(segment_list &maps, uint32_t type) {
  return std::ranges::find(maps, type, &elf_segment_map::p_type);
}

bool has_segment(segment_list &maps, uint32_t type) {
  return find_segment(maps, type) != maps.end();
}

/// The place after the segments that must come first.
segment_list::iterator after_preamble(segment_list &maps) {
  // With PT_PHDR, PT_INTERP and PT_LOAD in the map this gives the PT_LOAD, so an insertion there
  // lands third. A map with nothing after the preamble gives its end.
  return std::ranges::find_if(
      maps, [](auto &map) { return map.p_type != PT_PHDR && map.p_type != PT_INTERP; });
}

void add_options_segment(const quv *file, segment_list &maps) {
  quv_section *options = quv_sections_find_if(
      file, [](auto *section) { return elf_section_type(section) == SHT_MIPS_OPTIONS; });
  const auto place = after_preamble(maps);
  // An earlier options segment is looked for at the place of insertion alone, where a previous
  // call would have put it. A reginfo segment that the caller has just inserted ends up behind
  // this one.
  if (options == nullptr || (place != maps.end() && place->p_type == PT_MIPS_OPTIONS)) return;
  maps.insert(
      place,
      {.p_type = PT_MIPS_OPTIONS, .p_flags = PF_R, .flags_valid = true, .sections = {options}});
}

void add_procedure_table_segment(const quv *file, segment_list &maps) {
  if (has_section(file, ".interp") || !has_section(file, ".dynamic") ||
      !has_section(file, ".mdebug") || has_segment(maps, PT_MIPS_RTPROC)) {
    return;
  }
  quv_section *table = quv_get_section_by_name(file, ".rtproc");
  // Without `.rtproc` the segment is still added, with no sections and with its zero flags marked
  // as valid.
  elf_segment_map map{.p_type = PT_MIPS_RTPROC, .flags_valid = table == nullptr};
  if (table != nullptr) map.sections = {table};
  const auto dynamic = find_segment(maps, PT_DYNAMIC);
  maps.insert(dynamic == maps.end() ? dynamic : dynamic + 1, std::move(map));
}

/// On IRIX the dynamic segment takes in the dynamic symbols and all that lies between.
void widen_dynamic_segment(const quv *file, elf_segment_map &map) {
  // A segment that already holds several sections is left alone, so a widened one is not widened
  // again.
  if (map.sections.size() != 1 || std::string_view(map.sections[0]->name) != ".dynamic") return;
  // The bounds start inverted, so the first loaded section sets both. `.dynamic` at 0x1000 of size
  // 0x100 and `.hash` at 0x1200 of size 0x80 give 0x1000 to 0x1280, and a loaded section at 0x1100
  // of size 0x80 is then taken in too.
  quv_vma low = ~quv_vma{0};
  quv_vma high = 0;
  for (const char *name : {".dynamic", ".dynstr", ".dynsym", ".hash"}) {
    const quv_section *section = loaded_section(file, name);
    if (section == nullptr) continue;
    low = std::min(low, section->vma);
    high = std::max(high, section->vma + section->size);
  }
  map.sections.clear();
  // Walking the file's own list keeps the sections in its order, not that of the names above. A
  // section that reaches past either bound stays out.
  for (quv_section *section : quv_sections(file)) {
    if ((section->flags & SEC_LOAD) && section->vma >= low &&
        section->vma + section->size <= high) {
      map.sections.push_back(section);
    }
  }
}

void adjust_dynamic_segment(const quv *file, segment_list &maps) {
  const auto dynamic = find_segment(maps, PT_DYNAMIC);
  if (dynamic == maps.end()) return;
  if (mips_sgi_compat(file)) {
    widen_dynamic_segment(file, *dynamic);
  } else if (has_section(file, ".dynamic")) {
    dynamic->p_flags = PF_R | PF_W | PF_X;
    dynamic->flags_valid = true;
  }
}

/// A prelinker that adds a segment then need not move the read-only dynamic section to make room.
bool wants_spare_header(const quv *file) {
  return !mips_sgi_compat(file) && has_section(file, ".dynamic");
}

}  // namespace

// Counts the headers that _quv_mips_elf_modify_segment_map may add, so a segment added there needs
// a term here. Each condition gives 0 or 1: in a file without SGI or IRIX conventions, a loaded
// `.reginfo` and a `.dynamic` make 2.
int _quv_mips_elf_additional_program_headers(quv *file, quv_link_info *) {
  const irix_compat_t irix = mips_irix_compat(file);
  int count = loaded_section(file, ".reginfo") != nullptr;
  count += irix == ict_irix6 && has_section(file, mips_options_section_name(file));
  count += irix == ict_irix5 && has_section(file, ".dynamic") && has_section(file, ".mdebug");
  return count + wants_spare_header(file);
}

bool _quv_mips_elf_modify_segment_map(quv *file, quv_link_info *info) {
  segment_list &maps = elf_tdata(file)->output().segment_map;
  quv_section *reginfo = loaded_section(file, ".reginfo");
  if (reginfo != nullptr && !has_segment(maps, PT_MIPS_REGINFO)) {
    maps.insert(after_preamble(maps), {.p_type = PT_MIPS_REGINFO, .sections = {reginfo}});
  }

  if (mips_new_abi(file) && mips_irix_compat(file) == ict_irix6) {
    add_options_segment(file, maps);
  } else {
    // The insertion can invalidate iterators into the map, so adjust_dynamic_segment looks
    // PT_DYNAMIC up again for itself.
    if (mips_irix_compat(file) == ict_irix5) add_procedure_table_segment(file, maps);
    adjust_dynamic_segment(file, maps);
  }

  // With a null `info` no spare header is added, although the count above does not depend on
  // `info`.
  if (info != nullptr && wants_spare_header(file) && !has_segment(maps, PT_NULL)) {
    maps.push_back({.p_type = PT_NULL});
  }
  return true;
}
