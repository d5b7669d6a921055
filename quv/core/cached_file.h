// The files of the open-file cache: buffered, sharing a small number of descriptors, and opened
// again by name when they are next used.
//
// A small file read whole keeps its bytes when it gives up its descriptor, so that the thousands
// of inputs of a link are not opened again and again; a file opened again must be the one first
// read, and is known by the status taken before its first bytes were read. Reading, keeping and
// lending bytes, and gathering writes, are in `cached_file_reading.cc`; descriptors, opening again
// and the checks of a file's identity in `cached_file_reopening.cc`.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pallum/bytes.h"
#include "pallum/files.h"
#include "quv/core/handle.h"
#include "quv/core/io.h"
#include "quv/core/read_ahead.h"

namespace file_cache {

constexpr size_t max_open_files = 10;
constexpr size_t window_size = 32 * 1024;
constexpr size_t window_alignment = 4096;
/// What one run of written bytes gathers before it goes to the file.
constexpr size_t write_buffer_size = 64 * 1024;
/// What a file written in many places at once may hold back: places, and bytes all told.
constexpr size_t max_pending_runs = 32;
constexpr size_t max_pending_bytes = max_pending_runs * write_buffer_size;
constexpr mode_t new_file_mode = 0666;
/// What the files that gave up their descriptors may keep of their contents, all told.
constexpr size_t kept_bytes_limit = 64 << 20;

class cached_file;

/// A window's bytes come from the allocator, from the room kept for the parts of files, or from
/// a mapping a file was read ahead into.
struct window_release {
  bool in_kept_room = false;
  bool read_ahead = false;
  void operator()(quv_byte *bytes) const;
};
using window_bytes = std::unique_ptr<quv_byte[], window_release>;

/// A run of a kept file that its window leaves out. A file is kept only when it is smaller than a
/// window, so its places fit in 16 bits.
struct file_gap {
  uint16_t start = 0;
  uint16_t size = 0;
};
static_assert(window_size <= std::numeric_limits<uint16_t>::max());
constexpr size_t most_file_gaps = 4;

class file_gaps;

/// What a file's status is asked for: its identity and size, its times of change, and its mode and
/// owners; kept for every input of a link, so none of the rest, and the times' parts laid out so
/// that no room is lost between the fields.
struct file_status {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  time_t modified_seconds = 0;
  time_t changed_seconds = 0;
  mode_t mode = 0;
  uid_t user = 0;
  gid_t group = 0;
  uint32_t modified_nanoseconds = 0;
  uint32_t changed_nanoseconds = 0;
  bool known = false;  ///< Kept by `maybe_status`, in the room the fields above leave.

  static file_status of(const struct stat &status) {
    return {.device = status.st_dev,
            .inode = status.st_ino,
            .size = status.st_size,
            .modified_seconds = status.st_mtim.tv_sec,
            .changed_seconds = status.st_ctim.tv_sec,
            .mode = status.st_mode,
            .user = status.st_uid,
            .group = status.st_gid,
            .modified_nanoseconds = static_cast<uint32_t>(status.st_mtim.tv_nsec),
            .changed_nanoseconds = static_cast<uint32_t>(status.st_ctim.tv_nsec)};
  }

  struct stat as_stat() const {
    struct stat status = {};
    status.st_dev = device;
    status.st_ino = inode;
    status.st_size = size;
    status.st_mtim = {.tv_sec = modified_seconds, .tv_nsec = modified_nanoseconds};
    status.st_ctim = {.tv_sec = changed_seconds, .tv_nsec = changed_nanoseconds};
    status.st_mode = mode;
    status.st_uid = user;
    status.st_gid = group;
    return status;
  }

