// Memory and object transfer through the target stack.

#include "zox/target/memory.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "quv/core/quv.h"
#include "zox/arch/target_integers.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/exceptions.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/output/printing.h"
#include "zox/run/inferior.h"
#include "zox/target/dcache.h"
#include "zox/target/exec.h"
#include "zox/target/memory_regions.h"
#include "zox/target/target.h"
#include "zox/value/types/type.h"

namespace {

// Moves bytes between callers and a stack of target layers linked by beneath, in three tiers. At
// the bottom, one partial transfer may move fewer bytes than asked; in the middle, loops repeat it
// until the request is met, a 0 arrives or an error does; on top, helpers turn the count into a
// status, an exception, an integer or a string. Memory requests also pass region checks, the data
// cache and the hiding of planted breakpoints, while raw memory and other objects go straight to
// the given layer. Searching and breakpoint planting are built on the same loops, so they follow
// the same rules. The target stack, the data cache and the debug and trust settings are shared
// global state.
constexpr int search_chunk_size = 16000;

// Takes the finished answer, because only that many bytes of the buffer are known to hold
// transferred data; a failed or empty transfer logs no bytes.
void log_transfer(target_ops *layer, target_object object, const char *annex,
                  const zox_byte *readbuf, const zox_byte *writebuf, ULONGEST offset,
                  LONGEST length, LONGEST answer) {
  fprintf_unfiltered(zox_stdlog, "%s:target_xfer_partial (%d, %s, %s, %s, %s, %s) = %s",
                     layer->to_shortname, object, annex ? annex : "(null)",
                     host_address_to_string(readbuf), host_address_to_string(writebuf),
                     core_addr_to_string_nz(offset), plongest(length), plongest(answer));
  const zox_byte *bytes = writebuf ? writebuf : readbuf;
  if (answer > 0 && bytes) {
    fputs_unfiltered(", bytes =", zox_stdlog);
    for (LONGEST i = 0; i < answer; ++i) {
      // Lines break where the host address of the byte, not its target address, is a multiple of
      // 16. With a buffer starting 8 bytes past such a boundary, the first line holds 8 bytes. At
      // debug level 1 the dump then ends with "..." at i = 8; from level 2 it goes on to the last
      // byte. The i > 0 test lets an aligned buffer still show its first 16 bytes.
      if ((reinterpret_cast<std::uintptr_t>(bytes + i) & 15) == 0) {
        if (targetdebug < 2 && i > 0) {
          fputs_unfiltered(" ...", zox_stdlog);
          break;
        }
        fputs_unfiltered("\n", zox_stdlog);
      }
      fprintf_unfiltered(zox_stdlog, " %02x", bytes[i]);
    }
  }
  fputs_unfiltered("\n", zox_stdlog);
}

/// Reads from the executable's sections.
LONGEST read_from_sections(target_ops *layer, zox_byte *readbuf, ULONGEST offset, LONGEST length) {
  // Without a section table the answer is 0, meaning nothing moved, rather than an error.
  target_section_table *table = target_get_section_table(layer);
  if (!table) return 0;
  return section_table_xfer_memory_partial(readbuf, nullptr, offset, static_cast<int>(length),
                                           *table, nullptr);
}

// Ranges are half open, so an address equal to endaddr belongs to a following section, if there is
// one. The first match in table order wins.
const target_section *section_by_address(target_ops *layer, CORE_ADDR address) {
  target_section_table *table = target_get_section_table(layer);
  if (!table) return nullptr;  // no table means no section
  for (const target_section &entry : table->sections) {
    if (entry.addr <= address && address < entry.endaddr) return &entry;
  }
  return nullptr;
}

// Performs one step of a memory transfer and may move less than length, so callers have to loop.
// The order of checks matters: trusted read-only sections come first, then the region's limits and
// access mode, then the cache, and last the layers themselves.
LONGEST memory_xfer_partial(target_ops *layer, target_object object, zox_byte *readbuf,
                            const zox_byte *writebuf, ULONGEST offset, LONGEST length) {
  // An empty request ends here, before any region is looked up, so it succeeds even where access
  // is forbidden.
  if (length == 0) return 0;
  // Applies to reads only. The bytes then come from the executable, so neither the region's access
  // mode nor the cache is consulted, and no breakpoint shadows have to be put back.
  if (readbuf && trust_readonly) {
    const target_section *section = section_by_address(layer, offset);
    if (section && (section->the_quv_section->flags & SEC_READONLY)) {
      return read_from_sections(layer, readbuf, offset, length);
    }
  }
  const mem_region &region = lookup_mem_region(offset);
  // A hi of 0 means the region has no upper limit. Otherwise the request is cut at the region's
  // end, since the next region may have other attributes: 0x40 bytes at 0x1ff0 with hi at 0x2000
  // become 0x10 bytes, and the caller's loop asks for the rest from 0x2000.
  if (region.hi != 0 && offset + length > region.hi) length = region.hi - offset;
  switch (region.attrib.mode) {
  case MEM_NONE: return -1;
  case MEM_RO:
    if (writebuf) return -1;
    break;
  case MEM_WO:
    if (readbuf) return -1;
    break;
  case MEM_FLASH:
    // This throws, unlike the other refused modes, which return -1. Callers that only test the
    // count do not see a status for it.
    if (writebuf) error(_("Writing to flash memory forbidden in this context"));
    break;
  case MEM_RW: break;
  }
  const bool stack = object == TARGET_OBJECT_STACK_MEMORY;
  // The cache is used only while there is an inferior, and then either because the region asks for
  // it or because the caller marked the access as stack memory and stack caching is on.
  if (inferior_ptid != null_ptid && (region.attrib.cache || (stack && stack_cache_enabled_p))) {
    // The cache takes one non-const pointer for both directions, hence the cast; the last argument
    // says which direction is meant.
    const int moved = target_dcache().xfer_memory(
        layer, offset, readbuf ? readbuf : const_cast<zox_byte *>(writebuf),
        static_cast<int>(length), writebuf != nullptr);
    // A count of 0 from the cache is also reported as an error, so a looping read answers -1 here
    // instead of a short count.
    if (moved <= 0) return -1;
    if (readbuf && !show_memory_breakpoints) breakpoint_restore_shadows(readbuf, offset, moved);
    return moved;
  }
  LONGEST answer = -1;
  // Asks each layer in turn until one moves something. A layer that claims to have all memory ends
  // the walk even when it failed, so that lower layers cannot supply bytes for an address it
  // rejected. Stack requests are passed on as plain memory, because the difference matters only to
  // the cache.
  for (target_ops *each = layer; each; each = each->beneath) {
    answer = each->to_xfer_partial(each, TARGET_OBJECT_MEMORY, nullptr, readbuf, writebuf, offset,
                                   length);
    if (answer > 0) break;
    if (each->to_has_all_memory && each->to_has_all_memory(each)) break;
  }
  if (readbuf && !show_memory_breakpoints) breakpoint_restore_shadows(readbuf, offset, length);
  // A write not marked as stack may still hit an address that an earlier stack read put in the
  // cache. Without this update a later stack read could return the old bytes. Only the part that
  // was really written is passed on.
  if (answer > 0 && writebuf && !region.attrib.cache && stack_cache_enabled_p && !stack) {
    target_dcache().update(offset, writebuf, static_cast<int>(answer));
  }
  return answer;
}

}  // namespace

