// Hardware watchpoints of a remote stub: "Z2" (write), "Z3" (read) and "Z4" (access) requests,
// and the "watch", "rwatch" and "awatch" fields of a stop reply that say which one fired.

#include "zox/remote/remote_watchpoints.h"

#include <string>

#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/cli/settings.h"
#include "zox/remote/packet.h"
#include "zox/remote/packet_config.h"
#include "zox/remote/remote_memory.h"
#include "zox/target/memory.h"
#include "zox/target/target.h"

namespace {

/// The limits of the stub's hardware; a negative one means no limit.
int remote_hw_watchpoint_limit = -1;
// Zero means that there is no such hardware: remote_check_watch_resources then refuses whatever
// the count.
int remote_hw_breakpoint_limit = -1;

// Describes the last stop only, as recorded by remote_note_watchpoint_stop and read through the
// target operations.
bool stopped_by_watchpoint;
// Has a meaning only while stopped_by_watchpoint is true.
CORE_ADDR watch_data_address;

/// The request letter's number for a watchpoint kind: 0 write, 1 read, 2 access.
int hw_bp_to_z(int type) {
  // The result also picks a row of the packet table in watchpoint_request, so a type out of range
  // must not get past this point.
  if (type < 0 || type > 2) {
    internal_error(__FILE__, __LINE__, _("hw_bp_to_z: bad watchpoint type %d"), type);
  }
  return 2 + type;
}

// Sends one insert or remove request and returns 0 if the stub accepted it, otherwise -1. A write
// watchpoint on 4 bytes at 0x1000 goes out as "Z2,1000,4"; `where` only names the caller in an
// internal error.
int watchpoint_request(char letter, CORE_ADDR address, int length, int type, const char *where) {
  const int z = hw_bp_to_z(type);
  // Relies on the rows for Z2, Z3 and Z4 standing next to each other in that order: an access
  // watchpoint has type 2, hence z = 4 and the row two after PACKET_Z2.
  packet_config &row = remote_protocol_packets[PACKET_Z2 + (z - 2)];
  // A request marked as disabled is not sent, and the caller sees the same -1 as for a refusal.
  if (row.support == packet_support::disabled) return -1;
  const std::string body = std::string(1, letter) + std::to_string(z) + "," +
                           hexnumstr(remote_address_masked(address)) + "," +
                           hexnumstr(static_cast<uint64_t>(length));
  putpkt(body);
  const long got = getpkt_sane(get_remote_state_raw().buf, false);
  switch (packet_ok(got, row)) {
  case packet_result::ok: return 0;
  case packet_result::error:
  case packet_result::unknown: return -1;
  }
  internal_error(__FILE__, __LINE__, _("%s: reached end of function"), where);
}

// The case of the letter alone tells the two requests apart: 'Z' inserts and 'z' removes, with the
// rest of the packet the same.
int remote_insert_watchpoint(CORE_ADDR address, int length, int type) {
  return watchpoint_request('Z', address, length, type, "remote_insert_watchpoint");
}

int remote_remove_watchpoint(CORE_ADDR address, int length, int type) {
  return watchpoint_request('z', address, length, type, "remote_remove_watchpoint");
}

// Takes the address and size from the placement, which must therefore be settled before the call.
int hw_breakpoint_request(char letter, bp_placement *placement, const char *where) {
  if (packet_disabled(PACKET_Z1)) return -1;
  const std::string body = std::string(1, letter) + "1," +
                           hexnumstr(remote_address_masked(placement->placed_address)) + "," +
                           hexnumstr(static_cast<uint64_t>(placement->placed_size));
  putpkt(body);
  const long got = getpkt_sane(get_remote_state_raw().buf, false);
  switch (packet_ok(got, PACKET_Z1)) {
  case packet_result::ok: return 0;
  case packet_result::error:
  case packet_result::unknown: return -1;
  }
  internal_error(__FILE__, __LINE__, _("%s: reached end of function"), where);
}

int remote_insert_hw_breakpoint(zoxarch *arch, bp_placement *placement) {
  // The architecture settles the address and size even when no request can be sent.
  zoxarch_breakpoint_from_pc(arch, &placement->placed_address, &placement->placed_size);
  return hw_breakpoint_request('Z', placement, "remote_insert_hw_breakpoint");
}

// Uses the address and size that insertion stored in the placement, so the removal names exactly
// what was inserted. The architecture is not consulted again.
int remote_remove_hw_breakpoint(zoxarch *, bp_placement *placement) {
  return hw_breakpoint_request('z', placement, "remote_remove_hw_breakpoint");
}

/// The breakpoint type of a hardware breakpoint, as the breakpoint records number it.
constexpr int hardware_breakpoint_type = 2;

// Answers 1 if the hardware can take `count` of this type, 0 if it has none, and -1 if that is too
// many. With a limit of 4, a count of 4 gives 1 and a count of 5 gives -1.
int remote_check_watch_resources(int type, int count, int other) {
  const int limit =
      type == hardware_breakpoint_type ? remote_hw_breakpoint_limit : remote_hw_watchpoint_limit;
  if (limit == 0) return 0;
  if (limit < 0) return 1;
  // Under a positive limit, watchpoints are refused whenever `other` is nonzero, however low the
  // count. Hardware breakpoints ignore it.
  if (type != hardware_breakpoint_type && other) return -1;
  return count <= limit ? 1 : -1;
}

/// The stub reports the data address as its packets carry addresses, so a watched address is
/// compared in the same width.
int remote_watchpoint_addr_within_range(target_ops *, CORE_ADDR address, CORE_ADDR start,
                                        int length) {
  const CORE_ADDR at = remote_address_masked(address);
  const CORE_ADDR from = remote_address_masked(start);
  // Comparing the distance avoids computing the end, which could wrap to zero at the top of the
  // address space. From 0x1000 with length 4, 0x1003 is inside and 0x1004 is not. The first test
  // must stay, since the unsigned difference would wrap for a lower address.
  return at >= from && at - from < static_cast<CORE_ADDR>(length);
}

}  // namespace

