// The table of optional packets and its settings.

#include "zox/remote/packet_config.h"

#include <cstdio>
#include <optional>
#include <string>

#include "zox/base/errors.h"
#include "zox/base/options.h"
#include "zox/cli/help.h"
#include "zox/cli/settings.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/output/ui_out.h"

// Tracks, for each optional packet, whether the stub supports it, combining a user setting with
// what the stub reveals. `initialize_packet_configs` fills the rows and registers their set and
// show commands, and changing a setting runs `update_packet_config`, which overwrites the row's
// support state. On a connection, `reset_packet_configs` has to come before
// `remote_parse_supported`, because the qSupported reply fills in only rows still unknown. After
// that, `packet_ok` judges each reply and settles rows that are unknown when their packet is first
// answered. The rows are shared global state, and the command callbacks keep references into the
// array.
packet_config remote_protocol_packets[PACKET_MAX];
cmd_list remote_set_cmdlist, remote_show_cmdlist;

namespace {

struct protocol_feature;
using feature_handler = void (*)(const protocol_feature &, packet_support,
                                 std::optional<std::string_view> value);
struct protocol_feature {
  const char *name;
  feature_handler handler;
  int packet;  ///< The row the handler updates, or -1.
};

// Storage for the collective "Z-packet" setting. It is copied into the five Z rows when set, and a
// later change to one row is not copied back here.
auto_boolean remote_Z_packet_detect = auto_boolean_auto;

const char *support_word(packet_support support) {
  switch (support) {
  case packet_support::enabled: return "enabled";
  case packet_support::disabled: return "disabled";
  case packet_support::unknown: return "unknown";
  }
  return "internal-error";
}

void show_packet_config_cmd(const packet_config &row) {
  const char *support = support_word(row.support);
  if (row.detect == auto_boolean_auto) {
    printf_filtered(_("Support for the `%s' packet is auto-detected, currently %s.\n"), row.name,
                    support);
  } else {
    printf_filtered(_("Support for the `%s' packet is currently %s.\n"), row.name, support);
  }
}

// Fills one row and registers its setting under the title, so row "P" becomes
// "set-register-packet". The row keeps the `name` and `title` pointers, so both strings must
// outlive the call; the static table in `initialize_packet_configs` provides that.
void add_packet_config_cmd(packet_row index, const char *name, const char *title, bool legacy) {
  packet_config &row = remote_protocol_packets[index];
  row = {.name = name, .title = title};
  // `snprintf` cuts off anything longer than these buffers. The longest title now,
  // "get-thread-local-storage-address", needs 40 bytes with "-packet" and the terminator, so a new
  // row has room to spare in `setting_name`.
  char set_doc[160], show_doc[160], setting_name[80];
  std::snprintf(set_doc, sizeof set_doc, "Set use of remote protocol `%s' (%s) packet", name,
                title);
  std::snprintf(show_doc, sizeof show_doc, "Show current use of remote protocol `%s' (%s) packet",
                name, title);
  std::snprintf(setting_name, sizeof setting_name, "%s-packet", title);
  // The setting writes straight into `row.detect`, and the `on_set` callback then derives
  // `row.support` from it. Capturing `row` by reference works after this function returns because
  // it is an element of the global array.
  add_setshow_auto_boolean_cmd(setting_name, class_obscure, row.detect, remote_set_cmdlist,
                               remote_show_cmdlist,
                               {.set_doc = set_doc,
                                .show_doc = show_doc,
                                .on_set = [&row](bool) { update_packet_config(row); },
                                .on_show = [&row](ui_file *, bool, cmd_element &,
                                                  const char *) { show_packet_config_cmd(row); }});
  // Legacy rows can also be reached by packet name: "X-packet" is an alias of
  // "binary-download-packet" in both the set and the show list.
  if (legacy) {
    const std::string legacy_name = std::string(name) + "-packet";
    add_alias_cmd(legacy_name, setting_name, class_obscure, alias_kind::listed, remote_set_cmdlist);
    add_alias_cmd(legacy_name, setting_name, class_obscure, alias_kind::listed,
                  remote_show_cmdlist);
  }
}

// Copies the collective choice into each Z row and recomputes its support, replacing any choice
// made for a single row earlier. The loop relies on `PACKET_Z0` to `PACKET_Z4` being consecutive.
void set_remote_protocol_Z_packet_cmd(bool) {
  for (int row = PACKET_Z0; row <= PACKET_Z4; ++row) {
    remote_protocol_packets[row].detect = remote_Z_packet_detect;
    update_packet_config(remote_protocol_packets[row]);
  }
}

// Prints the rows themselves, not `remote_Z_packet_detect`, so rows that were set one by one are
// reported as they really stand.
void show_remote_protocol_Z_packet_cmd(ui_file *, bool, cmd_element &, const char *) {
  for (int row = PACKET_Z0; row <= PACKET_Z4; ++row) {
    show_packet_config_cmd(remote_protocol_packets[row]);
  }
}

void show_remote_cmd(std::string_view, bool from_tty) {
  tuple_scope list(uiout, "showlist");
  for (const auto &entry : remote_show_cmdlist) {
    cmd_element *command = entry.get();
    // "Z-packet" is left out because its show callback prints the five Z rows, which already have
    // entries of their own in this list and would appear twice.
    if (command->type != show_cmd || command->cmd_pointer || command->name == "Z-packet") continue;
    tuple_scope option(uiout, "option");
    ui_out_field_string(uiout, "name", command->name);
    ui_out_text(uiout, ":  ");
    do_setshow_command("", from_tty, command);
  }
}

void remote_supported_packet(const protocol_feature &feature, packet_support support,
                             std::optional<std::string_view> value) {
  // These features are plain yes or no, so "QPassSignals=1" earns a warning and leaves the row as
  // it was. The parser has already marked the feature as seen, so its closing pass does not
  // disable the row either.
  if (value) {
    warning(_("Remote qSupported response supplied an unexpected value for \"%s\"."), feature.name);
    return;
  }
  packet_config &row = remote_protocol_packets[feature.packet];
  // Only an unknown row takes the stub's word. A row the user forced off is already disabled, so
  // "QPassSignals+" does not switch it back on, and a row forced on survives the stub not
  // mentioning it.
  if (row.support == packet_support::unknown) row.support = support;
}

void remote_packet_size_feature(const protocol_feature &feature, packet_support support,
                                std::optional<std::string_view> value) {
  remote_packet_size(feature.name, support == packet_support::enabled, value.value_or(""));
}

// The member pointer is a template argument, so each instantiation is an ordinary function that
// fits the `feature_handler` pointer in the table.
template <bool remote_state::*flag>
void remote_flag_feature(const protocol_feature &, packet_support support,
                         std::optional<std::string_view>) {
  // A flag has no third state, so a "?" answer clears it just as "-" does. Unlike the packet rows,
  // the flag is overwritten on every call, so nothing remains from an earlier connection.
  get_remote_state_raw().*flag = support == packet_support::enabled;
}

// Names are matched exactly and the search stops at the first hit, so each must appear once. An
// entry using `remote_supported_packet` needs a real row, since that handler indexes the packet
// array with it unchecked.
constexpr protocol_feature remote_protocol_features[] = {
    {"PacketSize", remote_packet_size_feature, -1},
    {"qXfer:auxv:read", remote_supported_packet, PACKET_qXfer_auxv},
    {"qXfer:features:read", remote_supported_packet, PACKET_qXfer_features},
    {"qXfer:libraries:read", remote_supported_packet, PACKET_qXfer_libraries},
    {"qXfer:memory-map:read", remote_supported_packet, PACKET_qXfer_memory_map},
    {"qXfer:spu:read", remote_supported_packet, PACKET_qXfer_spu_read},
    {"qXfer:spu:write", remote_supported_packet, PACKET_qXfer_spu_write},
    {"qXfer:osdata:read", remote_supported_packet, PACKET_qXfer_osdata},
    {"qXfer:threads:read", remote_supported_packet, PACKET_qXfer_threads},
    {"QPassSignals", remote_supported_packet, PACKET_QPassSignals},
    {"QStartNoAckMode", remote_supported_packet, PACKET_QStartNoAckMode},
    {"multiprocess", remote_flag_feature<&remote_state::multi_process_aware>, -1},
    {"QNonStop", remote_flag_feature<&remote_state::non_stop_aware>, -1},
    {"qXfer:siginfo:read", remote_supported_packet, PACKET_qXfer_siginfo_read},
    {"qXfer:siginfo:write", remote_supported_packet, PACKET_qXfer_siginfo_write},
    {"ConditionalTracepoints", remote_flag_feature<&remote_state::cond_tracepoints>,
     PACKET_ConditionalTracepoints},
    {"FastTracepoints", remote_flag_feature<&remote_state::fast_tracepoints>,
     PACKET_FastTracepoints},
    {"DisconnectedTracing", remote_flag_feature<&remote_state::disconnected_tracing>, -1},
    {"ReverseContinue", remote_supported_packet, PACKET_bc},
    {"ReverseStep", remote_supported_packet, PACKET_bs},
};

}  // namespace

