// A callback that is only used during the call it is passed to.  It does not own the callable, so
// it must not be stored; `std::function` is for that.

#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

// Pairs the address of a callable with a plain function that knows its type. The constructor
// chooses both, and operator() hands the address back to that function, so nothing is allocated. A
// null function pointer leaves the reference empty, like nullptr; test it before calling, since
// the call does not.
template <typename Signature>
class function_ref;

template <typename Result, typename... Arguments>
class function_ref<Result(Arguments...)> {
public:
  function_ref() = default;
  function_ref(std::nullptr_t) {}

  template <typename Callable>
  requires(!std::is_same_v<std::decay_t<Callable>, function_ref> &&
           std::is_invocable_r_v<Result, Callable &, Arguments...>)
      function_ref(Callable &&callable) {
    using decayed = std::decay_t<Callable>;
    // A function pointer is kept by value, so the variable it came from may go.
    if constexpr (std::is_pointer_v<decayed>) {
      decayed function = callable;
      if (!function) return;
      target_.function = reinterpret_cast<void (*)()>(function);
      call_ = [](target to, Arguments... arguments) {
        return static_cast<Result>(
            reinterpret_cast<decayed>(to.function)(std::forward<Arguments>(arguments)...));
      };
    } else {
      // The const removed here is put back by the cast in call_.
      target_.object = const_cast<decayed *>(&callable);
      call_ = [](target to, Arguments... arguments) {
        auto &object = *static_cast<std::remove_reference_t<Callable> *>(to.object);
        return static_cast<Result>(object(std::forward<Arguments>(arguments)...));
      };
    }
  }

  explicit operator bool() const { return call_ != nullptr; }

  Result operator()(Arguments... arguments) const {
    return call_(target_, std::forward<Arguments>(arguments)...);
  }

private:
  union target {
    void *object;
    void (*function)();
  };

  target target_{};
  Result (*call_)(target, Arguments...) = nullptr;
};
