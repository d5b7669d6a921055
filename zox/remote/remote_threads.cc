// Thread ids, thread selection, the three generations of thread-list packets, and the stub's
// processes as inferiors.

#include "zox/remote/remote_threads.h"

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "zox/arch/xml_support.h"
#include "zox/base/errors.h"
#include "zox/base/options.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/remote/packet.h"
#include "zox/remote/packet_config.h"
#include "zox/run/infcmd.h"
#include "zox/run/inferior.h"
#include "zox/run/infrun.h"
#include "zox/run/thread.h"
#include "zox/target/memory.h"
#include "zox/target/target.h"

namespace {

// Turns thread and process ids into packet text and back, tells the stub which thread later
// packets address, and builds the debugger's thread list from the stub's answers. A refresh tries
// the XML document, then the "qfThreadInfo" sequence, then "qL". Ids from the first two go through
// remote_notice_new_inferior, which decides whether an id is new, replaces a placeholder or brings
// a new inferior. Packets share one reply buffer, so text needed across another exchange must be
// copied first. The selections and the two query switches last until reset_remote_thread_state,
// and the per-thread extras until remote_forget_threads.
ptid general_thread = not_sent_ptid;
ptid continue_thread = not_sent_ptid;
bool use_threadinfo_query = true;
bool use_threadextra_query = true;

/// What the stub told of a thread beyond its id.
struct private_thread_info {
  // Unset when the thread element had no body text, which remote_threads_extra_info turns into a
  // null result.
  std::optional<std::string> extra;
  int core = -1;
};

using ptid_key = std::tuple<int, long, long>;
// A tuple supplies the ordering that std::map needs for its keys.
ptid_key key_of(ptid which) { return {which.pid, which.lwp, which.tid}; }

std::map<ptid_key, private_thread_info> private_info;

// The thread must already be in the thread list, otherwise this is an internal error. The entry
// itself is created empty on first use, so callers that only want to look should search the map
// instead.
private_thread_info &demand_private_info(ptid which) {
  if (!find_thread_ptid(which)) {
    internal_error(__FILE__, __LINE__, _("%s: Assertion `%s' failed."), "demand_private_info",
                   "info");
  }
  return private_info[key_of(which)];
}

// This is a reference to the shared buffer, and the next remote_exchange replaces its contents.
std::string &reply() { return get_remote_state_raw().buf; }

// Sends "Hg" or "Hc" only when the choice differs from the remembered one. Both the placeholder
// thread and any_thread_ptid go out as "0", minus_one_ptid as "-1", and others as written by
// write_ptid, so thread 43 gives "Hg2b".
void set_thread(ptid which, bool general) {
  ptid &state = general ? general_thread : continue_thread;
  if (state == which) return;
  std::string body = general ? "Hg" : "Hc";
  if (which == magic_null_ptid || which == any_thread_ptid) {
    body += "0";
  } else if (which == minus_one_ptid) {
    body += "-1";
  } else {
    body += write_ptid(which);
  }
  remote_exchange(body);
  // Recorded only after the exchange, so a choice that was never sent is not taken as standing.
  state = which;
}

/// The process that a plain thread id belongs to.
int default_pid() { return inferior_ptid == null_ptid ? magic_null_pid : inferior_ptid.pid; }

// False for magic_null_ptid, whose lwp is 1, so callers test for that id separately.
bool whole_process(ptid which) { return which.lwp == 0 && which.tid == 0; }

void remote_add_thread(ptid which, bool running) {
  add_thread(which);
  set_executing(which, running);
  set_running(which, running);
}

/// "qfThreadInfo" and "qsThreadInfo": false when the stub does not know them.
bool threads_from_info_query() {
  if (remote_exchange("qfThreadInfo") <= 0) return false;
  // A stub that repeats itself for ever is cut off rather than followed.
  for (int batch = 0; batch < 100000 && reply().starts_with('m'); ++batch) {
    // A copy is needed because noticing a new process can send "qAttached", which overwrites the
    // reply while the list is still being walked.
    const std::string list = reply();
    // Position 1 skips the 'm'. For "m1,2b" read_ptid stops at the comma, which is stepped over,
    // and the second id is then read as 43; anything other than a comma ends this batch.
    size_t pos = 1;
    while (pos < list.size()) {
      const ptid which = read_ptid(list, pos);
      if (which != null_ptid) remote_notice_new_inferior(which, non_stop);
      if (pos >= list.size() || list[pos] != ',') break;
      ++pos;
    }
    if (remote_exchange("qsThreadInfo") < 0) break;
  }
  return true;
}

/// The oldest list packet, "qL", in batches of thread references.
void threads_from_list_query() {
  int limit = 32;
  // 33 references of 16 digits plus 10 characters make 538, so a packet size up to that lowers the
  // limit. A size of 400 gives 400 / 16 - 2 = 23 threads for each request.
  if (33 * 16 + 10 >= get_remote_packet_size()) {
    limit = static_cast<int>(get_remote_packet_size() / 16 - 2);
  }
  std::string next(16, '0');
  bool first = true;
  for (int batch = 0;; ++batch) {
    if (batch > 1000) {
      warning(_("Remote fetch threadlist -infinite loop-."));
      return;
    }
    char header[8];
    // The first request is "qL120" followed by 16 zeros: the 1 marks the start and 20 is the limit
    // of 32 in hex. Later ones start with "qL020".
    std::snprintf(header, sizeof header, "qL%1x%02x", first ? 1 : 0, limit & 0xff);
    first = false;
    remote_exchange(std::string(header) + next);
    const std::string text = reply();
    std::vector<std::string> refs;
    bool done = false;
    // A reply has two leading characters, two count digits, one done digit and 16 digits that are
    // skipped, then the references. A shorter one leaves the list empty and not done, which ends
    // the query with a warning below.
    if (text.size() >= 2 + 2 + 1 + 16) {
      size_t pos = 2;
      const int count = stubhex(text[pos]) * 16 + stubhex(text[pos + 1]);
      done = stubhex(text[pos + 2]) > 0;
      pos += 3 + 16;
      for (int i = 0; i < count && pos + 16 <= text.size(); ++i, pos += 16) {
        refs.push_back(text.substr(pos, 16));
      }
    }
    if (static_cast<int>(refs.size()) > limit) {
      warning(_("RMT ERROR: threadlist response longer than requested."));
      return;
    }
    if (refs.empty() && !done) {
      warning(_("RMT ERROR : failed to get remote thread list."));
      return;
    }
    for (const std::string &ref : refs) {
      // Only the last 8 of the 16 digits form the thread id, so "000000000000002b" is thread 43.
      // thread_info_from_qP builds its references in the same layout.
      size_t pos = 8;
      const ptid which = ptid_build(default_pid(), 0,
                                    static_cast<long>(unpack_varlen_hex(ref.substr(0, 16), pos)));
      if (!in_thread_list(which)) add_thread(which);
    }
    // The last reference received tells the stub where the next batch continues.
    if (!refs.empty()) next = refs.back();
    if (done) return;
  }
}

/// One "thread" element of the threads document.
struct thread_item {
  ptid id;
  int core = -1;
  std::optional<std::string> extra;
};

void start_thread(zox_xml_parser *, const zox_xml_element *, void *user_data,
                  std::vector<zox_xml_value> &attributes) {
  auto &items = *static_cast<std::vector<thread_item> *>(user_data);
  thread_item item;
  for (const zox_xml_value &attribute : attributes) {
    if (std::string_view(attribute.name) == "id") {
      size_t pos = 0;
      item.id = read_ptid(attribute.text(), pos);
    } else if (std::string_view(attribute.name) == "core") {
      item.core = static_cast<int>(attribute.number());
    }
  }
  items.push_back(std::move(item));
}

void end_thread(zox_xml_parser *, const zox_xml_element *, void *user_data, const char *body_text) {
  auto &items = *static_cast<std::vector<thread_item> *>(user_data);
  // The element just pushed by start_thread is the one being closed, because a thread element has
  // no child elements.
  if (body_text && *body_text) items.back().extra = body_text;
}

const zox_xml_attribute thread_attributes[] = {
    {"id", ZOX_XML_AF_NONE, nullptr, nullptr},
    {"core", ZOX_XML_AF_OPTIONAL, zox_xml_parse_attr_ulongest, nullptr},
    {nullptr, ZOX_XML_AF_NONE, nullptr, nullptr},
};
// Any number of thread elements is accepted, including none.
const zox_xml_element thread_children[] = {
    {"thread", thread_attributes, nullptr, ZOX_XML_EF_OPTIONAL | ZOX_XML_EF_REPEATABLE,
     start_thread, end_thread},
    {nullptr, nullptr, nullptr, ZOX_XML_EF_NONE, nullptr, nullptr},
};
const zox_xml_element threads_elements[] = {
    {"threads", nullptr, thread_children, ZOX_XML_EF_NONE, nullptr, nullptr},
    {nullptr, nullptr, nullptr, ZOX_XML_EF_NONE, nullptr, nullptr},
};

}  // namespace

