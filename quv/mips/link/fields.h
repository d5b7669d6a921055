// The relocations of one input section, and the fields that they refer to.
#pragma once

#include <array>
#include <unordered_map>

#include "quv/core/byte_access.h"
#include "quv/mips/relocations.h"

quv_vma mips16_read_field(const quv *file, const reloc_howto_struct &howto, const quv_byte *field);
void mips16_write_field(const quv *file, const reloc_howto_struct &howto, quv_byte *field,
                        quv_vma value, bool is_final);
quv_byte *mips_report_field_outside(const quv_section *section, quv_vma offset);

// Every relocation reads and writes its field, so the standard case is inline.

/// The value of a howto's field of `size` bytes, a MIPS16 one unshuffled.
inline quv_vma mips_read_field(const quv *file, const reloc_howto_struct &howto,
                               const quv_byte *field, unsigned size) {
  if (mips16_reloc_p(howto.type)) return mips16_read_field(file, howto, field);
  return load_unsigned({field, size}, quv_byte_order(file));
}
inline quv_vma mips_read_field(const quv *file, const reloc_howto_struct &howto,
                               const quv_byte *field) {
  return mips_read_field(file, howto, field, quv_get_reloc_size(&howto));
}

/// Stores such a value; a MIPS16 `jal` gets its final form only when `is_final`.
inline void mips_write_field(const quv *file, const reloc_howto_struct &howto, quv_byte *field,
                             unsigned size, quv_vma value, bool is_final) {
  if (mips16_reloc_p(howto.type)) return mips16_write_field(file, howto, field, value, is_final);
  store_unsigned({field, size}, value, quv_byte_order(file));
}

/// Null, after a report, when the bytes do not all lie in `contents`.
inline quv_byte *mips_find_field(const quv_section *section, mutable_byte_span contents,
                                 quv_vma offset, size_t size) {
  if (range_fits(offset, size, contents.size())) return contents.data() + offset;
  return mips_report_field_outside(section, offset);
}

/// A section's contents: those kept with it, or else read into `buffer`.
std::optional<mutable_byte_span> mips_elf_get_section_contents(quv_section *section,
                                                               byte_vector &buffer);

constexpr bool mips_is_got16(unsigned type) {
  return type == R_MIPS_GOT16 || type == R_MIPS16_GOT16;
}
constexpr bool mips_is_call16(unsigned type) {
  return type == R_MIPS_CALL16 || type == R_MIPS16_CALL16;
}
constexpr bool mips_is_hi16(unsigned type) { return type == R_MIPS_HI16 || type == R_MIPS16_HI16; }
constexpr bool mips_is_lo16(unsigned type) { return type == R_MIPS_LO16 || type == R_MIPS16_LO16; }
constexpr bool mips_is_jump(unsigned type) { return type == R_MIPS_26 || type == R_MIPS16_26; }

/// A jump stays within the 256 MB region of its delay slot.
constexpr unsigned mips_jump_region_bits = 28;

/// The types that most of a static link is made of (%hi, %lo, jumps and words), which the passes
/// over relocations first try to take the short way.
constexpr bool mips_is_plain_type(unsigned type) {
  return type == R_MIPS_HI16 || type == R_MIPS_LO16 || type == R_MIPS_26 || type == R_MIPS_32;
}

constexpr bool mips_is_call(unsigned type) {
  return mips_is_call16(type) || type == R_MIPS_CALL_HI16 || type == R_MIPS_CALL_LO16;
}

constexpr bool mips_is_address_word(unsigned type) {
  return type == R_MIPS_32 || type == R_MIPS_REL32 || type == R_MIPS_64;
}

/// Whether the type has nothing to do with the bytes at its offset.
constexpr bool mips_is_marker(unsigned type) {
  return type == R_MIPS_NONE || type == R_MIPS_GNU_VTINHERIT || type == R_MIPS_GNU_VTENTRY;
}

