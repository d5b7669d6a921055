// Writing an edited .eh_frame.

#include "quv/elf/link/eh_frame/entries.h"

namespace {

/// Where a CIE's augmentation string begins: after the header and the version.
constexpr uint32_t augmentation_offset = eh_entry_header_size + 1;

uint8_t make_pc_relative(uint8_t encoding, unsigned address_size) {
  if ((encoding & ~DW_EH_PE_indirect) == DW_EH_PE_absptr) {
    encoding |= address_size == 2   ? DW_EH_PE_sdata2
                : address_size == 4 ? DW_EH_PE_sdata4
                                    : DW_EH_PE_sdata8;
  }
  return encoding | DW_EH_PE_pcrel;
}

/// Edits a copy of one entry, which was relocated for the place where it was read.
class entry_writer {
public:
  entry_writer(quv *output, quv_link_info &info, const quv_section *section,
               const eh_cie_fde &entry, byte_vector &bytes)
      : output_(output), state_(elf_hash_table(info).eh_frame_state),
        address_size_(eh_frame_info(section)->address_size), entry_(entry), bytes_(bytes),
        old_address_(quv_output_address(section) + entry.offset),
        new_address_(quv_output_address(section) + entry.new_offset) {}

  void run() {
    if (entry_.kind == eh_cie_fde::cie) edit_cie();
    if (entry_.kind == eh_cie_fde::fde) edit_fde();
    bytes_.resize(eh_output_size(entry_, address_size_), DW_CFA_nop);
    quv_put_32(output_, bytes_.size() - sizeof(uint32_t), bytes_.data());
  }

private:
  void edit_cie() {
    if (entry_.make_lsda_relative) turn_relative(entry_.lsda_encoding_offset);
    if (entry_.make_relative && !entry_.add_fde_encoding) turn_relative(entry_.fde_encoding_offset);
    if (entry_.make_per_encoding_relative) turn_relative(entry_.per_encoding_offset);
    if (entry_.personality_offset != 0) {
      move_pointer(entry_.personality_offset, entry_.per_encoding,
                   entry_.make_per_encoding_relative, entry_.inserted_bytes());
    }
    if (entry_.add_fde_encoding) add_fde_encoding();
  }

  void turn_relative(uint32_t encoding_offset) {
    bytes_[encoding_offset] = make_pc_relative(bytes_[encoding_offset], address_size_);
  }

  /// The 'R' and its byte come first, straight after the 'z' and the size.
  void add_fde_encoding() {
    const uint32_t data = entry_.augmentation_data_offset;
    insert(data, make_pc_relative(DW_EH_PE_absptr, address_size_));
    if (entry_.add_augmentation_size) {
      insert(data, 1);
      insert(augmentation_offset, 'z');
    } else {
      ++bytes_[data - 1];
    }
    insert(augmentation_offset + 1, 'R');
  }

  void insert(uint32_t offset, uint8_t byte) { bytes_.insert(bytes_.begin() + offset, byte); }

  void edit_fde() {
    const eh_cie_fde &cie = *entry_.cie_inf;
    const quv_vma cie_address = quv_output_address(cie.section) + cie.new_offset;
    quv_put_32(output_, new_address_ + sizeof(uint32_t) - cie_address, &bytes_[sizeof(uint32_t)]);

    if (state_.table) state_.array.push_back({code_address(), new_address_});
    move_pointer(eh_entry_header_size, entry_.fde_encoding, entry_.make_relative, 0);
    if (entry_.lsda_offset != 0) {
      move_pointer(entry_.lsda_offset, entry_.lsda_encoding, cie.make_lsda_relative, 0);
    }
    for (const uint32_t operand : entry_.set_loc) {
      move_pointer(operand, entry_.fde_encoding, entry_.make_relative, entry_.inserted_bytes());
    }
    if (entry_.add_augmentation_size) {
      insert(eh_entry_header_size + 2 * get_DW_EH_PE_width(entry_.fde_encoding, address_size_), 0);
    }
  }

  mutable_byte_span pointer_field(uint32_t offset, uint8_t encoding) const {
    return mutable_byte_span(bytes_).subspan(offset, get_DW_EH_PE_width(encoding, address_size_));
  }

  quv_vma read_pointer(uint32_t offset, uint8_t encoding) const {
    const byte_span field = pointer_field(offset, encoding);
    return encoding & DW_EH_PE_signed ? load_signed(field, quv_byte_order(output_))
                                      : load_unsigned(field, quv_byte_order(output_));
  }

  quv_vma code_address() const {
    const quv_vma value = read_pointer(eh_entry_header_size, entry_.fde_encoding);
    if (value == 0) return 0;
    const uint8_t application = eh_application(entry_.fde_encoding);
    if (application == DW_EH_PE_pcrel) return old_address_ + eh_entry_header_size + value;
    const quv_section *got =
        application == DW_EH_PE_datarel ? quv_get_section_by_name(output_, ".got") : nullptr;
    return got != nullptr ? got->vma + value : value;
  }

  /// Keeps a pointer, which `inserted` bytes will come before, on its target. Null stays null.
  void move_pointer(uint32_t offset, uint8_t encoding, bool to_relative, uint32_t inserted) {
    quv_vma target = read_pointer(offset, encoding);
    const bool was_relative = eh_application(encoding) == DW_EH_PE_pcrel;
    if (target == 0 || (!was_relative && !to_relative)) return;
    if (was_relative) target += old_address_ + offset;
    store_unsigned(pointer_field(offset, encoding), target - (new_address_ + offset + inserted),
                   quv_byte_order(output_));
  }

  quv *output_;
  eh_frame_hdr_info &state_;
  unsigned address_size_;
  const eh_cie_fde &entry_;
  byte_vector &bytes_;
  quv_vma old_address_;
  quv_vma new_address_;
};

}  // namespace

bool _quv_elf_write_section_eh_frame(quv *output, quv_link_info &info, quv_section *section,
                                     byte_span contents) {
  byte_vector edited;
  if (const eh_frame_sec_info *frames = eh_frame_info(section); frames && frames->edited) {
    byte_vector bytes;
    for (const eh_cie_fde &entry : frames->entries) {
      if (entry.removed) continue;
      const byte_span original = contents.subspan(entry.offset, entry.size);
      bytes.assign(original.begin(), original.end());
      entry_writer(output, info, section, entry, bytes).run();
      edited.insert(edited.end(), bytes.begin(), bytes.end());
    }
    contents = edited;
  }
  return contents.empty() || quv_set_section_contents(output, section->output_section, contents,
                                                      section->output_offset);
}
