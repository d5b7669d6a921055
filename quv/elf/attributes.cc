// The attributes section is a format byte and then, for each vendor, a length and a name followed
// by scopes. A scope is a tag, a length and attributes; only the whole file's scope is understood.

#include "quv/elf/attributes.h"

#include <algorithm>

#include "pallum/byte_writer.h"
#include "quv/core/intl.h"
#include "quv/core/io.h"
#include "quv/elf/object.h"

namespace {

// Converts attributes between the bytes of a section and the per-vendor tables that a handle
// keeps, and copies and checks them between handles. Reading narrows one reader step by step, from
// section to vendor block to scope, and ends in the same adding functions that other code calls.
// Writing goes the other way: a vendor's attributes are encoded first, because the lengths in
// front of them depend on their size. The type that a tag gets when it is added decides which
// values are later written for it.
constexpr uint8_t format_version = 'A';
constexpr size_t length_size = 4;
constexpr unsigned first_written_tag = elf_vendor_attributes::first_written_tag;
constexpr unsigned known_tags = elf_vendor_attributes::known_tags;

/// Null for a back end without a vendor of its own.
const char *vendor_name(const quv *file, int vendor) {
  return vendor == OBJ_ATTR_GNU ? "gnu" : elf_backend(file).obj_attrs_vendor;
}

const char *string_of(const obj_attribute &attribute) { return attribute.s ? attribute.s : ""; }

// A tag below `known_tags` has one slot, so adding it again overwrites the value. A larger tag
// gets a further entry each time, and repeats keep their order of arrival.
obj_attribute &new_attribute(quv *file, int vendor, unsigned tag) {
  elf_vendor_attributes &all = elf_tdata(file)->attributes.to_change(vendor);
  obj_attribute &attribute =
      tag < known_tags ? all.known[tag] : all.other.emplace(tag, obj_attribute{})->second;
  attribute.type = _quv_elf_obj_attrs_arg_type(file, vendor, tag);
  return attribute;
}

void write_attribute(byte_writer &out, unsigned tag, const obj_attribute &attribute) {
  const bool has_int = attribute.type & ATTR_TYPE_INT;
  const bool has_string = attribute.type & ATTR_TYPE_STRING;
  // An attribute never added has type 0 and so counts as default, which is how empty slots stay
  // out of the section. ATTR_TYPE_NO_DEFAULT forces out even a zero or an empty string.
  const bool is_default = !(has_int && attribute.i != 0) &&
                          !(has_string && *string_of(attribute)) &&
                          !(attribute.type & ATTR_TYPE_NO_DEFAULT);
  if (is_default) return;
  out.uleb128(tag);
  if (has_int) out.uleb128(attribute.i);
  if (has_string) out.c_string(string_of(attribute));
}

byte_vector encode_attributes(const quv *file, int vendor) {
  const elf_vendor_attributes &all = elf_tdata(file)->attributes.of(vendor);
  const auto order = elf_backend(file).obj_attrs_order;
  byte_vector bytes;
  byte_writer out(bytes, quv_byte_order(file));
  // Slots below `first_written_tag` may be filled but are never written. An `order` hook has to
  // map these positions one to one onto the same range of tags, or some tag would be lost or
  // repeated.
  for (unsigned position = first_written_tag; position < known_tags; ++position) {
    const unsigned tag = order ? order(position) : position;
    write_attribute(out, tag, all.known[tag]);
  }
  for (const auto &[tag, attribute] : all.other) write_attribute(out, tag, attribute);
  return bytes;
}

/// Reads a length that counts from `start` and takes what it covers, as far as that is present.
/// A length too small to cover itself ends the parse.
byte_reader take_counted(byte_reader &in, size_t start) {
  const size_t length = in.u32();
  // The bytes already read are part of the length. With a one-byte scope tag and the four-byte
  // length, `counted` is 5, so a length of 15 leaves 10 bytes to take.
  const size_t counted = in.position() - start;
  if (length < counted) in.fail();
  // The overrun test comes first because the subtraction would wrap for a length that is too
  // small.
  return in.take(in.overran() ? 0 : std::min(length - counted, in.remaining()));
}

void parse_file_scope(quv *file, int vendor, byte_reader in) {
  while (!in.at_end()) {
    const unsigned tag = in.uleb128();
    const int type = _quv_elf_obj_attrs_arg_type(file, vendor, tag);
    const unsigned value = (type & ATTR_TYPE_INT) ? in.uleb128() : 0;
    const std::string_view text = (type & ATTR_TYPE_STRING) ? in.c_string() : "";
    // A truncated attribute is dropped whole, while those read before it stay.
    if (in.overran()) return;
    if (type & ATTR_TYPE_STRING) {
      quv_elf_add_obj_attr_int_string(file, vendor, tag, value, text);
    } else {
      quv_elf_add_obj_attr_int(file, vendor, tag, value);
    }
  }
}

void parse_vendor(quv *file, byte_reader in) {
  const std::string_view name = in.c_string();
  for (int vendor : {OBJ_ATTR_PROC, OBJ_ATTR_GNU}) {
    // The null test must precede the comparison, which cannot take a null name. A block of an
    // unknown vendor matches neither name and is ignored.
    if (vendor_name(file, vendor) == nullptr || name != vendor_name(file, vendor)) continue;
    while (!in.at_end()) {
      // Taken before the tag, since a scope's length covers its tag too.
      const size_t start = in.position();
      const uint64_t scope = in.uleb128();
      const byte_reader attributes = take_counted(in, start);
      if (scope == ATTR_TAG_FILE) parse_file_scope(file, vendor, attributes);
    }
  }
}

}  // namespace

