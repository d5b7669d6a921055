// Debugging information entries: their attribute values and the tree of one unit.
//
// A unit's DIEs are read into one tree, indexed by section offset.  A large unit has millions of
// attributes, so a DIE keeps one word for each, right after its record: the number, the string,
// or, for a block, where the value lies.  The name and form come from the abbreviation, and the
// whole attribute is made again when asked for, with strings and blocks pointing into the
// section.  Where every form of an abbreviation has a value of 32 bits or less, its DIEs keep
// words of that size, with strings as their offsets in their sections.  Every value is checked
// once, as the tree is read.  Damaged entries (an unknown abbreviation or form, a value that runs
// past the unit, nesting beyond `max_die_depth`) are a "Dwarf Error"; odd values that can be worked
// around are complaints.

#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "formats/dwarf_abbreviations.h"
#include "pallum/objalloc.h"
#include "zox/base/defs.h"
#include "zox/readers/dwarf/unit_header.h"

struct dwarf2_type_unit;
struct dwarf2_partial_die;
struct dwarf2_per_cu_data;
struct dwarf2_unit;
struct die_info;
struct type;

/// How deeply DIEs may nest before the unit is taken to be damaged.
inline constexpr int max_die_depth = 256;

struct dwarf2_attribute {
  dwarf_attribute_code name{};
  dwarf_form_code form{};        ///< With DW_FORM_indirect resolved.
  bool canonical = false;        ///< The string is already a canonical C++ name.
  const char *string = nullptr;  ///< Null for an empty one.
  byte_span block;
  /// An unsigned constant, an address, or the section offset that a reference names; for
  /// DW_FORM_sdata, the signed constant's bits.
  ULONGEST unsigned_value = 0;
  const dwarf2_type_unit *type_unit = nullptr;  ///< Of DW_FORM_sig8; null when not found.

  /// Of DW_FORM_sdata.
  LONGEST signed_value() const { return static_cast<LONGEST>(unsigned_value); }
};

/// What the word of an attribute of a form holds: the number, the string, or where a
/// DW_FORM_block1 value lies; the forms of `decoded` are made again the slow way, from where their
/// value lies or, for DW_FORM_ref_sig8, from the signature.
enum class dwarf2_word_kind : uint8_t { number, string, block1, decoded };

inline constexpr std::array<dwarf2_word_kind, 64> dwarf2_word_kinds = [] {
  std::array<dwarf2_word_kind, 64> kinds{};
  kinds[DW_FORM_string] = kinds[DW_FORM_strp] = dwarf2_word_kind::string;
  kinds[DW_FORM_block1] = dwarf2_word_kind::block1;
  for (dwarf_form_code form :
       {DW_FORM_block2, DW_FORM_block4, DW_FORM_block, DW_FORM_indirect, DW_FORM_ref_sig8}) {
    kinds[form] = dwarf2_word_kind::decoded;
  }
  return kinds;
}();

/// How the value of an attribute is made from a word of 32 bits, in a layout of such words.
enum class dwarf2_narrow_kind : uint8_t {
  number,          ///< The value itself.
  sign_extended,   ///< An address of a target that sign-extends them.
  reference,       ///< The offset from the start of the unit.
  str_offset,      ///< The offset of the string in ".debug_str".
  info_offset,     ///< The offset of the string in the unit's section.
  block1,          ///< Where the block lies in the unit's section.
  canonical_name,  ///< The place of its canonical form among the unit's `canonical_names`.
  decoded,         ///< Where a number too wide for the word lies in the unit's section.
};

/// Where the attributes of one abbreviation's DIEs lie, so that finding one by name is a look in
/// a table rather than a walk over the attributes: every DIE of an abbreviation has its
/// attributes in the same order.
struct dwarf2_attr_layout {
  /// Each layout alive has a number of its own, which its DIEs keep in place of a pointer.
  dwarf2_attr_layout();
  ~dwarf2_attr_layout();
  dwarf2_attr_layout(const dwarf2_attr_layout &) = delete;
  dwarf2_attr_layout &operator=(const dwarf2_attr_layout &) = delete;

