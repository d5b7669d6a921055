// Identities of processes and threads of the debugged program.
//
// A ptid names a thread by process, lightweight process and thread number; a target that has no
// use for the last two leaves them 0. `minus_one_ptid` means "every thread" in a resume request and
// "any thread" in a wait request.

#pragma once

#include <cstdint>

struct ptid {
  std::int32_t pid = 0;
  std::int64_t lwp = 0;
  std::int64_t tid = 0;

  friend bool operator==(const ptid &, const ptid &) = default;
};

inline constexpr ptid null_ptid{0, 0, 0};
inline constexpr ptid minus_one_ptid{-1, 0, 0};

/// The current thread: registers, memory and frames are read through it.
extern ptid inferior_ptid;

constexpr ptid ptid_build(int pid, long lwp, long tid) { return {pid, lwp, tid}; }
constexpr ptid pid_to_ptid(int pid) { return {pid, 0, 0}; }
constexpr int ptid_get_pid(const ptid &p) { return p.pid; }
constexpr long ptid_get_lwp(const ptid &p) { return p.lwp; }
constexpr long ptid_get_tid(const ptid &p) { return p.tid; }
constexpr bool ptid_equal(const ptid &a, const ptid &b) { return a == b; }

/// Whether `p` names a whole process rather than one thread, "every thread" or none.
constexpr bool ptid_is_pid(const ptid &p) {
  return p != minus_one_ptid && p != null_ptid && p.lwp == 0 && p.tid == 0;
}

/// Whether the thread `p` is among those that the request `filter` names.
constexpr bool ptid_match(const ptid &p, const ptid &filter) {
  return p == filter || filter == minus_one_ptid || (ptid_is_pid(filter) && p.pid == filter.pid);
}