// On a multiprocess connection pid 31 and thread 43 give "p1f.2b", otherwise just "2b". Negative
// numbers are written as a minus sign and the magnitude, so -1 becomes "-1". The lwp is not sent.
std::string write_ptid(ptid which) {
  std::string text;
  auto number = [&text](long value) {
    if (value < 0) {
      text += '-';
      value = -value;
    }
    text += hexnumstr(static_cast<uint64_t>(value));
  };
  if (remote_multi_process_p()) {
    text += 'p';
    number(which.pid);
    text += '.';
  }
  number(which.tid);
  return text;
}

// "p1f.2b" yields pid 31 and thread 43, while a plain "2b" takes its pid from default_pid. The lwp
// is 0 in both cases. A 'p' form without the dot raises an error.
ptid read_ptid(std::string_view text, size_t &pos) {
  if (pos < text.size() && text[pos] == 'p') {
    const size_t start = pos;
    ++pos;
    const uint64_t pid = unpack_varlen_hex(text, pos);
    if (pos >= text.size() || text[pos] != '.') {
      error(_("invalid remote ptid: %s\n"), std::string(text.substr(start)).c_str());
    }
    ++pos;
    const uint64_t tid = unpack_varlen_hex(text, pos);
    return ptid_build(static_cast<int>(pid), 0, static_cast<long>(tid));
  }
  const uint64_t tid = unpack_varlen_hex(text, pos);
  return ptid_build(default_pid(), 0, static_cast<long>(tid));
}

