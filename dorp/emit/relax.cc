/*
 * Computes a stable layout for all sections and then freezes it. relax_sections makes sweeps over
 * the sections, and in each sweep a new section_relaxer guesses sizes and repeats passes until no
 * frag of its section changes size. Sweeps go on until no section reports a moved frag, since a
 * symbol in one section may size a frag in another; what lasts between sweeps is kept in the frags
 * themselves. Afterwards size_seg rewrites each section's frags as plain fills, whose addresses
 * must still match the sizes found here.
 */
#include "dorp/emit/relax.h"

#include <algorithm>

#include "dorp/debug/dwarf_line.h"
#include "dorp/debug/eh_frame.h"
#include "dorp/emit/frag.h"
#include "dorp/emit/section.h"
#include "dorp/expr/symbol.h"
#include "dorp/notes.h"
#include "dorp/target.h"
#include "pallum/leb128.h"
#include "quv/core/quv.h"

namespace {

/// Before this sweep, symbols of other sections may have provisional values that look like faults.
constexpr unsigned first_trusted_sweep = 2;

/// A layout that converges does so in a few rounds for each thing that can move.
uint64_t round_limit(uint64_t movable) { return std::min(movable * movable, 1000 + 16 * movable); }

[[noreturn]] void report_endless_relaxation(const quv_section *section) {
  as_fatal(_("Infinite loop encountered whilst attempting to compute the addresses of symbols in "
             "section %s"),
           section->name);
}

// For an alignment frag fr_var_offset is the exponent of the alignment, not a size. The address is
// a parameter so that alignment_growth can ask about the place before and after a move.
uint64_t padding_at(const frag *alignment, uint64_t frag_address) {
  return alignment_padding(frag_address + alignment->fr_fixed_size, alignment->fr_var_offset,
                           alignment->fr_subtype);
}

leb128 current_leb128(const frag *fragment) {
  return leb128(resolve_symbol_value(fragment->fr_var_symbol), fragment->fr_subtype != 0);
}

/// Notices a LEB128 number and an alignment after it that keep undoing each other's growth.
class oscillation_guard {
public:
  // Expects the stretch with this growth already included. Say a number grows by a byte (one
  // event) and the following alignment gives up a byte, bringing the stretch back to 0 (two
  // events). Growth of another kind, or an alignment that does not cancel the stretch, starts the
  // count afresh.
  void note_growth(frag_type type, uint64_t stretch) {
    if (type == FT_LEB128 || (type == FT_ALIGN && leb128_pending() && stretch == 0)) {
      ++events_;
    } else {
      *this = {};
    }
  }

  void end_pass(uint64_t stretch) {
    // Counts a pass in which sizes changed but the end of the section stayed put. Two of these in
    // a row, followed by yet another change of a number, make is_oscillating() true.
    if (stretch == 0 && events_ != 0 && !leb128_pending()) {
      ++cancelled_passes_;
    } else {
      *this = {};
    }
  }

  bool is_oscillating() const { return leb128_pending() && cancelled_passes_ >= 2; }

private:
  // Events come in pairs of number and alignment, so an odd count means a number has changed and
  // no alignment has made up for it yet.
  bool leb128_pending() const { return events_ % 2 != 0; }

  unsigned events_ = 0;
  unsigned cancelled_passes_ = 0;
};

/// One section in one sweep. Addresses are unsigned and a shrinkage is a growth that wraps.
class section_relaxer {
public:
  section_relaxer(quv_section *section, unsigned sweep)
      : section_(section), first_(seg_info(section)->si_first_frag), sweep_(sweep) {}

  /// Returns whether another sweep is needed.
  bool relax() {
    subseg_change(section_, 0);
    // For 10 frags the limit is min(100, 1160) = 100 growing passes, for 100 frags min(10000,
    // 2600) = 2600.
    uint64_t passes_left = round_limit(assign_first_guesses());
    while (grow_frags()) {
      if (passes_left-- == 0) report_endless_relaxation(section_);
    }
    // record_addresses() has to stand on the left: behind a true flag it would be skipped, and the
    // next sweep would compare against stale addresses.
    return record_addresses() || wants_another_sweep_;
  }

private:
  uint64_t assign_first_guesses();
  uint64_t first_guess(frag *fragment);
  bool grow_frags();
  uint64_t growth(frag *fragment);
  uint64_t alignment_growth(frag *fragment);
  uint64_t origin_growth(frag *fragment);
  uint64_t space_growth(frag *fragment);
  uint64_t insert_extra_padding(frag *alignment, uint64_t growth);
  bool is_too_early_to_complain();
  bool record_addresses();

