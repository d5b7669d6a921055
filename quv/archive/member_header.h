// The 60-byte text header in front of every archive member.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "quv/core/types.h"

inline constexpr std::string_view archive_magic = "!<arch>\n";
inline constexpr std::string_view thin_archive_magic = "!<thin>\n";
inline constexpr std::string_view bout_archive_magic = "!<bout>\n";
inline constexpr std::string_view inline_name_prefix = "#1/";

/// Every field is left-aligned and padded with blanks. Numbers are decimal, but for the mode.
struct ar_hdr {
  char ar_name[16];
  char ar_date[12];
  char ar_uid[6];
  char ar_gid[6];
  char ar_mode[8];
  char ar_size[10];
  char ar_fmag[2];

  /// The name field without its padding.
  std::string_view name() const;

  /// The N of a name "#1/N", which says that the real name is the N bytes after the header.
  std::optional<uint64_t> inline_name_size() const;
};
static_assert(sizeof(ar_hdr) == 60);

// The names of the members that belong to the archive itself.
inline constexpr std::string_view sysv_index_name = "/";
inline constexpr std::string_view sysv64_index_name = "/SYM64/";
inline constexpr std::string_view bsd_index_name = "__.SYMDEF";
inline constexpr std::string_view sysv_long_names_name = "//";
inline constexpr std::string_view bsd_long_names_name = "ARFILENAMES/";

/// What a member's header says.
struct archive_member_info {
  /// Every member that a link opens has one, for as long as the member: their room comes from
  /// blocks kept for them alone.
  static void *operator new(size_t size);
  static void operator delete(void *place, size_t size) noexcept;

  ar_hdr header;
  quv_size_type content_size = 0;
  quv_size_type long_name_size = 0;  ///< The bytes of a "#1/N" name, between header and contents.
  std::string name;
  file_ptr nested_pos = 0;  ///< In a thin archive: the header's place in the archive `name`.
  bool truncated = false;   ///< The archive ends before the bytes that the header promises.

  quv *listed_by = nullptr;  ///< The archive that keeps this member open,
  file_ptr position = 0;     ///< and where it has the header.
};

/// A member's header as a walk over an archive's headers shows it, the member left unopened.
struct listed_member {
  ar_hdr header;
  quv_size_type content_size = 0;
  /// In `header`, in the archive's long-name table, or in room of the walk's own: the visitor that
  /// keeps a member keeps a copy of its name.
  std::string_view name;
  bool truncated = false;  ///< The archive ends before the bytes that the header promises.
  file_ptr position = 0;   ///< Of the header.
};

/// Reads the header at the archive's position, and the name if that follows it. Null on failure,
/// with `quv_error_no_more_archived_files` at the end of the archive.
std::unique_ptr<archive_member_info> _quv_generic_read_ar_hdr(quv *archive);

/// The same into `member`, whose name's storage is reused. False on failure.
bool read_member_header(quv *archive, archive_member_info &member);

/// The same for a walk over an ordinary archive, with `room` for a name that follows its header.
bool read_listed_header(quv *archive, listed_member &member, std::string &room);

/// A header with only the name and the closing magic filled in.
ar_hdr blank_member_header(std::string_view name);

/// Stores text in a field, padded or cut to fit.
void _quv_ar_spacepad(std::span<char> field, std::string_view text);

/// Stores the date, owner, group and mode.
void set_member_attributes(ar_hdr &header, const struct stat &status);

/// Stores the size and writes the header; fails for a size that readers cannot take.
bool write_member_header(quv *archive, ar_hdr header, quv_size_type size);
