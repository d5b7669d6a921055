// Remote memory: reads and writes cut to the packet size, flash, searches and named objects.

#include "zox/remote/remote_memory.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "pallum/scope.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/options.h"
#include "zox/cli/commands.h"
#include "zox/cli/settings.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/remote/memory_packet_size.h"
#include "zox/remote/packet.h"
#include "zox/remote/packet_config.h"
#include "zox/remote/qxfer.h"
#include "zox/remote/remote_threads.h"
#include "zox/run/thread.h"
#include "zox/target/memory.h"
#include "zox/target/memory_regions.h"

namespace {

/// `set remoteaddresssize`: the address bits a memory packet carries; 0 for the architecture's.
int remote_address_size;

/// Flash takes its time: each flash packet waits this long for its reply.
constexpr int flash_timeout = 1000;
/// The largest write piece that is not aligned; longer ones end on a 16-byte boundary.
constexpr int unaligned_piece = 32;

std::string &reply() { return get_remote_state_raw().buf; }

/// The count that makes `address + count` a multiple of 16, below `count`.
int aligned_count(CORE_ADDR address, int count) {
  // For address 0x1003 and count 50 the sum 0x1035 rounds down to 0x1030, which gives 45. The
  // result is zero or negative when no boundary lies within the count, so both callers ask with
  // more than 32 bytes, where at most 15 are lost.
  return static_cast<int>(((address + static_cast<CORE_ADDR>(count)) & ~CORE_ADDR{0xf}) - address);
}

/// One write packet of `header`, the address, perhaps the length, and the data: the bytes it
/// carried, or 0 with errno EIO when the stub refused or did not answer.
int remote_write_bytes_aux(std::string_view header, CORE_ADDR address, const zox_byte *bytes,
                           int count, char format, bool use_length) {
  if (format != 'X' && format != 'M') {
    internal_error(__FILE__, __LINE__, _("remote_write_bytes_aux: bad packet format"));
  }
  if (count <= 0) return 0;
  // The room left for data once the header and address are in. It is measured with the unmasked
  // address, which is never shorter than the masked one sent, so the estimate errs on the small
  // side.
  long room = get_memory_write_packet_size() - 6 + (use_length ? 0 : 1) -
              static_cast<long>(header.size()) - hexnumlen(address);
  // Hex data takes two characters a byte, so "M" fits half as many bytes as there is room; for "X"
  // this is the best case, before escapes.
  const auto fit = [&](long limit) { return format == 'X' ? limit : limit / 2; };
  long planned = std::min<long>(count, fit(room));
  // The length field takes room too, and its width depends on the count, so the count is fitted,
  // its digits are charged, and it is fitted again. The second fit can only lower the count, so
  // the digits charged still suffice.
  if (use_length) {
    room -= hexnumlen(static_cast<uint64_t>(planned));
    planned = std::min(planned, fit(room));
  }
  if (planned <= 0) {
    internal_error(__FILE__, __LINE__, _("minumum packet size too small to write data"));
  }
  // Only a piece that leaves data behind is cut to a boundary. With 50 of 200 bytes fitting at
  // 0x1003, 45 go out and the next piece starts at 0x1030; a piece that finishes the write goes
  // whole.
  if (planned > unaligned_piece && planned < count) {
    planned = aligned_count(address, static_cast<int>(planned));
  }
  const CORE_ADDR masked = remote_address_masked(address);
  std::string body(header);
  body += hexnumstr(masked);
  size_t length_at = 0;
  int length_width = 0;
  if (use_length) {
    body += ',';
    // The place and width of the length digits are kept because the count may still drop once the
    // data is escaped.
    length_at = body.size();
    const std::string digits = hexnumstr(static_cast<uint64_t>(planned));
    length_width = static_cast<int>(digits.size());
    body += digits;
  }
  body += ':';
  const std::string_view data(reinterpret_cast<const char *>(bytes), static_cast<size_t>(planned));
  int sent;
  if (format == 'X') {
    // Escaped bytes take more than one character, so fewer than the planned bytes may fit;
    // `consumed` counts source bytes, not characters.
    escaped_output escaped = remote_escape_output(data, static_cast<size_t>(std::max(room, 0L)));
    sent = static_cast<int>(escaped.consumed);
    if (sent < planned && sent > unaligned_piece) {
      // Escapes took room: end the piece on a boundary rather than where the room ran out.
      const int aligned = aligned_count(masked, sent);
      if (aligned != sent && aligned > 0) {
        // The shorter piece is escaped afresh, since the text cannot be cut by source bytes. It is
        // a prefix of what already fitted, so it fits as well.
        escaped = remote_escape_output(data.substr(0, static_cast<size_t>(aligned)),
                                       static_cast<size_t>(room));
        sent = static_cast<int>(escaped.consumed);
      }
    }
    if (sent == 0) return 0;
    // The header was written with the planned count and must now give the true one. The digits
    // keep their width, so a planned 0x100 cut to 0xf0 becomes "0f0" and the body does not change
    // size.
    if (use_length && sent < planned) {
      body.replace(length_at, static_cast<size_t>(length_width),
                   hexnumnstr(static_cast<uint64_t>(sent), length_width));
    }
    body += escaped.text;
  } else {
    sent = static_cast<int>(planned);
    body += bin2hex(data);
  }
  putpkt_binary(body);
  const long got = getpkt_sane(reply(), false);
  // An empty reply to "X" with the setting on says the stub does not know it after all.
  if (header == "X" && got >= 0 && reply().empty()) packet_ok(got, PACKET_X);
  // No reply, an error or an empty one (a stub that does not know the packet) wrote nothing.
  if (got < 0 || packet_check_result(reply()) != packet_result::ok) {
    errno = EIO;
    return 0;
  }
  return sent;
}

// Sends one packet at most and returns how many bytes the stub took, perhaps fewer than `length`;
// the caller goes on from there. Refusal, lack of room and a malformed count all come back as -1.
LONGEST remote_write_qxfer(const char *object, const char *annex, const zox_byte *bytes,
                           ULONGEST offset, LONGEST length, packet_row row) {
  if (packet_disabled(row)) return -1;
  std::string body = std::string("qXfer:") + object + ":write:" + (annex ? annex : "") + ":" +
                     hexnumstr(offset) + ":";
  const long room = get_memory_write_packet_size() - static_cast<long>(body.size()) - 1;
  if (room <= 0 || length <= 0) return -1;
  const std::string_view data(reinterpret_cast<const char *>(bytes), static_cast<size_t>(length));
  const escaped_output escaped = remote_escape_output(data, static_cast<size_t>(room));
  if (escaped.consumed == 0) return -1;
  body += escaped.text;
  putpkt_binary(body);
  const long got = getpkt_sane(reply(), false);
  if (got < 0 || packet_ok(got, row) != packet_result::ok) return -1;
  size_t pos = 0;
  // The reply is a bare hex count. A `pos` of 0 means there were no digits, and a `pos` short of
  // the end means other text follows them; both are refused.
  const uint64_t written = unpack_varlen_hex(reply(), pos);
  // A stub may not claim more than it was sent.
  if (pos == 0 || pos != reply().size() || written > escaped.consumed) return -1;
  return static_cast<LONGEST>(written);
}

// Turns a byte count and errno into the result of a partial transfer: a positive count stands, 0
// with errno clear means nothing was moved, and 0 with errno set is -1. Callers clear errno first,
// or a stale value would turn an empty transfer into a failure.
LONGEST memory_result(int done) {
  if (done > 0) return done;
  return done == 0 && errno == 0 ? 0 : -1;
}

/// Sends `body` and reads the reply: how the reply classes.
packet_result remote_send(std::string_view body) {
  if (static_cast<long>(body.size()) >= get_remote_packet_size()) {
    internal_error(__FILE__, __LINE__, _("Too long remote packet."));
  }
  return send_and_check(body);
}

}  // namespace

