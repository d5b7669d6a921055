// Parsing stop replies, and the queue of stops in non-stop mode.

#include "zox/remote/stop_reply.h"

#include <optional>
#include <string>

#include "zox/arch/regcache.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/event_loop.h"
#include "zox/cli/inferior_events.h"
#include "zox/remote/packet.h"
#include "zox/remote/remote_registers.h"
#include "zox/remote/remote_threads.h"
#include "zox/run/infrun.h"
#include "zox/target/target.h"

namespace {

// Turns stop packets into records and holds them in two places: a single slot for a notification
// not yet acknowledged, and a queue of acknowledged stops that waits take from. A notification
// fills the slot and, in non-stop mode, marks one event source; its handler later acknowledges the
// stop, moves it to the queue and asks the stub for the next until it says "OK". Each push marks
// the other source, which calls into run control. The slot, the queue and both tokens are shared
// by the whole program, so the event sources have to be created before a mark can wake anything.
std::deque<stop_reply> stop_reply_queue;
std::optional<stop_reply> pending_stop_reply;
async_event_handler *queued_stops_token = nullptr;
async_event_handler *pending_stop_token = nullptr;

void mark(async_event_handler *token) {
  // The tokens start out null, so a stop queued before the event sources exist is kept but wakes
  // nothing.
  if (token) mark_async_event_handler(token);
}

/// The named items of a "T" reply, matched over the length of the name the stub sent.
enum class stop_item { thread, watch, library, replaylog, core, other };

stop_item classify_item(std::string_view name) {
  struct keyword {
    std::string_view word;
    stop_item item;
  };
  static constexpr keyword keywords[] = {
      {"thread", stop_item::thread},   {"watch", stop_item::watch},
      {"rwatch", stop_item::watch},    {"awatch", stop_item::watch},
      {"library", stop_item::library}, {"replaylog", stop_item::replaylog},
      {"core", stop_item::core},
  };
  for (const keyword &each : keywords) {
    // The name may be cut short but not run on: "thr" is taken as thread, "threads" is other.
    // Table order settles ties, so "r" means rwatch rather than replaylog. Every word starts with
    // an empty string, so without the first test an item such as ":5" would count as a thread.
    if (!name.empty() && each.word.starts_with(name)) return each.item;
  }
  return stop_item::other;
}

int two_hex_digits(std::string_view text, size_t pos) {
  if (pos + 2 > text.size()) error(_("Invalid remote reply: %s"), std::string(text).c_str());
  return (fromhex(text[pos]) << 4) | fromhex(text[pos + 1]);
}

// Handles an item such as "25:0020018000000000". The caller has counted two leading hex digits, so
// the colon must be at index 2, the register number is 0x25 (37), and the value starts at index 3.
void parse_register_item(std::string_view packet, std::string_view item, stop_reply &reply,
                         size_t number_length) {
  const std::string packet_text(packet);
  if (number_length >= item.size() || item[number_length] != ':') {
    error(_("Malformed packet(b) (missing colon): %s\nPacket: '%s'\n"), std::string(item).c_str(),
          packet_text.c_str());
  }
  size_t pos = 0;
  const uint64_t number = unpack_varlen_hex(item, pos);
  zoxarch *arch = target_zoxarch;
  // More than eight digits are refused before the cast, so that 100000005 cannot be cut down to
  // register 5 where long has 32 bits.
  const packet_reg *r =
      number_length > 8 ? nullptr
                        : packet_reg_from_pnum(get_remote_arch_state(), static_cast<long>(number));
  if (r == nullptr) {
    error(_("Remote sent bad register number %s: %s\nPacket: '%s'\n"), hexnumstr(number).c_str(),
          std::string(item).c_str(), packet_text.c_str());
  }
  const int regno = static_cast<int>(r->regnum);
  const std::string_view value = item.substr(number_length + 1);
  // The buffer has the register's full size and starts zeroed. A value that is too short gives a
  // warning and leaves the remaining bytes zero; the size passed to hex2bin bounds one that is too
  // long.
  cached_reg reg{regno, std::vector<zox_byte>(static_cast<size_t>(register_size(arch, regno)))};
  const size_t got = hex2bin(value, reg.data.data(), reg.data.size());
  if (got < reg.data.size()) warning(_("Remote reply is too short: %s"), packet_text.c_str());
  reply.regcache.push_back(std::move(reg));
}

/// The items of a "T" reply, from the fourth character on.
void parse_stop_items(std::string_view packet, stop_reply &reply) {
  // Skips the "T" and its two signal digits. The caller has already checked that both digits are
  // there, so the packet has at least three characters.
  size_t pos = 3;
  while (pos < packet.size()) {
    // Every item, the last included, must end in a semicolon: "T05thread:2b" is an error,
    // "T05thread:2b;" is not.
    const size_t end = packet.find(';', pos);
    if (end == std::string_view::npos) {
      error(_("Remote register badly formatted: %s\nhere: %s"), std::string(packet).c_str(),
            std::string(packet.substr(pos)).c_str());
    }
    const std::string_view item = packet.substr(pos, end - pos);
    pos = end + 1;
    size_t digits = 0;
    // These two names begin with hex digits. Without the test, "core:1" would count one digit, the
    // "c", and fail as a register item with no colon after its number.
    if (!item.starts_with("awatch") && !item.starts_with("core")) {
      while (digits < item.size() && stubhex(static_cast<unsigned char>(item[digits])) >= 0) {
        ++digits;
      }
    }
    if (digits > 0) {
      parse_register_item(packet, item, reply, digits);
      continue;
    }
    const size_t colon = item.find(':');
    if (colon == std::string_view::npos) {
      error(_("Malformed packet(a) (missing colon): %s\nPacket: '%s'\n"), std::string(item).c_str(),
            std::string(packet).c_str());
    }
    const std::string_view value = item.substr(colon + 1);
    size_t at = 0;
    switch (classify_item(item.substr(0, colon))) {
    case stop_item::thread: reply.id = read_ptid(value, at); break;
    case stop_item::watch:
      reply.stopped_by_watchpoint = true;
      reply.watch_data_address = static_cast<CORE_ADDR>(unpack_varlen_hex(value, at));
      break;
    // The presence of the item is enough here, and its value is not read.
    case stop_item::library: reply.solibs_changed = true; break;
    case stop_item::replaylog: reply.replay_event = true; break;
    case stop_item::core: reply.core = static_cast<int>(unpack_varlen_hex(value, at)); break;
    // An unknown name is skipped, so a stub may send items this parser has no use for.
    case stop_item::other: break;
    }
  }
}

}  // namespace

