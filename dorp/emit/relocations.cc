/*
 * Turns fixups and .reloc requests into patched bytes and relocation entries. The requests are
 * resolved first and stored by section; fixups are then pointed at section symbols where possible,
 * reduced to a value and applied, and those not done by then become relocations. Each stage works
 * on the same fix objects, with fx_done marking the ones that need nothing more. Symbols must be
 * marked as used in a relocation before the symbol table is chosen, and the table must be set
 * before relocations are installed.
 */
#include "dorp/emit/relocations.h"

#include <algorithm>
#include <unordered_map>

#include "dorp/emit/fix.h"
#include "dorp/emit/frag.h"
#include "dorp/emit/section.h"
#include "dorp/expr/symbol.h"
#include "dorp/notes.h"
#include "dorp/target.h"
#include "pallum/text.h"
#include "quv/core/quv.h"
#include "quv/mips/abi.h"

namespace {

// Relocations given by .reloc.

struct placed_reloc {
  arelent reloc;
  source_position origin;
};

// Filled by resolve_explicit_relocs and read by write_relocs. A section without requests has no
// entry.
std::unordered_map<const quv_section *, std::vector<placed_reloc>> explicit_relocs_by_section;

/// A symbol with a plain value, and an offset from it.
struct symbol_and_offset {
  as_symbol *symbol;
  uint64_t offset;
};

// With a = b + 4 and b = c + 8, asking for a gives c and 12. The value of c itself is not
// included, so a caller that wants an address has to add it. Registers and symbols without a
// constant value give nothing.
std::optional<symbol_and_offset> strip_equates(as_symbol *symbol) {
  resolve_symbol_value(symbol);
  uint64_t offset = 0;
  for (; symbol_equated_p(symbol); symbol = symbol->sy_value.X_add_symbol) {
    offset += symbol->sy_value.X_add_number;
  }
  if (!symbol_constant_p(symbol) || S_GET_SEGMENT(symbol) == reg_section) return std::nullopt;
  return symbol_and_offset{symbol, offset};
}

void resolve_explicit_reloc(const explicit_reloc &request) {
  const auto [file, line] = request.origin;
  const std::optional<symbol_and_offset> place = strip_equates(request.place);
  const bool is_placed =
      place && section_is_ordinary(S_GET_SEGMENT(place->symbol)) && !S_IS_COMMON(place->symbol);
  if (!is_placed) as_bad_where(file, line, _("invalid offset expression"));

  // A request that names no symbol is made against the absolute section. Place and target are both
  // checked before returning, so one request can yield two errors.
  const std::optional<symbol_and_offset> target =
      strip_equates(request.symbol ? request.symbol : section_symbol(absolute_section));
  if (!target) as_bad_where(file, line, _("invalid reloc expression"));
  if (!is_placed || !target) return;

  // Without the mark select_symbols could drop the symbol, and install would then refuse the
  // relocation.
  symbol_mark_used_in_reloc(target->symbol);
  const arelent reloc{symbol_reloc_reference(target->symbol),
                      S_GET_VALUE(place->symbol) + place->offset, request.addend + target->offset,
                      request.howto};
  explicit_relocs_by_section[S_GET_SEGMENT(place->symbol)].push_back({reloc, request.origin});
}

// Choosing the symbol of a fixup.

void follow_aliases(fix &fixup) {
  // Equated symbols and weak references are themselves kept out of the symbol table, so the fixup
  // must end up at what they stand for, with the offsets along the way added to its own.
  while (symbol_equated_reloc_p(fixup.fx_add_symbol) || fixup.fx_add_symbol->sy_weakrefr) {
    const as_expression &alias = fixup.fx_add_symbol->sy_value;
    fixup.fx_offset += alias.X_add_number;
    fixup.fx_add_symbol = alias.X_add_symbol;
  }
}

bool is_link_once(const quv_section *section) {
  return (section->flags & SEC_LINK_ONCE) ||
         std::string_view(section->name).starts_with(".gnu.linkonce");
}

// Relocating against the section lets the label itself stay out of the symbol table, but is
// possible only where section plus offset is sure to mean the same place after linking.
bool can_use_section_symbol(fix &fixup, const quv_section *referring) {
  as_symbol *symbol = fixup.fx_add_symbol;
  if (S_FORCE_RELOC(symbol, true) || !mips_fix_adjustable(&fixup) || symbol_section_p(symbol)) {
    return false;
  }
  const quv_section *section = S_GET_SEGMENT(symbol);
  if (section == absolute_section || (section->flags & SEC_THREAD_LOCAL)) return false;
  // The linker may take another file's copy of the section, or rearrange its entries.
  if (section != referring && is_link_once(section) && !S_IS_LOCAL(symbol)) return false;
  // Linkers move the entries of a mergeable section separately. A label at 16 with an offset of -4
  // would turn into section + 12, which lies in the entry before, so only a plain reference to the
  // label may be rewritten.
  return !(section->flags & SEC_MERGE) || (fixup.fx_offset == 0 && !fixup.fx_subtract_symbol);
}

void adjust_symbol(fix &fixup, const quv_section *section) {
  // Values and sections are read from here on, so both symbols have to be resolved first.
  resolve_symbol_value(fixup.fx_add_symbol);
  if (fixup.fx_subtract_symbol) resolve_symbol_value(fixup.fx_subtract_symbol);
  follow_aliases(fixup);

  as_symbol *symbol = fixup.fx_add_symbol;
  // Such a symbol never reaches the symbol table; its value becomes an offset from the common
  // symbol it belongs to.
  if (symbol->sy_mri_common) {
    fixup.fx_offset += S_GET_VALUE(symbol);
    fixup.fx_add_symbol = symbol->sy_value.X_add_symbol;
  } else if (S_GET_SEGMENT(symbol) == reg_section || S_GET_SEGMENT(symbol) == expr_section) {
    as_bad_where(fixup.fx_file, fixup.fx_line, "%s",
                 S_GET_SEGMENT(symbol) == reg_section ? _("register value used as expression")
                                                      : _("bad expression"));
    fixup.fx_add_symbol = nullptr;
    // Marked as done, so that after the error neither fix_segment's back end nor write_relocs
    // handles the fixup again.
    fixup.fx_done = true;
  } else if (can_use_section_symbol(fixup, section)) {
    // A reference to a label at 0x20 with an offset of 4 becomes section + 0x24.
    fixup.fx_offset += S_GET_VALUE(symbol);
    fixup.fx_add_symbol = section_symbol(S_GET_SEGMENT(symbol));
  }
}

// Applying a fixup.

quv_section *section_of_added_symbol(const fix &fixup) {
  // A fixup without an added symbol is a plain number and counts as absolute.
  return fixup.fx_add_symbol ? S_GET_SEGMENT(fixup.fx_add_symbol) : absolute_section;
}

void absorb_added_symbol(fix &fixup) {
  fixup.fx_offset += S_GET_VALUE(std::exchange(fixup.fx_add_symbol, nullptr));
}

/// The place-relative form of a data fixup's code, or none.
quv_reloc_code_real pc_relative_code(quv_reloc_code_real code) {
  switch (code) {
  case QUV_RELOC_8: return QUV_RELOC_8_PCREL;
  case QUV_RELOC_16: return QUV_RELOC_16_PCREL;
  case QUV_RELOC_32: return QUV_RELOC_32_PCREL;
  case QUV_RELOC_64: return QUV_RELOC_64_PCREL;
  default: return QUV_RELOC_UNUSED;
  }
}

/// A value less a label of the fixup's own section is the value relative to the fixup's place,
/// plus the distance from the label to the place: the relocation carries the first, the addend
/// the second. A number less a label leaves no symbol to relocate against.
bool make_place_relative(fix &fixup, as_symbol *subtracted, const quv_section *section) {
  const quv_reloc_code_real code = pc_relative_code(fixup.fx_reloc_code);
  if (fixup.fx_pcrel || code == QUV_RELOC_UNUSED || S_GET_SEGMENT(subtracted) != section ||
      section_of_added_symbol(fixup) == absolute_section) {
    return false;
  }
  // For x - L with L at 0x10 and the fixup at 0x18, the offset grows by 8, since x - L equals (x -
  // 0x18) + 8.
  const uint64_t place = fixup.fx_frag->fr_address + fixup.fx_where;
  fixup.fx_offset += place - S_GET_VALUE(subtracted);
  fixup.fx_reloc_code = code;
  fixup.fx_pcrel = true;
  fixup.fx_subtract_symbol = nullptr;
  return true;
}

// Tries three ways in turn: two symbols of one section leave a constant difference, a label of the
// fixup's own section makes it place-relative, and an absolute symbol is simply subtracted.
// Anything else is an error, except for the two GP-relative codes, which keep their subtracted
// symbol.
void absorb_subtracted_symbol(fix &fixup, const quv_section *current) {
  as_symbol *subtracted = fixup.fx_subtract_symbol;
  resolve_symbol_value(subtracted);
  const quv_section *section = S_GET_SEGMENT(subtracted);
  if (section == section_of_added_symbol(fixup) && section_is_ordinary(section) &&
      !mips_force_relocation(&fixup)) {
    // Only half of the difference; the subtraction at the end completes it. With the symbols at
    // 0x30 and 0x10 the offset gains 0x30 and then loses 0x10.
    absorb_added_symbol(fixup);
  } else if (make_place_relative(fixup, subtracted, current)) {
    return;
  } else if (section != absolute_section) {
    if (fixup.fx_reloc_code == QUV_RELOC_GPREL16 || fixup.fx_reloc_code == QUV_RELOC_GPREL32) {
      return;
    }
    as_bad_where(
        fixup.fx_file, fixup.fx_line, _("can't resolve `%s' {%s section} - `%s' {%s section}"),
        fixup.fx_add_symbol ? message_name(fixup.fx_add_symbol).c_str() : "0",
        section_of_added_symbol(fixup)->name, message_name(subtracted).c_str(), section->name);
    return;
  }
  fixup.fx_offset -= S_GET_VALUE(subtracted);
  fixup.fx_subtract_symbol = nullptr;
}

/// Drops the symbols whose contribution is known, and returns the value for the back end.
uint64_t reduce_fixup(fix &fixup, const quv_section *section) {
  // Goes first, because it may remove the added symbol or make the fixup place-relative, and the
  // tests below depend on both.
  if (fixup.fx_subtract_symbol) absorb_subtracted_symbol(fixup, section);

  if (fixup.fx_add_symbol) {
    const quv_section *target = S_GET_SEGMENT(fixup.fx_add_symbol);
    if (target == section && fixup.fx_pcrel && !mips_force_relocation(&fixup)) {
      // The base is taken while the fixup is still unchanged. A target at 0x120 and a base of
      // 0x104 give 0x1c, and with symbol and fx_pcrel cleared nothing is left for the linker to
      // adjust.
      const uint64_t base = md_pcrel_from(&fixup);
      absorb_added_symbol(fixup);
      fixup.fx_pcrel = false;
      return fixup.fx_offset - base;
    }
    if (target == absolute_section && !mips_force_relocation(&fixup)) absorb_added_symbol(fixup);
  }
  if (!fixup.fx_pcrel) return fixup.fx_offset;

  const uint64_t base = md_pcrel_from(&fixup);
  if (!fixup.fx_add_symbol && !fixup.fx_done) {
    // A place-relative reference to a plain number still depends on where the section ends up, so
    // it needs a relocation and hence a symbol.
    fixup.fx_add_symbol = section_symbol(absolute_section);
  }
  return fixup.fx_offset - base;
}

void check_overflow(const fix &fixup, int64_t value) {
  if (fixup.fx_no_overflow || fixup.fx_size == 0 || fixup.fx_size >= sizeof value) return;
  // Shifts out the bits that fit, leaving 0 or -1 for a good value. In a signed 2-byte field the
  // shift is 15, so 0x7fff and -0x8000 pass and 0x8000 leaves 1. Unsigned, the shift is 16: 0xffff
  // passes, and so does -1. Fields of 8 bytes were let through above, where an unsigned shift
  // would span the whole value.
  const int64_t excess = value >> (8 * fixup.fx_size - (fixup.fx_signed ? 1 : 0));
  if (excess == 0 || excess == -1) return;
  as_bad_where(fixup.fx_file, fixup.fx_line, _("value of %s too large for field of %d bytes at %s"),
               std::to_string(value).c_str(), fixup.fx_size,
               std::to_string(fixup.fx_frag->fr_address + fixup.fx_where).c_str());
}

bool is_faulty(const as_symbol *symbol) { return symbol && symbol->sy_faulty; }

void apply_fixup(fix &fixup, quv_section *section) {
  // Must be read before reduce_fixup, which may clear either symbol. A fixup with a faulty symbol
  // then gets no overflow message on top.
  fixup.fx_reported = is_faulty(fixup.fx_add_symbol) || is_faulty(fixup.fx_subtract_symbol);
  uint64_t value = reduce_fixup(fixup, section);

  // The target has no relocation for a single byte, so its back end ignores such a fixup.
  if (fixup.fx_reloc_code == QUV_RELOC_8 && !fixup.fx_add_symbol) {
    fixup.fx_frag->fr_bytes[fixup.fx_where] = static_cast<uint8_t>(value);
    fixup.fx_done = true;
  }
  if (!fixup.fx_done) md_apply_fix(&fixup, value, section);

  if (!fixup.fx_done) {
    // Whatever is not done by now becomes a relocation, which has to have a symbol; a plain number
    // uses the absolute section's.
    if (!fixup.fx_add_symbol) fixup.fx_add_symbol = section_symbol(absolute_section);
    symbol_mark_used_in_reloc(fixup.fx_add_symbol);
    if (fixup.fx_subtract_symbol) symbol_mark_used_in_reloc(fixup.fx_subtract_symbol);
  }
  if (!fixup.fx_reported) check_overflow(fixup, value);
}

// Writing relocations.

class relocation_writer {
public:
  explicit relocation_writer(quv_section *section) : section_(section) {}

