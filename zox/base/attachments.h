// Lets a module keep data of its own with an architecture, an object file or a program space,
// which need know nothing of it.  The data's type is its key:
//
//   my_cache &cache = objfile_data(file).obtain<my_cache>();
//
// A datum that must copy something out of its owner before the owner's contents go has a
// `save()` member: on clearing, every datum's `save()` runs before any datum is destroyed.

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
    return index < slots_.size() ? static_cast<T *>(slots_[index].datum.get()) : nullptr;
  }

  /// The attached `T`, which is constructed from the arguments if there is none yet.
  template <typename T, typename... Arguments>
  T &obtain(Arguments &&...arguments) {
    if (T *present = find<T>()) return *present;
    auto made = std::make_shared<T>(std::forward<Arguments>(arguments)...);
    entry &e = slot<T>();
    e.datum = made;
    if constexpr (requires(T & datum) { datum.save(); })
      e.save = [](void *datum) { static_cast<T *>(datum)->save(); };
    return *made;
  }

  template <typename T>
  void erase() {
    slot<T>() = entry{};
  }

  /// A destructor may still use the attachments that have not gone yet.
  void clear() {
    for (size_t i = 0; i < slots_.size(); ++i) {
      const entry e = slots_[i];  // a save may attach more, moving the slots
      if (e.datum && e.save) e.save(e.datum.get());
    }
    while (!slots_.empty()) {
      std::shared_ptr<void> last = std::move(slots_.back().datum);
      slots_.pop_back();
    }
  }

private:
  template <typename T>
  static size_t index_of() {
    static const size_t index = kinds_++;
    return index;
  }

  struct entry {
    std::shared_ptr<void> datum;
    void (*save)(void *datum) = nullptr;
  };

  template <typename T>
  entry &slot() {
    size_t index = index_of<T>();
    if (index >= slots_.size()) slots_.resize(index + 1);
    return slots_[index];
  }

  static inline size_t kinds_ = 0;
  std::vector<entry> slots_;
};
