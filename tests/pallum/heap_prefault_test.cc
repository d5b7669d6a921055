#include "pallum/heap_prefault.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace {

const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));

bool kernel_populates() {
  void *probe = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  const bool known = madvise(probe, page, MADV_POPULATE_WRITE) == 0;
  munmap(probe, page);
  return known;
}

/// Waits, for as long as a loaded machine may need, until `done` holds.
template <class condition>
bool eventually(condition done) {
  for (int tries = 0; tries < 20'000 && !done(); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

std::size_t resident_pages(char *from, std::size_t size) {
  std::vector<unsigned char> residence(size / page);
  if (mincore(from, size, residence.data()) != 0) return 0;
  std::size_t count = 0;
  for (unsigned char flags : residence) count += flags & 1;
  return count;
}

// One test for the whole life of the thread: it starts once in a process.
TEST(heap_prefault, populates_each_growth_of_the_break_and_stops_when_it_ends) {
  if (!kernel_populates()) GTEST_SKIP() << "the kernel cannot populate a range";
  start_heap_prefault({.pad = std::size_t{1} << 20,
                       .first_wait = std::chrono::microseconds(100),
                       .longest_wait = std::chrono::microseconds(800),
                       .idle_limit = std::chrono::milliseconds(50)});
  ASSERT_TRUE(current_heap_prefault_status().started);

  // Grown here rather than by the allocator, whose heap a sanitizer replaces; the pages from the
  // next one up are the break's own and none of them has been touched.
  constexpr std::size_t grown = std::size_t{2} << 20;
  const auto old_break = reinterpret_cast<std::uintptr_t>(sbrk(0));
  char *from = reinterpret_cast<char *>((old_break + page - 1) & ~(page - 1));
  ASSERT_NE(sbrk(grown + page), reinterpret_cast<void *>(-1));
  EXPECT_TRUE(eventually([&] { return current_heap_prefault_status().populated >= grown; }));
  EXPECT_EQ(resident_pages(from, grown), grown / page);
  for (std::size_t offset = 0; offset < grown; offset += page) ASSERT_EQ(from[offset], 0);

  // A break left inside a page, as an odd request leaves it, is not the kernel refusing: the
  // growth after it is populated too.
  const std::size_t before_odd = current_heap_prefault_status().populated;
  ASSERT_NE(sbrk(page / 2 + 1), reinterpret_cast<void *>(-1));
  EXPECT_TRUE(eventually([&] { return current_heap_prefault_status().populated > before_odd; }));
  const std::size_t before_next = current_heap_prefault_status().populated;
  char *next = reinterpret_cast<char *>((reinterpret_cast<std::uintptr_t>(sbrk(0)) + page - 1) &
                                        ~(page - 1));
  ASSERT_NE(sbrk(grown + page), reinterpret_cast<void *>(-1));
  EXPECT_TRUE(
      eventually([&] { return current_heap_prefault_status().populated >= before_next + grown; }));
  EXPECT_EQ(resident_pages(next, grown), grown / page);

  // A child of `fork` has no watcher, and its own growth is its own.
  const pid_t child = fork();
  if (child == 0) _exit(current_heap_prefault_status().running ? 1 : 0);
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  EXPECT_TRUE(eventually([] { return !current_heap_prefault_status().running; }));
  const std::size_t populated = current_heap_prefault_status().populated;
  start_heap_prefault();
  EXPECT_FALSE(current_heap_prefault_status().running) << "started twice";
  EXPECT_EQ(current_heap_prefault_status().populated, populated);
}

}  // namespace
