// The remote target's tracing requests: defining tracepoints and trace state variables, starting
// and stopping a run, asking its status, and selecting trace frames.
//
// Every reply to a trace request is read through `remote_get_noisy_reply`, which turns the
// stub's error codes into errors and shows its console output, so that a caller sees only a
// real answer.

#include "zox/remote/remote_trace.h"

#include <map>
#include <string>
#include <vector>

#include "pallum/function_ref.h"
#include "quv/core/section.h"
#include "zox/arch/regcache.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/expr/expression.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/remote/packet.h"
#include "zox/run/progspace.h"
#include "zox/target/exec.h"
#include "zox/target/target.h"
#include "zox/trace/action_encoding.h"
#include "zox/trace/agent_compile.h"
#include "zox/trace/trace_file.h"
#include "zox/trace/trace_run.h"
#include "zox/trace/trace_state_variable.h"
#include "zox/trace/uploaded_definitions.h"

// Both flags only shape the definition that tracepoint_definition builds. While one is false the
// tracepoint is still sent, without that feature and with a warning.
bool remote_supports_conditional_tracepoints;
bool remote_supports_fast_tracepoints;

namespace {

/// The trace requests' own buffer.
constexpr std::size_t target_buf_size = 2048;
// Shared by most requests here, and each reply overwrites the one before, so a reply must be used
// before the next request goes out. Trace-frame selection and the uploads read into the
// connection's own buffer instead.
std::string target_buf;

// Returns a reference, not a copy, so later traffic on the connection may change the text a caller
// is still holding.
std::string &packet_buffer() { return get_remote_state_raw().buf; }

/// The next real reply: error codes become errors and console output is shown.
void remote_get_noisy_reply(std::string &buf) {
  // A stub may send any number of console packets before its answer, so reading goes on until a
  // packet is neither an error nor console text.
  while (true) {
    if (quit_flag) quit();
    getpkt(buf, false);
    // An empty reply becomes an error here, so requests for which an empty reply is an ordinary
    // answer call getpkt directly.
    if (buf.empty()) error(_("Target does not support this command."));
    if (buf[0] == 'E') {
      // "E10" reports a malformed packet without naming a place. Another digit after "E1" starts a
      // hex field number that is printed in decimal, so "E1a" reports field #10.
      if (buf.starts_with("E1")) {
        if (buf.size() > 2 && buf[2] == '0') error(_("remote: error in outgoing packet."));
        std::size_t pos = 2;
        const uint64_t field = unpack_varlen_hex(buf, pos);
        error(_("remote: error in outgoing packet at field #%ld."), static_cast<long>(field));
      }
      if (buf.starts_with("E2")) error(_("trace API error 0x%s."), buf.c_str() + 2);
      error(_("Target returns error code '%s'."), buf.c_str() + 1);
    }
    // Console text is 'O' followed by hex digits. Since 'K' is no hex digit, a reply that begins
    // with "OK" cannot be console text and is left for the caller.
    if (buf[0] == 'O' && buf != "OK" && !buf.starts_with("OK")) {
      // Two digits make one byte, and halving the odd length drops the leading 'O': "O6869" has
      // five characters, giving room for two bytes, "hi". The string is then cut to what was
      // really decoded.
      std::string text(buf.size() / 2, '\0');
      text.resize(hex2bin(std::string_view(buf).substr(1),
                          reinterpret_cast<unsigned char *>(text.data()), text.size()));
      fputs_unfiltered(text.c_str(), zox_stdtarg);
      continue;
    }
    return;
  }
}

/// Sends a request and requires "OK", or fails with `message`.
void exchange_ok(const std::string &request, const char *message) {
  // Errors that the stub reports itself are raised while the reply is read, so `message` appears
  // only for a reply that is neither an error nor exactly "OK".
  putpkt(request);
  remote_get_noisy_reply(target_buf);
  if (target_buf != "OK") error("%s", message);
}

void remote_trace_init() { exchange_ok("QTinit", _("Target does not support this command.")); }

// Builds the opening piece of a definition. Numbers are in hex and the address comes ready
// formatted, so enabled tracepoint 3 at 0x400 with no steps and no pass count gives
// "QTDP:3:0000000000000400:E:0:0", followed by the optional parts.
std::string tracepoint_definition(breakpoint *t, const std::string &address, bool more) {
  std::string packet = string_printf("QTDP:%x:%s:%c:%lx:%x", t->number, address.c_str(),
                                     breakpoint_enabled(t) ? 'E' : 'D',
                                     static_cast<unsigned long>(t->step_count), t->pass_count);
  if (t->type == bp_fast_tracepoint) {
    if (remote_supports_fast_tracepoints) {
      int isize = 0;
      // The validity check also fills in isize, the instruction size that goes out after 'F'. An
      // address that fails here counts as a fault of the debugger, not of the user.
      if (!zoxarch_fast_tracepoint_valid_at(t->loc->arch, t->loc->address, &isize, nullptr)) {
        internal_error(__FILE__, __LINE__, _("Fast tracepoint not valid during download"));
      }
      packet += string_printf(":F%x", isize);
    } else {
      warning(_("Target does not support fast tracepoints, downloading %d as regular tracepoint"),
              t->number);
    }
  }
  if (t->loc->cond) {
    if (remote_supports_conditional_tracepoints) {
      // The condition is compiled for the tracepoint's own address and sent as a byte count in
      // hex, a comma and two digits per byte: three bytes 01 02 03 become ":X3,010203".
      agent_expr_up condition = gen_eval_for_expr(t->loc->address, *t->loc->cond);
      packet += string_printf(":X%x,", static_cast<unsigned>(condition->length()));
      for (zox_byte b : condition->bytes) packet += string_printf("%02x", b);
    } else {
      warning(_("Target does not support conditional tracepoints, ignoring tp %d cond"), t->number);
    }
  }
  // A trailing '-' tells the stub that more pieces of this tracepoint follow, so it has to come
  // after the optional parts.
  if (more) packet += '-';
  return packet;
}

/// Sends one piece of a tracepoint's definition, which must fit in one packet whatever the
/// length of its condition or actions.
void send_definition_piece(breakpoint *t, const std::string &packet, const char *refusal) {
  // A piece exactly as long as the packet size is refused too. The check comes before sending, so
  // an oversized piece never reaches the stub, though earlier pieces of the same tracepoint may
  // have.
  if (static_cast<long>(packet.size()) >= get_remote_packet_size()) {
    error(_("Tracepoint %d's definition is too long for a remote packet."), t->number);
  }
  exchange_ok(packet, refusal);
}

void remote_download_tracepoint(breakpoint *t) {
  // Encoding comes first, so that an action which cannot be encoded raises its error before the
  // stub has been sent any part of the tracepoint.
  const encoded_actions actions = encode_actions(t);
  const std::string address = string_printf("%016lx", static_cast<unsigned long>(t->loc->address));
  // Default collection counts as well: a tracepoint without actions of its own still needs action
  // pieces when default_collect is set.
  const bool more = !t->actions.empty() || !default_collect.empty();
  std::string packet = tracepoint_definition(t, address, more);
  send_definition_piece(t, packet, _("Target does not support tracepoints."));
  if (!more) return;
  const std::size_t count = actions.tracepoint.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (quit_flag) quit();
    // The last tracepoint action still ends in '-' if stepping actions follow. With two tracepoint
    // actions and one stepping action, the first two pieces carry the dash and the third does not.
    const bool another = i + 1 < count || !actions.stepping.empty();
    packet = string_printf("QTDP:-%x:%s:%s%s", t->number, address.c_str(),
                           actions.tracepoint[i].c_str(), another ? "-" : "");
    send_definition_piece(t, packet, _("Error on target while setting tracepoints."));
  }
  for (std::size_t i = 0; i < actions.stepping.size(); ++i) {
    if (quit_flag) quit();
    // Only the first stepping piece is marked 'S'. The pieces must therefore go out in order, as
    // the mark is all that separates stepping actions from those before them.
    packet = string_printf("QTDP:-%x:%s:%s%s%s", t->number, address.c_str(), i == 0 ? "S" : "",
                           actions.stepping[i].c_str(), i + 1 < actions.stepping.size() ? "-" : "");
    send_definition_piece(t, packet, _("Error on target while setting tracepoints."));
  }
}

