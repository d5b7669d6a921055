// A buffer of plain records that grows at its end, whose new records are zero without being
// cleared.
//
// Memory comes from calloc, which knows when fresh pages are zero already. The buffer never shrinks
// and nothing past its end is ever handed out, so the room beyond its size is still as calloc left
// it, and each record that `extend` adds is zero. Growing makes a block of twice the room and
// copies only the records in use, as one block.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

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
  ~zeroed_buffer() { std::free(data_); }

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

private:
  static T *allocate(size_t count) {
    if (count == 0) return nullptr;
    void *memory = std::calloc(count, sizeof(T));
    if (memory == nullptr) throw std::bad_alloc();
    return static_cast<T *>(memory);
  }

  void move_to(size_t capacity) {
    T *const larger = allocate(capacity);
    if (size_ != 0) std::memcpy(larger, data_, size_ * sizeof(T));
    std::free(std::exchange(data_, larger));
    capacity_ = capacity;
  }

  T *data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};
