// Decoding attribute values and reading the DIE tree of a unit.

#include "zox/readers/dwarf/dies.h"

#include <algorithm>
#include <optional>

#include "formats/dwarf_names.h"
#include "pallum/scope.h"
#include "zox/base/errors.h"
#include "zox/readers/complaints.h"
#include "zox/readers/dwarf/maintenance.h"
#include "zox/readers/dwarf/names.h"

namespace {

/// Never destroyed: units may be freed after the end of `main`.
struct layout_numbers {
  // The number of a layout is its index here, so entries are not erased. A destroyed layout leaves
  // a null until its number is given out again.
  std::vector<const dwarf2_attr_layout *> layouts;
  std::vector<uint32_t> free;
};
layout_numbers &numbers = *new layout_numbers;

uint32_t number_layout(const dwarf2_attr_layout *layout) {
  if (!numbers.free.empty()) {
    const uint32_t number = numbers.free.back();
    numbers.free.pop_back();
    numbers.layouts[number] = layout;
    return number;
  }
  numbers.layouts.push_back(layout);
  // `push_back` may move the array, so the shared pointer is set again after each growth. Reusing
  // a free number writes in place and leaves the pointer valid.
  dwarf2_layouts_by_number = numbers.layouts.data();
  return static_cast<uint32_t>(numbers.layouts.size() - 1);
}

[[noreturn]] void cannot_handle(dwarf_form_code form, const dwarf2_unit &unit) {
  error(_("Dwarf Error: Cannot handle %s in DWARF reader [in module %s]"),
        dwarf_form_name_or_unknown(form), unit.view.module);
}

[[noreturn]] void runs_past_unit(uint64_t offset, const dwarf2_unit &unit) {
  error(_("Dwarf Error: DWARF data at offset 0x%lx runs past the end of its unit [in module %s]"),
        static_cast<unsigned long>(offset), unit.view.module);
}

const char *inline_string(byte_reader &in, const dwarf2_unit &unit, size_t start) {
  std::string_view text = in.c_string();
  if (in.overran()) runs_past_unit(start, unit);
  // The result points into the section's bytes without a copy, so it is valid only as long as they
  // are. An empty string becomes null, as it does in `string_from_table`.
  return text.empty() ? nullptr : text.data();
}

const char *string_from_table(uint64_t offset, const dwarf2_unit &unit) {
  if (unit.view.str.empty()) {
    error(_("DW_FORM_strp used without .debug_str section [in module %s]"), unit.view.module);
  }
  if (offset >= unit.view.str.size()) {
    error(_("DW_FORM_strp pointing outside of .debug_str section [in module %s]"),
          unit.view.module);
  }
  // When the section is known to end with a null, a string that starts inside it also ends inside
  // it, so no scan is needed. Otherwise the reader below has to find the terminator before the
  // end.
  if (unit.view.str_terminated) {
    const char *text = reinterpret_cast<const char *>(unit.view.str.data() + offset);
    return *text ? text : nullptr;
  }
  byte_reader in(unit.view.str, unit.view.order, offset);
  std::string_view text = in.c_string();
  if (in.overran()) {
    error(_("DW_FORM_strp pointing outside of .debug_str section [in module %s]"),
          unit.view.module);
  }
  return text.empty() ? nullptr : text.data();
}

/// The size of a fixed-size form's value; 0 for the forms of variable size.
unsigned fixed_form_size(dwarf_form_code form, const dwarf2_unit &unit) {
  switch (form) {
  case DW_FORM_addr: return unit.header.addr_size;
  case DW_FORM_ref_addr:
    // The size of this form changed after version 2. With 8-byte addresses and 4-byte offsets it
    // takes 8 bytes in a version 2 unit and 4 in a version 3 one.
    return unit.header.version <= 2 ? unit.header.addr_size : unit.header.offset_size;
  case DW_FORM_data1:
  case DW_FORM_flag:
  case DW_FORM_ref1: return 1;
  case DW_FORM_data2:
  case DW_FORM_ref2: return 2;
  case DW_FORM_data4:
  case DW_FORM_ref4: return 4;
  case DW_FORM_data8:
  case DW_FORM_ref8:
  case DW_FORM_ref_sig8: return 8;
  case DW_FORM_strp: return unit.header.offset_size;
  default: return 0;
  }
}

/// Decodes the value of the forms that make up most of a unit's DIEs, as `read_attribute_value`
/// would; false, with the cursor unmoved, for any other form or for a value that runs past the
/// unit, which that function is left to read or report.
inline bool read_common_value(byte_reader &in, dwarf_form_code form, const dwarf2_unit &unit,
                              dwarf2_attribute &attr) {
  switch (form) {
  case DW_FORM_data1:
  case DW_FORM_flag:
    if (in.remaining() < 1) return false;
    attr.unsigned_value = in.u8();
    break;
  case DW_FORM_data2:
    if (in.remaining() < 2) return false;
    attr.unsigned_value = in.u16();
    break;
  case DW_FORM_ref4:
    if (in.remaining() < 4) return false;
    // The stored reference counts from the start of the unit, and the attribute keeps a section
    // offset. In a unit at 0x100, a stored 0x2d becomes 0x12d.
    attr.unsigned_value = unit.header.offset + in.u32();
    break;
  case DW_FORM_addr:
    if (in.remaining() < unit.header.addr_size) return false;
    attr.unsigned_value = read_address(in, unit.header, unit.view.module);
    break;
  case DW_FORM_strp: {
    if (!unit.view.str_terminated || in.remaining() < unit.header.offset_size) return false;
    size_t start = in.position();
    uint64_t offset = in.unsigned_of_size(unit.header.offset_size);
    if (offset >= unit.view.str.size()) {
      // The offset has been consumed by now, so the cursor goes back to let the general reader
      // start at the same place and report it.
      in.seek(start);
      return false;
    }
    const char *text = reinterpret_cast<const char *>(unit.view.str.data() + offset);
    attr.string = *text ? text : nullptr;
    break;
  }
  case DW_FORM_block1: {
    // The extra 1 is the length byte itself: a block of 5 bytes needs 6 left.
    if (in.remaining() < 1u + in.peek()) return false;
    uint8_t size = in.u8();
    attr.block = in.bytes(size);
    break;
  }
  default: return false;
  }
  attr.form = form;
  return true;
}

/// Whether the word of an attribute of the form is where its value lies in the section, for a
/// value that is decoded again when asked for.
bool kept_in_section(dwarf_form_code form) {
  switch (form) {
  case DW_FORM_block1:
  case DW_FORM_block2:
  case DW_FORM_block4:
  case DW_FORM_block:
  // The real form of an indirect value stands in the bytes before it, so the word has to lead back
  // there.
  case DW_FORM_indirect: return true;
  default: return false;
  }
}

/// The word of a value of the forms that make up most of a unit's DIEs, decoded as
/// `read_attribute` would; nothing, with the cursor unmoved, for any other form or for a value
/// of fixed size that runs past the unit, which that function is left to read or report.  A
/// number of variable size that runs past is reported here, as that function would.
inline std::optional<uint64_t> read_common_word(byte_reader &in, const dwarf_attribute_spec &spec,
                                                const dwarf2_unit &unit) {
  switch (spec.form) {
  case DW_FORM_data1:
  case DW_FORM_flag:
    if (in.remaining() < 1) return std::nullopt;
    return in.u8();
  case DW_FORM_data2:
    if (in.remaining() < 2) return std::nullopt;
    return in.u16();
  case DW_FORM_data4:
    // A suspicious byte size is mended, with a note, by the general way.
    if (in.remaining() < 4 || spec.name == DW_AT_byte_size) return std::nullopt;
    return in.u32();
  case DW_FORM_ref4:
    if (in.remaining() < 4) return std::nullopt;
    return unit.header.offset + in.u32();
  case DW_FORM_block1: {
    if (in.remaining() < 1u + in.peek()) return std::nullopt;
    // The word keeps the place of the length byte, not of the data. `dwarf2_attr_decoded` counts
    // on that when it takes the size from `word` and the data from `word + 1`.
    uint64_t at = in.position();
    in.skip(1u + in.peek());
    return at;
  }
  case DW_FORM_udata:
  case DW_FORM_sdata:
  case DW_FORM_ref_udata: {
    size_t start = in.position();
    uint64_t value =
        spec.form == DW_FORM_sdata ? static_cast<uint64_t>(in.sleb128()) : in.uleb128();
    if (in.overran()) runs_past_unit(start, unit);
    return spec.form == DW_FORM_ref_udata ? unit.header.offset + value : value;
  }
  case DW_FORM_addr:
    if (in.remaining() < unit.header.addr_size) return std::nullopt;
    return read_address(in, unit.header, unit.view.module);
  case DW_FORM_strp: {
    if (!unit.view.str_terminated || in.remaining() < unit.header.offset_size) return std::nullopt;
    size_t start = in.position();
    uint64_t offset = in.unsigned_of_size(unit.header.offset_size);
    if (offset >= unit.view.str.size()) {
      in.seek(start);
      return std::nullopt;
    }
    const char *text = reinterpret_cast<const char *>(unit.view.str.data() + offset);
    // The word is the address of the text itself, or null for an empty string, so decoding it
    // later is only a cast.
    return reinterpret_cast<uintptr_t>(*text ? text : nullptr);
  }
  default: return std::nullopt;
  }
}

/// Reads the DIE's attribute values, each into the word kept for it.
void read_die_attributes(byte_reader &in, const dwarf_abbreviation &abbrev, uint64_t *values,
                         dwarf2_unit &unit) {
  // Each path through the loop must write exactly one word, because word i is later matched with
  // the i-th attribute of the abbreviation.
  for (const dwarf_attribute_spec &spec : abbrev.attributes) {
    if (std::optional<uint64_t> word = read_common_word(in, spec, unit)) {
      *values++ = *word;
      continue;
    }
    // Taken before the general read moves the cursor, since a block or an indirect value is stored
    // as the place where it begins.
    uint64_t at = in.position();
    dwarf2_attribute attr = read_attribute(in, spec, unit);
    if (kept_in_section(spec.form)) {
      *values++ = at;
    } else if (spec.form == DW_FORM_string || spec.form == DW_FORM_strp) {
      *values++ = reinterpret_cast<uintptr_t>(attr.string);
    } else {
      *values++ = attr.unsigned_value;
    }
  }
}

/// The kind of a narrow word of an attribute of the form, or nothing for a form whose values may
/// not fit one.
std::optional<dwarf2_narrow_kind> narrow_kind_of(dwarf_form_code form, const dwarf2_unit &unit) {
  switch (form) {
  case DW_FORM_data1:
  case DW_FORM_data2:
  case DW_FORM_data4:
  case DW_FORM_flag: return dwarf2_narrow_kind::number;
  case DW_FORM_ref1:
  case DW_FORM_ref2:
  case DW_FORM_ref4: return dwarf2_narrow_kind::reference;
  case DW_FORM_addr:
    // A wider address cannot be kept in 32 bits. As a layout is narrow only when all its
    // attributes have a kind, one such address makes the whole layout wide.
    if (unit.header.addr_size > 4) return std::nullopt;
    return unit.header.signed_addr ? dwarf2_narrow_kind::sign_extended : dwarf2_narrow_kind::number;
  case DW_FORM_strp:
    // A string of a section that does not end with a null is read the careful way.
    if (!unit.view.str_terminated || unit.view.str.size() > UINT32_MAX) return std::nullopt;
    return dwarf2_narrow_kind::str_offset;
  case DW_FORM_string: return dwarf2_narrow_kind::info_offset;
  case DW_FORM_block1: return dwarf2_narrow_kind::block1;
  // Numbers of variable size get a kind although some may be too large for the word.
  // `read_narrow_attributes` notices those as it reads, and only the DIEs that have one move to
  // the decoded twin.
  case DW_FORM_udata: return dwarf2_narrow_kind::number;
  case DW_FORM_sdata: return dwarf2_narrow_kind::sign_extended;
  case DW_FORM_ref_udata: return dwarf2_narrow_kind::reference;
  default: return std::nullopt;
  }
}

/// Reads the attribute values of a DIE of a narrow layout, each into its word; false, with the
/// cursor past the DIE, when a number of variable size does not fit its word.
[[gnu::always_inline]] inline bool read_narrow_attributes(byte_reader &in,
                                                          const dwarf2_attr_layout &layout,
                                                          uint32_t *values, dwarf2_unit &unit) {
  // A number that does not fit does not end the loop, so the remaining values are still checked
  // for running past the unit before the caller reads the DIE again.
  bool fits = true;
  const dwarf_attribute_spec *const specs = layout.specs;
  const size_t count = layout.abbrev->attributes.size();
  for (size_t i = 0; i < count; ++i) {
    const dwarf_attribute_spec &spec = specs[i];
    // In this switch `continue` means that the value has been stored, while `break` hands the
    // attribute to the general reader below it. A new case must leave the cursor at the start of
    // the value before it breaks.
    switch (spec.form) {
    case DW_FORM_data1:
    case DW_FORM_flag:
      if (in.remaining() < 1) break;
      values[i] = in.u8();
      continue;
    case DW_FORM_data2:
      if (in.remaining() < 2) break;
      values[i] = in.u16();
      continue;
    case DW_FORM_data4:
      // A suspicious byte size is mended, with a note, by the general way.
      if (in.remaining() < 4 || spec.name == DW_AT_byte_size) break;
      values[i] = in.u32();
      continue;
    case DW_FORM_ref4:
      if (in.remaining() < 4) break;
      // Kept relative to the unit, unlike in `read_common_word`, which adds the unit's offset.
      values[i] = in.u32();
      continue;
    case DW_FORM_addr:
      if (in.remaining() < unit.header.addr_size) break;
      values[i] = static_cast<uint32_t>(read_address(in, unit.header, unit.view.module));
      continue;
    case DW_FORM_strp: {
      if (in.remaining() < unit.header.offset_size) break;
      const size_t start = in.position();
      const uint64_t offset = in.unsigned_of_size(unit.header.offset_size);
      if (offset >= unit.view.str.size()) {
        in.seek(start);
        break;
      }
      values[i] = static_cast<uint32_t>(offset);
      continue;
    }
    case DW_FORM_string: {
      const auto at = static_cast<uint32_t>(in.position());
      // Called for its check that the text ends inside the unit and to move the cursor past it.
      // The string it returns is not needed, as the word keeps where the text starts.
      inline_string(in, unit, at);
      values[i] = at;
      continue;
    }
    case DW_FORM_block1: {
      if (in.remaining() < 1u + in.peek()) break;
      values[i] = static_cast<uint32_t>(in.position());
      in.skip(1u + in.peek());
      continue;
    }
    case DW_FORM_udata:
    case DW_FORM_sdata:
    case DW_FORM_ref_udata: {
      const size_t start = in.position();
      // In a decoded twin the word holds the place of the number instead of its value. Signed and
      // unsigned LEB128 numbers end by the same rule, so one call passes either kind.
      if (layout.narrow_kinds[i] == dwarf2_narrow_kind::decoded) {
        in.uleb128();
        if (in.overran()) runs_past_unit(start, unit);
        values[i] = static_cast<uint32_t>(start);
        continue;
      }
      uint64_t value;
      if (spec.form == DW_FORM_sdata) {
        const int64_t number = in.sleb128();
        value = static_cast<uint64_t>(number);
        // The number must survive the trip through 32 signed bits: -1 does, while 2147483648 comes
        // back as -2147483648 and does not fit. Unsigned numbers may go up to UINT32_MAX.
        fits &= number == static_cast<int32_t>(number);
      } else {
        value = in.uleb128();
        fits &= value <= UINT32_MAX;
      }
      if (in.overran()) runs_past_unit(start, unit);
      values[i] = static_cast<uint32_t>(value);
      continue;
    }
    default: break;
    }
    // The value runs past the unit, or needs a note or a mend: the general way reports it.
    const uint64_t at = in.position();
    dwarf2_attribute attr = read_attribute(in, spec, unit);
    switch (layout.narrow_kinds[i]) {
    case dwarf2_narrow_kind::reference:
      // `read_attribute` has added the unit's offset, which is taken off again to match the
      // relative words stored by the fast cases.
      values[i] = static_cast<uint32_t>(attr.unsigned_value - unit.header.offset);
      break;
    case dwarf2_narrow_kind::block1: values[i] = static_cast<uint32_t>(at); break;
    case dwarf2_narrow_kind::str_offset:
      // A string read the general way lies in the section; an empty one has no text left, and
      // the null that ends the section stands for it.
      values[i] = static_cast<uint32_t>(
          attr.string ? reinterpret_cast<const unsigned char *>(attr.string) - unit.view.str.data()
                      : unit.view.str.size() - 1);
      break;
    default: values[i] = static_cast<uint32_t>(attr.unsigned_value); break;
    }
  }
  return fits;
}

/// The layout of `of`'s DIEs whose numbers of variable size are decoded when asked for.
const dwarf2_attr_layout &decoded_twin(dwarf2_attr_layout &of);

/// Reads again, from `attributes`, the values of a DIE of a narrow layout with a number that does
/// not fit its word, which moves to the layout that decodes such numbers when asked for.
[[gnu::noinline]] void read_with_decoded_numbers(byte_reader &in, size_t attributes, die_info &die,
                                                 dwarf2_unit &unit) {
  // The cast is needed because the twin is made on first use and kept in the layout, which DIEs
  // see as const.
  const dwarf2_attr_layout &layout = decoded_twin(const_cast<dwarf2_attr_layout &>(*die.layout()));
  die.set_layout(&layout);
  // The first pass left the cursor behind the DIE, so it returns to the first attribute. The
  // twin's words have the same size and order, so they overwrite the old ones in place. The result
  // can be ignored, since the twin stores places for its variable numbers and so has none that
  // fail to fit.
  in.seek(attributes);
  read_narrow_attributes(in, layout, reinterpret_cast<uint32_t *>(&die + 1), unit);
}

// Reads DIEs in the order of their bytes and links them by place, which is their index in
// `by_offset` plus one. The first DIE has place 1, so that 0 can stand for no parent, no child or
// no sibling.
struct tree_reader {
  dwarf2_unit &unit;
  byte_reader in;
  int depth = 0;

