// Lets a module keep data of its own with an architecture, an object file or a program space,
// which need know nothing of it.  The data's type is its key:
//
//   my_cache &cache = objfile_data(file).obtain<my_cache>();

#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class attachments {
public:
  attachments() = default;
  attachments(const attachments &) = delete;
  ~attachments() { clear(); }

  template <typename T>
  T *find() const {
    size_t index = index_of<T>();
    return index < slots_.size() ? static_cast<T *>(slots_[index].get()) : nullptr;
  }

  /// The attached `T`, which is constructed from the arguments if there is none yet.
  template <typename T, typename... Arguments>
  T &obtain(Arguments &&...arguments) {
    if (T *present = find<T>()) return *present;
    auto made = std::make_shared<T>(std::forward<Arguments>(arguments)...);
    slot<T>() = made;
    return *made;
  }

  template <typename T>
  void erase() {
    slot<T>().reset();
  }

  /// A destructor may still use the attachments that have not gone yet.
  void clear() {
    while (!slots_.empty()) {
      std::shared_ptr<void> last = std::move(slots_.back());
      slots_.pop_back();
    }
  }

private:
  template <typename T>
  static size_t index_of() {
    static const size_t index = kinds_++;
    return index;
  }

  template <typename T>
  std::shared_ptr<void> &slot() {
    size_t index = index_of<T>();
    if (index >= slots_.size()) slots_.resize(index + 1);
    return slots_[index];
  }

  static inline size_t kinds_ = 0;
  std::vector<std::shared_ptr<void>> slots_;
};
