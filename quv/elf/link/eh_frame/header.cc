// .eh_frame_hdr: a pointer to the frames, and a table in which an unwinder finds an FDE by
// bisection.

#include <algorithm>

#include "pallum/byte_writer.h"
#include "quv/elf/link/eh_frame/entries.h"

namespace {

// Drops, sizes and writes the header in three steps that share `eh_frame_state` and depend on
// their order. The first decides whether there is a header and whether it should have a table.
// Sizing uses the FDE count and any refusal recorded while .eh_frame was edited, so it comes after
// that. Writing encodes the pointer to the frames and sorts the gathered rows. Once `hdr_sec` is
// null, each step does nothing.
constexpr uint8_t header_version = 1;
constexpr size_t frame_pointer_offset = 4;
constexpr size_t bare_header_size = 8;
constexpr size_t count_size = 4;
constexpr size_t row_size = 8;

bool has_frames(const quv *input) {
  const quv_section *frames = quv_get_section_by_name(input, ".eh_frame");
  return frames != nullptr && frames->size > eh_entry_header_size &&
         !quv_is_abs_section(frames->output_section);
}

void write_table(byte_writer &out, std::vector<eh_frame_array_ent> &rows, quv_vma base,
                 unsigned address_bits) {
  // Whether a 32-bit address arrives sign-extended depends on how it was encoded.
  std::ranges::stable_sort(rows, {}, [mask = low_bits_mask(address_bits)](const auto &row) {
    return row.initial_loc & mask;
  });
  out.u32(rows.size());
  for (const eh_frame_array_ent &row : rows) {
    // Both columns are distances from the header. A function at 0x1000 and a header at 0x3000 give
    // 0xffffe000, which reads as -0x2000 in signed form.
    out.u32(row.initial_loc - base);
    out.u32(row.fde - base);
  }
}

}  // namespace

void _quv_elf_maybe_strip_eh_frame_hdr(quv_link_info &info) {
  eh_frame_hdr_info &state = elf_hash_table(info).eh_frame_state;
  if (state.hdr_sec == nullptr) return;
  if (!quv_is_abs_section(state.hdr_sec->output_section)) {
    for (const quv *input : quv_link_inputs(info)) {
      state.table = info.eh_frame_hdr && has_frames(input);
      if (state.table) return;
    }
    state.hdr_sec->flags |= SEC_EXCLUDE;
  }
  state.hdr_sec = nullptr;
}

bool _quv_elf_discard_section_eh_frame_hdr(quv *output, quv_link_info &info) {
  eh_frame_hdr_info &state = elf_hash_table(info).eh_frame_state;
  if (state.hdr_sec == nullptr) return false;
  if (state.table_refused) state.table = false;
  // Three FDEs take 8 + 4 + 3 * 8 = 36 bytes.
  state.hdr_sec->size =
      bare_header_size + (state.table ? count_size + row_size * state.fde_count : 0);
  elf_tdata(output)->eh_frame_hdr = state.hdr_sec;
  return true;
}

bool _quv_elf_write_section_eh_frame_hdr(quv *output, quv_link_info &info) {
  eh_frame_hdr_info &state = elf_hash_table(info).eh_frame_state;
  quv_section *header = state.hdr_sec;
  if (header == nullptr || header->size == 0) return true;
  quv_section *frames = quv_get_section_by_name(output, ".eh_frame");
  if (frames == nullptr) return quv_fail(quv_error_bad_value);

  // Rows must have been gathered for all the FDEs counted. Otherwise the table is declared
  // omitted, though the section keeps the size it was given.
  const bool has_table = state.table && state.array.size() == state.fde_count;
  const elf_encoded_address pointer =
      elf_backend(output).encode_eh_address(output, info, frames, 0, header, frame_pointer_offset);
  byte_vector contents(header->size);
  byte_writer out(mutable_byte_span(contents), quv_byte_order(output));
  out.u8(header_version);
  out.u8(pointer.encoding);
  out.u8(has_table ? DW_EH_PE_udata4 : DW_EH_PE_omit);
  out.u8(has_table ? DW_EH_PE_datarel | DW_EH_PE_sdata4 : DW_EH_PE_omit);
  out.u32(pointer.value);
  if (has_table)
    write_table(out, state.array, quv_output_address(header), elf_sizes(output).arch_size);
  return quv_set_section_contents(output, header->output_section, contents, header->output_offset);
}

elf_encoded_address _quv_elf_encode_eh_address(quv *, quv_link_info &, quv_section *section,
                                               quv_vma offset, quv_section *location_section,
                                               quv_vma location_offset) {
  // `section` has to be an output section, since its own address is used. With frames at 0x5000
  // and the pointer at 0x4004, the value is 0xffc.
  return {DW_EH_PE_pcrel | DW_EH_PE_sdata4,
          section->vma + offset - (quv_output_address(location_section) + location_offset)};
}
