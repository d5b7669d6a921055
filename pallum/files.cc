/*
 * Reads and writes whole files, makes temporary ones, finds directories and programs, and keeps
 * half-written output from being left behind. New contents go to an unfinished_file beside the
 * target, listed in unfinished_files until it is kept or destroyed; put_replacement() renames it
 * over the target and then keeps it. Files still listed are unlinked by a function registered with
 * xatexit(), or by a signal handler once remove_unfinished_files_on_signals() has installed it.
 * Rewrites are also counted, so that a caller can ask whether a file was rewritten after a given
 * count.
 */
#include "pallum/files.h"

#include "pallum/process.h"
#include "pallum/text.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <map>
#include <span>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

/// A signal handler may walk it at any moment, so it changes only while those signals are held.
/// Never destroyed: a file that another static object holds may be let go of after this one's
/// destructor would have run.
std::vector<const unfinished_file *> &unfinished_files = *new std::vector<const unfinished_file *>;

/// The files that this process has rewritten, each with the count at its latest rewrite.
struct rewritten_files {
  // Serves as a clock: the first rewrite is number 1. Files are known by device and inode, so two
  // names of one file share an entry.
  uint64_t count = 0;
  std::map<std::pair<dev_t, ino_t>, uint64_t> latest;
};

/// Never destroyed, since files may be written by exit handlers.
rewritten_files &rewritten() {
  static auto *files = new rewritten_files;
  return *files;
}

void remove_unfinished_files() {
  for (const unfinished_file *file : unfinished_files) unlink_if_ordinary(file->path());
}