// Splits the reply at semicolons and hands each known feature to its handler; unknown names are
// ignored. For "PacketSize=3ff;QNonStop+", the first item passes the value "3ff" and the second
// passes enabled with no value. If a feature is repeated, a flag follows the last mention, while
// an unknown row keeps the first "+" or "-".
void remote_parse_supported(std::string_view list) {
  bool seen[std::size(remote_protocol_features)] = {};
  while (!list.empty()) {
    const size_t end = list.find(';');
    std::string_view item = list.substr(0, end);
    // With no further semicolon the rest becomes empty and the loop ends. A single trailing ";"
    // therefore causes no warning, while a leading or doubled one yields an empty item.
    list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    // Must come before `item.back()` below, which is undefined on an empty view.
    if (item.empty()) {
      warning(_("empty item in \"qSupported\" response"));
      continue;
    }
    std::optional<std::string_view> value;
    packet_support support = packet_support::enabled;
    // An equals sign is looked for first, so in "name=a-" the final "-" belongs to the value and
    // is not read as a support mark.
    if (const size_t equals = item.find('='); equals != std::string_view::npos) {
      value = item.substr(equals + 1);
      item = item.substr(0, equals);
    } else {
      switch (item.back()) {
      case '+': support = packet_support::enabled; break;
      case '-': support = packet_support::disabled; break;
      case '?': support = packet_support::unknown; break;
      default:
        warning(_("unrecognized item \"%s\" in \"qSupported\" response"),
                std::string(item).c_str());
        continue;
      }
      item.remove_suffix(1);
    }
    for (size_t i = 0; i < std::size(remote_protocol_features); ++i) {
      if (remote_protocol_features[i].name != item) continue;
      seen[i] = true;
      remote_protocol_features[i].handler(remote_protocol_features[i], support, value);
      break;
    }
  }
  // Silence means no: features the stub did not mention are reported as disabled. This also clears
  // the flags and gives `remote_packet_size` an unsupported call with an empty value.
  for (size_t i = 0; i < std::size(remote_protocol_features); ++i) {
    if (!seen[i]) {
      remote_protocol_features[i].handler(remote_protocol_features[i], packet_support::disabled,
                                          std::nullopt);
    }
  }
}

