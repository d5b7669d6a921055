// The regions of MEMORY. The region "*default*" has no bounds and takes whatever names no other.
#pragma once

#include <deque>

#include "jov/script/output_sections.h"

struct lang_memory_region {
  std::string name;
  quv_vma origin = 0;
  quv_vma length = ~quv_vma{0};
  quv_vma current = 0;  ///< The next free address.
  /// The last section whose distance between load and run-time address the next one keeps.
  const lang_output_section_statement *last_os = nullptr;
  flagword flags = 0;      ///< It takes unassigned sections that have one of these
  flagword not_flags = 0;  ///< and none of these.
  bool had_full_message = false;
};

/// In the order in which they were first named.
extern std::deque<lang_memory_region> lang_memory_regions;

lang_memory_region &default_memory_region();
/// By its name or an alias; null when there is none.
lang_memory_region *lang_memory_region_find(std::string_view name);
lang_memory_region &lang_memory_region_declare(std::string_view name);
void lang_memory_region_alias(std::string_view alias, std::string_view region_name);

/// Adds attribute letters to those that a region wants, or with `invert` to those it refuses.
void lang_set_flags(lang_memory_region &region, std::string_view letters, bool invert);
std::string lang_map_flags(flagword flags);

struct section_regions {
  lang_memory_region *run;
  lang_memory_region *load;  ///< May be null.
};
section_regions lang_get_regions(const output_section_trailer &trailer, bool have_lma,
                                 bool have_vma);

/// The region whose attributes suit a section that names none.
lang_memory_region &lang_memory_default(const quv_section *section);

/// Reports a section that has taken the region past its end.
void os_region_check(const lang_output_section_statement &os, lang_memory_region &region,
                     bool has_address, quv_vma base);

/// Empties the regions and the output sections for another sizing; `rawsize` keeps the last size.
void lang_reset_memory_regions();

/// Keeps sections of different regions out of one segment.
bool jovlang_override_segment_assignment(quv_link_info &info, quv *output, quv_section *section,
                                         quv_section *previous, bool new_segment);
