// Parsing an input's .eh_frame into entries.

#include <algorithm>

#include "pallum/text.h"
#include "quv/core/intl.h"
#include "quv/elf/link/eh_frame/entries.h"
#include "quv/elf/link/gc.h"

namespace {

constexpr size_t max_augmentation_length = 19;

/// Passes the operands of a call-frame instruction; false for one that is not known.
bool skip_cfa_operands(byte_reader &in, uint8_t opcode, unsigned pointer_width) {
  switch (opcode & DW_CFA_OPCODE_MASK ? opcode & DW_CFA_OPCODE_MASK : opcode) {
  case DW_CFA_nop:
  case DW_CFA_remember_state:
  case DW_CFA_restore_state:
  case DW_CFA_GNU_window_save:
  case DW_CFA_advance_loc:
  case DW_CFA_restore: break;
  case DW_CFA_offset_extended:
  case DW_CFA_register:
  case DW_CFA_def_cfa:
  case DW_CFA_offset_extended_sf:
  case DW_CFA_def_cfa_sf:
  case DW_CFA_val_offset:
  case DW_CFA_val_offset_sf:
  case DW_CFA_GNU_negative_offset_extended: in.uleb128(); [[fallthrough]];
  case DW_CFA_offset:
  case DW_CFA_restore_extended:
  case DW_CFA_undefined:
  case DW_CFA_same_value:
  case DW_CFA_def_cfa_register:
  case DW_CFA_def_cfa_offset:
  case DW_CFA_def_cfa_offset_sf:
  case DW_CFA_GNU_args_size: in.uleb128(); break;
  case DW_CFA_expression:
  case DW_CFA_val_expression: in.uleb128(); [[fallthrough]];
  case DW_CFA_def_cfa_expression: in.skip(in.uleb128()); break;
  case DW_CFA_set_loc: in.skip(pointer_width); break;
  case DW_CFA_advance_loc1: in.u8(); break;
  case DW_CFA_advance_loc2: in.u16(); break;
  case DW_CFA_advance_loc4: in.u32(); break;
  case DW_CFA_MIPS_advance_loc8: in.u64(); break;
  default: return false;
  }
  return !in.overran();
}

/// Each step answers false as soon as it meets anything that could not be edited safely.
class frame_parser {
public:
  frame_parser(quv_link_info &info, quv_section *section, const elf_reloc_cookie &cookie,
               byte_span contents, eh_frame_sec_info &result)
      : info_(info), section_(section), backend_(elf_backend(section->owner)), cookie_(cookie),
        contents_(contents), entries_(result.entries), address_size_(result.address_size) {}

  bool run() {
    if (address_size_ == 0 || contents_.size() > UINT32_MAX || !find_entries()) return false;
    for (eh_cie_fde &entry : entries_) {
      if (!parse_entry(entry)) return false;
    }
    for (const auto &[code, fde] : descriptions_) {
      fde->next_for_section = std::exchange(elf_rare_data_to_write(code).fde_list, fde);
    }
    return true;
  }

private:
  bool find_entries() {
    byte_reader in = quv_reader(section_->owner, contents_);
    while (!in.at_end()) {
      eh_cie_fde &entry = entries_.emplace_back();
      entry.offset = in.position();
      const uint32_t length = in.u32();
      in.skip(length);
      entry.size = in.position() - entry.offset;
      if (length == 0) break;
    }
    return !in.overran() && in.at_end();
  }

  bool parse_entry(eh_cie_fde &entry) {
    entry_ = &entry;
    entry.reloc_index = next_reloc_;
    in_ = quv_reader(section_->owner, contents_.subspan(entry.offset, entry.size));
    if (in_.u32() == 0) return pass_only_blank_relocs(entry.size);
    const uint32_t identifier = in_.u32();
    entry.kind = identifier == 0 ? eh_cie_fde::cie : eh_cie_fde::fde;
    return identifier == 0 ? parse_cie(entry) : parse_fde(entry, identifier);
  }

  // Relocations are met in order. These take offsets within the current entry.

  bool has_reloc_before(size_t offset) const {
    return next_reloc_ < cookie_.rels.size() &&
           cookie_.rels[next_reloc_].r_offset < entry_->offset + offset;
  }
  void pass_relocs(size_t offset) {
    while (has_reloc_before(offset)) ++next_reloc_;
  }
  /// A relocatable link leaves blanks where it has dropped relocations.
  bool pass_only_blank_relocs(size_t offset) {
    for (; has_reloc_before(offset); ++next_reloc_) {
      if (cookie_.rels[next_reloc_].r_info != 0) return false;
    }
    return true;
  }
  bool is_relocated_here() {
    return pass_only_blank_relocs(in_.position()) && has_reloc_before(in_.position() + 1);
  }

