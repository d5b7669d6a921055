// A buffer of plain records that grows at its end, whose new records are zero without being
// cleared.
//
// A small block comes from calloc, which knows when fresh pages are zero already. A large one is a
// mapping of its own: calloc must clear any large block it carves from memory the heap already
// holds, and a heap kept large (as when it is populated ahead) holds most of them, so each table
// would be written twice. A fresh mapping is zero from the kernel; it is populated at once, in one
// request, rather than by a fault on each page the table's first use reaches, and it goes back to
// the system when the buffer is freed. A mapped buffer grows by moving its mapping, which copies
// nothing; the pages added are zero.
//
// The buffer never shrinks and nothing past its end is ever handed out, so the room beyond its
// size is still as it came, and each record that `extend` adds is zero. Growing makes a block of
// twice the room and copies only the records in use, as one block.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <sys/mman.h>
#include <type_traits>
#include <utility>

#include "pallum/process.h"

template <class T>
class zeroed_buffer {
  static_assert(std::is_trivially_copyable_v<T>, "the bytes of a new record are its value");

public:
  using value_type = T;

  zeroed_buffer() = default;
  /// `count` records, all zero.
  explicit zeroed_buffer(size_t count) : data_(allocate(count)), size_(count), capacity_(count) {}
  zeroed_buffer(zeroed_buffer &&other) noexcept
      : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  zeroed_buffer &operator=(zeroed_buffer &&other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    return *this;
  }
  zeroed_buffer(const zeroed_buffer &) = delete;
  zeroed_buffer &operator=(const zeroed_buffer &) = delete;
  ~zeroed_buffer() { release(data_, capacity_); }

  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }
  T *data() { return data_; }
  const T *data() const { return data_; }
  T *begin() { return data_; }
  T *end() { return data_ + size_; }
  const T *begin() const { return data_; }
  const T *end() const { return data_ + size_; }
  T &operator[](size_t index) { return data_[index]; }
  const T &operator[](size_t index) const { return data_[index]; }

  /// Adds `count` zero records at the end, and answers them.
  std::span<T> extend(size_t count) {
    if (capacity_ - size_ < count) move_to(std::max(2 * capacity_, size_ + count));
    const std::span<T> added(data_ + size_, count);
    size_ += count;
    return added;
  }

  /// Makes room for `count` records in all, so that extending to them moves nothing.
  void reserve(size_t count) {
    if (count > capacity_) move_to(count);
  }

  /// Makes the buffer `count` records of `value`.
  void assign(size_t count, const T &value) {
    *this = zeroed_buffer(count);
    std::fill(begin(), end(), value);
  }

  /// Whether a block of `count` records is a mapping of its own.
  static constexpr bool mapped(size_t count) { return count >= mapped_bytes / sizeof(T); }

private:
  /// Blocks of this size and more are mappings. Below it, calloc's clearing costs less than the
  /// system calls of a mapping.
  static constexpr size_t mapped_bytes = size_t{128} << 10;

  static size_t mapping_length(size_t count) {
    constexpr size_t page = 4096;
    return (count * sizeof(T) + page - 1) & ~(page - 1);
  }

  /// Has the kernel fault in [from, from + length) now. A kernel without the request leaves the
  /// pages to the first touch, which is correct, only slower.
  static void populate(void *from, size_t length) {
    if (length == 0) return;
#ifdef MADV_POPULATE_WRITE
    madvise(from, length, MADV_POPULATE_WRITE);
#else
    madvise(from, length, 23);
#endif
  }

  static T *allocate(size_t count) {
    if (count == 0) return nullptr;
    if (count > SIZE_MAX / sizeof(T)) xmalloc_failed(SIZE_MAX);
    if (mapped(count)) {
      const size_t length = mapping_length(count);
      return xallocate(length, [length] {
        void *memory = mmap(nullptr, length, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        return memory != MAP_FAILED ? static_cast<T *>(memory) : nullptr;
      });
    }
    return xallocate(count * sizeof(T),
                     [count] { return static_cast<T *>(std::calloc(count, sizeof(T))); });
  }

  static void release(T *data, size_t count) {
    if (data == nullptr) return;
    if (mapped(count)) {
      munmap(data, mapping_length(count));
    } else {
      std::free(data);
    }
  }

  // Out of line, so that the common path of `extend` stays small enough to inline.
  [[gnu::noinline]] void move_to(size_t capacity) {
    if (mapped(capacity_) && mapped(capacity)) {
      // The pages in use move with the mapping; those added past the old end are fresh.
      const size_t old_length = mapping_length(capacity_);
      const size_t new_length = mapping_length(capacity);
      void *moved = xallocate(new_length, [&] {
        void *memory = mremap(data_, old_length, new_length, MREMAP_MAYMOVE);
        return memory != MAP_FAILED ? memory : nullptr;
      });
      populate(static_cast<char *>(moved) + old_length, new_length - old_length);
      data_ = static_cast<T *>(moved);
      capacity_ = capacity;
      return;
    }
    T *const larger = allocate(capacity);
    if (size_ != 0) std::memcpy(larger, data_, size_ * sizeof(T));
    release(std::exchange(data_, larger), capacity_);
    capacity_ = capacity;
  }

  T *data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};
