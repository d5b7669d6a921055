// Reserving, writing and sorting the relocations that are left to the loader.

#include <algorithm>

#include "quv/core/intl.h"
#include "quv/elf/symbols.h"
#include "quv/mips/link/dynamic.h"

namespace {

/// A record in host form; only an n64 one uses all three.
using reloc_record = std::array<elf_internal_rela, 3>;

/// The dynamic symbol that stands for a section on IRIX.
std::optional<long> section_symbol_index(const quv_link_info &info, const quv_section *section) {
  // An absolute address does not move with any section, so it needs no symbol.
  if (section != nullptr && quv_is_abs_section(section)) return STN_UNDEF;
  if (section == nullptr || section->owner == nullptr || section->output_section == nullptr) {
    return std::nullopt;
  }
  const quv_section *output_section = section->output_section;
  // Index 0 means that the output section has no dynamic symbol. The text section that the link
  // chose then stands in for it, if that has one.
  if (const int own = elf_output_data(output_section).dynindx) return own;
  const quv_section *substitute = mips_hash_table(info).local_text_section;
  if (substitute == nullptr || elf_output_data(substitute).dynindx == 0) return std::nullopt;
  return elf_output_data(substitute).dynindx;
}

void append_compact_entry(quv_link_info &info, unsigned type, quv_vma addend, quv_vma place) {
  constexpr quv_vma relative_entry = 0xd0000000, word_entry = 0xd8000000;
  quv_section *section = elf_dynamic_section(info, ".compact_rel");
  if (section == nullptr) return;
  // The count so far gives the place of the next entry: with two entries written, the third goes
  // to 24 + 2 * 12 = 48.
  const quv_vma offset = mips_compact_header_size + section->reloc_count * mips_compact_entry_size;
  // An entry that would run past the end of the section is left out and not counted.
  if (!range_fits(offset, mips_compact_entry_size, section->size)) return;
  ++section->reloc_count;
  mips_store_instructions(info.output_quv, section, offset,
                          {type == R_MIPS_REL32 ? relative_entry : word_entry, addend, place});
}

/// Whether sizing set aside a record for one more relocation. It did for every relocation that
/// the scan saw, but an input whose records are of another kind than the output's is not scanned,
/// and is relocated all the same.
bool has_room_for_another(const quv_link_info &info) {
  const quv_section *section = mips_hash_table(info).rel_dyn_section;
  if (section == nullptr || section->contents == nullptr) return false;
  const size_t size = mips_dynamic_reloc_size(info);
  // reloc_count is the number of the next record. With 8-byte records and a size of 24, there is
  // room while it is 0, 1 or 2.
  return range_fits(section->reloc_count * size, size, section->size);
}

}  // namespace

quv_section *mips_elf_rel_dyn_section(quv_link_info &info) {
  mips_elf_link_hash_table &table = mips_hash_table(info);
  if (table.rel_dyn_section == nullptr) {
    // The name follows the kind of record, since VxWorks keeps addends in its records. If the
    // section cannot be made the pointer stays null, which callers have to check.
    table.rel_dyn_section =
        mips_make_linker_section(table.dynamic_owner, table.vxworks_mode ? ".rela.dyn" : ".rel.dyn",
                                 mips_linker_section_flags | SEC_READONLY);
  }
  return table.rel_dyn_section;
}

// Reserving, checking for room and placing a record all use this size, so it must agree with the
// swap function that mips_elf_output_dynamic_relocation() picks.
size_t mips_dynamic_reloc_size(const quv_link_info &info) {
  const elf_size_info &sizes = elf_sizes(info.output_quv);
  return mips_hash_table(info).vxworks_mode ? sizes.sizeof_rela : sizes.sizeof_rel;
}

bool mips_elf_allocate_dynamic_relocations(quv_link_info &info, size_t count) {
  quv_section *section = mips_elf_rel_dyn_section(info);
  if (section == nullptr) return false;
  // The first reservation also pays for the null record: a request for 3 makes room for 4, and
  // writing starts at number 1. A request for 0 still reserves the null one.
  if (section->size == 0 && !mips_hash_table(info).vxworks_mode) {
    section->reloc_count = 1;
    ++count;
  }
  section->size += count * mips_dynamic_reloc_size(info);
  return true;
}

bool mips_address_is_left_to_loader(const quv_link_info &info, const elf_link_hash_entry &symbol) {
  // The loader chooses where a shared object goes, so no address in one is final. Elsewhere this
  // holds just for symbols that a shared library defines and no regular input does.
  return info.shared || (mips_hash_table(info).dynamic_sections_made && symbol.defined_dynamic &&
                         !symbol.defined_regular);
}

void mips_elf_output_dynamic_relocation(const quv_link_info &info, quv_section *section,
                                        size_t number, long symbol_index, unsigned type,
                                        quv_vma place, quv_vma addend) {
  const size_t size = mips_dynamic_reloc_size(info);
  // A null section gives an empty span, which the range check below then turns down.
  const mutable_byte_span bytes = section ? mips_section_bytes(section) : mutable_byte_span();
  if (!range_fits(number * size, size, bytes.size())) return quv_assertion_failed();

  // In an n64 record the second type widens the result to a doubleword.
  const elf_size_info &sizes = elf_sizes(info.output_quv);
  const reloc_record record = {{{place, sizes.r_info(symbol_index, type), quv_signed_vma(addend)},
                                {place, type == R_MIPS_REL32 ? R_MIPS_64 : R_MIPS_NONE, 0},
                                {place, R_MIPS_NONE, 0}}};
  const auto swap_out =
      mips_hash_table(info).vxworks_mode ? sizes.swap_reloca_out : sizes.swap_reloc_out;
  swap_out(info.output_quv, record.data(), bytes.subspan(number * size));
}