  const uint32_t number;
  const dwarf_abbreviation *abbrev = nullptr;
  dwarf_tag_code tag{};  ///< The abbreviation's, which its DIEs are asked for at every turn.
  bool has_children = false;
  const dwarf_attribute_spec *specs = nullptr;  ///< The abbreviation's, for the quick look.
  dwarf2_unit *unit = nullptr;  ///< Whose section and header decode its DIEs' values.
  /// False for an abbreviation with too many attributes to place: they are searched, and the
  /// tables below are not used.
  bool placed = true;
  /// The names below this are placed by `position`; the others, vendors' names, are searched.
  static constexpr unsigned indexed_names = 128;
  /// One more than the index of the first attribute of each name; 0 when there is none.
  std::array<uint8_t, indexed_names> position{};
  /// One more than the index of the last DW_AT_specification or DW_AT_abstract_origin; 0 when
  /// there is none.
  uint8_t origin = 0;
  bool has_vendor_names = false;  ///< Some name is at or above `indexed_names`.
  /// For skipping a DIE, how each attribute's value is passed: the size of a form that has one
  /// fixed size in the unit, `skip_leb128`, `skip_block1`, or 0 for a form that is decoded.
  /// Empty when an attribute is DW_AT_sibling, which skipping follows.
  std::vector<uint8_t> skip_steps;
  static constexpr uint8_t skip_leb128 = 0x81, skip_block1 = 0x82;
  /// DIEs of the tag may be given a type of their own as the unit is expanded.
  bool may_be_given_a_type = false;
  /// Where such a DIE keeps that type, in bytes from its start, after its words: reading it back
  /// is a look at the DIE in hand rather than a search of a table.  0 for the other tags.
  uint32_t type_slot = 0;
  /// The word of the first DW_AT_name holds the name's canonical form. A DIE whose name is given
  /// one moves to a twin of its layout that says so, which costs its DIE no room of its own.
  bool name_canonical = false;
  std::unique_ptr<dwarf2_attr_layout> canonical_twin;
  /// The DIEs keep words of 32 bits, made into values as `narrow_kinds` say, one for each
  /// attribute; or, when not `narrow`, words of 64 bits.
  bool narrow = false;
  std::vector<dwarf2_narrow_kind> narrow_kinds;
  uint32_t die_size = 0;  ///< Of a DIE with its words and its type slot, in bytes.
  /// Of a narrow layout with numbers of variable size: the same layout with those numbers
  /// decoded, which a DIE takes when one of them does not fit its word.
  std::unique_ptr<dwarf2_attr_layout> decoded_twin;
};

/// An attribute made again from its DIE's word when asked for, and so held by value.
class found_attribute {
public:
  found_attribute() = default;
  found_attribute(std::nullptr_t) {}
  /// Of `die`, its value to be filled in through `value`.
  explicit found_attribute(const die_info *die) : die_(die) {}

  explicit operator bool() const { return die_ != nullptr; }
  bool operator==(std::nullptr_t) const { return die_ == nullptr; }
  const dwarf2_attribute *operator->() const { return &value_; }
  const dwarf2_attribute &operator*() const { return value_; }
  const dwarf2_attribute *get() const { return die_ ? &value_ : nullptr; }
  dwarf2_attribute &value() { return value_; }
  /// The DIE that has the attribute.
  const die_info *die() const { return die_; }

private:
  dwarf2_attribute value_;
  const die_info *die_ = nullptr;
};

/// The layouts alive, by number; a number freed is given to the next layout made.
extern const dwarf2_attr_layout *const *dwarf2_layouts_by_number;

/// A whole unit's tree is held at once while it is expanded, so the record is small: its
/// abbreviation's layout by number, and no parent, which only scope names and dumps ask for and
/// which the unit works out when first asked.
struct die_info {
  /// In its section; a unit whose DIEs lie beyond 32 bits of offset is not read.
  uint32_t offset = 0;
  /// Of its abbreviation's layout, in the unit that holds it.
  uint32_t layout_number = 0;
  /// The first child and the next sibling, each as one more than its place in its unit's
  /// `by_offset`, or 0 for none: the tree is walked through the unit.
  uint32_t child_place = 0;
  uint32_t sibling_place = 0;

