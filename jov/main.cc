#include "jov/link.h"
#include "pallum/heap_prefault.h"

#include <sys/stat.h>

namespace {

/// A link of this many arguments, or one that reads its arguments from a file of this size,
/// names hundreds of inputs, whose records grow the heap by tens of megabytes or more.
constexpr int large_link_arguments = 256;
constexpr off_t large_argument_file = 4096;

bool names_many_inputs(int argc, char **argv) {
  if (argc >= large_link_arguments) return true;
  for (int index = 1; index < argc; ++index) {
    struct stat status;
    if (argv[index][0] == '@' && stat(argv[index] + 1, &status) == 0 && S_ISREG(status.st_mode) &&
        status.st_size >= large_argument_file) {
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char **argv) {
  if (names_many_inputs(argc, argv)) start_heap_prefault();
  run_linker(argc, argv);
}