  /// Reads a list of siblings up to its null entry or the end of the unit; gives the place of
  /// the first, or 0.
  uint32_t read_siblings(uint32_t parent_place) {
    // Each level of children is one more recursive call, so the limit keeps damaged data from
    // exhausting the stack.
    depth_guard guard(depth, max_die_depth);
    if (guard.exceeded()) {
      error(_("Dwarf Error: DIEs nest more than %d deep in the unit at offset 0x%lx "
              "[in module %s]"),
            max_die_depth, static_cast<unsigned long>(unit.header.offset), unit.view.module);
    }
    uint32_t first = 0;
    die_info *last = nullptr;
    // The end of the bytes closes a list as well as a null entry does, so a unit that lacks its
    // last null entries is still read.
    while (!in.at_end()) {
      die_info *die = read_die(parent_place);
      if (!die) break;
      // `read_die` has just appended this DIE, so the size is its place. It has to be taken before
      // the children are read, because they are appended too.
      const auto place = static_cast<uint32_t>(unit.by_offset.size());
      (last ? last->sibling_place : first) = place;
      last = die;
      if (die->has_children()) die->child_place = read_siblings(place);
    }
    return first;
  }

  /// Reads one DIE, which takes the next place in the unit's `by_offset`.
  die_info *read_die(uint32_t parent_place) {
    size_t start = in.position();
    const dwarf_abbreviation *abbrev = peek_die_abbrev(in, unit);
    if (!abbrev) return nullptr;
    // Layouts are made in the order of the abbreviation table, so the position of the abbreviation
    // in that table picks its layout.
    const dwarf2_attr_layout *layout =
        unit.attr_layouts[abbrev - unit.abbrevs->entries().data()].get();
    const bool narrow = layout->narrow;
    // The DIE and its attribute words share one block of the unit's memory. The words begin right
    // after the `die_info`, 4 bytes each in a narrow layout and 8 in a wide one.
    die_info &die = *new (unit.allocate_for_dies(layout->die_size, narrow)) die_info;
    die.offset = static_cast<uint32_t>(start);
    die.set_layout(layout);
    // The slot is cleared before use, as the type is given only later, if at all.
    if (layout->type_slot) die.set_given_type(nullptr);
    if (narrow) {
      // Noted so that the attributes can be read a second time if a number does not fit its word.
      const size_t attributes = in.position();
      if (!read_narrow_attributes(in, *layout, reinterpret_cast<uint32_t *>(&die + 1), unit))
          [[unlikely]]
        read_with_decoded_numbers(in, attributes, die, unit);
    } else {
      read_die_attributes(in, *abbrev, reinterpret_cast<uint64_t *>(&die + 1), unit);
    }
    // Recorded once, for the first DIE without a parent and before its children are read; 0 means
    // that it is not yet known.
    if (!parent_place && !unit.after_root) unit.after_root = in.position();
    // Appending in reading order keeps `by_offset` sorted by offset, which the binary searches of
    // `parent_of` and `find_die` depend on.
    unit.by_offset.push_back(&die);
    return &die;
  }
};

bool is_origin(dwarf_attribute_code name) {
  return name == DW_AT_specification || name == DW_AT_abstract_origin;
}

/// Whether DIEs of the tag may be given a type of their own as the unit is expanded.
bool may_be_given_a_type(dwarf_tag_code tag) {
  switch (tag) {
  case DW_TAG_class_type:
  case DW_TAG_structure_type:
  case DW_TAG_union_type:
  case DW_TAG_interface_type:
  case DW_TAG_enumeration_type:
  case DW_TAG_array_type:
  case DW_TAG_pointer_type:
  case DW_TAG_reference_type:
  case DW_TAG_ptr_to_member_type:
  case DW_TAG_const_type:
  case DW_TAG_volatile_type:
  case DW_TAG_restrict_type:
  case DW_TAG_subroutine_type:
  case DW_TAG_subprogram:
  case DW_TAG_inlined_subroutine:
  case DW_TAG_typedef:
  case DW_TAG_subrange_type:
  case DW_TAG_base_type:
  case DW_TAG_namespace:
  case DW_TAG_set_type:
  case DW_TAG_unspecified_type: return true;
  default: return false;
  }
}

/// The layout of an abbreviation's attributes.
std::unique_ptr<dwarf2_attr_layout> layout_of(const dwarf_abbreviation &abbrev, dwarf2_unit &unit) {
  auto layout = std::make_unique<dwarf2_attr_layout>();
  layout->abbrev = &abbrev;
  layout->tag = abbrev.tag;
  layout->has_children = abbrev.has_children;
  layout->specs = abbrev.attributes.data();
  layout->unit = &unit;
  layout->may_be_given_a_type = may_be_given_a_type(abbrev.tag);
  // A unit has a layout for each abbreviation, and a program may have units by the ten thousand:
  // each table is sized once.
  layout->narrow = std::all_of(abbrev.attributes.begin(), abbrev.attributes.end(),
                               [&](const dwarf_attribute_spec &spec) {
                                 return narrow_kind_of(spec.form, unit).has_value();
                               });
  if (layout->narrow) {
    layout->narrow_kinds.reserve(abbrev.attributes.size());
    for (const dwarf_attribute_spec &spec : abbrev.attributes)
      layout->narrow_kinds.push_back(*narrow_kind_of(spec.form, unit));
  }
  // The size covers the object and its words, so one block holds both. A narrow layout with three
  // attributes adds 12 bytes, a wide one 24.
  layout->die_size =
      static_cast<uint32_t>(sizeof(die_info) + abbrev.attributes.size() * (layout->narrow ? 4 : 8));
  if (layout->may_be_given_a_type) {
    // The type pointer comes after the last word, so its offset is the size reached before room
    // for it is added.
    layout->type_slot = layout->die_size;
    layout->die_size += sizeof(type *);
  }
  // A place is kept in one byte with 0 for none, so a list of 255 or more attributes gets no
  // index. Lookups then walk the attribute list, and the empty `skip_steps` sends `skip_one_die`
  // the slow way. The sizes above are needed in either case and are already set.
  if (abbrev.attributes.size() >= UINT8_MAX) {
    layout->placed = false;
    return layout;
  }
  const bool has_sibling =
      std::any_of(abbrev.attributes.begin(), abbrev.attributes.end(),
                  [](const dwarf_attribute_spec &spec) { return spec.name == DW_AT_sibling; });
  // With a DW_AT_sibling the steps stay empty on purpose: `skip_one_die` then looks at each
  // attribute and can jump over the children instead of passing them one by one.
  if (!has_sibling) {
    layout->skip_steps.reserve(abbrev.attributes.size());
    for (const dwarf_attribute_spec &spec : abbrev.attributes) {
      // A step of 0 means that the form has no fixed size, which sends the attribute through
      // `pass_attribute_value`.
      uint8_t step = static_cast<uint8_t>(fixed_form_size(spec.form, unit));
      if (spec.form == DW_FORM_sdata || spec.form == DW_FORM_udata ||
          spec.form == DW_FORM_ref_udata)
        step = dwarf2_attr_layout::skip_leb128;
      if (spec.form == DW_FORM_block1) step = dwarf2_attr_layout::skip_block1;
      layout->skip_steps.push_back(step);
    }
  }
  for (size_t i = abbrev.attributes.size(); i-- > 0;) {
    dwarf_attribute_code name = abbrev.attributes[i].name;
    auto place = static_cast<uint8_t>(i + 1);
    if (name < dwarf2_attr_layout::indexed_names) {
      layout->position[name] = place;  // walking backwards leaves the first of a name
    } else {
      // Names beyond the table are only flagged, so that `own_attribute` can answer without a walk
      // for layouts that have none.
      layout->has_vendor_names = true;
    }
    // The walk goes backwards, so the first origin met is the last in the list, the same one that
    // the slow path of `origin_attribute` finds.
    if (is_origin(name) && !layout->origin) layout->origin = place;
  }
  return layout;
}

const dwarf2_attr_layout &decoded_twin(dwarf2_attr_layout &of) {
  // Made once for a layout and then shared by its DIEs that hold a number too wide for a word.
  if (!of.decoded_twin) {
    of.decoded_twin = layout_of(*of.abbrev, *of.unit);
    of.decoded_twin->narrow_kinds = of.narrow_kinds;
    for (size_t i = 0; i < of.narrow_kinds.size(); ++i) {
      const dwarf_form_code form = of.specs[i].form;
      if (form == DW_FORM_udata || form == DW_FORM_sdata || form == DW_FORM_ref_udata)
        of.decoded_twin->narrow_kinds[i] = dwarf2_narrow_kind::decoded;
    }
  }
  return *of.decoded_twin;
}

/// The DIE's first attribute of that name, without following references.
found_attribute own_attribute(const die_info *die, dwarf_attribute_code name) {
  if (const dwarf2_attr_layout *layout = die->layout(); layout->placed) {
    if (name < dwarf2_attr_layout::indexed_names) {
      uint8_t place = layout->position[name];
      // Places start at 1, so 0 in the table means that the abbreviation has no attribute of that
      // name.
      return place ? dwarf2_attr_at(die, place - 1) : nullptr;
    }
    // Only a name beyond the table gets this far. If the layout has such names at all, the list
    // below decides whether this is one of them.
    if (!layout->has_vendor_names) return nullptr;
  }
  const std::vector<dwarf_attribute_spec> &specs = die->abbrev()->attributes;
  for (size_t i = 0; i < specs.size(); ++i) {
    if (specs[i].name == name) return dwarf2_attr_at(die, i);
  }
  return nullptr;
}

/// The DIE's last DW_AT_specification or DW_AT_abstract_origin, or null.
found_attribute origin_attribute(const die_info *die) {
  if (const dwarf2_attr_layout *layout = die->layout(); layout->placed) {
    return layout->origin ? dwarf2_attr_at(die, layout->origin - 1) : nullptr;
  }
  const std::vector<dwarf_attribute_spec> &specs = die->abbrev()->attributes;
  for (size_t i = specs.size(); i-- > 0;) {
    if (is_origin(specs[i].name)) return dwarf2_attr_at(die, i);
  }
  return nullptr;
}

void set_unit_language(dwarf2_unit &unit) {
  found_attribute code = unit.root ? dwarf2_attr_no_follow(unit.root, DW_AT_language) : nullptr;
  // A unit without a root DIE or without a language attribute is treated as C99.
  unit.language = dwarf_language(code ? code->unsigned_value : ULONGEST{DW_LANG_C99});
}

}  // namespace

