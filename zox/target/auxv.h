// The auxiliary vector, fetched whole as `TARGET_OBJECT_AUXV`: entries of a type and a value, each
// of the target's pointer size in its byte order, ending with type 0.

#pragma once

#include "zox/base/defs.h"
#include "zox/target/target.h"

/// 1 with one entry taken, 0 at the end of the data, -1 when less than an entry is left. The first
/// layer from `ops` down that has `to_auxv_parse` reads it.
int target_auxv_parse(target_ops *ops, const zox_byte **readptr, const zox_byte *endptr,
                      CORE_ADDR *type, CORE_ADDR *value);
/// The reading of the data model, for layers without their own.
int default_auxv_parse(const zox_byte **readptr, const zox_byte *endptr, CORE_ADDR *type,
                       CORE_ADDR *value);
/// 1 and the first entry's value of that type; 0 without one; -1 for malformed data; the read's
/// result when the vector cannot be read.
int target_auxv_search(target_ops *ops, CORE_ADDR type, CORE_ADDR *value);
/// The entries printed, or the read's result (0 or negative) when nothing could be read.
int fprint_target_auxv(ui_file *stream, target_ops *ops);
/// A transfer routine of `TARGET_OBJECT_AUXV` for process layers that reach the host's process
/// data.
LONGEST memory_xfer_auxv(target_ops *ops, target_object object, const char *annex,
                         zox_byte *readbuf, const zox_byte *writebuf, ULONGEST offset,
                         LONGEST length);
