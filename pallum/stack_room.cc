#include "pallum/stack_room.h"

#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>

namespace {

struct stack_bounds {
  std::uintptr_t lowest = 0;   ///< The lowest address the stack may grow down to.
  std::uintptr_t reserve = 0;  ///< What is kept back below the frames.
};

/// The bounds of the thread's stack. The main thread's are worked out from the limit on its
/// size and from where the mappings below it begin, so they hold however deep the first caller
/// already is.
stack_bounds find_bounds() {
  constexpr std::uintptr_t minimum_reserve = 128 << 10;
  pthread_attr_t attributes;
  void *lowest = nullptr;
  size_t size = 0;
  if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
    pthread_attr_getstack(&attributes, &lowest, &size);
    pthread_attr_destroy(&attributes);
  }
  const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  if (!lowest || size == 0) {
    // Measured from here, as if this were near the stack's top.
    rlimit limit{8 << 20, 8 << 20};
    getrlimit(RLIMIT_STACK, &limit);
    size = static_cast<size_t>(std::min<rlim_t>(limit.rlim_cur, rlim_t{64} << 20));
    lowest = reinterpret_cast<void *>(here > size ? here - size : 0);
  }
  return {.lowest = reinterpret_cast<std::uintptr_t>(lowest),
          .reserve = std::max<std::uintptr_t>(size / 4,
                                              std::min<std::uintptr_t>(minimum_reserve, size / 2))};
}

}  // namespace

bool stack_running_out(std::size_t more) {
  thread_local const stack_bounds bounds = find_bounds();
  const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  return frame < bounds.lowest + bounds.reserve + more;
}
