// The program's replacements for the global `new` and `delete`, which name the size asked for
// when memory runs out (see `xmalloc_failed`).
//
// They live alone in this file: where a body is in sight the compiler may inline it, and a block
// whose allocation became a bare `malloc` while its release elsewhere stayed a call to `delete`
// is, to a memory checker, released another way than it was made.

#include "pallum/process.h"

#include <algorithm>
#include <cstdlib>
#include <new>

void *operator new(size_t size) {
  if (void *block = std::malloc(size != 0 ? size : 1)) return block;
  xmalloc_failed(size);
}

void *operator new(size_t size, const std::nothrow_t &) noexcept {
  return std::malloc(size != 0 ? size : 1);
}

namespace {

/// None when the size, rounded up to a multiple of the alignment as the library asks, would wrap.
void *aligned_block(size_t size, std::align_val_t alignment) {
  const auto align = static_cast<size_t>(alignment);
  const size_t rounded = (std::max<size_t>(size, 1) + align - 1) / align * align;
  return rounded >= size ? std::aligned_alloc(align, rounded) : nullptr;
}

}  // namespace

void *operator new(size_t size, std::align_val_t alignment) {
  if (void *block = aligned_block(size, alignment)) return block;
  xmalloc_failed(size);
}

void *operator new(size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept {
  return aligned_block(size, alignment);
}

void operator delete(void *block) noexcept { std::free(block); }
void operator delete(void *block, size_t) noexcept { std::free(block); }
void operator delete(void *block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void *block, size_t, std::align_val_t) noexcept { std::free(block); }
