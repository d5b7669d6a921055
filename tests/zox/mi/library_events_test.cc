// Shared libraries come and go only with a dynamic loader, which no program of the simulator
// has; the notifications are checked by announcing a library to the observers directly.

#include <gtest/gtest.h>

#include "zox/base/observers.h"
#include "zox/cli/interpreter.h"
#include "zox/run/solib.h"

#include "tests/zox/mi/started_debugger.h"

namespace {

TEST(library_events, loading_and_unloading_are_notified) {
  start_debugger();
  ASSERT_TRUE(interp_set(interp_lookup("mi"), true));
  solib library;
  library.reported_name = "libm.so";
  library.name = "/lib/libm.so";
  library.symbols_loaded = true;

  testing::internal::CaptureStdout();
  observer_notify_solib_loaded(&library);
  library.symbols_loaded = false;
  observer_notify_solib_loaded(&library);
  observer_notify_solib_unloaded(&library);
  fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "=library-loaded,id=\"libm.so\",target-name=\"libm.so\",host-name=\"/lib/libm.so\","
            "symbols-loaded=\"1\"\n"
            "=library-loaded,id=\"libm.so\",target-name=\"libm.so\",host-name=\"/lib/libm.so\","
            "symbols-loaded=\"0\"\n"
            "=library-unloaded,id=\"libm.so\",target-name=\"libm.so\",host-name=\"/lib/libm.so\"\n");
}

}  // namespace