  /// Whether a file's status now shows it unchanged since this was taken.
  bool still_describes(const struct stat &now) const {
    return now.st_dev == device && now.st_ino == inode && now.st_size == size &&
           now.st_mtim.tv_sec == modified_seconds &&
           static_cast<uint32_t>(now.st_mtim.tv_nsec) == modified_nanoseconds &&
           now.st_ctim.tv_sec == changed_seconds &&
           static_cast<uint32_t>(now.st_ctim.tv_nsec) == changed_nanoseconds;
  }
};
static_assert(sizeof(file_status) <= 64);

/// A status that may be unknown, as an optional one would be, in the room of a status alone.
class maybe_status {
public:
  maybe_status &operator=(const file_status &status) {
    status_ = status;
    status_.known = true;
    return *this;
  }
  void reset() { status_.known = false; }
  explicit operator bool() const { return status_.known; }
  const file_status &operator*() const { return status_; }
  const file_status *operator->() const { return &status_; }

private:
  file_status status_;
};

/// The status a file's first bytes were read with. A file read ahead is kept with that same status
/// for as long as it keeps its bytes, and so needs no copy of its own: there this only says so, and
/// a copy is made on the heap for a file whose status comes to differ, or that reads for itself.
class read_status {
public:
  /// Whether it is the file's kept status.
  bool is_kept() const { return kept_; }
  /// It is the file's kept status from now on, until that changes.
  void be_kept() {
    own_.reset();
    kept_ = true;
  }
  /// The status itself, given the file's kept one; null where there is none.
  const file_status *get(const maybe_status &kept) const {
    if (kept_) return kept ? &*kept : nullptr;
    return own_.get();
  }
  void set(const file_status &status) {
    kept_ = false;
    if (own_) {
      *own_ = status;
    } else {
      own_ = std::make_unique<file_status>(status);
    }
  }
  /// Before the kept status changes.
  void part_from(const maybe_status &kept) {
    if (!kept_) return;
    kept_ = false;
    if (kept) set(*kept);
  }
  void reset() {
    kept_ = false;
    own_.reset();
  }

private:
  std::unique_ptr<file_status> own_;
  bool kept_ = false;
};

struct file_identity;

/// How many files may hold a descriptor at once, as the process starts.
size_t most_open_files_allowed();

/// What the files share. Never destroyed, since handles may be closed by exit handlers.
struct shared_files {
  /// The files that hold a descriptor.
  std::vector<cached_file *> open;
  /// Counts the uses of files, to tell which was used least recently.
  uint64_t uses = 0;
  /// A read window that a file gave up with its descriptor, for the next file that needs one: with
  /// more files than descriptors, files take turns, and each would otherwise make a window anew.
  window_bytes spare_window;
  /// How many files may hold a descriptor at once: fewer where the process may have few, and
  /// fewer again once it has run out of them.
  size_t most_open = most_open_files_allowed();
  /// The bytes that closed files keep, so that reading them again needs no descriptor.
  size_t kept_bytes = 0;
  /// The contents of the last small file to be closed, for the next to open it while it is
  /// unchanged: a file is often opened once to be identified, and then again to be used.
  std::unique_ptr<cached_file> last_closed;
};

inline shared_files &shared() {
  static auto *files = new shared_files;
  return *files;
}

inline std::vector<cached_file *> &open_files() { return shared().open; }
inline window_bytes &spare_window() { return shared().spare_window; }
inline size_t &kept_bytes() { return shared().kept_bytes; }

/// Closes the least recently used file that can be opened again by name; false when none holds
/// a descriptor.
bool close_one();
void make_room_for_a_descriptor();
unique_fd open_making_room(const std::string &path, int flags, mode_t mode);

class cached_file final : public quv_iovec {
public:
  cached_file(std::string &&path, unique_fd fd, quv_direction direction, bool cacheable);
  ~cached_file() override;

  /// Taken from where a closed file left it, it is an open file again.
  void take_up() { left_behind_ = false; }

  /// A file that a thread read whole before it was asked for, kept as if it had been read and
  /// had given up its descriptor; null, with `path` left as it was, when this process has since
  /// rewritten it, or when the bytes kept already reach their limit.
  static std::shared_ptr<cached_file> from_read_ahead(std::string &&path,
                                                      quv_file_read_ahead &&read);

  /// What a file that is being closed leaves for the next to open it: its kept contents, or null.
  std::unique_ptr<cached_file> leave_contents();

  const std::string &path() const { return path_; }

  /// Whether this is what the file holds now, by its place, size and times.
  bool is_current() const;

  bool cacheable() const { return cacheable_; }
  /// When the file was last used, by the count of uses of all files.
  uint64_t last_use() const { return last_use_; }

  file_ptr read(mutable_byte_span buffer, ufile_ptr offset) override;

  /// A file kept whole changes its window only when it is written or closed.
  std::optional<byte_span> held_bytes(ufile_ptr offset, size_t size) override;
  bool lends(byte_span bytes) const override {
    return loan_ && bytes.data() >= loan_.get() && bytes.data() < loan_.get() + loan_capacity_;
  }

