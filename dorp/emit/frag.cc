#include "dorp/emit/frag.h"

#include <algorithm>

#include "dorp/emit/listing.h"
#include "dorp/emit/section.h"
#include "dorp/expr/symbol.h"
#include "dorp/input/source.h"
#include "dorp/notes.h"
#include "dorp/target.h"

namespace {

// Blocks start small, since a source may have thousands of tiny sections.
constexpr size_t first_block_size = 1024;
constexpr size_t largest_block_size = 65536;

/// An alignment in code may need a byte of padding before its pattern of two.
constexpr size_t code_alignment_reserve = 3;

void add_block(frchain &chain, size_t needed) {
  chain.frch_block_size =
      std::clamp(2 * chain.frch_block_size, first_block_size, largest_block_size);
  const std::span<uint8_t> block =
      notes.make_array<uint8_t>(std::max(chain.frch_block_size, needed));
  chain.frch_next_free = block.data();
  chain.frch_block_end = block.data() + block.size();
}

void note_position(frag *fragment) {
  const source_position where = as_where();
  fragment->fr_file = where.file;
  fragment->fr_line = where.line;
}

frag *start_frag(frchain &chain) {
  frag *fragment = notes.make<frag>();
  fragment->fr_bytes = chain.frch_next_free;
  fragment->fr_anchor = fragment;
  chain.frch_last_frag = fragment;
  return fragment;
}

uint8_t *take_bytes(size_t size) {
  if (size > frag_room()) frag_grow(size);
  return std::exchange(frchain_now->frch_next_free, frchain_now->frch_next_free + size);
}

void leave_place_without_bytes() {
  if (now_seg == absolute_section) {
    as_bad(_("attempt to allocate data in absolute section"));
    subseg_set(text_section, 0);
  } else {
    as_bad(_("attempt to allocate data in common section"));
    mri_common_symbol = nullptr;
  }
}

}  // namespace

void frag_begin_chain(frchain &chain) {
  add_block(chain, 0);
  chain.frch_first_frag = start_frag(chain);
}

uint64_t frag_now_fix() {
  if (now_seg == absolute_section) return abs_section_offset;
  return frchain_now->frch_next_free - frag_now->fr_bytes;
}

size_t frag_room() { return frchain_now->frch_block_end - frchain_now->frch_next_free; }

void frag_grow(size_t size) {
  if (size <= frag_room()) return;
  if (size > PTRDIFF_MAX) as_fatal(_("can't extend frag %u chars"), static_cast<unsigned>(size));
  frag_close();
  add_block(*frchain_now, size);
  frag_now->fr_bytes = frchain_now->frch_next_free;
}

uint8_t *frag_more(size_t size) {
  if (now_seg == absolute_section || mri_common_symbol) leave_place_without_bytes();
  return take_bytes(size);
}

void frag_append(std::span<const uint8_t> bytes) {
  std::ranges::copy(bytes, frag_more(bytes.size()));
}

void frag_append_1_char(uint8_t byte) { *frag_more(1) = byte; }

void frag_new(size_t reserved) {
  frag *closed = frag_now;
  AS_ASSERT(closed->fr_type != FT_DUMMY);
  closed->fr_fixed_size = frchain_now->frch_next_free - closed->fr_bytes - reserved;

  frag_now = closed->fr_next = start_frag(*frchain_now);
  frag_now->fr_listing_line = listing_tail;
  note_position(frag_now);
  if (closed->fr_type == FT_FILL) {
    frag_now->fr_anchor = closed->fr_anchor;
    frag_now->fr_anchor_distance = closed->fr_anchor_distance + frag_fill_size(closed);
  }
}

void frag_wane(frag *fragment) {
  fragment->fr_type = FT_FILL;
  fragment->fr_var_offset = 0;
  fragment->fr_var_size = 0;
}

void frag_close() {
  frag_wane(frag_now);
  frag_new(0);
}

void frag_shrink(frag *fragment, int64_t size) {
  fragment->fr_fixed_size -= size;
  for (frag *later = fragment->fr_next; later && later->fr_anchor == fragment->fr_anchor;
       later = later->fr_next) {
    later->fr_anchor_distance -= size;
  }
}

uint8_t *frag_var(frag_type type, size_t reserved, int64_t var_size, uint32_t subtype,
                  as_symbol *symbol, int64_t offset, uint8_t *opcode) {
  take_bytes(reserved);
  return frag_variant(type, reserved, var_size, subtype, symbol, offset, opcode);
}

uint8_t *frag_variant(frag_type type, size_t reserved, int64_t var_size, uint32_t subtype,
                      as_symbol *symbol, int64_t offset, uint8_t *opcode) {
  frag_now->fr_type = type;
  frag_now->fr_var_size = var_size;
  frag_now->fr_subtype = subtype;
  frag_now->fr_var_symbol = symbol;
  frag_now->fr_var_offset = offset;
  frag_now->fr_opcode = opcode;
  note_position(frag_now);
  frag_new(reserved);
  return frchain_now->frch_next_free - reserved;
}

void frag_align(int power, uint8_t fill, int max_skip) {
  frag_align_pattern(power, {&fill, 1}, max_skip);
}

void frag_align_pattern(int power, std::span<const uint8_t> pattern, int max_skip) {
  if (now_seg == absolute_section) {
    abs_section_offset += alignment_padding(abs_section_offset, power, max_skip);
    return;
  }
  std::ranges::copy(pattern, frag_var(FT_ALIGN, pattern.size(), pattern.size(), max_skip, nullptr,
                                      power, nullptr));
}

void frag_align_code(int power, int max_skip) {
  *frag_var(FT_ALIGN_CODE, code_alignment_reserve, 1, max_skip, nullptr, power, nullptr) =
      mips_nop_opcode();
}

uint64_t alignment_padding(uint64_t address, int power, uint32_t max_skip) {
  const uint64_t padding = -address & low_bits_mask(power);
  return max_skip != 0 && padding > max_skip ? 0 : padding;
}

std::optional<int64_t> frag_offset_fixed_p(const frag *from, const frag *to) {
  if (from == to) return 0;
  if (!from->fr_anchor || from->fr_anchor != to->fr_anchor) return std::nullopt;
  return to->fr_anchor_distance - from->fr_anchor_distance;
}
