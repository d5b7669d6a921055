/*
 * Supplies the pool with chunks and takes them back, newest first, when it is released to a mark.
 */
#include "pallum/objalloc.h"

#include "pallum/process.h"

#include <algorithm>
#include <cstdlib>

struct objalloc::chunk {
  chunk *older;
};

namespace {

/// A request this large gets a chunk of its own rather than waste the rest of the current one.
constexpr size_t big_request = 512;

}  // namespace

std::byte *objalloc::add_chunk(size_t size) {
  void *memory = operator new(sizeof(chunk) + size);
  now_.chunks = new (memory) chunk{now_.chunks};
  now_.reserved += sizeof(chunk) + size;
  return reinterpret_cast<std::byte *>(now_.chunks + 1);
}

void *objalloc::allocate_slowly(size_t size) {
  // The inline test wraps zero round to the largest size, which brings it here for one aligned
  // unit.
  if (size == 0) return allocate(alignment);
  if (size > PTRDIFF_MAX) xmalloc_failed(size);
  // The current chunk stays in use, since `next` and `space` are untouched.
  if (size >= big_request) return add_chunk(size);
  // After a reserve, a request for 200 bytes gets a chunk of 200, not 120, and the following size
  // is 240.
  const size_t space = std::max(next_chunk_space_, align_up(size, alignment));
  next_chunk_space_ = std::min(2 * next_chunk_space_, small_chunk_space);
  now_.next = add_chunk(space);
  now_.space = space;
  return allocate(size);
}

void objalloc::reserve(size_t size) {
  if (size <= now_.space) return;
  if (size > PTRDIFF_MAX) xmalloc_failed(size);
  size = align_up(size, alignment);
  now_.next = add_chunk(size);
  now_.space = size;
  next_chunk_space_ = overflow_chunk_space;
}

void objalloc::release_to(const mark &earlier) {
  // Finalisers go first: they and their records lie in the chunks freed below.
  while (now_.finalisers != earlier.finalisers) {
    if (!now_.finalisers) std::abort();
    finaliser *newest = std::exchange(now_.finalisers, now_.finalisers->older);
    newest->destroy(newest->first, newest->count);
  }
  while (now_.chunks != earlier.chunks) {
    if (!now_.chunks) std::abort();
    operator delete(std::exchange(now_.chunks, now_.chunks->older));
  }
  now_ = earlier;
}
