/*
 * Follows the values stored in the call-frame sections to find the operand of each
 * DW_CFA_advance_loc4 it can shorten. check_eh_frame picks the scan for the current section, and
 * see moves that scan from field to field, one value per call, so its state has to last between
 * calls. A constant operand is shortened on the spot. A difference of labels becomes an FT_CFA
 * frag, which the three relaxation functions size and fill in, with the frag's subtype as their
 * shared state.
 */
#include "dorp/debug/eh_frame.h"

#include <algorithm>

#include "dorp/directives/data.h"
#include "dorp/emit/fix.h"
#include "dorp/emit/frag.h"
#include "dorp/emit/section.h"
#include "dorp/expr/symbol.h"
#include "dorp/settings.h"
#include "dorp/target.h"
#include "formats/dwarf.h"
#include "pallum/byte_reader.h"

namespace {

constexpr int long_advance_size = 4;
/// An FT_CFA frag's subtype is the code alignment times this, plus the size of the operand.
constexpr unsigned subtype_radix = 8;
/// Enough of a CIE for all that comes before the code alignment factor.
constexpr size_t cie_prefix_size = 64;
constexpr uint8_t leb128_continues = 0x80;

struct advance_form {
  uint8_t opcode;
  int operand_size;
};

advance_form shortest_advance(uint64_t delta) {
  if (delta <= DW_CFA_OPERAND_MASK) return {static_cast<uint8_t>(DW_CFA_advance_loc | delta), 0};
  if (delta <= UINT8_MAX) return {DW_CFA_advance_loc1, 1};
  if (delta <= UINT16_MAX) return {DW_CFA_advance_loc2, 2};
  return {DW_CFA_advance_loc4, long_advance_size};
}

// Integer division drops the operand size from the subtype: 34 is alignment 4 with size 2, so a
// distance of 40 bytes gives 10 units.
uint64_t delta_of(const frag *fragment) {
  return resolve_symbol_value(fragment->fr_var_symbol) / (fragment->fr_subtype / subtype_radix);
}

struct cie_summary {
  unsigned code_alignment;  ///< zero if it is too large to be of interest
  bool has_augmentation_data;
};

/// The bytes at the start of a subsection, as far as they are in closed frags.
byte_vector leading_bytes(const frchain &chain) {
  byte_vector bytes;
  for (const frag *at = chain.frch_first_frag; at && bytes.size() < cie_prefix_size;
       at = at->fr_next) {
    bytes.insert(bytes.end(), at->fr_bytes,
                 at->fr_bytes + std::min<size_t>(at->fr_fixed_size, cie_prefix_size));
  }
  return bytes;
}

// A fixup tells how wide the pointer is. After the augmentation "eh" the pointer lies at 4 + 4 + 1
// + 3 = 12, so a fixup at 12 in the first frag matches. Without a match the width is taken to be
// four bytes.
size_t size_of_pointer_at(const frchain &chain, int64_t offset) {
  for (const fix *fixup = chain.frch_fixups.root; fixup; fixup = fixup->fx_next) {
    const std::optional<int64_t> base = frag_offset_fixed_p(chain.frch_first_frag, fixup->fx_frag);
    if (base == offset - fixup->fx_where) return fixup->fx_size;
  }
  return sizeof(uint32_t);
}

// Reads from the current section, so the frame section must be current. The result is empty for
// another id, a version other than 1, an unfamiliar augmentation or too few bytes.
std::optional<cie_summary> read_first_cie(uint32_t cie_id) {
  const frchain &chain = seg_info(now_seg)->si_frchains.begin()->second;
  const byte_vector bytes = leading_bytes(chain);
  byte_reader in(bytes, byte_order::big);
  in.skip(sizeof(uint32_t));
  if (in.u32() != cie_id || in.u8() != 1) return std::nullopt;

  const std::string_view augmentation = in.c_string();
  if (augmentation == "eh") {
    in.skip(size_of_pointer_at(chain, in.position()));
  } else if (!augmentation.empty() && !augmentation.starts_with('z')) {
    return std::nullopt;
  }
  const uint8_t code_alignment = in.u8();
  if (in.overran()) return std::nullopt;
  // A factor with the continuation bit set needs more than one byte. It becomes zero, for which
  // scaled_distance accepts nothing.
  return cie_summary{code_alignment & leb128_continues ? 0u : code_alignment,
                     augmentation.starts_with('z')};
}

/// Follows the fields of the entries of one section, a value at a time.
class eh_frame_scan {
public:
  explicit eh_frame_scan(uint32_t cie_id) : cie_id_(cie_id) {}

