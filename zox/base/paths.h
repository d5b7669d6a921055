// File names and small helpers for host files.

#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

/// The name with a leading "~" or "~user" replaced by that home directory.
std::string tilde_expanded(std::string_view name);

/// The canonical path, or the path itself when it cannot be resolved.
std::string zox_realpath(std::string_view path);

/// The path with only its directory made canonical, so that a final symbolic link stays.
std::string xfullpath(std::string_view path);

/// The directory part without trailing separators; nothing for "name" and for "/name".
std::optional<std::string> ldirname(std::string_view path);

/// Reads until the buffer is full or the file ends. Returns the count, or -1.
long myread(int descriptor, std::span<char> buffer);
