#include "pallum/process.h"

#include "pallum/scope.h"

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <malloc.h>
#include <new>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/uio.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const char *program_name = "";
const char *first_break = nullptr;
void (*out_of_memory_action)(size_t) = nullptr;
constinit std::vector<std::function<void()>> exit_actions;

const char *program_break() { return static_cast<const char *>(sbrk(0)); }

/// Set on the threads the program starts, and around starting them: there a failed allocation
/// throws, for the thread to hand back, since only the main thread may end the program.
thread_local unsigned allocation_throws = 0;
thread_local bool on_started_thread = false;

constinit std::vector<bool (*)()> memory_holders;

}  // namespace

void xmalloc_set_program_name(const char *name) {
  program_name = name;
  if (!first_break) first_break = program_break();
}

void set_out_of_memory_action(void (*action)(size_t)) { out_of_memory_action = action; }

size_t heap_growth() {
  return program_break() - (first_break ? first_break : reinterpret_cast<const char *>(&environ));
}

/// The message is put together without the standard streams, whose formatting takes more stack
/// than a process that has used all its address space may be able to grow.
void report_out_of_memory(size_t size) {
  char requested[std::numeric_limits<size_t>::digits10 + 2];
  char total[std::numeric_limits<size_t>::digits10 + 2];
  const char *requested_end = std::to_chars(std::begin(requested), std::end(requested), size).ptr;
  const char *total_end = std::to_chars(std::begin(total), std::end(total), heap_growth()).ptr;
  const auto piece = [](const char *begin, const char *end) {
    return iovec{const_cast<char *>(begin), static_cast<size_t>(end - begin)};
  };
  const auto text = [&](const char *string) { return piece(string, string + std::strlen(string)); };
  std::fflush(stderr);
  const iovec pieces[] = {text("\n"),
                          text(program_name),
                          text(*program_name ? ": " : ""),
                          text("out of memory allocating "),
                          piece(requested, requested_end),
                          text(" bytes after a total of "),
                          piece(total, total_end),
                          text(" bytes\n")};
  while (writev(STDERR_FILENO, pieces, std::size(pieces)) < 0 && errno == EINTR) {
  }
}

void xmalloc_failed(size_t size) {
  if (allocation_throws != 0) throw std::bad_alloc();
  if (out_of_memory_action) out_of_memory_action(size);
  // A clean-up run by the exit that follows may itself find no memory: it is given up, the rest
  // still run, and the program has said once what ended it.
  static bool reported = false;
  if (!std::exchange(reported, true)) report_out_of_memory(size);
  xexit(1);
}

bool give_back_memory() {
  // A holder that frees runs no allocation, but one failing while the holders are asked (in
  // an exit-time clean-up, say) is given nothing more.
  static bool giving = false;
  if (on_started_thread || giving) return false;
  const scoped_restore busy(giving, true);
  return std::ranges::any_of(memory_holders, [](bool (*give_back)()) { return give_back(); });
}

void add_memory_holder(bool (*give_back)()) { memory_holders.push_back(give_back); }

void xatexit(std::function<void()> action) { exit_actions.push_back(std::move(action)); }

void xexit(int status) {
  // Each action leaves the list before it runs, since it may itself end in `xexit`.
  while (!exit_actions.empty()) {
    std::function<void()> action = std::move(exit_actions.back());
    exit_actions.pop_back();
    action();
  }
  std::exit(status);
}

std::vector<std::thread> start_threads_holding_signals(size_t count,
                                                       const std::function<void(size_t)> &work) {
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  // The threads allocate from the program's own heap: an arena of a thread's own would reserve
  // tens of megabytes of address space, which a program under a limit on it needs for its work,
  // and a run that would have finished alone would run out of memory for starting them.
  mallopt(M_ARENA_MAX, 1);
  // Only the main thread starts threads, so the default may be set for these and put back.
  pthread_attr_t usual, small_stack;
  const bool sized = pthread_getattr_default_np(&usual) == 0;
  if (sized && pthread_getattr_default_np(&small_stack) == 0) {
    pthread_attr_setstacksize(&small_stack, started_thread_stack);
    pthread_setattr_default_np(&small_stack);
    pthread_attr_destroy(&small_stack);
  }
  std::vector<std::thread> threads;
  const scoped_failing_allocation failing;
  try {
    threads.reserve(count);
    const auto run = [work](size_t index) {
      ++allocation_throws;
      on_started_thread = true;
      work(index);
    };
    for (size_t i = 0; i < count; ++i) threads.emplace_back(run, i);
  } catch (const std::system_error &) {
  } catch (const std::bad_alloc &) {
  }
  if (sized) {
    pthread_setattr_default_np(&usual);
    pthread_attr_destroy(&usual);
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return threads;
}

const char *xstrerror(int error_number) {
  if (const char *text = std::strerror(error_number)) return text;
  static char text[sizeof "undocumented error #-2147483648"];
  std::snprintf(text, sizeof text, "undocumented error #%d", error_number);
  return text;
}

long get_run_time() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000 + usage.ru_utime.tv_usec +
         usage.ru_stime.tv_usec;
}

// The replacements for the global `new` and `delete`, which name the size asked for when memory
// runs out (see `xmalloc_failed`).  None is inlined: a block whose allocation became a bare
// `malloc` in this file while its release elsewhere stayed a call to `delete` would be, to a
// memory checker, released another way than it was made.

[[gnu::noinline]] void *operator new(size_t size) {
  return xallocate(size, [size] { return std::malloc(size != 0 ? size : 1); });
}

[[gnu::noinline]] void *operator new(size_t size, const std::nothrow_t &) noexcept {
  return std::malloc(size != 0 ? size : 1);
}

namespace {

/// None when the size, rounded up to a multiple of the alignment as the library asks, would wrap.
void *aligned_block(size_t size, std::align_val_t alignment) {
  const auto align = static_cast<size_t>(alignment);
  const size_t rounded = (std::max<size_t>(size, 1) + align - 1) / align * align;
  return rounded >= size ? std::aligned_alloc(align, rounded) : nullptr;
}

}  // namespace

[[gnu::noinline]] void *operator new(size_t size, std::align_val_t alignment) {
  return xallocate(size, [=] { return aligned_block(size, alignment); });
}

[[gnu::noinline]] void *operator new(size_t size, std::align_val_t alignment,
                                     const std::nothrow_t &) noexcept {
  return aligned_block(size, alignment);
}

[[gnu::noinline]] void operator delete(void *block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void *block, size_t) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void *block, std::align_val_t) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void *block, size_t, std::align_val_t) noexcept {
  std::free(block);
}

scoped_failing_allocation::scoped_failing_allocation() { ++allocation_throws; }
scoped_failing_allocation::~scoped_failing_allocation() { --allocation_throws; }