  bool copy_held_bytes(mutable_byte_span buffer, ufile_ptr offset) override;

  /// What lies between the gaps is kept together, in a block of its own size, so that the block
  /// that held the whole file goes: to the threads reading ahead, which have more files of about
  /// its size to read. Where bytes are lent, that block goes only at the end of the loan.
  void give_up_held_ranges(std::span<const quv_byte_range> gone,
                           std::span<const quv_byte_range> lent) override;

  void end_loan() override;

  bool read_at_hand(mutable_byte_span buffer, ufile_ptr offset) override;

  bool write(byte_span bytes, ufile_ptr offset) override;

  bool flush() override;

  void gather_scattered_writes() override { scattered_ = true; }

  bool send_scattered_writes() override;

  bool stat(struct stat &status) override;

  std::optional<ufile_ptr> size() override;

  void *map(void *address, size_t length, int protection, int flags, file_ptr offset) override;

  bool suspend() override;

  bool close() override { return suspend(); }

  /// What a small file keeps of its contents when it gives up its descriptor.
  enum keeping { kept_as_read, kept_if_unread_too };

  /// A failure is remembered, and reported by this file's own next operation.
  void release_descriptor(keeping keep);

private:
  struct pending_run {
    ufile_ptr start = 0;
    byte_vector bytes;
    ufile_ptr end() const { return start + bytes.size(); }
  };

  /// The window holds the whole file, or no longer does; either way `held_` shows it.
  void set_kept_whole(bool kept);

  const file_status *read_as() const { return read_as_.get(status_); }

  bool has_gaps() const { return gap_count_ != 0; }
  std::span<const file_gap> gaps() const { return std::span(gaps_).first(gap_count_); }

  /// Where the kept window has the `size` bytes at `offset` of the file; nothing where they are
  /// not all kept.
  std::optional<size_t> kept_place(ufile_ptr offset, size_t size) const;

  /// The `size` bytes at `offset` where they are on loan; nothing where they are not.
  std::optional<byte_span> lent_bytes(ufile_ptr offset, size_t size) const;

  /// Reads a file kept but for its gaps: a gap's bytes come from the loan, or else from the file.
  file_ptr read_around_gaps(mutable_byte_span buffer, ufile_ptr offset);

  /// Copies what lies outside `gaps` into a block of its own, which becomes the window; the block
  /// that held the whole file becomes the loan, or goes.
  void keep_all_but(const file_gaps &found, bool lends);

  /// A block that held the whole file, no longer wanted: a whole window to the next file that
  /// needs one; a mapping read ahead, by its release, to the threads reading ahead; any other
  /// freed.
  void let_go_of_block(window_bytes block, size_t capacity);

  void take_descriptor(unique_fd fd);

  /// Makes this the most recently used file, reopening it if need be.
  bool use();

  bool reopen();

  /// Whether the file open at `fd` is still the one read, where that is known; said once, and
  /// failed as every later use fails, where it is not.
  bool is_the_file_read(int fd);

  /// After bytes of a gap are read from the open file: a file changed in place keeps its
  /// descriptor, and is told by its status alone.
  bool still_the_file_read() { return is_the_file_read(fd_.get()); }

  /// Every use of a file found changed fails as the first did, said once: the name is not opened
  /// again, since what it leads to now is not the file read.
  bool fail_as_changed();

  /// Taken as a file first gives up its descriptor, from the first status asked for while it was
  /// open, or from the file itself; kept only by the few files that must be opened again.
  void remember_identity();

  file_ptr read_directly(mutable_byte_span buffer, ufile_ptr offset);

  /// A small file that was read whole keeps its bytes, trimmed to size, when it gives up its
  /// descriptor: an archiver or linker with thousands of inputs reads each of them more than
  /// once, and would otherwise open it again each time.
  bool keep_contents(keeping keep);

  /// The status to date a file's first bytes by is taken before they are read: a change that
  /// comes between then makes it differ from the file's status when it is opened again.
  void date_first_window();

  bool read_first_window();

  /// A first window that ends where the status taken before it said the file ends gives the
  /// file's size, with no need to ask for its status again.
  void learn_size_from_first_window();

  void drop_kept_contents();