CORE_ADDR remote_address_masked(CORE_ADDR address) {
  const int bits =
      remote_address_size != 0 ? remote_address_size : zoxarch_addr_bit(target_zoxarch);
  // A shift by 64 or more is undefined, and a full-width address needs no mask anyway. With 32
  // bits, 0xffffffff80001000 becomes 0x80001000.
  if (bits <= 0 || bits >= 64) return address;
  return address & ((CORE_ADDR{1} << bits) - 1);
}

// Loops until `count` is reached, the stub gives a short piece, or a piece fails. A failure
// returns 0 even after earlier pieces succeeded, so the buffer may then hold bytes that the result
// does not count.
int remote_read_bytes(CORE_ADDR address, zox_byte *buffer, int count) {
  if (count <= 0) return 0;
  // The reply is in hex, two digits a byte, so a piece is half the smaller packet size. With 400
  // characters a read of 500 bytes goes as 200, 200 and 100; the floor of 1 keeps the loop moving.
  const long chunk =
      std::max<long>(1, std::min(get_memory_read_packet_size(), get_remote_packet_size()) / 2);
  int done = 0;
  while (done < count) {
    const int asked = static_cast<int>(std::min<long>(count - done, chunk));
    // Masked for each piece, so that a read running past the top of the address space goes on from
    // its bottom.
    const CORE_ADDR at = remote_address_masked(address + static_cast<CORE_ADDR>(done));
    const std::string body = "m" + hexnumstr(at) + "," + hexnumstr(static_cast<uint64_t>(asked));
    // Only an error reply fails here. An empty one decodes to no bytes, and so ends the loop below
    // as a short read.
    if (remote_exchange(body) < 0 || packet_check_result(reply()) == packet_result::error) {
      errno = EIO;
      return 0;
    }
    const size_t got = hex2bin(reply(), buffer + done, static_cast<size_t>(asked));
    done += static_cast<int>(got);
    // The stub could read only this much.
    if (static_cast<int>(got) < asked) break;
  }
  return done;
}

