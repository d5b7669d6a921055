/*
 * Copies a member's bytes to standard output or to a file in the current directory. Both ways take
 * the member's status first, settle the size with `checked_size` and then stream the bytes through
 * `copy_member`. Extraction also chooses a local name, which can rule the member out with a
 * warning. It keeps the output only after the last byte is written and the stream is closed.
 */
#include "tandriks/pek/extraction.h"

#include <algorithm>
#include <cerrno>

#include "pallum/bytes.h"
#include "pallum/files.h"
#include "pallum/process.h"
#include "quv/archive/archive.h"
#include "quv/core/io.h"
#include "tandriks/common/tool.h"
#include "tandriks/pek/replacement.h"

namespace {

[[noreturn]] void report_short_member(const quv *member) {
  // The message names the archive around the member if there is one, as that is the file found too
  // short.
  const quv *container = member->my_archive != nullptr ? member->my_archive : member;
  fatal(_("%s is not a valid archive"), container->filename);
}

/// The size to copy. It is checked first, so that no file is overwritten with part of a member.
quv_size_type checked_size(quv *member, const struct stat &status) {
  // With no containing archive to measure against, the size is asked of the member itself.
  if (member->my_archive == nullptr) return quv_get_size(member);
  if (!quv_file_holds(member, 0, status.st_size)) report_short_member(member);
  return status.st_size;
}

/// False, with `errno` set, when the stream does not take the bytes.
bool copy_member(quv *member, quv_size_type size, FILE *stream) {
  quv_byte buffer[8192];
  for (quv_size_type done = 0; done < size; done += sizeof buffer) {
    // A size of 20000 is copied in blocks of 8192, 8192 and 3616 bytes; a size of 0 copies nothing
    // and succeeds.
    const mutable_byte_span block(buffer, std::min(size - done, sizeof buffer));
    if (!quv_read_at(member, done, block)) report_short_member(member);
    if (std::fwrite(block.data(), 1, block.size(), stream) != block.size()) return false;
  }
  return true;
}

/// The name to extract under; nothing for a member that has no usable one.
std::optional<std::string> local_name(const quv *member) {
  // Directories in the member's name are dropped, so "sub/a.o" is extracted as "a.o", with a
  // warning that says so.
  const std::string name = lbasename(member->filename);
  if (name.empty() || name == "." || name == "..") {
    non_fatal(_("warning: member '%s' has no file name; skipped"), member->filename);
    return std::nullopt;
  }
  if (name != member->filename) {
    non_fatal(_("warning: member '%s' is extracted as '%s'"), member->filename, name.c_str());
  }
  const quv *source = member->my_archive != nullptr ? member->my_archive : member;
  // Opening the output would empty the file that the bytes are still to be read from, be it the
  // archive or the member's own file.
  if (same_file(name, source->filename)) {
    non_fatal(_("warning: member '%s' would overwrite its own source; skipped"), member->filename);
    return std::nullopt;
  }
  return name;
}

}  // namespace

struct stat member_status(quv *member) {
  const std::optional<struct stat> status = quv_stat_arch_elt(member);
  if (!status) fatal(_("internal stat error on %s"), member->filename);
  return *status;
}

void print_contents(quv *member, const archive_settings &settings) {
  const struct stat status = member_status(member);
  if (settings.verbose) tool_output().printf("\n<%s>\n\n", member->filename);
  // The contents go straight to `stdout`, so the heading must leave the tool's own buffer first or
  // it could appear after them.
  tool_output().flush();
  if (!copy_member(member, checked_size(member, status), stdout)) {
    fatal("stdout: %s", xstrerror(errno));
  }
}

void extract_file(quv *member, const archive_settings &settings) {
  const struct stat status = member_status(member);
  const std::optional<std::string> name = local_name(member);
  if (!name) return;
  if (settings.verbose) tool_output().printf("x - %s\n", name->c_str());
  // This must stay above the opening of the output, since mode "w" empties a file that already
  // exists.
  const quv_size_type size = checked_size(member, status);

  // The lambda below opens the stream, but it is declared out here because the copy needs it after
  // `make` returns.
  unique_stream stream;
  const std::unique_ptr<unfinished_file> output =
      unfinished_file::make(*name, [&](const std::string &path) {
        stream = open_stream(path, "w");
        return stream != nullptr;
      });
  if (!output) {
    std::perror(name->c_str());
    finish_tool(EXIT_FAILURE);
  }
  // Buffered bytes may be written only on closing, so a full disk can show itself there; a failed
  // close counts as a failed copy.
  if (!copy_member(member, size, stream.get()) || !close_stream(std::move(stream))) {
    fatal("%s: %s", name->c_str(), xstrerror(errno));
  }
  output->keep();
  chmod(name->c_str(), status.st_mode);
  // The times are set after the stream is closed, because a later write would change the
  // modification time again.
  if (settings.preserve_dates) set_times(*name, status.st_mtime);
}