  /// The size of the variable part before this pass.
  uint64_t previous_size(const frag *fragment) const {
    // The current frag has already been moved by the stretch and the next one has not, so the
    // stretch is added to level them. With the next frag at 112, a stretch of 6, this frag now at
    // 106 and 4 fixed bytes, the size is 112 + 6 - 106 - 4 = 8. The frag must have a successor.
    return fragment->fr_next->fr_address + stretch_ - fragment->fr_address -
           fragment->fr_fixed_size;
  }

  quv_section *section_;
  frag *first_;
  unsigned sweep_;
  uint64_t stretch_ = 0;  ///< how much the frags before the current one have grown in this pass
  oscillation_guard guard_;
  // Set when a fault was passed over because the sweep was too early to judge it.
  bool wants_another_sweep_ = false;
};

/// Returns the number of frags.
uint64_t section_relaxer::assign_first_guesses() {
  uint64_t count = 0;
  uint64_t address = 0;
  for (frag *fragment = first_; fragment; fragment = fragment->fr_next, ++count) {
    fragment->fr_relax_marker = false;
    fragment->fr_address = address;
    address += fragment->fr_fixed_size;
    address += first_guess(fragment);
  }
  return count;
}

// Returns the variable part only, as the caller has added the fixed part. The frag's address must
// be set already, because padding depends on it.
uint64_t section_relaxer::first_guess(frag *fragment) {
  switch (fragment->fr_type) {
  case FT_FILL: return frag_fill_size(fragment) - fragment->fr_fixed_size;
  case FT_ALIGN:
  case FT_ALIGN_CODE:
  case FT_ALIGN_TEST: return padding_at(fragment, fragment->fr_address);
  case FT_ORG:
  case FT_SPACE: return 0;
  case FT_MACHINE:
    if (fragment->fr_var_symbol) resolve_symbol_value(fragment->fr_var_symbol);
    return md_estimate_size_before_relax(fragment, section_);
  // Even the smallest number takes one byte. From here until conversion, fr_var_offset holds the
  // number's current length.
  case FT_LEB128: return fragment->fr_var_offset = 1;
  case FT_CFA: return eh_frame_estimate_size_before_relax(fragment);
  case FT_DWARF_LINE: return dwarf2dbg_estimate_size_before_relax(fragment);
  default: AS_BAD_CASE(fragment->fr_type);
  }
}

/// One pass over the frags. Returns whether any changed its size.
bool section_relaxer::grow_frags() {
  bool changed = false;
  stretch_ = 0;
  for (frag *fragment = first_; fragment; fragment = fragment->fr_next) {
    // All markers start out false and flip on each visit, so during a pass the frags already
    // visited differ from those still to come.
    fragment->fr_relax_marker = !fragment->fr_relax_marker;
    // The address is brought up to date before growth() looks at it; frags further on still have
    // their addresses from the previous pass.
    fragment->fr_address += stretch_;
    if (const uint64_t grown = growth(fragment)) {
      stretch_ += grown;
      // Set even if later growths cancel this one, because frags in between have moved and need
      // another pass.
      changed = true;
      guard_.note_growth(fragment->fr_type, stretch_);
    }
  }
  guard_.end_pass(stretch_);
  return changed;
}

uint64_t section_relaxer::growth(frag *fragment) {
  switch (fragment->fr_type) {
  case FT_FILL: return 0;
  case FT_ALIGN:
  case FT_ALIGN_CODE:
  case FT_ALIGN_TEST: return alignment_growth(fragment);
  case FT_ORG: return origin_growth(fragment);
  case FT_SPACE: return space_growth(fragment);
  case FT_MACHINE: return mips_relax_frag(section_, fragment, stretch_);
  case FT_LEB128: {
    const int64_t size = current_leb128(fragment).size();
    // New length minus old, so going from one byte to two returns 1 and going back returns a
    // wrapped -1.
    return size - std::exchange(fragment->fr_var_offset, size);
  }
  case FT_CFA: return eh_frame_relax_frag(fragment);
  case FT_DWARF_LINE: return dwarf2dbg_relax_frag(fragment);
  default: AS_BAD_CASE(fragment->fr_type);
  }
}

uint64_t section_relaxer::alignment_growth(frag *fragment) {
  // Compares the padding at the new address with that at the address before this pass. With an
  // alignment of 8 and a fixed part whose end moves from 13 to 15, padding falls from 3 to 1; the
  // growth of -2 absorbs the stretch of 2.
  const uint64_t grown = padding_at(fragment, fragment->fr_address) -
                         padding_at(fragment, fragment->fr_address - stretch_);
  // Padding is normally free to shrink; only during an oscillation is the shrinkage outweighed by
  // extra bytes.
  if (static_cast<int64_t>(grown) >= 0 || !guard_.is_oscillating()) return grown;
  return insert_extra_padding(fragment, grown);
}

/// Adds a whole unit of alignment after the frag, which takes the number that caused the
/// oscillation clear of the boundary between two sizes. Returns the growth with it.
uint64_t section_relaxer::insert_extra_padding(frag *alignment, uint64_t grown) {
  const uint64_t unit = uint64_t{1} << alignment->fr_var_offset;
  frag *extra = notes.make<frag>(*alignment);
  extra->fr_type = FT_FILL;
  // The copy shares the alignment's bytes, so its pointer is moved past the fixed ones to the fill
  // pattern as their count drops to zero.
  extra->fr_bytes += std::exchange(extra->fr_fixed_size, 0);
  // A unit of 8 takes a 4-byte pattern twice, but a 3-byte pattern does not divide it, so single
  // bytes are used instead.
  if (unit % extra->fr_var_size != 0) extra->fr_var_size = 1;
  extra->fr_var_offset = unit / extra->fr_var_size;
  if (alignment->fr_type == FT_ALIGN_CODE) extra->fr_bytes = notes.make<uint8_t>();

  // The pass is yet to visit the new frag, and will move it by the whole stretch.
  extra->fr_address = alignment->fr_next->fr_address - unit;
  extra->fr_relax_marker = !alignment->fr_relax_marker;
  alignment->fr_next = extra;
  // With a growth of -1 and a unit of 8 the stretch rises by 7. Added to the new frag's address,
  // which was set back by a unit, it puts that frag exactly at the end of the shrunken padding.
  return grown + unit;
}

// Also requests another sweep, so a fault ignored in sweep 0 or 1 is sure to be looked at again.
bool section_relaxer::is_too_early_to_complain() {
  wants_another_sweep_ |= sweep_ < first_trusted_sweep;
  return sweep_ < first_trusted_sweep;
}

uint64_t section_relaxer::origin_growth(frag *fragment) {
  uint64_t target = fragment->fr_var_offset;
  if (fragment->fr_var_symbol) target += resolve_symbol_value(fragment->fr_var_symbol);
  // A target of 0x140 for a frag at 0x100 with 0x10 fixed bytes needs 0x30 more. A target behind
  // the fixed part wraps and shows up as negative.
  const uint64_t size = target - fragment->fr_address - fragment->fr_fixed_size;
  if (static_cast<int64_t>(size) >= 0) return size - previous_size(fragment);
  if (is_too_early_to_complain()) return 0;

  as_bad_where(fragment->fr_file, fragment->fr_line, _("attempt to move .org backwards"));
  // As a fill the frag never grows again, so the error is reported once and the layout can still
  // settle.
  fragment->fr_type = FT_FILL;
  fragment->fr_var_offset = previous_size(fragment);
  return 0;
}

uint64_t section_relaxer::space_growth(frag *fragment) {
  if (!fragment->fr_var_symbol) return 0;
  const int64_t size = resolve_symbol_value(fragment->fr_var_symbol);
  if (S_GET_SEGMENT(fragment->fr_var_symbol) != absolute_section) {
    as_bad_where(fragment->fr_file, fragment->fr_line, _(".space specifies non-absolute value"));
  } else if (size >= 0) {
    return size - previous_size(fragment);
  } else if (is_too_early_to_complain()) {
    return 0;
  } else {
    as_warn_where(fragment->fr_file, fragment->fr_line,
                  _(".space or .fill with negative value, ignored"));
  }
  // Without its symbol the frag keeps the size it has and returns early from now on, which also
  // keeps the message from being repeated.
  fragment->fr_var_symbol = nullptr;
  return 0;
}

/// Returns whether any frag has moved since the previous sweep.
bool section_relaxer::record_addresses() {
  bool moved = false;
  for (frag *fragment = first_; fragment; fragment = fragment->fr_next) {
    // Stores the new address and compares it with the old one. `|=` does not short-circuit, so
    // every frag is recorded even after one has moved.
    moved |= std::exchange(fragment->fr_last_address, fragment->fr_address) != fragment->fr_address;
  }
  return moved;
}

// Conversion to plain fills.

void convert_padding(frag *fragment) {
  mips_handle_align(fragment);
  // Measured after mips_handle_align, so that the fixed part is taken as that call leaves it.
  int64_t size = fragment->fr_next->fr_address - fragment->fr_address - fragment->fr_fixed_size;
  if (size < 0) {
    as_bad_where(fragment->fr_file, fragment->fr_line, _("attempt to .org/.space backwards? (%ld)"),
                 size / fragment->fr_var_size);
    size = 0;
  } else if (size % fragment->fr_var_size != 0) {
    as_bad_where(fragment->fr_file, fragment->fr_line,
                 _("alignment padding (%lu bytes) not a multiple of %ld"), size,
                 fragment->fr_var_size);
    // Ten bytes cannot be filled with a 4-byte pattern; after the error they become ten
    // repetitions of one byte, so that the fill still reaches the next frag.
    fragment->fr_var_size = 1;
  }
  fragment->fr_type = FT_FILL;
  fragment->fr_var_offset = size / fragment->fr_var_size;
}

void convert_leb128(frag *fragment) {
  const leb128 number = current_leb128(fragment);
  if (!S_IS_DEFINED(fragment->fr_var_symbol)) {
    as_bad_where(fragment->fr_file, fragment->fr_line, _("LEB128 operand is not defined"));
  }
  // The bytes go right behind the fixed part, which then grows by the length found during
  // relaxation. The two lengths agree only as long as the symbol's value has not changed since.
  std::ranges::copy(number.bytes(), fragment->fr_bytes + fragment->fr_fixed_size);
  fragment->fr_fixed_size += fragment->fr_var_offset;
  fragment->fr_var_symbol = nullptr;
  frag_wane(fragment);
}

void convert_to_fill(frag *fragment, quv_section *section) {
  switch (fragment->fr_type) {
  case FT_FILL: return;
  case FT_ALIGN:
  case FT_ALIGN_CODE:
  case FT_ALIGN_TEST:
  case FT_ORG:
  case FT_SPACE: return convert_padding(fragment);
  case FT_LEB128: return convert_leb128(fragment);
  case FT_CFA: return eh_frame_convert_frag(fragment);
  case FT_DWARF_LINE: return dwarf2dbg_convert_frag(fragment);
  case FT_MACHINE:
    md_convert_frag(stdoutput, section, fragment);
    // The conversion must have made the whole frag fixed, ending exactly where relaxation placed
    // the next one.
    AS_ASSERT(fragment->fr_address + fragment->fr_fixed_size == fragment->fr_next->fr_address);
    return frag_wane(fragment);
  default: AS_BAD_CASE(fragment->fr_type);
  }
}

/// Stops a run whose section could not be described in the object file.
void check_size(const quv_section *section, const frag *fill) {
  const uint64_t limit = quv_get_arch_size(stdoutput) == 32 ? UINT32_MAX : INT64_MAX;
  // Dividing the limit avoids an overflow in count times size: with 32-bit addresses and a 4-byte
  // pattern, more than 0x3fffffff repetitions are refused. The cast makes a negative count
  // enormous, so it is refused too.
  if (fill->fr_address > limit ||
      (fill->fr_var_size != 0 &&
       static_cast<uint64_t>(fill->fr_var_offset) > limit / fill->fr_var_size)) {
    as_fatal(_("section %s is too large"), section->name);
  }
}

}  // namespace

