// Object attributes: tagged facts about an object, such as its floating-point ABI, by which a
// linker can refuse to combine objects that do not go together.
//
// A handle keeps them for two vendors, the processor's own (OBJ_ATTR_PROC) and "gnu"
// (OBJ_ATTR_GNU). Whether a tag takes an integer, a string or both follows from its number.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string_view>

#include "quv/elf/records.h"

struct obj_attribute {
  int type = 0;  ///< ATTR_TYPE_* bits.
  unsigned i = 0;
  const char *s = nullptr;  ///< In the handle's pool.
};

struct elf_vendor_attributes {
  static constexpr unsigned first_written_tag = 4;
  static constexpr unsigned known_tags = 71;

  std::array<obj_attribute, known_tags> known;
  std::multimap<unsigned, obj_attribute> other;  ///< The larger tags, which may repeat.
};

using elf_attribute_store = std::array<elf_vendor_attributes, OBJ_ATTR_VENDORS>;

/// A handle's attributes, made when the first is added: most inputs of a link have none, and the
/// table of known tags is larger than all else that the handle keeps of them.
class elf_object_attributes {
public:
  /// Those of one vendor; all absent until one is added.
  const elf_vendor_attributes &of(int vendor) const {
    static const elf_vendor_attributes none{};
    return store_ ? (*store_)[vendor] : none;
  }

  elf_vendor_attributes &to_change(int vendor) {
    if (!store_) store_ = std::make_unique<elf_attribute_store>();
    return (*store_)[vendor];
  }

private:
  std::unique_ptr<elf_attribute_store> store_;
};

/// The ATTR_TYPE_* bits of a tag.
int _quv_elf_obj_attrs_arg_type(const quv *file, int vendor, unsigned tag);

/// 0 when the attribute is absent.
unsigned quv_elf_get_obj_attr_int(const quv *file, int vendor, unsigned tag);

void quv_elf_add_obj_attr_int(quv *file, int vendor, unsigned tag, unsigned value);
void quv_elf_add_obj_attr_string(quv *file, int vendor, unsigned tag, std::string_view text);
void quv_elf_add_obj_attr_int_string(quv *file, int vendor, unsigned tag, unsigned value,
                                     std::string_view text);

/// The attributes section that the handle needs; empty when it has nothing to say.
byte_vector quv_elf_obj_attr_contents(const quv *file);
inline quv_size_type quv_elf_obj_attr_size(const quv *file) {
  return quv_elf_obj_attr_contents(file).size();
}

/// Reads an attributes section, as far as it makes sense.
void _quv_elf_parse_attributes(quv *file, const elf_internal_shdr &header);

void _quv_elf_copy_obj_attributes(const quv *input, quv *output);

/// Checks the compatibility tag; all other attributes are the back end's to merge.
bool _quv_elf_merge_object_attributes(const quv *input, const quv *output);