byte_reader unit_reader(const dwarf2_unit &unit) {
  // The reader starts with the section, not with the unit, so its positions are section offsets
  // that can be compared with DIE offsets. It stops at the unit's end, which is what turns a value
  // running past the unit into an overrun.
  return byte_reader(unit.view.info.first(unit.header.end()), unit.view.order);
}

namespace {

template <bool report>
dwarf2_attribute read_value(byte_reader &in, dwarf_form_code form, const dwarf2_unit &unit);

/// `read_attribute`; a value decoded again, after the tree has been read, is not reported twice.
template <bool report>
dwarf2_attribute read_attribute_reporting(byte_reader &in, const dwarf_attribute_spec &spec,
                                          const dwarf2_unit &unit) {
  dwarf2_attribute attr;
  attr.name = spec.name;
  // The common forms cannot carry the suspicious byte size mended below.
  if (read_common_value(in, spec.form, unit, attr)) return attr;
  attr = read_value<report>(in, spec.form, unit);
  // `read_value` returns a fresh attribute, so the name has to be set again.
  attr.name = spec.name;
  // The form tested is the one left after indirections, so a four-byte size reached through
  // DW_FORM_indirect is mended too. The fast readers leave DW_FORM_data4 sizes to this path.
  if (attr.name == DW_AT_byte_size && attr.form == DW_FORM_data4 &&
      attr.unsigned_value == 0xffffffff) {
    if constexpr (report) {
      complaint(&symfile_complaints,
                _("Suspicious DW_AT_byte_size value treated as zero instead of %s"), "0xffffffff");
    }
    attr.unsigned_value = 0;
  }
  return attr;
}

}  // namespace

