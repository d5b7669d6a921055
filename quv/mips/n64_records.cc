// The n64 relocation record: an offset, a symbol index, a special symbol and three types, the
// last first. Each type works on the result of the one before.

#include <algorithm>

#include "quv/core/intl.h"
#include "quv/elf/class.h"
#include "quv/mips/relocations.h"

namespace {

// Translates between the file's packed relocation records and the flat lists used in memory, where
// each record becomes three entries. Reading goes from bytes to three internal relocations and
// then to three `arelent`s, with the symbols shared out among the types that take one. Writing
// goes the other way and must first find which neighbouring `arelent`s belong in one record. The
// table at the end plugs these functions into the generic ELF64 code.
constexpr size_t types_per_record = 3;

bool takes_symbol(unsigned type) {
  return type != R_MIPS_NONE && type != R_MIPS_LITERAL && type != R_MIPS_INSERT_A &&
         type != R_MIPS_INSERT_B && type != R_MIPS_DELETE;
}

template <bool WithAddend>
void swap_record_in(const quv *file, byte_span record, elf_internal_rela *relocs) {
  byte_reader in = quv_reader(file, record);
  const quv_vma offset = in.u64();
  const uint32_t symbol = in.u32();
  const uint8_t special_symbol = in.u8();
  // The reads must follow the order of the bytes, which hold the third type first, so the entries
  // are filled backwards. The record's symbol and addend go to entry 0 and the special symbol to
  // entry 1; entry 2 has no symbol.
  relocs[2] = {offset, elf64_r_info(STN_UNDEF, in.u8()), 0};
  relocs[1] = {offset, elf64_r_info(special_symbol, in.u8()), 0};
  relocs[0] = {offset, elf64_r_info(symbol, in.u8()), WithAddend ? in.s64() : 0};
}

template <bool WithAddend>
void swap_record_out(const quv *file, const elf_internal_rela *relocs, mutable_byte_span record) {
  constexpr uint8_t no_special_symbol = 0;
  quv_assert(relocs[1].r_offset == relocs[0].r_offset);
  // A record has room for one offset and one addend, taken from entry 0, so the other entries must
  // not carry values of their own.
  quv_assert(!WithAddend || (relocs[2].r_offset == relocs[0].r_offset && relocs[1].r_addend == 0 &&
                             relocs[2].r_addend == 0));
  byte_writer out(record, quv_byte_order(file));
  out.u64(relocs[0].r_offset);
  out.u32(elf64_r_sym(relocs[0].r_info));
  out.u8(no_special_symbol);
  // Counts down from 2 to 0, mirroring the order in `swap_record_in`.
  for (size_t i = types_per_record; i-- > 0;) out.u8(elf64_r_type(relocs[i].r_info));
  if (WithAddend) out.u64(relocs[0].r_addend);
}

// The table leaves out the null symbol, so ELF index 1 is element 0. The caller must have checked
// that `index` is at most the table's size. A section symbol is replaced by its section's own, and
// index 0 stands for the absolute section.
quv_symbol **symbol_slot(quv_symbol_table symbols, size_t index) {
  if (index == STN_UNDEF) return quv_section_symbol_ptr_ptr(&quv_abs_section);
  quv_symbol *&symbol = symbols[index - 1];
  return (symbol->flags & QSF_SECTION_SYM) ? quv_section_symbol_ptr_ptr(symbol->section) : &symbol;
}

bool mips_elf64_slurp_reloc_table(quv *file, quv_section *section, quv_symbol_table symbols,
                                  bool dynamic) {
  const auto decode = [&](std::span<const elf_internal_rela> record, bool rela, size_t number,
                          std::span<arelent> result) {
    // A bad index, like the 32-bit records' reader, costs only its own record's symbol.
    size_t index = elf64_r_sym(record[0].r_info);
    // Indexes count from 1, so one equal to the size is still valid: with 5 symbols, 5 is the last
    // and 6 is reported.
    if (index > symbols.size()) {
      _quv_error_handler(_("%s(%s): relocation %d has invalid symbol index %ld"), file->filename,
                         section->name, static_cast<int>(number), index);
      index = STN_UNDEF;
    }

    // The first type that takes a symbol gets the record's, the second the special one.
    unsigned symbols_taken = 0;
    for (size_t i = 0; i < types_per_record; ++i) {
      const unsigned type = elf64_r_type(record[i].r_info);
      result[i].howto = mips_howto_to_read(file, type, rela);
      result[i].sym_ptr_ptr = quv_section_symbol_ptr_ptr(&quv_abs_section);
      // For R_MIPS_GPREL16, R_MIPS_SUB, R_MIPS_HI16 the first gets the record's symbol, the second
      // is checked against the special one, and the third keeps the absolute section.
      if (!takes_symbol(type)) continue;
      ++symbols_taken;
      if (symbols_taken == 1) result[i].sym_ptr_ptr = symbol_slot(symbols, index);
      const size_t special_symbol = elf64_r_sym(record[1].r_info);
      // No special symbol has a place among the file's symbols. The relocation is kept against
      // the undefined section's, so that the rest of the table is still read and a link that
      // applies it stops there.
      if (symbols_taken == 2 && special_symbol != STN_UNDEF) {
        _quv_error_handler(_("%s(%s): relocation %d has unsupported special symbol %ld"),
                           file->filename, section->name, static_cast<int>(number), special_symbol);
        result[i].sym_ptr_ptr = quv_section_symbol_ptr_ptr(&quv_und_section);
      }
    }
    return true;
  };
  return elf_read_reloc_tables(file, section, dynamic, decode);
}

bool mips_elf64_write_relocs(quv *file, quv_section *section) {
  // Relocations of a linked file hold addresses, those of other files offsets within the section.
  const quv_vma base = elf_is_linked(file) ? section->vma : 0;
  const std::span<arelent *> relocs(section->orelocation, section->reloc_count);
  std::vector<elf_internal_rela> expanded;
  expanded.reserve(relocs.size() * types_per_record);

  for (size_t next = 0; next < relocs.size();) {
    arelent &first = *relocs[next++];
    const auto symbol = elf_output_reloc_symbol(file, first);
    if (!symbol) return false;
    const quv_vma offset = first.address + base;
    expanded.push_back(
        {offset, elf64_r_info(*symbol, first.howto->type), quv_signed_vma(first.addend)});
    for (size_t i = 1; i < types_per_record; ++i) {
      // Up to two followers at the same address and without a symbol join the record, which puts
      // back together the three entries made by reading one. A third such follower starts a new
      // record, and unused places become R_MIPS_NONE.
      const bool continues = next < relocs.size() && relocs[next]->address == first.address &&
                             elf_reloc_lacks_symbol(*relocs[next]);
      expanded.push_back({offset, continues ? relocs[next++]->howto->type : R_MIPS_NONE, 0});
    }
  }
  elf_store_relocs(file, section, expanded);
  return true;
}

}  // namespace

