// The ".debug_info", ".debug_types" and ".debug_abbrev" displays, and the silent walk of
// ".debug_info" that records each unit's pointer size, base address and list offsets for the
// range and location displays.

#include <initializer_list>
#include <unordered_map>

#include "formats/dwarf.h"
#include "formats/dwarf_names.h"
#include "pallum/intl.h"
#include "tandriks/dwarf_dump/display_state.h"

namespace {

struct abbrev_attribute {
  uint64_t attribute;
  uint64_t form;
};

struct abbrev_entry {
  uint64_t code = 0;
  uint64_t tag = 0;
  bool children = false;
  std::vector<abbrev_attribute> attributes;
};

/// One table of abbreviations; the first entry of a code wins, as a search in order would find.
struct abbrev_table {
  std::vector<abbrev_entry> entries;
  std::unordered_map<uint64_t, size_t> by_code;

  const abbrev_entry *find(uint64_t code) const {
    auto found = by_code.find(code);
    return found == by_code.end() ? nullptr : &entries[found->second];
  }
};

/// Reads one table from the cursor's position; false when the section ended inside or before it.
bool process_abbrev_section(byte_reader &in, abbrev_table &table) {
  table = {};
  while (!in.at_end()) {
    abbrev_entry entry;
    entry.code = in.uleb128();
    if (entry.code == 0) return !in.at_end();
    entry.tag = in.uleb128();
    entry.children = in.u8() != 0;
    for (;;) {
      const uint64_t attribute = in.uleb128();
      const uint64_t form = in.uleb128();
      if (in.overran()) break;
      if (attribute == 0) break;
      entry.attributes.push_back({attribute, form});
    }
    if (in.overran()) return false;
    table.by_code.emplace(entry.code, table.entries.size());
    table.entries.push_back(std::move(entry));
  }
  return false;
}

const char *text_or(const char *name, char *buffer, size_t size, const char *format,
                    uint64_t code) {
  if (name != nullptr) return name;
  std::snprintf(buffer, size, format, static_cast<unsigned long>(code));
  return buffer;
}

bool is_listed_tag(uint64_t code) {
  return code <= 0x43 || code == 0x4081 || (code >= 0x4101 && code <= 0x4103) ||
         (code >= 0x8765 && code <= 0x8767);
}

bool is_listed_attribute(uint64_t code) {
  return code <= 0x6e || (code >= 0x2000 && code <= 0x200b) || (code >= 0x2010 && code <= 0x201b) ||
         (code >= 0x2101 && code <= 0x210f) || code == 0x2301 || code == 0x2302 || code == 0x3210 ||
         (code >= 0x3a00 && code <= 0x3a02);
}

/// The state of one walk over units.
struct unit_walk {
  dwarf_file &state;
  dwarf_section &section;
  bool silent;
  bool recording;
  bool need_base_address = false;
  bool have_frame_base = false;
  abbrev_table abbrevs;
};

int bogus_end_warnings = 0;

/// The word for a value of an enumerated attribute whose values run from `first`, or `otherwise`.
const char *word_for(uint64_t value, uint64_t first, std::initializer_list<const char *> words,
                     const char *otherwise) {
  if (value < first || value - first >= words.size()) return otherwise;
  return words.begin()[value - first];
}

const char *annotation_language(uint64_t value) {
  switch (value) {
  case 1: return "(ANSI C)";
  case 2: return "(non-ANSI C)";
  case 3: return "(Ada)";
  case 4: return "(C++)";
  case 5: return "(Cobol 74)";
  case 6: return "(Cobol 85)";
  case 7: return "(FORTRAN 77)";
  case 8: return "(Fortran 90)";
  case 9: return "(ANSI Pascal)";
  case 10: return "(Modula 2)";
  case 11: return "(Java)";
  case 12: return "(ANSI C99)";
  case 13: return "(ADA 95)";
  case 14: return "(Fortran 95)";
  case 15: return "(PLI)";
  case 16: return "(Objective C)";
  case 17: return "(Objective C++)";
  case 18: return "(Unified Parallel C)";
  case 19: return "(D)";
  case 20: return "(Python)";
  case 0x8001: return "(MIPS assembler)";
  case 0x8765: return "(Unified Parallel C)";
  default: return nullptr;
  }
}

const char *annotation_encoding(uint64_t value) {
  static const char *const names[] = {
      "(void)",          "(machine address)", "(boolean)",        "(complex float)",
      "(float)",         "(signed)",          "(signed char)",    "(unsigned)",
      "(unsigned char)", "(imaginary float)", "(packed_decimal)", "(numeric_string)",
      "(edited)",        "(signed_fixed)",    "(unsigned_fixed)", "(decimal float)"};
  static const char *const hp_names[] = {"(HP_float80)",           "(HP_complex_float80)",
                                         "(HP_float128)",          "(HP_complex_float128)",
                                         "(HP_floathpintel)",      "(HP_imaginary_float80)",
                                         "(HP_imaginary_float128)"};
  if (value < 16) return names[value];
  if (value >= 0x80 && value <= 0x86) return hp_names[value - 0x80];
  if (value >= 0x80 && value <= 0xff) return "(user defined type)";
  return "(unknown type)";
}

bool is_location_attribute(uint64_t attribute) {
  switch (attribute) {
  case DW_AT_frame_base:
  case DW_AT_location:
  case DW_AT_string_length:
  case DW_AT_return_addr:
  case DW_AT_data_member_location:
  case DW_AT_vtable_elem_location:
  case DW_AT_segment:
  case DW_AT_static_link:
  case DW_AT_use_location: return true;
  default: return false;
  }
}

struct unit_header {
  uint64_t offset;
  unit_length length;
  unsigned version;
  uint64_t abbrev_offset;
  unsigned pointer_size;
  cu_record *record;
};

void print_signature(byte_span bytes) {
  for (quv_byte byte : bytes) dwarf_out().printf("%02x", byte);
}

/// Reads one attribute value and prints it unless the walk is silent.
void read_and_display_attr_value(unit_walk &walk, byte_reader &in, uint64_t attribute,
                                 uint64_t form, const unit_header &unit, int depth = 0) {
  output_buffer &out = dwarf_out();
  const bool show = !walk.silent;
  auto ul = [](uint64_t v) { return static_cast<unsigned long>(v); };
  const uint64_t value_offset = in.position();
  uint64_t value = 0;
  byte_span block;
  bool is_block = false;
  switch (form) {
  case DW_FORM_addr:
    value = dwarf_byte_get(in, unit.pointer_size);
    if (show) out.printf(" 0x%lx", ul(value));
    break;
  case DW_FORM_data1:
  case DW_FORM_flag:
    value = in.u8();
    if (show) out.printf(" %ld", static_cast<long>(value));
    break;
  case DW_FORM_data2:
    value = in.u16();
    if (show) out.printf(" %ld", static_cast<long>(value));
    break;
  case DW_FORM_data4:
    value = in.u32();
    if (show) out.printf(" 0x%lx", ul(value));
    break;
  case DW_FORM_data8:
  case DW_FORM_ref8: {
    byte_reader halves = in.take(8);
    const uint32_t first = halves.u32();
    const uint32_t second = halves.u32();
    value = walk.state.reader(halves.all()).u64();
    if (show) out.printf(" 0x%lx 0x%lx", ul(first), ul(second));
    break;
  }
  case DW_FORM_sdata:
    value = static_cast<uint64_t>(in.sleb128());
    if (show) out.printf(" %ld", static_cast<long>(value));
    break;
  case DW_FORM_udata:
    value = in.uleb128();
    if (show) out.printf(" %ld", static_cast<long>(value));
    break;
  case DW_FORM_string: {
    std::string_view text = in.c_string();
    if (show) out.put(' ').put(text);
    break;
  }
  case DW_FORM_block:
  case DW_FORM_block1:
  case DW_FORM_block2:
  case DW_FORM_block4: {
    const uint64_t length = form == DW_FORM_block    ? in.uleb128()
                            : form == DW_FORM_block1 ? in.u8()
                            : form == DW_FORM_block2 ? in.u16()
                                                     : in.u32();
    if (!in.holds(length)) {
      in.fail();
      break;
    }
    block = in.bytes(length);
    is_block = true;
    if (show) display_block(block);
    break;
  }
  case DW_FORM_strp: {
    value = in.offset(unit.length.format);
    if (!show) break;
    const dwarf_section &strings = walk.state.sections[dwarf_str];
    const char *text;
    if (!strings.loaded()) {
      text = _("<no .debug_str section>");
    } else if (value >= strings.size()) {
      dwarf_warn(_("DW_FORM_strp offset too big: %lx\n"), ul(value));
      text = _("<offset is too big>");
    } else {
      text = string_at(strings.bytes(), value);
      if (text == nullptr) text = _("<string is not terminated>");
    }
    out.printf(_(" (indirect string, offset: 0x%lx): %s"), ul(value), text);
    break;
  }
  case DW_FORM_ref1:
  case DW_FORM_ref2:
  case DW_FORM_ref4:
  case DW_FORM_ref_udata:
    value = form == DW_FORM_ref1   ? in.u8()
            : form == DW_FORM_ref2 ? in.u16()
            : form == DW_FORM_ref4 ? in.u32()
                                   : in.uleb128();
    if (show) out.printf(" <0x%lx>", ul(value + unit.offset));
    break;
  case DW_FORM_ref_addr:
    if (unit.version == 2) {
      value = dwarf_byte_get(in, unit.pointer_size);
    } else if (unit.version == 3) {
      value = in.offset(unit.length.format);
    } else {
      dwarf_error(_("Internal error: DWARF version is not 2 or 3.\n"));
      break;
    }
    if (show) out.printf(" <0x%lx>", ul(value));
    break;
  case DW_FORM_ref_sig8: {
    byte_span signature = in.bytes(8);
    if (show) {
      out.put(" signature: ");
      print_signature(signature);
    }
    break;
  }
  case DW_FORM_indirect: {
    const uint64_t real_form = in.uleb128();
    if (show) out.put(' ').put(dwarf_form_text(real_form));
    if (depth < 8 && real_form != DW_FORM_indirect) {
      read_and_display_attr_value(walk, in, attribute, real_form, unit, depth + 1);
    } else {
      dwarf_warn(_("Too many indirect forms at offset %lx\n"), ul(value_offset));
      in.fail();
    }
    return;
  }
  default: dwarf_warn(_("Unrecognized form: %lu\n"), ul(form)); break;
  }

  const bool data_form = form == DW_FORM_data4 || form == DW_FORM_data8;
  if (walk.recording && unit.record != nullptr) {
    if (attribute == DW_AT_low_pc && walk.need_base_address) unit.record->base_address = value;
    if (attribute == DW_AT_frame_base) walk.have_frame_base = true;
    if (is_location_attribute(attribute) && data_form) {
      unit.record->location_offsets.push_back(value);
      unit.record->have_frame_base.push_back(walk.have_frame_base);
    }
    if (attribute == DW_AT_ranges && data_form) unit.record->range_offsets.push_back(value);
  }
  if (!show) return;

  out.put('\t');
  switch (attribute) {
  case DW_AT_inline: {
    static const char *const names[] = {"(not inlined)", "(inlined)",
                                        "(declared as inline but ignored)",
                                        "(declared as inline and inlined)"};
    if (value < 4) {
      out.put(names[value]);
    } else {
      out.printf(_("  (Unknown inline attribute value: %lx)"), ul(value));
    }
    break;
  }
  case DW_AT_language:
    if (const char *name = annotation_language(value)) {
      out.put(name);
    } else if (value >= 0x8000 && value <= 0xffff) {
      out.printf(_("(implementation defined: %lx)"), ul(value));
    } else {
      out.printf(_("(Unknown: %lx)"), ul(value));
    }
    break;
  case DW_AT_encoding: out.put(annotation_encoding(value)); break;
  case DW_AT_accessibility:
    out.put(
        word_for(value, 1, {"(public)", "(protected)", "(private)"}, "(unknown accessibility)"));
    break;
  case DW_AT_visibility:
    out.put(word_for(value, 1, {"(local)", "(exported)", "(qualified)"}, "(unknown visibility)"));
    break;
  case DW_AT_virtuality:
    out.put(word_for(value, 0, {"(none)", "(virtual)", "(pure_virtual)"}, "(unknown virtuality)"));
    break;
  case DW_AT_identifier_case:
    out.put(word_for(value, 0,
                     {"(case_sensitive)", "(up_case)", "(down_case)", "(case_insensitive)"},
                     "(unknown case)"));
    break;
  case DW_AT_calling_convention:
    out.put(word_for(value, 1, {"(normal)", "(program)", "(nocall)"},
                     value >= 0x40 && value <= 0xff ? "(user defined)" : "(unknown convention)"));
    break;
  case DW_AT_ordering:
    if (value == ~uint64_t{0}) out.put("(undefined)");
    if (value == 0) out.put("(row major)");
    if (value == 1) out.put("(column major)");
    break;
  case DW_AT_frame_base:
  case DW_AT_location:
  case DW_AT_string_length:
  case DW_AT_return_addr:
  case DW_AT_data_member_location:
  case DW_AT_vtable_elem_location:
  case DW_AT_segment:
  case DW_AT_static_link:
  case DW_AT_use_location:
    if (attribute == DW_AT_frame_base) walk.have_frame_base = true;
    if (data_form) {
      out.put(_("(location list)"));
      break;
    }
    [[fallthrough]];
  case DW_AT_allocated:
  case DW_AT_associated:
  case DW_AT_data_location:
  case DW_AT_stride:
  case DW_AT_upper_bound:
  case DW_AT_lower_bound:
    if (is_block) {
      out.put('(');
      const bool uses_frame_base = decode_location_expression(
          walk.state, block, unit.pointer_size, unit.offset,
          static_cast<uint64_t>(block.data() - walk.section.bytes().data()));
      out.put(')');
      if (uses_frame_base && !walk.have_frame_base) out.put(_(" [without DW_AT_frame_base]"));
    }
    break;
  case DW_AT_import: {
    if (form == DW_FORM_ref_sig8) break;
    uint64_t target = value;
    if (form == DW_FORM_ref1 || form == DW_FORM_ref2 || form == DW_FORM_ref4) {
      target += unit.offset;
    }
    if (target < walk.section.size()) {
      byte_reader at = walk.state.reader(walk.section.bytes());
      at.seek(target);
      const uint64_t code = at.uleb128();
      out.printf("[Abbrev Number: %ld", static_cast<long>(code));
      if (const abbrev_entry *entry = walk.abbrevs.find(code)) {
        out.printf(" (%s)", dwarf_tag_text(entry->tag).c_str());
      }
      out.put(']');
    } else {
      dwarf_warn(_("Offset %lx used as value for DW_AT_import attribute of DIE at offset %lx is "
                   "too big.\n"),
                 ul(target), ul(value_offset));
    }
    break;
  }
  default: break;
  }
}

/// Counts the units by their lengths; false, after a message, when a length is damaged.
bool count_units(const dwarf_file &state, const dwarf_section &section, size_t &count) {
  byte_reader in = state.reader(section.bytes());
  count = 0;
  while (!in.at_end()) {
    const uint32_t first = in.u32();
    uint64_t length = first;
    uint64_t field = 4;
    if (first == 0xffffffff) {
      length = in.u64();
      field = 12;
    } else if (first >= 0xfffffff0) {
      dwarf_warn(_("Reserved length value (%lx) found in section %s\n"),
                 static_cast<unsigned long>(first), section.name.c_str());
      return false;
    }
    if (static_cast<int64_t>(length) <= 0) {
      dwarf_warn(_("Corrupt unit length (%lx) found in section %s\n"),
                 static_cast<unsigned long>(length), section.name.c_str());
      return false;
    }
    ++count;
    const uint64_t start = in.position() - field;
    if (length > in.size() - start - field) break;
    in.seek(start + field + length);
  }
  if (count == 0) {
    dwarf_error(_("No comp units in %s section ?"), section.name.c_str());
    return false;
  }
  return true;
}

bool rest_is_zero(byte_span bytes) {
  for (quv_byte byte : bytes) {
    if (byte != 0) return false;
  }
  return true;
}

/// Shows (or silently records) the entries of one unit, from the cursor to `end`.
bool walk_entries(unit_walk &walk, byte_reader &in, const unit_header &unit, uint64_t end,
                  bool last_unit) {
  output_buffer &out = dwarf_out();
  int level = 0;
  while (in.position() < end && !in.overran()) {
    const uint64_t entry_offset = in.position();
    const uint64_t code = in.uleb128();
    if (code == 0) {
      if (level == 0 && last_unit &&
          rest_is_zero(walk.section.bytes().subspan(in.position(), end - in.position()))) {
        return true;
      }
      if (--level < 0 && bogus_end_warnings < 3) {
        dwarf_warn(_("Bogus end-of-siblings marker detected at offset %lx in .debug_info "
                     "section\n"),
                   static_cast<unsigned long>(entry_offset));
        if (++bogus_end_warnings == 3) {
          dwarf_warn(_("Further warnings about bogus end-of-sibling markers suppressed\n"));
        }
      }
      continue;
    }
    if (!walk.silent) {
      out.printf(_(" <%d><%lx>: Abbrev Number: %lu"), level,
                 static_cast<unsigned long>(entry_offset), static_cast<unsigned long>(code));
    }
    const abbrev_entry *entry = walk.abbrevs.find(code);
    if (entry == nullptr) {
      if (!walk.silent) out.put('\n');
      dwarf_warn(_("DIE at offset %lx refers to abbreviation number %lu which does not exist\n"),
                 static_cast<unsigned long>(entry_offset), static_cast<unsigned long>(code));
      return false;
    }
    if (!walk.silent) out.printf(" (%s)\n", dwarf_tag_text(entry->tag).c_str());
    if (entry->tag == DW_TAG_compile_unit) {
      walk.need_base_address = true;
    } else if (entry->tag == DW_TAG_entry_point || entry->tag == DW_TAG_subprogram) {
      walk.need_base_address = false;
      walk.have_frame_base = false;
    } else {
      walk.need_base_address = false;
    }
    for (const abbrev_attribute &attribute : entry->attributes) {
      if (!walk.silent) {
        out.printf("    <%2lx>", static_cast<unsigned long>(in.position()));
        out.printf("   %-18s:", dwarf_attribute_text(attribute.attribute).c_str());
      }
      read_and_display_attr_value(walk, in, attribute.attribute, attribute.form, unit);
      if (!walk.silent) out.put('\n');
      if (in.overran() || in.position() > end) break;
    }
    if (entry->children) ++level;
  }
  if (in.overran() || in.position() > end) {
    dwarf_warn(_("Debug info is corrupted, an entry of the CU at %lx runs past its end\n"),
               static_cast<unsigned long>(unit.offset));
  }
  return true;
}

bool process_debug_info(dwarf_file &state, dwarf_section &section, bool silent, bool types) {
  dwarf_selection &selection = dwarf_selected();
  const bool recording = (silent || selection.loc || selection.ranges) &&
                         state.units_state == unit_records::unread && !types;
  size_t unit_count = 0;
  if (recording) {
    if (!count_units(state, section, unit_count)) return false;
    // Every unit takes at least its length field: more records than that cannot be wanted.
    if (!byte_reader(section.bytes(), state.order).holds(unit_count, 4)) {
      dwarf_error(_("Not enough memory for a debug info array of %u entries"),
                  static_cast<unsigned>(unit_count));
      return false;
    }
    state.units.assign(unit_count, {});
  }
  if (!silent) {
    dwarf_out().printf(_("Contents of the %s section:\n\n"), section.name.c_str());
    load_debug_section(state, dwarf_str);
  }
  if (!load_debug_section(state, dwarf_abbrev)) {
    dwarf_warn(_("Unable to locate %s section!\n"), dwarf_uncompressed_name(dwarf_abbrev));
    if (recording) state.units.clear();
    return false;
  }
  unit_walk walk{state, section, silent, recording};
  output_buffer &out = dwarf_out();
  byte_reader in = state.reader(section.bytes());
  size_t unit_index = 0;
  while (!in.at_end()) {
    unit_header unit{};
    unit.offset = in.position();
    unit.length = in.initial_length();
    unit.version = in.u16();
    unit.abbrev_offset = in.offset(unit.length.format);
    unit.pointer_size = in.u8();
    byte_span signature;
    uint64_t type_offset = 0;
    if (types) {
      signature = in.bytes(8);
      type_offset = in.offset(unit.length.format);
    }
    if (recording && unit_index < state.units.size()) {
      unit.record = &state.units[unit_index];
      unit.record->pointer_size = unit.pointer_size;
      unit.record->unit_offset = unit.offset;
    }
    ++unit_index;
    if (!silent) {
      out.printf(_("  Compilation Unit @ offset 0x%lx:\n"),
                 static_cast<unsigned long>(unit.offset));
      out.printf(_("   Length:        0x%lx (%s)\n"),
                 static_cast<unsigned long>(unit.length.length),
                 unit.length.format == offset_format::dwarf64 ? "64-bit" : "32-bit");
      out.printf(_("   Version:       %d\n"), unit.version);
      out.printf(_("   Abbrev Offset: %ld\n"), static_cast<long>(unit.abbrev_offset));
      out.printf(_("   Pointer Size:  %d\n"), unit.pointer_size);
      if (types) {
        out.put(_("   Signature:     "));
        print_signature(signature);
        out.put('\n');
        out.printf(_("   Type Offset:   0x%lx\n"), static_cast<unsigned long>(type_offset));
      }
    }
    const uint64_t field = unit.length.field_size();
    if (in.overran() || unit.length.length > section.size() - unit.offset - field) {
      dwarf_warn(_("Debug info is corrupted, length of CU at %lx extends beyond end of section "
                   "(length = %lx)\n"),
                 static_cast<unsigned long>(unit.offset),
                 static_cast<unsigned long>(unit.length.length));
      break;
    }
    const uint64_t end = unit.offset + field + unit.length.length;
    if (unit.version != 2 && unit.version != 3) {
      dwarf_warn(_("CU at offset %lx contains corrupt or unsupported version number: %d.\n"),
                 static_cast<unsigned long>(unit.offset), unit.version);
      in.seek(end);
      continue;
    }
    if (unit.pointer_size == 0 || unit.pointer_size > 8) {
      dwarf_warn(_("CU at offset %lx has an invalid pointer size: %d.\n"),
                 static_cast<unsigned long>(unit.offset), unit.pointer_size);
      in.seek(end);
      continue;
    }
    walk.abbrevs = {};
    const dwarf_section &abbrev_section = state.sections[dwarf_abbrev];
    if (unit.abbrev_offset >= abbrev_section.size()) {
      dwarf_warn(_("Debug info is corrupted, abbrev offset (%lx) is larger than abbrev section "
                   "size (%lx)\n"),
                 static_cast<unsigned long>(unit.abbrev_offset),
                 static_cast<unsigned long>(abbrev_section.size()));
    } else {
      byte_reader abbrevs = state.reader(abbrev_section.bytes());
      abbrevs.seek(unit.abbrev_offset);
      process_abbrev_section(abbrevs, walk.abbrevs);
    }
    byte_reader entries = state.reader(section.bytes().first(end));
    entries.seek(in.position());
    if (!walk_entries(walk, entries, unit, end, end == section.size())) {
      if (recording) state.units.clear();
      return false;
    }
    in.seek(end);
  }
  if (recording) state.units.resize(std::min(unit_index, state.units.size()));
  if (recording) state.units_state = unit_records::read;
  if (!silent) out.put('\n');
  return true;
}

}  // namespace

