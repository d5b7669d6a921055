// Any linker script is parsed and, when it parses, lays out a sound object and writes the result
// and its map, or is refused with a message. The linker's state lasts until it exits, so each
// script is used in a child of its own.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/good_objects.h"
#include "fuzz/isolated_run.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  check_good_objects();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string script = write_scratch_file("input.ld", std::span(data, size));
  const std::string output = scratch_path("output");
  // The script comes last, so that what it says overrides the emulation's defaults.
  (void)run_linker_isolated({"-M", "--cref", "-o", output, good_object({}), "-T", script}, output);
  return 0;
}
