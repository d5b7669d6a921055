// The displays of address ranges, range lists, location lists, public names, macros and strings.
// Range and location lists cannot be parsed alone: they follow the offsets that the silent walk
// of ".debug_info" recorded.

#include <algorithm>

#include "formats/dwarf.h"
#include "formats/dwarf_names.h"
#include "pallum/intl.h"
#include "tandriks/dwarf_dump/display_state.h"

namespace {

auto ul(uint64_t v) { return static_cast<unsigned long>(v); }

bool unit_exists(const dwarf_file &state, uint64_t offset) {
  // The units are recorded in section order, so their offsets ascend.
  auto found = std::lower_bound(
      state.units.begin(), state.units.end(), offset,
      [](const cu_record &unit, uint64_t wanted) { return unit.unit_offset < wanted; });
  return found != state.units.end() && found->unit_offset == offset;
}

void check_unit_offset(const dwarf_file &state, const dwarf_section &section, uint64_t offset) {
  if (!state.units.empty() && !unit_exists(state, offset)) {
    dwarf_warn(_(".debug_info offset of 0x%lx in %s section does not point to a CU header.\n"),
               ul(offset), section.name.c_str());
  }
}

int pubnames_version_warnings = 0;

enum class list_step {
  unterminated,  ///< The section ends before the entry's two addresses.
  end_of_list,
  base_address,  ///< The entry sets the base of the addresses after it.
  entry,
};

struct list_entry_head {
  list_step step;
  uint64_t begin = 0;
  uint64_t end = 0;
};

/// Reads the two addresses that open the next entry of the range or location list at
/// `list_offset` and prints that offset.  The end of the list and a new base address (which is
/// put in `base`) are printed here as well; the caller warns of an unterminated list.
list_entry_head read_list_entry_head(byte_reader &in, unsigned size, uint64_t list_offset,
                                     uint64_t &base) {
  if (in.remaining() < 2 * uint64_t{size}) return {list_step::unterminated};
  output_buffer &out = dwarf_out();
  const uint64_t begin = static_cast<uint64_t>(in.signed_of_size(size));
  const uint64_t end = static_cast<uint64_t>(in.signed_of_size(size));
  out.printf("    %8.8lx ", ul(list_offset));
  if (begin == 0 && end == 0) {
    out.put(_("<End of list>\n"));
    return {list_step::end_of_list};
  }
  if (begin == ~uint64_t{0} && end != ~uint64_t{0}) {
    print_dwarf_vma(begin, size);
    print_dwarf_vma(end, size);
    out.put(_("(base address)\n"));
    base = end;
    return {list_step::base_address};
  }
  return {list_step::entry, begin, end};
}

}  // namespace

int display_debug_aranges(dwarf_file &state, dwarf_section &section) {
  output_buffer &out = dwarf_out();
  out.printf(_("Contents of the %s section:\n\n"), section.name.c_str());
  load_debug_info(state);
  byte_reader in = state.reader(section.bytes());
  while (!in.at_end()) {
    const uint64_t start = in.position();
    const unit_length length = in.initial_length();
    const unsigned version = in.u16();
    const uint64_t info_offset = in.offset(length.format);
    const unsigned pointer_size = in.u8();
    const unsigned segment_size = in.u8();
    if (in.overran()) break;
    check_unit_offset(state, section, info_offset);
    if (version != 2 && version != 3) {
      dwarf_warn(_("Only DWARF 2 and 3 aranges are currently supported.\n"));
      break;
    }
    out.printf(_("  Length:                   %ld\n"), static_cast<long>(length.length));
    out.printf(_("  Version:                  %d\n"), version);
    out.printf(_("  Offset into .debug_info:  0x%lx\n"), ul(info_offset));
    out.printf(_("  Pointer Size:             %d\n"), pointer_size);
    out.printf(_("  Segment Size:             %d\n"), segment_size);
    const unsigned address_size = pointer_size + segment_size;
    if (address_size == 0 || address_size > 8 || (address_size & (address_size - 1)) != 0) {
      dwarf_warn(_("Pointer size + Segment size is not a power of two.\n"));
      break;
    }
    out.put(address_size > 4 ? _("\n    Address            Length\n")
                             : _("\n    Address    Length\n"));
    uint64_t end = start + length.field_size() + length.length;
    if (length.length > section.size() - start - length.field_size()) end = section.size();
    const uint64_t tuple_size = 2 * address_size;
    const uint64_t header_size = in.position() - start;
    byte_reader tuples = state.reader(section.bytes().first(end));
    tuples.seek(std::min(end, start + align_up(header_size, tuple_size)));
    while (tuples.remaining() >= tuple_size) {
      const uint64_t address = tuples.unsigned_of_size(address_size);
      const uint64_t size = tuples.unsigned_of_size(address_size);
      out.put("    ");
      print_dwarf_vma(address, address_size);
      print_dwarf_vma(size, address_size);
      out.put('\n');
    }
    in.seek(end);
  }
  out.put('\n');
  return 1;
}

