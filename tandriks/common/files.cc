/*
 * Answers questions about files and prints archive members for the tools. The listing functions
 * come in two forms, one for an open member and one for a member known only by its header, and
 * both end in the same line printer and the same truncation warning. Status text is built from a
 * `struct stat`, whichever form supplied it. Listing lines go to the caller's buffer while
 * messages go through `non_fatal`, so the warning path flushes before it speaks.
 */
#include "tandriks/common/files.h"

#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "pallum/process.h"
#include "quv/archive/archive.h"
#include "quv/archive/member_header.h"
#include "quv/core/error.h"
#include "tandriks/common/tool.h"

namespace {

char file_type_letter(mode_t mode) {
  if (S_ISDIR(mode)) return 'd';
  if (S_ISLNK(mode)) return 'l';
  if (S_ISBLK(mode)) return 'b';
  if (S_ISCHR(mode)) return 'c';
  if (S_ISSOCK(mode)) return 's';
  return S_ISFIFO(mode) ? 'p' : '-';
}

/// "Jan  1 00:00 1970".
std::string listing_date(time_t time) {
  // ctime's layout is fixed, "Thu Jan  1 00:00:00 1970\n": offset 4 skips the weekday, twelve
  // characters reach the minutes and offset 20 is the year. It returns null for a time it cannot
  // express, which prints as "?".
  const char *text = std::ctime(&time);
  return text != nullptr ? string_printf("%.12s %.4s", text + 4, text + 20) : "?";
}

}  // namespace

off_t get_file_size(const char *name) {
  // An empty regular file answers 0, so callers must test for -1 and not for zero.
  struct stat status;
  if (stat(name, &status) == 0) {
    if (S_ISREG(status.st_mode)) return status.st_size;
    non_fatal(_("Warning: '%s' is not an ordinary file"), name);
  } else if (errno == ENOENT) {
    non_fatal(_("'%s': No such file"), name);
  } else {
    non_fatal(_("Warning: could not locate '%s'.  reason: %s"), name, xstrerror(errno));
  }
  return -1;
}

std::string mode_string(mode_t mode) {
  std::string text(1, file_type_letter(mode));
  // Takes one class of three bits: the write bit is the read bit shifted right by one, the execute
  // bit by two. The special bit shares the execute column, in lower case when the class may also
  // execute. Mode 04755 thus gives "rws" for the owner, and 04655 gives "rwS".
  const auto append_class = [&](mode_t read_bit, mode_t special_bit, char special) {
    const bool executable = (mode & read_bit >> 2) != 0;
    text += mode & read_bit ? 'r' : '-';
    text += mode & read_bit >> 1 ? 'w' : '-';
    if (mode & special_bit) {
      text += executable ? special : to_upper(special);
    } else {
      text += executable ? 'x' : '-';
    }
  };
  append_class(S_IRUSR, S_ISUID, 's');
  append_class(S_IRGRP, S_ISGID, 's');
  append_class(S_IROTH, S_ISVTX, 't');
  return text;
}

namespace {

void print_member_line(output_buffer &out, std::string_view name,
                       const std::optional<struct stat> &status) {
  // Without a status, because it was not asked for or could not be had, only the name is printed.
  // `substr(1)` drops the file type letter and leaves the nine permission characters.
  if (status) {
    out.printf("%s %ld/%ld %6ld %s ", mode_string(status->st_mode).substr(1).c_str(),
               long{status->st_uid}, long{status->st_gid}, long{status->st_size},
               listing_date(status->st_mtime).c_str());
  }
  out.put(name).put('\n');
}

void warn_of_truncation(output_buffer &out, const std::string &display_name) {
  // Two flushes are needed: the first hands the buffer to the stdio stream, the second empties
  // that stream, so the member's line comes out before the warning.
  out.flush();
  std::fflush(out.stream());
  non_fatal(_("warning: %s: %s"), display_name.c_str(), quv_errmsg(quv_error_file_truncated));
}

}  // namespace

void print_arelt_descr(output_buffer &out, quv *member, bool verbose) {
  print_member_line(out, member->filename, verbose ? quv_stat_arch_elt(member) : std::nullopt);
}

void print_arelt_descr(output_buffer &out, const listed_member &member, bool verbose) {
  print_member_line(out, member.name,
                    verbose ? quv_stat_member_header(member.header, member.content_size)
                            : std::nullopt);
}

void warn_if_truncated(output_buffer &out, const quv *member) {
  if (quv_archive_member_truncated(member)) warn_of_truncation(out, quv_display_name(member));
}

void warn_if_truncated(output_buffer &out, const quv *archive, const listed_member &member) {
  if (member.truncated) warn_of_truncation(out, concat(archive->filename, "(", member.name, ")"));
}

bool visit_and_close_members(quv *archive, function_ref<void(quv *member)> visit) {
  // Holds the current member open until its successor has been found, since the library is given
  // it as the position to continue from. Null at the start asks for the first member. `reset` then
  // closes the old one, and the last closes on return.
  quv_ptr member;
  while (quv *next = quv_openr_next_archived_file(archive, member.get())) {
    member.reset(next);
    if (quv_archive_member_truncated(next)) {
      quv_set_input_error(next, quv_error_file_truncated);
      return false;
    }
    visit(next);
  }
  // A null result means either the end of the archive or a failure, and only the error code tells
  // them apart.
  return quv_get_error() == quv_error_no_more_archived_files;
}