  bool see(const as_expression &value, int &size);

private:
  /// Named for what the next value is expected to be.
  enum class field {
    length,
    cie_pointer,
    start_address,
    address_range,
    augmentation_length,
    augmentation_data,
    instruction,
    advance_operand,
    unknown,  ///< until the entry ends
  };

  field after_length(const as_expression &value, int size);
  field after_address_range();
  field after_augmentation_length(const as_expression &value, int size);
  field after_augmentation_data(int size);
  field after_instruction_byte(const as_expression &value, int size);
  bool shorten_advance(const as_expression &value, int &size) const;
  as_symbol *scaled_distance(const as_expression &value) const;

  uint32_t cie_id_;
  field next_ = field::length;
  std::optional<cie_summary> cie_;
  // The label at the end of the current entry. It is set before next_ leaves field::length, so see
  // must test next_ first.
  const as_symbol *entry_end_ = nullptr;
  int64_t augmentation_left_ = 0;
  int augmentation_shift_ = 0;
  uint8_t *advance_opcode_ = nullptr;
};

bool eh_frame_scan::see(const as_expression &value, int &size) {
  // An entry ends when its end label is defined, not after a count of bytes. This also brings the
  // scan back from field::unknown.
  if (next_ != field::length && S_IS_DEFINED(entry_end_)) next_ = field::length;
  switch (next_) {
  case field::length: next_ = after_length(value, size); break;
  case field::cie_pointer: next_ = field::start_address; break;
  case field::start_address: next_ = field::address_range; break;
  case field::address_range: next_ = after_address_range(); break;
  case field::augmentation_length: next_ = after_augmentation_length(value, size); break;
  case field::augmentation_data: next_ = after_augmentation_data(size); break;
  case field::instruction: next_ = after_instruction_byte(value, size); break;
  case field::advance_operand:
    next_ = field::instruction;
    return size == long_advance_size && shorten_advance(value, size);
  case field::unknown: break;
  }
  return false;
}

// An entry is followed only if its length is a four-byte expression on a label still undefined, as
// in end - start. Otherwise the scan goes on waiting for a length.
eh_frame_scan::field eh_frame_scan::after_length(const as_expression &value, int size) {
  const bool names_end = value.X_op == as_operator::symbol || value.X_op == as_operator::subtract;
  if (size != sizeof(uint32_t) || !names_end || S_IS_DEFINED(value.X_add_symbol)) {
    return field::length;
  }
  entry_end_ = value.X_add_symbol;
  return field::cie_pointer;
}

eh_frame_scan::field eh_frame_scan::after_address_range() {
  // Once read, the first CIE serves the whole section. After a failure this entry is passed over
  // and the next one tries again.
  if (!cie_ && !(cie_ = read_first_cie(cie_id_))) return field::unknown;
  augmentation_left_ = augmentation_shift_ = 0;
  return cie_->has_augmentation_data ? field::augmentation_length : field::instruction;
}

eh_frame_scan::field eh_frame_scan::after_augmentation_length(const as_expression &value,
                                                              int size) {
  if (value.X_op != as_operator::constant) return field::unknown;
  if (size == eh_frame_leb128_size) {
    augmentation_left_ = value.X_add_number;
  } else if (size == 1 && augmentation_shift_ < 32) {
    // Each byte adds seven bits, lowest first: 0x84 and then 0x01 give 4 | 1 << 7, which is 132.
    augmentation_left_ |= (value.X_add_number & (leb128_continues - 1)) << augmentation_shift_;
    augmentation_shift_ += 7;
    if (value.X_add_number & leb128_continues) return field::augmentation_length;
  } else {
    return field::unknown;
  }
  return augmentation_left_ == 0 ? field::instruction : field::augmentation_data;
}

eh_frame_scan::field eh_frame_scan::after_augmentation_data(int size) {
  // A LEB128 number has no known width here, and a value larger than what is left would make the
  // count negative, so both give up on the entry.
  if (size == eh_frame_leb128_size || size > augmentation_left_) return field::unknown;
  augmentation_left_ -= size;
  return augmentation_left_ == 0 ? field::instruction : field::augmentation_data;
}

eh_frame_scan::field eh_frame_scan::after_instruction_byte(const as_expression &value, int size) {
  if (size != 1 || value.X_op != as_operator::constant ||
      value.X_add_number != DW_CFA_advance_loc4) {
    return field::instruction;
  }
  // Room is made first, so that the opcode, which the caller stores after this returns, lands at
  // the address taken here.
  frag_grow(1);
  advance_opcode_ = frag_now->fr_bytes + frag_now_fix();
  return field::advance_operand;
}

/// The distance in bytes, if the value is a difference of labels in units of the code alignment.
as_symbol *eh_frame_scan::scaled_distance(const as_expression &value) const {
  // The result is the undivided distance, because delta_of divides by the alignment itself. With
  // alignment 4, both (b - a) / 4 and (b - a) >> 2 yield b - a; with alignment 1, only a plain b -
  // a is accepted.
  const unsigned unit = cie_->code_alignment;
  if (value.X_op == as_operator::subtract) return unit == 1 ? make_expr_symbol(value) : nullptr;
  if (value.X_op != as_operator::divide && value.X_op != as_operator::rshift) return nullptr;
  if (unit < 2 || value.X_add_number != 0 ||
      value.X_add_symbol->sy_value.X_op != as_operator::subtract ||
      !symbol_constant_p(value.X_op_symbol)) {
    return nullptr;
  }
  const uint64_t scale = value.X_op_symbol->sy_value.X_add_number;
  const bool matches =
      value.X_op == as_operator::divide ? scale == unit : scale < 32 && 1u << scale == unit;
  return matches ? value.X_add_symbol : nullptr;
}

bool eh_frame_scan::shorten_advance(const as_expression &value, int &size) const {
  // A constant is in units already. For 20 the opcode holds it whole, and true keeps the caller
  // from storing an operand. For 300 the size drops to 2 and the caller still stores the value.
  if (value.X_op == as_operator::constant) {
    const advance_form form = shortest_advance(value.X_add_number);
    *advance_opcode_ = form.opcode;
    size = form.operand_size;
    return size == 0;
  }
  as_symbol *distance = scaled_distance(value);
  if (distance) emit_relaxed_cfa_advance(advance_opcode_, distance, cie_->code_alignment);
  return distance != nullptr;
}

// One scan for each section, so that the input can leave a section in the middle of an entry and
// come back.
eh_frame_scan eh_frame_data(0);
eh_frame_scan debug_frame_data(DW_CIE_ID);

eh_frame_scan *scan_for_current_section() {
  static const quv_section *section = nullptr;
  static eh_frame_scan *scan = nullptr;
  if (std::exchange(section, now_seg) == now_seg) return scan;
  const std::string_view name = now_seg->name;
  return scan = name == ".eh_frame"      ? &eh_frame_data
                : name == ".debug_frame" ? &debug_frame_data
                                         : nullptr;
}

}  // namespace

