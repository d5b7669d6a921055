// File names, directories, temporary files and whole files.

#pragma once

#include <signal.h>
#include <sys/types.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "pallum/function_ref.h"

struct stream_closer {
  void operator()(std::FILE *stream) const { std::fclose(stream); }
};

/// A stream that closes itself.  Close one that was written with `close_stream`.
using unique_stream = std::unique_ptr<std::FILE, stream_closer>;

/// As `fopen`: null with `errno` set on failure.
unique_stream open_stream(const std::string &path, const char *mode);

/// Closes the stream and answers whether everything written to it arrived.
[[nodiscard]] bool close_stream(unique_stream stream);

/// A file descriptor that closes itself.
class unique_fd {
public:
  unique_fd() = default;
  explicit unique_fd(int fd) : fd_(fd) {}
  unique_fd(unique_fd &&other) noexcept : fd_(other.release()) {}
  unique_fd &operator=(unique_fd &&other) noexcept {
    reset(other.release());
    return *this;
  }
  ~unique_fd() { reset(); }

  explicit operator bool() const { return fd_ >= 0; }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  /// Leaves `errno` as it was.
  void reset(int fd = -1);

private:
  int fd_ = -1;
};

/// All that is left of a stream, or all of a file; nothing, with `errno` set, on failure.
std::optional<std::string> read_whole_stream(std::FILE *stream);
std::optional<std::string> read_whole_file(const std::string &path);

/// What follows the last '/'.
constexpr std::string_view lbasename(std::string_view path) {
  return path.substr(path.rfind('/') + 1);
}
constexpr const char *lbasename(const char *path) {
  return lbasename(std::string_view(path)).data();
}

constexpr bool is_absolute_path(std::string_view path) { return path.starts_with('/'); }
constexpr int filename_cmp(std::string_view a, std::string_view b) { return a.compare(b); }

/// The canonical absolute path, or the path as given when it has none.
std::string lrealpath(const std::string &path);

/// The directory that was current at the first call, preferring the spelling of `PWD`; null with
/// `errno` set when it cannot be found.
const char *getpwd();

/// Where `prefix` lies, given that `program`, which was built for `bin_prefix`, has been moved
/// together with it.  Nothing when the program has not moved, or nothing can be derived.
std::optional<std::string> make_relative_prefix(std::string_view program,
                                                std::string_view bin_prefix,
                                                std::string_view prefix);
std::optional<std::string> make_relative_prefix_ignore_links(std::string_view program,
                                                             std::string_view bin_prefix,
                                                             std::string_view prefix);

/// The result of `unlink` for a regular file or a symbolic link; 1 for anything else, which stays,
/// and for a link into /proc such as /dev/stdout, which names a stream rather than a file.
int unlink_if_ordinary(const std::string &path);

/// Whether both paths lead to one existing file.
bool same_file(const std::string &a, const std::string &b);

/// The directory for temporary files, with a trailing '/'.
const std::string &choose_tmpdir();

/// Creates an empty temporary file and answers its name.  Failure ends the program.
std::string make_temp_file(std::string_view suffix = "");

/// Create an empty file or directory with a unique name beside `path`.
std::optional<std::string> make_tempname(std::string_view path);
std::optional<std::string> make_tempdir(std::string_view path);

/// A file that is removed when this record goes, or the program ends through `xexit` or one of
/// the signals that `remove_unfinished_files_on_signals` names, unless it has been kept.
class unfinished_file {
public:
  explicit unfinished_file(std::string path);
  unfinished_file(const unfinished_file &) = delete;
  ~unfinished_file();

  const std::string &path() const { return path_; }
  void keep();

  /// A file made by `create`, which is handed the path to make it at and may change it, as a
  /// template is filled in. The record is registered before the file exists, and the signals
  /// that remove unfinished files are held until it does, so that neither a signal nor memory
  /// running short comes between its making and its registering. None, and nothing removed,
  /// when `create` fails.
  static std::unique_ptr<unfinished_file> make(std::string path,
                                               function_ref<bool(std::string &path)> create);

private:
  std::string path_;
};

/// An empty temporary file, as `make_temp_file` makes, removed unless kept; none if it cannot be
/// made. A signal cannot come between its making and its registering.
std::unique_ptr<unfinished_file> make_unfinished_temp_file(std::string_view suffix = "");

/// Removes every unfinished file, making only async-signal-safe calls: for a program whose own
/// signal handlers have files of their own to remove as well.
void remove_unfinished_files_in_handler();

/// From now on an interrupt, hang-up or termination signal, or one for a file grown past the limit
/// on file sizes, removes every unfinished file and then ends the program by that signal, as its
/// default action would. A signal that was ignored when the program started stays ignored.
void remove_unfinished_files_on_signals();

/// The signals that remove unfinished files: an interrupt, a hang-up, a termination, and, as they
/// leave a file as unfinished as an interrupted one, a file grown past the limit on file sizes and
/// the loss of the reader of the program's messages.
inline constexpr std::array<int, 5> removing_signals = {SIGINT, SIGHUP, SIGTERM, SIGPIPE, SIGXFSZ};

/// Holds back, for as long as it lives, the signals that remove unfinished files: what is done
/// meanwhile, such as writing a file over in place, is done whole before one of them is taken.
class removing_signals_held {
public:
  removing_signals_held();
  removing_signals_held(const removing_signals_held &) = delete;
  ~removing_signals_held();

private:
  sigset_t before_;
};

/// An empty file with a unique name beside `path`, removed unless kept; none if no file can be
/// made there. A signal cannot come between its making and its registering.
std::unique_ptr<unfinished_file> make_unfinished_tempname(std::string_view path);

/// An empty file beside `path`, in which a replacement for it can be written whole and then
/// renamed into its place, with the permissions of a new file. None where `path` names something
/// other than a regular file (a device, a pipe, a symbolic link), or no file can be made beside
/// it: such an output is written in place.
std::unique_ptr<unfinished_file> make_replacement(const std::string &path);

/// Renames a complete replacement over `path`. False, with `errno` set, if that fails.
bool put_replacement(std::unique_ptr<unfinished_file> replacement, const std::string &path);

/// Keeps `companion` in the same step as the next replacement that is put in place, so that a
/// signal that ends the program can keep neither or both: a file written beside an output, such
/// as its map, then stays exactly when the output does. The record must live until then.
void keep_with_next_replacement(unfinished_file &companion);

/// Every write that this process makes to a file by its name (a replacement renamed over it, a
/// rewrite in place, a copy into it) is announced first. Whatever keeps a file's bytes from one
/// opening to the next asks about them: a rewrite of the same size within the clock's resolution
/// leaves the file's size and times as they were. A file is known by its device and inode, which
/// every name of it shares.
void note_file_rewritten(const std::string &path);
/// A count that grows with each announcement, to say when a file's bytes were read.
uint64_t file_rewrites();
/// Whether the file with that device and inode was announced after the count stood at `since`.
bool file_rewritten_since(dev_t device, ino_t inode, uint64_t since);

/// Writes a whole file, through a replacement where there can be one. False, with `errno` set,
/// on failure, which leaves no partial file behind and an earlier file of that name as it was.
bool write_whole_file(const std::string &path, std::string_view bytes);
