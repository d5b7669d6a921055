#include "quv/lines/debug_sections.h"

#include "pallum/config.h"
#include "pallum/scope.h"
#include "quv/core/debug_link.h"
#include "quv/core/intl.h"

namespace {

constexpr std::string_view compressed_info_name = ".zdebug_info";

bool is_info_section(const quv_section *section) {
  const std::string_view name = section->name;
  return name == ".debug_info" || name == compressed_info_name ||
         name.starts_with(".gnu.linkonce.wi.");
}

bool has_info(const quv *file) { return quv_sections_find_if(file, is_info_section) != nullptr; }

quv_ptr open_debug_file(quv *file) {
  const std::optional<std::string> path = quv_follow_debuglink(file, KALDRUNEX_PREFIX "/lib/debug");
  quv_ptr debug_file(path ? quv_openr(*path, nullptr) : nullptr);
  if (!debug_file || !quv_check_format(debug_file.get(), quv_object)) return nullptr;
  return debug_file;
}

std::optional<byte_vector> relocated_contents(quv *file, quv_section *section,
                                              quv_symbol_table symbols) {
  if ((section->flags & SEC_HAS_CONTENTS) == 0) return byte_vector();
  std::optional<byte_vector> contents =
      quv_simple_get_relocated_section_contents(file, section, symbols);
  if (contents) contents->resize(quv_get_section_limit(section));
  return contents;
}

bool report_not_inflated(const char *name) {
  return dwarf_error(_("Dwarf Error: unable to decompress %s section."), name);
}

bool append_info(byte_vector &info, quv *file, quv_section *section, quv_symbol_table symbols) {
  std::optional<byte_vector> contents = relocated_contents(file, section, symbols);
  if (!contents) return false;
  if (section->name == compressed_info_name && !quv_uncompress_section_contents(*contents)) {
    return report_not_inflated(section->name);
  }
  info.insert(info.end(), contents->begin(), contents->end());
  return true;
}

/// Where a section is, as far as relocating against it goes.
struct section_place {
  quv_section *section;
  quv_vma vma;
  quv_section *output_section;
  quv_vma output_offset;

  void swap_with_section() {
    std::swap(vma, section->vma);
    std::swap(output_section, section->output_section);
    std::swap(output_offset, section->output_offset);
  }
};

}  // namespace

void debug_section::load(quv *file, quv_symbol_table symbols) {
  quv_section *plain = quv_get_section_by_name(file, name_);
  quv_section *section = plain ? plain : quv_get_section_by_name(file, compressed_name_);
  if (section == nullptr) return;
  std::optional<byte_vector> contents = relocated_contents(file, section, symbols);
  if (!contents) {
    state_ = state::unreadable;
  } else if (section != plain && !quv_uncompress_section_contents(*contents)) {
    state_ = state::not_inflated;
  } else {
    state_ = state::loaded;
    order_ = quv_byte_order(file);
    contents_ = std::move(*contents);
  }
}

std::optional<byte_reader> debug_section::read_at(uint64_t offset) const {
  if (state_ == state::missing) dwarf_error(_("Dwarf Error: Can't find %s section."), name_);
  if (state_ == state::not_inflated) report_not_inflated(compressed_name_);
  if (state_ != state::loaded) return std::nullopt;
  if (offset != 0 && offset >= contents_.size()) {
    dwarf_error(_("Dwarf Error: Offset (%lu) greater than or equal to %s size (%lu)."), offset,
                name_, contents_.size());
    return std::nullopt;
  }
  return byte_reader(contents_, order_, offset);
}

debug_sections::debug_sections(quv *file, quv_symbol_table symbols)
    : order(quv_byte_order(file)), sign_extends_(quv_get_sign_extend_vma(file) == 1) {
  if (!has_info(file)) {
    if (const quv_ptr debug_file = open_debug_file(file)) load(debug_file.get(), {});
  } else if ((file->flags & (EXEC_P | DYNAMIC)) != 0) {
    load(file, symbols);
  } else {
    choose_addresses(file);
    load_with_own_addresses(file, symbols);
  }
}

quv_vma debug_sections::address_of(const quv_section *section) const {
  const auto own = own_addresses_.find(section);
  return own != own_addresses_.end() ? own->second : section->vma;
}

/// An information section lies at its offset in `info`; loaded sections follow one another.
void debug_sections::choose_addresses(const quv *file) {
  quv_vma info_end = 0, loaded_end = 0;
  for (const quv_section *section : quv_sections(file)) {
    quv_vma &address = own_addresses_[section] = section->vma;
    if (section->vma != 0) continue;
    if (is_info_section(section)) {
      address = info_end;
      info_end += quv_get_section_limit(section);
    } else if ((section->flags & SEC_LOAD) != 0) {
      address = align_up(loaded_end, low_bits_mask(std::min(section->alignment_power, 31u)) + 1);
      loaded_end = address + quv_get_section_limit(section);
    }
  }
}

void debug_sections::load_with_own_addresses(quv *file, quv_symbol_table symbols) {
  std::vector<section_place> places;
  for (quv_section *section : quv_sections(file)) {
    places.push_back({section, address_of(section), section, 0});
    places.back().swap_with_section();
  }
  const scope_exit put_back([&places] {
    for (section_place &place : places) place.swap_with_section();
  });
  load(file, symbols);
}

void debug_sections::load(quv *file, quv_symbol_table symbols) {
  for (quv_section *section : quv_sections(file)) {
    if (is_info_section(section) && !append_info(info, file, section, symbols)) {
      info.clear();
      return;
    }
  }
  for (debug_section *section : {&abbrev, &line, &str, &ranges}) section->load(file, symbols);
}