// Exactly one partial transfer: a null writebuf makes it a read and a null readbuf a write. Memory
// and stack memory take the path with all the checks and ignore annex; everything else is handed
// to the layer unchanged, apart from the renaming of raw memory.
LONGEST target_xfer_partial(target_ops *layer, target_object object, const char *annex,
                            zox_byte *readbuf, const zox_byte *writebuf, ULONGEST offset,
                            LONGEST length) {
  zox_assert(layer->to_xfer_partial != nullptr);
  LONGEST answer;
  if (object == TARGET_OBJECT_MEMORY || object == TARGET_OBJECT_STACK_MEMORY) {
    answer = memory_xfer_partial(layer, object, readbuf, writebuf, offset, length);
  } else {
    // The renaming has to come after the test above. Layers know only the plain memory object, but
    // a raw request must reach them without region checks, cache or shadow handling. The log
    // therefore shows raw transfers under the plain memory number.
    if (object == TARGET_OBJECT_RAW_MEMORY) object = TARGET_OBJECT_MEMORY;
    answer = layer->to_xfer_partial(layer, object, annex, readbuf, writebuf, offset, length);
  }
  if (targetdebug) log_transfer(layer, object, annex, readbuf, writebuf, offset, length, answer);
  return answer;
}

LONGEST target_read_partial(target_ops *layer, target_object object, const char *annex,
                            zox_byte *buffer, ULONGEST offset, LONGEST length) {
  return target_xfer_partial(layer, object, annex, buffer, nullptr, offset, length);
}