// Sends one data packet at most, so a long write takes several calls. While the "X" row is
// unknown, an extra packet goes first to settle it.
int remote_write_bytes(CORE_ADDR address, const zox_byte *bytes, int count) {
  packet_config &x = remote_protocol_packets[PACKET_X];
  if (x.support == packet_support::unknown) {
    // A write of no bytes tells whether the stub knows "X" without touching memory. Any reply but
    // an empty one, even an error, counts as knowing it.
    if (remote_exchange("X" + hexnumstr(address) + ",0:") < 0) {
      errno = EIO;
      return 0;
    }
    if (reply().empty()) {
      if (remote_debug)
        fputs_unfiltered("binary downloading NOT suppported by target\n", zox_stdlog);
      x.support = packet_support::disabled;
    } else {
      if (remote_debug) fputs_unfiltered("binary downloading suppported by target\n", zox_stdlog);
      x.support = packet_support::enabled;
    }
  }
  switch (x.support) {
  case packet_support::enabled:
    return remote_write_bytes_aux("X", address, bytes, count, 'X', true);
  case packet_support::disabled:
    return remote_write_bytes_aux("M", address, bytes, count, 'M', true);
  case packet_support::unknown: break;
  }
  internal_error(__FILE__, __LINE__, _("bad switch"));
}

int remote_xfer_memory(CORE_ADDR address, zox_byte *buffer, int length, int write, mem_region *,
                       target_ops *) {
  // The stub reads and writes in the context of its current general thread, so that is selected
  // before any memory packet.
  set_general_thread(inferior_ptid);
  if (write) return remote_write_bytes(address, buffer, length);
  return remote_read_bytes(address, buffer, length);
}

