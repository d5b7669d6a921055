// Framing, acknowledgement and retransmission of remote packets, and the codecs of their bodies.

#include "zox/remote/packet.h"

#include <algorithm>
#include <cerrno>
#include <climits>

#include "pallum/hex.h"
#include "zox/base/errors.h"
#include "zox/base/options.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/run/infrun.h"
#include "zox/serial/serial.h"
#include "zox/target/target.h"

serial *remote_desc;
void (*remote_connection_lost)() = [] {};
void (*handle_notification)(std::string_view) = [](std::string_view) {};
void (*remote_input_buffered)() = [] {};

namespace {

remote_state the_remote_state;

constexpr int max_receive_tries = 3;
constexpr int max_transmissions = 4;
constexpr long max_packet_size = 16384;
constexpr long default_packet_size = 399;
/// No reply the debugger asks for comes near this; a longer frame is garbage that would otherwise
/// grow the buffer without end.
constexpr size_t max_frame_bytes = size_t{1} << 20;

/// The bytes as the trace shows them: control characters and backslashes escaped.
std::string escape_buffer(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      static constexpr char octal[] = "01234567";
      out += '\\';
      out += octal[(c >> 6) & 7];
      out += octal[(c >> 3) & 7];
      out += octal[c & 7];
    }
  }
  return out;
}

void trace(std::string_view text) {
  if (!remote_debug) return;
  fputs_unfiltered(text, zox_stdlog);
  zox_flush(zox_stdlog);
}

/// One character of the line, or SER_READ_TIMEOUT. A line that closed or failed ends the
/// connection.
int readchar(int timeout) {
  const int ch = serial_readchar(remote_desc, timeout);
  if (ch >= 0) return ch;
  switch (ch) {
  case SER_READ_EOF: remote_connection_lost(); error(_("Remote connection closed"));
  case SER_READ_ERROR: {
    const int saved = errno;
    remote_connection_lost();
    errno = saved;
    perror_with_name(_("Remote communication error"));
  }
  default: return SER_READ_TIMEOUT;
  }
}

void send_raw(std::string_view bytes) {
  remote_desc->write_timeout = remote_timeout;
  if (serial_write(remote_desc, bytes.data(), bytes.size()) != 0) {
    // A line that takes nothing more is as lost as one that gives nothing more.
    const int saved = errno;
    remote_connection_lost();
    errno = saved;
    perror_with_name(_("putpkt: write failed"));
  }
}

enum class frame_status { good, bad };

/// Reads the rest of a frame after its first character into `buf`.
frame_status read_frame(std::string &buf) {
  buf.clear();
  unsigned checksum = 0;
  for (;;) {
    const int c = readchar(remote_timeout);
    switch (c) {
    case SER_READ_TIMEOUT: trace("Timeout in mid-packet, retrying\n"); return frame_status::bad;
    case '$': trace("Saw new packet start in middle of old one\n"); return frame_status::bad;
    case '#': {
      const int first = readchar(remote_timeout);
      const int second = first == SER_READ_TIMEOUT ? SER_READ_TIMEOUT : readchar(remote_timeout);
      if (first == SER_READ_TIMEOUT || second == SER_READ_TIMEOUT) {
        trace("Timeout in checksum, retrying\n");
        return frame_status::bad;
      }
      if (the_remote_state.noack_mode) return frame_status::good;
      const unsigned sent = static_cast<unsigned>((fromhex(first) << 4) | fromhex(second));
      if (sent == (checksum & 0xff)) return frame_status::good;
      if (remote_debug) {
        fprintf_unfiltered(zox_stdlog, "Bad checksum, sentsum=0x%x, csum=0x%x, buf=%s\n", sent,
                           checksum & 0xff, escape_buffer(buf).c_str());
      }
      return frame_status::bad;
    }
    case '*': {
      checksum += '*';
      const int count_char = readchar(remote_timeout);
      if (count_char == SER_READ_TIMEOUT) {
        trace("Timeout in mid-packet, retrying\n");
        return frame_status::bad;
      }
      checksum += static_cast<unsigned>(count_char);
      const int repeat = count_char - ' ' + 3;
      if (repeat < 1 || repeat > 255 || buf.empty()) {
        printf_filtered(_("Invalid run length encoding: %s\n"), escape_buffer(buf).c_str());
        return frame_status::bad;
      }
      buf.append(static_cast<size_t>(repeat), buf.back());
      break;
    }
    default:
      checksum += static_cast<unsigned>(c);
      buf += static_cast<char>(c);
      break;
    }
    if (buf.size() > max_frame_bytes) {
      trace("Packet too long, retrying\n");
      return frame_status::bad;
    }
  }
}

/// Skips a packet that came where an acknowledgement was expected.
void skip_frame() {
  for (;;) {
    int c = readchar(remote_timeout);
    if (c == SER_READ_TIMEOUT) return;
    if (c == '*') {
      if (readchar(remote_timeout) == SER_READ_TIMEOUT) return;
      continue;
    }
    if (c == '#') {
      if (readchar(remote_timeout) != SER_READ_TIMEOUT) readchar(remote_timeout);
      return;
    }
  }
}