  const dwarf2_attr_layout *layout() const { return dwarf2_layouts_by_number[layout_number]; }
  void set_layout(const dwarf2_attr_layout *layout) { layout_number = layout->number; }
  const dwarf_abbreviation *abbrev() const { return layout()->abbrev; }
  dwarf2_unit *unit() const { return layout()->unit; }
  dwarf_tag_code tag() const { return layout()->tag; }
  die_info *child() const;
  die_info *sibling() const;
  die_info *parent() const;
  bool has_children() const;
  bool from_debug_types() const;  ///< The section is ".debug_types".
  bool name_canonical() const { return layout()->name_canonical; }
  /// One word for each attribute of the abbreviation, which follow the record: of 64 bits, or of
  /// 32 where the layout is narrow.
  uint64_t word(size_t index) const { return reinterpret_cast<const uint64_t *>(this + 1)[index]; }
  void set_word(size_t index, uint64_t word) {
    reinterpret_cast<uint64_t *>(this + 1)[index] = word;
  }
  uint32_t narrow_word(size_t index) const {
    return reinterpret_cast<const uint32_t *>(this + 1)[index];
  }
  void set_narrow_word(size_t index, uint32_t word) {
    reinterpret_cast<uint32_t *>(this + 1)[index] = word;
  }
  /// Whether the DIE has a slot of its own for the type it is given.
  bool has_type_slot() const { return layout()->type_slot != 0; }
  /// The type it was given while its unit was loaded, or null; it has a type slot.  The slot
  /// follows words of 32 bits in a narrow layout, and so is copied rather than loaded in place.
  type *given_type() const {
    type *given;
    std::memcpy(&given, reinterpret_cast<const std::byte *>(this) + layout()->type_slot,
                sizeof given);
    return given;
  }
  /// The slot is no part of what the DIE says, so a DIE held as const is given its type too.
  void set_given_type(type *given) const {
    std::memcpy(const_cast<std::byte *>(reinterpret_cast<const std::byte *>(this)) +
                    layout()->type_slot,
                &given, sizeof given);
  }
};

/// The decoded DIEs of one unit: its whole tree, or, in the load-time pass, its unit DIE and its
/// partial DIEs.
struct dwarf2_unit {
  dwarf2_file_view view;
  dwarf2_unit_header header;
  std::unique_ptr<dwarf_abbreviation_table> abbrevs;
  /// For each abbreviation, in the table's order, the layout of its DIEs' attributes.
  std::vector<std::unique_ptr<dwarf2_attr_layout>> attr_layouts;
  bool has_namespace_info = false;
  bool from_debug_types = false;
  bool full_tree = false;  ///< Every DIE is read, not only the unit DIE.
  enum language language = language_c;
  bool section_at_zero = false;  ///< Address 0 is a valid code address of the file.
  dwarf2_per_cu_data *per_cu = nullptr;
  std::vector<die_info *> by_offset;  ///< The DIEs read, in the order of their offsets.
  objalloc pool;                      ///< The DIEs; the partial DIEs and their scopes.
  /// The canonical names of DIEs whose DW_AT_name has a form given with the value, which has no
  /// word of its own to hold them.
  std::unordered_map<const die_info *, const char *> canonical_indirect_names;
  /// The canonical names of DIEs of narrow layouts, whose words hold their places here.
  std::vector<const char *> canonical_names;
  /// Room for DIEs and their words, which a large unit has by the million, is taken from the pool
  /// in blocks of this size.
  static constexpr size_t die_block_size = 64 * 1024;
  std::byte *die_block_next = nullptr;
  size_t die_block_space = 0;
  /// Room, a multiple of 4 bytes, aligned for words of 64 bits or, with `narrow`, of 32.
  void *allocate_for_dies(size_t size, bool narrow) {
    static_assert(alignof(die_info) <= alignof(uint32_t));
    // Blocks start aligned for the wider words, and every room is a multiple of 4 bytes.
    size_t pad = !narrow && reinterpret_cast<uintptr_t>(die_block_next) % 8 ? 4 : 0;
    if (size + pad > die_block_space) {
      die_block_space = std::max(size, die_block_size);
      die_block_next = static_cast<std::byte *>(pool.allocate(die_block_space));
      pad = 0;
    }
    die_block_next += pad;
    die_block_space -= pad + size;
    return std::exchange(die_block_next, die_block_next + size);
  }
  die_info *root = nullptr;
  uint64_t after_root = 0;  ///< Where the unit DIE's children start.
  /// The partial DIEs kept for lookups by offset, in the order of their offsets.
  std::vector<dwarf2_partial_die *> partial_dies;
  dwarf2_partial_die *first_partial = nullptr;  ///< The first partial DIE of the top level.
  /// Finds a DIE that another unit holds; null when none does.  Set by the unit cache.
  die_info *(*follow_other_unit)(dwarf2_unit &from, uint64_t offset) = nullptr;
  /// The type unit of a signature; null when there is none.  Without it the file has no
  /// ".debug_types".
  const dwarf2_type_unit *(*find_type_unit)(uint64_t signature) = nullptr;
  /// The type DIE of a type unit, which is loaded if need be; an error when it is not there.
  die_info *(*follow_type_unit)(dwarf2_unit &from_unit, const dwarf2_type_unit *unit,
                                const die_info *from) = nullptr;

