// The framing of the remote serial protocol: packets "$body#cs" with a two-digit checksum,
// acknowledged with "+" or refused with "-", run-length encoded by the stub ("x* " repeats x
// three more times), and the "}" escape for 8-bit data. Also the hex codecs that packet bodies use.
//
// The peer is untrusted: a reply may be short, huge, garbled or never come. Receiving gives up
// after three tries and sending after four transmissions; neither ever blocks for longer than the
// time-out, and the buffer grows only as far as the bytes that really arrived.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct serial;

/// The state of the one connection.
struct remote_state {
  std::string buf;                ///< The last packet body received (or the text "timeout").
  long explicit_packet_size = 0;  ///< What the stub announced as "PacketSize"; 0 for none.
  long arch_packet_size = 399;  ///< Room for the architecture's "g" block, when none was announced.
  bool noack_mode = false;
  bool extended = false;
  bool multi_process_aware = false;
  bool waiting_for_stop_reply = false;
  bool non_stop_aware = false;
  bool cond_tracepoints = false;
  bool fast_tracepoints = false;
  bool disconnected_tracing = false;
  bool cached_wait_status = false;
  bool ctrlc_pending_p = false;
};

remote_state &get_remote_state_raw();

/// The open connection's line; null when closed.
extern serial *remote_desc;

/// Called when the line reports end of file or an error, before the error is raised: the remote
/// target pops itself there.
extern void (*remote_connection_lost)();
/// Receives every notification ("%Stop:..."); the default ignores it.
extern void (*handle_notification)(std::string_view text);
/// Called when a packet has been read and more bytes wait in the line's buffer, where a watch on
/// the descriptor no longer sees them; the default does nothing.
extern void (*remote_input_buffered)();

enum class packet_result { error = 0, ok = 1, unknown = 2 };

int tohex(int nibble);
/// 0..15; any other character is an error.
int fromhex(int c);
/// 0..15, or -1.
int stubhex(int c);
/// Decodes pairs of digits until `count` bytes are made or the text ends.
size_t hex2bin(std::string_view text, unsigned char *bytes, size_t count);
std::string bin2hex(std::string_view bytes);
int hexnumlen(uint64_t value);
std::string hexnumstr(uint64_t value);
/// Exactly `width` digits; higher ones are dropped.
std::string hexnumnstr(uint64_t value, int width);
/// Reads hex digits from `text` at `pos` on, leaving `pos` at the first other character.
uint64_t unpack_varlen_hex(std::string_view text, size_t &pos);

struct escaped_output {
  std::string text;
  size_t consumed = 0;
};
/// Escapes "#", "$" and "}" as "}" and the byte XOR 0x20, stopping before the output would pass
/// `capacity` characters.
escaped_output remote_escape_output(std::string_view bytes, size_t capacity);
/// The reverse, producing at most `capacity` bytes (a warning when more came).
std::string remote_unescape_input(std::string_view text, size_t capacity);

/// Empty is "not supported"; "Exx" with exactly two hex digits, or "E." and anything, is an error.
packet_result packet_check_result(std::string_view reply);

/// Sends one packet; true when the stub acknowledged it.
bool putpkt(std::string_view body);
bool putpkt_binary(std::string_view body);

/// Receives one packet into `buf`: its length, or -1 when nothing good came in three tries (the
/// buffer then holds "timeout"). `forever` waits without a time-out for the first character.
long getpkt_sane(std::string &buf, bool forever);
/// The same, returning -1 also when a notification came instead (it is handled).
long getpkt_or_notif_sane(std::string &buf, bool forever);
void getpkt(std::string &buf, bool forever);

/// Sends `body` and reads the reply into the packet buffer; a reply that never came is an error
/// reply, never a success.
packet_result send_and_check(std::string_view body);

/// Sends `body` and reads the reply into the packet buffer: its length, or -1 when none came.
long remote_exchange(std::string_view body);

/// Whether thread ids carry a process: an extended connection to a stub that knows processes.
bool remote_multi_process_p();

long get_remote_packet_size();
/// Makes room for a "g" block of `g_packet_size` bytes in hex when the stub announces no size.
void set_arch_packet_size(long g_packet_size);
/// The handler of the qSupported feature "PacketSize".
void remote_packet_size(std::string_view feature, bool supported, std::string_view value);