stop_reply remote_parse_stop_reply(std::string_view text) {
  stop_reply reply;
  // This kind stays for empty text and for any first letter not handled below, and the drain loop
  // relies on it to recognise an answer that is no stop.
  reply.ws.kind = TARGET_WAITKIND_IGNORE;
  if (text.empty()) return reply;
  switch (text[0]) {
  case 'T':
    // Called only for its length check, which has to come before the items are parsed; the signal
    // is read again below.
    two_hex_digits(text, 1);
    parse_stop_items(text, reply);
    [[fallthrough]];
  case 'S':
    // A library change wins over the end of the replay log, and both win over the signal, which is
    // then left unread. An "S" packet has no items, so it goes straight to the signal: "S05" gives
    // 5.
    if (reply.solibs_changed) {
      reply.ws.kind = TARGET_WAITKIND_LOADED;
    } else if (reply.replay_event) {
      reply.ws.kind = TARGET_WAITKIND_NO_HISTORY;
    } else {
      reply.ws.kind = TARGET_WAITKIND_STOPPED;
      reply.ws.sig = static_cast<target_signal>(two_hex_digits(text, 1));
    }
    break;
  case 'W':
  case 'X': {
    size_t pos = 1;
    const uint64_t value = unpack_varlen_hex(text, pos);
    // An unmoved position means there were no digits at all, which a value of 0 alone could not
    // tell apart from "W00".
    if (pos == 1) error(_("Invalid remote reply: %s"), std::string(text).c_str());
    if (text[0] == 'W') {
      reply.ws.kind = TARGET_WAITKIND_EXITED;
      reply.ws.integer = static_cast<int>(value);
    } else {
      reply.ws.kind = TARGET_WAITKIND_SIGNALLED;
      reply.ws.sig = static_cast<target_signal>(value);
    }
    // A reply that names no process is taken to be about the current one. With "W00;process:2a"
    // the exit code is 0 and the pid 42; the suffix name is nine characters long, and nothing may
    // follow the number.
    int pid = inferior_ptid.pid;
    if (pos < text.size()) {
      if (!text.substr(pos).starts_with(";process:")) {
        error(_("unknown stop reply packet: %s"), std::string(text).c_str());
      }
      pos += 9;
      pid = static_cast<int>(unpack_varlen_hex(text, pos));
      if (pos != text.size()) error(_("unknown stop reply packet: %s"), std::string(text).c_str());
    }
    reply.id = pid_to_ptid(pid);
    break;
  }
  default: break;
  }
  // Several threads may stop independently in non-stop mode, so a stop without an owner cannot be
  // matched to a wait. In all-stop mode it passes with a null id.
  if (non_stop && reply.ws.kind != TARGET_WAITKIND_IGNORE && reply.id == null_ptid) {
    error(_("No process or thread specified in stop reply: %s"), std::string(text).c_str());
  }
  return reply;
}