void remote_download_trace_state_variable(trace_state_variable *variable) {
  std::string packet =
      string_printf("QTDV:%x:%016llx:%x:", variable->number,
                    static_cast<unsigned long long>(variable->initial_value), variable->builtin);
  // The name is sent as two hex digits per byte, so its encoded length is checked before it is
  // appended. An eight-byte name needs 16 characters beyond the prefix.
  if (packet.size() + 2 * variable->name.size() >=
      static_cast<std::size_t>(get_remote_packet_size())) {
    error(_("Trace state variable name too long for tsv definition packet"));
  }
  packet += bin2hex(variable->name);
  putpkt(packet);
  // The reply's text is not compared with "OK": whatever is not reported as an error is accepted.
  remote_get_noisy_reply(target_buf);
}

void remote_trace_set_readonly_regions() {
  // The regions come from the executable's sections, so without an executable there is nothing to
  // announce.
  if (!current_program_space_exec_quv()) return;
  std::string packet = "QTro";
  bool any = false;
  for (const target_section &entry : current_program_space->target_sections.sections) {
    const quv_section *section = entry.the_quv_section;
    // A section must be both loaded and read-only to be listed. Entries with no section behind
    // them are passed over.
    if (!section || (section->flags & SEC_LOAD) == 0 || (section->flags & SEC_READONLY) == 0) {
      continue;
    }
    // Each range gives its start and the address just past its end, so a section of 0x200 bytes at
    // 0x1000 becomes ":0000000000001000,0000000000001200".
    const std::string piece =
        string_printf(":%016llx,%016llx", static_cast<unsigned long long>(section->lma),
                      static_cast<unsigned long long>(section->lma + section->size));
    // What does not fit the request is left writable: the agent then merely records more.
    if (packet.size() + piece.size() >= target_buf_size) break;
    packet += piece;
    any = true;
  }
  // With no region found, the bare request is not sent at all.
  if (!any) return;
  putpkt(packet);
  // The reply is read only to take it off the connection, where the next request would otherwise
  // receive it as its own answer. Its content is ignored, so a stub that does not know the request
  // causes no error.
  getpkt(target_buf, false);
}