bool check_eh_frame(const as_expression &value, int &size) {
  eh_frame_scan *scan = flag_traditional_format ? nullptr : scan_for_current_section();
  return scan && scan->see(value, size);
}

void emit_relaxed_cfa_advance(uint8_t *opcode, as_symbol *distance, unsigned code_alignment) {
  frag_var(FT_CFA, long_advance_size, 0, code_alignment * subtype_radix, distance, 0, opcode);
}

void emit_cfa_advance(uint64_t delta) {
  const advance_form form = shortest_advance(delta);
  frag_append_1_char(form.opcode);
  if (form.operand_size != 0) emit_number(delta, form.operand_size);
}

int eh_frame_estimate_size_before_relax(frag *fragment) {
  const int size = shortest_advance(delta_of(fragment)).operand_size;
  // Replaces the size and keeps the alignment: 34 with a new size of 1 becomes 33.
  fragment->fr_subtype += size - fragment->fr_subtype % subtype_radix;
  return size;
}

int eh_frame_relax_frag(frag *fragment) {
  // Has to be read before the estimate overwrites it.
  const int old_size = fragment->fr_subtype % subtype_radix;
  return eh_frame_estimate_size_before_relax(fragment) - old_size;
}

void eh_frame_convert_frag(frag *fragment) {
  const uint64_t delta = delta_of(fragment);
  // The opcode follows from the delta but the size from the subtype, so the last relaxation pass
  // must have seen the same distance.
  const int size = fragment->fr_subtype % subtype_radix;
  *fragment->fr_opcode = shortest_advance(delta).opcode;
  if (size != 0) md_number_to_chars(fragment->fr_bytes + fragment->fr_fixed_size, delta, size);
  fragment->fr_fixed_size += size;
  frag_wane(fragment);
}