// Repeats partial reads, moving buffer and offset forward together. A 0 ends the loop with the
// short count, while an error discards the count even if earlier pieces arrived;
// target_read_until_error is the variant that keeps them.
LONGEST target_read(target_ops *layer, target_object object, const char *annex, zox_byte *buffer,
                    ULONGEST offset, LONGEST length) {
  LONGEST done = 0;
  while (done < length) {
    const LONGEST count =
        target_read_partial(layer, object, annex, buffer + done, offset + done, length - done);
    if (count == 0) return done;
    if (count < 0) return -1;
    done += count;
    poll_quit();
  }
  return length;
}

LONGEST target_write_with_progress(target_ops *layer, target_object object, const char *annex,
                                   const zox_byte *buffer, ULONGEST offset, LONGEST length,
                                   void (*progress)(ULONGEST count, void *baton), void *baton) {
  // The first call reports 0 before anything is written, so a listener can set itself up. Later
  // calls pass the size of the latest piece, not a running total, so the listener has to add them
  // up.
  if (progress) progress(0, baton);
  LONGEST done = 0;
  while (done < length) {
    const LONGEST count = target_xfer_partial(layer, object, annex, nullptr, buffer + done,
                                              offset + done, length - done);
    if (count == 0) return done;
    if (count < 0) return -1;
    if (progress) progress(count, baton);
    done += count;
    poll_quit();
  }
  return length;
}

LONGEST target_write(target_ops *layer, target_object object, const char *annex,
                     const zox_byte *buffer, ULONGEST offset, LONGEST length) {
  return target_write_with_progress(layer, object, annex, buffer, offset, length, nullptr, nullptr);
}

// Finds the readable prefix by halving. Take 16 bytes of which 10 are readable: the full read
// fails, byte 0 succeeds, and 15 remain. Reading 7 succeeds (done 8, 8 remain), reading 4 fails (4
// remain), reading 2 succeeds (done 10, 2 remain), reading 1 fails, and 10 is returned.
LONGEST target_read_until_error(target_ops *layer, target_object object, const char *annex,
                                zox_byte *buffer, ULONGEST offset, LONGEST length) {
  LONGEST done = 0;
  while (done < length) {
    const LONGEST count =
        target_read_partial(layer, object, annex, buffer + done, offset + done, length - done);
    if (count == 0) return done;
    if (count > 0) {
      done += count;
      poll_quit();
      continue;
    }
    // Probing one byte first settles the common case of a wholly unreadable address at once,
    // without a series of ever smaller failing reads.
    if (target_read_partial(layer, object, annex, buffer + done, offset + done, 1) <= 0) {
      return done;
    }
    ++done;
    LONGEST remaining = length - done;
    // The unreadable byte lies within the remaining bytes after done. A failed half narrows the
    // range to that half; a successful one moves past it. The loop ends when one byte is left,
    // which is then known to be the bad one.
    for (LONGEST half = remaining / 2; half > 0; half = remaining / 2) {
      const LONGEST got =
          target_read_partial(layer, object, annex, buffer + done, offset + done, half);
      if (got == 0) return done;
      if (got < 0) {
        remaining = half;
      } else {
        done += got;
        remaining -= got;
      }
    }
    return done;
  }
  return done;
}

