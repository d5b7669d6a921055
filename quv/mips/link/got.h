// The global offset table.
//
// Code reaches a GOT with a signed 16-bit offset from gp, so a link that needs more than 64 KB
// gets several, each serving some of the inputs and each with a gp value of its own. A GOT is some
// reserved words, then local words, then global ones, then those for thread-local data.
//
// The loader relocates the first, "primary", GOT without being told: it adds the load address to
// the local words, and fills the global ones from the tail of the dynamic symbol table, to which
// they correspond one to one. The words of the other GOTs need dynamic relocations.
//
// The scan of relocations only counts local words, since their addresses are not known yet; they
// are handed out, by address, while relocating.
#pragma once

#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

#include "quv/core/types.h"

struct mips_elf_link_hash_entry;

/// The kinds of thread-local entry: a module and an offset, a module alone, an offset from the
/// thread pointer.
enum : uint8_t { got_tls_none = 0, got_tls_gd = 1, got_tls_ldm = 2, got_tls_ie = 4 };

/// gp points this far into its GOT, and these pointers into a block of thread-local data.
inline constexpr quv_vma mips_gp_offset = 0x7ff0;
inline constexpr quv_vma mips_thread_pointer_offset = 0x7000;
inline constexpr quv_vma mips_module_pointer_offset = 0x8000;

/// A global symbol, or an input's local symbol plus an addend, or with neither the module itself.
struct mips_got_key {
  mips_elf_link_hash_entry *symbol = nullptr;
  const quv *input = nullptr;
  size_t symbol_index = 0;
  quv_signed_vma addend = 0;

  bool operator==(const mips_got_key &) const = default;

  struct hasher {
    size_t operator()(const mips_got_key &key) const;
  };
};

struct mips_elf_got_entry {
  mips_got_key key;
  uint8_t tls_kinds = got_tls_none;
  bool tls_written = false;
  /// Its first word in ".got", for a thread-local entry or a global one outside the primary GOT.
  size_t word = 0;
};

/// Entries in the order in which they were first asked for.
class mips_got_entries {
public:
  mips_elf_got_entry *find(const mips_got_key &key);

  /// Makes the entry if need be and adds the kinds to it.
  void add(const mips_got_key &key, uint8_t tls_kinds);

  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }

private:
  std::vector<mips_elf_got_entry> entries_;
  std::unordered_map<mips_got_key, size_t, mips_got_key::hasher> positions_;
};

/// Addends of one symbol that are near enough to share page entries.
struct mips_got_page_range {
  quv_signed_vma min_addend;
  quv_signed_vma max_addend;
};

/// What the relocations of one input ask of its GOT.
struct mips_got_needs {
  const quv *input = nullptr;
  mips_got_entries entries = {};
  std::unordered_map<size_t, std::vector<mips_got_page_range>> page_ranges = {};  ///< By symbol.
  size_t page_count = 0;
  /// Symbols whose page is asked for, and which need a global entry unless they bind locally.
  mips_got_entries paged_symbols = {};
};

struct mips_elf_got {
  mips_got_entries entries;
  size_t local_count = 0;  ///< Words, without the reserved ones and the pages.
  size_t page_count = 0;
  size_t global_count = 0;
  size_t tls_count = 0;

  // Positions in ".got", in words, once it has been laid out.
  size_t first_word = 0;
  size_t local_next = 0;
  size_t local_end = 0;

  std::unordered_map<quv_vma, size_t> address_words;  ///< The local words handed out so far.
};

/// All the GOTs of a link.
struct mips_got_set {
  std::deque<mips_got_needs> needs;  ///< In the order of the inputs.
  std::deque<mips_elf_got> tables;   ///< In the order of ".got"; empty until that is laid out.
  std::unordered_map<const quv *, mips_elf_got *> input_map;

  size_t reserved_count = 0;  ///< At the start of each GOT.
  size_t global_count = 0;
  size_t reloc_only_count = 0;
  /// The dynamic index of the symbol of the first global word, once the symbols are sorted.
  long first_global_index = 0;

  mips_elf_got &primary() { return tables.front(); }
  mips_elf_got &table_of(const quv *input);
};

// While relocations are scanned.

/// Makes ".got" and its symbol, unless they exist.
bool mips_elf_create_got_section(quv *owner, quv_link_info &info);

mips_got_needs &mips_got_needs_of(quv_link_info &info, const quv *input);

/// Also makes the symbol dynamic, or local if it is hidden.
bool mips_elf_record_global_got_symbol(quv_link_info &info, mips_got_needs &needs,
                                       mips_elf_link_hash_entry *symbol, uint8_t tls_kind);
void mips_elf_record_got_page(mips_got_needs &needs, size_t symbol_index, quv_signed_vma addend);

// While sections are sized.

/// Gives a global entry to each paged symbol that has turned out not to bind locally.
bool mips_elf_settle_paged_symbols(quv_link_info &info);

/// Sizes ".got", splitting it if need be, and reserves the dynamic relocations that it needs.
bool mips_elf_lay_out_got(quv *output, quv_link_info &info);

/// The number of dynamic relocations for the words of a thread-local entry.
unsigned mips_tls_got_relocs(const quv_link_info &info, const mips_elf_got_entry &entry);

/// The number of section symbols that the dynamic symbol table will have.
size_t count_section_dynsyms(quv *output, quv_link_info &info);

// In the final link. An index is a byte offset into ".got"; a lookup that fails has reported why.

/// Renumbers the dynamic symbols so that those of the global words come last.
void mips_elf_sort_dynamic_symbols(quv *output, quv_link_info &info);

/// The gp value of an input's code.
quv_vma mips_elf_input_gp(quv_link_info &info, const quv *input);

/// The local word that holds `address`.
std::optional<quv_vma> mips_elf_local_got_index(quv_link_info &info, const quv *input,
                                                quv_vma address);

/// A symbol's word in the input's GOT or, for a null input, in the primary one.
std::optional<quv_vma> mips_elf_global_got_index(quv_link_info &info, const quv *input,
                                                 mips_elf_link_hash_entry *symbol);

/// The words of one kind of a thread-local entry, all of which are written on first use.
std::optional<quv_vma> mips_tls_got_index(quv_link_info &info, const quv *input,
                                          const mips_got_key &key, uint8_t kind, quv_vma address);

/// The address of the output's thread-local data, or 0.
quv_vma mips_tls_segment_address(const quv_link_info &info);