int _quv_elf_obj_attrs_arg_type(const quv *file, int vendor, unsigned tag) {
  const auto hook = elf_backend(file).obj_attrs_arg_type;
  if (vendor == OBJ_ATTR_PROC && hook != nullptr) return hook(tag);
  // The processor's tags have no generic rule, so a back end that names a vendor must supply the
  // hook as well.
  if (vendor != OBJ_ATTR_GNU) _quv_abort();
  if (tag == ATTR_TAG_COMPATIBILITY) return ATTR_TYPE_INT | ATTR_TYPE_STRING;
  // For example, tag 5 takes a string and tag 6 an integer.
  return tag % 2 != 0 ? ATTR_TYPE_STRING : ATTR_TYPE_INT;
}

unsigned quv_elf_get_obj_attr_int(const quv *file, int vendor, unsigned tag) {
  const elf_vendor_attributes &all = elf_tdata(file)->attributes.of(vendor);
  if (tag < known_tags) return all.known[tag].i;
  // `lower_bound` finds the earliest added of several entries with the same tag.
  const auto first = all.other.lower_bound(tag);
  return first != all.other.end() && first->first == tag ? first->second.i : 0;
}

void quv_elf_add_obj_attr_int(quv *file, int vendor, unsigned tag, unsigned value) {
  new_attribute(file, vendor, tag).i = value;
}

void quv_elf_add_obj_attr_string(quv *file, int vendor, unsigned tag, std::string_view text) {
  new_attribute(file, vendor, tag).s = quv_strdup(file, text);
}

void quv_elf_add_obj_attr_int_string(quv *file, int vendor, unsigned tag, unsigned value,
                                     std::string_view text) {
  obj_attribute &attribute = new_attribute(file, vendor, tag);
  attribute.i = value;
  attribute.s = quv_strdup(file, text);
}

byte_vector quv_elf_obj_attr_contents(const quv *file) {
  byte_vector section;
  byte_writer out(section, quv_byte_order(file));
  for (int vendor : {OBJ_ATTR_PROC, OBJ_ATTR_GNU}) {
    if (vendor_name(file, vendor) == nullptr) continue;
    const byte_vector attributes = encode_attributes(file, vendor);
    // The processor's vendor gets a block even without attributes; "gnu" gets one only when it has
    // some.
    if (attributes.empty() && vendor != OBJ_ATTR_PROC) continue;

    const std::string_view name = vendor_name(file, vendor);
    // Two attribute bytes for "gnu" give a scope length of 1 + 4 + 2 = 7 and a vendor length of 4
    // + 3 + 1 + 7 = 15.
    const size_t scope_length = uleb128_size(ATTR_TAG_FILE) + length_size + attributes.size();
    // Written once, ahead of whichever vendor block comes first.
    if (section.empty()) out.u8(format_version);
    out.u32(length_size + name.size() + 1 + scope_length);
    out.c_string(name);
    out.uleb128(ATTR_TAG_FILE);
    out.u32(scope_length);
    out.bytes(attributes);
  }
  return section;
}

void _quv_elf_parse_attributes(quv *file, const elf_internal_shdr &header) {
  const auto section = quv_read_bytes(file, header.sh_offset, header.sh_size);
  if (!section) return;
  byte_reader in = quv_reader(file, *section);
  if (in.u8() != format_version) return;
  while (!in.at_end()) parse_vendor(file, take_counted(in, in.position()));
}

void _quv_elf_copy_obj_attributes(const quv *input, quv *output) {
  const auto copy = [&](obj_attribute attribute) {
    // The copy needs its own string, as the input's lives in the input's pool.
    if (attribute.s != nullptr) attribute.s = quv_strdup(output, attribute.s);
    return attribute;
  };
  for (int vendor : {OBJ_ATTR_PROC, OBJ_ATTR_GNU}) {
    const elf_vendor_attributes &from = elf_tdata(input)->attributes.of(vendor);
    elf_vendor_attributes &to = elf_tdata(output)->attributes.to_change(vendor);
    for (unsigned tag = first_written_tag; tag < known_tags; ++tag) {
      to.known[tag] = copy(from.known[tag]);
    }
    // These are appended to what the output already has, whereas known tags replace it.
    for (const auto &[tag, attribute] : from.other) to.other.emplace(tag, copy(attribute));
  }
}

bool _quv_elf_merge_object_attributes(const quv *input, const quv *output) {
  for (int vendor : {OBJ_ATTR_PROC, OBJ_ATTR_GNU}) {
    const obj_attribute &in = elf_tdata(input)->attributes.of(vendor).known[ATTR_TAG_COMPATIBILITY];
    const obj_attribute &out =
        elf_tdata(output)->attributes.of(vendor).known[ATTR_TAG_COMPATIBILITY];
    const std::string_view tool_chain = string_of(in);
    // A nonzero flag is accepted only with the name "gnu", whatever the output holds.
    if (in.i != 0 && tool_chain != "gnu") {
      _quv_error_handler(
          _("error: %B: Object has vendor-specific contents that must be processed by the '%s' toolchain"),
          input, string_of(in));
      return false;
    }
    // Names matter only when the flag is nonzero, but the flags must always agree: an input with 1
    // and "gnu" fails against an output without the tag, whose flag reads as 0.
    if (in.i != out.i || (in.i != 0 && tool_chain != string_of(out))) {
      _quv_error_handler(_("error: %B: Object tag '%d, %s' is incompatible with tag '%d, %s'"),
                         input, in.i, string_of(in), out.i, string_of(out));
      return false;
    }
  }
  return true;
}
