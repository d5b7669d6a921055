// System calls by number, for processor models whose programs make them that way.
//
// The MIPS model does not: its programs call the ROM monitor. The default `syscall_map` is empty,
// so every call is "not implemented" until an embedder installs a map.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "sim/common/host_callback.h"

/// The host side of `host_callback::syscall_map`.
enum cb_syscall_number {
  CB_SYS_exit = 1,
  CB_SYS_open = 2,
  CB_SYS_close = 3,
  CB_SYS_read = 4,
  CB_SYS_write = 5,
  CB_SYS_lseek = 6,
  CB_SYS_unlink = 7,
  CB_SYS_fstat = 10,
  CB_SYS_stat = 15,
  CB_SYS_time = 18,
  CB_SYS_lstat = 19,
  CB_SYS_rename = 20,
  CB_SYS_truncate = 21,
  CB_SYS_ftruncate = 22,
  CB_SYS_pipe = 23,
};

struct cb_syscall_request {
  int call_number = 0;  ///< The target's number.
  long arg_1 = 0;
  long arg_2 = 0;
  long arg_3 = 0;
  long arg_4 = 0;
  /// Both answer the number of bytes moved.
  std::function<std::size_t(std::uint64_t address, std::span<char>)> read_target_memory = {};
  std::function<std::size_t(std::uint64_t address, std::span<const char>)> write_target_memory = {};
};

struct cb_syscall_outcome {
  long result = 0;
  int error_code = 0;  ///< The target's errno; 0 on success.
};

/// The prefix that system calls put before absolute file names.
std::string &simulator_sysroot();

/// Performs the call on the host. Ending the simulation after `exit` is the caller's business.
cb_syscall_outcome cb_syscall(host_callback &cb, const cb_syscall_request &request);
