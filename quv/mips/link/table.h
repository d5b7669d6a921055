// The state of a MIPS link: what it keeps for each global symbol, and the sections it makes.
#pragma once

#include <deque>
#include <map>

#include "quv/ecoff/records.h"
#include "quv/elf/link/dynamic.h"
#include "quv/elf/link/relocs.h"
#include "quv/elf/vxworks.h"
#include "quv/mips/link/emulation.h"
#include "quv/mips/link/got.h"
#include "quv/mips/object.h"

struct mips_elf_link_hash_entry;

/// Code that loads a PIC function's address into $25 for callers that do not.
struct mips_elf_la25_stub {
  quv_section *stub_section;
  quv_vma offset;
  const mips_elf_link_hash_entry *target;
  bool is_trampoline;  ///< It jumps to the function; otherwise it lies right before it.
};

/// The part of the global GOT that a symbol needs, the most general first.
enum mips_got_area : uint8_t {
  got_area_normal,
  got_area_reloc_only,  ///< No code of the primary GOT's inputs loads it; the loader does.
  got_area_none,
};

/// The file index of an ECOFF external record that nothing has filled yet.
inline constexpr int64_t mips_ecoff_ifd_unset = -2;

struct mips_elf_link_hash_table;

/// What only a few symbols of a link need: those with stubs, and every symbol of an output that
/// has ".mdebug". Kept apart from the entry, which most links make by the hundred thousand.
struct mips_elf_rare_entry_data {
  /// The symbol's record in the output's ".mdebug".
  ecoff_ext ecoff_external{.ifd = mips_ecoff_ifd_unset};
  const mips_elf_la25_stub *la25_stub = nullptr;

  /// The stubs that move floating-point values between the registers that MIPS16 code can reach
  /// and the standard ones: for calls of this MIPS16 function, and for MIPS16 calls of this
  /// ordinary one without and with a floating-point result.
  quv_section *fn_stub_section = nullptr;
  quv_section *call_stub_section = nullptr;
  quv_section *call_fp_stub_section = nullptr;
};

/// The answers of a symbol that has no rare data.
inline constexpr mips_elf_rare_entry_data mips_no_rare_entry_data{};

struct mips_elf_link_hash_entry : elf_link_hash_entry {
  const mips_elf_rare_entry_data &rare() const {
    return rare_ != nullptr ? *rare_ : mips_no_rare_entry_data;
  }
  /// The rare data to change, made on first use.
  mips_elf_rare_entry_data &rare(mips_elf_link_hash_table &table);
  /// The rare data to change if the symbol has any.
  mips_elf_rare_entry_data *made_rare() { return rare_; }
  /// Gives the symbol a fresh record holding `data`, leaving the old one as it was: an entry
  /// saved as bytes and put back then finds its own record unchanged.
  void replace_rare(mips_elf_link_hash_table &table, const mips_elf_rare_entry_data &data);

  unsigned dynamic_reloc_count = 0;  ///< Word relocations that may be left to the loader.
  uint8_t tls_kinds = 0;
  mips_got_area got_area = got_area_none;
  bool has_readonly_dynamic_reloc : 1 = false;
  bool needs_static_resolution : 1 = false;  ///< Some relocation cannot be left to the loader.
  bool non_call_reference : 1 = false;
  bool needs_mips16_fn_stub : 1 = false;
  bool nonpic_branch_reference : 1 = false;
  bool wants_lazy_stub : 1 = false;
  /// Whether relocations against the symbol can take the short way of a static link's final
  /// relocation (see `is_plain_target`), worked out when first asked: nothing that it rests on
  /// changes while sections are relocated.
  bool is_plain_target_known : 1 = false;
  bool is_plain_target : 1 = false;

  bool has_plt_offset() const { return plt_use.offset != elf_no_offset; }
  bool is_invisible_undefweak() const {
    return type == quv_link_hash_undefweak && visibility() != STV_DEFAULT;
  }

private:
  mips_elf_rare_entry_data *rare_ = nullptr;
};

/// The rows of the howtos that the plain relocation walk takes.
struct mips_plain_howtos;

/// What the relocation of each section of an input shares, worked out for its first one: the
/// sections of an input are relocated one after another, and its file stays open to the end.
struct mips_relocated_input {
  const quv *file = nullptr;
  bool is_mips = false;  ///< Only then is the rest worked out.
  byte_order order = byte_order::big;
  bool may_be_plain = false;  ///< Its relocations may take the plain walk.
  bool is_64 = false;
  /// Its records are of the n64 ABI, three relocations each, and may name special symbols.
  bool has_n64_records = false;
  size_t relocs_per_record = 1;
  const elf_size_info *sizes = nullptr;
  elf_link_symbol_finder symbols;
  decltype(elf_backend_data::mips_rtype_to_howto) howtos = nullptr;
  mips_plain_howtos *plain_howtos = nullptr;
};

