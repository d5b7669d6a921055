// Whatever a stub sends, the remote protocol layer must take it: every reply is parsed or refused
// with an error, in bounded time and memory, and nothing the debugger sends depends on bytes it
// never received.  The first byte chooses the exchange; the rest is what the stub sends, fed
// through a line that reads from memory and reports a time-out (then end of file) once drained.
// The exchanges about one register take its number from the first of those bytes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include <sanitizer/lsan_interface.h>

#include "zox/arch/regcache.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/exceptions.h"
#include "zox/cli/registration.h"
#include "zox/remote/fileio.h"
#include "zox/remote/packet.h"
#include "zox/remote/packet_config.h"
#include "zox/remote/qxfer.h"
#include "zox/remote/remote_registers.h"
#include "zox/remote/remote_threads.h"
#include "zox/remote/stop_reply.h"
#include "zox/remote/symbol_services.h"
#include "zox/serial/serial.h"
#include "zox/target/ptid.h"

namespace {

/// The stub's side of the conversation, and how often a drained line may still time out before
/// it reports end of file, as a peer that went away does.
struct memory_line {
  std::span<const uint8_t> bytes;
  size_t next = 0;
  int timeouts_left = 0;
};

memory_line line;

int memory_readchar(serial *, int timeout) {
  if (line.next < line.bytes.size()) return line.bytes[line.next++];
  if (timeout >= 0 && line.timeouts_left-- > 0) return SER_READ_TIMEOUT;
  return SER_READ_EOF;
}

int memory_write(serial *, const char *, size_t) { return 0; }

serial_ops memory_ops{.name = "memory", .readchar = memory_readchar, .write = memory_write};

serial memory_serial;

/// Puts the connection back as a fresh open leaves it.
void reset_connection() {
  get_remote_state_raw() = remote_state{};
  reset_packet_configs();
  reset_remote_thread_state();
  reset_finished_qxfer();
  discard_pending_stop_replies(-1);
  remote_fileio_reset();
  remote_forget_threads();
  reset_remote_arch_states();
  remote_desc = &memory_serial;
}

void receive_stop_reply() {
  std::string &buf = get_remote_state_raw().buf;
  if (getpkt_sane(buf, false) < 0) return;
  push_stop_reply(remote_parse_stop_reply(buf));
  stop_reply out;
  (void)queued_stop_reply(minus_one_ptid, out);
}

void receive_supported() {
  std::string &buf = get_remote_state_raw().buf;
  if (getpkt_sane(buf, false) < 0) return;
  remote_parse_supported(buf);
}

void receive_fileio_request() {
  std::string &buf = get_remote_state_raw().buf;
  if (getpkt_sane(buf, false) < 0 || !buf.starts_with('F')) return;
  remote_fileio_request(buf, false);
}

void read_object() {
  zox_byte buffer[512];
  for (ULONGEST offset = 0; offset < 4 * sizeof buffer;) {
    const LONGEST got = remote_read_qxfer("features", "target.xml", buffer, offset, sizeof buffer,
                                          PACKET_qXfer_features);
    if (got <= 0) return;
    offset += static_cast<ULONGEST>(got);
  }
}

void query() {
  zox_byte buffer[64];
  (void)remote_query("fuzz", buffer, sizeof buffer);
}

void notification() {
  std::string &buf = get_remote_state_raw().buf;
  (void)getpkt_or_notif_sane(buf, false);
  if (have_pending_stop_reply()) remote_get_pending_stop_replies();
}

void thread_id() {
  std::string &buf = get_remote_state_raw().buf;
  if (getpkt_sane(buf, false) < 0) return;
  size_t pos = 0;
  (void)read_ptid(buf, pos);
}

/// A register cache of the program that nothing has read yet, for the register packets alone: the
/// stub is taken to have the program's thread selected already.
regcache *unread_registers() {
  registers_changed();
  record_currthread(inferior_ptid);
  return get_thread_arch_regcache(inferior_ptid, target_zoxarch);
}

/// The register an exchange is about, from the byte before the stub's.
int chosen_register() {
  const int count = zoxarch_num_regs(target_zoxarch);
  return line.next < line.bytes.size() ? line.bytes[line.next++] % count : 0;
}

/// Twice, so that a short block has shrunk the layout for the second reply.
void fetch_registers() {
  remote_fetch_registers(nullptr, unread_registers(), -1);
  remote_fetch_registers(nullptr, unread_registers(), -1);
}

void fetch_register() {
  const int regnum = chosen_register();
  remote_fetch_registers(nullptr, unread_registers(), regnum);
  remote_fetch_registers(nullptr, unread_registers(), -1);
}

void store_registers() {
  regcache *regs = unread_registers();
  remote_fetch_registers(nullptr, regs, -1);
  remote_store_registers(nullptr, regs, -1);
}

void store_register() {
  const int regnum = chosen_register();
  remote_store_registers(nullptr, unread_registers(), regnum);
}

constexpr void (*exchanges[])() = {
    receive_stop_reply,
    receive_supported,
    receive_fileio_request,
    read_object,
    query,
    notification,
    thread_id,
    [] { (void)remote_current_thread(null_ptid); },
    [] { remote_check_symbols(); },
    [] { get_offsets(); },
    fetch_registers,
    fetch_register,
    store_registers,
    store_register,
};

}  // namespace

/// The embedded Python interpreter keeps what it allocates for the life of the process.
extern "C" const char *__lsan_default_suppressions() { return "leak:libpython"; }

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  __lsan_disable();
  zox_init();
  __lsan_enable();
  memory_serial.ops = &memory_ops;
  memory_serial.name = "memory";
  memory_serial.refcount = 1;
  // No remote target is pushed here: a lost line has no layer to take off the stack.
  remote_connection_lost = [] {};
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2) return 0;
  reset_connection();
  line = memory_line{.bytes = {data + 2, size - 2}, .timeouts_left = data[1] % 8};
  // The second byte also chooses the modes that change how packets are framed and parsed.
  get_remote_state_raw().noack_mode = (data[1] & 0x10) != 0;
  get_remote_state_raw().extended = get_remote_state_raw().multi_process_aware =
      (data[1] & 0x20) != 0;
  try {
    exchanges[data[0] % std::size(exchanges)]();
  } catch (const exception_record &) {
  }
  remote_desc = nullptr;
  return 0;
}
