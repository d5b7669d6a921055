// The running program itself: its end, its time and what it does when memory runs out.
//
// Allocation is ordinary `new`, which this library replaces so that a failure can name the size
// that was asked for.  It never answers null: by default the program ends with a message.

#pragma once

#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

/// Names the program in the out-of-memory message; the text is not copied.
void xmalloc_set_program_name(const char *program_name);

/// Replaces the out-of-memory action.  It must not return, but may throw.
void set_out_of_memory_action(void (*action)(size_t size));

/// Reports that `size` bytes cannot be had: the one message, and the end of the program through
/// `xexit`. On a thread the program started, and within a `scoped_failing_allocation`, it throws
/// `std::bad_alloc` instead, for the code that asked to fail or go on without.
[[noreturn]] void xmalloc_failed(size_t size);

/// For an allocation on the main thread that failed: has the holders of memory the program keeps
/// only to go faster (files read ahead, the heap's pad) give it back, the first that holds any,
/// and answers whether one did, so that the allocation is worth trying again. False on the
/// program's other threads, whose failures are handed to the main thread, and once none is left.
bool give_back_memory();

/// Registers a holder for `give_back_memory`, asked in the order of registering. It answers
/// whether it gave back anything, takes no lock the main thread may hold while it allocates, and
/// allocates nothing.
void add_memory_holder(bool (*give_back)());

/// `attempt()` until it answers a block, memory being given back between tries; the one message
/// and the end of the program (see `xmalloc_failed`) once none is left to give.
template <class attempt_fn>
auto *xallocate(size_t size, attempt_fn attempt) {
  for (;;) {
    if (auto *block = attempt()) return block;
    if (!give_back_memory()) xmalloc_failed(size);
  }
}

/// While one lives, a failed allocation on this thread throws `std::bad_alloc`.
class scoped_failing_allocation {
public:
  scoped_failing_allocation();
  ~scoped_failing_allocation();
  scoped_failing_allocation(const scoped_failing_allocation &) = delete;
  scoped_failing_allocation &operator=(const scoped_failing_allocation &) = delete;
};

/// Registers an action for `xexit`, which runs the newest first.
void xatexit(std::function<void()> action);
[[noreturn]] void xexit(int status);

/// Up to `count` threads, the `i`th of them running `work(i)`, with every signal held: a signal
/// (one that removes unfinished files, say) stays the business of the threads that take it now.
/// Fewer, or none, when the system has no more to give. On the threads a failed allocation throws
/// `std::bad_alloc`; `work` hands what it meets to the main thread, and lets nothing escape.
/// Their stacks are small (see `started_thread_stack`): `work` recurses over nothing.
std::vector<std::thread> start_threads_holding_signals(size_t count,
                                                       const std::function<void(size_t)> &work);

/// The stack of each thread started above. The system's default, megabytes of address space
/// each, would take from a program under a limit on it the room for its own work.
constexpr size_t started_thread_stack = size_t{256} << 10;

/// The system's text for an error number; never null.
const char *xstrerror(int error_number);

/// The processor time used so far, user and system, in microseconds.
long get_run_time();

/// How far the heap has grown since the program was named, in bytes.
size_t heap_growth();
