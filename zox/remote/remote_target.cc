// Connection, registers, memory, run control and breakpoints of the remote target.

#include "zox/remote/remote_target.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "zox/arch/regcache.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/exceptions.h"
#include "zox/base/options.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/cli/commands.h"
#include "zox/cli/pending.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/remote/packet.h"
#include "zox/remote/remote_trace.h"
#include "zox/remote/remote_watchpoints.h"
#include "zox/run/inferior.h"
#include "zox/run/infrun.h"
#include "zox/run/progspace.h"
#include "zox/run/thread.h"
#include "zox/serial/serial.h"
#include "zox/symtab/overlays.h"
#include "zox/target/memory.h"
#include "zox/target/target.h"

namespace {

target_ops remote_ops;
target_ops extended_remote_ops;

/// The process the stub runs, as the debugger names it: stubs of one process name no ids.
constexpr ptid remote_ptid = ptid_build(42000, 0, 42000);

struct optional_packet {
  const char *name;
  packet_support support = packet_support::unknown;
};
optional_packet packet_P{"P"};
optional_packet packet_X{"X"};
optional_packet packet_Z0{"Z0"};
bool noack_supported;

/// Classifies a reply to an optional packet and remembers what it says of the stub.
packet_result packet_ok(long length, optional_packet &row) {
  if (length < 0) return packet_result::error;
  const packet_result result = packet_check_result(get_remote_state_raw().buf);
  if (result == packet_result::unknown) {
    if (row.support == packet_support::unknown && remote_debug) {
      fprintf_unfiltered(zox_stdlog, "Packet %s is NOT supported\n", row.name);
    }
    row.support = packet_support::disabled;
  } else if (row.support == packet_support::unknown) {
    if (remote_debug) fprintf_unfiltered(zox_stdlog, "Packet %s is supported\n", row.name);
    row.support = packet_support::enabled;
  }
  return result;
}

std::string &reply() { return get_remote_state_raw().buf; }

long exchange(std::string_view body) {
  putpkt(body);
  return getpkt_sane(reply(), false);
}

std::vector<long> register_offsets(zoxarch *arch);

void connection_lost() {
  if (remote_desc) pop_target();
}

void remote_close(bool) {
  if (remote_desc) {
    serial *line = remote_desc;
    remote_desc = nullptr;
    serial_close(line);
  }
  generic_mourn_inferior();
  delete_thread_silent(remote_ptid);
  inferior_ptid = null_ptid;
}

void parse_supported(std::string_view list) {
  while (!list.empty()) {
    const size_t end = list.find(';');
    std::string_view item = list.substr(0, end);
    list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    if (item.empty()) {
      warning(_("empty item in \"qSupported\" response"));
      continue;
    }
    const size_t equals = item.find('=');
    if (equals != std::string_view::npos) {
      if (item.substr(0, equals) == "PacketSize") {
        remote_packet_size("PacketSize", true, item.substr(equals + 1));
      }
      continue;
    }
    const char mark = item.back();
    if (mark != '+' && mark != '-' && mark != '?') {
      warning(_("unrecognized item \"%s\" in \"qSupported\" response"), std::string(item).c_str());
      continue;
    }
    const std::string_view feature = item.substr(0, item.size() - 1);
    if (feature == "QStartNoAckMode") noack_supported = mark == '+';
    if (feature == "ConditionalTracepoints") remote_supports_conditional_tracepoints = mark == '+';
    if (feature == "FastTracepoints") remote_supports_fast_tracepoints = mark == '+';
  }
}

void remote_start_remote(bool from_tty, bool extended) {
  remote_state &rs = get_remote_state_raw();
  if (serial_write(remote_desc, "+", 1) != 0) perror_with_name(_("putpkt: write failed"));

  const long length = exchange(extended ? "qSupported:multiprocess+" : "qSupported");
  if (length >= 0 && packet_check_result(reply()) == packet_result::error) {
    warning(_("Remote failure reply: %s"), reply().c_str());
  } else if (length > 0) {
    parse_supported(std::string(reply()));
  }
  if (noack_supported && exchange("QStartNoAckMode") >= 0 && reply() == "OK") {
    rs.noack_mode = true;
  }
  if (extended) exchange("!");

  if (exchange("?") < 0) error(_("Remote reply is too short: %s"), reply().c_str());
  if (reply().starts_with('W') || reply().starts_with('X')) {
    if (extended) return;
    error(_("The target is not running (try extended-remote?)"));
  }
  const std::string stop = reply();
  inferior_ptid = remote_ptid;
  inferior_appeared(current_inferior(), remote_ptid.pid);
  add_thread_silent(inferior_ptid);
  reply() = stop;
  rs.cached_wait_status = true;
  start_remote(from_tty);
}

void remote_open_1(std::string_view name, bool from_tty, target_ops *layer, bool extended) {
  if (name.empty()) {
    error(_("To open a remote debug connection, you need to specify what\nserial device is "
            "attached to the remote system\n(e.g. /dev/ttyS0, /dev/ttya, COM1, etc.)."));
  }
  target_preopen(from_tty);
  unpush_target(layer);
  if (remote_desc) pop_target();

  static bool warned_udp;
  if (name.starts_with("udp:") && !warned_udp) {
    warned_udp = true;
    warning(_("The remote protocol may be unreliable over UDP.\nSome events may be lost, "
              "rendering further debugging impossible."));
  }
  remote_desc = serial_open(name);
  if (!remote_desc) perror_with_name(name);
  serial_raw(remote_desc);
  serial_flush_input(remote_desc);
  if (from_tty) printf_filtered(_("Remote debugging using %s\n"), std::string(name).c_str());
  push_target(layer);

  remote_state &rs = get_remote_state_raw();
  rs.cached_wait_status = false;
  rs.explicit_packet_size = 0;
  rs.noack_mode = false;
  rs.multi_process_aware = false;
  rs.non_stop_aware = false;
  rs.waiting_for_stop_reply = false;
  rs.ctrlc_pending_p = false;
  rs.extended = extended;
  packet_P.support = packet_X.support = packet_Z0.support = packet_support::unknown;
  noack_supported = false;
  remote_supports_conditional_tracepoints = remote_supports_fast_tracepoints = false;
  reset_remote_watchpoint_support();
  set_arch_packet_size(register_offsets(target_zoxarch).back());
  init_thread_list();

  try {
    remote_start_remote(from_tty, extended);
  } catch (...) {
    if (remote_desc) pop_target();
    throw;
  }
}

void remote_open(std::string_view args, bool from_tty) {
  remote_open_1(args, from_tty, &remote_ops, false);
}

void extended_remote_open(std::string_view args, bool from_tty) {
  remote_open_1(args, from_tty, &extended_remote_ops, true);
}

void remote_detach(target_ops *, std::string_view, bool from_tty) {
  if (exchange("D") < 0 || packet_check_result(reply()) == packet_result::error) {
    error(_("Can't detach process."));
  }
  if (from_tty) puts_filtered(_("Ending remote debugging.\n"));
  pop_target();
}

void remote_resume(target_ops *, ptid, bool step, target_signal sig) {
  char body[8];
  if (sig != TARGET_SIGNAL_0) {
    std::snprintf(body, sizeof body, "%c%02x", step ? 'S' : 'C', static_cast<int>(sig) & 0xff);
  } else {
    std::snprintf(body, sizeof body, "%c", step ? 's' : 'c');
  }
  putpkt(body);
  get_remote_state_raw().waiting_for_stop_reply = true;
}

/// Prints the program's console output carried by an "O" packet.
void remote_console_output(std::string_view hex) {
  std::string text;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    text += static_cast<char>((fromhex(hex[i]) << 4) | fromhex(hex[i + 1]));
  }
  fputs_unfiltered(text, zox_stdtarg);
  zox_flush(zox_stdtarg);
}

