// The debugger brought up once for all the tests of this program, with its command tables.

#pragma once

#include "zox/cli/registration.h"

inline void start_debugger() {
  static bool started = false;
  if (!started) zox_init();
  started = true;
}