void set_general_thread(ptid which) { set_thread(which, true); }
void set_continue_thread(ptid which) { set_thread(which, false); }
void record_currthread(ptid which) { general_thread = which; }

void reset_remote_thread_state() {
  // not_sent_ptid equals none of the ids normally selected, so the next selection is sent even if
  // it repeats the one from before the reset.
  general_thread = continue_thread = not_sent_ptid;
  use_threadinfo_query = use_threadextra_query = true;
}

void remote_forget_threads() { private_info.clear(); }

int remote_thread_alive(target_ops *, ptid which) {
  // The placeholder and whole-process ids are not threads the stub could be asked about, so they
  // count as alive without a packet.
  if (which == magic_null_ptid || whole_process(which)) return 1;
  if (remote_exchange("T" + write_ptid(which)) < 0) return 0;
  return reply().starts_with("OK");
}

ptid remote_current_thread(ptid fallback) {
  if (remote_exchange("qC") < 0 || !reply().starts_with("QC")) return fallback;
  size_t pos = 2;
  return read_ptid(std::string(reply()), pos);
}

void remote_threads_info(target_ops *self) {
  if (!remote_desc) error(_("Command can only be used when connected to the remote target."));
  // While this packet is enabled the older queries are not tried, even when the document is
  // missing, empty or fails to parse.
  if (remote_protocol_packets[PACKET_qXfer_threads].support == packet_support::enabled) {
    const std::optional<std::string> document =
        target_read_stralloc(self, TARGET_OBJECT_THREADS, nullptr);
    if (document && !document->empty()) {
      std::vector<thread_item> items;
      zox_xml_parser_holder parser(_("threads"), threads_elements, &items);
      zox_xml_use_dtd(parser.get(), "threads.dtd");
      // Items are collected first and registered only after a successful parse, so a malformed
      // document adds no threads.
      if (zox_xml_parse(parser.get(), *document) == 0) {
        for (thread_item &item : items) {
          if (item.id == null_ptid) continue;
          // This must come before demand_private_info, which requires the thread to be listed.
          remote_notice_new_inferior(item.id, non_stop);
          private_thread_info &info = demand_private_info(item.id);
          info.core = item.core;
          info.extra = std::move(item.extra);
        }
      }
    }
    return;
  }
  if (use_threadinfo_query && threads_from_info_query()) return;
  // In non-stop mode there is no fallback to "qL", and the switch stays on, so the newer query is
  // tried again next time.
  if (non_stop) return;
  use_threadinfo_query = false;
  threads_from_list_query();
}

