/*
 * Turns the driver's link arguments into the linker's. The ABI that abi_of_options reads from the
 * exported options is passed to linker_arguments, which uses it to choose the emulation, library
 * directories and start files. The file system is consulted on the way: a directory or file of the
 * ABI's own is used only where it exists.
 */
#include "platform/bundro/link_command.h"

#include "pallum/text.h"

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view runtime_files[] = {"crti.o", "crtbegin.o", "crtend.o", "crtn.o"};

bool exists(const std::string &path, bool as_directory) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 &&
         (as_directory ? S_ISDIR(status.st_mode) : S_ISREG(status.st_mode));
}

// Little-endian o32 gives "elf32ltsmip"; an ABI other than o32 and n64 is treated as n32.
std::string emulation_for(std::string_view abi, bool big_endian) {
  const char *order = big_endian ? "b" : "l";
  if (abi == "o32") return concat("elf32", order, "tsmip");
  if (abi == "n64") return concat("elf64", order, "tsmip");
  return concat("elf32", order, "tsmipn32");
}

/// The run-time file of the ABI that stands in for `path`, or the path itself.
std::string for_abi(const std::string &path, std::string_view abi) {
  const size_t slash = path.rfind('/');
  if (abi == "n32" || slash == std::string::npos) return path;
  if (std::ranges::find(runtime_files, std::string_view(path).substr(slash + 1)) ==
      std::end(runtime_files))
    return path;
  // For o32, "/lib/crti.o" becomes "/lib/o32/crti.o": the slash is taken twice, to end the
  // directory and to start the name.
  std::string candidate = concat(path.substr(0, slash + 1), abi, path.substr(slash));
  return exists(candidate, false) ? candidate : path;
}

/// Options that only the driver's other programs take, or that the linker was not built for.
bool is_dropped(std::string_view word) {
  return word.starts_with("--sysroot=") || word == "-bestGnum" || word == "-non_shared" ||
         (word.starts_with("-mips") && word.size() > 5 && word[5] >= '1' && word[5] <= '9');
}

}  // namespace

std::string abi_of_options(std::string_view exported_options) {
  std::string abi = "n32";
  // The last -mabi= with a known value wins; an unknown value leaves the earlier choice.
  for (std::string_view word : buildargv(exported_options)) {
    if (!consume(word, "-mabi=")) continue;
    if (word == "32" || word == "o32") abi = "o32";
    if (word == "n32") abi = "n32";
    if (word == "64" || word == "n64") abi = "n64";
  }
  return abi;
}

argument_list linker_arguments(const argument_list &arguments, std::string_view abi) {
  bool big_endian = true, has_emulation = false;
  for (const std::string &word : arguments) {
    if (word == "-EL") big_endian = false;
    if (word == "-EB") big_endian = true;
    has_emulation |= word == "-m" || (word.starts_with("-m") && !word.starts_with("-mips"));
  }

  argument_list result;
  if (!has_emulation) result.insert(result.end(), {"-m", emulation_for(abi, big_endian)});
  // Starts at 1 to skip the program's own name.
  for (size_t i = 1; i < arguments.size(); ++i) {
    std::string word = arguments[i];
    if (is_dropped(word)) continue;
    // Joins "-L" "/lib" into "-L/lib", so that the directory test below sees one word.
    if (word == "-L" && i + 1 < arguments.size()) word += arguments[++i];
    std::string_view directory = word;
    if (consume(directory, "-L") && abi != "n32") {
      std::string own = concat(directory, directory.ends_with('/') ? "" : "/", abi);
      // Goes in before the word itself, so n64 searches "/lib/n64" ahead of "/lib".
      if (exists(own, true)) result.push_back("-L" + own);
    }
    result.push_back(for_abi(word, abi));
  }
  return result;
}