// For objects whose size is not known beforehand: reads until the layer answers 0. Plain memory is
// refused because it has no such end. On an error contents is left untouched, since it is assigned
// only after the last read.
LONGEST target_read_alloc(target_ops *layer, target_object object, const char *annex,
                          std::vector<zox_byte> &contents) {
  zox_assert(object != TARGET_OBJECT_MEMORY);
  std::vector<zox_byte> buffer(4096);
  LONGEST done = 0;
  while (true) {
    const LONGEST count =
        target_read_partial(layer, object, annex, buffer.data() + done, done, buffer.size() - done);
    if (count < 0) return -1;
    if (count == 0) break;
    done += count;
    // Keeps at least half of the buffer free, so a read is never asked for 0 bytes, which would
    // look like the end of the object. After 2048 bytes the 4096 stay, as 2048 are still free;
    // after 2049 the buffer grows to 8192.
    if (buffer.size() < 2 * static_cast<std::size_t>(done)) buffer.resize(2 * buffer.size());
    poll_quit();
  }
  buffer.resize(done);
  contents = std::move(buffer);
  return done;
}

// An object that exists but is empty gives an empty string, and only a read error gives no value.
// Any NUL, a trailing one included, causes the warning, and the text is cut at the first one.
std::optional<std::string> target_read_stralloc(target_ops *layer, target_object object,
                                                const char *annex) {
  std::vector<zox_byte> bytes;
  if (target_read_alloc(layer, object, annex, bytes) < 0) return std::nullopt;
  std::string text(bytes.begin(), bytes.end());
  if (text.find('\0') != std::string::npos) {
    warning(_("target object %d, annex %s, contained unexpected null characters"), object,
            annex ? annex : "(none)");
    text.resize(text.find('\0'));
  }
  return text;
}

std::optional<std::string> target_get_osdata(const char *type) {
  // With a process layer or higher on the stack, the request starts at the top of the current
  // target. Otherwise a default run target has to be found, and there may be none.
  target_ops *layer = current_target.to_stratum >= stratum_process
                          ? &current_target
                          : find_default_run_target("get OS data");
  if (!layer) return std::nullopt;
  return target_read_stralloc(layer, TARGET_OBJECT_OSDATA, type);
}

// Starts below current_target, at the first real layer. A short read and a failed one both become
// EIO, so the buffer may be partly filled on failure. An empty buffer succeeds without any
// transfer.
int target_read_memory(CORE_ADDR address, std::span<zox_byte> buffer) {
  const LONGEST count = target_read(current_target.beneath, TARGET_OBJECT_MEMORY, nullptr,
                                    buffer.data(), address, buffer.size());
  return count == static_cast<LONGEST>(buffer.size()) ? 0 : EIO;
}

int target_write_memory(CORE_ADDR address, std::span<const zox_byte> bytes) {
  const LONGEST count = target_write(current_target.beneath, TARGET_OBJECT_MEMORY, nullptr,
                                     bytes.data(), address, bytes.size());
  return count == static_cast<LONGEST>(bytes.size()) ? 0 : EIO;
}

// Differs from target_read_memory only in the object it names, which lets the stack cache serve
// the read.
int target_read_stack(CORE_ADDR address, std::span<zox_byte> buffer) {
  const LONGEST count = target_read(current_target.beneath, TARGET_OBJECT_STACK_MEMORY, nullptr,
                                    buffer.data(), address, buffer.size());
  return count == static_cast<LONGEST>(buffer.size()) ? 0 : EIO;
}