// Discards whatever was learned about the packet. On and off fix the answer in advance, while auto
// returns to unknown, so the next qSupported reply or use of the packet decides.
void update_packet_config(packet_config &row) {
  switch (row.detect) {
  case auto_boolean_on: row.support = packet_support::enabled; break;
  case auto_boolean_off: row.support = packet_support::disabled; break;
  case auto_boolean_auto: row.support = packet_support::unknown; break;
  }
}

// Forgets what an earlier stub supported but keeps the user's settings, since `detect` is only
// read.
void reset_packet_configs() {
  for (packet_config &row : remote_protocol_packets) update_packet_config(row);
}

// Judges the reply now in the shared packet buffer, so it must run before another exchange
// overwrites it. `length` is what the receive returned. A negative one counts as an error without
// a look at the buffer, which then holds "timeout" and would not read as an error reply.
packet_result packet_ok(long length, packet_config &row) {
  const packet_result result =
      length < 0 ? packet_result::error : packet_check_result(get_remote_state_raw().buf);
  // Any non-empty answer, even "E01", shows that the stub knows the packet. An unknown row then
  // becomes enabled, and the error is still returned to the caller.
  if (result != packet_result::unknown) {
    switch (row.support) {
    case packet_support::unknown:
      if (remote_debug) {
        fprintf_unfiltered(zox_stdlog, "Packet %s (%s) is supported\n", row.name, row.title);
      }
      row.support = packet_support::enabled;
      break;
    case packet_support::disabled:
      // Callers must check the row before sending, because a recognised reply to a disabled packet
      // means it was sent anyway.
      internal_error(__FILE__, __LINE__, _("packet_ok: attempt to use a disabled packet"));
    case packet_support::enabled: break;
    }
    return result;
  }
  switch (row.support) {
  case packet_support::enabled:
    // An empty reply contradicts an enabled row. Under auto, the stub itself had indicated support
    // earlier; otherwise the user forced the packet on. Both raise an error, so control never
    // reaches the unknown case below.
    if (row.detect == auto_boolean_auto) {
      error(_("Protocol error: %s (%s) conflicting enabled responses."), row.name, row.title);
    }
    error(_("Enabled packet %s (%s) not recognized by stub"), row.name, row.title);
  case packet_support::unknown:
    if (remote_debug) {
      fprintf_unfiltered(zox_stdlog, "Packet %s (%s) is NOT supported\n", row.name, row.title);
    }
    // Remembers the refusal, so callers that consult the row can fall back without asking again
    // until the row is reset.
    row.support = packet_support::disabled;
    break;
  case packet_support::disabled: break;
  }
  return result;
}

packet_result packet_ok(long length, packet_row row) {
  return packet_ok(length, remote_protocol_packets[row]);
}