int stop_number(std::string_view text) {
  if (text.size() < 2) error(_("Invalid remote reply: %s"), std::string(text).c_str());
  return (fromhex(text[0]) << 4) | fromhex(text[1]);
}

ptid remote_wait(target_ops *, ptid, target_waitstatus &status, int) {
  remote_state &rs = get_remote_state_raw();
  status.kind = TARGET_WAITKIND_EXITED;
  status.integer = 0;
  for (bool have_reply = rs.cached_wait_status;; have_reply = false) {
    if (!have_reply) {
      if (getpkt_sane(rs.buf, true) < 0) {
        if (quit_flag && !rs.ctrlc_pending_p) {
          // The first interrupt asks the stub to stop the program.
          quit_flag = 0;
          rs.ctrlc_pending_p = true;
          if (serial_write(remote_desc, "\003", 1) != 0) perror_with_name(_("Remote write failed"));
        }
        continue;
      }
    }
    rs.cached_wait_status = false;
    const std::string text = rs.buf;
    if (text.empty()) continue;
    switch (text[0]) {
    case 'O': remote_console_output(std::string_view(text).substr(1)); continue;
    case 'E': warning(_("Remote failure reply: %s"), text.c_str()); continue;
    case 'T':
    case 'S':
      remote_note_stop_reply(text);
      status.kind = TARGET_WAITKIND_STOPPED;
      status.sig = static_cast<target_signal>(stop_number(std::string_view(text).substr(1)));
      break;
    case 'W':
      status.kind = TARGET_WAITKIND_EXITED;
      status.integer = stop_number(std::string_view(text).substr(1));
      break;
    case 'X':
      status.kind = TARGET_WAITKIND_SIGNALLED;
      status.sig = static_cast<target_signal>(stop_number(std::string_view(text).substr(1)));
      break;
    default: warning(_("Invalid remote reply: %s"), text.c_str()); continue;
    }
    rs.waiting_for_stop_reply = false;
    rs.ctrlc_pending_p = false;
    return inferior_ptid;
  }
}