dwarf2_attribute read_attribute(byte_reader &in, const dwarf_attribute_spec &spec,
                                const dwarf2_unit &unit) {
  return read_attribute_reporting<true>(in, spec, unit);
}

const char *dwarf_tag_name_or_unknown(unsigned tag) {
  // The names of this reader stop at DWARF 3, and take the vendors' codes.
  const char *name = tag <= 0x41 || tag >= DW_TAG_lo_user ? dwarf_tag_name(tag) : nullptr;
  return name ? name : "DW_TAG_<unknown>";
}

const char *dwarf_form_name_or_unknown(unsigned form) {
  const char *name = dwarf_form_name(form);
  return name ? name : "DW_FORM_<unknown>";
}

const char *dwarf_attr_name_or_unknown(unsigned attribute) {
  const char *name = dwarf_attribute_name(attribute);
  return name ? name : "DW_AT_<unknown>";
}

void dwarf2_read_abbrevs(dwarf2_unit &unit) {
  byte_reader in(unit.view.abbrev, unit.view.order, unit.header.abbrev_offset);
  // The layouts made below point at the entries of this table and at their attributes, so the
  // table must stay unchanged and in place while they are used.
  unit.abbrevs = std::make_unique<dwarf_abbreviation_table>(in);
  if (in.overran()) {
    error(_("Dwarf Error: the abbreviations at offset 0x%lx run past the end of .debug_abbrev "
            "[in module %s]"),
          static_cast<unsigned long>(unit.header.abbrev_offset), unit.view.module);
  }
  unit.attr_layouts.clear();
  unit.attr_layouts.reserve(unit.abbrevs->entries().size());
  for (const dwarf_abbreviation &abbrev : unit.abbrevs->entries()) {
    // Set from the abbreviations, so it is known before any DIE has been read.
    if (abbrev.tag == DW_TAG_namespace) unit.has_namespace_info = true;
    unit.attr_layouts.push_back(layout_of(abbrev, unit));
  }
}