class mips_section_relocs {
public:
  mips_section_relocs(const quv_section *section, std::span<const elf_internal_rela> relocs)
      : mips_section_relocs(section, relocs, elf_sizes(section->owner)) {}
  /// With the sizes of the section's file already at hand.
  mips_section_relocs(const quv_section *section, std::span<const elf_internal_rela> relocs,
                      const elf_size_info &sizes);

  size_t size() const { return relocs_.size(); }
  bool is_64() const { return is_64_; }
  size_t relocs_per_record() const { return relocs_per_record_; }
  /// The relocations of the first relocation section; the rest are of the second.
  size_t first_table_size() const { return first_table_size_; }
  unsigned type(size_t position) const {
    const quv_vma info = relocs_[position].r_info;
    return is_64_ ? elf64_r_type(info) : elf32_r_type(info);
  }

  /// Only the first of an n64 record's three relocations has a symbol and an addend.
  bool starts_record(size_t position) const {
    return relocs_per_record_ == 1 || position % relocs_per_record_ == 0;
  }
  size_t symbol_index(size_t position) const {
    if (!starts_record(position)) return STN_UNDEF;
    const quv_vma info = relocs_[position].r_info;
    return is_64_ ? elf64_r_sym(info) : elf32_r_sym(info);
  }

  /// Whether the relocation keeps its addend in its field.
  bool is_rel(size_t position) const {
    return position < first_table_size_ ? first_is_rel_ : second_is_rel_;
  }

  /// The addend of the low part that completes the high part at `position`: that of the next one
  /// against the same symbol.
  std::optional<quv_signed_vma> low_addend(size_t position, byte_span contents);

private:
  std::optional<size_t> find_low_part(size_t position);

  const quv *input_;
  const elf_size_info &sizes_;
  const bool is_64_;
  const size_t relocs_per_record_;
  std::span<const elf_internal_rela> relocs_;
  size_t first_table_size_;
  bool first_is_rel_;
  bool second_is_rel_;
  /// The positions of the low parts, by symbol and type; made when one is not close at hand.
  std::optional<std::unordered_map<quv_vma, std::vector<size_t>>> low_parts_;
};

// In line: made for every section that a link relocates.
inline mips_section_relocs::mips_section_relocs(const quv_section *section,
                                                std::span<const elf_internal_rela> relocs,
                                                const elf_size_info &sizes)
    : input_(section->owner), sizes_(sizes), is_64_(sizes_.arch_size != 32),
      relocs_per_record_(sizes_.int_rels_per_ext_rel), relocs_(relocs) {
  const elf_section_data &data = *elf_data(section);
  const elf_internal_shdr &first = elf_rel_hdr(section);
  first_table_size_ = elf_entry_count(first) * sizes_.int_rels_per_ext_rel;
  first_is_rel_ = first.sh_entsize == sizes_.sizeof_rel;
  second_is_rel_ = elf_rare_data(data).rel_hdr2 != nullptr &&
                   elf_rare_data(data).rel_hdr2->sh_entsize == sizes_.sizeof_rel;
}

/// The howtos that the relocations of one section ask for, each looked up once: a section has few
/// types, so a small table keyed by type holds them.
class mips_howto_cache {
public:
  struct typed_howto {
    const reloc_howto_struct *howto = nullptr;
    unsigned field_size = 0;
  };

  explicit mips_howto_cache(const quv *input) : input_(input) {}

  /// The howto for a type and form of record, with the size of its field; a null howto, after a
  /// report, for a type that the input should not hold.
  typed_howto find(unsigned type, bool rela) {
    const unsigned key = type << 1 | rela;
    slot &known = slots_[key % slots_.size()];
    if (known.key != key || known.found.howto == nullptr) {
      const reloc_howto_struct *howto = mips_checked_howto(input_, type, rela);
      known = {key, {howto, howto != nullptr ? quv_get_reloc_size(howto) : 0}};
    }
    return known.found;
  }

private:
  struct slot {
    unsigned key = 0;
    typed_howto found;
  };

  const quv *input_;
  std::array<slot, 16> slots_{};
};
