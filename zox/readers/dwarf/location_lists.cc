// Walking location lists.

#include "zox/readers/dwarf/location_lists.h"

#include "zox/base/errors.h"

namespace {

[[noreturn]] void corrupted() { error(_("find_location_expression: Corrupted DWARF expression.")); }

}  // namespace

byte_span find_location_list_entry(byte_span list, CORE_ADDR base_address, CORE_ADDR pc,
                                   const location_list_reading &how) {
  byte_reader in(list, how.order);
  // An 8-byte address is handled apart because shifting a 64-bit one by 64 is undefined; for 4
  // bytes this gives 0xffffffff.
  ULONGEST all_ones = how.addr_size >= 8 ? ~ULONGEST{0} : (ULONGEST{1} << (8 * how.addr_size)) - 1;
  CORE_ADDR base = dwarf2_convert_address(how.arch, base_address, how.addr_size) + how.base_offset;
  for (;;) {
    if (!in.holds(2, how.addr_size)) corrupted();
    ULONGEST low = in.unsigned_of_size(how.addr_size);
    // An all-ones low bound marks a base-address entry, so the second word is a new base for later
    // entries, relocated like the first.
    if (low == all_ones) {
      base = dwarf2_read_address(how.arch, in, how.addr_size) + how.base_offset;
      continue;
    }
    ULONGEST high = in.unsigned_of_size(how.addr_size);
    // The end marker has no length or expression, so it must be tested before the length is read.
    if (low == 0 && high == 0) return {};
    uint16_t length = in.u16();
    if (in.overran() || !in.holds(length)) corrupted();
    byte_span expression = in.bytes(length);
    CORE_ADDR start = base + dwarf2_convert_address(how.arch, low, how.addr_size);
    CORE_ADDR end = base + dwarf2_convert_address(how.arch, high, how.addr_size);
    // The end is exclusive: of adjoining entries 0x10-0x20 and 0x20-0x30, only the second holds pc
    // 0x20.
    if (start <= pc && pc < end) return expression;
  }
}
