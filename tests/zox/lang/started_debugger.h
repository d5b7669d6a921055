// The debugger brought up once for all the tests of this program, with its languages, its C++
// ABIs and the default architecture.

#pragma once

#include "zox/cli/registration.h"

inline void start_debugger() {
  static bool started = false;
  if (!started) zox_init();
  started = true;
}

/// Brings the debugger up, and the first time only runs `set_up`: the made-up targets that a
/// suite registers once for all its tests.
template <typename SetUp>
void start_debugger_then(SetUp set_up) {
  static bool done = false;
  start_debugger();
  if (!done) set_up();
  done = true;
}
