/*
 * Writes and follows the link from a stripped file to its debug file. Writing takes two steps: the
 * section is made with its final size, and later filled with the debug file's name and the CRC of
 * its bytes. Reading parses that same layout, then tries candidate paths until one names a regular
 * file whose CRC matches.
 */
#include "quv/core/debug_link.h"

#include <zlib.h>

#include "pallum/byte_writer.h"
#include "pallum/files.h"
#include "pallum/text.h"
#include "quv/core/byte_access.h"

namespace {

constexpr const char *link_section_name = ".gnu_debuglink";
constexpr size_t crc_size = 4;

std::optional<uint32_t> crc_of_file(const std::string &path) {
  const unique_stream stream = open_stream(path, "re");
  if (!stream) return std::nullopt;
  uint32_t crc = 0;
  quv_byte block[8192];
  while (const size_t count = std::fread(block, 1, sizeof block, stream.get())) {
    crc = quv_calc_debuglink_crc32(crc, {block, count});
  }
  // A count of 0 means either the end or a failed read; without this check a partly read file
  // would pass for a whole one.
  if (std::ferror(stream.get())) return std::nullopt;
  return crc;
}

/// The path up to and including its last '/'.
std::string directory_of(const std::string &path) { return path.substr(0, path.rfind('/') + 1); }

}  // namespace

uint32_t quv_calc_debuglink_crc32(uint32_t crc, byte_span bytes) {
  // zlib answers 0 for a null buffer, which an empty span may have, and the CRC so far would be
  // lost.
  return bytes.empty() ? crc : crc32_z(crc, bytes.data(), bytes.size());
}

std::optional<quv_debug_link> quv_read_debuglink(quv *file) {
  quv_section *section = quv_get_section_by_name(file, link_section_name);
  if (section == nullptr) return std::nullopt;
  const std::optional<byte_vector> contents = quv_malloc_and_get_section(file, section);
  if (!contents) return std::nullopt;
  byte_reader in = quv_reader(file, *contents);
  const std::string_view name = in.c_string();
  in.align(crc_size);
  const uint32_t crc = in.u32();
  // One check after all the reads is enough, since neither value is used before it.
  if (name.empty() || in.overran()) {
    quv_set_error(quv_error_no_debug_section);
    return std::nullopt;
  }
  return quv_debug_link{std::string(name), crc};
}

bool separate_debug_file_exists(const std::string &path, uint32_t crc) {
  // The name comes from a file, and a device or pipe might never end.
  struct stat status;
  // An unreadable file gives an empty optional, which equals no CRC, so it counts as no match.
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && crc_of_file(path) == crc;
}

std::optional<std::string> quv_follow_debuglink(quv *file, const char *global_directory) {
  const std::optional<quv_debug_link> link = quv_read_debuglink(file);
  if (!link) return std::nullopt;
  // For a filename without '/', npos + 1 wraps to 0 and the directory is empty, which leaves the
  // places relative to the working directory.
  const std::string directory = directory_of(file->filename);
  const std::string canonical = directory_of(lrealpath(file->filename));
  std::string global = global_directory != nullptr ? global_directory : ".";
  if (global.size() > 1 && !global.ends_with('/') && !canonical.starts_with('/')) global += '/';

  for (const std::string &place : {directory, directory + ".debug/", global + canonical}) {
    std::string path = place + link->name;
    if (separate_debug_file_exists(path, link->crc)) return path;
  }
  return std::nullopt;
}

quv_section *quv_create_debuglink_section(quv *file, const char *debug_filename) {
  if (file == nullptr || debug_filename == nullptr ||
      quv_get_section_by_name(file, link_section_name) != nullptr) {
    quv_set_error(quv_error_invalid_operation);
    return nullptr;
  }
  quv_section *section = quv_make_section_with_flags(
      file, link_section_name, SEC_HAS_CONTENTS | SEC_READONLY | SEC_DEBUGGING);
  // The name and its NUL are padded to a multiple of 4 before the CRC: "ls.debug" takes 9 bytes,
  // padded to 12, so the size is 16.
  const size_t size = align_up(std::strlen(lbasename(debug_filename)) + 1, crc_size) + crc_size;
  return section != nullptr && quv_set_section_size(file, section, size) ? section : nullptr;
}

// Needs a name whose last component is as long as the one the section was sized for. The debug
// file must be final by now, as a later change to its bytes breaks the match.
bool quv_fill_in_debuglink_section(quv *file, quv_section *section, const char *debug_filename) {
  if (file == nullptr || section == nullptr || debug_filename == nullptr) {
    return quv_fail(quv_error_invalid_operation);
  }
  const std::optional<uint32_t> crc = crc_of_file(debug_filename);
  if (!crc) return quv_fail(quv_error_system_call);
  byte_vector contents;
  byte_writer out(contents, quv_byte_order(file));
  out.c_string(lbasename(debug_filename));
  out.align(crc_size);
  out.u32(*crc);
  return quv_set_section_contents(file, section, contents, 0);
}