  /// The DIE that starts at the offset, or null.
  die_info *find_die(uint64_t offset);
  /// The parent of a DIE of the unit, or null.
  die_info *parent_of(const die_info *die);
  /// For each place of `by_offset`, its DIE's parent as a place, or 0; made when first asked.
  std::vector<uint32_t> parent_places;
  die_info *last_found = nullptr;  ///< References name the same few types again and again.
  /// For each stretch of the unit's bytes, the place in `by_offset` of its first DIE that starts
  /// there or later, so that finding a DIE searches a few; empty until the whole tree is read.
  std::vector<uint32_t> first_in_stretch;
  static constexpr unsigned stretch_shift = 7;  ///< Of 128 bytes.

  bool holds(uint64_t offset) const { return offset >= header.offset && offset < header.end(); }
};

inline die_info *die_info::child() const {
  return child_place ? unit()->by_offset[child_place - 1] : nullptr;
}
inline die_info *die_info::sibling() const {
  return sibling_place ? unit()->by_offset[sibling_place - 1] : nullptr;
}
inline die_info *die_info::parent() const { return unit()->parent_of(this); }

inline bool die_info::has_children() const { return layout()->has_children; }
inline bool die_info::from_debug_types() const { return unit()->from_debug_types; }

/// Reads the abbreviations of the unit's header.
void dwarf2_read_abbrevs(dwarf2_unit &unit);

/// How the DIEs of a unit reach beyond it.
struct dwarf2_unit_links {
  die_info *(*follow_other_unit)(dwarf2_unit &from, uint64_t offset) = nullptr;
  const dwarf2_type_unit *(*find_type_unit)(uint64_t signature) = nullptr;
  die_info *(*follow_type_unit)(dwarf2_unit &from_unit, const dwarf2_type_unit *unit,
                                const die_info *from) = nullptr;
};

/// Reads and checks the header of the unit at `offset`, and its abbreviations; no DIE yet.
std::unique_ptr<dwarf2_unit> open_unit(const dwarf2_file_view &view, uint64_t offset,
                                       bool type_unit = false, dwarf2_unit_links links = {});
/// Reads the unit DIE alone, with its language; `in` is left where its children start.  Null
/// for a unit that starts with a null entry.
die_info *read_unit_die(dwarf2_unit &unit, byte_reader &in);
/// Reads every DIE of an opened unit.
void read_die_tree(dwarf2_unit &unit);
/// Reads the header, the abbreviations and every DIE of the unit at `offset`.
std::unique_ptr<dwarf2_unit> read_unit(const dwarf2_file_view &view, uint64_t offset,
                                       bool type_unit = false, dwarf2_unit_links links = {});

