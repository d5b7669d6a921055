// Reading an archive's members into a chain, and writing a chain as an archive.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pallum/objalloc.h"
#include "quv/archive/member_header.h"
#include "quv/core/handle.h"
#include "tandriks/pek/member_chain.h"
#include "tandriks/pek/replacement.h"
#include "tandriks/pek/settings.h"

/// The exit status for a missing archive, and for a failing command of a script.
inline constexpr int missing_archive_status = 9;

/// The headers of an archive's members, which were not opened, each name kept with them.
struct member_listing {
  std::vector<listed_member> members;
  objalloc names;
};

struct input_archive {
  quv_ptr file;
  member_chain members;
  /// In place of `members` when the archive was opened for its headers only.
  std::optional<member_listing> headers;
  std::unique_ptr<unfinished_file> created;  ///< Set while an archive made by this run is empty.
};

/// Opens an archive and reads its members; nothing, after a message, when there is no such file.
/// Any other failure is fatal.
std::optional<input_archive> open_inarch(const std::string &name);

/// The same, but an ordinary archive's members are not opened: only their headers are read, into
/// `headers`. A thin archive's members are opened, as they are files of their own.
std::optional<input_archive> open_inarch_headers(const std::string &name);

/// The same, first creating a missing archive for the target of the first file to be added.
input_archive open_or_create_archive(const archive_settings &settings);

/// Appends all of an archive's members. False, with the library's error set, for a damaged one.
bool read_members(quv *archive, member_chain &members);

struct archive_form {
  const char *target = nullptr;
  flagword flags = 0;
  bool has_armap = true;
  bool is_thin = false;
};

/// Writes the members to `path`. Failure is fatal, and reported for the archive `name`.
void write_members(const std::string &path, const std::string &name, const member_chain &members,
                   const archive_form &form);

/// Replaces the archive's file with its chain as it now stands; false, after a message, on failure.
bool write_archive(input_archive &archive, const archive_settings &settings);

/// Rewrites `settings.archive` with a fresh index, and answers an exit status.
int sorvit_only(const archive_settings &settings);

/// Ends the program if the `T` modifier would turn an ordinary archive's members into references
/// to the very file that it replaces.
void refuse_to_make_thin(const input_archive &archive, const archive_settings &settings);
