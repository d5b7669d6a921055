// A debugging stub for programs on the simulator: it runs one program and answers the remote
// protocol on a descriptor pair (standard input and output, or one accepted TCP connection).
//
// The program's console output travels to the debugger in "O" packets while it runs, so the
// line carries nothing but packets. Breakpoints (Z0, Z1) and watched ranges (Z2 to Z4) are kept
// by the stub itself: a continue then runs one instruction at a time and stops at any of them,
// which also lets an interrupt byte (0x03) from the debugger stop the program between
// instructions, and lets the tracing agent see every instruction the program arrives at. The
// simulator watches no data accesses, so the stub decodes each load and store before it runs.

#pragma once

#include <string>

struct stub_options {
  std::string program;
  int in_fd = 0;
  int out_fd = 1;
  bool breakpoint_packets = true;  ///< Off: Z and z are refused, as by a stub that lacks them.
  /// Off: "vCont" and the thread packets are refused, and c, s, C and S serve alone.
  bool vcont = true;
};

/// Serves one debugging session; the result is the process's exit status.
int run_stub(const stub_options &options);