/// A cursor over the unit alone, so that no value can run into the next one.
byte_reader unit_reader(const dwarf2_unit &unit);

/// One attribute of a DIE, named by its specification, with a suspicious byte size mended.
dwarf2_attribute read_attribute(byte_reader &in, const dwarf_attribute_spec &spec,
                                const dwarf2_unit &unit);
/// One attribute value; `in` is over the unit's section, at the value.
dwarf2_attribute read_attribute_value(byte_reader &in, dwarf_form_code form,
                                      const dwarf2_unit &unit);

/// Moves past an attribute value that is not wanted. A value that reading would check or note
/// (an address, a string, a block, a type signature) is read as `read_attribute_value` reads it,
/// so that a damaged one is reported all the same; the others are stepped over.
void skip_attribute_value(byte_reader &in, dwarf_form_code form, const dwarf2_unit &unit);

/// Skips a DIE and its children, jumping with DW_AT_sibling where it is sound to.
void skip_one_die(byte_reader &in, const dwarf_abbreviation &abbrev, const dwarf2_unit &unit,
                  int depth = 0);
/// Skips DIEs up to and past the null entry that ends a list of siblings.
void skip_children(byte_reader &in, const dwarf2_unit &unit, int depth = 0);

/// The abbreviation of the DIE at the cursor, or null at the end of a list of siblings.
const dwarf_abbreviation *peek_any_die_abbrev(byte_reader &in, const dwarf2_unit &unit);
inline const dwarf_abbreviation *peek_die_abbrev(byte_reader &in, const dwarf2_unit &unit) {
  // Most numbers are small ones, numbered in order.
  if (uint8_t number = in.peek(); number - 1u < 0x7fu) {
    const std::vector<dwarf_abbreviation> &entries = unit.abbrevs->entries();
    if (number <= entries.size() && entries[number - 1].number == number) {
      in.skip(1);
      return &entries[number - 1];
    }
  }
  return peek_any_die_abbrev(in, unit);
}

/// `dwarf2_attr_no_follow` for the names that the DIE's layout does not place.
found_attribute dwarf2_attr_searched(const die_info *die, dwarf_attribute_code name);
/// The same, looking through DW_AT_specification and DW_AT_abstract_origin.
found_attribute dwarf2_attr_following(const die_info *die, dwarf_attribute_code name,
                                      dwarf2_unit &unit);
/// `dwarf2_attr_at` for the attributes whose word does not hold the whole value, and the names
/// of a DIE whose name has been given a canonical form.
found_attribute dwarf2_attr_decoded(const die_info *die, size_t index);

/// The attribute at that index of a DIE whose layout is narrow.
[[gnu::always_inline]] inline found_attribute
dwarf2_narrow_attr_at(const die_info *die, const dwarf2_attr_layout *layout, size_t index) {
  const dwarf_attribute_spec &spec = layout->specs[index];
  const uint32_t word = die->narrow_word(index);
  const dwarf2_unit &unit = *layout->unit;
  found_attribute found(die);
  dwarf2_attribute &attr = found.value();
  attr.name = spec.name;
  attr.form = spec.form;
  auto text_at = [](const unsigned char *text) {
    return *text ? reinterpret_cast<const char *>(text) : nullptr;
  };
  switch (layout->narrow_kinds[index]) {
  case dwarf2_narrow_kind::number: attr.unsigned_value = word; break;
  case dwarf2_narrow_kind::sign_extended:
    attr.unsigned_value = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(word)));
    break;
  case dwarf2_narrow_kind::reference: attr.unsigned_value = unit.header.offset + word; break;
  // Each offset was checked to lie in its section as the tree was read.
  case dwarf2_narrow_kind::str_offset: attr.string = text_at(unit.view.str.data() + word); break;
  case dwarf2_narrow_kind::info_offset: attr.string = text_at(unit.view.info.data() + word); break;
  case dwarf2_narrow_kind::block1:
    attr.block = unit.view.info.subspan(word + 1, unit.view.info[word]);
    break;
  case dwarf2_narrow_kind::canonical_name:
    attr.string = unit.canonical_names[word];
    attr.canonical = true;
    break;
  case dwarf2_narrow_kind::decoded: [[unlikely]] return dwarf2_attr_decoded(die, index);
  }
  return found;
}

