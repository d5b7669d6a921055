#include "quv/mips/link/fields.h"

#include <algorithm>

#include "quv/core/intl.h"

quv_vma mips16_read_field(const quv *file, const reloc_howto_struct &howto, const quv_byte *field) {
  std::array<quv_byte, 4> word;
  std::copy_n(field, word.size(), word.begin());
  _quv_mips16_elf_reloc_unshuffle(file, howto.type, false, word.data());
  return quv_get_32(file, word.data());
}

void mips16_write_field(const quv *file, const reloc_howto_struct &howto, quv_byte *field,
                        quv_vma value, bool is_final) {
  store_unsigned({field, quv_get_reloc_size(&howto)}, value, quv_byte_order(file));
  _quv_mips16_elf_reloc_shuffle(file, howto.type, is_final, field);
}

quv_byte *mips_report_field_outside(const quv_section *section, quv_vma offset) {
  _quv_error_handler(_("%B: %A+0x%lx: relocation lies outside its section"), section->owner,
                     section, offset);
  quv_set_error(quv_error_bad_value);
  return nullptr;
}

std::optional<mutable_byte_span> mips_elf_get_section_contents(quv_section *section,
                                                               byte_vector &buffer) {
  if (quv_byte *kept = elf_data(section)->this_hdr.contents) {
    return mutable_byte_span(kept, quv_get_section_limit(section));
  }
  if (buffer.empty()) {
    auto read = quv_malloc_and_get_section(section->owner, section);
    if (!read) return std::nullopt;
    buffer = std::move(*read);
  }
  return buffer;
}

std::optional<size_t> mips_section_relocs::find_low_part(size_t position) {
  constexpr size_t close_at_hand = 12;
  const unsigned low_type = mips16_reloc_p(type(position)) ? R_MIPS16_LO16 : R_MIPS_LO16;
  const quv_vma wanted = sizes_.r_info(symbol_index(position), low_type);
  for (size_t next = position; next < std::min(position + close_at_hand, size()); ++next) {
    if (relocs_[next].r_info == wanted) return next;
  }

  if (!low_parts_) {
    low_parts_.emplace();
    for (size_t next = position; next < size(); ++next) {
      if (mips_is_lo16(type(next))) (*low_parts_)[relocs_[next].r_info].push_back(next);
    }
  }
  const std::vector<size_t> &candidates = (*low_parts_)[wanted];
  const auto next = std::ranges::lower_bound(candidates, position);
  return next != candidates.end() ? std::optional(*next) : std::nullopt;
}

std::optional<quv_signed_vma> mips_section_relocs::low_addend(size_t position, byte_span contents) {
  const auto low = find_low_part(position);
  if (!low) return std::nullopt;
  const reloc_howto_struct &howto = *elf_backend(input_).mips_rtype_to_howto(type(*low), false);
  const quv_vma offset = relocs_[*low].r_offset;
  if (!range_fits(offset, quv_get_reloc_size(&howto), contents.size())) return std::nullopt;
  return sign_extend(mips_read_field(input_, howto, &contents[offset]), 16);
}
