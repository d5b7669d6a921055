// Named objects read from the stub in pieces ("qXfer:features:read:target.xml:0,fff"): each
// reply is "m" and more to come, or "l" and the last part. The end of the last object read is
// remembered, so that asking again at its end costs no packet.

#pragma once

#include "zox/base/defs.h"
#include "zox/remote/packet_config.h"

/// Bytes read into `buffer` (at most `length`), 0 at the end of the object, or -1 when the stub
/// cannot give it.
LONGEST remote_read_qxfer(const char *object, const char *annex, zox_byte *buffer, ULONGEST offset,
                          LONGEST length, packet_row row);
/// The "qR" query: the reply, cut to `length` bytes, in `buffer`.
LONGEST remote_query(const char *annex, zox_byte *buffer, LONGEST length);
/// Forgets the object last read to its end, as at each open.
void reset_finished_qxfer();