/// The offset of each register in the "g" block.
std::vector<long> register_offsets(zoxarch *arch) {
  std::vector<long> offsets;
  long offset = 0;
  for (int regno = 0; regno < zoxarch_num_regs(arch); ++regno) {
    offsets.push_back(offset);
    offset += register_size(arch, regno);
  }
  offsets.push_back(offset);
  return offsets;
}

bool hex_reply(std::string_view text) {
  return !text.empty() && (stubhex(static_cast<unsigned char>(text[0])) >= 0 || text[0] == 'x');
}

void remote_fetch_registers(target_ops *, regcache *regs, int) {
  zoxarch *arch = get_regcache_arch(regs);
  putpkt("g");
  for (;;) {
    if (getpkt_sane(reply(), false) < 0) error(_("Could not fetch registers from the target"));
    if (hex_reply(reply())) break;
    if (packet_check_result(reply()) == packet_result::error || reply().empty()) {
      error(_("Could not fetch registers; remote failure reply '%s'"), reply().c_str());
    }
    if (remote_debug) fputs_unfiltered("Bad register packet; fetching a new packet\n", zox_stdlog);
  }
  const std::string text = reply();
  if (text.size() % 2 != 0) error(_("Remote 'g' packet reply is of odd length: %s"), text.c_str());
  const std::vector<long> offsets = register_offsets(arch);
  if (static_cast<long>(text.size()) > 2 * offsets.back()) {
    error(_("Remote 'g' packet reply is too long: %s"), text.c_str());
  }
  for (int regno = 0; regno < zoxarch_num_regs(arch); ++regno) {
    const size_t start = static_cast<size_t>(2 * offsets[regno]);
    const size_t size = static_cast<size_t>(register_size(arch, regno));
    if (start + 2 * size > text.size() || text[start] == 'x') {
      regcache_raw_supply(regs, regno, nullptr);
      continue;
    }
    std::vector<zox_byte> bytes(size);
    for (size_t i = 0; i < size; ++i) {
      bytes[i] = static_cast<zox_byte>((fromhex(text[start + 2 * i]) << 4) |
                                       fromhex(text[start + 2 * i + 1]));
    }
    regcache_raw_supply(regs, regno, bytes.data());
  }
}

