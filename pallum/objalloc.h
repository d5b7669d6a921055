// A pool for many small records that die together: those of one object file, or of one table.
//
// Allocation bumps a pointer and nothing is freed singly.  Records with destructors may live here
// too: they are destroyed, newest first, when the pool dies or is released to an earlier mark.

#pragma once

#include "pallum/bytes.h"

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

class objalloc {
  struct chunk;
  struct finaliser;

public:
  static constexpr size_t alignment = 8;
  /// What an ordinary chunk holds: a page, less room for the heap's own bookkeeping and the
  /// chunk's link.
  static constexpr size_t small_chunk_space = 4048;
  /// What the first chunk after a reserved one holds: an owner that reserved has said what it
  /// needs, so running over it is likely to take little more. Each further chunk holds twice the
  /// last, up to `small_chunk_space`.
  static constexpr size_t overflow_chunk_space = 120;

  /// A moment in the pool's life, to which it can be taken back.
  class mark {
    friend objalloc;
    chunk *chunks = nullptr;
    finaliser *finalisers = nullptr;
    std::byte *next = nullptr;
    size_t space = 0;
    size_t reserved = 0;
  };

  objalloc() = default;
  objalloc(objalloc &&other) noexcept
      : now_(std::exchange(other.now_, {})),
        next_chunk_space_(std::exchange(other.next_chunk_space_, small_chunk_space)) {}
  objalloc &operator=(objalloc &&other) noexcept {
    std::swap(now_, other.now_);
    std::swap(next_chunk_space_, other.next_chunk_space_);
    return *this;
  }
  ~objalloc() { clear(); }

  /// Uninitialised memory; never null.
  void *allocate(size_t size) {
    if (size - 1 >= now_.space) return allocate_slowly(size);
    size = align_up(size, alignment);
    now_.space -= size;
    return std::exchange(now_.next, now_.next + size);
  }

  /// A new record: `T(arguments...)`, or `T{arguments...}` for an aggregate.
  template <typename T, typename... Arguments>
  T *make(Arguments &&...arguments) {
    static_assert(alignof(T) <= alignment);
    T *record;
    if constexpr (std::is_constructible_v<T, Arguments...>)
      record = new (allocate(sizeof(T))) T(std::forward<Arguments>(arguments)...);
    else
      record = new (allocate(sizeof(T))) T{std::forward<Arguments>(arguments)...};
    adopt(record, 1);
    return record;
  }

  /// `count` value-initialised records.
  template <typename T>
  std::span<T> make_array(size_t count) {
    T *first = allocate_array<T>(count);
    std::uninitialized_value_construct_n(first, count);
    adopt(first, count);
    return {first, count};
  }

  /// A copy of a vector, span or array.
  template <typename Range>
  auto copy_array(const Range &from) {
    using record = std::remove_cvref_t<decltype(*std::begin(from))>;
    size_t count = std::size(from);
    record *first = allocate_array<record>(count);
    std::uninitialized_copy_n(std::begin(from), count, first);
    adopt(first, count);
    return std::span<record>(first, count);
  }

  /// A NUL-terminated copy.
  const char *copy_string(std::string_view text) {
    char *copy = static_cast<char *>(allocate(text.size() + 1));
    copy[text.copy(copy, text.size())] = '\0';
    return copy;
  }

  /// The same, as a view.
  std::string_view copy_view(std::string_view text) { return {copy_string(text), text.size()}; }

  /// Makes the current chunk hold at least `size` more bytes, starting a chunk of just that size
  /// when it does not. An owner that knows what it is about to keep asks first, and so takes one
  /// block of what it needs instead of whole chunks whose ends go unused; what runs over it takes
  /// small chunks first (see `overflow_chunk_space`).
  void reserve(size_t size);

  mark position() const { return now_; }

  /// Frees all that was allocated after the mark.  Aborts if that moment is itself already gone.
  void release_to(const mark &earlier);
  void clear() { release_to({}); }

  /// The bytes taken from the heap.
  size_t memory_used() const { return now_.reserved; }

private:
  struct finaliser {
    finaliser *older;
    void (*destroy)(void *first, size_t count);
    void *first;
    size_t count;
  };

  void *allocate_slowly(size_t size);
  std::byte *add_chunk(size_t size);

  template <typename T>
  T *allocate_array(size_t count) {
    static_assert(alignof(T) <= alignment);
    return static_cast<T *>(allocate(count > SIZE_MAX / sizeof(T) ? SIZE_MAX : count * sizeof(T)));
  }

  template <typename T>
  void adopt([[maybe_unused]] T *first, [[maybe_unused]] size_t count) {
    if constexpr (!std::is_trivially_destructible_v<T>) {
      auto destroy = [](void *records, size_t n) { std::destroy_n(static_cast<T *>(records), n); };
      now_.finalisers = make<finaliser>(finaliser{now_.finalisers, destroy, first, count});
    }
  }

  mark now_;
  size_t next_chunk_space_ = small_chunk_space;  ///< Of the next chunk for small records.
};
