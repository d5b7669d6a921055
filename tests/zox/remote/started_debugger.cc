#include "tests/zox/remote/started_debugger.h"

#include <csignal>

#include "pallum/checkers.h"

#include "zox/cli/registration.h"

#ifdef PALLUM_ADDRESS_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

/// The embedded Python interpreter that start-up brings keeps what it allocates for the life of
/// the process.
extern "C" const char *__lsan_default_suppressions() { return "leak:libpython"; }

/// What start-up makes lives as long as the debugger: only what the tests leave behind counts.
void start_debugger() {
  static bool started = false;
  if (started) return;
  started = true;
#ifdef PALLUM_ADDRESS_CHECKER
  __lsan_disable();
#endif
  zox_init();
#ifdef PALLUM_ADDRESS_CHECKER
  __lsan_enable();
#endif
  // The debugger takes a termination request at its next poll, which a test that hangs never
  // reaches: a time limit must end the program at once.
  std::signal(SIGTERM, SIG_DFL);
}
