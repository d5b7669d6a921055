#include "tandriks/pek/replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cerrno>
#include <vector>

#include "pallum/files.h"
#include "pallum/process.h"
#include "tandriks/common/tool.h"

namespace {

/// The set-id and sticky bits come back only together with the owner they were given for.
void restore_attributes(const std::string &path, const struct stat &old) {
  chmod(path.c_str(), old.st_mode & ACCESSPERMS);
  if (chown(path.c_str(), old.st_uid, old.st_gid) == 0) chmod(path.c_str(), old.st_mode & ALLPERMS);
}

mode_t mode_of_new_file() {
  const mode_t mask = umask(0);
  umask(mask);
  return DEFFILEMODE & ~mask;
}

bool rename_over(unfinished_file &from, const std::string &to, const struct stat *old) {
  // The permissions go first, so that the archive is never seen with a temporary file's.
  chmod(from.path().c_str(), old != nullptr ? old->st_mode & ACCESSPERMS : mode_of_new_file());
  note_file_rewritten(to);
  if (rename(from.path().c_str(), to.c_str()) != 0) {
    non_fatal(_("unable to rename '%s'; reason: %s"), to.c_str(), xstrerror(errno));
    return false;
  }
  from.keep();
  if (old != nullptr) restore_attributes(to, *old);
  return true;
}

bool copy_stream(FILE *source, FILE *destination) {
  char block[8192];
  while (const size_t count = std::fread(block, 1, sizeof block, source)) {
    if (std::fwrite(block, 1, count, destination) != count) return false;
  }
  return !std::ferror(source) && std::fflush(destination) == 0;
}

/// Writes the archive over in place, for its other names to see. A signal waits until the copy
/// is whole: it removes the complete archive beside it, which until then is the only one.
bool copy_into(unfinished_file &from, const std::string &to) {
  const removing_signals_held held;
  const unique_stream source = open_stream(from.path(), "r");
  if (source) note_file_rewritten(to);
  unique_stream destination = source ? open_stream(to, "w") : nullptr;
  const bool truncated = destination != nullptr;
  if (truncated && copy_stream(source.get(), destination.get()) &&
      close_stream(std::move(destination))) {
    return true;
  }
  non_fatal(_("unable to copy file '%s'; reason: %s"), to.c_str(), xstrerror(errno));
  if (truncated) {
    from.keep();
    non_fatal(_("the complete archive has been kept as '%s'"), from.path().c_str());
  }
  return false;
}

}  // namespace

std::string replaced_file(const std::string &name) {
  struct stat status;
  if (lstat(name.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return name;
  const std::string target = lrealpath(name);
  return stat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode) ? target : name;
}

bool smart_rename(unfinished_file &from, const std::string &to) {
  struct stat old;
  if (lstat(to.c_str(), &old) != 0) return rename_over(from, to, nullptr);
  const bool is_replaceable = S_ISREG(old.st_mode) && (old.st_mode & S_IWUSR) && old.st_nlink == 1;
  return is_replaceable ? rename_over(from, to, &old) : copy_into(from, to);
}

void set_times(const std::string &path, time_t time) {
  const utimbuf times = {.actime = time, .modtime = time};
  if (utime(path.c_str(), &times) != 0) {
    non_fatal(_("%s: cannot set time: %s"), path.c_str(), xstrerror(errno));
  }
}