  unsigned width_of(uint8_t encoding) const { return get_DW_EH_PE_width(encoding, address_size_); }

  bool parse_cie(eh_cie_fde &cie) {
    cie.section = section_;
    const uint8_t version = in_.u8();
    const std::string_view augmentation = in_.c_string();
    if ((version != 1 && version != 3) || augmentation.size() > max_augmentation_length ||
        !pass_only_blank_relocs(in_.position())) {
      return false;
    }
    const bool is_old_style = augmentation == "eh";
    if (is_old_style) {
      in_.skip(address_size_);
      pass_relocs(in_.position());
    }
    in_.uleb128();  // The alignment of code and of data, and the return-address column.
    in_.sleb128();
    version == 1 ? in_.u8() : in_.uleb128();
    if (!is_old_style && !parse_augmentation(cie, augmentation)) return false;
    if (info_.shared) plan_relative_pointers(cie, augmentation);
    if (cie.fde_encoding == DW_EH_PE_omit) cie.fde_encoding = DW_EH_PE_absptr;

    if (!pass_only_blank_relocs(cie.size) || !parse_instructions(cie) || !cie.set_loc.empty()) {
      return false;
    }
    if (!is_old_style) {
      cie.identity = text_of(in_.all().first(cie.size).subspan(eh_entry_header_size));
    }
    return true;
  }

  bool parse_augmentation(eh_cie_fde &cie, std::string_view letters) {
    cie.has_augmentation_size = consume(letters, 'z');
    if (cie.has_augmentation_size) data_size_ = in_.uleb128();
    cie.augmentation_data_offset = in_.position();
    const auto read_encoding = [&](uint8_t &encoding, uint32_t &offset) {
      if (offset != 0) return false;
      offset = in_.position();
      encoding = in_.u8();
      return width_of(encoding) != 0;
    };
    return std::ranges::all_of(letters, [&](char letter) {
      if (letter == 'L') return read_encoding(cie.lsda_encoding, cie.lsda_encoding_offset);
      if (letter == 'R') return read_encoding(cie.fde_encoding, cie.fde_encoding_offset);
      if (letter != 'P') return letter == 'S';
      return read_encoding(cie.per_encoding, cie.per_encoding_offset) && parse_personality(cie);
    });
  }

  bool parse_personality(eh_cie_fde &cie) {
    const unsigned width = width_of(cie.per_encoding);
    if (eh_application(cie.per_encoding) == DW_EH_PE_aligned) {
      in_.skip(-(cie.offset + in_.position()) & (width - 1));
    }
    if (!is_relocated_here()) return false;
    cie.personality_offset = in_.position();
    cie.personality_reloc = next_reloc_;
    pass_relocs(in_.position() + 1);
    in_.skip(width);
    return true;
  }

  /// A shared object whose frames hold no absolute address needs no run-time relocations for them.
  void plan_relative_pointers(eh_cie_fde &cie, std::string_view augmentation) {
    constexpr uint64_t largest_one_byte_size = 0x7f;
    quv *input = section_->owner;
    if (backend_.can_make_relative_eh_frame(input, info_, section_)) {
      const bool can_grow =
          augmentation.empty() || (cie.has_augmentation_size && data_size_ < largest_one_byte_size);
      cie.add_fde_encoding = cie.fde_encoding == DW_EH_PE_omit && can_grow &&
                             eh_application(cie.per_encoding) != DW_EH_PE_aligned;
      cie.add_augmentation_size = cie.add_fde_encoding && augmentation.empty();
      cie.make_relative =
          cie.add_fde_encoding || eh_application(cie.fde_encoding) == DW_EH_PE_absptr;
    }
    cie.can_make_lsda_relative = eh_application(cie.lsda_encoding) == DW_EH_PE_absptr &&
                                 backend_.can_make_lsda_relative_eh_frame(input, info_, section_);
  }

  eh_cie_fde *cie_at(uint64_t offset) {
    const auto found = std::ranges::lower_bound(entries_, offset, {}, &eh_cie_fde::offset);
    const bool exists =
        found != entries_.end() && found->offset == offset && found->kind == eh_cie_fde::cie;
    return exists ? &*found : nullptr;
  }