namespace {

/// The fields of the oldest thread-information reply ("qP").
struct remote_thread_details {
  bool active = false;
  std::string display, shortname, more_display;
};

/// Reads `digits` hex digits at `pos`; false when the reply ends first or holds another character.
bool read_hex_field(std::string_view text, size_t &pos, size_t digits, uint64_t &value) {
  // The position is clamped before subtracting so that the unsigned difference cannot wrap when
  // `pos` lies past the end.
  if (digits > text.size() - std::min(pos, text.size())) return false;
  value = 0;
  for (size_t i = 0; i < digits; ++i) {
    const int nibble = stubhex(static_cast<unsigned char>(text[pos + i]));
    if (nibble < 0) return false;
    value = (value << 4) | static_cast<uint64_t>(nibble);
  }
  pos += digits;
  return true;
}

/// Parses a "qP" reply; nullopt when it is to give no text at all.
std::optional<remote_thread_details> parse_qP_reply(std::string_view text) {
  enum : uint64_t {
    tag_threadid = 1,
    tag_exists = 2,
    tag_display = 4,
    tag_name = 8,
    tag_more = 16
  };
  remote_thread_details details;
  size_t pos = 2;
  uint64_t mode = 0, reference = 0;
  if (!read_hex_field(text, pos, 8, mode)) return details;
  if (mode == 0) warning(_("Incomplete response to threadinfo request."));
  if (!read_hex_field(text, pos, 16, reference)) return details;
  while (pos < text.size() && mode != 0) {
    uint64_t tag = 0, length = 0;
    if (!read_hex_field(text, pos, 8, tag) || !read_hex_field(text, pos, 2, length)) break;
    if (tag != tag_threadid && tag != tag_exists && tag != tag_display && tag != tag_name &&
        tag != tag_more) {
      warning(_("ERROR RMT: unknown thread info tag."));
      break;
    }
    if ((mode & tag) == 0) {
      warning(_("ERROR RMT: threadinfo tag mismatch."));
      return std::nullopt;
    }
    // Clearing the bit makes a repeated tag a mismatch and ends the loop once all announced tags
    // have been seen.
    mode &= ~tag;
    const size_t count = static_cast<size_t>(length);
    switch (tag) {
    case tag_threadid:
      if (count != 16) {
        warning(_("ERROR RMT: length of threadid is not 16."));
        return std::nullopt;
      }
      pos = std::min(text.size(), pos + count);
      break;
    case tag_exists: {
      if (count > 8) {
        warning(_("ERROR RMT: 'exists' length too long."));
        return std::nullopt;
      }
      uint64_t active = 0;
      read_hex_field(text, pos, count, active);
      details.active = active != 0;
      break;
    }
    default: {
      // Names keep at most 31 characters and the other texts 255. The position still moves by the
      // whole field, so a 40-character name is cut to 31 but the next tag is read 40 characters
      // on.
      const size_t capacity = tag == tag_name ? 32 : 256;
      const std::string_view field = text.substr(pos, count);
      (tag == tag_display ? details.display
       : tag == tag_name  ? details.shortname
                          : details.more_display) = std::string(field.substr(0, capacity - 1));
      pos += field.size();
      break;
    }
    }
  }
  return details;
}

/// The text of the oldest thread-information query; false when there is none.
bool thread_info_from_qP(ptid which, std::string &text) {
  const std::string reference = "00000000" + hexnumnstr(static_cast<uint64_t>(which.tid), 8);
  // The mode 1f is 1 + 2 + 4 + 8 + 16, asking for all five tags.
  if (remote_exchange("qP0000001f" + reference) <= 0) return false;
  const std::optional<remote_thread_details> details = parse_qP_reply(reply());
  // Without an 'exists' item holding a nonzero value the thread gives no text, whatever else was
  // reported.
  if (!details || !details->active) return false;
  text.clear();
  if (!details->shortname.empty()) text += " Name: " + details->shortname + ",";
  if (!details->display.empty()) text += " State: " + details->display + ",";
  if (!details->more_display.empty()) text += " Priority: " + details->more_display;
  constexpr size_t capacity = 99;
  // The cut comes before the comma check, so a comma left at the end by either the cut or a
  // missing last part becomes a blank: a lone name "main" gives " Name: main ".
  if (text.size() > capacity) text.resize(capacity);
  if (!text.empty() && text.back() == ',') text.back() = ' ';
  return !text.empty();
}

}  // namespace