/// Whether a list section has contents, and the units that say where its lists are; reports
/// why not.
bool has_units_to_read_with(dwarf_file &state, const dwarf_section &section) {
  if (section.size() == 0) {
    dwarf_out().printf(_("\nThe %s section is empty.\n"), section.name.c_str());
    return false;
  }
  if (load_debug_info(state) == 0) {
    dwarf_warn(_("Unable to load/parse the .debug_info section, so cannot interpret the %s "
                 "section.\n"),
               section.name.c_str());
    return false;
  }
  return true;
}

int display_debug_ranges(dwarf_file &state, dwarf_section &section) {
  if (!has_units_to_read_with(state, section)) return 0;
  output_buffer &out = dwarf_out();
  struct range_reference {
    uint64_t offset;
    const cu_record *unit;
  };
  std::vector<range_reference> lists;
  for (const cu_record &unit : state.units) {
    for (uint64_t offset : unit.range_offsets) lists.push_back({offset, &unit});
  }
  std::stable_sort(
      lists.begin(), lists.end(),
      [](const range_reference &a, const range_reference &b) { return a.offset < b.offset; });
  if (lists.empty()) {
    dwarf_error(_("No range lists in .debug_info section!\n"));
  } else if (lists.front().offset != section.address) {
    dwarf_warn(_("Range lists in %s section start at 0x%lx\n"), section.name.c_str(),
               ul(lists.front().offset));
  }
  out.printf(_("Contents of the %s section:\n\n"), section.name.c_str());
  out.put(_("    Offset   Begin    End\n"));
  uint64_t previous_end = 0;
  for (size_t i = 0; i < lists.size(); ++i) {
    const range_reference &list = lists[i];
    const uint64_t position = list.offset - section.address;
    if (i > 0 && previous_end < position) {
      dwarf_warn(_("There is a hole [0x%lx - 0x%lx] in %s section.\n"), ul(previous_end),
                 ul(position), section.name.c_str());
    } else if (i > 0 && previous_end > position) {
      dwarf_warn(_("There is an overlap [0x%lx - 0x%lx] in %s section.\n"), ul(previous_end),
                 ul(position), section.name.c_str());
    }
    if (position >= section.size()) {
      dwarf_warn(_("Offset 0x%lx is bigger than %s section size.\n"), ul(position),
                 section.name.c_str());
      continue;
    }
    const unsigned size = list.unit->pointer_size;
    uint64_t base = list.unit->base_address;
    byte_reader in = state.reader(section.bytes());
    in.seek(position);
    for (;;) {
      const auto [step, begin, end] = read_list_entry_head(in, size, list.offset, base);
      if (step == list_step::unterminated) {
        dwarf_warn(_("Range list starting at offset 0x%lx is not terminated.\n"), ul(list.offset));
        break;
      }
      if (step == list_step::end_of_list) break;
      if (step == list_step::base_address) continue;
      print_dwarf_vma(begin + base, size);
      print_dwarf_vma(end + base, size);
      if (begin == end) out.put(_("(start == end)"));
      if (begin > end) out.put(_("(start > end)"));
      out.put('\n');
    }
    previous_end = in.position();
  }
  out.put('\n');
  return 1;
}

