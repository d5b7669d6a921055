// Putting a finished file in the place of another, and cleaning up after one that is not finished.
//
// An archive may be somebody's only copy, so its successor is written in full beside it before the
// old one is touched.
#pragma once

#include <ctime>
#include <string>

#include "pallum/files.h"

/// Through a symbolic link, the regular file that it names. A new archive is written beside that
/// file, so that it takes the old one's place in a single step and the link still leads to it.
std::string replaced_file(const std::string &name);

/// Renames `from` over `to`, keeping the old mode and owner; or copies into `to` where a rename
/// would break a link. Reports a failure. `from` is left behind only when `to` has been damaged.
bool smart_rename(unfinished_file &from, const std::string &to);

/// Sets the access and modification times, and warns if that fails.
void set_times(const std::string &path, time_t time);