// Reads aligned 4-byte words to save transfers. For address 0x1003 and length 10, the word at
// 0x1000 is read but only its last byte is used; the next turn starts aligned at 0x1004. On an
// error the text gathered so far is kept beside the status.
target_string target_read_string(CORE_ADDR address, int length) {
  target_string result;
  while (length > 0) {
    zox_byte word[4];
    const CORE_ADDR aligned = address & ~CORE_ADDR{3};
    int chunk = std::min<int>(length, 4 - static_cast<int>(address - aligned));
    const zox_byte *bytes;
    if (target_read_memory(aligned, word) == 0) {
      bytes = word + (address - aligned);
    } else {
      // The aligned word may cover unreadable bytes that the caller did not ask for or that lie
      // after the NUL. Only the single byte at address decides whether the read really fails.
      chunk = 1;
      if (const int status = target_read_memory(address, std::span(word, 1))) {
        result.error = status;
        return result;
      }
      bytes = word;
    }
    for (int i = 0; i < chunk; ++i) {
      result.text.push_back(static_cast<char>(bytes[i]));
      // The NUL has already been appended at this point, so a terminated text ends with it, while
      // one stopped by the length limit does not.
      if (bytes[i] == 0) return result;
    }
    address += chunk;
    length -= chunk;
  }
  return result;
}

// EIO gets the short wording because it merely says that the bytes did not move; another status is
// spelled out with its system error text.
void memory_error(int status, CORE_ADDR address) {
  if (status == EIO) {
    throw_error(ERR_MEMORY, _("Cannot access memory at address %s"),
                paddress(target_zoxarch, address));
  }
  throw_error(ERR_MEMORY, _("Error accessing memory address %s: %s."),
              paddress(target_zoxarch, address), safe_strerror(status));
}

// The throwing form of target_read_memory. The error names the start of the request, not the byte
// that failed.
void read_memory(CORE_ADDR address, std::span<zox_byte> buffer) {
  if (const int status = target_read_memory(address, buffer)) memory_error(status, address);
}

void write_memory(CORE_ADDR address, std::span<const zox_byte> bytes) {
  if (const int status = target_write_memory(address, bytes)) memory_error(status, address);
}

void read_stack(CORE_ADDR address, std::span<zox_byte> buffer) {
  if (const int status = target_read_stack(address, buffer)) memory_error(status, address);
}

LONGEST read_memory_integer(CORE_ADDR address, int length, byte_order order) {
  // The assertion protects the 8-byte local buffer and has to precede the read that fills it.
  zox_assert(length >= 1 && length <= 8);
  zox_byte bytes[8];
  read_memory(address, std::span(bytes, length));
  return extract_signed_integer(byte_span(bytes, length), order);
}

ULONGEST read_memory_unsigned_integer(CORE_ADDR address, int length, byte_order order) {
  zox_assert(length >= 1 && length <= 8);
  zox_byte bytes[8];
  read_memory(address, std::span(bytes, length));
  return extract_unsigned_integer(byte_span(bytes, length), order);
}

// Takes the length from the type behind any typedefs, and passes the type on for decoding instead
// of a byte order.
CORE_ADDR read_memory_typed_address(CORE_ADDR address, type *pointer) {
  const std::size_t length = check_typedef(pointer)->length;
  zox_assert(length >= 1 && length <= 8);
  zox_byte bytes[8];
  read_memory(address, std::span(bytes, length));
  return extract_typed_address(byte_span(bytes, length), pointer);
}

// Turns the exception of a failed read into an empty result, for callers to whom unreadable memory
// is an expected case.
std::optional<LONGEST> safe_read_memory_integer(CORE_ADDR address, int length, byte_order order) {
  try {
    return read_memory_integer(address, length, order);
  } catch (const exception_record &) {
    return std::nullopt;
  }
}

