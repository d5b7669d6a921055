// What the steps of a dynamic MIPS link share: the dynamic relocations, and the code that binds
// calls.
//
// An external function that is only called gets a lazy-binding stub, whose address its GOT word
// starts out with. One whose address a non-PIC executable needs gets a PLT entry instead.
#pragma once

#include "quv/mips/link/table.h"

// Dynamic relocations. They have no addends, except on VxWorks, and the first is a null one.

/// The section, which is made if need be.
quv_section *mips_elf_rel_dyn_section(quv_link_info &info);

size_t mips_dynamic_reloc_size(const quv_link_info &info);

bool mips_elf_allocate_dynamic_relocations(quv_link_info &info, size_t count);

/// Whether the loader decides the address of a symbol, or of the output as a whole.
bool mips_address_is_left_to_loader(const quv_link_info &info, const elf_link_hash_entry &symbol);

/// Stores the record with this number in a relocation section of the link's.
void mips_elf_output_dynamic_relocation(const quv_link_info &info, quv_section *section,
                                        size_t number, long symbol_index, unsigned type,
                                        quv_vma place, quv_vma addend = 0);

void mips_elf_append_dynamic_relocation(quv_link_info &info, long symbol_index, unsigned type,
                                        quv_vma place, quv_vma addend = 0);

/// A word that is to hold an address.
struct mips_address_word {
  quv_section *section;
  quv_vma offset;
  unsigned type;  ///< Of the relocation that asks for it.
  const mips_elf_link_hash_entry *symbol = nullptr;
  const quv_section *symbol_section = nullptr;
  quv_vma symbol_address = 0;
  quv_vma addend = 0;
};

/// Leaves the word to the loader, and answers what it is to hold meanwhile.
std::optional<quv_vma> mips_elf_create_dynamic_relocation(quv_link_info &info,
                                                          const mips_address_word &word);

/// Orders the relocations by symbol, then by place.
void mips_elf_sort_dynamic_relocations(quv_link_info &info);

/// IRIX 5 repeats the relocations in ".compact_rel".
inline constexpr size_t mips_compact_header_size = 24;
inline constexpr size_t mips_compact_entry_size = 12;

// Lazy-binding stubs and the PLT.

inline constexpr quv_vma mips_plt_header_size = 32;
inline constexpr quv_vma mips_plt_entry_size = 16;
inline constexpr size_t mips_got_plt_reserved_words = 2;

/// Whether an instruction may use a register that the one before it loads.
bool mips_has_load_interlocks(const quv *output);

size_t mips_lazy_stub_size(size_t dynamic_symbol_count);
bool mips_write_lazy_stub(quv_link_info &info, const mips_elf_link_hash_entry &symbol);

size_t mips_plt_index(const quv_link_info &info, const mips_elf_link_hash_entry &symbol);
bool mips_write_plt_header(quv_link_info &info);

/// Also fills the entry's word of ".got.plt" and writes that word's relocation.
bool mips_write_plt_entry(quv_link_info &info, const mips_elf_link_hash_entry &symbol);

// VxWorks has a PLT of its own, in shared objects too, and no lazy-binding stubs.

inline constexpr quv_vma mips_vxworks_plt_header_size = 24;
inline constexpr quv_vma mips_vxworks_shared_plt_entry_size = 8;
inline constexpr quv_vma mips_vxworks_executable_plt_entry_size = 32;
inline constexpr size_t mips_vxworks_plt_header_relocs = 2;
inline constexpr size_t mips_vxworks_plt_entry_relocs = 3;

/// The address of the word of ".got.plt" that goes with a PLT entry.
quv_vma mips_vxworks_plt_slot(const quv_link_info &info, size_t plt_index);

/// Writes the header and, for an executable, the relocations of the whole PLT.
void mips_vxworks_finish_plt(quv_link_info &info);
