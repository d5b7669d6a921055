// Shared libraries come and go only with a dynamic loader, which no program of the simulator
// has; the notifications are checked by announcing a library to the observers directly.

#include <gtest/gtest.h>

#include "zox/base/observers.h"
#include "zox/cli/interpreter.h"
#include "zox/run/solib.h"

#include "tests/zox/mi/started_debugger.h"

namespace {

class library_events : public testing::Test {
protected:
  /// The top-level interpreter is chosen once in a process.
  static void SetUpTestSuite() {
    start_debugger();
    if (top_level_interpreter() == nullptr) interp_set(interp_lookup("mi"), true);
  }
  void SetUp() override { ASSERT_EQ(top_level_interpreter()->name(), "mi"); }
};

TEST_F(library_events, loading_and_unloading_are_notified) {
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
  EXPECT_EQ(
      testing::internal::GetCapturedStdout(),
      "=library-loaded,id=\"libm.so\",target-name=\"libm.so\",host-name=\"/lib/libm.so\","
      "symbols-loaded=\"1\"\n"
      "=library-loaded,id=\"libm.so\",target-name=\"libm.so\",host-name=\"/lib/libm.so\","
      "symbols-loaded=\"0\"\n"
      "=library-unloaded,id=\"libm.so\",target-name=\"libm.so\",host-name=\"/lib/libm.so\"\n");
}

// A target names its libraries as it likes: a quote or backslash in a name is escaped like any
// other quoted string, so that the record stays well formed.
TEST_F(library_events, names_are_escaped) {
  solib library;
  library.reported_name = "a\"b\\c\n";
  library.name = "/lib/a\"b";
  testing::internal::CaptureStdout();
  observer_notify_solib_unloaded(&library);
  fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "=library-unloaded,id=\"a\\\"b\\\\c\\n\",target-name=\"a\\\"b\\\\c\\n\","
            "host-name=\"/lib/a\\\"b\"\n");
}

}  // namespace
