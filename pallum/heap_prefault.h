// Populating the heap's growth ahead of its use, from a thread of its own.
//
// A program that allocates a few hundred megabytes spends much of its time in the kernel, which
// zeroes each fresh page of the heap on its first touch; on a virtual machine that fault is
// dear. The allocator is asked to grow the heap's break by a pad beyond what each request needs,
// and a thread on a spare processor faults in every page between the break it last saw and the
// new one, so that the program's first touches find them present.
//
// The thread reads the break from the kernel and asks the kernel to populate; it never reads or
// writes the program's memory, takes no lock the program takes, holds every signal, prints
// nothing and sets no status. It stops by itself once the break has not moved for a while, when
// the kernel does not know the request, or when the allocator grows no break at all (as under a
// sanitizer's allocator). A child made by `fork` has no such thread.
//
// A program that runs short of memory has the pad dropped before it gives up (see
// `give_back_memory`): the room left may hold a request but not the request and its pad.
//
// The pad is small on purpose: the allocator clears a zeroed block carved from the room it
// already holds, but not the part of one it has just taken from the system, so a larger pad
// turns more of those blocks into clearing work on the program's own thread.
#pragma once

#include <chrono>
#include <cstddef>

struct heap_prefault_settings {
  /// What the allocator adds to each growth of the break beyond the request.
  std::size_t pad = std::size_t{2} << 20;
  /// The free room at the top of the heap above which the allocator gives memory back. Giving
  /// back only what exceeds the pad, as it would, lets the break fall and rise again on each
  /// free, and every rise is populated anew.
  std::size_t trim_threshold = std::size_t{64} << 20;
  /// The wait after a growth; each look that finds no growth doubles it, up to the longest.
  /// The program touches the start of each growth at once, so every page it reaches before the
  /// thread wakes is a fault of its own: the waits are short, and cost only the spare processor.
  std::chrono::microseconds first_wait{50};
  std::chrono::microseconds longest_wait{200};
  /// The thread stops when the break has not moved for this long.
  std::chrono::milliseconds idle_limit{400};
};

/// Starts the thread, once in a process: later calls do nothing. Call it when the work is known
/// to be large; a program that never calls it pays nothing.
void start_heap_prefault(const heap_prefault_settings &settings = {});

struct heap_prefault_status {
  bool started = false;
  bool running = false;
  /// Bytes of the heap the thread has asked the kernel to populate.
  std::size_t populated = 0;
};

heap_prefault_status current_heap_prefault_status();