/// Makes only async-signal-safe calls. The signal stays blocked until the handler returns, and is
/// then delivered again with its default action.
extern "C" void remove_unfinished_files_and_die(int signal_number) {
  remove_unfinished_files_in_handler();
  // The default action must be back before the raise, or this handler would simply run again
  // instead of the process ending by the signal.
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

std::string template_in_dir(std::string_view path) {
  // The name lies in the directory of path, which keeps a later rename() within one file system:
  // "dir/out.o" gives "dir/stXXXXXX". Without a slash rfind() returns npos, and npos + 1 wraps to
  // 0, leaving no directory part.
  return concat(path.substr(0, path.rfind('/') + 1), "stXXXXXX");
}

/// Cuts a path after each run of separators, which stay with the component before them.
std::vector<std::string_view> split_directories(std::string_view path) {
  std::vector<std::string_view> components;
  while (!path.empty()) {
    // "/usr//lib/x" is cut into "/", "usr//", "lib/" and "x". A last component without a slash is
    // found by neither search, and min() then takes the whole rest.
    size_t length = std::min(path.find_first_not_of('/', path.find('/')), path.size());
    components.push_back(path.substr(0, length));
    path.remove_prefix(length);
  }
  return components;
}

std::string locate_program(std::string_view program) {
  const char *search_path = std::getenv("PATH");
  if (contains(program, '/') || !search_path) return std::string(program);
  for (std::string_view directory : split(search_path, ':')) {
    // An empty entry in PATH means the current directory.
    if (directory.empty()) directory = "./";
    std::string candidate = concat(directory, directory.ends_with('/') ? "" : "/", program);
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::string(program);
}

std::optional<std::string> relocate(const std::string &program_path, std::string_view bin_prefix,
                                    std::string_view prefix) {
  auto actual = split_directories(program_path);
  auto configured = split_directories(bin_prefix);
  auto wanted = split_directories(prefix);
  if (actual.size() < 2) return std::nullopt;
  actual.pop_back();
  // Components keep their slashes, so bin_prefix must end in one for this comparison to succeed:
  // "bin" does not equal "bin/". A program still in its configured place needs no relocation and
  // gives nothing.
  if (actual == configured) return std::nullopt;

  size_t common = std::ranges::mismatch(configured, wanted).in1 - configured.begin();
  if (common == 0) return std::nullopt;
  std::string result = join(actual, "");
  // Climbs out of the part of bin_prefix that prefix does not share, then goes down the rest of
  // prefix. For a program in /opt/x/bin/ with "/usr/bin/" and "/usr/lib/", two components are
  // common and the result is "/opt/x/bin/../lib/".
  for (size_t level = common; level < configured.size(); ++level) result += "../";
  return result + join(std::span(wanted).subspan(common), "");
}

struct directory_or_error {
  std::string path;
  int error = 0;
};

directory_or_error find_current_directory() {
  const char *from_shell = std::getenv("PWD");
  // PWD may be stale, so it is used only if it names the same directory as ".". It is preferred
  // because it keeps the symbolic links by which the directory was reached.
  if (from_shell && is_absolute_path(from_shell) && same_file(from_shell, ".")) return {from_shell};
  for (std::string buffer(PATH_MAX, '\0');; buffer.resize(2 * buffer.size())) {
    // The buffer is longer than the name in it, so the result is taken through c_str() to stop at
    // the terminator.
    if (getcwd(buffer.data(), buffer.size())) return {buffer.c_str()};
    if (errno != ERANGE) return {.error = errno};
  }
}

const char *find_temporary_directory() {
  const char *candidates[] = {std::getenv("TMPDIR"),
                              std::getenv("TMP"),
                              std::getenv("TEMP"),
                              "/var/tmp/",
                              "/var/tmp",
                              "/usr/tmp",
                              "/tmp"};
  for (const char *directory : candidates)
    if (directory && access(directory, R_OK | W_OK | X_OK) == 0) return directory;
  return ".";
}

}  // namespace

unique_stream open_stream(const std::string &path, const char *mode) {
  return unique_stream(std::fopen(path.c_str(), mode));
}

bool close_stream(unique_stream stream) {
  // The error flag has to be read before fclose() ends the stream. The close can fail by itself
  // too, because buffered output may be written only then.
  bool failed_earlier = std::ferror(stream.get());
  return std::fclose(stream.release()) == 0 && !failed_earlier;
}

void unique_fd::reset(int fd) {
  // close() may change errno, which a caller on an error path may still want to report.
  int saved = errno;
  if (fd_ >= 0) close(fd_);
  fd_ = fd;
  errno = saved;
}

std::optional<std::string> read_whole_stream(std::FILE *stream) {
  std::string contents;
  char block[16384];
  while (size_t count = std::fread(block, 1, sizeof block, stream)) contents.append(block, count);
  if (std::ferror(stream)) return std::nullopt;
  return contents;
}

std::optional<std::string> read_whole_file(const std::string &path) {
  unique_stream stream = open_stream(path, "rb");
  if (!stream) return std::nullopt;
  return read_whole_stream(stream.get());
}

std::string lrealpath(const std::string &path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? resolved : path;
}

const char *getpwd() {
  // Looked up once, so a later chdir() is not noticed. A failure is remembered as well, and each
  // call sets errno again from it.
  static const directory_or_error current = find_current_directory();
  if (current.error == 0) return current.path.c_str();
  errno = current.error;
  return nullptr;
}

std::optional<std::string> make_relative_prefix(std::string_view program,
                                                std::string_view bin_prefix,
                                                std::string_view prefix) {
  // Links are resolved before relocating, so a program started through a link is placed by where
  // its real file lies. The variant below uses the directory in which the name was found.
  return relocate(lrealpath(locate_program(program)), bin_prefix, prefix);
}

std::optional<std::string> make_relative_prefix_ignore_links(std::string_view program,
                                                             std::string_view bin_prefix,
                                                             std::string_view prefix) {
  return relocate(locate_program(program), bin_prefix, prefix);
}

namespace {

/// Whether a symbolic link leads into /proc, as /dev/stdout and /dev/stderr do: such a name is
/// one of the process's streams, and removing it would take it from every program on the system.
bool leads_into_proc(const std::string &link) {
  std::string target(PATH_MAX, '\0');
  const ssize_t length = readlink(link.c_str(), target.data(), target.size());
  return length > 0 && std::string_view(target.data(), length).starts_with("/proc/");
}

}  // namespace

int unlink_if_ordinary(const std::string &path) {
  struct stat status;
  // lstat() judges the link itself, and unlink() would remove the link and not its target. The
  // result is 1 when nothing was tried, otherwise that of unlink().
  if (lstat(path.c_str(), &status) != 0) return 1;
  const bool ordinary =
      S_ISREG(status.st_mode) || (S_ISLNK(status.st_mode) && !leads_into_proc(path));
  return ordinary ? unlink(path.c_str()) : 1;
}

bool same_file(const std::string &a, const std::string &b) {
  struct stat first, second;
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

const std::string &choose_tmpdir() {
  // Chosen at the first call, so later changes to the environment have no effect. The added slash
  // lets a file name be joined on directly.
  static const std::string directory = concat(find_temporary_directory(), "/");
  return directory;
}

std::string make_temp_file(std::string_view suffix) {
  std::string name = concat(choose_tmpdir(), "ccXXXXXX", suffix);
  // mkstemps() writes the chosen letters over the X's in name itself; the suffix length tells it
  // where they end. The file is not listed as unfinished, so removing it is left to the caller.
  int fd = mkstemps(name.data(), static_cast<int>(suffix.size()));
  if (fd < 0 || close(fd) != 0) {
    std::fprintf(stderr, "Cannot create temporary file in %s: %s\n", choose_tmpdir().c_str(),
                 xstrerror(errno));
    xexit(1);
  }
  return name;
}

std::optional<std::string> make_tempname(std::string_view path) {
  std::string name = template_in_dir(path);
  const int fd = mkstemp(name.data());
  if (fd < 0) return std::nullopt;
  close(fd);
  return name;
}

std::optional<std::string> make_tempdir(std::string_view path) {
  std::string name = template_in_dir(path);
  if (mkdtemp(name.data()) == nullptr) return std::nullopt;
  return name;
}

unfinished_file::unfinished_file(std::string path) : path_(std::move(path)) {
  // The exit function is registered once, when the first such object is made.
  [[maybe_unused]] static const bool registered = (xatexit(remove_unfinished_files), true);
  const removing_signals_held held;
  // The list holds the object's address, so the object must not move while listed. The signals are
  // held because push_back() may reallocate the storage that the handler walks.
  unfinished_files.push_back(this);
}

unfinished_file::~unfinished_file() {
  const removing_signals_held held;
  // A count of 0 means that keep() already took the file off the list, and then the file stays on
  // disk.
  if (std::erase(unfinished_files, this) != 0) unlink_if_ordinary(path_);
}

void unfinished_file::keep() {
  const removing_signals_held held;
  std::erase(unfinished_files, this);
}

removing_signals_held::removing_signals_held() {
  sigset_t held;
  sigemptyset(&held);
  for (const int signal_number : removing_signals) sigaddset(&held, signal_number);
  // The former mask is saved, so holds can be nested: make() holds the signals around a
  // constructor that holds them too, and the inner release leaves them blocked.
  sigprocmask(SIG_BLOCK, &held, &before_);
}

removing_signals_held::~removing_signals_held() { sigprocmask(SIG_SETMASK, &before_, nullptr); }

void remove_unfinished_files_on_signals() {
  struct sigaction action {};
  action.sa_handler = remove_unfinished_files_and_die;
  sigemptyset(&action.sa_mask);
  // The handler blocks the other removing signals as well, so a second one cannot interrupt it
  // halfway through the list.
  for (const int signal_number : removing_signals) sigaddset(&action.sa_mask, signal_number);
  for (const int signal_number : removing_signals) {
    struct sigaction before {};
    // A signal that was ignored when this is called stays ignored.
    if (sigaction(signal_number, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
      sigaction(signal_number, &action, nullptr);
  }
}

std::unique_ptr<unfinished_file> unfinished_file::make(std::string path,
                                                       function_ref<bool(std::string &)> create) {
  // Held over both listing and creation, so no signal can arrive while the file exists under a
  // name that the list does not yet show.
  const removing_signals_held held;
  auto file = std::make_unique<unfinished_file>(std::move(path));
  if (create(file->path_)) return file;
  // Nothing was created, so the entry is taken off the list and the destructor has no file to
  // unlink.
  file->keep();
  return nullptr;
}

std::unique_ptr<unfinished_file> make_unfinished_tempname(std::string_view path) {
  return unfinished_file::make(template_in_dir(path), [](std::string &name) {
    const int fd = mkstemp(name.data());
    if (fd < 0) return false;
    close(fd);
    return true;
  });
}

std::unique_ptr<unfinished_file> make_unfinished_temp_file(std::string_view suffix) {
  return unfinished_file::make(concat(choose_tmpdir(), "ccXXXXXX", suffix), [&](std::string &name) {
    const int fd = mkstemps(name.data(), static_cast<int>(suffix.size()));
    if (fd < 0) return false;
    if (close(fd) == 0) return true;
    // make() will not remove a file whose creation is reported as failed, so it has to go here.
    unlink(name.c_str());
    return false;
  });
}

void remove_unfinished_files_in_handler() {
  for (const unfinished_file *file : unfinished_files) {
    struct stat status;
    // Uses only calls permitted in a signal handler. Symbolic links are left alone, since checking
    // where they lead would need an allocated string.
    if (lstat(file->path().c_str(), &status) == 0 && S_ISREG(status.st_mode))
      unlink(file->path().c_str());
  }
}

std::unique_ptr<unfinished_file> make_replacement(const std::string &path) {
  struct stat status;
  // Only a regular file or a name not yet in use can be replaced by renaming. For a device, a link
  // or any other lstat() error the result is null, and write_whole_file() then writes to the path
  // directly.
  if (lstat(path.c_str(), &status) == 0 ? !S_ISREG(status.st_mode) : errno != ENOENT) {
    return nullptr;
  }
  std::unique_ptr<unfinished_file> replacement = make_unfinished_tempname(path);
  if (!replacement) return nullptr;
  // The mask can be read only by setting it, so it is put back at once. mkstemp() creates files
  // for the owner alone; with a mask of 022 the chmod() below makes that 0644, as for a file
  // created by fopen().
  const mode_t mask = umask(0);
  umask(mask);
  chmod(replacement->path().c_str(), DEFFILEMODE & ~mask);
  return replacement;
}

void note_file_rewritten(const std::string &path) {
  rewritten_files &files = rewritten();
  ++files.count;
  struct stat status;
  if (stat(path.c_str(), &status) == 0) files.latest[{status.st_dev, status.st_ino}] = files.count;
}

uint64_t file_rewrites() { return rewritten().count; }

bool file_rewritten_since(dev_t device, ino_t inode, uint64_t since) {
  const rewritten_files &files = rewritten();
  const auto found = files.latest.find({device, inode});
  // Strictly greater: with 3 taken from file_rewrites() before reading a file, a rewrite noted
  // later has 4 or more and counts. A file never noted gives false.
  return found != files.latest.end() && found->second > since;
}

/// Never destroyed, since files are put in place by exit handlers too.
std::vector<unfinished_file *> &kept_with_replacement() {
  static auto *files = new std::vector<unfinished_file *>;
  return *files;
}

bool put_replacement(std::unique_ptr<unfinished_file> replacement, const std::string &path) {
  // Must come before the rename, because afterwards the path leads to the new inode and the one
  // being replaced could no longer be recorded.
  note_file_rewritten(path);
  const removing_signals_held held;  // the rename and the keeping are one step
  if (rename(replacement->path().c_str(), path.c_str()) != 0) return false;
  replacement->keep();
  // The list is emptied as it is taken, so companions are kept once. If the rename fails they stay
  // listed for the next replacement, while the replacement itself is removed by its destructor.
  for (unfinished_file *companion : std::exchange(kept_with_replacement(), {})) companion->keep();
  return true;
}

void keep_with_next_replacement(unfinished_file &companion) {
  // Only the address is stored, so the companion must live until the next put_replacement() that
  // succeeds.
  kept_with_replacement().push_back(&companion);
}

bool write_whole_file(const std::string &path, std::string_view bytes) {
  std::unique_ptr<unfinished_file> replacement = make_replacement(path);
  const std::string &written = replacement ? replacement->path() : path;
  // Without a replacement the file is changed in place, so the rewrite is noted here, before
  // opening truncates it. Otherwise put_replacement() notes it.
  if (!replacement) note_file_rewritten(path);
  unique_stream stream = open_stream(written, "wb");
  if (!stream) return false;
  const bool complete = std::fwrite(bytes.data(), 1, bytes.size(), stream.get()) == bytes.size();
  // The stream is closed even after a short write. With a replacement, a failure leaves the target
  // untouched and the destructor removes the temporary file; without one, the damaged file is
  // unlinked, and errno is saved around that.
  if (!close_stream(std::move(stream)) || !complete) {
    const int error_number = errno;
    if (!replacement) unlink_if_ordinary(path);
    errno = error_number;
    return false;
  }
  return !replacement || put_replacement(std::move(replacement), path);
}
