/*
 * Finds the linker, builds its command from this program's own arguments and the exported driver
 * options, then replaces this process with it. When execv succeeds it does not return, so the
 * linker's exit status becomes this program's. Each path that does return is a failure and gives
 * 1.
 */
#include "platform/bundro/bundro.h"

#include "pallum/files.h"
#include "pallum/process.h"
#include "pallum/text.h"
#include "platform/bundro/link_command.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A directory can also pass access with X_OK, so the test for a regular file is needed.
bool is_program(const std::string &path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         access(path.c_str(), X_OK) == 0;
}

/// Our linker: beside this program, else on the driver's program path.  Never the host's.
std::optional<std::string> find_linker() {
  const std::string self = lrealpath("/proc/self/exe");
  std::string beside = concat(self.substr(0, self.rfind('/') + 1), "jov");
  if (is_program(beside)) return beside;
  if (const char *path = std::getenv("COMPILER_PATH"))
    for (std::string_view directory : split(path, ':')) {
      // An empty entry, as in "/a::/b", would otherwise give "/jov", a file in the root directory.
      if (directory.empty()) continue;
      std::string candidate = concat(directory, directory.ends_with('/') ? "" : "/", "jov");
      if (is_program(candidate)) return candidate;
    }
  return std::nullopt;
}

}  // namespace

int bundro_main(int argc, char **argv) {
  xmalloc_set_program_name("bundro");
  std::optional<std::string> linker = find_linker();
  if (!linker) {
    std::fprintf(stderr,
                 "bundro: cannot find the linker jov beside this program or on COMPILER_PATH\n");
    return 1;
  }
  const char *options = std::getenv("COLLECT_YRC_OPTIONS");
  argument_list command =
      linker_arguments({argv, argv + argc}, abi_of_options(options ? options : ""));
  // linker_arguments leaves out the name, so the path goes in front as argv[0].
  command.insert(command.begin(), *linker);
  if (std::getenv("BUNDRO_VERBOSE")) {
    for (const std::string &word : command) std::fprintf(stderr, " %s", word.c_str());
    std::fputc('\n', stderr);
  }
  std::vector<char *> pointers = argument_pointers(command);
  execv(linker->c_str(), pointers.data());
  std::fprintf(stderr, "bundro: cannot run %s: %s\n", linker->c_str(), std::strerror(errno));
  return 1;
}