LONGEST remote_xfer_partial(target_ops *, target_object object, const char *annex,
                            zox_byte *readbuf, const zox_byte *writebuf, ULONGEST offset,
                            LONGEST length) {
  set_general_thread(inferior_ptid);
  // Capped at 2^30 so that the narrowing to int cannot overflow; a longer transfer comes back
  // short and is continued by the caller.
  const int count = static_cast<int>(std::min<LONGEST>(length, 1 << 30));
  switch (object) {
  case TARGET_OBJECT_MEMORY:
    if (!target_has_execution()) return 0;
    // Cleared so that memory_result can tell a refusal from an empty transfer.
    errno = 0;
    return memory_result(writebuf ? remote_write_bytes(offset, writebuf, count)
                                  : remote_read_bytes(offset, readbuf, count));
  // This object and the signal information go both ways; a null `readbuf` means a write.
  case TARGET_OBJECT_SPU:
    return readbuf
               ? remote_read_qxfer("spu", annex, readbuf, offset, length, PACKET_qXfer_spu_read)
               : remote_write_qxfer("spu", annex, writebuf, offset, length, PACKET_qXfer_spu_write);
  case TARGET_OBJECT_SIGNAL_INFO:
    return readbuf ? remote_read_qxfer("siginfo", annex, readbuf, offset, length,
                                       PACKET_qXfer_siginfo_read)
                   : remote_write_qxfer("siginfo", annex, writebuf, offset, length,
                                        PACKET_qXfer_siginfo_write);
  case TARGET_OBJECT_AVR:
    if (!readbuf) return -1;
    return remote_query(annex, readbuf, length);
  default: break;
  }
  // The writable objects other than flash have returned by now, so a write to anything else fails
  // here.
  if (writebuf) {
    if (object != TARGET_OBJECT_FLASH) return -1;
    // The longer timeout lasts for this scope, and is put back even when an error is thrown
    // through it.
    scoped_restore saved(remote_timeout, flash_timeout);
    errno = 0;
    // The flash packet has no length field: its data, escaped as for "X", runs to the end of the
    // packet.
    return memory_result(
        remote_write_bytes_aux("vFlashWrite:", offset, writebuf, count, 'X', false));
  }
  struct readable {
    target_object object;
    const char *name;
    packet_row row;
    bool annex_allowed;
  };
  // Objects that can only be read. Where the annex is not allowed, passing one trips the assertion
  // below rather than reaching the stub.
  static constexpr readable objects[] = {
      {TARGET_OBJECT_AUXV, "auxv", PACKET_qXfer_auxv, false},
      {TARGET_OBJECT_AVAILABLE_FEATURES, "features", PACKET_qXfer_features, true},
      {TARGET_OBJECT_LIBRARIES, "libraries", PACKET_qXfer_libraries, true},
      {TARGET_OBJECT_MEMORY_MAP, "memory-map", PACKET_qXfer_memory_map, false},
      {TARGET_OBJECT_OSDATA, "osdata", PACKET_qXfer_osdata, true},
      {TARGET_OBJECT_THREADS, "threads", PACKET_qXfer_threads, false},
  };
  for (const readable &each : objects) {
    if (each.object != object) continue;
    if (!each.annex_allowed && annex != nullptr) {
      assertion_failed(__FILE__, __LINE__, __func__, "annex == NULL");
    }
    if (object == TARGET_OBJECT_OSDATA && !remote_desc) return -1;
    return remote_read_qxfer(each.name, annex, readbuf, offset, length, each.row);
  }
  return -1;
}

std::vector<mem_region> remote_memory_map(target_ops *) {
  const std::optional<std::string> text =
      target_read_stralloc(&current_target, TARGET_OBJECT_MEMORY_MAP, nullptr);
  if (!text) return {};
  // A map that does not parse gives the same empty list as no map at all.
  return parse_memory_map(*text).value_or(std::vector<mem_region>{});
}

