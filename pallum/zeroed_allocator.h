// Vectors of plain records whose new elements are zero without being cleared.
//
// Memory comes from calloc, which knows when fresh pages are zero already, and an element made
// without a value is left as it lies. That is zero in fresh memory; an element past the end of a
// vector that has shrunk keeps what it held, so a vector that must be all zero is made, replaced or
// assigned whole. Such a vector moves its elements one at a time when it grows by itself, so a
// large one is grown by making a larger one and copying what it holds.
#pragma once

#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

template <class T>
struct zeroed_allocator {
  static_assert(std::is_trivially_copyable_v<T>, "the bytes of a new element are its value");
  using value_type = T;

  zeroed_allocator() = default;
  template <class U>
  zeroed_allocator(const zeroed_allocator<U> &) {}

  T *allocate(size_t count) {
    void *memory = std::calloc(count, sizeof(T));
    if (memory == nullptr) throw std::bad_alloc();
    return static_cast<T *>(memory);
  }
  void deallocate(T *memory, size_t) { std::free(memory); }

  template <class U>
  void construct(U *) {}
  template <class U, class... Arguments>
  void construct(U *place, Arguments &&...arguments) {
    ::new (static_cast<void *>(place)) U(std::forward<Arguments>(arguments)...);
  }
  bool operator==(const zeroed_allocator &) const = default;
};

/// A vector of records that start as zero, as said above.
template <class T>
using zeroed_vector = std::vector<T, zeroed_allocator<T>>;
