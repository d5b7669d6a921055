/*
 * Answers what the displays need to know about one file: which sections are selected, what part of
 * each lies in the requested address range, and what its bytes, relocations and symbol names are.
 * Addresses from the options go through canonical_address before they are compared with the file's
 * own. An unreadable section is reported and noted in the shared run, so dumping can go on, while
 * unreadable relocations end in quv_fatal.
 */
#include <algorithm>

#include "tandriks/kodrim/dump.h"

bool dump_object::process_section_p(const quv_section *section) const {
  if (settings.only_list.empty()) return true;
  const bool selected = std::ranges::count(settings.only_list, section->name) != 0;
  // Although the method is const, it records the match in the shared run, where it lasts across
  // files until report_unseen_sections looks at it.
  run.selected_section_seen |= selected;
  return selected;
}

quv_vma dump_object::canonical_address(quv_vma address) const {
  const bool extends = quv_get_arch_size(file) == 32 && quv_get_sign_extend_vma(file) == 1;
  // On such a file 0x80001000 becomes 0xffffffff80001000, while 0x401000 stays as it is. A value
  // already wider than 32 bits is left alone.
  return extends && address <= UINT32_MAX ? sign_extend(address, 32) : address;
}

offset_range dump_object::window_of(const quv_section *section) const {
  // An address below the section is raised to its start, so the subtraction gives 0 instead of
  // wrapping. For a section at 0x1000 of size 0x200, the addresses 0x1100 and 0x1180 give offsets
  // 0x100 and 0x180. The start is not limited to the size, so callers must check that it is below
  // the stop.
  const auto offset_of = [&](quv_vma address) {
    return std::max(canonical_address(address), section->vma) - section->vma;
  };
  return {settings.start_address ? offset_of(*settings.start_address) : 0,
          std::min(section->size,
                   settings.stop_address ? offset_of(*settings.stop_address) : section->size)};
}

bool dump_object::window_contains(quv_vma address) const {
  address = canonical_address(address);
  return (!settings.start_address || address >= canonical_address(*settings.start_address)) &&
         (!settings.stop_address || address <= canonical_address(*settings.stop_address));
}

std::optional<byte_vector> dump_object::read_section(quv_section *section) const {
  std::optional<byte_vector> contents = quv_malloc_and_get_section(file, section);
  if (!contents) {
    non_fatal(_("Reading %s section of %s failed: %s"), section->name, file->filename,
              quv_errmsg(quv_get_error()));
    run.exit_status = EXIT_FAILURE;
  }
  return contents;
}

quv_reloc_list dump_object::read_relocations(quv_section *section) const {
  // The relocations are resolved against syms, so read_symbols must have filled it first.
  std::optional<quv_reloc_list> relocations = quv_canonicalize_reloc(file, section, syms);
  if (!relocations) quv_fatal(file->filename);
  return std::move(*relocations);
}

quv_reloc_list dump_object::read_dynamic_relocations() const {
  std::optional<quv_reloc_list> relocations = quv_canonicalize_dynamic_reloc(file, dynsyms);
  if (!relocations) quv_fatal(file->filename);
  return std::move(*relocations);
}

void dump_object::print_vma(quv_vma value) const {
  const int digits = quv_vma_digits(file);
  out.hex(value & low_bits_mask(digits * 4), digits);
}

void dump_object::append_symbol_name(std::string &text, const quv_symbol *symbol) const {
  const std::optional<std::string> demangled =
      settings.do_demangle ? demangle_for_display(file, symbol->name) : std::nullopt;
  // Falls back to the raw name when demangling is off or yields nothing.
  text += demangled ? demangled->c_str() : symbol->name;
}
