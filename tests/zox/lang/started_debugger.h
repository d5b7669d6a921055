// The debugger brought up once for all the tests of this program, with its languages, its C++
// ABIs and the default architecture.

#pragma once

#include "zox/cli/registration.h"

inline void start_debugger() {
  static bool started = false;
  if (!started) zox_init();
  started = true;
}