// Follows the reader's rule that only the second type taking a symbol uses the special one. A
// record of one real type and two R_MIPS_NONE gives nothing, even if its special symbol is set.
// `record` must hold all three entries.
std::optional<size_t> mips_elf64_used_special_symbol(std::span<const elf_internal_rela> record) {
  const size_t special_symbol = elf64_r_sym(record[1].r_info);
  if (special_symbol == STN_UNDEF) return std::nullopt;
  const auto takers =
      std::count_if(record.begin(), record.begin() + types_per_record,
                    [](const auto &reloc) { return takes_symbol(elf64_r_type(reloc.r_info)); });
  return takers >= 2 ? std::optional(special_symbol) : std::nullopt;
}

constinit const elf_size_info mips_elf64_size_info = [] {
  elf_size_info sizes = _quv_elf64_size_info;
  // The swap functions fill and read this many entries per record, so the two must change
  // together.
  sizes.int_rels_per_ext_rel = types_per_record;
  sizes.write_relocs = mips_elf64_write_relocs;
  sizes.slurp_reloc_table = mips_elf64_slurp_reloc_table;
  sizes.swap_reloc_in = swap_record_in<false>;
  sizes.swap_reloc_out = swap_record_out<false>;
  sizes.swap_reloca_in = swap_record_in<true>;
  sizes.swap_reloca_out = swap_record_out<true>;
  return sizes;
}();