int display_debug_loc(dwarf_file &state, dwarf_section &section) {
  if (!has_units_to_read_with(state, section)) return 0;
  output_buffer &out = dwarf_out();
  bool ascending = true;
  uint64_t last_offset = 0;
  size_t first_unit = state.units.size();
  for (size_t i = 0; i < state.units.size(); ++i) {
    for (uint64_t offset : state.units[i].location_offsets) {
      if (offset < last_offset) ascending = false;
      last_offset = offset;
    }
    if (first_unit == state.units.size() && !state.units[i].location_offsets.empty()) {
      first_unit = i;
    }
  }
  if (!ascending)
    dwarf_error(_("Location lists in .debug_info section aren't in ascending order!\n"));
  if (first_unit == state.units.size()) {
    dwarf_error(_("No location lists in .debug_info section!\n"));
  } else if (state.units[first_unit].location_offsets.front() != section.address) {
    dwarf_warn(_("Location lists in %s section start at 0x%lx\n"), section.name.c_str(),
               ul(state.units[first_unit].location_offsets.front()));
  }
  out.printf(_("Contents of the %s section:\n\n"), section.name.c_str());
  out.put(_("    Offset   Begin    End      Expression\n"));
  bool seen_first = false;
  uint64_t previous_end = 0;
  for (size_t u = first_unit; u < state.units.size(); ++u) {
    const cu_record &unit = state.units[u];
    const unsigned size = unit.pointer_size;
    for (size_t j = 0; j < unit.location_offsets.size(); ++j) {
      const uint64_t offset = unit.location_offsets[j];
      const uint64_t position = offset - section.address;
      if (seen_first && previous_end < position) {
        dwarf_warn(_("There is a hole [0x%lx - 0x%lx] in .debug_loc section.\n"), ul(previous_end),
                   ul(position));
      } else if (seen_first && previous_end > position) {
        dwarf_warn(_("There is an overlap [0x%lx - 0x%lx] in .debug_loc section.\n"),
                   ul(previous_end), ul(position));
      }
      seen_first = true;
      if (position >= section.size()) {
        dwarf_warn(_("Offset 0x%lx is bigger than .debug_loc section size.\n"), ul(position));
        continue;
      }
      uint64_t base = unit.base_address;
      byte_reader in = state.reader(section.bytes());
      in.seek(position);
      for (;;) {
        const auto [step, begin, end] = read_list_entry_head(in, size, offset, base);
        if (step == list_step::unterminated) {
          dwarf_warn(_("Location list starting at offset 0x%lx is not terminated.\n"), ul(offset));
          break;
        }
        if (step == list_step::end_of_list) break;
        if (step == list_step::base_address) continue;
        const uint16_t length = in.u16();
        if (in.overran() || in.remaining() < length) {
          out.put('\n');
          dwarf_warn(_("Location list starting at offset 0x%lx is not terminated.\n"), ul(offset));
          break;
        }
        const uint64_t expression_offset = in.position();
        print_dwarf_vma(begin + base, size);
        print_dwarf_vma(end + base, size);
        out.put('(');
        const bool uses_frame_base = decode_location_expression(
            state, in.bytes(length), size, unit.unit_offset, expression_offset);
        out.put(')');
        if (uses_frame_base && !unit.have_frame_base[j]) {
          out.put(_(" [without DW_AT_frame_base]"));
        }
        if (begin == end) out.put(_(" (start == end)"));
        if (begin > end) out.put(_(" (start > end)"));
        out.put('\n');
      }
      previous_end = in.position();
    }
  }
  if (seen_first && previous_end < section.size()) {
    dwarf_warn(_("There are %ld unused bytes at the end of section %s\n"),
               static_cast<long>(section.size() - previous_end), section.name.c_str());
  }
  out.put('\n');
  return 1;
}

