// The optional packets of the remote protocol: what the debugger knows of each one's support by
// the stub, and the user's override for each ("set remote TITLE-packet on|off|auto").
//
// A row's support starts at each connection from the user's choice (on is "enabled", off
// "disabled", auto "unknown"); an auto row then moves once, by the stub's qSupported reply or by
// the first reply to the packet itself. Callers never send a packet whose row is "disabled".

#pragma once

#include <string_view>

#include "zox/base/defs.h"
#include "zox/cli/commands.h"
#include "zox/remote/packet.h"

/// The classification of an optional packet's support.
enum class packet_support { unknown, enabled, disabled };

struct packet_config {
  const char *name = nullptr;   ///< As sent, e.g. "vCont".
  const char *title = nullptr;  ///< The word of the setting's name, e.g. "verbose-resume".
  auto_boolean detect = auto_boolean_auto;
  packet_support support = packet_support::unknown;
};

/// The rows, by their place in the table; other parts of the remote target refer to them so.
enum packet_row : int {
  PACKET_vCont,
  PACKET_X,
  PACKET_qSymbol,
  PACKET_P,
  PACKET_p,
  PACKET_Z0,
  PACKET_Z1,
  PACKET_Z2,
  PACKET_Z3,
  PACKET_Z4,
  PACKET_vFile_open,
  PACKET_vFile_pread,
  PACKET_vFile_pwrite,
  PACKET_vFile_close,
  PACKET_vFile_unlink,
  PACKET_qXfer_auxv,
  PACKET_qXfer_features,
  PACKET_qXfer_libraries,
  PACKET_qXfer_memory_map,
  PACKET_qXfer_spu_read,
  PACKET_qXfer_spu_write,
  PACKET_qXfer_osdata,
  PACKET_qXfer_threads,
  PACKET_qGetTLSAddr,
  PACKET_qSupported,
  PACKET_QPassSignals,
  PACKET_qSearch_memory,
  PACKET_vAttach,
  PACKET_vRun,
  PACKET_QStartNoAckMode,
  PACKET_vKill,
  PACKET_qXfer_siginfo_read,
  PACKET_qXfer_siginfo_write,
  PACKET_qAttached,
  PACKET_ConditionalTracepoints,
  PACKET_FastTracepoints,
  PACKET_bc,
  PACKET_bs,
  PACKET_MAX
};

extern packet_config remote_protocol_packets[PACKET_MAX];

/// "set remote" and "show remote".
extern cmd_list remote_set_cmdlist, remote_show_cmdlist;

void update_packet_config(packet_config &row);
/// Every row's support from its detect, as at the opening of a connection.
void reset_packet_configs();

/// Classifies a reply (or a failed receive, `length` < 0, which is an error) and records what it
/// says of the stub's support of `row`.
packet_result packet_ok(long length, packet_config &row);
packet_result packet_ok(long length, packet_row row);

inline bool packet_disabled(packet_row row) {
  return remote_protocol_packets[row].support == packet_support::disabled;
}

/// Parses a qSupported reply, calling each feature's handler with what the stub says of it, or
/// with "disabled" when it says nothing.
void remote_parse_supported(std::string_view list);

/// Registers the prefixes "set remote" and "show remote", the 38 packet settings and
/// "set remote Z-packet", in the order the start-up of the remote target gives.
void initialize_packet_configs();
