// Finding, and filling, the GOT words that relocations ask for.

#include "quv/core/intl.h"
#include "quv/mips/link/dynamic.h"
#include "quv/mips/link/table.h"

namespace {

/// How the words of a thread-local entry get their values.
struct tls_binding {
  long symbol_index = STN_UNDEF;  ///< Unless the loader looks the symbol up.
  bool needs_relocations = false;
};

// Sizing and writing both use this, so that the relocations reserved match those appended. A
// shared output needs them even for its own symbols, because its module number and place in
// thread-local storage are known only at load time.
tls_binding binding_of(const quv_link_info &info, const mips_elf_link_hash_entry *symbol) {
  tls_binding binding;
  if (symbol && mips_hash_table(info).dynamic_sections_made && symbol->has_dynamic_index() &&
      !symbol->made_local && !(info.shared && _quv_elf_symbol_refs_local_p(symbol, info, false))) {
    binding.symbol_index = symbol->dynamic_index;
  }
  binding.needs_relocations = (info.shared || binding.symbol_index != STN_UNDEF) &&
                              !(symbol && symbol->is_invisible_undefweak());
  return binding;
}

/// Fills the consecutive words of one thread-local entry.
class tls_word_writer {
public:
  tls_word_writer(quv_link_info &info, const mips_elf_got_entry &entry, quv_vma address)
      : info_(info), output_(info.output_quv), got_(mips_hash_table(info).got_section),
        binding_(binding_of(info, entry.key.symbol)),
        data_offset_(address - mips_tls_segment_address(info)),
        index_(entry.word * mips_word_size(output_)) {}

  // Writes the module pair first and the thread-pointer word last, the order that tls_words and
  // mips_tls_got_index assume. Each relocation is appended before its word is stored, because
  // storing moves index_ on.
  void write(uint8_t kinds) {
    const bool is_resolved = binding_.symbol_index == STN_UNDEF;
    if (kinds & (got_tls_gd | got_tls_ldm)) {
      constexpr quv_vma executable_module = 1;
      if (binding_.needs_relocations) relocate(R_MIPS_TLS_DTPMOD32, R_MIPS_TLS_DTPMOD64);
      store(binding_.needs_relocations ? 0 : executable_module);

      const bool is_dynamic = binding_.needs_relocations && !is_resolved;
      if (is_dynamic) relocate(R_MIPS_TLS_DTPREL32, R_MIPS_TLS_DTPREL64);
      // A known offset is stored with its bias: 0x10 becomes 0x10 - 0x8000. This also holds in a
      // shared output when the symbol binds locally, where only the module word is relocated.
      store(is_dynamic || (kinds & got_tls_ldm) ? 0 : data_offset_ - mips_module_pointer_offset);
    }
    if ((kinds & got_tls_ie) && binding_.needs_relocations) {
      relocate(R_MIPS_TLS_TPREL32, R_MIPS_TLS_TPREL64);
      // For a locally bound symbol the word holds the offset to which the loader adds the rest;
      // otherwise the symbol supplies it.
      store(is_resolved ? data_offset_ : 0);
    } else if (kinds & got_tls_ie) {
      // In an executable the value is final: an offset of 0x7010 is stored as 0x10.
      store(data_offset_ - mips_thread_pointer_offset);
    }
  }

private:
  void relocate(unsigned type32, unsigned type64) const {
    mips_elf_append_dynamic_relocation(info_, binding_.symbol_index,
                                       mips_abi_64(output_) ? type64 : type32,
                                       quv_output_address(got_) + index_);
  }

  void store(quv_vma value) {
    mips_store_word(output_, got_, index_, value);
    index_ += mips_word_size(output_);
  }

  quv_link_info &info_;
  const quv *output_;
  quv_section *got_;
  tls_binding binding_;
  quv_vma data_offset_;
  quv_vma index_;
};

// Reports the failure and returns nullopt, so that a lookup can return this call directly.
std::nullopt_t missing_entry(const quv *input) {
  _quv_error_handler(_("%B: no GOT entry was set aside for a relocation"), input);
  quv_set_error(quv_error_bad_value);
  return std::nullopt;
}

}  // namespace

// An input without a mapping uses the primary GOT, which covers a link that was not split. There
// must be at least one table; the lookups check that first.
mips_elf_got &mips_got_set::table_of(const quv *input) {
  const auto found = input_map.find(input);
  return found != input_map.end() ? *found->second : primary();
}