std::string register_hex(regcache *regs, int regno) {
  std::vector<zox_byte> bytes(static_cast<size_t>(register_size(get_regcache_arch(regs), regno)));
  regcache_raw_collect(regs, regno, bytes.data());
  return bin2hex(std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
}

bool store_register_using_P(regcache *regs, int regno) {
  if (packet_P.support == packet_support::disabled) return false;
  const std::string body =
      "P" + hexnumstr(static_cast<uint64_t>(regno)) + "=" + register_hex(regs, regno);
  switch (packet_ok(exchange(body), packet_P)) {
  case packet_result::ok: return true;
  case packet_result::error:
    error(_("Could not write register \"%s\"; remote failure reply '%s'"),
          zoxarch_register_name(get_regcache_arch(regs), regno), reply().c_str());
  case packet_result::unknown: return false;
  }
  return false;
}

void remote_store_registers(target_ops *self, regcache *regs, int regno) {
  if (regno >= 0 && store_register_using_P(regs, regno)) return;
  std::string body = "G";
  // The whole block is written, so the registers not being changed must be current; the one
  // being changed keeps its new value across the fetch.
  if (regno >= 0) {
    std::vector<zox_byte> changed(
        static_cast<size_t>(register_size(get_regcache_arch(regs), regno)));
    regcache_raw_collect(regs, regno, changed.data());
    remote_fetch_registers(self, regs, -1);
    regcache_raw_supply(regs, regno, changed.data());
  }
  for (int each = 0; each < zoxarch_num_regs(get_regcache_arch(regs)); ++each) {
    body += register_hex(regs, each);
  }
  const long length = exchange(body);
  // No reply or an empty one leaves the registers unwritten.
  if (length < 0 || packet_check_result(reply()) != packet_result::ok) {
    error(_("Could not write registers; remote failure reply '%s'"), reply().c_str());
  }
}

/// The most data bytes one memory packet carries.
int memory_chunk(bool hex) {
  const long room = get_remote_packet_size() - 32;
  return static_cast<int>(std::max<long>(1, hex ? room / 2 : room));
}

int remote_read_bytes(CORE_ADDR address, zox_byte *buffer, int length) {
  int done = 0;
  while (done < length) {
    const int count = std::min(length - done, memory_chunk(true));
    const std::string body = "m" + hexnumstr(address + static_cast<CORE_ADDR>(done)) + "," +
                             hexnumstr(static_cast<uint64_t>(count));
    if (exchange(body) < 0 || packet_check_result(reply()) != packet_result::ok) break;
    const std::string &text = reply();
    int got = 0;
    while (got < count && static_cast<size_t>(2 * got + 1) < text.size()) {
      const int high = stubhex(static_cast<unsigned char>(text[2 * got]));
      const int low = stubhex(static_cast<unsigned char>(text[2 * got + 1]));
      if (high < 0 || low < 0) break;
      buffer[done + got] = static_cast<zox_byte>((high << 4) | low);
      ++got;
    }
    done += got;
    if (got < count) break;
  }
  if (done == 0 && length > 0) errno = EIO;
  return done;
}

int remote_write_bytes(CORE_ADDR address, const zox_byte *buffer, int length) {
  int done = 0;
  while (done < length) {
    const std::string header_address = hexnumstr(address + static_cast<CORE_ADDR>(done));
    std::string_view rest(reinterpret_cast<const char *>(buffer) + done,
                          static_cast<size_t>(length - done));
    std::string body;
    int count;
    long result;
    if (packet_X.support != packet_support::disabled) {
      const escaped_output data = remote_escape_output(rest.substr(0, memory_chunk(false)),
                                                       static_cast<size_t>(memory_chunk(false)));
      count = static_cast<int>(data.consumed);
      body = "X" + header_address + "," + hexnumstr(static_cast<uint64_t>(count)) + ":" + data.text;
      result = exchange(body);
      if (packet_ok(result, packet_X) != packet_result::unknown) {
        if (result < 0 || packet_check_result(reply()) != packet_result::ok) break;
        done += count;
        continue;
      }
    }
    count = std::min(length - done, memory_chunk(true));
    body = "M" + header_address + "," + hexnumstr(static_cast<uint64_t>(count)) + ":" +
           bin2hex(rest.substr(0, static_cast<size_t>(count)));
    result = exchange(body);
    // An empty reply wrote nothing, just as an error did.
    if (result < 0 || packet_check_result(reply()) != packet_result::ok) break;
    done += count;
  }
  if (done == 0 && length > 0) errno = EIO;
  return done;
}

int remote_xfer_memory(CORE_ADDR address, zox_byte *buffer, int length, int write, mem_region *,
                       target_ops *) {
  if (write) return remote_write_bytes(address, buffer, length);
  return remote_read_bytes(address, buffer, length);
}

std::string breakpoint_body(char letter, bp_placement *placement) {
  return std::string(1, letter) + "0," + hexnumstr(placement->placed_address) + "," +
         hexnumstr(static_cast<uint64_t>(placement->placed_size ? placement->placed_size : 4));
}

int remote_insert_breakpoint(zoxarch *arch, bp_placement *placement) {
  if (packet_Z0.support != packet_support::disabled) {
    zoxarch_breakpoint_from_pc(arch, &placement->placed_address, &placement->placed_size);
    const long length = exchange(breakpoint_body('Z', placement));
    switch (packet_ok(length, packet_Z0)) {
    case packet_result::ok: return 0;
    case packet_result::error: return -1;
    case packet_result::unknown: break;
    }
  }
  return memory_insert_breakpoint(arch, placement);
}

int remote_remove_breakpoint(zoxarch *arch, bp_placement *placement) {
  if (packet_Z0.support != packet_support::disabled) {
    const long length = exchange(breakpoint_body('z', placement));
    // An empty reply counts as removed.
    return length >= 0 && packet_check_result(reply()) == packet_result::error ? -1 : 0;
  }
  return memory_remove_breakpoint(arch, placement);
}

void remote_kill(target_ops *) {
  try {
    putpkt("k");
  } catch (const zox_error &) {
    // The stub may be gone already; killing is then done.
  }
  target_mourn_inferior();
}

void remote_mourn(target_ops *) {
  remove_breakpoints();
  unpush_target(&remote_ops);
  unpush_target(&extended_remote_ops);
  generic_mourn_inferior();
}

void remote_files_info(target_ops *) {
  puts_filtered(_("Debugging a target over a serial line.\n"));
}

int remote_thread_alive(target_ops *, ptid which) { return which == remote_ptid; }

std::string remote_pid_to_str(target_ops *, ptid which) {
  if (which == remote_ptid) return "Thread <main>";
  return normal_pid_to_str(which);
}

void remote_stop(ptid) {
  if (remote_desc) serial_write(remote_desc, "\003", 1);
}

void packet_command(std::string_view text, bool) {
  if (!remote_desc) error(_("command can only be used with remote target"));
  if (text.empty()) error(_("remote-packet command requires packet text as argument"));
  puts_filtered("sending: \"");
  fputstr_filtered(text, '"', zox_stdout);
  puts_filtered("\"\n");
  putpkt(text);
  getpkt_sane(reply(), false);
  puts_filtered("received: \"");
  fputstr_filtered(reply(), '"', zox_stdout);
  puts_filtered("\"\n");
}

void fill_remote_ops(target_ops &ops) {
  ops.to_shortname = "remote";
  ops.to_longname = "Remote serial target in zox-specific protocol";
  ops.to_doc = "Use a remote computer via a serial line, using a zox-specific protocol.\n"
               "Specify the serial device it is connected to\n"
               "(e.g. /dev/ttyS0, /dev/ttya, COM1, etc.).";
  ops.to_open = remote_open;
  ops.to_close = remote_close;
  ops.to_detach = remote_detach;
  ops.to_resume = remote_resume;
  ops.to_wait = remote_wait;
  ops.to_fetch_registers = remote_fetch_registers;
  ops.to_store_registers = remote_store_registers;
  ops.to_prepare_to_store = [](regcache *) {};
  ops.deprecated_xfer_memory = remote_xfer_memory;
  ops.to_files_info = remote_files_info;
  ops.to_insert_breakpoint = remote_insert_breakpoint;
  ops.to_remove_breakpoint = remote_remove_breakpoint;
  ops.to_kill = remote_kill;
  ops.to_load = generic_load;
  ops.to_mourn_inferior = remote_mourn;
  ops.to_thread_alive = remote_thread_alive;
  ops.to_pid_to_str = remote_pid_to_str;
  ops.to_stop = remote_stop;
  ops.to_log_command = serial_log_command;
  ops.to_stratum = stratum_process;
  ops.to_has_all_memory = default_child_has_all_memory;
  ops.to_has_memory = default_child_has_memory;
  ops.to_has_stack = default_child_has_stack;
  ops.to_has_registers = default_child_has_registers;
  ops.to_has_execution = default_child_has_execution;
  fill_remote_trace_ops(ops);
  fill_remote_watchpoint_ops(ops);
  ops.to_magic = OPS_MAGIC;
}

}  // namespace

void _initialize_remote() {
  remote_connection_lost = connection_lost;
  fill_remote_ops(remote_ops);
  add_target(&remote_ops);
  extended_remote_ops = remote_ops;
  extended_remote_ops.to_shortname = "extended-remote";
  extended_remote_ops.to_longname = "Extended remote serial target in zox-specific protocol";
  extended_remote_ops.to_doc =
      "Use a remote computer via a serial line, using a zox-specific protocol.\n"
      "Specify the serial device it is connected to (e.g. /dev/ttya).";
  extended_remote_ops.to_open = extended_remote_open;
  add_target(&extended_remote_ops);
  add_cmd("packet", class_maintenance, packet_command,
          _("Send an arbitrary packet to a remote target.\n   maintenance packet TEXT\nIf ZOX is "
            "talking to an inferior via the ZOX serial protocol, then\nthis command sends the "
            "string TEXT to the inferior, and displays the\nresponse packet.  ZOX supplies the "
            "initial `$' character, and the\nterminating `#' character and checksum."),
          maintenancelist);
}
