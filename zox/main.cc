#include "pallum/heap_prefault.h"
#include "zox/cli/command_line.h"

#include <sys/stat.h>

namespace {

/// An executable of this size holds debugging information whose symbols take hundreds of
/// megabytes once read.
constexpr off_t large_file_size = off_t{16} << 20;

bool names_large_file(int argc, char **argv) {
  for (int index = 1; index < argc; ++index) {
    struct stat status;
    if (argv[index][0] != '-' && stat(argv[index], &status) == 0 && S_ISREG(status.st_mode) &&
        status.st_size >= large_file_size) {
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char **argv) {
  if (names_large_file(argc, argv)) start_heap_prefault();
  zox_main(argc, argv);
}