  bool parse_fde(eh_cie_fde &fde, uint32_t distance_to_cie) {
    eh_cie_fde *cie = fde.cie_inf = cie_at(fde.offset + sizeof(uint32_t) - distance_to_cie);
    if (cie == nullptr || !is_relocated_here() || !note_described_code(fde)) return false;
    fde.fde_encoding = cie->fde_encoding;
    fde.lsda_encoding = cie->lsda_encoding;
    fde.make_relative = cie->make_relative;
    fde.add_augmentation_size = cie->add_augmentation_size;

    in_.skip(2 * width_of(fde.fde_encoding));
    uint64_t data_size = cie->has_augmentation_size ? in_.uleb128() : 0;
    if (fde.lsda_encoding != DW_EH_PE_omit) {
      if (!cie->has_augmentation_size) data_size = in_.remaining();
      pass_relocs(in_.position());
      cie->make_lsda_relative |= cie->can_make_lsda_relative && is_relocated_here();
      if (data_size >= width_of(fde.lsda_encoding)) fde.lsda_offset = in_.position();
    }
    in_.skip(data_size);
    pass_relocs(fde.size);
    return parse_instructions(fde);
  }

  bool note_described_code(eh_cie_fde &fde) {
    quv_section *code = _quv_elf_gc_mark_rsec(info_, section_, backend_.gc_mark_hook, cookie_,
                                              cookie_.rels[next_reloc_]);
    if (code == nullptr) return true;
    if (code->owner != section_->owner || elf_data(code) == nullptr) return false;
    descriptions_.emplace_back(code, &fde);
    return true;
  }

  bool parse_instructions(eh_cie_fde &entry) {
    entry.size = in_.position();
    while (!in_.at_end()) {
      const uint8_t opcode = in_.u8();
      if (opcode == DW_CFA_set_loc) entry.set_loc.push_back(in_.position());
      if (!skip_cfa_operands(in_, opcode, width_of(entry.fde_encoding))) return false;
      if (opcode != DW_CFA_nop) entry.size = in_.position();
    }
    return !in_.overran();
  }

  quv_link_info &info_;
  quv_section *section_;
  const elf_backend_data &backend_;
  const elf_reloc_cookie &cookie_;
  byte_span contents_;
  std::vector<eh_cie_fde> &entries_;
  unsigned address_size_;
  std::vector<std::pair<quv_section *, eh_cie_fde *>> descriptions_;

  eh_cie_fde *entry_ = nullptr;
  byte_reader in_;          ///< Over `entry_`.
  uint64_t data_size_ = 0;  ///< Of the current CIE's augmentation.
  size_t next_reloc_ = 0;
};

}  // namespace

unsigned get_DW_EH_PE_width(uint8_t encoding, unsigned address_size) {
  if (eh_application(encoding) > DW_EH_PE_aligned) return 0;
  switch (encoding & DW_EH_PE_SIZE_MASK) {
  case DW_EH_PE_absptr: return address_size;
  case DW_EH_PE_udata2: return 2;
  case DW_EH_PE_udata4: return 4;
  case DW_EH_PE_udata8: return 8;
  default: return 0;
  }
}

void _quv_elf_begin_eh_frame_parsing(quv_link_info &info) {
  elf_hash_table(info).eh_frame_state.merge_cies = !info.relocatable;
}

void _quv_elf_end_eh_frame_parsing(quv_link_info &info) {
  elf_hash_table(info).eh_frame_state.parsed_eh_frames = true;
}

void _quv_elf_parse_eh_frame(quv *input, quv_link_info &info, quv_section *section,
                             const elf_reloc_cookie &cookie) {
  eh_frame_hdr_info &state = elf_hash_table(info).eh_frame_state;
  if (state.parsed_eh_frames || section->size == 0 || section->sec_info_type != SEC_INFO_NONE ||
      quv_is_abs_section(section->output_section)) {
    return;
  }
  if (const auto contents = quv_malloc_and_get_section(input, section)) {
    const bool is_bare_terminator = contents->size() >= eh_terminator_size && cookie.rels.empty() &&
                                    quv_get_32(input, contents->data()) == 0;
    if (is_bare_terminator) return;
    auto *parsed = quv_new<eh_frame_sec_info>(input);
    parsed->address_size = elf_backend(input).eh_frame_address_size(input, section);
    if (frame_parser(info, section, cookie, *contents, *parsed).run()) {
      elf_rare_data_to_write(section).sec_info = parsed;
      section->sec_info_type = SEC_INFO_EH_FRAME;
      return;
    }
  }
  info.callbacks->einfo(_("%P: error in %B(%A); no .eh_frame_hdr table will be created.\n"), input,
                        section);
  state.table_refused = true;
}

unsigned _quv_elf_eh_frame_address_size(quv *input, quv_section *) {
  return elf_header(input).e_ident[EI_CLASS] == ELFCLASS64 ? 8 : 4;
}

bool _quv_elf_can_make_relative(quv *, quv_link_info &, quv_section *) { return true; }
