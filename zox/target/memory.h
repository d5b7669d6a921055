// Moving memory and other objects through the target stack.
//
// Every transfer goes through `target_xfer_partial`. For memory it picks where the bytes come from:
// the executable's read-only sections, the data cache, or the layers from the top down, honouring
// the memory regions; reads put back the bytes that planted breakpoint instructions replaced,
// unless `show_memory_breakpoints` is on.

#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pallum/bytes.h"
#include "pallum/function_ref.h"
#include "zox/target/target.h"

/// What is needed to plant and lift one breakpoint instruction; embedded in each breakpoint
/// location.
struct bp_placement {
  address_space *placed_address_space = nullptr;
  CORE_ADDR placed_address = 0;  ///< The architecture may adjust the requested address.
  zox_byte shadow_contents[16] = {};
  int shadow_len = 0;  ///< 0 when nothing was saved.
  int placed_size = 0;
};

LONGEST target_xfer_partial(target_ops *layer, target_object object, const char *annex,
                            zox_byte *readbuf, const zox_byte *writebuf, ULONGEST offset,
                            LONGEST length);
LONGEST target_read_partial(target_ops *layer, target_object object, const char *annex,
                            zox_byte *buffer, ULONGEST offset, LONGEST length);
/// The full length, the count read before a partial read answered 0, or -1.
LONGEST target_read(target_ops *layer, target_object object, const char *annex, zox_byte *buffer,
                    ULONGEST offset, LONGEST length);
LONGEST target_write(target_ops *layer, target_object object, const char *annex,
                     const zox_byte *buffer, ULONGEST offset, LONGEST length);
LONGEST target_write_with_progress(target_ops *layer, target_object object, const char *annex,
                                   const zox_byte *buffer, ULONGEST offset, LONGEST length,
                                   void (*progress)(ULONGEST count, void *baton), void *baton);
/// The length of the readable prefix, whose bytes are at the front of the buffer.
LONGEST target_read_until_error(target_ops *layer, target_object object, const char *annex,
                                zox_byte *buffer, ULONGEST offset, LONGEST length);
/// A whole object; -1 on an error.
LONGEST target_read_alloc(target_ops *layer, target_object object, const char *annex,
                          std::vector<zox_byte> &contents);
std::optional<std::string> target_read_stralloc(target_ops *layer, target_object object,
                                                const char *annex);
/// The operating-system data table `type` as a document: from the process layer, or without
/// one from the kind of target that would run a program. Nothing when it cannot be read.
std::optional<std::string> target_get_osdata(const char *type);

/// 0, or EIO when fewer bytes moved. Never throws for unreadable memory.
int target_read_memory(CORE_ADDR address, std::span<zox_byte> buffer);
int target_write_memory(CORE_ADDR address, std::span<const zox_byte> bytes);
int target_read_stack(CORE_ADDR address, std::span<zox_byte> buffer);

struct target_string {
  std::string text;  ///< Not cut at a NUL; holds what was read.
  int error = 0;     ///< 0, or the status of the read that failed.
};
/// At most `length` bytes up to and including a NUL.
target_string target_read_string(CORE_ADDR address, int length);

/// Throws the memory error: "Cannot access memory at address %s" for EIO.
[[noreturn]] void memory_error(int status, CORE_ADDR address);
void read_memory(CORE_ADDR address, std::span<zox_byte> buffer);
void write_memory(CORE_ADDR address, std::span<const zox_byte> bytes);
void read_stack(CORE_ADDR address, std::span<zox_byte> buffer);
LONGEST read_memory_integer(CORE_ADDR address, int length, byte_order order);
ULONGEST read_memory_unsigned_integer(CORE_ADDR address, int length, byte_order order);
std::optional<LONGEST> safe_read_memory_integer(CORE_ADDR address, int length, byte_order order);
CORE_ADDR read_memory_typed_address(CORE_ADDR address, type *pointer);
/// A NUL-terminated text of at most `max_length` bytes, the NUL included.
std::string read_memory_string(CORE_ADDR address, int max_length);
void write_memory_unsigned_integer(CORE_ADDR address, int length, byte_order order, ULONGEST value);
void write_memory_signed_integer(CORE_ADDR address, int length, byte_order order, LONGEST value);

/// 1 and the address when found, 0 when not, -1 when memory cannot be read.
int target_search_memory(CORE_ADDR start, ULONGEST length, std::span<const zox_byte> pattern,
                         CORE_ADDR *found);
int simple_search_memory(target_ops *layer, CORE_ADDR start, ULONGEST length,
                         std::span<const zox_byte> pattern, CORE_ADDR *found);
/// Whether some layer searches memory itself.
bool target_searches_memory();
/// Every match in ascending order, overlapping ones included, reading each byte once;
/// `on_match` answers whether to go on. 0 at the end, 1 when stopped, -1 when memory could not
/// be read.
int simple_search_memory_all(target_ops *layer, CORE_ADDR start, ULONGEST length,
                             std::span<const zox_byte> pattern,
                             function_ref<bool(CORE_ADDR)> on_match);

// The stack's default for planting a software breakpoint: the architecture's method, whose own
// default is the `default_` pair.
int memory_insert_breakpoint(zoxarch *arch, bp_placement *placement);
int memory_remove_breakpoint(zoxarch *arch, bp_placement *placement);
int default_memory_insert_breakpoint(zoxarch *arch, bp_placement *placement);
int default_memory_remove_breakpoint(zoxarch *arch, bp_placement *placement);
/// The architecture's breakpoint instruction for `*address`, which it may adjust; null when it has
/// none.
const zox_byte *breakpoint_instruction(zoxarch *arch, CORE_ADDR *address, int *length);

LONGEST default_xfer_partial(target_ops *self, target_object object, const char *annex,
                             zox_byte *readbuf, const zox_byte *writebuf, ULONGEST offset,
                             LONGEST length);

/// Empties the target data cache.
void target_dcache_invalidate();
