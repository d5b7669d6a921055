// The host forms of the ELF file records.
//
// There is one layout for both classes and both byte orders, wide enough for 64-bit files. Reserved
// section indexes are held at 0xffffff00 and above (see formats/elf.h).
#pragma once

#include <array>

#include "formats/elf.h"
#include "pallum/bytes.h"
#include "quv/core/types.h"

/// The file header. The counts are the true ones, whatever escapes the file uses.
struct elf_internal_ehdr {
  std::array<uint8_t, EI_NIDENT> e_ident = {};
  quv_vma e_entry = 0;
  quv_size_type e_phoff = 0;
  quv_size_type e_shoff = 0;
  uint32_t e_version = 0;
  uint32_t e_flags = 0;
  uint16_t e_type = ET_NONE;
  uint16_t e_machine = EM_NONE;
  uint32_t e_ehsize = 0;
  uint32_t e_phentsize = 0;
  uint32_t e_phnum = 0;
  uint32_t e_shentsize = 0;
  uint32_t e_shnum = 0;
  uint32_t e_shstrndx = 0;
};

struct elf_internal_shdr {
  uint32_t sh_name = 0;
  uint32_t sh_type = SHT_NULL;
  quv_vma sh_flags = 0;
  quv_vma sh_addr = 0;
  file_ptr sh_offset = 0;  ///< In an output, -1 until the section has been given a place.
  quv_size_type sh_size = 0;
  uint32_t sh_link = 0;
  uint32_t sh_info = 0;
  quv_vma sh_addralign = 0;
  quv_size_type sh_entsize = 0;
  struct quv_section *quv_section = nullptr;  ///< The section made from this header, if any.
  /// `sh_size` bytes in the file's form, normally in the handle's pool, once they have been read or
  /// built. An output's are written when the handle is closed.
  quv_byte *contents = nullptr;
};

/// The number of entries in a section that is a table.
inline quv_size_type elf_entry_count(const elf_internal_shdr &header) {
  return header.sh_entsize != 0 ? header.sh_size / header.sh_entsize : 0;
}

inline bool elf_is_reloc_header(const elf_internal_shdr &header) {
  return header.sh_type == SHT_REL || header.sh_type == SHT_RELA;
}

struct elf_internal_phdr {
  uint32_t p_type = PT_NULL;
  uint32_t p_flags = 0;
  quv_vma p_offset = 0;
  quv_vma p_vaddr = 0;
  quv_vma p_paddr = 0;
  quv_vma p_filesz = 0;
  quv_vma p_memsz = 0;
  quv_vma p_align = 0;
};

struct elf_internal_sym {
  quv_vma st_value = 0;
  quv_vma st_size = 0;
  uint64_t st_name = 0;
  uint8_t st_info = 0;
  uint8_t st_other = 0;
  uint32_t st_shndx = SHN_UNDEF;
};

/// A relocation of either form; the addend of one from a REL section is 0.
struct elf_internal_rela {
  quv_vma r_offset = 0;
  quv_vma r_info = 0;  ///< Packed as in the file's class; see `elf_size_info::r_sym`.
  quv_signed_vma r_addend = 0;
};

struct elf_internal_dyn {
  quv_vma d_tag = DT_NULL;
  quv_vma d_un = 0;  ///< The value or address.
};

/// One note. The views are into the buffer being parsed, and must not be kept.
struct elf_internal_note {
  uint32_t type = 0;
  byte_span namedata;  ///< With its NUL.
  byte_span descdata;
  file_ptr descpos = 0;  ///< Where the descriptor lies in the file.
};

struct elf_internal_verdaux {
  uint32_t vda_name = 0;
  uint32_t vda_next = 0;
  const char *vda_name_text = nullptr;
};

struct elf_internal_verdef {
  uint16_t vd_version = 0;
  uint16_t vd_flags = 0;
  uint16_t vd_ndx = 0;
  uint16_t vd_cnt = 0;
  uint32_t vd_hash = 0;
  uint32_t vd_aux = 0;
  uint32_t vd_next = 0;
  quv *vd_owner = nullptr;  ///< Null for an index that the file does not define.
  const char *vd_name_text = nullptr;
  std::vector<elf_internal_verdaux> vd_aux_list = {};
  unsigned vd_export_ref = 0;  ///< For the linker, when it exports the version.
};

struct elf_internal_vernaux {
  uint32_t vna_hash = 0;
  uint16_t vna_flags = 0;
  uint16_t vna_other = 0;
  uint32_t vna_name = 0;
  uint32_t vna_next = 0;
  const char *vna_name_text = nullptr;
};

struct elf_internal_verneed {
  uint16_t vn_version = 0;
  uint16_t vn_cnt = 0;
  uint32_t vn_file = 0;
  uint32_t vn_aux = 0;
  uint32_t vn_next = 0;
  quv *vn_owner = nullptr;
  const char *vn_file_text = nullptr;
  std::vector<elf_internal_vernaux> vn_aux_list = {};
};
