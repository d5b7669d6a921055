// Reading small files ahead of their use, on threads of their own.
//
// A program that opens thousands of small files in an order it knows (the linker, its inputs)
// names them here first. While it works on one file, threads open, read and close the next ones,
// and opening a file by name then finds its bytes at hand, as if it had been opened and read at
// that earlier moment. The threads report nothing, and take nothing from the rest of the library:
// a file they could not read, or one that is not a small regular file, is opened as usual when it
// is asked for, and fails as usual.
//
// No file read ahead is held in the heap. The threads read each file into a mapping of a fixed
// size, and the program takes that mapping over as the file's bytes, or, where no thread has
// read the file, reads it itself into one made the same way: the heap grows by the same requests
// in the same order however far ahead the threads ran, or whether they ran at all, and the
// program holds mappings of the same number and size. A mapping the program is done with goes
// back to the threads for the files to come. Memory that runs short on the program's own thread
// is first taken back from them: they stop, and the mappings of what they read and the program
// has not taken, and those it gave back, are unmapped (see `give_back_memory`), which leaves the
// program where one that never read ahead would be. So whether a program succeeds under a limit
// on its memory never depends on the threads' pace.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quv/core/types.h"

/// What the program does with the files it names: reads them in any way, or only the parts that
/// their format lays out, as a linker does its inputs. Then what is read once and for all of a
/// file, its table of section headers, need not be kept; nor, where it reads the tables of
/// symbols and relocations once, while it loads the file, and keeps what it takes from them, are
/// those tables once it has loaded the file.
enum class quv_read_ahead_use { any_way, laid_out_parts, laid_out_parts_tables_once };

/// Whether the files are read only by the parts their format lays out.
constexpr bool quv_reads_laid_out_parts(quv_read_ahead_use use) {
  return use != quv_read_ahead_use::any_way;
}

/// Reads the files named ahead for as long as it lives. The names are the caller's, and must
/// outlive it.
class quv_read_ahead {
public:
  /// Each name ends in a NUL.
  quv_read_ahead(std::vector<std::string_view> paths, size_t threads,
                 quv_read_ahead_use use = quv_read_ahead_use::any_way);
  quv_read_ahead(std::span<const std::string> paths, size_t threads,
                 quv_read_ahead_use use = quv_read_ahead_use::any_way)
      : quv_read_ahead(std::vector<std::string_view>(paths.begin(), paths.end()), threads, use) {}
  ~quv_read_ahead();
  quv_read_ahead(const quv_read_ahead &) = delete;
  quv_read_ahead &operator=(const quv_read_ahead &) = delete;

  /// Waits until the threads have read every file named, for a caller that would rather wait
  /// than read any itself; once they have stopped for want of descriptors, only until none is
  /// reading, the rest being left to be opened as they are asked for.
  void finish();

private:
  bool running_ = false;  ///< False for one made while another was reading, which reads nothing.
};

/// Gives back a mapping that a file was read ahead into: to the threads, for the files to come,
/// while they read, or else to the system. Safe to call on the program's thread at any time.
struct quv_read_ahead_release {
  void operator()(quv_byte *mapping) const;
};
using quv_read_ahead_bytes = std::unique_ptr<quv_byte[], quv_read_ahead_release>;

/// A whole small file as a thread read it, with the status taken before it was read.
struct quv_file_read_ahead {
  quv_read_ahead_bytes bytes;  ///< A mapping of `capacity` bytes, the same for every file.
  size_t size = 0;
  size_t capacity = 0;  ///< What `bytes` has room for: one byte more than `size` at least.
  struct stat status = {};
  uint64_t rewrites = 0;  ///< The process's count of its own rewrites before the file was read.
  quv_read_ahead_use use = quv_read_ahead_use::any_way;
};

/// For a process that has run out of descriptors: the threads read no further, and the
/// descriptors they hold are closed when this returns; the files not yet read are opened as they
/// are used. False when no threads were reading ahead, and none of the descriptors were theirs.
bool quv_read_ahead_give_up_descriptors();

/// The bytes read ahead for `path`, waiting for them if a thread is reading them, and read here
/// if no thread has; nothing when `path` was not named, was asked for already, or could not be
/// read whole.
std::optional<quv_file_read_ahead> quv_take_read_ahead(const std::string &path);