long getpkt_1(std::string &buf, bool forever, bool expecting_notification) {
  the_remote_state.cached_wait_status = false;
  for (;;) {
    int tries = 0;
    bool notification = false;
    for (;;) {
      int timeout;
      if (forever) {
        timeout = watchdog > 0 ? watchdog : -1;
      } else {
        timeout = expecting_notification ? 0 : remote_timeout;
      }
      int c;
      do {
        c = readchar(timeout);
      } while (c != SER_READ_TIMEOUT && c != '$' && c != '%');
      if (c == SER_READ_TIMEOUT) {
        if (expecting_notification) {
          buf = "timeout";
          return -1;
        }
        if (forever) {
          if (quit_flag) {
            buf = "timeout";
            return -1;
          }
          if (watchdog <= 0) continue;
          remote_connection_lost();
          error(_("Watchdog timeout has expired.  Target detached."));
        }
        trace("Timed out.\n");
      } else {
        notification = c == '%';
        if (read_frame(buf) == frame_status::good) break;
      }
      if (!the_remote_state.noack_mode) send_raw("-");
      if (++tries >= max_receive_tries) {
        printf_filtered(_("Ignoring packet error, continuing...\n"));
        if (!the_remote_state.noack_mode) send_raw("+");
        buf = "timeout";
        return -1;
      }
    }
    if (!notification) {
      if (remote_debug) {
        fprintf_unfiltered(zox_stdlog, "Packet received: %s\n", escape_buffer(buf).c_str());
      }
      if (!the_remote_state.noack_mode) send_raw("+");
      return static_cast<long>(buf.size());
    }
    if (remote_debug) {
      fprintf_unfiltered(zox_stdlog, "  Notification received: %s\n", escape_buffer(buf).c_str());
    }
    handle_notification(buf);
    if (expecting_notification) return -1;
  }
}

}  // namespace

remote_state &get_remote_state_raw() { return the_remote_state; }

int tohex(int nibble) { return hex_digit(static_cast<uint64_t>(nibble & 0xf)); }

int fromhex(int c) {
  const int value = stubhex(c);
  if (value < 0) error(_("Reply contains invalid hex digit %d"), c);
  return value;
}

int stubhex(int c) {
  if (c < 0 || c > 0xff || !hex_p(c)) return -1;
  return static_cast<int>(hex_value(c));
}

size_t hex2bin(std::string_view text, unsigned char *bytes, size_t count) {
  size_t made = 0;
  while (made < count && text.size() >= 2 * (made + 1)) {
    bytes[made] =
        static_cast<unsigned char>((fromhex(text[2 * made]) << 4) | fromhex(text[2 * made + 1]));
    ++made;
  }
  return made;
}

std::string bin2hex(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out += static_cast<char>(tohex(c >> 4));
    out += static_cast<char>(tohex(c));
  }
  return out;
}

int hexnumlen(uint64_t value) {
  int digits = 1;
  while (value >>= 4) ++digits;
  return digits;
}

std::string hexnumstr(uint64_t value) {
  std::string out(static_cast<size_t>(hexnumlen(value)), '0');
  for (size_t i = out.size(); i-- > 0; value >>= 4) out[i] = static_cast<char>(tohex(value & 0xf));
  return out;
}

std::string hexnumnstr(uint64_t value, int width) {
  std::string out(static_cast<size_t>(std::max(width, 0)), '0');
  for (size_t i = out.size(); i-- > 0; value >>= 4) out[i] = static_cast<char>(tohex(value & 0xf));
  return out;
}

uint64_t unpack_varlen_hex(std::string_view text, size_t &pos) {
  uint64_t value = 0;
  while (pos < text.size() && stubhex(static_cast<unsigned char>(text[pos])) >= 0) {
    value = (value << 4) | static_cast<uint64_t>(stubhex(static_cast<unsigned char>(text[pos])));
    ++pos;
  }
  return value;
}

escaped_output remote_escape_output(std::string_view bytes, size_t capacity) {
  escaped_output out;
  for (char c : bytes) {
    const bool escape = c == '#' || c == '$' || c == '}';
    if (out.text.size() + (escape ? 2 : 1) > capacity) break;
    if (escape) {
      out.text += '}';
      out.text += static_cast<char>(c ^ 0x20);
    } else {
      out.text += c;
    }
    ++out.consumed;
  }
  return out;
}

std::string remote_unescape_input(std::string_view text, size_t capacity) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '}') {
      if (++i == text.size()) error(_("Unmatched escape character in target response."));
      c = static_cast<char>(text[i] ^ 0x20);
    }
    if (out.size() == capacity) {
      warning(_("Received too much data from remote target; ignoring overflow."));
      return out;
    }
    out += c;
  }
  return out;
}

