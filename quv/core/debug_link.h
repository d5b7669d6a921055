// The link from a stripped file to its separate debug file: a section holding a name and a CRC.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "quv/core/types.h"

/// The standard CRC-32, continued from `crc`.
uint32_t quv_calc_debuglink_crc32(uint32_t crc, std::span<const quv_byte> bytes);

struct quv_debug_link {
  std::string name;
  uint32_t crc;
};

/// What the file's link section says; nothing when it is missing or damaged.
std::optional<quv_debug_link> quv_read_debuglink(quv *file);

bool separate_debug_file_exists(const std::string &path, uint32_t crc);

/// The path of the debug file: beside `file`, in ".debug" beside it, or under `global_directory`
/// (null for "."), whichever first has the right CRC.
std::optional<std::string> quv_follow_debuglink(quv *file, const char *global_directory);

/// Makes and sizes the section before output begins, and fills it in afterwards.
quv_section *quv_create_debuglink_section(quv *file, const char *debug_filename);
bool quv_fill_in_debuglink_section(quv *file, quv_section *section, const char *debug_filename);