void remote_trace_start() {
  putpkt("QTStart");
  remote_get_noisy_reply(target_buf);
  if (target_buf != "OK") error(_("Bogus reply from target: %s"), target_buf.c_str());
}

void remote_trace_stop() {
  putpkt("QTStop");
  remote_get_noisy_reply(target_buf);
  if (target_buf != "OK") error(_("Bogus reply from target: %s"), target_buf.c_str());
}

/// The bytes of the raw registers, as a "g" reply and a trace frame's register block hold them.
int register_block_size(zoxarch *arch) {
  int size = 0;
  for (int regnum = 0; regnum < zoxarch_num_regs(arch); ++regnum)
    size += register_size(arch, regnum);
  return size;
}

int remote_get_trace_status(trace_status *status) {
  // Set before the request, from the current target architecture, so that the register block size
  // is up to date even when the stub gives no status.
  trace_regblock_size = register_block_size(target_zoxarch);
  putpkt("qTStatus");
  // Read without the noisy-reply helper, because an empty reply here means that the stub has no
  // tracing. That gives -1 and leaves `*status` untouched, where the helper would raise an error.
  getpkt(target_buf, false);
  if (target_buf.empty()) return -1;
  *status = {};
  // Stands for an unknown count until the parser finds one in the reply, so that it differs from a
  // run with zero frames.
  status->traceframe_count = -1;
  if (target_buf[0] != 'T')
    error(_("Bogus trace status reply from target: %s"), target_buf.c_str());
  parse_trace_status(std::string_view(target_buf).substr(1), status);
  return status->running;
}