  /// A window of the file's size, and one byte more to see that it has not grown since, for a
  /// small file whose size is known: it can be kept as it is. A whole window for any other.
  size_t first_window_capacity() const;

  /// Gives the file a window of `capacity` bytes, a spare whole one where it can.
  void make_window(size_t capacity);

  /// A whole window serves the next file that needs one.
  void give_up_window();

  bool fill_window(ufile_ptr start);

  /// A pipe takes no offsets, but serves for an image that is written from start to end.
  ssize_t write_some(byte_span bytes, ufile_ptr offset);

  void write_out(byte_span bytes, ufile_ptr offset);

  bool write_directly(byte_span bytes, ufile_ptr offset);

  /// Output is written a piece at a time into several places at once (an image's sections, each
  /// from many inputs), so each place gathers its pieces in a run of its own. Runs never overlap,
  /// and are kept in the order of their places; a write over one sends them all first.
  bool buffer(byte_span bytes, ufile_ptr offset);

  /// Sends the bytes of a run that come before the latest, which it holds or ends at.
  void send_older_bytes(pending_run &run);

  bool holds_back_writes() const { return writes_ && !writes_->pending.empty(); }

  bool overlaps_pending(ufile_ptr offset, size_t count) const;

  /// The buffers of runs that were written keep their room for the runs that follow.
  byte_vector spare_buffer();

  /// A pipe takes its bytes in order, and a device may refuse them, so anything but a regular
  /// file gathers them in one short run, as they come; so does a file whose writer has not asked
  /// for more, and would learn of a failed write later than it expects.
  size_t most_pending_runs() { return gathers_runs() ? max_pending_runs : 1; }
  size_t most_pending_bytes() { return gathers_runs() ? max_pending_bytes : write_buffer_size; }

  bool gathers_runs();

  void write_pending();

  bool nothing_was_lost() const;

  // The small fields come first, together, so that a record kept for every input of a link wastes
  // no room between them.
  std::string path_;
  unique_fd fd_;
  quv_direction direction_;
  int write_error_ = 0;
  bool cacheable_;
  bool dated_ahead_ = false;  ///< `read_as_` was taken before any window was read.
  /// The window holds the whole file, and outlives the descriptor; but for the bytes of its
  /// gaps, when there are any, which are read from the file as they are asked for.
  bool kept_whole_ = false;
  /// The program reads only the parts of the file that its format lays out, and lets go of what
  /// it reads once and for all.
  bool parts_only_ = false;
  /// And lets go, once the file is loaded, of the tables it reads once as it loads the file.
  bool lends_tables_ = false;
  bool left_behind_ = false;     ///< Kept for the next to open the file, and to be left no further.
  bool scattered_ = false;       ///< The writer asked for runs in many places at once.
  std::optional<bool> regular_;  ///< Asked once, when the file is first written.
  maybe_status status_;
  read_status read_as_;              ///< Taken just before the window at the start was read.
  uint64_t rewrites_when_read_ = 0;  ///< The process's count of rewrites at the same moment.
  std::unique_ptr<file_identity> identity_;  ///< Of a file that gave up its descriptor.
  bool changed_ = false;                     ///< Found changed when it was opened or read again.
  uint8_t gap_count_ = 0;
  uint16_t gapped_bytes_ = 0;  ///< All told.
  std::array<file_gap, most_file_gaps> gaps_{};
  /// The block that held the whole file, while the bytes given up as lent are still lent.
  window_bytes loan_;
  size_t loan_capacity_ = 0;

  window_bytes window_;
  size_t window_capacity_ = 0;
  ufile_ptr window_start_ = 0;
  size_t window_length_ = 0;

  /// What a file being written holds back, made at its first write that is held: the thousands
  /// of files that are only read never need the room.
  struct held_writes {
    std::vector<pending_run> pending;  ///< Empty whenever there is no descriptor.
    std::vector<byte_vector> spare_buffers;
    size_t pending_bytes = 0;
    /// The bytes written since the last write elsewhere, at the end of a run: what the file would
    /// hold back if it gathered only one run.
    ufile_ptr latest_start = 0;
    size_t latest_size = 0;
  };
  std::unique_ptr<held_writes> writes_;
  ufile_ptr piped_ = 0;
  uint64_t last_use_ = 0;
};

}  // namespace file_cache
