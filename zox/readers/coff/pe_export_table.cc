// Decoding the export directory of a PE image.

#include "zox/readers/coff/pe_exports.h"

#include <array>

#include "pallum/byte_reader.h"

namespace {

// Finds the export directory of a PE image held in memory and turns its name, ordinal and address
// tables into a list of names with their RVAs. The path runs from the header pointer at 0x3c
// through the optional header's first data directory to the section whose raw data holds that RVA,
// and the directory and its tables are then read from that stretch alone. The same walk over the
// section headers fills the RVA ranges of the sections that `read_pe_section_index` knows. Headers
// or a directory that cannot be read give no table, while a single unreadable export is left out.
constexpr size_t section_header_size = 40;

/// The NUL-terminated text at `offset` of the export data; empty when it lies outside.
std::string string_in(byte_span data, uint64_t offset) {
  const char *text = string_at(data, offset);
  return text ? std::string(text) : std::string();
}

}  // namespace

int read_pe_section_index(std::string_view name) {
  if (name == ".text") return 0;
  if (name == ".data") return 1;
  if (name == ".bss") return 2;
  return -1;
}

std::optional<pe_export_table> read_pe_export_table(byte_span image, bool pe32plus) {
  byte_reader in(image, byte_order::little);
  in.seek(0x3c);
  uint32_t pe_header = in.u32();
  in.seek(uint64_t{pe_header} + 6);
  uint16_t section_count = in.u16();
  in.seek(uint64_t{pe_header} + 20);
  uint16_t optional_size = in.u16();
  uint64_t optional = uint64_t{pe_header} + 24;
  // The count of data directories sits at 108 in the 64-bit layout and at 92 in the 32-bit one.
  // The export directory is the first of them and follows the count directly, so its RVA and size
  // are read without another seek.
  in.seek(optional + (pe32plus ? 108 : 92));
  uint32_t directories = in.u32();
  if (in.overran() || directories < 1) return std::nullopt;
  uint32_t export_rva = in.u32();
  uint32_t export_size = in.u32();
  uint64_t headers = optional + optional_size;
  if (in.overran() ||
      !byte_reader(image, byte_order::little, std::min<uint64_t>(headers, image.size()))
           .holds(section_count, section_header_size)) {
    return std::nullopt;
  }

  pe_export_table table;
  std::optional<uint64_t> export_position;
  for (unsigned i = 0; i < section_count; ++i) {
    byte_reader header(image, byte_order::little, headers + i * section_header_size);
    std::string name(header.padded_string(8));
    uint32_t virtual_size = header.u32();
    uint32_t rva = header.u32();
    uint32_t raw_size = header.u32();
    uint32_t raw_offset = header.u32();
    // Only bytes present in the file count, so the raw size bounds the match. With rva 0x5000, raw
    // size 0x200 and an export RVA of 0x5040, the position is raw_offset + 0x40 and at most 0x1c0
    // bytes are left. Comparing before subtracting keeps the unsigned difference from wrapping.
    if (!export_position && export_rva >= rva && export_rva - rva < raw_size) {
      export_position = uint64_t{raw_offset} + (export_rva - rva);
      export_size = std::min<uint32_t>(export_size, raw_size - (export_rva - rva));
    }
    if (int row = read_pe_section_index(name); row >= 0) {
      table.sections[row].start = rva;
      table.sections[row].end = rva + virtual_size;
    }
  }
  if (!export_position || export_size == 0) return std::nullopt;
  if (*export_position > image.size() || export_size > image.size() - *export_position) {
    return std::nullopt;
  }
  byte_span data = image.subspan(*export_position, export_size);
  auto at = [&](uint32_t rva) -> uint64_t {
    // An RVA below the export data wraps to a position no read accepts.
    return uint64_t{rva} - export_rva;
  };
  byte_reader directory(data, byte_order::little, 12);
  uint32_t name_rva = directory.u32();
  // Passes over the ordinal base, because the ordinal table already holds plain indexes into the
  // address table.
  directory.seek(24);
  uint32_t name_count = directory.u32();
  uint32_t address_table = directory.u32();
  uint32_t name_table = directory.u32();
  uint32_t ordinal_table = directory.u32();
  if (directory.overran()) return std::nullopt;
  std::string dll = string_in(data, at(name_rva));
  table.dll_name = dll.substr(0, dll.find('.'));

  byte_reader names(data, byte_order::little, std::min<uint64_t>(at(name_table), data.size()));
  // A count larger than the table can hold is cut to the whole entries left, so a damaged count
  // cannot make the loop run billions of times.
  if (!names.holds(name_count, 4)) name_count = static_cast<uint32_t>(names.remaining() / 4);
  for (uint32_t i = 0; i < name_count; ++i) {
    byte_reader name_pointer(data, byte_order::little, at(name_table) + 4 * uint64_t{i});
    uint32_t export_name = name_pointer.u32();
    // The ordinal table pairs each name with its entry of the address table.
    byte_reader ordinal(data, byte_order::little, at(ordinal_table) + 2 * uint64_t{i});
    uint16_t index = ordinal.u16();
    byte_reader address(data, byte_order::little, at(address_table) + 4 * uint64_t{index});
    uint32_t function_rva = address.u32();
    if (name_pointer.overran() || ordinal.overran() || address.overran()) continue;
    std::string name = string_in(data, at(export_name));
    if (name.empty()) continue;
    table.exports.push_back({std::move(name), function_rva});
  }
  return table;
}