// Selects a frame by number, address, tracepoint or address range, and returns the frame the stub
// chose. An unknown kind fails before anything is sent.
int remote_trace_find(int kind, int number, ULONGEST first, ULONGEST second, int *tracepoint) {
  std::string packet = "QTFrame:";
  switch (kind) {
  // The number is printed as unsigned, so -1 goes out as "ffffffff".
  case find_number: packet += string_printf("%x", static_cast<unsigned>(number)); break;
  case find_pc: packet += "pc:" + hexnumstr(first); break;
  case find_tracepoint: packet += string_printf("tdp:%x", static_cast<unsigned>(number)); break;
  case find_range: packet += "range:" + hexnumstr(first) + ":" + hexnumstr(second); break;
  case find_outside: packet += "outside:" + hexnumstr(first) + ":" + hexnumstr(second); break;
  default: error(_("Unknown trace find type %d"), kind);
  }
  putpkt(packet);
  std::string &reply = packet_buffer();
  remote_get_noisy_reply(reply);
  int frame = -1, target_tracepoint = -1;
  std::size_t pos = 0;
  // Reads the number after 'F' or 'T'. A "-1" means that no frame matched and leaves by an error,
  // so `*tracepoint` is then not written.
  auto signed_hex = [&]() {
    if (reply.compare(pos, 2, "-1") == 0) {
      pos += 2;
      error(_("Target failed to find requested trace frame."));
    }
    return static_cast<int>(unpack_varlen_hex(reply, pos));
  };
  // The reply is a run of parts without separators: "F1aT3" gives frame 26 and tracepoint 3, the
  // frame's digits ending at 'T', which is no hex digit. A plain "OK" leaves both at -1.
  while (pos < reply.size()) {
    const char part = reply[pos];
    if (part == 'F') {
      ++pos;
      frame = signed_hex();
    } else if (part == 'T') {
      ++pos;
      target_tracepoint = signed_hex();
    } else if (reply.compare(pos, 2, "OK") == 0) {
      pos += 2;
    } else {
      error(_("Bogus reply from target: %s"), reply.c_str());
    }
  }
  if (tracepoint) *tracepoint = target_tracepoint;
  return frame;
}

int remote_get_trace_state_variable_value(int number, LONGEST *value) {
  putpkt(string_printf("qTV:%x", static_cast<unsigned>(number)));
  remote_get_noisy_reply(target_buf);
  // Only a reply starting with 'V' carries a value. For any other the result is 0 and `*value`
  // keeps what it had.
  if (target_buf.empty() || target_buf[0] != 'V') return 0;
  // The digits after 'V' are hex, so "V1f" is 31. The cast to a signed type turns sixteen f digits
  // into -1.
  std::size_t pos = 1;
  *value = static_cast<LONGEST>(unpack_varlen_hex(target_buf, pos));
  return 1;
}

int remote_save_trace_data(std::string_view filename) {
  std::string packet = "QTSave:";
  // As with variable names, each byte of the file name takes two characters, and a request that
  // would fill the packet size is refused before it is sent.
  if (packet.size() + 2 * filename.size() >= static_cast<std::size_t>(get_remote_packet_size())) {
    error(_("Remote file name too long for trace save packet"));
  }
  packet += bin2hex(filename);
  putpkt(packet);
  remote_get_noisy_reply(target_buf);
  return 0;
}

// Fetches up to `length` bytes from `offset`, both sent in hex. The result is the number of bytes
// decoded into `buffer`, which must have room for `length`, or 0 at the end of the data.
LONGEST remote_get_raw_trace_data(zox_byte *buffer, ULONGEST offset, LONGEST length) {
  putpkt(string_printf("qTBuffer:%llx,%llx", static_cast<unsigned long long>(offset),
                       static_cast<unsigned long long>(length)));
  remote_get_noisy_reply(target_buf);
  if (target_buf.empty()) return -1;
  // The letter 'l' is no hex digit, so the end mark cannot be mistaken for data.
  if (target_buf[0] == 'l') return 0;
  return static_cast<LONGEST>(hex2bin(target_buf, buffer, static_cast<std::size_t>(length)));
}