const dwarf_abbreviation *peek_any_die_abbrev(byte_reader &in, const dwarf2_unit &unit) {
  size_t start = in.position();
  uint64_t number = in.uleb128();
  if (in.overran()) runs_past_unit(start, unit);
  // Number 0 is the null entry that ends a list of siblings. The cursor is already past it when
  // the caller gets null.
  if (number == 0) return nullptr;
  const dwarf_abbreviation *abbrev = unit.abbrevs->find(number);
  if (!abbrev) {
    error(_("Dwarf Error: Could not find abbrev number %d [in module %s]"),
          static_cast<int>(number), unit.view.module);
  }
  return abbrev;
}

dwarf2_attribute read_attribute_value(byte_reader &in, dwarf_form_code form,
                                      const dwarf2_unit &unit) {
  return read_value<true>(in, form, unit);
}

namespace {

template <bool report>
dwarf2_attribute read_value(byte_reader &in, dwarf_form_code form, const dwarf2_unit &unit) {
  size_t start = in.position();
  dwarf2_attribute attr;
  // Each indirection consumes a number, so the loop ends with the bytes.
  while (form == DW_FORM_indirect && !in.overran())
    form = static_cast<dwarf_form_code>(in.uleb128());
  attr.form = form;
  switch (form) {
  case DW_FORM_addr: attr.unsigned_value = read_address(in, unit.header, unit.view.module); break;
  case DW_FORM_ref_addr:
    attr.unsigned_value = in.unsigned_of_size(fixed_form_size(form, unit));
    break;
  case DW_FORM_data1:
  case DW_FORM_flag: attr.unsigned_value = in.u8(); break;
  case DW_FORM_data2: attr.unsigned_value = in.u16(); break;
  case DW_FORM_data4: attr.unsigned_value = in.u32(); break;
  case DW_FORM_data8: attr.unsigned_value = in.u64(); break;
  case DW_FORM_ref1: attr.unsigned_value = unit.header.offset + in.u8(); break;
  case DW_FORM_ref2: attr.unsigned_value = unit.header.offset + in.u16(); break;
  case DW_FORM_ref4: attr.unsigned_value = unit.header.offset + in.u32(); break;
  case DW_FORM_ref8: attr.unsigned_value = unit.header.offset + in.u64(); break;
  case DW_FORM_ref_udata: attr.unsigned_value = unit.header.offset + in.uleb128(); break;
  case DW_FORM_udata: attr.unsigned_value = in.uleb128(); break;
  case DW_FORM_sdata: attr.unsigned_value = static_cast<ULONGEST>(in.sleb128()); break;
  case DW_FORM_string: attr.string = inline_string(in, unit, start); break;
  case DW_FORM_strp: {
    uint64_t offset = in.unsigned_of_size(unit.header.offset_size);
    // Checked before the lookup, so that a cut-off offset is reported as running past the unit and
    // not as a bad string offset.
    if (in.overran()) runs_past_unit(start, unit);
    attr.string = string_from_table(offset, unit);
    break;
  }
  case DW_FORM_block1:
  case DW_FORM_block2:
  case DW_FORM_block4:
  case DW_FORM_block: {
    uint64_t size = form == DW_FORM_block1   ? in.u8()
                    : form == DW_FORM_block2 ? in.u16()
                    : form == DW_FORM_block4 ? in.u32()
                                             : in.uleb128();
    // If the size itself could not be read, the check at the end of the function reports it. This
    // one catches a complete size that asks for more bytes than are left.
    if (!in.overran() && !in.holds(size)) runs_past_unit(start, unit);
    attr.block = in.bytes(size);
    break;
  }
  case DW_FORM_ref_sig8:
    attr.unsigned_value = in.u64();
    // The signature is kept as the value, and the hook finds its unit. Without a unit the
    // attribute can still be read, but `follow_die_ref` throws when it is followed.
    if (unit.find_type_unit) {
      attr.type_unit = unit.find_type_unit(attr.unsigned_value);
    } else if constexpr (report) {
      complaint(&symfile_complaints, _("missing `.debug_types' section for DW_FORM_sig8 die"));
    }
    break;
  // The length of an unknown form is not known either, so the attributes after it could not be
  // found and reading has to stop.
  default: cannot_handle(form, unit);
  }
  if (in.overran()) runs_past_unit(start, unit);
  return attr;
}

}  // namespace