void push_stop_reply(stop_reply reply) {
  stop_reply_queue.push_back(std::move(reply));
  mark(queued_stops_token);
}

bool queued_stop_reply(ptid which, stop_reply &out) {
  for (auto each = stop_reply_queue.begin(); each != stop_reply_queue.end(); ++each) {
    // Apart from the wildcard the whole id must match, so asking for a process does not find its
    // threads. The oldest match is taken first.
    if (which == minus_one_ptid || each->id == which) {
      out = std::move(*each);
      stop_reply_queue.erase(each);
      // One mark stands for one run of the handler, so the source is marked again while other
      // stops remain.
      mark_queued_stop_replies();
      return true;
    }
  }
  return false;
}

void mark_queued_stop_replies() {
  if (!stop_reply_queue.empty()) mark(queued_stops_token);
}

bool peek_stop_reply(ptid which) {
  for (const stop_reply &each : stop_reply_queue) {
    // Exits, library loads and the end of the replay log do not count, only stops with a signal.
    if (each.id == which && each.ws.kind == TARGET_WAITKIND_STOPPED) return true;
  }
  return false;
}

void discard_pending_stop_replies(int pid) {
  if (pending_stop_reply && (pid == -1 || pending_stop_reply->id.pid == pid)) {
    pending_stop_reply.reset();
  }
  std::erase_if(stop_reply_queue,
                [pid](const stop_reply &each) { return pid == -1 || each.id.pid == pid; });
}

bool have_pending_stop_reply() { return pending_stop_reply.has_value(); }

void remote_get_pending_stop_replies() {
  // The source may still be marked after the notification was drained by a direct call or
  // discarded; nothing may be sent then.
  if (!pending_stop_reply) return;
  std::string &buf = get_remote_state_raw().buf;
  putpkt("vStopped");
  push_stop_reply(std::move(*pending_stop_reply));
  // Moving from the optional leaves it engaged, so it must be reset. It is emptied before the loop
  // reads packets, because a notification arriving while the slot is full is dropped.
  pending_stop_reply.reset();
  for (;;) {
    if (getpkt_sane(buf, false) < 0 || buf == "OK") return;
    // The record owns its data, so the next packet may overwrite the shared buffer. Parsing also
    // comes before the acknowledgement: a malformed stop raises an error without being
    // acknowledged.
    stop_reply reply = remote_parse_stop_reply(buf);
    // A stub that answers with anything but stops would be asked again for ever.
    if (reply.ws.kind == TARGET_WAITKIND_IGNORE) {
      warning(_("Invalid remote reply: %s"), buf.c_str());
      return;
    }
    putpkt("vStopped");
    push_stop_reply(std::move(reply));
  }
}

void set_pending_stop_reply(std::string_view text) {
  // No event source is marked here, so the caller has to start the drain itself.
  pending_stop_reply = remote_parse_stop_reply(text);
}

void remote_handle_notification(std::string_view text) {
  // While one stop is held, further notifications are ignored; the stub hands over its other stops
  // in answer to "vStopped".
  if (!text.starts_with("Stop:") || pending_stop_reply) return;
  pending_stop_reply = remote_parse_stop_reply(text.substr(5));
  // An all-stop stub reports its stops as replies; a stray notification is never drained.
  if (non_stop) mark(pending_stop_token);
}

void create_stop_reply_event_sources() {
  delete_stop_reply_event_sources();
  queued_stops_token =
      create_async_event_handler([] { inferior_event_handler(INF_EVENT_REGISTER); });
  pending_stop_token = create_async_event_handler(remote_get_pending_stop_replies);
}

void delete_stop_reply_event_sources() {
  if (queued_stops_token) delete_async_event_handler(queued_stops_token);
  if (pending_stop_token) delete_async_event_handler(pending_stop_token);
}