int display_debug_pubnames(dwarf_file &state, dwarf_section &section) {
  output_buffer &out = dwarf_out();
  load_debug_info(state);
  out.printf(_("Contents of the %s section:\n\n"), section.name.c_str());
  byte_reader in = state.reader(section.bytes());
  while (!in.at_end()) {
    const uint64_t start = in.position();
    const unit_length length = in.initial_length();
    uint64_t end = start + length.field_size() + length.length;
    if (length.length > section.size() - start - length.field_size()) end = section.size();
    byte_reader set = state.reader(section.bytes().first(end));
    set.seek(in.position());
    in.seek(end);
    const unsigned version = set.u16();
    const uint64_t info_offset = set.offset(length.format);
    const uint64_t info_size = set.offset(length.format);
    if (set.overran()) break;
    check_unit_offset(state, section, info_offset);
    if (version != 2 && version != 3) {
      if (pubnames_version_warnings++ == 0) {
        dwarf_warn(_("Only DWARF 2 and 3 pubnames are currently supported\n"));
      }
      continue;
    }
    out.printf(_("  Length:                              %ld\n"), static_cast<long>(length.length));
    out.printf(_("  Version:                             %d\n"), version);
    out.printf(_("  Offset into .debug_info section:     0x%lx\n"), ul(info_offset));
    out.printf(_("  Size of area in .debug_info section: %ld\n"), static_cast<long>(info_size));
    out.put(_("\n    Offset\tName\n"));
    for (;;) {
      const uint64_t offset = set.offset(length.format);
      if (offset == 0 || set.overran()) break;
      const std::string_view name = set.c_string();
      if (set.overran()) break;
      out.printf("    %-6lx\t%.*s\n", ul(offset), static_cast<int>(name.size()), name.data());
    }
  }
  out.put('\n');
  return 1;
}

int display_debug_macinfo(dwarf_file &state, dwarf_section &section) {
  output_buffer &out = dwarf_out();
  out.printf(_("Contents of the %s section:\n\n"), section.name.c_str());
  byte_reader in = state.reader(section.bytes());
  while (!in.at_end()) {
    const unsigned type = in.u8();
    const char *name = dwarf_macinfo_name(type);
    switch (type) {
    case DW_MACINFO_define:
    case DW_MACINFO_undef: {
      const uint64_t line = in.uleb128();
      const std::string_view text = in.c_string();
      if (in.overran()) break;
      out.printf(" %s - lineno : %d macro : %.*s\n", name, static_cast<int>(line),
                 static_cast<int>(text.size()), text.data());
      break;
    }
    case DW_MACINFO_start_file: {
      const uint64_t line = in.uleb128();
      const uint64_t file = in.uleb128();
      if (in.overran()) break;
      out.printf(" %s - lineno: %d filenum: %d\n", name, static_cast<int>(line),
                 static_cast<int>(file));
      break;
    }
    case DW_MACINFO_end_file: out.printf(" %s\n", name); break;
    case DW_MACINFO_vendor_ext: {
      const uint64_t constant = in.uleb128();
      const std::string_view text = in.c_string();
      if (in.overran()) break;
      out.printf(" %s - constant : %d string : %.*s\n", name, static_cast<int>(constant),
                 static_cast<int>(text.size()), text.data());
      break;
    }
    default: break;
    }
  }
  return 1;
}

int display_debug_str(dwarf_file &, dwarf_section &section) {
  output_buffer &out = dwarf_out();
  if (section.size() == 0) {
    out.printf(_("\nThe %s section is empty.\n"), section.name.c_str());
    return 0;
  }
  out.printf(_("Contents of the %s section:\n\n"), section.name.c_str());
  const byte_span bytes = section.bytes();
  for (uint64_t line = 0; line < bytes.size(); line += 16) {
    out.printf("  0x%8.8lx ", ul(section.address + line));
    for (uint64_t j = 0; j < 16; ++j) {
      if (line + j < bytes.size()) {
        out.printf("%2.2x", bytes[line + j]);
      } else {
        out.put("  ");
      }
      if ((j & 3) == 3) out.put(' ');
    }
    for (uint64_t j = 0; j < 16 && line + j < bytes.size(); ++j) {
      const quv_byte byte = bytes[line + j];
      out.put(byte >= 0x20 && byte <= 0x7f ? static_cast<char>(byte) : '.');
    }
    out.put('\n');
  }
  out.put('\n');
  return 1;
}
