// Finding the separate debug file that a ".gnu_debuglink" section names.

#include <sys/stat.h>

#include "pallum/byte_reader.h"
#include "pallum/files.h"
#include "quv/core/debug_link.h"
#include "quv/core/quv.h"
#include "zox/base/errors.h"
#include "zox/base/options.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/symfile.h"

namespace {

struct debug_link {
  std::string base_name;
  uint32_t crc;
};

/// The section's name and CRC; nothing when the section is missing, unterminated, or too short to
/// hold the CRC.
std::optional<debug_link> read_debug_link(quv *file) {
  quv_section *section = quv_get_section_by_name(file, ".gnu_debuglink");
  if (!section) return std::nullopt;
  auto contents = quv_malloc_and_get_section(file, section);
  if (!contents) return std::nullopt;
  std::string_view bytes(reinterpret_cast<const char *>(contents->data()), contents->size());
  size_t end = bytes.find('\0');
  if (end == std::string_view::npos) return std::nullopt;
  size_t crc_offset = (end + 4) & ~size_t{3};
  if (crc_offset + 4 > bytes.size()) return std::nullopt;
  uint32_t crc = load_unsigned(std::span(contents->data() + crc_offset, 4),
                               quv_big_endian(file) ? byte_order::big : byte_order::little);
  return debug_link{std::string(bytes.substr(0, end)), crc};
}

bool separate_debug_file_exists(const std::string &name, uint32_t crc, objfile *parent) {
  if (name == parent->name) return false;
  quv *file = quv_open_maybe_remote(name);
  if (!file) return false;
  auto candidate = quv_stat(file);
  auto own = parent->oquv ? quv_stat(parent->oquv) : std::nullopt;
  if (candidate && own && candidate->st_dev == own->st_dev && candidate->st_ino == own->st_ino &&
      candidate->st_ino != 0) {
    quv_close(file);
    return false;
  }
  uint32_t file_crc = 0;
  std::vector<quv_byte> buffer(8192);
  quv_seek(file, 0, SEEK_SET);
  for (;;) {
    quv_size_type got = quv_bread(buffer.data(), buffer.size(), file);
    if (got == 0) break;
    file_crc = quv_calc_debuglink_crc32(file_crc, std::span(buffer.data(), got));
  }
  quv_close(file);
  if (file_crc != crc) {
    warning(_("the debug information found in \"%s\" does not match \"%s\" (CRC mismatch).\n"),
            name.c_str(), parent->name.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> find_separate_debug_file_by_debuglink(objfile *file) {
  std::optional<debug_link> link = read_debug_link(file->oquv);
  if (!link) return std::nullopt;
  size_t slash = file->name.rfind('/');
  zox_assert(slash != std::string::npos);
  std::string dir = file->name.substr(0, slash + 1);
  std::string canon = lrealpath(dir);

  std::vector<std::string> candidates = {dir + link->base_name, dir + ".debug/" + link->base_name};
  std::string_view directories = debug_file_directory;
  while (!directories.empty()) {
    size_t colon = directories.find(':');
    std::string_view element = directories.substr(0, colon);
    directories =
        colon == std::string_view::npos ? std::string_view() : directories.substr(colon + 1);
    if (element.empty()) continue;
    candidates.push_back(std::string(element) + "/" + dir + link->base_name);
    if (canon.starts_with(zox_sysroot) && canon.size() > zox_sysroot.size() &&
        canon[zox_sysroot.size()] == '/')
      candidates.push_back(std::string(element) + canon.substr(zox_sysroot.size()) + "/" +
                           link->base_name);
  }
  for (const std::string &candidate : candidates) {
    if (separate_debug_file_exists(candidate, link->crc, file)) return candidate;
  }
  return std::nullopt;
}
