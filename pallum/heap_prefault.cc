#include "pallum/heap_prefault.h"

#include "pallum/process.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <malloc.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace {

// Only trivially destructible state: the thread may still be running while the process exits
// and runs its destructors.
std::atomic<bool> started{false};
std::atomic<bool> running{false};
std::atomic<std::size_t> populated{0};

struct watch_plan {
  long first_wait_ns;
  long longest_wait_ns;
  long idle_limit_ns;
  std::uintptr_t first_break;
};
// Written before the thread starts, read only by it.
watch_plan plan;

std::uintptr_t current_break() {
  // The kernel's own record: the allocator's copy of the break is not ours to read.
  return static_cast<std::uintptr_t>(syscall(SYS_brk, 0));
}

std::uintptr_t page_floor(std::uintptr_t address) {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  return address & ~(page - 1);
}

void pause_for(long nanoseconds) {
  timespec wait{.tv_sec = nanoseconds / 1'000'000'000, .tv_nsec = nanoseconds % 1'000'000'000};
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

/// Whether the kernel populated [from, to) or refused for a reason that may pass (the range
/// trimmed away meanwhile, memory short). A kernel that does not know the advice, or forbids
/// it, will never populate anything.
bool populate(std::uintptr_t from, std::uintptr_t to) {
  if (madvise(reinterpret_cast<void *>(from), to - from, MADV_POPULATE_WRITE) == 0) {
    populated.fetch_add(to - from, std::memory_order_relaxed);
    return true;
  }
  return errno != EINVAL && errno != EPERM && errno != ENOSYS;
}

void watch_break() {
  std::uintptr_t seen = page_floor(plan.first_break);
  long wait = plan.first_wait_ns;
  long idle = 0;
  while (idle < plan.idle_limit_ns) {
    const std::uintptr_t top = current_break();
    if (top > seen) {
      // The kernel keeps the break where it was asked to, inside a page if need be; the
      // advice wants a range that starts on a page.
      if (!populate(page_floor(seen), top)) break;
      seen = top;
      wait = plan.first_wait_ns;
      idle = 0;
      continue;
    }
    // A trimmed heap: what grows next starts at the lower break.
    if (top < seen) seen = page_floor(top);
    pause_for(wait);
    idle += wait;
    wait = std::min(wait * 2, plan.longest_wait_ns);
  }
  running.store(false, std::memory_order_release);
}

/// For a program short of memory: the heap grows by what is asked and no more, since a request
/// the pad makes too large for the room left would fail where the request alone fits.
bool drop_heap_pad() {
  static bool dropped = false;
  if (std::exchange(dropped, true)) return false;
  mallopt(M_TOP_PAD, 0);
  return true;
}

}  // namespace

void start_heap_prefault(const heap_prefault_settings &settings) {
  if (started.exchange(true)) return;
  plan = {.first_wait_ns = static_cast<long>(settings.first_wait.count()) * 1000,
          .longest_wait_ns = static_cast<long>(settings.longest_wait.count()) * 1000,
          .idle_limit_ns = static_cast<long>(settings.idle_limit.count()) * 1'000'000,
          .first_break = current_break()};
  mallopt(M_TOP_PAD, static_cast<int>(settings.pad));
  add_memory_holder(drop_heap_pad);
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(settings.trim_threshold));
  running.store(true, std::memory_order_release);
  pthread_atfork(nullptr, nullptr, [] { running.store(false, std::memory_order_relaxed); });
  // Signals stay with the threads that take them now: a debugger's interrupt must reach the
  // thread that waits on its input.
  std::vector<std::thread> watcher =
      start_threads_holding_signals(1, [](std::size_t) { watch_break(); });
  if (watcher.empty()) running.store(false, std::memory_order_release);
  for (std::thread &thread : watcher) thread.detach();
}

heap_prefault_status current_heap_prefault_status() {
  return {.started = started.load(),
          .running = running.load(std::memory_order_acquire),
          .populated = populated.load(std::memory_order_relaxed)};
}