void relax_sections() {
  const uint64_t sweep_limit = round_limit(first_trusted_sweep + 30 + stdoutput->section_count);
  for (unsigned sweep = 0;; ++sweep) {
    const quv_section *unsettled = nullptr;
    // Every section is relaxed in each sweep, even after one has proved unsettled; the last such
    // section is the one named if the limit is reached.
    for (quv_section *section : quv_sections(stdoutput)) {
      if (seg_info(section) && section_relaxer(section, sweep).relax()) unsettled = section;
    }
    if (!unsettled) return;
    if (sweep == sweep_limit) report_endless_relaxation(unsettled);
  }
}

void size_seg(quv_section *section) {
  subseg_change(section, 0);
  const segment_info &info = *seg_info(section);
  uint64_t size = 0;
  for (frag *fragment = info.si_first_frag; fragment; fragment = fragment->fr_next) {
    convert_to_fill(fragment, section);
    // Has to follow the conversion, since only in a fill is fr_var_offset a repeat count.
    check_size(section, fragment);
    // Earlier variable parts are covered by the addresses, but one in the last frag would not be
    // counted.
    size = fragment->fr_address + fragment->fr_fixed_size;
  }
  // The frags are empty but the section was given a size and contents elsewhere, so both are kept.
  // write_contents leaves such a section alone as well.
  if (size == 0 && section->size != 0 && (section->flags & SEC_HAS_CONTENTS)) return;

  if (size != 0 && !info.si_bss) section->flags |= SEC_HAS_CONTENTS;
  // relocation_writer::finish sets the flag again if the section really gets relocations.
  section->flags &= ~SEC_RELOC;
  section->size = md_section_align(section, size);
}