const char *remote_threads_extra_info(thread_info *thread) {
  if (!remote_desc) internal_error(__FILE__, __LINE__, "remote_threads_extra_info");
  // The returned pointer refers to this shared string, so it holds only until the next call;
  // callers that keep the text must copy it.
  static std::string text;
  const ptid which = thread->id;
  if (which == magic_null_ptid || whole_process(which)) return nullptr;
  if (remote_protocol_packets[PACKET_qXfer_threads].support == packet_support::enabled) {
    const auto found = private_info.find(key_of(which));
    if (found == private_info.end() || !found->second.extra) return nullptr;
    text = *found->second.extra;
    return text.c_str();
  }
  if (use_threadextra_query) {
    if (remote_exchange("qThreadExtraInfo," + write_ptid(which)) > 0) {
      char decoded[100];
      const size_t count =
          hex2bin(reply(), reinterpret_cast<unsigned char *>(decoded), sizeof decoded - 1);
      // The count is passed explicitly, so the decoded bytes need no terminator; at most 99 are
      // kept.
      text.assign(decoded, count);
      return text.c_str();
    }
    // One empty or failed reply turns this query off for all threads until the next reset, and
    // "qP" is used instead.
    use_threadextra_query = false;
  }
  return thread_info_from_qP(which, text) ? text.c_str() : nullptr;
}

// Thread ids are shown in decimal here but travel in hex, so the thread sent as "2b" appears as
// "Thread 43".
std::string remote_pid_to_str(target_ops *, ptid which) {
  if (whole_process(which)) {
    if (remote_multi_process_p()) return normal_pid_to_str(which);
    return "Remote target";
  }
  if (which == magic_null_ptid) return "Thread <main>";
  char text[64];
  if (remote_multi_process_p()) {
    std::snprintf(text, sizeof text, "Thread %d.%ld", which.pid, which.tid);
  } else {
    std::snprintf(text, sizeof text, "Thread %ld", which.tid);
  }
  return text;
}

int remote_core_of_thread(target_ops *, ptid which) {
  // Searching rather than indexing avoids creating an entry for a thread nobody described; -1
  // means the core is not known.
  const auto found = private_info.find(key_of(which));
  return found == private_info.end() ? -1 : found->second.core;
}

void remote_record_core(ptid which, int core) {
  // The check keeps a report about an unlisted thread from reaching the internal error in
  // demand_private_info.
  if (find_thread_ptid(which)) demand_private_info(which).core = core;
}

