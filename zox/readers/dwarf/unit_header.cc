// Reading and checking unit headers.

#include "zox/readers/dwarf/unit_header.h"

#include "zox/base/errors.h"

// The first word picks one of three layouts. 0xffffffff is an escape before an 8-byte length, 12
// bytes in all. Zero means the word was the top half of a plain 8-byte big-endian length, so it is
// read again from the start: 00 00 00 00 00 00 01 00 gives length 0x100, size 8. Anything else is
// the length itself.
initial_length read_initial_length(byte_reader &in) {
  size_t start = in.position();
  uint32_t first = in.u32();
  if (first == 0xffffffff) return {in.u64(), 12};
  if (first == 0) {
    in.seek(start);
    return {in.u64(), 8};
  }
  return {first, 4};
}

[[noreturn]] static void bad_length(const dwarf2_unit_header &header,
                                    const dwarf2_file_view &view) {
  error(_("Dwarf Error: bad length (0x%lx) in compilation unit header (offset 0x%lx + 0) "
          "[in module %s]"),
        static_cast<unsigned long>(header.length), static_cast<unsigned long>(header.offset),
        view.module);
}

// Fields are read in file order with no check between them; nothing read is judged until the
// overrun test has passed.
dwarf2_unit_header read_unit_header(const dwarf2_file_view &view, uint64_t offset, bool type_unit) {
  byte_reader in(view.info, view.order, offset);
  dwarf2_unit_header header;
  header.offset = offset;
  initial_length length = read_initial_length(in);
  header.length = length.length;
  header.initial_length_size = length.size;
  // Both long layouts, of 8 and 12 bytes, go with 8-byte section offsets.
  header.offset_size = length.size == 4 ? 4 : 8;
  header.version = static_cast<int16_t>(in.u16());
  header.abbrev_offset = in.unsigned_of_size(header.offset_size);
  header.addr_size = in.u8();
  header.signed_addr = view.signed_addr;
  if (type_unit) {
    header.signature = in.u64();
    header.type_offset = in.unsigned_of_size(header.offset_size);
  }
  // Counted from the unit's start, length field included: 4 + 2 + 4 + 1 = 11 with 4-byte offsets,
  // or 23 for a type unit, which adds 8 + 4.
  header.first_die_offset = in.position() - offset;

  if (in.overran()) bad_length(header, view);
  if (header.version != 2 && header.version != 3) {
    error(_("Dwarf Error: wrong version in compilation unit header (is %d, should be %d) "
            "[in module %s]"),
          header.version, 2, view.module);
  }
  if (header.abbrev_offset >= view.abbrev.size()) {
    error(_("Dwarf Error: bad offset (0x%lx) in compilation unit header (offset 0x%lx + 6) "
            "[in module %s]"),
          static_cast<unsigned long>(header.abbrev_offset), static_cast<unsigned long>(offset),
          view.module);
  }
  // The length is compared alone first, since a huge 64-bit value could wrap once the size of its
  // own field is added. The last test refuses a unit that ends inside its own header.
  uint64_t room = view.info.size() - offset;
  if (header.length > room || header.total_length() > room ||
      header.total_length() < header.first_die_offset) {
    bad_length(header, view);
  }
  if (header.addr_size != 2 && header.addr_size != 4 && header.addr_size != 8) {
    error(_("Dwarf Error: bad address size (%d) in compilation unit header (offset 0x%lx + 6) "
            "[in module %s]"),
          header.addr_size, static_cast<unsigned long>(offset), view.module);
  }
  return header;
}

// A header cut short also gives nullopt, so that result does not mean the header is good.
std::optional<int> unread_unit_version(const dwarf2_file_view &view, uint64_t offset) {
  byte_reader in(view.info, view.order, offset);
  read_initial_length(in);
  int version = static_cast<int16_t>(in.u16());
  if (in.overran() || version == 2 || version == 3) return std::nullopt;
  return version;
}

// Unlike the error in `read_unit_header`, this lets the caller carry on.
void warn_of_unit_version(const dwarf2_file_view &view, int version) {
  warning(_("Dwarf Error: wrong version in compilation unit header (is %d, should be %d) "
            "[in module %s]"),
          version, 2, view.module);
}

// With `signed_addr`, a 4-byte 0x80000000 widens to 0xffffffff80000000 in a 64-bit CORE_ADDR.
// Headers from `read_unit_header` never reach the default case, as other sizes are refused there.
CORE_ADDR read_address_of_any_size(byte_reader &in, const dwarf2_unit_header &header,
                                   const char *module) {
  switch (header.addr_size) {
  case 2:
  case 4:
  case 8:
    return header.signed_addr ? static_cast<CORE_ADDR>(in.signed_of_size(header.addr_size))
                              : in.unsigned_of_size(header.addr_size);
  default:
    if (header.signed_addr) {
      internal_error(__FILE__, __LINE__, _("read_address: bad switch, signed [in module %s]"),
                     module);
    }
    internal_error(__FILE__, __LINE__, _("read_address: bad switch, unsigned [in module %s]"),
                   module);
  }
}