void write_memory_unsigned_integer(CORE_ADDR address, int length, byte_order order,
                                   ULONGEST value) {
  zox_byte bytes[8];
  store_unsigned_integer(mutable_byte_span(bytes, length), order, value);
  write_memory(address, std::span<const zox_byte>(bytes, length));
}

void write_memory_signed_integer(CORE_ADDR address, int length, byte_order order, LONGEST value) {
  zox_byte bytes[8];
  store_signed_integer(mutable_byte_span(bytes, length), order, value);
  write_memory(address, std::span<const zox_byte>(bytes, length));
}

// Reads up to 8 bytes at a time and stops at the first NUL, which is not part of the result. With
// max_length 10 the pieces are 8 and 2 bytes.
std::string read_memory_string(CORE_ADDR address, int max_length) {
  zox_assert(max_length >= 1);
  std::string text;
  while (static_cast<int>(text.size()) < max_length) {
    const int piece = std::min(8, max_length - static_cast<int>(text.size()));
    zox_byte bytes[8];
    const CORE_ADDR at = address + text.size();
    // A text may end just before memory that cannot be read: a piece that fails is read again
    // byte by byte, and only a byte the text needs reports the error.
    if (target_read_memory(at, std::span(bytes, piece)) != 0) {
      for (int i = 0; i < piece; ++i) {
        read_memory(at + i, std::span(bytes + i, 1));
        if (bytes[i] == 0) break;
      }
    }
    for (int i = 0; i < piece; ++i) {
      if (bytes[i] == 0) return text;
      text.push_back(static_cast<char>(bytes[i]));
    }
  }
  // Reached only when max_length bytes held no NUL. The last one gives up its place to the
  // terminator, so max_length 10 yields at most 9 characters.
  text.pop_back();  // the last byte holds the terminating NUL
  return text;
}

// The first layer from the top with a search method of its own decides, even if it reports
// failure; the buffered search runs only when no layer has one or when the method answers -2.
int target_search_memory(CORE_ADDR start, ULONGEST length, std::span<const zox_byte> pattern,
                         CORE_ADDR *found) {
  if (targetdebug)
    fprintf_unfiltered(zox_stdlog, "target_search_memory (%s, ...)\n", hex_string(start));
  int answer = -2;
  for (target_ops *layer = target_stack; layer; layer = layer->beneath) {
    if (layer->to_search_memory) {
      answer = layer->to_search_memory(layer, start, length, pattern.data(), pattern.size(), found);
      break;
    }
  }
  if (answer == -2) answer = simple_search_memory(target_stack, start, length, pattern, found);
  if (targetdebug) fprintf_unfiltered(zox_stdlog, "  = %d\n", answer);
  return answer;
}

