// The parsed form of an input's .eh_frame.
#pragma once

#include <string>

#include "formats/dwarf.h"
#include "quv/elf/link/eh_frame.h"

/// The length and the identifier with which every entry but the terminator begins.
inline constexpr uint32_t eh_entry_header_size = 8;
inline constexpr uint32_t eh_terminator_size = 4;

/// A CIE, an FDE or the terminator. Fields are located by their offsets from the entry's start, as
/// read; 0 stands for a field that is absent.
struct eh_cie_fde {
  enum entry_kind : uint8_t { terminator, cie, fde };

  entry_kind kind = terminator;
  bool removed = true;
  uint32_t offset = 0;
  uint32_t size = 0;  ///< Without trailing DW_CFA_nop instructions.
  uint32_t new_offset = 0;
  size_t reloc_index = 0;  ///< Of the first relocation at or after the entry.

  // An FDE has copies of these from its CIE.
  uint8_t fde_encoding = DW_EH_PE_omit;
  uint8_t lsda_encoding = DW_EH_PE_omit;
  bool make_relative = false;          ///< Absolute code addresses become relative.
  bool add_augmentation_size = false;  ///< The CIE gains a 'z', and each FDE a byte.

  // Of an FDE.
  eh_cie_fde *cie_inf = nullptr;  ///< Its own section's CIE, and once merged the one that is kept.
  eh_cie_fde *next_for_section = nullptr;
  uint32_t lsda_offset = 0;
  std::vector<uint32_t> set_loc = {};  ///< The operands of its DW_CFA_set_loc instructions.

  // Of a CIE.
  const quv_section *section = nullptr;
  eh_cie_fde *merged_with = nullptr;
  std::string identity = {};  ///< Its bytes from the version on; empty if it may not be merged.
  uint8_t per_encoding = DW_EH_PE_omit;
  size_t personality_reloc = 0;
  uint32_t personality_offset = 0;
  uint32_t per_encoding_offset = 0;
  uint32_t lsda_encoding_offset = 0;
  uint32_t fde_encoding_offset = 0;
  uint32_t augmentation_data_offset = 0;  ///< After the data's size, or where that would be.
  bool has_augmentation_size = false;
  bool add_fde_encoding = false;  ///< It gains an 'R'.
  bool can_make_lsda_relative = false;
  bool make_lsda_relative = false;
  bool make_per_encoding_relative = false;
  bool gc_mark = false;

  /// The number of bytes that editing puts in front of the entry's pointers and instructions.
  uint32_t inserted_bytes() const {
    // A CIE gains a letter for each byte of data.
    return kind == cie ? 2 * (add_augmentation_size + add_fde_encoding) : add_augmentation_size;
  }
};

struct eh_frame_sec_info {
  std::vector<eh_cie_fde> entries;  ///< By offset. Never resized, since they point at one another.
  unsigned address_size = 0;
  bool edited = false;  ///< Until then the entries serve only garbage collection.
};

/// Null for a section that is not parsed.
inline eh_frame_sec_info *eh_frame_info(const quv_section *section) {
  if (section->sec_info_type != SEC_INFO_EH_FRAME) return nullptr;
  return static_cast<eh_frame_sec_info *>(elf_rare_data(section).sec_info);
}

/// What a pointer of this encoding is relative to: DW_EH_PE_absptr, DW_EH_PE_pcrel and so on.
constexpr uint8_t eh_application(uint8_t encoding) { return encoding & DW_EH_PE_APPLICATION_MASK; }

/// The size of a pointer of this encoding; 0 when it has no fixed one.
unsigned get_DW_EH_PE_width(uint8_t encoding, unsigned address_size);

/// The size that the entry has in the output.
uint32_t eh_output_size(const eh_cie_fde &entry, unsigned address_size);
