/*
 * Keeps the table of memory regions, chooses the regions of an output section and checks that they
 * are not overfilled. The regions live in a deque, while a map leads from names and aliases to
 * them, so several names can share one region and its `current` address. Regions come into being
 * when they are declared or when a section first names them. Before another sizing,
 * `lang_reset_memory_regions` takes the addresses back to their origins.
 */
#include "jov/script/memory_regions.h"

#include <algorithm>

#include "jov/messages.h"
#include "pallum/text.h"

std::deque<lang_memory_region> lang_memory_regions;

namespace {

string_map<lang_memory_region *> regions_by_name;

struct region_attribute {
  char letter;
  flagword flag;
};
/// In the order in which the map shows them.
constexpr region_attribute attributes[] = {
    {'a', SEC_ALLOC}, {'x', SEC_CODE}, {'r', SEC_READONLY}, {'w', SEC_DATA}, {'l', SEC_LOAD}};

lang_memory_region &make_region(std::string_view name) {
  // Adding at the end of a deque leaves its other elements where they are, so the pointers in the
  // map and the references handed out stay valid.
  lang_memory_regions.push_back({std::string(name)});
  regions_by_name.emplace(name, &lang_memory_regions.back());
  return lang_memory_regions.back();
}

// An unknown name gets a new region with the default bounds, so the link can go on and the warning
// comes once for that name.
lang_memory_region &region_named_by_section(std::string_view name) {
  if (lang_memory_region *region = lang_memory_region_find(name)) return *region;
  if (name != default_region_name)
    einfo(_("%P:%S: warning: memory region `%s' not declared\n"), name);
  return make_region(name);
}

}  // namespace

lang_memory_region &default_memory_region() {
  static lang_memory_region &region = region_named_by_section(default_region_name);
  return region;
}

lang_memory_region *lang_memory_region_find(std::string_view name) {
  const auto found = regions_by_name.find(name);
  return found != regions_by_name.end() ? found->second : nullptr;
}

// The existing region comes back on a redeclaration, also when the name is an alias, so whatever
// the caller then sets changes the shared region.
lang_memory_region &lang_memory_region_declare(std::string_view name) {
  lang_memory_region *region = lang_memory_region_find(name);
  if (region == nullptr) return make_region(name);
  einfo(_("%P:%S: warning: redeclaration of memory region `%s'\n"), name);
  return *region;
}

void lang_memory_region_alias(std::string_view alias, std::string_view region_name) {
  if (alias == default_region_name || region_name == default_region_name) {
    fatal_error(_("%F%P:%S: error: alias for default memory region\n"));
  }
  if (lang_memory_region_find(alias) != nullptr) {
    fatal_error(_("%F%P:%S: error: redefinition of memory region alias `%s'\n"), alias);
  }
  // The region must exist before its alias. An alias of an alias leads straight to the region
  // itself.
  lang_memory_region *region = lang_memory_region_find(region_name);
  if (region == nullptr) {
    fatal_error(_("%F%P:%S: error: memory region `%s' for alias `%s' does not exist\n"),
                region_name, alias);
  }
  regions_by_name.emplace(alias, region);
}

void lang_set_flags(lang_memory_region &region, std::string_view letters, bool invert) {
  for (const char letter : lower_case(letters)) {
    // "Initialised" is another word for "loaded".
    const auto found =
        std::ranges::find(attributes, letter == 'i' ? 'l' : letter, &region_attribute::letter);
    if (found == std::end(attributes)) fatal_error(_("%P%F: invalid syntax in flags\n"));
    (invert ? region.not_flags : region.flags) |= found->flag;
  }
}

// Letters come out in table order whatever the script wrote: flags set from "rxa" give "axr", and
// "i" comes back as "l".
std::string lang_map_flags(flagword flags) {
  std::string letters;
  for (const auto [letter, flag] : attributes) {
    if ((flags & flag) != 0) letters += letter;
  }
  return letters;
}

section_regions lang_get_regions(const output_section_trailer &trailer, bool have_lma,
                                 bool have_vma) {
  if (!trailer.lma_region) return {&region_named_by_section(trailer.region), nullptr};
  lang_memory_region *load = &region_named_by_section(*trailer.lma_region);
  // With a load region but neither an address nor a run region of its own, the section runs in the
  // region where it is loaded. An explicit address keeps it in the default region.
  const bool runs_where_loaded = !have_vma && trailer.region == default_region_name;
  lang_memory_region *run = runs_where_loaded ? load : &region_named_by_section(trailer.region);
  if (have_lma) einfo(_("%X%P:%S: section has both a load address and a load region\n"));
  return {run, load};
}

lang_memory_region &lang_memory_default(const quv_section *section) {
  flagword flags = section->flags;
  // Allocated sections that are neither read-only nor code count as data here, so one with just
  // SEC_ALLOC matches a region with the attribute "w". The section's own flags do not change.
  if ((flags & (SEC_ALLOC | SEC_READONLY | SEC_CODE)) == SEC_ALLOC) flags |= SEC_DATA;
  // The first region that fits wins, so the order of declaration matters. A region without wanted
  // attributes never matches here.
  for (lang_memory_region &region : lang_memory_regions) {
    if ((region.flags & flags) != 0 && (region.not_flags & flags) == 0) return region;
  }
  return default_memory_region();
}

void os_region_check(const lang_output_section_statement &os, lang_memory_region &region,
                     bool has_address, quv_vma base) {
  // Subtracting avoids the overflow that origin + length can have. With origin 0x1000 and length
  // 0x100, a `current` of 0x1100 is exactly full and passes, while 0x1101 is reported.
  const bool inside =
      region.current >= region.origin && region.current - region.origin <= region.length;
  // A region may end exactly at the top of the address space.
  if (inside || (region.current == region.origin + region.length && base != 0)) return;
  if (has_address) {
    einfo(_("%X%P: address 0x%v of %B section `%s' is not within region `%s'\n"), region.current,
          link_info.output_quv, os.name, region.name);
  } else if (!std::exchange(region.had_full_message, true)) {
    einfo(_("%X%P: %B section `%s' will not fit in region `%s'\n"), link_info.output_quv, os.name,
          region.name);
  }
}

void lang_reset_memory_regions() {
  for (lang_memory_region &region : lang_memory_regions) {
    region.current = region.origin;
    region.last_os = nullptr;
  }
  // A second reset without a sizing in between would put 0 into `rawsize` and lose the last size.
  for (quv_section *section : quv_sections(link_info.output_quv))
    section->rawsize = std::exchange(section->size, 0);
  for (lang_output_section_statement &os : output_section_statements) {
    os.processed_vma = os.processed_lma = false;
    if (os.out_section != nullptr) os.out_section->size = 0;  // also when it has left the output
  }
}

bool jovlang_override_segment_assignment(quv_link_info &, quv *, quv_section *section,
                                         quv_section *previous, bool new_segment) {
  // A new segment that was already decided on stays; this function can add a split but never
  // remove one.
  if (new_segment || section == nullptr || previous == nullptr) return new_segment;
  const lang_output_section_statement *os = lang_output_section_find(section->name);
  const lang_output_section_statement *previous_os = lang_output_section_find(previous->name);
  return os != nullptr && previous_os != nullptr && os->region != previous_os->region;
}