void skip_attribute_value(byte_reader &in, dwarf_form_code form, const dwarf2_unit &unit) {
  const size_t start = in.position();
  while (form == DW_FORM_indirect && !in.overran())
    form = static_cast<dwarf_form_code>(in.uleb128());
  switch (form) {
  case DW_FORM_data1:
  case DW_FORM_data2:
  case DW_FORM_data4:
  case DW_FORM_data8:
  case DW_FORM_flag:
  case DW_FORM_ref1:
  case DW_FORM_ref2:
  case DW_FORM_ref4:
  case DW_FORM_ref8:
  case DW_FORM_ref_addr: in.skip(fixed_form_size(form, unit)); break;
  case DW_FORM_udata:
  case DW_FORM_sdata:
  case DW_FORM_ref_udata: in.uleb128(); break;
  // Blocks, strings and the remaining forms are decoded to find their end. That call reports its
  // own overrun, so the check below is not needed.
  default: read_attribute_value(in, form, unit); return;
  }
  if (in.overran()) runs_past_unit(start, unit);
}

namespace {

/// Passes one attribute value of the DIE at `die_start` by its form's size where it has one,
/// decoding only the forms whose size is in their bytes; an overrun is reported at the DIE.
void pass_attribute_value(byte_reader &in, dwarf_form_code form, const dwarf2_unit &unit,
                          size_t die_start) {
  while (form == DW_FORM_indirect && !in.overran()) {
    form = static_cast<dwarf_form_code>(in.uleb128());
  }
  // A size of 0 stands for a form whose length is known only from its bytes.
  if (unsigned size = fixed_form_size(form, unit)) {
    in.skip(size);
  } else if (form == DW_FORM_sdata || form == DW_FORM_udata || form == DW_FORM_ref_udata) {
    in.uleb128();
  } else {
    read_attribute_value(in, form, unit);
  }
  if (in.overran()) runs_past_unit(die_start, unit);
}

}  // namespace

/// The layout of the unit's abbreviation, or null.
const dwarf2_attr_layout *layout_in(const dwarf_abbreviation &abbrev, const dwarf2_unit &unit) {
  // The subtraction gives an index only if the abbreviation is an entry of this unit's own table.
  size_t index = &abbrev - unit.abbrevs->entries().data();
  return index < unit.attr_layouts.size() ? unit.attr_layouts[index].get() : nullptr;
}

void skip_one_die(byte_reader &in, const dwarf_abbreviation &abbrev, const dwarf2_unit &unit,
                  int depth) {
  // The caller has already read the abbreviation number, so this is where the attributes begin.
  // The slow path also uses it as the lower bound for a sibling.
  size_t start = in.position();
  if (const dwarf2_attr_layout *layout = layout_in(abbrev, unit);
      layout && layout->skip_steps.size() == abbrev.attributes.size()) {
    // The same steps as below, without the look at each form.  A step past the end leaves the
    // cursor at the end, so that the later ones do nothing until the overrun is reported.
    const uint8_t *steps = layout->skip_steps.data();
    const size_t count = layout->skip_steps.size();
    for (size_t i = 0; i < count; ++i) {
      uint8_t step = steps[i];
      if (step == dwarf2_attr_layout::skip_leb128) {
        in.uleb128();
      } else if (step == dwarf2_attr_layout::skip_block1 && in.remaining() >= 1u + in.peek()) {
        in.skip(1u + in.peek());
      } else if (step && step != dwarf2_attr_layout::skip_block1) {
        in.skip(step);
      } else {
        // Reached by a step of 0 and by a one-byte block that does not fit in what is left. An
        // overrun from an earlier step is reported first, before the general reader sees a cursor
        // that is already at the end.
        if (in.overran()) runs_past_unit(start, unit);
        pass_attribute_value(in, abbrev.attributes[i].form, unit, start);
      }
    }
    if (in.overran()) runs_past_unit(start, unit);
    // These layouts have no DW_AT_sibling, so the next DIE is found only by passing every child.
    if (abbrev.has_children) skip_children(in, unit, depth + 1);
    return;
  }
  for (const dwarf_attribute_spec &spec : abbrev.attributes) {
    if (spec.name == DW_AT_sibling) {
      dwarf2_attribute sibling = read_attribute_value(in, spec.form, unit);
      // Such a reference counts from the start of the section, not from the unit, and is not used
      // to jump. The loop goes on with the other attributes, and the children are then passed one
      // by one.
      if (sibling.form == DW_FORM_ref_addr) {
        complaint(&symfile_complaints, _("ignoring absolute DW_AT_sibling"));
      } else if (sibling.unsigned_value <= start || !unit.holds(sibling.unsigned_value)) {
        // Jumping back or out of the unit would loop or overrun.
        complaint(&symfile_complaints,
                  _("DW_AT_sibling of the DIE at offset 0x%lx points outside its list"),
                  static_cast<unsigned long>(start));
      } else {
        // The target lies after this DIE's start and inside the unit, so the jump passes the
        // remaining attributes and all children at once. With attributes at 0x40 and a sibling at
        // 0x90, nothing between the sibling attribute and 0x90 is read.
        in.seek(sibling.unsigned_value);
        return;
      }
      continue;
    }
    pass_attribute_value(in, spec.form, unit, start);
  }
  if (abbrev.has_children) skip_children(in, unit, depth + 1);
}

void skip_children(byte_reader &in, const dwarf2_unit &unit, int depth) {
  // This function and `skip_one_die` call each other once for each level, so the limit bounds the
  // recursion, as in `read_siblings`.
  if (depth > max_die_depth) {
    error(_("Dwarf Error: DIEs nest more than %d deep in the unit at offset 0x%lx [in module %s]"),
          max_die_depth, static_cast<unsigned long>(unit.header.offset), unit.view.module);
  }
  while (!in.at_end()) {
    const dwarf_abbreviation *abbrev = peek_die_abbrev(in, unit);
    // The null entry has been consumed, so the cursor stands at whatever follows the list of
    // children.
    if (!abbrev) return;
    skip_one_die(in, *abbrev, unit, depth);
  }
}

std::unique_ptr<dwarf2_unit> open_unit(const dwarf2_file_view &view, uint64_t offset,
                                       bool type_unit, dwarf2_unit_links links) {
  auto unit = std::make_unique<dwarf2_unit>();
  unit->view = view;
  unit->follow_other_unit = links.follow_other_unit;
  unit->find_type_unit = links.find_type_unit;
  unit->follow_type_unit = links.follow_type_unit;
  unit->header = read_unit_header(view, offset, type_unit);
  if (unit->header.end() > UINT32_MAX) {
    // A DIE keeps its offset in 32 bits.
    error(_("Dwarf Error: the unit at offset 0x%lx ends beyond 4 GiB of its section "
            "[in module %s]"),
          static_cast<unsigned long>(offset), view.module);
  }
  unit->from_debug_types = type_unit;
  // Has to come after the view and the header are set, because the layouts depend on the address
  // size, the offset size and the string section.
  dwarf2_read_abbrevs(*unit);
  return unit;
}

