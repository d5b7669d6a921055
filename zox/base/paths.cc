#include "zox/base/paths.h"

#include <readline/tilde.h>
#include <unistd.h>

#include <cstdlib>

#include "pallum/files.h"
#include "pallum/text.h"

std::string tilde_expanded(std::string_view name) {
  std::string result(name);
  if (!contains(name, '~')) return result;
  char *expanded = tilde_expand(result.c_str());
  result = expanded;
  std::free(expanded);
  return result;
}

std::string zox_realpath(std::string_view path) { return lrealpath(std::string(path)); }

std::string xfullpath(std::string_view path) {
  std::string_view base = lbasename(path);
  if (base.size() == path.size()) return std::string(path);
  std::string directory = zox_realpath(path.substr(0, path.size() - base.size()));
  return concat(directory, directory.ends_with('/') ? "" : "/", base);
}

std::optional<std::string> ldirname(std::string_view path) {
  path.remove_suffix(lbasename(path).size());
  while (path.ends_with('/')) path.remove_suffix(1);
  if (path.empty()) return std::nullopt;
  return std::string(path);
}

long myread(int descriptor, std::span<char> buffer) {
  size_t filled = 0;
  while (filled < buffer.size()) {
    const long count = read(descriptor, buffer.data() + filled, buffer.size() - filled);
    if (count < 0) return count;
    if (count == 0) break;
    filled += count;
  }
  return filled;
}