int simple_search_memory(target_ops *layer, CORE_ADDR start, ULONGEST length,
                         std::span<const zox_byte> pattern, CORE_ADDR *found) {
  const ULONGEST keep = pattern.empty() ? 0 : pattern.size() - 1;
  // The buffer holds one chunk plus one byte less than the pattern, so a match that straddles two
  // chunks is still seen whole. A 4-byte pattern gives 16003 bytes, which cover exactly 16000
  // possible starts.
  const ULONGEST size = std::min<ULONGEST>(search_chunk_size + keep, length);
  std::vector<zox_byte> buffer;
  try {
    buffer.resize(size);
  } catch (const std::bad_alloc &) {
    error(_("Unable to allocate memory to perform the search."));
  }
  if (target_read(layer, TARGET_OBJECT_MEMORY, nullptr, buffer.data(), start, size) !=
      static_cast<LONGEST>(size)) {
    warning(_("Unable to access target memory at %s, halting search."), hex_string(start));
    return -1;
  }
  ULONGEST remaining = length;
  while (remaining >= pattern.size()) {
    // In the last round the buffer may hold stale bytes from the round before; limiting the scan
    // to remaining keeps them out.
    const ULONGEST span = std::min<ULONGEST>(remaining, size);
    auto hit = std::search(buffer.begin(), buffer.begin() + span, pattern.begin(), pattern.end());
    if (hit != buffer.begin() + span) {
      *found = start + (hit - buffer.begin());
      return 1;
    }
    // The subtraction is guarded because remaining is unsigned and would wrap to a huge value.
    remaining = remaining > search_chunk_size ? remaining - search_chunk_size : 0;
    if (remaining < pattern.size()) break;
    const ULONGEST kept = size - search_chunk_size;
    zox_assert(kept == keep);
    // Moves the unfinished tail to the front, then reads only new bytes behind it. For length
    // 20000 and a 4-byte pattern, 4000 remain after the first round: 3 bytes are kept, and 3997
    // are read from start + 16003, which ends exactly at start + 20000.
    std::copy(buffer.end() - kept, buffer.end(), buffer.begin());
    const ULONGEST more = std::min<ULONGEST>(remaining - kept, search_chunk_size);
    const CORE_ADDR from = start + search_chunk_size + kept;
    if (target_read(layer, TARGET_OBJECT_MEMORY, nullptr, buffer.data() + kept, from, more) !=
        static_cast<LONGEST>(more)) {
      warning(_("Unable to access target memory at %s, halting search."), hex_string(from));
      return -1;
    }
    start += search_chunk_size;
  }
  return 0;
}

// Walks the same stack as target_search_memory, so true means that call would use a layer's own
// method.
bool target_searches_memory() {
  for (target_ops *layer = target_stack; layer; layer = layer->beneath) {
    if (layer->to_search_memory) return true;
  }
  return false;
}

int simple_search_memory_all(target_ops *layer, CORE_ADDR start, ULONGEST length,
                             std::span<const zox_byte> pattern,
                             function_ref<bool(CORE_ADDR)> on_match) {
  // An empty pattern or a range shorter than the pattern reports no match and reads no memory.
  if (pattern.empty() || length < pattern.size()) return 0;
  const ULONGEST keep = pattern.size() - 1;
  std::vector<zox_byte> buffer;
  CORE_ADDR base = start;
  ULONGEST remaining = length;
  ULONGEST have = 0;
  for (;;) {
    const ULONGEST want = std::min<ULONGEST>(search_chunk_size + keep, remaining);
    buffer.resize(want);
    // The first have bytes were carried over from the previous round, so reading starts behind
    // them and no byte is fetched twice.
    if (want > have) {
      const LONGEST more = static_cast<LONGEST>(want - have);
      if (target_read(layer, TARGET_OBJECT_MEMORY, nullptr, buffer.data() + have, base + have,
                      more) != more) {
        warning(_("Unable to access target memory at %s, halting search."),
                hex_string(base + have));
        return -1;
      }
    }
    const bool last = want == remaining;
    // In a full round only the first 16000 positions count as starts; later ones belong to the
    // next round, so no match is reported twice. In the last round every position with room for
    // the whole pattern counts: 4000 bytes and a 4-byte pattern give 3997.
    const ULONGEST starts = last ? want - pattern.size() + 1 : search_chunk_size;
    for (auto from = buffer.begin();;) {
      auto hit = std::search(from, buffer.end(), pattern.begin(), pattern.end());
      if (hit == buffer.end() || static_cast<ULONGEST>(hit - buffer.begin()) >= starts) break;
      if (!on_match(base + (hit - buffer.begin()))) return 1;
      // Moving on by one byte instead of the pattern's length finds overlapping matches: "aa" in
      // "aaaa" is reported at offsets 0, 1 and 2.
      from = hit + 1;
    }
    if (last) return 0;
    // More than a full buffer was still to be searched, so the tail is one byte shorter than the
    // pattern, and the next round has at least one new byte to read.
    std::copy(buffer.begin() + search_chunk_size, buffer.end(), buffer.begin());
    have = want - search_chunk_size;
    base += search_chunk_size;
    remaining -= search_chunk_size;
  }
}

