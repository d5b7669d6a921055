/*
 * Keeps the current place of assembly: a section, a subsection number, and the frag chain and frag
 * that go with them. subsegs_begin comes first, once stdoutput is set; after that subseg_set moves
 * the place, making the section's data and the subsection's chain when they are first needed. That
 * data hangs from the section's userdata, so queries such as seg_not_empty_p must allow for its
 * absence.
 */
#include "dorp/emit/section.h"

#include <algorithm>

#include "dorp/emit/frag.h"
#include "dorp/expr/symbol.h"
#include "dorp/notes.h"
#include "quv/core/quv.h"

namespace {

segment_info &ensure_segment_info(quv_section *section) {
  if (!section->userdata) {
    section->userdata = notes.make<segment_info>();
    section->output_section = section;
  }
  return *seg_info(section);
}

quv_section *make_standard_section(const char *name, flagword flags) {
  quv_section *section = subseg_new(name, 0);
  section->flags = flags & stdoutput->xvec->section_flags;
  return section;
}

/// A section that only classifies symbols, and belongs to no file.
quv_section *make_pseudo_section(const char *name) {
  quv_section *section = notes.make<quv_section>();
  section->name = name;
  return section;
}

/// The symbol that is to stand for the section: one of its name that is free, or else a new one.
as_symbol *claim_section_symbol(quv_section *section) {
  if (symbol_table_frozen) return symbol_create(section->name, section, 0, &zero_address_frag);

  as_symbol *symbol = symbol_find(section->name);
  // An undefined symbol left by earlier references is taken over, so that they come to mean the
  // section. One that is defined or equated keeps its meaning, and the section gets another symbol
  // of the same name.
  if (!symbol || S_IS_DEFINED(symbol) || symbol_equated_p(symbol)) {
    return symbol_new(section->name, section, 0, &zero_address_frag);
  }
  S_SET_SEGMENT(symbol, section);
  symbol_set_frag(symbol, &zero_address_frag);
  return symbol;
}

bool has_bytes(const frchain &chain) {
  for (const frag *fragment = chain.frch_first_frag; fragment; fragment = fragment->fr_next) {
    if (fragment->fr_fixed_size != 0) return true;
  }
  // The last frag may still be growing, so its bytes are found by comparing its start with the
  // free space. The chain must have a frag.
  return chain.frch_next_free != chain.frch_last_frag->fr_bytes;
}

}  // namespace

void subsegs_begin() {
  absolute_section = &quv_abs_section;
  undefined_section = &quv_und_section;
  common_section = &quv_com_section;
  reg_section = make_pseudo_section("*DORP `reg' section*");
  expr_section = make_pseudo_section("*DORP `expr' section*");

  constexpr flagword loaded = SEC_ALLOC | SEC_LOAD | SEC_RELOC;
  text_section = make_standard_section(".text", loaded | SEC_CODE | SEC_READONLY);
  data_section = make_standard_section(".data", loaded | SEC_DATA);
  bss_section = make_standard_section(".bss", SEC_ALLOC);
  seg_info(bss_section)->si_bss = true;
  // Making a standard section also selects it, so without this call assembly would start in .bss.
  subseg_set(text_section, 0);
}

quv_section *subseg_get(std::string_view name, bool force_new) {
  quv_section *section = nullptr;
  if (!force_new) {
    // When several sections share the name, the current one wins over the one that the lookup
    // would find.
    section = now_seg && now_seg->name == name ? now_seg : quv_get_section_by_name(stdoutput, name);
  }
  if (!section) section = quv_make_section_anyway(stdoutput, quv_strdup(stdoutput, name));
  AS_ASSERT(section);
  ensure_segment_info(section);
  return section;
}

quv_section *subseg_new(std::string_view name, int subsection) {
  subseg_set(subseg_get(name, false), subsection);
  return now_seg;
}

quv_section *subseg_force_new(std::string_view name, int subsection) {
  subseg_set(subseg_get(name, true), subsection);
  return now_seg;
}

void subseg_set(quv_section *section, int subsection) {
  mri_common_symbol = nullptr;
  subseg_change(section, subsection);
  // subseg_change has just made sure that the section has data. Indexing the map adds an empty
  // chain for a new number and leaves the others where they are, so pointers to them stay valid.
  frchain_now = &seg_info(section)->si_frchains[subsection];
  if (!frchain_now->frch_first_frag) frag_begin_chain(*frchain_now);
  frag_now = frchain_now->frch_last_frag;
}

void subseg_change(quv_section *section, int subsection) {
  ensure_segment_info(section);
  now_seg = section;
  now_subseg = subsection;
}

as_symbol *section_symbol(quv_section *section) {
  as_symbol *&symbol = ensure_segment_info(section).si_symbol;
  if (symbol) return symbol;

  symbol = claim_section_symbol(section);
  S_CLEAR_EXTERNAL(symbol);
  // A section without an owner has no library symbol to share, so its own symbol is flagged
  // instead.
  if (section->owner) {
    symbol_set_quvsym(symbol, quv_section_symbol(section));
  } else {
    symbol_get_quvsym(symbol)->flags |= QSF_SECTION_SYM;
  }
  return symbol;
}

bool subseg_text_p(const quv_section *section) { return section->flags & SEC_CODE; }

bool seg_not_empty_p(const quv_section *section) {
  const segment_info *info = seg_info(section);
  return info && std::ranges::any_of(info->si_frchains,
                                     [](const auto &entry) { return has_bytes(entry.second); });
}

// The power must not be negative: the comparison is unsigned, and -1 would win as a huge number.
// Asking for 2 after 4 leaves 4, that is 16 bytes.
void record_alignment(quv_section *section, int power) {
  if (section == absolute_section) return;
  section->alignment_power = std::max<unsigned>(section->alignment_power, power);
}

int get_recorded_alignment(const quv_section *section) {
  return section == absolute_section ? 0 : section->alignment_power;
}

void subsegs_print_statistics(std::FILE *stream) {
  std::fputs("frag chains:\n", stream);
  for (const quv_section *section : quv_sections(stdoutput)) {
    if (!seg_info(section) || section->name[0] == '*') continue;
    for (const auto &[subsection, chain] : seg_info(section)->si_frchains) {
      // Starts at one for the last frag, where the loop stops without counting it.
      int count = 1;
      for (const frag *at = chain.frch_first_frag; at != chain.frch_last_frag; at = at->fr_next) {
        ++count;
      }
      std::fprintf(stream, "\n\t%p %-10s\t%10d frags\n", static_cast<const void *>(&chain),
                   section->name, count);
    }
  }
}