packet_result packet_check_result(std::string_view reply) {
  if (reply.empty()) return packet_result::unknown;
  if (reply.size() == 3 && reply[0] == 'E' && stubhex(static_cast<unsigned char>(reply[1])) >= 0 &&
      stubhex(static_cast<unsigned char>(reply[2])) >= 0) {
    return packet_result::error;
  }
  if (reply.starts_with("E.")) return packet_result::error;
  return packet_result::ok;
}

bool putpkt(std::string_view body) { return putpkt_binary(body); }

bool putpkt_binary(std::string_view body) {
  remote_state &rs = the_remote_state;
  // A running all-stop stub answers nothing before the program stops.
  if (!non_stop && target_can_async_p() && rs.waiting_for_stop_reply) {
    error(_("Cannot execute this command while the target is running."));
  }
  rs.cached_wait_status = false;
  unsigned checksum = 0;
  for (unsigned char c : body) checksum += c;
  std::string frame;
  frame.reserve(body.size() + 6);
  frame += '$';
  frame += body;
  frame += '#';
  frame += static_cast<char>(tohex(static_cast<int>(checksum >> 4)));
  frame += static_cast<char>(tohex(static_cast<int>(checksum)));

  int transmissions = 0;
  while (transmissions < max_transmissions) {
    if (remote_debug) {
      fprintf_unfiltered(zox_stdlog, "Sending packet: %s...", escape_buffer(frame).c_str());
      zox_flush(zox_stdlog);
    }
    send_raw(frame);
    ++transmissions;
    if (rs.noack_mode) return false;
    bool junk = false;
    auto end_junk = [&junk] {
      if (junk) trace("\n");
      junk = false;
    };
    for (bool retransmit = false; !retransmit;) {
      const int c = readchar(remote_timeout);
      switch (c) {
      case '+':
        end_junk();
        trace("Ack\n");
        return true;
      case '-':
        end_junk();
        trace("Nak\n");
        retransmit = true;
        break;
      case SER_READ_TIMEOUT:
        end_junk();
        retransmit = true;
        break;
      case '$':
        end_junk();
        trace("Packet instead of Ack, ignoring it\n");
        skip_frame();
        send_raw("+");
        break;
      case '%': {
        end_junk();
        std::string note;
        if (read_frame(note) == frame_status::good) {
          if (remote_debug) {
            fprintf_unfiltered(zox_stdlog, "  Notification received: %s\n",
                               escape_buffer(note).c_str());
          }
          handle_notification(note);
          transmissions = 0;
        }
        break;
      }
      default:
        if (remote_debug) {
          if (!junk) fputs_unfiltered("putpkt: Junk: ", zox_stdlog);
          junk = true;
          fputc_unfiltered(c & 0x7f, zox_stdlog);
        }
        break;
      }
    }
  }
  return false;
}

namespace {

long getpkt_noting_rest(std::string &buf, bool forever, bool expecting_notification) {
  const long length = getpkt_1(buf, forever, expecting_notification);
  if (remote_desc && remote_desc->buf_count > 0) remote_input_buffered();
  return length;
}

}  // namespace

long getpkt_sane(std::string &buf, bool forever) { return getpkt_noting_rest(buf, forever, false); }
long getpkt_or_notif_sane(std::string &buf, bool forever) {
  return getpkt_noting_rest(buf, forever, true);
}
void getpkt(std::string &buf, bool forever) { getpkt_sane(buf, forever); }

packet_result send_and_check(std::string_view body) {
  putpkt(body);
  if (getpkt_sane(the_remote_state.buf, false) < 0) return packet_result::error;
  return packet_check_result(the_remote_state.buf);
}

long remote_exchange(std::string_view body) {
  putpkt(body);
  return getpkt_sane(the_remote_state.buf, false);
}

bool remote_multi_process_p() {
  return the_remote_state.extended && the_remote_state.multi_process_aware;
}

long get_remote_packet_size() {
  if (the_remote_state.explicit_packet_size) return the_remote_state.explicit_packet_size;
  return the_remote_state.arch_packet_size;
}

void set_arch_packet_size(long g_packet_size) {
  constexpr long overhead = 32;
  the_remote_state.arch_packet_size = default_packet_size;
  if (g_packet_size > (default_packet_size - overhead) / 2) {
    the_remote_state.arch_packet_size = 2 * g_packet_size + overhead;
  }
}

void remote_packet_size(std::string_view feature, bool supported, std::string_view value) {
  if (!supported) return;
  const std::string name(feature);
  if (value.empty()) {
    warning(_("Remote target reported \"%s\" without a size."), name.c_str());
    return;
  }
  size_t pos = 0;
  const uint64_t size = unpack_varlen_hex(value, pos);
  if (pos != value.size() || value.size() > 16 || size > LONG_MAX) {
    warning(_("Remote target reported \"%s\" with a bad size: \"%s\"."), name.c_str(),
            std::string(value).c_str());
    return;
  }
  long accepted = static_cast<long>(size);
  if (accepted > max_packet_size) {
    warning(_("limiting remote suggested packet size (%d bytes) to %d"), static_cast<int>(accepted),
            static_cast<int>(max_packet_size));
    accepted = max_packet_size;
  }
  the_remote_state.explicit_packet_size = accepted;
}
