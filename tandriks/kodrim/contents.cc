// The bytes of each section, in hexadecimal and as text.

#include <algorithm>
#include <bit>

#include "pallum/hex.h"
#include "tandriks/kodrim/dump.h"

namespace {

constexpr size_t octets_per_line = 16;
constexpr size_t octets_per_group = 4;
constexpr size_t narrowest_address = 4;

// Rounds the bit count up to whole hexadecimal digits: 0x1234 has 13 bits, and (13 + 3) / 4 is 4.
// Zero gives no digits at all, which narrowest_address makes up for.
size_t significant_digits(quv_vma value) { return (std::bit_width(value) + 3) / 4; }

/// `line` holds the section's bytes from `offset`, and may be short.
void print_line(output_buffer &out, quv_vma offset, byte_span line) {
  // Runs over the full width even for a short line, so that the text column stays aligned.
  for (size_t i = 0; i < octets_per_line; ++i) {
    if (i < line.size()) {
      out.put(hex_digit(line[i] >> 4)).put(hex_digit(line[i]));
    } else {
      out.put("  ");
    }
    // Groups break at multiples of four in the section, not in the line: from offset 2, the first
    // space follows two bytes.
    if ((offset + i + 1) % octets_per_group == 0) out.put(' ');
  }
  out.put(' ');
  for (const quv_byte octet : line) out.put(is_print(octet) ? octet : '.');
  out.repeat(' ', octets_per_line - line.size()).put('\n');
}

void dump_section(const dump_object &object, quv_section *section) {
  const auto [start, stop] = object.window_of(section);
  // Besides skipping an empty or reversed window, this ensures that stop - 1 below cannot wrap.
  if (start >= stop) return;
  const std::optional<byte_vector> contents = object.read_section(section);
  if (!contents) return;

  output_buffer &out = object.out;
  out.printf(_("Contents of section %s:"), section->name);
  if (object.settings.display_file_offsets) {
    out.printf(_("  (Starting at file offset: 0x%lx)"), section->filepos + start);
  }
  out.put('\n');

  const quv_vma mask = low_bits_mask(quv_vma_digits(object.file) * 4);
  const auto address_at = [&](quv_vma offset) { return (section->vma + offset) & mask; };
  // One width serves the whole section, taken from its first and last shown addresses, so the
  // columns do not shift partway down.
  const size_t width = std::max({narrowest_address, significant_digits(address_at(start)),
                                 significant_digits(address_at(stop - 1))});
  for (quv_vma offset = start; offset < stop; offset += octets_per_line) {
    out.put(' ').hex(address_at(offset), width).put(' ');
    // The contents are those of the whole section, so the section offset indexes them directly.
    // The last line may be short.
    print_line(out, offset,
               byte_span(*contents).subspan(offset, std::min(octets_per_line, stop - offset)));
  }
}

}  // namespace

void dump_contents(const dump_object &object) {
  for (quv_section *section : quv_sections(object.file)) {
    // The flag test comes first, so a section without contents is not marked as seen by
    // process_section_p here.
    if ((section->flags & SEC_HAS_CONTENTS) && object.process_section_p(section)) {
      dump_section(object, section);
    }
  }
}
