// The headers of DWARF units and the low-level reading that the rest of the reader shares.
//
// Every read goes through a `byte_reader` over one section, so that a damaged count or offset
// stops at the section's end.  Errors name the module: "Dwarf Error: ... [in module %s]".

#pragma once

#include <cstdint>
#include <optional>

#include "pallum/byte_reader.h"
#include "zox/base/defs.h"

/// The sections that the decoding of one unit reaches, and how the file stores numbers.
struct dwarf2_file_view {
  const char *module = "";  ///< The object file's name, for messages.
  byte_order order = byte_order::big;
  bool signed_addr = false;  ///< The target sign-extends addresses.
  byte_span info;            ///< ".debug_info", or ".debug_types" for a type unit.
  byte_span abbrev;
  byte_span str;
  /// ".debug_str" ends with a null, so that a string at any offset inside it is whole.
  bool str_terminated = false;
};

struct dwarf2_unit_header {
  uint64_t length = 0;  ///< As read: of what follows the length field.
  int16_t version = 0;
  uint8_t addr_size = 0;
  bool signed_addr = false;
  uint64_t abbrev_offset = 0;
  unsigned offset_size = 4;
  unsigned initial_length_size = 4;  ///< 4, 8 (the IRIX form) or 12.
  uint64_t offset = 0;               ///< Of the header in its section.
  uint64_t first_die_offset = 0;     ///< From the start of the header.
  uint64_t signature = 0;            ///< Of a type unit.
  uint64_t type_offset = 0;          ///< Of a type unit's type, from the start of the unit.

  uint64_t total_length() const { return length + initial_length_size; }
  uint64_t end() const { return offset + total_length(); }
};

/// A unit length in any of its three forms: a first word of 0xffffffff opens the 64-bit form, and
/// a first word of 0 the IRIX form, whose 8-byte length starts at the field itself.
struct initial_length {
  uint64_t length = 0;
  unsigned size = 4;
};
initial_length read_initial_length(byte_reader &in);

/// Reads and checks the header of the unit at `offset` of `view.info`; a type unit's header has
/// its signature and type offset too.  Throws "Dwarf Error: wrong version ...", "... bad offset
/// ..." or "... bad length ...".
dwarf2_unit_header read_unit_header(const dwarf2_file_view &view, uint64_t offset,
                                    bool type_unit = false);

/// The version of the unit at `offset` when it is one that the reader does not read (DWARF 4 and
/// later); none when it is 2 or 3, or when the header is too short to tell.
std::optional<int> unread_unit_version(const dwarf2_file_view &view, uint64_t offset);
/// The warning of a unit left out for its version, in the words of the error above: shown
/// whatever `set complaints` says, since without it a file debugs with no source and no reason.
void warn_of_unit_version(const dwarf2_file_view &view, int version);

/// An address of the unit's size, sign-extended when the target does that.
CORE_ADDR read_address_of_any_size(byte_reader &in, const dwarf2_unit_header &header,
                                   const char *module);
inline CORE_ADDR read_address(byte_reader &in, const dwarf2_unit_header &header,
                              const char *module) {
  if (header.addr_size == 4) {
    return header.signed_addr ? static_cast<CORE_ADDR>(in.s32()) : in.u32();
  }
  return read_address_of_any_size(in, header, module);
}