die_info *read_unit_die(dwarf2_unit &unit, byte_reader &in) {
  in.seek(unit.header.offset + unit.header.first_die_offset);
  // The cursor is moved into the reader and back out again, so the caller's own reader ends up
  // behind the root DIE.
  tree_reader reader{unit, std::move(in)};
  unit.root = in.at_end() ? nullptr : reader.read_die(0);
  in = std::move(reader.in);
  // Set here without the test in `read_die`, so that a unit without a root gets a position too.
  unit.after_root = in.position();
  set_unit_language(unit);
  return unit.root;
}

namespace {

void index_stretches(dwarf2_unit &unit) {
  const uint64_t length = unit.header.end() - unit.header.offset;
  // Entry s is the index of the first DIE at or after the start of stretch s. One extra entry is
  // for the last, partly filled stretch and one marks the end. If a stretch were 256 bytes, a unit
  // of 1000 would get 3 + 2 = 5 entries: stretches 0 to 3 and the end.
  unit.first_in_stretch.assign((length >> dwarf2_unit::stretch_shift) + 2, 0);
  size_t stretch = 0;
  for (uint32_t place = 0; place < unit.by_offset.size(); ++place) {
    const size_t at =
        (unit.by_offset[place]->offset - unit.header.offset) >> dwarf2_unit::stretch_shift;
    while (stretch <= at) unit.first_in_stretch[stretch++] = place;
  }
  // Stretches behind the last DIE, and the end mark, get the number of DIEs, so a search there
  // covers an empty range.
  while (stretch < unit.first_in_stretch.size()) {
    unit.first_in_stretch[stretch++] = static_cast<uint32_t>(unit.by_offset.size());
  }
}

}  // namespace

void read_die_tree(dwarf2_unit &unit) {
  // The places and indexes all describe the old tree and are dropped together. The empty
  // `parent_places` also tells `parent_of` to build its table again.
  unit.by_offset.clear();
  unit.parent_places.clear();
  unit.first_in_stretch.clear();
  // Assumes about one DIE for 12 bytes: a unit of 12000 bytes reserves room for 1000.
  unit.by_offset.reserve(unit.header.length / 12);
  // `find_die` tries this DIE first, so a pointer left from an earlier tree would be returned for
  // a matching offset.
  unit.last_found = nullptr;
  tree_reader reader{unit, unit_reader(unit)};
  reader.in.seek(unit.header.offset + unit.header.first_die_offset);
  const uint32_t root_place = reader.read_siblings(0);
  unit.root = root_place ? unit.by_offset[root_place - 1] : nullptr;
  // The room reserved was a guess from the unit's length; the index is held as long as the tree.
  // A small unit's is left as it is, which costs less than a copy.
  if (const size_t spare = unit.by_offset.capacity() - unit.by_offset.size();
      spare > unit.by_offset.size() / 8 && spare > 8192)
    unit.by_offset.shrink_to_fit();
  // Needs the finished list, as the entries are indexes into `by_offset`.
  index_stretches(unit);
  unit.full_tree = true;
  set_unit_language(unit);
}

std::unique_ptr<dwarf2_unit> read_unit(const dwarf2_file_view &view, uint64_t offset,
                                       bool type_unit, dwarf2_unit_links links) {
  std::unique_ptr<dwarf2_unit> unit = open_unit(view, offset, type_unit, links);
  read_die_tree(*unit);
  return unit;
}

die_info *dwarf2_unit::parent_of(const die_info *die) {
  auto found =
      std::lower_bound(by_offset.begin(), by_offset.end(), die->offset,
                       [](const die_info *at, uint64_t offset) { return at->offset < offset; });
  // The search goes by offset alone, so the pointer is compared as well. A DIE of another unit or
  // tree with the same offset has no parent here.
  if (found == by_offset.end() || *found != die) return nullptr;
  // The table is filled for the whole tree on the first call, by walking each DIE's list of
  // children once. Its size shows whether that has been done.
  if (parent_places.size() != by_offset.size()) {
    parent_places.assign(by_offset.size(), 0);
    for (uint32_t place = 1; place <= by_offset.size(); ++place) {
      for (uint32_t child = by_offset[place - 1]->child_place; child;
           child = by_offset[child - 1]->sibling_place) {
        parent_places[child - 1] = place;
      }
    }
  }
  // The top-level DIEs are in no child list and keep 0, which gives null.
  const uint32_t parent = parent_places[found - by_offset.begin()];
  return parent ? by_offset[parent - 1] : nullptr;
}

die_info *dwarf2_unit::find_die(uint64_t offset) {
  if (last_found && last_found->offset == offset) return last_found;
  auto first = by_offset.begin(), last = by_offset.end();
  // Without the stretch index, as when only the root has been read, the whole list is searched.
  if (!first_in_stretch.empty()) {
    // Must come before the shift, since an offset outside the unit would give a stretch beyond the
    // table.
    if (!holds(offset)) return nullptr;
    // With stretches of 256 bytes, say, offset 0x1234 in a unit at 0x1000 falls in stretch 2, and
    // only the DIEs between entries 2 and 3 are searched.
    const size_t stretch = (offset - header.offset) >> stretch_shift;
    last = by_offset.begin() + first_in_stretch[stretch + 1];
    first = by_offset.begin() + first_in_stretch[stretch];
  }
  auto found = std::lower_bound(first, last, offset,
                                [](const die_info *die, uint64_t at) { return die->offset < at; });
  if (found == last || (*found)->offset != offset) return nullptr;
  return last_found = *found;
}

found_attribute dwarf2_attr_searched(const die_info *die, dwarf_attribute_code name) {
  return own_attribute(die, name);
}

namespace {

/// The index of the DIE's first DW_AT_name, which has one.
size_t first_name_index(const die_info *die) {
  if (die->layout()->placed) return die->layout()->position[DW_AT_name] - 1;
  const std::vector<dwarf_attribute_spec> &specs = die->abbrev()->attributes;
  return std::find_if(specs.begin(), specs.end(),
                      [](const dwarf_attribute_spec &spec) { return spec.name == DW_AT_name; }) -
         specs.begin();
}

}  // namespace