void mips_elf_append_dynamic_relocation(quv_link_info &info, long symbol_index, unsigned type,
                                        quv_vma place, quv_vma addend) {
  quv_section *section = mips_hash_table(info).rel_dyn_section;
  // The record takes the count from before the increment, so records follow the null one without
  // gaps.
  mips_elf_output_dynamic_relocation(info, section, section ? section->reloc_count++ : 0,
                                     symbol_index, type, place, addend);
}

std::optional<quv_vma> mips_elf_create_dynamic_relocation(quv_link_info &info,
                                                          const mips_address_word &word) {
  quv *output = info.output_quv;
  const quv_vma offset = _quv_elf_section_offset(output, info, word.section, word.offset);
  // Both special offsets mean that the word needs no record. They are dealt with first, before
  // anything is counted or a flag is set.
  if (offset == elf_offset_deleted) return word.addend;
  if (offset == elf_offset_made_relative) return word.addend + word.symbol_address;

  const mips_elf_link_hash_entry *symbol = word.symbol;
  // The loader looks a symbol up if no regular input defines it, or if another module's definition
  // may win over that of a shared object. Symbolic linking and made_local both rule out the
  // latter.
  const bool is_looked_up =
      symbol != nullptr && symbol->has_dynamic_index() &&
      (!symbol->defined_regular || (info.shared && !info.symbolic && !symbol->made_local));
  // Only IRIX's loader expects a word to hold the address of a symbol that it looks up, and
  // only it has a use for section symbols.
  std::optional<long> index = is_looked_up ? symbol->dynamic_index : STN_UNDEF;
  // Index STN_UNDEF asks the loader to add just the distance by which the output has moved. IRIX
  // wants the symbol of a section instead, and finding none is an error.
  if (!is_looked_up && mips_sgi_compat(output))
    index = section_symbol_index(info, word.symbol_section);
  if (!index) {
    quv_set_error(quv_error_bad_value);
    return std::nullopt;
  }
  // For a local symbol at 0x5000 with an addend of 8, an R_MIPS_32 word holds 0x5008. If the
  // loader looks the symbol up, the word holds 8 and the loader adds the address; IRIX is the
  // exception when the symbol is defined here.
  const bool holds_address = !is_looked_up || (mips_sgi_compat(output) && symbol->defined_regular);
  const quv_vma value =
      word.addend + (holds_address && word.type != R_MIPS_REL32 ? word.symbol_address : 0);

  // Asked before appending, so that running out of room is reported with its place and fails the
  // link in an orderly way.
  if (!has_room_for_another(info)) {
    _quv_error_handler(_("%B: %A+0x%lx: no dynamic relocation was set aside for the relocation"),
                       word.section->owner, word.section, word.offset);
    quv_set_error(quv_error_bad_value);
    return std::nullopt;
  }
  const quv_vma place = quv_output_address(word.section) + offset;
  // Without addends in the records, the loader reads the addend from the word itself. That is why
  // `value` is also returned, for the caller to store.
  mips_elf_append_dynamic_relocation(
      info, *index, mips_hash_table(info).vxworks_mode ? R_MIPS_32 : R_MIPS_REL32, place, value);
  if (mips_irix_compat(output) == ict_irix5) append_compact_entry(info, word.type, value, place);
  // The loader is going to write into this section, so the output has to mark it writable.
  if (elf_data(word.section->output_section)) {
    elf_section_flags(word.section->output_section) |= SHF_WRITE;
  }
  if (mips_is_readonly(word.section)) info.dt_flags |= DF_TEXTREL;
  return value;
}

void mips_elf_sort_dynamic_relocations(quv_link_info &info) {
  const quv *output = info.output_quv;
  const elf_size_info &sizes = elf_sizes(output);
  const quv_section *section = mips_hash_table(info).rel_dyn_section;
  if (section == nullptr || section->contents == nullptr) return;
  // The count is held to what the section's size has room for.
  const size_t count = std::min<size_t>(section->reloc_count, section->size / sizes.sizeof_rel);
  const auto bytes = [&](size_t number) {
    return mips_section_bytes(section).subspan(number * sizes.sizeof_rel);
  };

  std::vector<reloc_record> records(count);
  for (size_t i = 0; i < count; ++i) sizes.swap_reloc_in(output, bytes(i), records[i].data());
  // The null record has symbol 0 and place 0, so it sorts to the front, where it has to stay. The
  // parts of a record move together, though just the first is compared.
  std::ranges::stable_sort(records, {}, [&](const reloc_record &record) {
    return std::pair(sizes.r_sym(record[0].r_info), record[0].r_offset);
  });
  for (size_t i = 0; i < count; ++i) sizes.swap_reloc_out(output, records[i].data(), bytes(i));
}