int memory_insert_breakpoint(zoxarch *arch, bp_placement *placement) {
  return default_memory_insert_breakpoint(arch, placement);
}

int memory_remove_breakpoint(zoxarch *arch, bp_placement *placement) {
  return default_memory_remove_breakpoint(arch, placement);
}

const zox_byte *breakpoint_instruction(zoxarch *arch, CORE_ADDR *address, int *length) {
  // The vector in use before any architecture is selected knows no instruction set.
  if (!arch || arch == startup_zoxarch()) return nullptr;
  return zoxarch_breakpoint_from_pc(arch, address, length);
}

int default_memory_insert_breakpoint(zoxarch *arch, bp_placement *placement) {
  int length = 0;
  // Comes first because it may move placed_address; both the saving read and the write below have
  // to use the adjusted address.
  const zox_byte *instruction = breakpoint_instruction(arch, &placement->placed_address, &length);
  if (!instruction) error(_("Software breakpoints not implemented for this target."));
  placement->placed_size = length;
  placement->shadow_len = length;
  // The program's bytes have to be saved before the instruction overwrites them. If they cannot be
  // read, nothing is written and the status goes back to the caller.
  if (const int status = target_read_memory(placement->placed_address,
                                            std::span(placement->shadow_contents, length))) {
    return status;
  }
  return target_write_memory(placement->placed_address,
                             std::span<const zox_byte>(instruction, length));
}

int default_memory_remove_breakpoint(zoxarch *, bp_placement *placement) {
  const std::span<const zox_byte> shadow(placement->shadow_contents, placement->shadow_len);
  if (target_write_memory(placement->placed_address, shadow) == 0) return 0;
  // A region made read-only after the breakpoint went in must still get the program's own bytes
  // back: they are written past the region's attributes, and the cache is told.
  const LONGEST count = target_write(current_target.beneath, TARGET_OBJECT_RAW_MEMORY, nullptr,
                                     shadow.data(), placement->placed_address, shadow.size());
  if (count != static_cast<LONGEST>(shadow.size())) return EIO;
  target_dcache().update(placement->placed_address, shadow.data(), static_cast<int>(shadow.size()));
  return 0;
}

// Serves layers without a transfer method of their own: memory goes to the older whole-buffer
// method if the layer has one, and everything else to the layer beneath. The bottom layer answers
// -1.
LONGEST default_xfer_partial(target_ops *self, target_object object, const char *annex,
                             zox_byte *readbuf, const zox_byte *writebuf, ULONGEST offset,
                             LONGEST length) {
  if (object == TARGET_OBJECT_MEMORY && self->deprecated_xfer_memory) {
    // The older method may return 0 both for "nothing here" and for a failure, and only errno
    // tells them apart. It has to be cleared first, or a value left by an earlier call would turn
    // a plain 0 into an error.
    errno = 0;
    int result;
    if (writebuf) {
      // The older method takes a writable buffer in both directions, so it gets a copy and the
      // caller's const bytes cannot be changed.
      std::vector<zox_byte> copy(writebuf, writebuf + length);
      result = self->deprecated_xfer_memory(offset, copy.data(), static_cast<int>(length), 1,
                                            nullptr, self);
    } else {
      result =
          self->deprecated_xfer_memory(offset, readbuf, static_cast<int>(length), 0, nullptr, self);
    }
    if (result > 0) return result;
    if (result == 0 && errno == 0) return 0;
    return -1;
  }
  if (self->beneath) {
    return self->beneath->to_xfer_partial(self->beneath, object, annex, readbuf, writebuf, offset,
                                          length);
  }
  return -1;
}