struct mips_elf_link_hash_table : elf_typed_link_hash_table<mips_elf_link_hash_entry> {
  using elf_typed_link_hash_table::elf_typed_link_hash_table;

  bool vxworks_mode = false;
  bool plts_and_copy_relocs_allowed = false;
  bool small_data_overflow_warned = false;

  mips_got_set gots;

  quv_section *rel_dyn_section = nullptr;
  quv_section *dynbss_section = nullptr;
  quv_section *stubs_section = nullptr;
  quv_section *rel_bss_section = nullptr;   ///< VxWorks: the copy relocations.
  quv_section *rel_plt2_section = nullptr;  ///< VxWorks: the relocations of the PLT itself.
  quv_vma plt_header_size = 0;
  quv_vma plt_entry_size = 0;
  size_t lazy_stub_count = 0;
  size_t lazy_stub_size = 0;
  quv_vma rld_map_value = 0;

  mips_stub_section_maker add_stub_section;
  quv_section *la25_trampoline_section = nullptr;
  /// By the target's section identifier and value.
  std::map<std::pair<int, quv_vma>, mips_elf_la25_stub> la25_stub_table;

  // IRIX.
  quv_size_type rtproc_count = 0;
  quv_size_type compact_rel_size = 0;
  bool rld_obj_head_seen = false;

  /// The rare data of the symbols, never moved once made.
  std::deque<mips_elf_rare_entry_data> rare_entry_data;

  /// The input whose sections are being relocated.
  mips_relocated_input relocated_input;

  /// For each input met while loading, in that order, its ".reginfo" when that is the first
  /// section of the name in the input and link-once, as every real one is.
  std::vector<quv_section *> register_records;
};

inline mips_elf_rare_entry_data &mips_elf_link_hash_entry::rare(mips_elf_link_hash_table &table) {
  if (rare_ == nullptr) rare_ = &table.rare_entry_data.emplace_back();
  return *rare_;
}

inline void mips_elf_link_hash_entry::replace_rare(mips_elf_link_hash_table &table,
                                                   const mips_elf_rare_entry_data &data) {
  rare_ = &table.rare_entry_data.emplace_back(data);
}

inline mips_elf_link_hash_table &mips_hash_table(const quv_link_info &info) {
  return *static_cast<mips_elf_link_hash_table *>(info.hash);
}

inline mips_elf_link_hash_entry *mips_entry(quv_link_hash_entry *entry) {
  return static_cast<mips_elf_link_hash_entry *>(entry);
}

template <class Visitor>
bool mips_link_hash_traverse(quv_link_info &info, Visitor &&visit) {
  return elf_link_hash_traverse<mips_elf_link_hash_entry>(info, visit);
}

/// The size of an address, and of a word of the GOT.
inline unsigned mips_word_size(const quv *file) { return elf_sizes(file).arch_size / 8; }

/// Reduces the result of address arithmetic to what the processor would make of it. The addresses
/// of a 32-bit link come both with and without their signs extended.
inline quv_signed_vma mips_narrow(const quv *file, quv_vma value) {
  return sign_extend(value, elf_sizes(file).arch_size);
}

inline bool mips_is_readonly(const quv_section *section) {
  constexpr flagword readonly = SEC_ALLOC | SEC_LOAD | SEC_READONLY;
  return (section->flags & readonly) == readonly;
}

/// The flags of a writable section that the link makes.
inline constexpr flagword mips_linker_section_flags =
    SEC_ALLOC | SEC_LOAD | SEC_HAS_CONTENTS | SEC_IN_MEMORY | SEC_LINKER_CREATED;

/// A new section of the dynamic owner, aligned for addresses.
quv_section *mips_make_linker_section(quv *owner, const char *name, flagword flags);

/// The bytes of a section that the link has made and sized.
inline mutable_byte_span mips_section_bytes(const quv_section *section) {
  return {section->contents, section->contents ? section->size : 0};
}

/// Stores an address-sized word in such a section.
void mips_store_word(const quv *output, quv_section *section, quv_vma offset, quv_vma value);

/// Stores instructions, or other 32-bit words, in such a section.
void mips_store_instructions(const quv *output, quv_section *section, quv_vma offset,
                             std::initializer_list<quv_vma> instructions);

/// Enters a global symbol that counts as a regular definition, and with `dynamic` exports it.
mips_elf_link_hash_entry *mips_define_symbol(quv *owner, quv_link_info &info, const char *name,
                                             quv_section *section, quv_vma value, uint8_t type,
                                             bool dynamic);

/// Whether this is one of the symbols that VxWorks's loader supplies to a shared object. Asked of
/// every relocation, so the usual answer is inline.
inline bool is_gott_symbol(const quv_link_info &info, const elf_link_hash_entry *entry) {
  return mips_hash_table(info).vxworks_mode && info.shared &&
         elf_vxworks_gott_symbol_p(info.output_quv, entry->string);
}