// A listed thread is left alone unless it had exited, in which case it is added again. Otherwise
// the id may replace a placeholder: the current process-only id of the same pid, or
// magic_null_ptid. Renaming the existing entry, rather than adding a second, keeps one thread from
// being listed twice, and inferior_ptid moves along with it. Other ids are added as new threads.
void remote_notice_new_inferior(ptid which, bool running) {
  if (in_thread_list(which)) {
    if (is_exited(which)) remote_add_thread(which, running);
    return;
  }
  if (inferior_ptid.pid == which.pid && whole_process(inferior_ptid)) {
    if (thread_info *process = find_thread_ptid(inferior_ptid)) {
      process->id = which;
    } else {
      remote_add_thread(which, running);
    }
    inferior_ptid = which;
    return;
  }
  if (inferior_ptid == magic_null_ptid) {
    if (thread_info *magic = find_thread_ptid(magic_null_ptid)) {
      magic->id = which;
      inferior_ptid = which;
      return;
    }
  }
  // Taken before remote_add_inferior, which assigns the pid to an inferior. The announcement comes
  // last, when both inferior and thread are in place.
  const bool new_process = !find_inferior_pid(which.pid);
  if (new_process) remote_add_inferior(which.pid, -1);
  remote_add_thread(which, running);
  if (new_process) notice_new_inferior(which, running, false);
}

// With -1 the stub is asked, and only the exact reply "1" counts as attached; a disabled packet,
// an error or an unknown packet leaves 0. On a multiprocess connection the pid goes in hex, so 31
// sends "qAttached:1f". The current inferior takes the pid.
inferior *remote_add_inferior(int pid, int attached) {
  if (attached == -1) {
    attached = 0;
    if (!packet_disabled(PACKET_qAttached)) {
      char body[32];
      if (remote_multi_process_p()) {
        std::snprintf(body, sizeof body, "qAttached:%x", pid);
      } else {
        std::snprintf(body, sizeof body, "qAttached");
      }
      const long length = remote_exchange(body);
      switch (packet_ok(length, PACKET_qAttached)) {
      case packet_result::ok: attached = reply() == "1"; break;
      case packet_result::error: warning(_("Remote failure reply: %s"), reply().c_str()); break;
      case packet_result::unknown: break;
      }
    }
  }
  inferior *inf = current_inferior();
  inferior_appeared(inf, pid);
  inf->attach_flag = attached != 0;
  return inf;
}

CORE_ADDR remote_get_thread_local_address(target_ops *, ptid which, CORE_ADDR module,
                                          CORE_ADDR offset) {
  if (packet_disabled(PACKET_qGetTLSAddr)) {
    throw_error(ERR_TLS, _("TLS not supported or disabled on this target"));
  }
  // The offset precedes the module: thread 43, offset 0x10 and module 0x7000 give
  // "qGetTLSAddr:2b,10,7000" on a connection without multiprocess ids.
  const std::string body =
      "qGetTLSAddr:" + write_ptid(which) + "," + hexnumstr(offset) + "," + hexnumstr(module);
  const long length = remote_exchange(body);
  switch (packet_ok(length, PACKET_qGetTLSAddr)) {
  case packet_result::ok: {
    size_t pos = 0;
    const CORE_ADDR address = unpack_varlen_hex(reply(), pos);
    // The whole reply must be one hex number; no digits at all, or text after them, is treated as
    // a failure. Failures detected here are thrown as ERR_TLS, so callers can tell them from other
    // errors.
    if (pos == 0 || pos != reply().size()) {
      throw_error(ERR_TLS, _("Remote target failed to process qGetTLSAddr request"));
    }
    return address;
  }
  case packet_result::unknown:
    throw_error(ERR_TLS, _("Remote target doesn't support qGetTLSAddr packet"));
  case packet_result::error: break;
  }
  throw_error(ERR_TLS, _("Remote target failed to process qGetTLSAddr request"));
}
