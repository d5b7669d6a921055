// Reading qXfer objects, and the "qR" query.

#include "zox/remote/qxfer.h"

#include <cstring>
#include <optional>
#include <string>

#include "zox/base/errors.h"
#include "zox/remote/packet.h"

namespace {

struct finished_read {
  std::string object, annex;
  ULONGEST end = 0;
};
// Set when an "l" reply ends an object, and matched on object, annex and offset together. A read
// at any other place clears it before its own packet goes out.
std::optional<finished_read> finished_object;

}  // namespace

void reset_finished_qxfer() { finished_object.reset(); }

LONGEST remote_read_qxfer(const char *object, const char *annex, zox_byte *buffer, ULONGEST offset,
                          LONGEST length, packet_row row) {
  if (packet_disabled(row)) return -1;
  const std::string annex_text = annex ? annex : "";
  if (finished_object && finished_object->object == object &&
      finished_object->annex == annex_text && finished_object->end == offset) {
    return 0;
  }
  finished_object.reset();
  // The count is cut so that the reply fits a packet; the caller then gets a short read and asks
  // again from the new offset.
  length = std::min<LONGEST>(length, get_remote_packet_size() - 5);
  if (length <= 0) return -1;
  std::string body = std::string("qXfer:") + object + ":read:" + annex_text + ":" +
                     hexnumstr(offset) + "," + hexnumstr(static_cast<uint64_t>(length));
  if (static_cast<long>(body.size()) > get_remote_packet_size() - 4) return -1;
  const long got = remote_exchange(body);
  if (got < 0 || packet_ok(got, row) != packet_result::ok) return -1;
  const std::string &reply = get_remote_state_raw().buf;
  if (!reply.starts_with('m') && !reply.starts_with('l')) {
    error(_("Unknown remote qXfer reply: %s"), reply.c_str());
  }
  // An "m" promises more, so one without bytes would leave the caller asking at the same offset
  // again and again.
  if (reply == "m") error(_("Remote qXfer reply contained no data."));
  const std::string bytes =
      remote_unescape_input(std::string_view(reply).substr(1), static_cast<size_t>(length));
  std::memcpy(buffer, bytes.data(), bytes.size());
  // An "l" with 0x20 bytes at offset 0x100 records the end 0x120, and a read there returns 0
  // without a packet. An empty object read at offset 0 is not recorded, so it is asked for again.
  if (reply[0] == 'l' && offset + bytes.size() > 0) {
    finished_object = finished_read{object, annex_text, offset + bytes.size()};
  }
  return static_cast<LONGEST>(bytes.size());
}

LONGEST remote_query(const char *annex, zox_byte *buffer, LONGEST length) {
  const long size = get_remote_packet_size();
  // A zero length asks how large a buffer the query needs; a nonzero length below that size is
  // refused.
  if (length == 0) return size;
  if (length < size) return -1;
  if (!remote_desc) error(_("remote query is only available after target open"));
  const std::string text = annex ? annex : "";
  if (static_cast<long>(text.size()) > size - 8) return -1;
  for (const char c : text) {
    // The dollar and hash signs frame a packet, so they cannot stand in its text.
    if (!std::isprint(static_cast<unsigned char>(c)) || c == '$' || c == '#') return -1;
  }
  if (remote_exchange("qR" + text) < 0) return -1;
  // The reply goes into the caller's buffer only as far as it reaches.
  const std::string &reply = get_remote_state_raw().buf;
  const size_t copied = std::min(reply.size(), static_cast<size_t>(length));
  std::memcpy(buffer, reply.data(), copied);
  return static_cast<LONGEST>(copied);
}