void initialize_packet_configs() {
  add_prefix_cmd(
      "remote", class_maintenance,
      [](std::string_view, bool) {
        help_list(remote_set_cmdlist, "set remote ", class_none, zox_stdout);
      },
      _("Remote protocol specific variables\nConfigure various remote-protocol "
        "specific variables such as\nthe packets being used"),
      remote_set_cmdlist, "set remote ", unknown_words::refuse, setlist);
  add_prefix_cmd("remote", class_maintenance, show_remote_cmd,
                 _("Remote protocol specific variables\nConfigure various remote-protocol "
                   "specific variables such as\nthe packets being used"),
                 remote_show_cmdlist, "show remote ", unknown_words::refuse, showlist);

  struct row_entry {
    packet_row index;
    const char *name, *title;
    bool legacy = false;
  };
  static constexpr row_entry rows[] = {
      {PACKET_X, "X", "binary-download", true},
      {PACKET_vCont, "vCont", "verbose-resume"},
      {PACKET_QPassSignals, "QPassSignals", "pass-signals"},
      {PACKET_qSymbol, "qSymbol", "symbol-lookup"},
      {PACKET_P, "P", "set-register", true},
      {PACKET_p, "p", "fetch-register", true},
      {PACKET_Z0, "Z0", "software-breakpoint"},
      {PACKET_Z1, "Z1", "hardware-breakpoint"},
      {PACKET_Z2, "Z2", "write-watchpoint"},
      {PACKET_Z3, "Z3", "read-watchpoint"},
      {PACKET_Z4, "Z4", "access-watchpoint"},
      {PACKET_qXfer_auxv, "qXfer:auxv:read", "read-aux-vector"},
      {PACKET_qXfer_features, "qXfer:features:read", "target-features"},
      {PACKET_qXfer_libraries, "qXfer:libraries:read", "library-info"},
      {PACKET_qXfer_memory_map, "qXfer:memory-map:read", "memory-map"},
      {PACKET_qXfer_spu_read, "qXfer:spu:read", "read-spu-object"},
      {PACKET_qXfer_spu_write, "qXfer:spu:write", "write-spu-object"},
      {PACKET_qXfer_osdata, "qXfer:osdata:read", "osdata"},
      {PACKET_qXfer_threads, "qXfer:threads:read", "threads"},
      {PACKET_qXfer_siginfo_read, "qXfer:siginfo:read", "read-siginfo-object"},
      {PACKET_qXfer_siginfo_write, "qXfer:siginfo:write", "write-siginfo-object"},
      {PACKET_qGetTLSAddr, "qGetTLSAddr", "get-thread-local-storage-address"},
      {PACKET_bc, "bc", "reverse-continue"},
      {PACKET_bs, "bs", "reverse-step"},
      {PACKET_qSupported, "qSupported", "supported-packets"},
      {PACKET_qSearch_memory, "qSearch:memory", "search-memory"},
      {PACKET_vFile_open, "vFile:open", "hostio-open"},
      {PACKET_vFile_pread, "vFile:pread", "hostio-pread"},
      {PACKET_vFile_pwrite, "vFile:pwrite", "hostio-pwrite"},
      {PACKET_vFile_close, "vFile:close", "hostio-close"},
      {PACKET_vFile_unlink, "vFile:unlink", "hostio-unlink"},
      {PACKET_vAttach, "vAttach", "attach"},
      {PACKET_vRun, "vRun", "run"},
      {PACKET_QStartNoAckMode, "QStartNoAckMode", "noack"},
      {PACKET_vKill, "vKill", "kill"},
      {PACKET_qAttached, "qAttached", "query-attached"},
      {PACKET_ConditionalTracepoints, "ConditionalTracepoints", "conditional-tracepoints"},
      {PACKET_FastTracepoints, "FastTracepoints", "fast-tracepoints"},
  };
  // Compares counts only. A repeated index would still pass and leave another row without its
  // name, title and commands.
  static_assert(std::size(rows) == PACKET_MAX);
  for (const row_entry &row : rows)
    add_packet_config_cmd(row.index, row.name, row.title, row.legacy);

  // Registered in the same lists as the single-row settings, which is why `show_remote_cmd` has to
  // skip it by name.
  add_setshow_auto_boolean_cmd(
      "Z-packet", class_obscure, remote_Z_packet_detect, remote_set_cmdlist, remote_show_cmdlist,
      {.set_doc = _("Set use of remote protocol `Z' packets"),
       .show_doc = _("Show use of remote protocol `Z' packets "),
       .help_doc = _("When set, ZOX will attempt to use the remote breakpoint and watchpoint\n"
                     "packets."),
       .on_set = set_remote_protocol_Z_packet_cmd,
       .on_show = show_remote_protocol_Z_packet_cmd});
}