/// The attribute at that index of the DIE's abbreviation.
[[gnu::always_inline]] inline found_attribute dwarf2_attr_at(const die_info *die, size_t index) {
  const dwarf2_attr_layout *layout = die->layout();
  if (layout->narrow) return dwarf2_narrow_attr_at(die, layout, index);
  const dwarf_attribute_spec &spec = layout->specs[index];
  const dwarf2_word_kind kind = spec.form < dwarf2_word_kinds.size() ? dwarf2_word_kinds[spec.form]
                                                                     : dwarf2_word_kind::decoded;
  if (kind == dwarf2_word_kind::decoded || (layout->name_canonical && spec.name == DW_AT_name))
      [[unlikely]]
    return dwarf2_attr_decoded(die, index);
  const uint64_t word = die->word(index);
  found_attribute found(die);
  dwarf2_attribute &attr = found.value();
  attr.name = spec.name;
  attr.form = spec.form;
  if (kind == dwarf2_word_kind::number) {
    attr.unsigned_value = word;
  } else if (kind == dwarf2_word_kind::string) {
    attr.string = reinterpret_cast<const char *>(static_cast<uintptr_t>(word));
  } else {
    // Checked to lie in the unit as the tree was read.
    attr.block = layout->unit->view.info.subspan(word + 1, layout->unit->view.info[word]);
  }
  return found;
}

/// Every attribute of the DIE, in order.
std::vector<dwarf2_attribute> dwarf2_all_attrs(const die_info *die);
/// Gives the name a canonical form, which later requests for it return, marked canonical.
void dwarf2_set_canonical_name(const found_attribute &name, const char *text);

/// The DIE's own attribute of that name.
[[gnu::always_inline]] inline found_attribute dwarf2_attr_no_follow(const die_info *die,
                                                                    dwarf_attribute_code name) {
  if (const dwarf2_attr_layout *layout = die->layout();
      layout->placed && name < dwarf2_attr_layout::indexed_names) {
    uint8_t place = layout->position[name];
    return place ? dwarf2_attr_at(die, place - 1) : nullptr;
  }
  return dwarf2_attr_searched(die, name);
}

/// `dwarf2_attr_following`, which the reading of symbols and types calls for nearly every
/// attribute it takes, settled here without a search where the DIE's layout places the name.
[[gnu::always_inline]] inline found_attribute
dwarf2_attr(const die_info *die, dwarf_attribute_code name, dwarf2_unit &unit) {
  if (const dwarf2_attr_layout *layout = die->layout(); layout->placed) {
    if (name < dwarf2_attr_layout::indexed_names) {
      if (uint8_t place = layout->position[name]) return dwarf2_attr_at(die, place - 1);
      if (!layout->origin) return nullptr;
    } else if (!layout->has_vendor_names && !layout->origin) {
      return nullptr;
    }
  }
  return dwarf2_attr_following(die, name, unit);
}

