// Telling the MIPS ABIs and their IRIX variants apart, and the records that say which registers an
// object uses.
#pragma once

#include <array>

#include "formats/mips_elf.h"
#include "quv/elf/object.h"

inline bool is_mips_elf(const quv *file) {
  return elf_has_tdata(file) && elf_tdata(file)->object_id == MIPS_ELF_TDATA;
}

inline bool mips_abi_n32(const quv *file) { return (elf_header(file).e_flags & EF_MIPS_ABI2) != 0; }
inline bool mips_abi_64(const quv *file) { return elf_sizes(file).elfclass == ELFCLASS64; }
inline bool mips_new_abi(const quv *file) { return mips_abi_n32(file) || mips_abi_64(file); }
inline bool mips_is_pic(const quv *file) { return (elf_header(file).e_flags & EF_MIPS_PIC) != 0; }

inline irix_compat_t mips_irix_compat(const quv *file) {
  const auto query = elf_backend(file).mips_irix_compat;
  return query ? query(file) : ict_none;
}
inline bool mips_sgi_compat(const quv *file) { return mips_irix_compat(file) != ict_none; }

inline const char *mips_options_section_name(const quv *file) {
  return mips_new_abi(file) ? ".MIPS.options" : ".options";
}

/// The machine that a header's flags stand for.
unsigned long _quv_elf_mips_mach(flagword flags);

/// The contents of ".reginfo", and the body of an options entry of kind ODK_REGINFO.
struct mips_reginfo {
  uint32_t ri_gprmask = 0;
  std::array<uint32_t, 4> ri_cprmask = {};
  quv_signed_vma ri_gp_value = 0;
};

struct elf_mips_options_header {
  uint8_t kind = 0;
  uint8_t size = 0;  ///< Of the whole entry.
  uint16_t section = 0;
  uint32_t info = 0;
};

// The sizes of the external forms are in formats/mips_elf.h.

mips_reginfo quv_mips_elf32_swap_reginfo_in(const quv *file, byte_span record);
mips_reginfo quv_mips_elf64_swap_reginfo_in(const quv *file, byte_span record);
elf_mips_options_header quv_mips_elf_swap_options_in(const quv *file, byte_span record);
void quv_mips_elf32_swap_reginfo_out(const quv *file, const mips_reginfo &, mutable_byte_span);
void quv_mips_elf64_swap_reginfo_out(const quv *file, const mips_reginfo &, mutable_byte_span);
void quv_mips_elf_swap_options_out(const quv *file, const elf_mips_options_header &,
                                   mutable_byte_span);

/// A high-part relocation waits for its low part. Whoever applies or installs a section's
/// relocations one by one calls this after the last, while the bytes are still in place: it
/// completes those that found no partner.
void _quv_mips_elf_finish_high_parts(quv_section *section);