/// Reads definition pieces: the first request, then the next after each piece, to an empty reply
/// or "l". A piece that names a tracepoint or a variable comes once, so one that comes again means
/// the stub is not moving on and would never reach the end. An action may rightly come several
/// times (a list can hold the same action twice), but never more often than a record keeps.
void upload_pieces(const char *first, const char *next, function_ref<bool(char kind)> is_action,
                   function_ref<void(const std::string &piece)> parse) {
  putpkt(first);
  std::string &reply = packet_buffer();
  // Keyed by the whole text of a piece, so that two different definitions never count against each
  // other.
  std::map<std::string, std::size_t> received;
  while (true) {
    if (quit_flag) quit();
    // Read directly because an empty reply is an ordinary end of the list, which the noisy-reply
    // helper would turn into an error.
    getpkt(reply, false);
    if (reply.empty() || reply[0] == 'l') return;
    const std::size_t allowed = is_action(reply[0]) ? max_uploaded_pieces : 1;
    const auto piece = received.try_emplace(reply, 0).first;
    // The count includes the piece just read, so the second arrival of a definition makes 2
    // against an allowance of 1 and ends the upload.
    if (++piece->second > allowed) {
      error(_("Target sent definition piece \"%s\" again; upload abandoned."),
            piece->first.c_str());
    }
    // The parser gets the map's copy, which stays put while the connection's buffer is reused for
    // further packets.
    parse(piece->first);
    putpkt(next);
  }
}

// Either the whole list arrives or the error is passed on with the part already built freed, so a
// caller never has to deal with half an upload.
int remote_upload_tracepoints(uploaded_tp **list) {
  try {
    upload_pieces(
        "qTfP", "qTsP", [](char kind) { return kind == 'A' || kind == 'S'; },
        [&](const std::string &piece) { parse_tracepoint_definition(piece, list); });
  } catch (...) {
    free_uploaded_tps(list);
    throw;
  }
  return 0;
}

int remote_upload_trace_state_variables(uploaded_tsv **list) {
  try {
    // No variable piece counts as an action, so any piece that comes a second time ends the
    // upload.
    upload_pieces(
        "qTfV", "qTsV", [](char) { return false; },
        [&](const std::string &piece) { parse_tsv_definition(piece, list); });
  } catch (...) {
    free_uploaded_tsvs(list);
    throw;
  }
  return 0;
}

void remote_set_disconnected_tracing(int value) {
  exchange_ok(string_printf("QTDisconnected:%x", static_cast<unsigned>(value)),
              _("Target does not support this command."));
}

}  // namespace

// The functions above are local to this file, so these pointers are how the rest of the debugger
// reaches them. Other entries of `ops` are left as they are.
void fill_remote_trace_ops(target_ops &ops) {
  ops.to_trace_init = remote_trace_init;
  ops.to_download_tracepoint = remote_download_tracepoint;
  ops.to_download_trace_state_variable = remote_download_trace_state_variable;
  ops.to_trace_set_readonly_regions = remote_trace_set_readonly_regions;
  ops.to_trace_start = remote_trace_start;
  ops.to_trace_stop = remote_trace_stop;
  ops.to_get_trace_status = remote_get_trace_status;
  ops.to_trace_find = remote_trace_find;
  ops.to_get_trace_state_variable_value = remote_get_trace_state_variable_value;
  ops.to_set_disconnected_tracing = remote_set_disconnected_tracing;
  ops.to_save_trace_data = remote_save_trace_data;
  ops.to_get_raw_trace_data = remote_get_raw_trace_data;
  ops.to_upload_tracepoints = remote_upload_tracepoints;
  ops.to_upload_trace_state_variables = remote_upload_trace_state_variables;
}