std::string dwarf_tag_text(uint64_t code) {
  char buffer[100];
  const char *name = is_listed_tag(code) ? dwarf_tag_name(code) : nullptr;
  return text_or(name, buffer, sizeof buffer, "Unknown TAG value: %lx", code);
}

std::string dwarf_attribute_text(uint64_t code) {
  if (code == DW_AT_MIPS_fde) return "DW_AT_MIPS_fde or DW_AT_HP_unmodifiable";
  char buffer[100];
  const char *name = is_listed_attribute(code) ? dwarf_attribute_name(code) : nullptr;
  return text_or(name, buffer, sizeof buffer, "Unknown AT value: %lx", code);
}

std::string dwarf_form_text(uint64_t code) {
  char buffer[100];
  return text_or(dwarf_form_name(code), buffer, sizeof buffer, "Unknown FORM value: %lx", code);
}

int display_debug_info(dwarf_file &state, dwarf_section &section) {
  return process_debug_info(state, section, false, false) ? 1 : 0;
}

int display_debug_types(dwarf_file &state, dwarf_section &section) {
  return process_debug_info(state, section, false, true) ? 1 : 0;
}

size_t load_debug_info(dwarf_file &state) {
  if (state.units_state == unit_records::unavailable) return 0;
  if (state.units_state == unit_records::read && !state.units.empty()) return state.units.size();
  if (load_debug_section(state, dwarf_info) &&
      process_debug_info(state, state.sections[dwarf_info], true, false) && !state.units.empty()) {
    return state.units.size();
  }
  state.units.clear();
  state.units_state = unit_records::unavailable;
  return 0;
}

int display_debug_abbrev(dwarf_file &state, dwarf_section &section) {
  output_buffer &out = dwarf_out();
  out.printf(_("Contents of the %s section:\n\n"), section.name.c_str());
  byte_reader in = state.reader(section.bytes());
  abbrev_table table;
  for (;;) {
    const bool more = process_abbrev_section(in, table);
    if (!table.entries.empty()) {
      out.put(_("  Number TAG\n"));
      for (const abbrev_entry &entry : table.entries) {
        out.printf("   %ld      %s    [%s]\n", static_cast<long>(entry.code),
                   dwarf_tag_text(entry.tag).c_str(),
                   entry.children ? _("has children") : _("no children"));
        for (const abbrev_attribute &attribute : entry.attributes) {
          out.printf("    %-18s %s\n", dwarf_attribute_text(attribute.attribute).c_str(),
                     dwarf_form_text(attribute.form).c_str());
        }
      }
    }
    if (!more) break;
  }
  out.put('\n');
  return 1;
}
