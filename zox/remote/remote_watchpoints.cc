// Hardware watchpoints of a remote stub: "Z2" (write), "Z3" (read) and "Z4" (access) requests,
// and the "watch", "rwatch" and "awatch" fields of a stop reply that say which one fired.

#include "zox/remote/remote_watchpoints.h"

#include <string>

#include "zox/base/errors.h"
#include "zox/remote/packet.h"
#include "zox/target/target.h"

namespace {

struct watch_packet {
  const char *name;
  packet_support support = packet_support::unknown;
};
watch_packet z_packets[3] = {{"Z2"}, {"Z3"}, {"Z4"}};

/// The limits of the stub's hardware; a negative one means no limit.
int remote_hw_watchpoint_limit = -1;
int remote_hw_breakpoint_limit = -1;

bool stopped_by_watchpoint;
CORE_ADDR watch_data_address;

/// The request letter's number for a watchpoint kind: 0 write, 1 read, 2 access.
int hw_bp_to_z(int type) {
  if (type < 0 || type > 2) {
    internal_error(__FILE__, __LINE__, _("hw_bp_to_z: bad watchpoint type %d"), type);
  }
  return 2 + type;
}

int watchpoint_request(char letter, CORE_ADDR address, int length, int type, const char *where) {
  const int z = hw_bp_to_z(type);
  watch_packet &row = z_packets[z - 2];
  if (row.support == packet_support::disabled) return -1;
  const std::string body = std::string(1, letter) + std::to_string(z) + "," + hexnumstr(address) +
                           "," + hexnumstr(static_cast<uint64_t>(length));
  const long got = [&] {
    putpkt(body);
    return getpkt_sane(get_remote_state_raw().buf, false);
  }();
  if (got < 0) return -1;
  switch (packet_check_result(get_remote_state_raw().buf)) {
  case packet_result::ok: row.support = packet_support::enabled; return 0;
  case packet_result::error: return -1;
  case packet_result::unknown: row.support = packet_support::disabled; return -1;
  }
  internal_error(__FILE__, __LINE__, _("%s: reached end of function"), where);
}

int remote_insert_watchpoint(CORE_ADDR address, int length, int type) {
  return watchpoint_request('Z', address, length, type, "remote_insert_watchpoint");
}

int remote_remove_watchpoint(CORE_ADDR address, int length, int type) {
  return watchpoint_request('z', address, length, type, "remote_remove_watchpoint");
}

/// The breakpoint type of a hardware breakpoint, as the breakpoint records number it.
constexpr int hardware_breakpoint_type = 2;

int remote_check_watch_resources(int type, int count, int other) {
  const int limit =
      type == hardware_breakpoint_type ? remote_hw_breakpoint_limit : remote_hw_watchpoint_limit;
  if (limit == 0) return 0;
  if (limit < 0) return 1;
  if (type != hardware_breakpoint_type && other) return -1;
  return count <= limit ? 1 : -1;
}

}  // namespace

void remote_note_stop_reply(std::string_view reply) {
  stopped_by_watchpoint = false;
  watch_data_address = 0;
  if (!reply.starts_with('T') || reply.size() < 3) return;
  std::string_view fields = reply.substr(3);
  while (!fields.empty()) {
    const std::size_t end = fields.find(';');
    const std::string_view field = fields.substr(0, end);
    fields = end == std::string_view::npos ? std::string_view() : fields.substr(end + 1);
    const std::size_t colon = field.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = field.substr(0, colon);
    if (name == "watch" || name == "rwatch" || name == "awatch") {
      std::size_t pos = colon + 1;
      watch_data_address = unpack_varlen_hex(field, pos);
      stopped_by_watchpoint = true;
    }
  }
}

void fill_remote_watchpoint_ops(target_ops &ops) {
  ops.to_insert_watchpoint = remote_insert_watchpoint;
  ops.to_remove_watchpoint = remote_remove_watchpoint;
  ops.to_can_use_hw_breakpoint = remote_check_watch_resources;
  ops.to_stopped_by_watchpoint = [] { return stopped_by_watchpoint ? 1 : 0; };
  ops.to_stopped_data_address = [](target_ops *, CORE_ADDR *address) {
    if (!stopped_by_watchpoint) return 0;
    *address = watch_data_address;
    return 1;
  };
}

void reset_remote_watchpoint_support() {
  for (watch_packet &row : z_packets) row.support = packet_support::unknown;
  stopped_by_watchpoint = false;
}
