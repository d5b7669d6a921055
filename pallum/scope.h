// Guards that undo something when a scope is left, by whichever way.

#pragma once

#include <utility>

/// Runs an action, which must not throw, at the end of the scope.
template <typename Action>
class [[nodiscard]] scope_exit {
public:
  scope_exit(Action action) : action_(std::move(action)) {}
  scope_exit(scope_exit &&other)
      : action_(std::move(other.action_)), armed_(std::exchange(other.armed_, false)) {}
  ~scope_exit() { run(); }

  /// Runs the action now instead.
  void run() {
    if (std::exchange(armed_, false)) action_();
  }
  void dismiss() { armed_ = false; }

private:
  Action action_;
  bool armed_ = true;
};

/// Gives a variable its present value back at the end of the scope.
template <typename T>
class [[nodiscard]] scoped_restore {
public:
  explicit scoped_restore(T &variable) : variable_(&variable), saved_(variable) {}
  template <typename U>
  scoped_restore(T &variable, U &&meanwhile)
      : variable_(&variable), saved_(std::exchange(variable, std::forward<U>(meanwhile))) {}
  scoped_restore(scoped_restore &&other)
      : variable_(std::exchange(other.variable_, nullptr)), saved_(std::move(other.saved_)) {}
  ~scoped_restore() {
    if (variable_) *variable_ = std::move(saved_);
  }

  const T &saved() const { return saved_; }
  void dismiss() { variable_ = nullptr; }

private:
  T *variable_;
  T saved_;
};

/// Counts one level of a recursion over outside data, which must stop when `exceeded`.
class [[nodiscard]] depth_guard {
public:
  depth_guard(int &depth, int limit) : depth_(++depth), limit_(limit) {}
  depth_guard(const depth_guard &) = delete;
  ~depth_guard() { --depth_; }

  bool exceeded() const { return depth_ > limit_; }

private:
  int &depth_;
  int limit_;
};