quv_vma mips_elf_input_gp(quv_link_info &info, const quv *input) {
  mips_got_set &gots = mips_hash_table(info).gots;
  const size_t first_word = gots.tables.empty() ? 0 : gots.table_of(input).first_word;
  // Each GOT's gp is moved by the GOT's own start: a first word of 16000 with 4-byte words adds
  // 64000.
  return elf_tdata(info.output_quv)->gp + first_word * mips_word_size(info.output_quv);
}

quv_vma mips_tls_segment_address(const quv_link_info &info) {
  const quv_section *first = mips_hash_table(info).tls_section;
  return first ? first->vma : 0;
}

unsigned mips_tls_got_relocs(const quv_link_info &info, const mips_elf_got_entry &entry) {
  const tls_binding binding = binding_of(info, entry.key.symbol);
  if (!binding.needs_relocations) return 0;
  // Mirrors tls_word_writer: one for the thread-pointer word, one for the module, and one more for
  // the offset if the loader looks the symbol up.
  unsigned count = (entry.tls_kinds & got_tls_ie) != 0;
  if (entry.tls_kinds & (got_tls_gd | got_tls_ldm))
    count += binding.symbol_index == STN_UNDEF ? 1 : 2;
  return count;
}

std::optional<quv_vma> mips_elf_local_got_index(quv_link_info &info, const quv *input,
                                                quv_vma address) {
  mips_elf_link_hash_table &table = mips_hash_table(info);
  if (table.gots.tables.empty()) return missing_entry(input);
  const quv *output = info.output_quv;
  mips_elf_got &got = table.gots.table_of(input);
  // Tries the next free word for the address. With local_next at 2 and 4-byte words, a new address
  // gets offset 8, and asking for it again returns 8 without using another word.
  const auto [found, is_new] =
      got.address_words.try_emplace(mips_narrow(output, address), got.local_next);
  const quv_vma index = found->second * mips_word_size(output);
  if (!is_new) return index;

  if (got.local_next == got.local_end) {
    // The insertion is undone, or a later request for this address would find a word past the
    // local area and seem to succeed.
    got.address_words.erase(found);
    _quv_error_handler(_("not enough GOT space for local GOT entries"));
    quv_set_error(quv_error_bad_value);
    return std::nullopt;
  }
  ++got.local_next;
  mips_store_word(output, table.got_section, index, address);
  // On VxWorks each local word gets its own relocation, with the address as the addend.
  if (table.vxworks_mode) {
    mips_elf_append_dynamic_relocation(info, STN_UNDEF, R_MIPS_32,
                                       quv_output_address(table.got_section) + index, address);
  }
  return index;
}

std::optional<quv_vma> mips_elf_global_got_index(quv_link_info &info, const quv *input,
                                                 mips_elf_link_hash_entry *symbol) {
  mips_got_set &gots = mips_hash_table(info).gots;
  if (gots.tables.empty()) return missing_entry(input);
  const size_t word_size = mips_word_size(info.output_quv);
  mips_elf_got &got = gots.table_of(input);
  if (&got == &gots.primary()) {
    // Global words follow the order of the dynamic symbols, so symbols must be sorted first. With
    // local_end 10, first index 13 and symbol index 15, the word is 12.
    return (got.local_end + symbol->dynamic_index - gots.first_global_index) * word_size;
  }
  // Entries were stored under the symbol at the end of its links, so the caller must pass that
  // one.
  const mips_elf_got_entry *entry = got.entries.find({.symbol = symbol});
  if (entry == nullptr) return missing_entry(input);
  return entry->word * word_size;
}

std::optional<quv_vma> mips_tls_got_index(quv_link_info &info, const quv *input,
                                          const mips_got_key &key, uint8_t kind, quv_vma address) {
  mips_got_set &gots = mips_hash_table(info).gots;
  mips_elf_got_entry *entry =
      gots.tables.empty() ? nullptr : gots.table_of(input).entries.find(key);
  if (entry == nullptr || !(entry->tls_kinds & kind)) return missing_entry(input);
  // The first request writes the words of every kind in the entry; later ones skip this and ignore
  // `address`.
  if (!std::exchange(entry->tls_written, true)) {
    tls_word_writer(info, *entry, address).write(entry->tls_kinds);
  }
  // The thread-pointer word comes after the module pair: if the entry starts at word 40 and has
  // both kinds, got_tls_ie is at word 42.
  const size_t words_before = kind == got_tls_ie && (entry->tls_kinds & got_tls_gd) ? 2 : 0;
  return (entry->word + words_before) * mips_word_size(info.output_quv);
}
