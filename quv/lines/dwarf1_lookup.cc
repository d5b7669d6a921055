// Lookups in DWARF 1: entries in ".debug", each with its own length, and line tables in ".line".
#include <deque>

#include "quv/core/quv.h"
#include "quv/lines/address_index.h"
#include "quv/lines/line_lookup.h"

namespace {

enum dwarf1_tag : uint16_t {
  TAG_padding = 0x00,
  TAG_entry_point = 0x03,
  TAG_global_subroutine = 0x06,
  TAG_compile_unit = 0x11,
  TAG_subroutine = 0x14,
  TAG_inlined_subroutine = 0x1d,
};

/// The low four bits of an attribute.
enum dwarf1_form {
  FORM_ADDR = 1,
  FORM_REF,
  FORM_BLOCK2,
  FORM_BLOCK4,
  FORM_DATA2,
  FORM_DATA4,
  FORM_DATA8,
  FORM_STRING
};
constexpr unsigned form_mask = 0xf;

enum dwarf1_attribute {
  AT_sibling = 0x12,
  AT_name = 0x38,
  AT_stmt_list = 0x106,
  AT_low_pc = 0x111,
  AT_high_pc = 0x121,
};

constexpr uint32_t length_size = 4;
constexpr uint32_t shortest_tagged_entry = 6;
constexpr size_t line_row_size = 10;

struct dwarf1_entry {
  size_t end = 0;
  uint16_t tag = TAG_padding;
  uint32_t sibling = 0;
  address_range pc;
  const char *name = nullptr;
  std::optional<uint32_t> line_table_offset;

  bool is_function() const {
    return tag == TAG_global_subroutine || tag == TAG_subroutine || tag == TAG_inlined_subroutine ||
           tag == TAG_entry_point;
  }
};

void read_attribute(byte_reader &in, dwarf1_entry &entry) {
  const uint16_t attribute = in.u16();
  switch (attribute) {
  case AT_sibling: entry.sibling = in.u32(); return;
  case AT_name: entry.name = in.c_string().data(); return;
  case AT_stmt_list: entry.line_table_offset = in.u32(); return;
  case AT_low_pc: entry.pc.low = in.u32(); return;
  case AT_high_pc: entry.pc.high = in.u32(); return;
  }
  switch (attribute & form_mask) {
  case FORM_ADDR:
  case FORM_REF:
  case FORM_DATA4: in.u32(); break;
  case FORM_BLOCK2: in.skip(in.u16()); break;
  case FORM_BLOCK4: in.skip(in.u32()); break;
  case FORM_DATA2: in.u16(); break;
  case FORM_DATA8: in.u64(); break;
  case FORM_STRING: in.c_string(); break;
  }
}

struct dwarf1_unit {
  dwarf1_entry entry;
  bool prepared = false;
  bool failed = false;
  address_index lines;  ///< Owned by positions in `line_numbers`.
  std::vector<unsigned> line_numbers;
  address_index functions;  ///< Owned by positions in `function_names`.
  std::vector<const char *> function_names;
};

}  // namespace

class dwarf1_stash {
public:
  dwarf1_stash(quv *file, quv_symbol_table symbols)
      : order_(quv_byte_order(file)), debug_(read_section(file, ".debug", symbols)) {
    if (debug_) line_ = read_section(file, ".line", symbols);
  }

  std::optional<quv_source_location> find(quv_vma address) {
    if (!debug_ || !line_) return std::nullopt;
    if (const auto known = unit_ranges_.find(address); !known.empty()) {
      return find_in_unit(units_[known.front().owner], address);
    }
    while (const std::optional<dwarf1_entry> entry = parse_die(next_entry_)) {
      next_entry_ = entry->sibling != 0 ? entry->sibling : entry->end;
      if (entry->tag != TAG_compile_unit) continue;
      unit_ranges_.add(entry->pc, units_.size());
      units_.push_back({*entry});
      if (entry->pc.holds(address)) return find_in_unit(units_.back(), address);
    }
    return std::nullopt;
  }

private:
  static std::optional<byte_vector> read_section(quv *file, const char *name,
                                                 quv_symbol_table symbols) {
    quv_section *section = quv_get_section_by_name(file, name);
    if (section == nullptr || (section->flags & SEC_HAS_CONTENTS) == 0) return std::nullopt;
    return quv_simple_get_relocated_section_contents(file, section, symbols);
  }

  /// Nothing for an invalid entry, which includes one whose sibling does not lie ahead.
  std::optional<dwarf1_entry> parse_die(size_t position) const {
    byte_reader in(*debug_, order_, position);
    const uint32_t length = in.u32();
    if (length == 0 || !range_fits(position, length, debug_->size())) return std::nullopt;
    dwarf1_entry entry{.end = position + length};
    if (length < shortest_tagged_entry) return entry;

    byte_reader attributes = in.take(length - length_size);
    entry.tag = attributes.u16();
    while (!attributes.at_end()) read_attribute(attributes, entry);
    if (entry.sibling != 0 && entry.sibling <= position) return std::nullopt;
    return entry;
  }

  /// The last row only marks where the one before it ends.
  void read_lines(dwarf1_unit &unit) const {
    byte_reader in(*line_, order_, *unit.entry.line_table_offset);
    const uint32_t length = in.u32();
    byte_reader rows = in.take(length - length_size);
    const quv_vma base = rows.u32();
    for (quv_vma previous = 0; rows.holds(1, line_row_size);) {
      const unsigned line = rows.u32();
      rows.u16();  // the position in the line
      const quv_vma address = base + rows.u32();
      if (!unit.line_numbers.empty())
        unit.lines.add({previous, address}, unit.line_numbers.size() - 1);
      unit.line_numbers.push_back(line);
      previous = address;
    }
  }

  bool read_functions(dwarf1_unit &unit) const {
    if (unit.entry.sibling == 0) return true;
    for (size_t position = unit.entry.end; position != 0 && position < unit.entry.sibling;) {
      const std::optional<dwarf1_entry> child = parse_die(position);
      if (!child) return false;
      if (child->is_function()) {
        unit.functions.add(child->pc, unit.function_names.size());
        unit.function_names.push_back(child->name);
      }
      position = child->sibling;
    }
    return true;
  }

  std::optional<quv_source_location> find_in_unit(dwarf1_unit &unit, quv_vma address) const {
    if (!unit.entry.line_table_offset) return std::nullopt;
    if (!std::exchange(unit.prepared, true)) {
      read_lines(unit);
      unit.failed = !read_functions(unit);
    }
    const auto rows = unit.lines.find(address), functions = unit.functions.find(address);
    if (unit.failed || (rows.empty() && functions.empty())) return std::nullopt;
    quv_source_location place;
    if (!rows.empty())
      place = {.file = unit.entry.name, .line = unit.line_numbers[rows.back().owner]};
    if (!functions.empty()) place.function = unit.function_names[functions.front().owner];
    return place;
  }

  byte_order order_;
  std::optional<byte_vector> debug_;
  std::optional<byte_vector> line_;
  size_t next_entry_ = 0;
  std::deque<dwarf1_unit> units_;
  address_index unit_ranges_;
};

std::optional<quv_source_location>
_quv_dwarf1_find_nearest_line(quv *file, const quv_section *section, quv_symbol_table symbols,
                              quv_vma offset, dwarf1_stash *&cache) {
  if (cache == nullptr) cache = quv_new<dwarf1_stash>(file, file, symbols);
  // Its addresses have 32 bits, whereas the library's are sign-extended.
  return cache->find(static_cast<uint32_t>(section->vma + offset));
}
