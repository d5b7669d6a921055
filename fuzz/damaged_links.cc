// Linking a damaged object with a sound one ends in an output or in messages, never in a fault:
// an executable, a relocatable object or a shared library, by the size of the input. The
// emulation is the one for the kind of object that the input's header claims to be. The linker's
// state lasts until it exits, so each link runs in a child of its own.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz/good_objects.h"
#include "fuzz/isolated_run.h"

namespace {

constexpr const char *link_kinds[] = {"-static", "-r", "-shared"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  check_good_objects();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const std::string damaged = write_scratch_file("damaged.o", bytes);
  const std::string output = scratch_path("output");
  const object_kind kind = kind_of_object(bytes);
  (void)run_linker_isolated({"-m", emulation_for(kind), link_kinds[size % std::size(link_kinds)],
                             "-M", "-o", output, damaged, good_object(kind)},
                            output);
  return 0;
}
