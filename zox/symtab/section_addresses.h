// Where the sections of a symbol file are loaded: lists of section addresses given by the user or
// a target, the per-section offsets they turn into, the placement of a relocatable object's
// sections, the well-known section indexes, and segment layouts.

#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "zox/base/defs.h"

struct quv;
struct target_section;

/// One section's load address; 0 means "not given". After `addr_info_make_relative` `addr` is
/// the section's offset.
struct other_sections {
  CORE_ADDR addr = 0;
  std::string name;  ///< The list ends at the first entry without one.
  int sectindex = 0;
};
struct section_addr_info {
  std::vector<other_sections> other;
  size_t num_sections() const { return other.size(); }
};

struct symfile_segment_data {
  std::vector<CORE_ADDR> segment_bases;
  std::vector<CORE_ADDR> segment_sizes;
  /// One per section in file order: 0 for none, else the 1-based segment.
  std::vector<int> segment_info;
  int num_segments() const { return static_cast<int>(segment_bases.size()); }
};

section_addr_info alloc_section_addr_info(size_t count);
section_addr_info
build_section_addr_info_from_section_table(std::span<const target_section> sections);
section_addr_info build_section_addr_info_from_objfile(const objfile *file);
void addr_info_make_relative(section_addr_info &addrs, quv *file);
void relative_addr_info_to_section_offsets(std::span<CORE_ADDR> offsets,
                                           const section_addr_info &addrs);
void default_symfile_offsets(objfile *file, const section_addr_info &addrs);
void init_objfile_sect_indices(objfile *file);
int get_section_index(const objfile *file, std::string_view name);
std::unique_ptr<symfile_segment_data> default_symfile_segments(quv *file);
std::unique_ptr<symfile_segment_data> get_symfile_segment_data(quv *file);
int symfile_map_offsets_to_segments(quv *file, const symfile_segment_data &data,
                                    std::span<CORE_ADDR> offsets,
                                    std::span<const CORE_ADDR> segment_bases);