void remote_note_watchpoint_stop(bool stopped, CORE_ADDR data_address) {
  stopped_by_watchpoint = stopped;
  // The address is cleared for other stops, so that one from an earlier watchpoint does not
  // linger.
  watch_data_address = stopped ? data_address : 0;
}

void fill_remote_watchpoint_ops(target_ops &ops) {
  ops.to_insert_hw_breakpoint = remote_insert_hw_breakpoint;
  ops.to_remove_hw_breakpoint = remote_remove_hw_breakpoint;
  ops.to_insert_watchpoint = remote_insert_watchpoint;
  ops.to_remove_watchpoint = remote_remove_watchpoint;
  ops.to_can_use_hw_breakpoint = remote_check_watch_resources;
  ops.to_watchpoint_addr_within_range = remote_watchpoint_addr_within_range;
  ops.to_stopped_by_watchpoint = [] { return stopped_by_watchpoint ? 1 : 0; };
  ops.to_stopped_data_address = [](target_ops *, CORE_ADDR *address) {
    // Returning 0 leaves `*address` unwritten, so a caller must check the result before using it.
    if (!stopped_by_watchpoint) return 0;
    *address = watch_data_address;
    return 1;
  };
}

// Clears only the record of the last stop. The old data address may remain, as it is read only
// while the flag is set, and the limits are the user's settings and stay.
void reset_remote_watchpoint_support() { stopped_by_watchpoint = false; }

// Both limits start at -1, so until the user sets one, the resource check grants every request of
// that type.
void initialize_remote_watchpoint_limits(cmd_list &set_list, cmd_list &show_list) {
  add_setshow_zinteger_cmd(
      "hardware-watchpoint-limit", class_none, remote_hw_watchpoint_limit, set_list, show_list,
      {.set_doc = _("Set the maximum number of target hardware watchpoints."),
       .show_doc = _("Show the maximum number of target hardware watchpoints."),
       .help_doc = _("Specify a negative limit for unlimited.")});
  add_setshow_zinteger_cmd(
      "hardware-breakpoint-limit", class_none, remote_hw_breakpoint_limit, set_list, show_list,
      {.set_doc = _("Set the maximum number of target hardware breakpoints."),
       .show_doc = _("Show the maximum number of target hardware breakpoints."),
       .help_doc = _("Specify a negative limit for unlimited.")});
}