/// `dwarf2_attr(...)->unsigned_value`, or nothing when there is no such attribute: where the
/// DIE's layout places the name and its word holds the number, the attribute is not made.
[[gnu::always_inline]] inline std::optional<uint64_t>
dwarf2_attr_number(const die_info *die, dwarf_attribute_code name, dwarf2_unit &unit) {
  if (const dwarf2_attr_layout *layout = die->layout();
      layout->placed && name < dwarf2_attr_layout::indexed_names && name != DW_AT_name) {
    if (uint8_t place = layout->position[name]) {
      if (layout->narrow) {
        switch (layout->narrow_kinds[place - 1]) {
        case dwarf2_narrow_kind::number: return die->narrow_word(place - 1);
        case dwarf2_narrow_kind::sign_extended:
        case dwarf2_narrow_kind::reference:
          return dwarf2_narrow_attr_at(die, layout, place - 1)->unsigned_value;
        default: break;
        }
      } else {
        const dwarf_form_code form = layout->specs[place - 1].form;
        if (form < dwarf2_word_kinds.size() && dwarf2_word_kinds[form] == dwarf2_word_kind::number)
          return die->word(place - 1);
      }
    } else if (!layout->origin) {
      return std::nullopt;
    }
  }
  found_attribute found = dwarf2_attr(die, name, unit);
  return found ? std::optional<uint64_t>(found->unsigned_value) : std::nullopt;
}

/// `dwarf2_attr(...)->string`, or null when there is no such attribute: where the DIE's layout is
/// narrow and places the name, the attribute is not made.
[[gnu::always_inline]] inline const char *
dwarf2_attr_string(const die_info *die, dwarf_attribute_code name, dwarf2_unit &unit) {
  if (const dwarf2_attr_layout *layout = die->layout();
      layout->narrow && layout->placed && name < dwarf2_attr_layout::indexed_names) {
    if (uint8_t place = layout->position[name]) {
      const uint32_t word = die->narrow_word(place - 1);
      const unsigned char *text = nullptr;
      switch (layout->narrow_kinds[place - 1]) {
      case dwarf2_narrow_kind::str_offset: text = layout->unit->view.str.data() + word; break;
      case dwarf2_narrow_kind::info_offset: text = layout->unit->view.info.data() + word; break;
      case dwarf2_narrow_kind::canonical_name: return layout->unit->canonical_names[word];
      default: return dwarf2_narrow_attr_at(die, layout, place - 1)->string;
      }
      return *text ? reinterpret_cast<const char *>(text) : nullptr;
    }
    if (!layout->origin) return nullptr;
  }
  found_attribute found = dwarf2_attr(die, name, unit);
  return found ? found->string : nullptr;
}

/// The DIE that a reference attribute names.
die_info *follow_die_ref(const die_info *from, const dwarf2_attribute &ref, dwarf2_unit &unit);

inline bool is_ref_attr(const dwarf2_attribute &attr) {
  switch (attr.form) {
  case DW_FORM_ref_addr:
  case DW_FORM_ref1:
  case DW_FORM_ref2:
  case DW_FORM_ref4:
  case DW_FORM_ref8:
  case DW_FORM_ref_udata: return true;
  default: return false;
  }
}

inline bool attr_form_is_block(const dwarf2_attribute *attr) {
  return attr && (attr->form == DW_FORM_block1 || attr->form == DW_FORM_block2 ||
                  attr->form == DW_FORM_block4 || attr->form == DW_FORM_block);
}

inline bool attr_form_is_block(const found_attribute &attr) {
  return attr_form_is_block(attr.get());
}

inline bool attr_form_is_section_offset(const dwarf2_attribute &attr) {
  return attr.form == DW_FORM_data4 || attr.form == DW_FORM_data8;
}

inline bool attr_form_is_constant(const dwarf2_attribute &attr) {
  switch (attr.form) {
  case DW_FORM_data1:
  case DW_FORM_data2:
  case DW_FORM_data4:
  case DW_FORM_data8:
  case DW_FORM_sdata:
  case DW_FORM_udata: return true;
  default: return false;
  }
}
/// The section offset of a reference; 0 with a complaint for another form.
uint64_t dwarf2_get_ref_die_offset(const dwarf2_attribute &attr);
LONGEST dwarf2_get_attr_constant_value(const dwarf2_attribute &attr, LONGEST default_value);
void dwarf2_invalid_attrib_class_complaint(const char *attribute, const char *where);

/// Names for messages, "DW_TAG_<unknown>" and the like for codes that have none.
const char *dwarf_tag_name_or_unknown(unsigned tag);
const char *dwarf_form_name_or_unknown(unsigned form);
const char *dwarf_attr_name_or_unknown(unsigned attribute);