found_attribute dwarf2_attr_decoded(const die_info *die, size_t index) {
  dwarf2_unit &unit = *die->unit();
  const dwarf_attribute_spec &spec = die->abbrev()->attributes[index];
  if (die->layout()->narrow) {
    // A number too wide for its word, checked as the tree was read and read again without a note.
    found_attribute found(die);
    byte_reader in = unit_reader(unit);
    in.seek(die->narrow_word(index));
    found.value() = read_attribute_reporting<false>(in, spec, unit);
    return found;
  }
  const uint64_t word = die->word(index);
  // Only the first DW_AT_name can have been replaced by `dwarf2_set_canonical_name`. A second one
  // in the same DIE is decoded as it stands.
  const bool canonical_name = die->name_canonical() && index == first_name_index(die);
  found_attribute found(die);
  dwarf2_attribute &attr = found.value();
  attr.name = spec.name;
  attr.form = spec.form;
  switch (spec.form) {
  case DW_FORM_string:
  case DW_FORM_strp:
    attr.string = reinterpret_cast<const char *>(static_cast<uintptr_t>(word));
    break;
  case DW_FORM_ref_sig8:
    attr.unsigned_value = word;
    // The word has room for the signature alone, so the type unit is looked up again each time.
    if (unit.find_type_unit) attr.type_unit = unit.find_type_unit(word);
    break;
  case DW_FORM_block1:
    // Checked to lie in the unit as the tree was read.
    attr.block = unit.view.info.subspan(word + 1, unit.view.info[word]);
    break;
  default:
    if (kept_in_section(spec.form)) {
      // Checked as the tree was read, so it is read again without a note.
      byte_reader in = unit_reader(unit);
      in.seek(word);
      attr = read_attribute_reporting<false>(in, spec, unit);
    } else {
      attr.unsigned_value = word;
    }
    break;
  }
  if (canonical_name) {
    // A direct string already has the replacement in its word. An indirect one still holds the
    // place of its bytes there, so the replacement comes from the unit's map.
    if (spec.form != DW_FORM_string && spec.form != DW_FORM_strp) {
      if (auto named = unit.canonical_indirect_names.find(die);
          named != unit.canonical_indirect_names.end()) {
        attr.string = named->second;
      }
    }
    attr.canonical = true;
  }
  return found;
}

std::vector<dwarf2_attribute> dwarf2_all_attrs(const die_info *die) {
  std::vector<dwarf2_attribute> attrs;
  for (size_t i = 0; i < die->abbrev()->attributes.size(); ++i) {
    attrs.push_back(*dwarf2_attr_at(die, i));
  }
  return attrs;
}

void dwarf2_set_canonical_name(const found_attribute &name, const char *text) {
  auto *die = const_cast<die_info *>(name.die());
  size_t index = first_name_index(die);
  dwarf_form_code form = die->abbrev()->attributes[index].form;
  if (die->layout()->narrow) {
    std::vector<const char *> &names = die->unit()->canonical_names;
    // A DIE that already has a canonical name reuses its entry in the table. For the first one the
    // word turns from a place in a section into an index into `canonical_names`, and the original
    // place is lost.
    if (die->layout()->name_canonical) {
      names[die->narrow_word(index)] = text;
    } else {
      die->set_narrow_word(index, static_cast<uint32_t>(names.size()));
      names.push_back(text);
    }
  } else if (form == DW_FORM_string || form == DW_FORM_strp) {
    // Only the pointer is kept, so the text must live as long as the DIE is used.
    die->set_word(index, reinterpret_cast<uintptr_t>(text));
  } else if (form == DW_FORM_indirect) {
    die->unit()->canonical_indirect_names[die] = text;
  }
  // DIEs of one abbreviation share a layout, so the layout cannot be marked itself. This DIE moves
  // to a twin that says its name is canonical, made once and shared by the others that follow.
  if (!die->layout()->name_canonical) {
    auto &layout = const_cast<dwarf2_attr_layout &>(*die->layout());
    if (!layout.canonical_twin) {
      layout.canonical_twin = layout_of(*layout.abbrev, *layout.unit);
      layout.canonical_twin->name_canonical = true;
      if (layout.canonical_twin->narrow) {
        // Copied from the current layout, which may be a decoded twin. `layout_of` alone would
        // give its variable numbers their ordinary kinds, and the places in their words would be
        // taken for values.
        layout.canonical_twin->narrow_kinds = layout.narrow_kinds;
        layout.canonical_twin->narrow_kinds[index] = dwarf2_narrow_kind::canonical_name;
      }
    }
    // Done last, because the code above reads the form and the word through the old layout.
    die->set_layout(layout.canonical_twin.get());
  }
}

found_attribute dwarf2_attr_following(const die_info *die, dwarf_attribute_code name,
                                      dwarf2_unit &unit) {
  // A specification that leads back to a DIE already seen would never end.
  for (int hops = 0; die; ++hops) {
    if (hops > max_die_depth) {
      complaint(&symfile_complaints,
                _("DW_AT_specification or DW_AT_abstract_origin of the DIE at offset 0x%lx "
                  "forms a cycle"),
                static_cast<unsigned long>(die->offset));
      return nullptr;
    }
    // The DIE's own attribute wins over one of the same name at its origin.
    if (found_attribute attr = own_attribute(die, name)) return attr;
    found_attribute origin = origin_attribute(die);
    if (!origin) return nullptr;
    die = follow_die_ref(die, *origin, unit);
  }
  return nullptr;
}

die_info *follow_die_ref(const die_info *from, const dwarf2_attribute &ref, dwarf2_unit &unit) {
  if (ref.form == DW_FORM_ref_sig8) {
    if (!ref.type_unit || !unit.follow_type_unit) {
      error(_("Dwarf Error: Cannot find signatured DIE referenced from DIE at 0x%x [in module %s]"),
            static_cast<unsigned>(from->offset), unit.view.module);
    }
    return unit.follow_type_unit(unit, ref.type_unit, from);
  }
  if (!is_ref_attr(ref)) {
    dump_die_for_error(from);
    error(_("Dwarf Error: Expected reference attribute [in module %s]"), unit.view.module);
  }
  uint64_t offset = dwarf2_get_ref_die_offset(ref);
  // An offset inside this unit must match a DIE exactly. Another unit is asked only when the
  // offset lies outside, so one that points into the middle of a DIE here ends in the error below.
  if (die_info *found = unit.find_die(offset)) return found;
  if (!unit.holds(offset) && unit.follow_other_unit) {
    if (die_info *die = unit.follow_other_unit(unit, offset)) return die;
  }
  error(_("Dwarf Error: Cannot find DIE at 0x%lx referenced from DIE at 0x%lx [in module %s]"),
        static_cast<unsigned long>(offset), static_cast<unsigned long>(from->offset),
        unit.view.module);
}

uint64_t dwarf2_get_ref_die_offset(const dwarf2_attribute &attr) {
  if (is_ref_attr(attr)) return attr.unsigned_value;
  complaint(&symfile_complaints, _("unsupported die ref attribute form: '%s'"),
            dwarf_form_name_or_unknown(attr.form));
  return 0;
}

LONGEST dwarf2_get_attr_constant_value(const dwarf2_attribute &attr, LONGEST default_value) {
  // Only DW_FORM_sdata carries a sign. The other constants are taken as unsigned, so a one-byte
  // 0xff gives 255 and not -1.
  if (attr.form == DW_FORM_sdata) return attr.signed_value();
  if (attr_form_is_constant(attr)) return static_cast<LONGEST>(attr.unsigned_value);
  complaint(&symfile_complaints, _("Attribute value is not a constant (%s)"),
            dwarf_form_name_or_unknown(attr.form));
  return default_value;
}

void dwarf2_invalid_attrib_class_complaint(const char *attribute, const char *where) {
  complaint(&symfile_complaints, _("invalid attribute class or form for '%s' in '%s'"), attribute,
            where);
}

// Follows the array of `numbers`, and is null until the first layout is numbered.
const dwarf2_attr_layout *const *dwarf2_layouts_by_number = nullptr;

dwarf2_attr_layout::dwarf2_attr_layout() : number(number_layout(this)) {}

dwarf2_attr_layout::~dwarf2_attr_layout() {
  // The number may go to another layout at once, so nothing may use it after this: it would find
  // null, or a layout that is not its own.
  numbers.layouts[number] = nullptr;
  numbers.free.push_back(number);
}