void remote_flash_erase(target_ops *, ULONGEST address, LONGEST length) {
  const int address_digits = zoxarch_addr_bit(target_zoxarch) / 4;
  scoped_restore saved(remote_timeout, flash_timeout);
  // Both numbers have a fixed width. On a 32-bit architecture, 0x10000 bytes at 0x8000000 go as
  // "vFlashErase:08000000,00010000".
  const std::string body = "vFlashErase:" + hexnumnstr(address, address_digits) + "," +
                           hexnumnstr(static_cast<uint64_t>(length), 8);
  switch (remote_send(body)) {
  case packet_result::ok: return;
  // error() throws, so these cases do not run into one another.
  case packet_result::unknown: error(_("Remote target does not support flash erase"));
  case packet_result::error: error(_("Error erasing flash with vFlashErase packet"));
  }
}

void remote_flash_done(target_ops *) {
  // The stub may put off programming until this packet, so it gets the same long wait as the other
  // flash packets.
  scoped_restore saved(remote_timeout, flash_timeout);
  switch (remote_send("vFlashDone")) {
  case packet_result::ok: return;
  case packet_result::unknown: error(_("Remote target does not support vFlashDone"));
  case packet_result::error: error(_("Error finishing flash operation"));
  }
}

int remote_search_memory(target_ops *self, CORE_ADDR start, ULONGEST length,
                         const zox_byte *pattern, ULONGEST pattern_length, CORE_ADDR *found) {
  if (pattern_length > length) return 0;
  // An empty pattern matches at once, without a packet.
  if (pattern_length == 0) {
    *found = start;
    return 1;
  }
  const std::span<const zox_byte> wanted(pattern, static_cast<size_t>(pattern_length));
  if (packet_disabled(PACKET_qSearch_memory)) {
    return simple_search_memory(self, start, length, wanted, found);
  }
  set_general_thread(inferior_ptid);
  std::string body = "qSearch:memory:" + hexnumstr(start) + ";" + hexnumstr(length) + ";";
  const long room = get_memory_write_packet_size() - static_cast<long>(body.size());
  const std::string_view data(reinterpret_cast<const char *>(pattern),
                              static_cast<size_t>(pattern_length));
  const escaped_output escaped =
      remote_escape_output(data, static_cast<size_t>(std::max(room, 0L)));
  // A pattern cannot be sent in part as data can: a prefix could match where the whole does not.
  if (escaped.consumed != pattern_length) {
    error(_("Pattern is too large to transmit to remote target."));
  }
  body += escaped.text;
  putpkt_binary(body);
  const long got = getpkt_sane(reply(), false);
  if (got < 0 || packet_ok(got, PACKET_qSearch_memory) != packet_result::ok) {
    // packet_ok may just have moved the row to "disabled" on an unknown reply, and the search is
    // then done the simple way. With the row not disabled the stub tried and failed, so the answer
    // is -1.
    if (packet_disabled(PACKET_qSearch_memory)) {
      return simple_search_memory(self, start, length, wanted, found);
    }
    return -1;
  }
  const std::string &text = reply();
  if (text == "0") return 0;
  if (text.starts_with("1,")) {
    size_t pos = 2;
    const CORE_ADDR at = unpack_varlen_hex(text, pos);
    // At least one digit must follow the comma and nothing may follow the digits: "1,8000" is a
    // match at 0x8000, while "1," is an error.
    if (pos > 2 && pos == text.size()) {
      *found = at;
      return 1;
    }
  }
  error(_("Unknown qSearch:memory reply: %s"), text.c_str());
}

void initialize_remote_memory() {
  add_setshow_integer_cmd(
      "remoteaddresssize", class_obscure, remote_address_size, setlist, showlist,
      {.set_doc = _("Set the maximum size of the address (in bits) in a memory packet."),
       .show_doc = _("Show the maximum size of the address (in bits) in a memory packet.")});
}