  void add_fixups();
  void add_explicit(std::span<const placed_reloc> requests);
  void finish();

private:
  void install(const arelent &prototype, frag *fragment, source_position origin);

  quv_section *section_;
  // Pointers to entries allocated from `notes`, so the entries do not go away with this writer.
  std::vector<arelent *> relocations_;
};

void relocation_writer::add_fixups() {
  for (fix *fixup = seg_info(section_)->si_fix_root; fixup; fixup = fixup->fx_next) {
    if (fixup->fx_done) continue;
    // The field must lie in the fixed part, since those are the only bytes install() passes on for
    // patching.
    if (fixup->fx_where + fixup->fx_size > fixup->fx_frag->fr_fixed_size) {
      as_bad_where(fixup->fx_file, fixup->fx_line,
                   _("internal error: fixup not contained within frag"));
    } else if (const std::optional<arelent> reloc = tc_gen_reloc(section_, fixup)) {
      install(*reloc, fixup->fx_frag, {fixup->fx_file, fixup->fx_line});
    }
  }
}

void relocation_writer::add_explicit(std::span<const placed_reloc> requests) {
  std::vector<frag *> frags;
  for (frag *at = seg_info(section_)->si_first_frag; at; at = at->fr_next) frags.push_back(at);

  // Finds the first frag whose fixed part ends beyond the address, which relies on addresses
  // ascending along the list. Take one frag at 0 with 8 fixed bytes and another at 16 with 4:
  // address 17 falls in the second, while for 10 the search also stops at the second, which starts
  // too late, so the request is refused as lying in padding.
  for (const auto &[reloc, origin] : requests) {
    const auto holder = std::ranges::partition_point(
        frags, [&](const frag *at) { return at->fr_address + at->fr_fixed_size <= reloc.address; });
    if (holder != frags.end() && (*holder)->fr_address <= reloc.address) {
      install(reloc, *holder, origin);
    } else {
      as_bad_where(origin.file, origin.line, _("reloc not within (fixed part of) section"));
    }
  }
}

void relocation_writer::install(const arelent &prototype, frag *fragment, source_position origin) {
  const quv_symbol *symbol = *prototype.sym_ptr_ptr;
  const bool is_absolute_zero =
      (symbol->flags & QSF_SECTION_SYM) && symbol->section == absolute_section;
  // A symbol without QSF_KEEP did not make it into the table, so no relocation could refer to it.
  // The absolute section's symbol is exempt.
  if (!(symbol->flags & QSF_KEEP) && !is_absolute_zero) {
    return as_bad_where(origin.file, origin.line, _("redefined symbol cannot be used on reloc"));
  }

  arelent *reloc = relocations_.emplace_back(notes.make<arelent>(prototype));
  const char *message = nullptr;
  const std::span bytes(fragment->fr_bytes, fragment->fr_fixed_size);
  switch (const quv_reloc_status status = quv_install_relocation(
              stdoutput, reloc, bytes, fragment->fr_address, section_, &message)) {
  case quv_reloc_ok: return;
  case quv_reloc_overflow: return as_bad_where(origin.file, origin.line, _("relocation overflow"));
  case quv_reloc_outofrange:
    return as_bad_where(origin.file, origin.line, _("relocation out of range"));
  default:
    as_fatal(_("%s:%u: bad return from quv_install_relocation: %x"), origin.file, origin.line,
             status);
  }
}

void relocation_writer::finish() {
  // Returning early leaves SEC_RELOC clear, as size_seg set it.
  if (relocations_.empty()) return;
  // A high half depends on the carry from its low half, so this waits until fixups and explicit
  // requests have both been installed.
  _quv_mips_elf_finish_high_parts(section_);
  section_->flags |= SEC_RELOC;
  quv_set_reloc(stdoutput, section_, relocations_);
}

}  // namespace

void resolve_explicit_relocs() {
  for (const explicit_reloc &request : reloc_list) resolve_explicit_reloc(request);
}

void adjust_reloc_syms(quv_section *section) {
  for (fix *fixup = seg_info(section)->si_fix_root; fixup; fixup = fixup->fx_next) {
    // Fixups that are done or have no added symbol have nothing to redirect.
    if (!fixup->fx_done && fixup->fx_add_symbol) adjust_symbol(*fixup, section);
  }
}

void fix_segment(quv_section *section) {
  subseg_change(section, 0);
  for (fix *fixup = seg_info(section)->si_fix_root; fixup; fixup = fixup->fx_next) {
    apply_fixup(*fixup, section);
  }
}

void write_relocs(quv_section *section) {
  relocation_writer writer(section);
  writer.add_fixups();
  // Looked up with find(), so that sections without requests do not gain an empty entry.
  const auto requests = explicit_relocs_by_section.find(section);
  if (requests != explicit_relocs_by_section.end()) writer.add_explicit(requests->second);
  writer.finish();
}
