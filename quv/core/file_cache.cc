// Buffered files that share a small number of descriptors.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <span>
#include <utility>

#include "pallum/bytes.h"
#include "pallum/files.h"
#include "pallum/process.h"
#include "quv/core/error.h"
#include "quv/core/handle.h"
#include "quv/core/intl.h"
#include "quv/core/io.h"
#include "quv/core/read_ahead.h"
#include "quv/core/streams.h"

namespace {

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

/// Where the parts of small files that are kept for the whole of a link are put, once what they
/// need not keep is let go: carved from chunks one after another, as thousands of them are made
/// in turn, and each chunk freed once none of its blocks is left.
class kept_room {
public:
  /// A block of `size` bytes, or null for one too large to be carved.
  static quv_byte *take(size_t size) {
    if (size > largest_block) return nullptr;
    const size_t room = sizeof(chunk *) + align_up(size, alignof(chunk *));
    if (current_ == nullptr || current_->used + room > chunk_size) start_chunk();
    quv_byte *place = current_->bytes + current_->used;
    current_->used += room;
    ++current_->blocks;
    std::memcpy(place, &current_, sizeof(chunk *));
    return place + sizeof(chunk *);
  }

  static void give_back(quv_byte *block) {
    chunk *owner;
    std::memcpy(&owner, block - sizeof(chunk *), sizeof(chunk *));
    if (--owner->blocks != 0) return;
    if (owner == current_) {
      owner->used = 0;
    } else {
      std::free(owner);
    }
  }

private:
  struct chunk {
    size_t used;
    size_t blocks;
    alignas(chunk *) quv_byte bytes[1];
  };
  static constexpr size_t chunk_size = 120 * 1024;
  static constexpr size_t largest_block = 8 * 1024;

  static void start_chunk() {
    if (current_ != nullptr && current_->blocks == 0) {
      current_->used = 0;
      return;
    }
    constexpr size_t size = offsetof(chunk, bytes) + chunk_size;
    auto *fresh = xallocate(size, [] { return static_cast<chunk *>(std::malloc(size)); });
    fresh->used = 0;
    fresh->blocks = 0;
    current_ = fresh;
  }

  static inline chunk *current_ = nullptr;
};

/// A window's bytes come from the allocator, or from the room kept for the parts of files.
struct window_release {
  bool in_kept_room = false;
  void operator()(quv_byte *bytes) const {
    if (in_kept_room) {
      kept_room::give_back(bytes);
    } else {
      delete[] bytes;
    }
  }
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

/// The gaps that the ranges given up make in a file: in order, and those that touch or overlap
/// made one.
class file_gaps {
public:
  /// Adds every one of `ranges`; false, where one is empty, starts the file or passes the end of
  /// its `length` bytes, or where the gaps would be too many.
  bool add(std::span<const quv_byte_range> ranges, size_t length) {
    return std::ranges::all_of(ranges, [&](const quv_byte_range &range) {
      return fits(range, length) && insert(range.offset, range.size);
    });
  }
  /// Adds those of `ranges` that lie inside the file; false where the gaps would be too many.
  bool add_what_fits(std::span<const quv_byte_range> ranges, size_t length) {
    return std::ranges::all_of(ranges, [&](const quv_byte_range &range) {
      return !fits(range, length) || insert(range.offset, range.size);
    });
  }

  std::span<const file_gap> used() const { return std::span(gaps_).first(count_); }
  size_t count() const { return count_; }
  size_t bytes() const { return total_; }

private:
  static bool fits(const quv_byte_range &range, size_t length) {
    return range.offset != 0 && range.size != 0 && range_fits(range.offset, range.size, length);
  }

  bool insert(ufile_ptr start, ufile_ptr size) {
    ufile_ptr end = start + size;
    // Ranges mostly come in the order of the file, and often one right after another.
    if (count_ == 0 || start >= gaps_[count_ - 1].start) {
      file_gap *last = count_ != 0 ? &gaps_[count_ - 1] : nullptr;
      if (last != nullptr && start <= ufile_ptr{last->start} + last->size) {
        const ufile_ptr last_end = last->start + last->size;
        if (end > last_end) {
          last->size = static_cast<uint16_t>(end - last->start);
          total_ += end - last_end;
        }
        return true;
      }
      if (count_ == most_file_gaps) return false;
      gaps_[count_++] = {static_cast<uint16_t>(start), static_cast<uint16_t>(size)};
      total_ += size;
      return true;
    }
    std::array<file_gap, most_file_gaps> merged;
    size_t made = 0;
    size_t next = 0;
    for (; next < count_ && gaps_[next].start + gaps_[next].size < start; ++next) {
      merged[made++] = gaps_[next];
    }
    for (; next < count_ && gaps_[next].start <= end; ++next) {
      start = std::min<ufile_ptr>(start, gaps_[next].start);
      end = std::max<ufile_ptr>(end, gaps_[next].start + gaps_[next].size);
    }
    if (made == most_file_gaps) return false;
    merged[made++] = {static_cast<uint16_t>(start), static_cast<uint16_t>(end - start)};
    for (; next < count_; ++next) {
      if (made == most_file_gaps) return false;
      merged[made++] = gaps_[next];
    }
    gaps_ = merged;
    count_ = made;
    total_ = 0;
    for (const file_gap &gap : used()) total_ += gap.size;
    return true;
  }

  std::array<file_gap, most_file_gaps> gaps_{};
  size_t count_ = 0;
  size_t total_ = 0;
};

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

/// Which file a name led to when it was first opened, and what it held then: a file opened again
/// by its name must be the same, unchanged, or its bytes would mix with those read before. A file
/// this process writes changes its size and times itself, and is known by its place alone.
struct file_identity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  time_t modified_seconds = 0;
  uint32_t modified_nanoseconds = 0;

  static file_identity of(const file_status &status) {
    return {.device = status.device,
            .inode = status.inode,
            .size = status.size,
            .modified_seconds = status.modified_seconds,
            .modified_nanoseconds = status.modified_nanoseconds};
  }

  bool same_file(const struct stat &now, bool written_here) const {
    if (now.st_dev != device || now.st_ino != inode) return false;
    return written_here || (now.st_size == size && now.st_mtim.tv_sec == modified_seconds &&
                            static_cast<uint32_t>(now.st_mtim.tv_nsec) == modified_nanoseconds);
  }
};

/// Ten, or half of what a process allowed few descriptors has beside its standard streams, so
/// that what else it opens (a script, a map, a message catalogue) finds some free.
size_t most_open_files_allowed() {
  struct rlimit limits;
  if (getrlimit(RLIMIT_NOFILE, &limits) != 0 || limits.rlim_cur == RLIM_INFINITY)
    return max_open_files;
  const rlim_t beside_standard = limits.rlim_cur > 3 ? limits.rlim_cur - 3 : 0;
  return std::clamp<rlim_t>(beside_standard / 2, 1, max_open_files);
}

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

shared_files &shared() {
  static auto *files = new shared_files;
  return *files;
}

std::vector<cached_file *> &open_files() { return shared().open; }
window_bytes &spare_window() { return shared().spare_window; }
size_t &kept_bytes() { return shared().kept_bytes; }

void make_room_for_a_descriptor();
unique_fd open_making_room(const std::string &path, int flags, mode_t mode);

class cached_file final : public quv_iovec {
public:
  cached_file(std::string path, unique_fd fd, quv_direction direction, bool cacheable)
      : path_(std::move(path)), direction_(direction), cacheable_(cacheable) {
    take_descriptor(std::move(fd));
  }
  ~cached_file() override {
    if (!left_behind_) {
      if (std::unique_ptr<cached_file> left = leave_contents()) {
        left->left_behind_ = true;
        std::swap(shared().last_closed, left);
      }
    }
    release_descriptor(kept_as_read);
    drop_kept_contents();
  }

  /// Taken from where a closed file left it, it is an open file again.
  void take_up() { left_behind_ = false; }

  /// A file that a thread read whole before it was asked for, kept as if it had been read and
  /// had given up its descriptor; null when this process has since rewritten it, or when the
  /// bytes kept already reach their limit.
  static std::shared_ptr<cached_file> from_read_ahead(const std::string &path,
                                                      quv_file_read_ahead &&read) {
    const struct stat &status = read.status;
    if (file_rewritten_since(status.st_dev, status.st_ino, read.rewrites)) return nullptr;
    if (read.size + 1 >= window_size || kept_bytes() + read.size > kept_bytes_limit) return nullptr;
    auto file = std::allocate_shared<cached_file>(fixed_room_allocator<cached_file>(), path,
                                                  unique_fd(), read_direction, true);
    file->window_ = window_bytes(read.bytes.release());
    file->window_capacity_ = read.capacity;
    file->window_length_ = read.size;
    file->set_kept_whole(true);
    file->status_ = file_status::of(status);
    file->read_as_.be_kept();
    file->rewrites_when_read_ = read.rewrites;
    file->known_size_ = read.size;
    file->parts_only_ = quv_reads_laid_out_parts(read.use);
    file->lends_tables_ = read.use == quv_read_ahead_use::laid_out_parts_tables_once;
    kept_bytes() += read.size;
    return file;
  }

  /// What a file that is being closed leaves for the next to open it: its kept contents, or null.
  std::unique_ptr<cached_file> leave_contents() {
    release_descriptor(kept_as_read);
    if (!kept_whole_ || has_gaps() || !status_ || write_error_ != 0) return nullptr;
    auto left = std::make_unique<cached_file>(path_, unique_fd(), direction_, true);
    left->window_ = std::move(window_);
    left->window_capacity_ = std::exchange(window_capacity_, 0);
    left->window_length_ = std::exchange(window_length_, 0);
    left->set_kept_whole(kept_whole_);
    set_kept_whole(false);
    left->status_ = status_;
    left->rewrites_when_read_ = rewrites_when_read_;
    left->known_size_ = left->window_length_;
    return left;
  }

  const std::string &path() const { return path_; }

  /// Whether this is what the file holds now, by its place, size and times.
  bool is_current() const {
    struct stat now;
    if (!kept_whole_ || !status_ || ::stat(path_.c_str(), &now) != 0) return false;
    const file_status &then = *status_;
    if (file_rewritten_since(then.device, then.inode, rewrites_when_read_)) return false;
    return then.still_describes(now);
  }

  bool cacheable() const { return cacheable_; }
  /// When the file was last used, by the count of uses of all files.
  uint64_t last_use() const { return last_use_; }

  file_ptr read(mutable_byte_span buffer, ufile_ptr offset) override {
    if (kept_whole_) {
      if (offset >= window_length_ + gapped_bytes_) return 0;
      if (has_gaps()) return read_around_gaps(buffer, offset);
    }
    if (offset - window_start_ >= window_length_) {
      if (!flush() || !use()) return -1;
      if (buffer.size() >= window_size / 2) return read_directly(buffer, offset);
      if (!fill_window(align_down(offset, window_alignment))) return -1;
      if (offset - window_start_ >= window_length_) return 0;
    }
    const size_t skipped = offset - window_start_;
    const size_t count = std::min(buffer.size(), window_length_ - skipped);
    std::copy_n(window_.get() + skipped, count, buffer.begin());
    return count;
  }

  /// A file kept whole changes its window only when it is written or closed.
  std::optional<byte_span> held_bytes(ufile_ptr offset, size_t size) override {
    if (!kept_whole_) return std::nullopt;
    if (const std::optional<size_t> place = kept_place(offset, size)) {
      return byte_span(window_.get() + *place, size);
    }
    return lent_bytes(offset, size);
  }

  bool copy_held_bytes(mutable_byte_span buffer, ufile_ptr offset) override {
    if (has_gaps()) {
      std::optional<byte_span> held;
      if (const std::optional<size_t> place = kept_place(offset, buffer.size())) {
        held = byte_span(window_.get() + *place, buffer.size());
      } else {
        held = lent_bytes(offset, buffer.size());
      }
      if (!held) return false;
      std::memcpy(buffer.data(), held->data(), buffer.size());
      return true;
    }
    const ufile_ptr skipped = offset - window_start_;
    if (skipped >= window_length_ || buffer.size() > window_length_ - skipped) return false;
    std::memcpy(buffer.data(), window_.get() + skipped, buffer.size());
    return true;
  }

  /// What lies between the gaps is kept together, in a block of its own size, so that the block
  /// that held the whole file goes: to the threads reading ahead, which have more files of about
  /// its size to read. Where bytes are lent, that block goes only at the end of the loan.
  void give_up_held_ranges(std::span<const quv_byte_range> gone,
                           std::span<const quv_byte_range> lent) override {
    if (!parts_only_ || !kept_whole_ || has_gaps()) return;
    file_gaps gaps;
    if (!gaps.add(gone, window_length_)) return;
    const file_gaps gone_alone = gaps;
    bool lends = lends_tables_ && !lent.empty();
    if (lends && !gaps.add_what_fits(lent, window_length_)) {
      gaps = gone_alone;
      lends = false;
    }
    if (gaps.count() == 0) return;
    lends = lends && gaps.bytes() != gone_alone.bytes();
    keep_all_but(gaps, lends);
  }

  void end_loan() override {
    on_loan_ = byte_span();
    if (loan_) let_go_of_block(std::move(loan_), std::exchange(loan_capacity_, 0));
  }

  bool read_at_hand(mutable_byte_span buffer, ufile_ptr offset) override {
    if (copy_held_bytes(buffer, offset)) return true;
    if (!fd_ || holds_back_writes()) return false;
    while (!buffer.empty()) {
      const file_ptr count = read(buffer, offset);
      if (count <= 0) return false;
      buffer = buffer.subspan(count);
      offset += count;
    }
    return true;
  }

  bool write(byte_span bytes, ufile_ptr offset) override {
    drop_kept_contents();
    window_length_ = 0;
    known_size_.reset();
    read_as_.part_from(status_);
    status_.reset();
    if (!use()) return false;
    // A file that is being patched may never be closed, so its changes do not wait; a block as
    // large as those that reads take directly gains nothing from being copied first.
    const bool direct = bytes.size() >= window_size / 2 || direction_ != write_direction;
    // Bytes past the limit on the size of files fail, and raise its signal, as they are written,
    // not when the runs held back in other places are sent.
    if (direct || (gathers_runs() && offset + bytes.size() > quv_file_size_limit())) {
      if ((!gathers_runs() || overlaps_pending(offset, bytes.size())) && !flush()) return false;
      if (writes_) writes_->latest_size = 0;
      return write_directly(bytes, offset);
    }
    return buffer(bytes, offset);
  }

  bool flush() override {
    write_pending();
    return nothing_was_lost();
  }

  void gather_scattered_writes() override { scattered_ = true; }

  bool send_scattered_writes() override {
    if (!writes_ || writes_->latest_size == 0) return flush();
    held_writes &held = *writes_;
    const ufile_ptr latest_end = held.latest_start + held.latest_size;
    for (auto run = held.pending.begin(); run != held.pending.end();) {
      if (run->start <= held.latest_start && run->end() == latest_end) {
        send_older_bytes(*run);
        ++run;
        continue;
      }
      write_out(run->bytes, run->start);
      held.pending_bytes -= run->bytes.size();
      run->bytes.clear();
      held.spare_buffers.push_back(std::move(run->bytes));
      run = held.pending.erase(run);
    }
    return nothing_was_lost();
  }

  bool stat(struct stat &status) override {
    if (kept_whole_ && status_) {
      status = status_->as_stat();
      return true;
    }
    if (!flush() || !use()) return false;
    if (fstat(fd_.get(), &status) != 0) return quv_fail(quv_error_system_call);
    read_as_.part_from(status_);
    status_ = file_status::of(status);
    // Taken before the first window is read, the status serves to date it.
    if (direction_ == read_direction && !window_ && !read_as()) {
      rewrites_when_read_ = file_rewrites();
      read_as_.set(*status_);
      dated_ahead_ = true;
    }
    return true;
  }

  std::optional<ufile_ptr> size() override {
    struct stat status;
    if (!known_size_ && stat(status) && S_ISREG(status.st_mode)) known_size_ = status.st_size;
    return known_size_;
  }

  void *map(void *address, size_t length, int protection, int flags, file_ptr offset) override {
    if (!flush() || !use()) return MAP_FAILED;
    void *mapping = mmap(address, length, protection, flags, fd_.get(), offset);
    if (mapping == MAP_FAILED) quv_set_error(quv_error_system_call);
    return mapping;
  }

  bool suspend() override {
    release_descriptor(kept_as_read);
    return nothing_was_lost();
  }

  bool close() override { return suspend(); }

  /// What a small file keeps of its contents when it gives up its descriptor.
  enum keeping { kept_as_read, kept_if_unread_too };

  /// A failure is remembered, and reported by this file's own next operation.
  void release_descriptor(keeping keep) {
    if (!fd_) return;
    write_pending();
    if (writes_) writes_->spare_buffers.clear();
    const bool kept = keep_contents(keep);
    if (!kept && !identity_) remember_identity();
    if (::close(fd_.release()) != 0 && write_error_ == 0) write_error_ = errno;
    std::erase(open_files(), this);
    if (kept) return;
    give_up_window();
    known_size_.reset();
    status_.reset();
    read_as_.reset();
    dated_ahead_ = false;
  }

private:
  struct pending_run {
    ufile_ptr start = 0;
    byte_vector bytes;
    ufile_ptr end() const { return start + bytes.size(); }
  };

  /// The window holds the whole file, or no longer does; either way `held_` shows it.
  void set_kept_whole(bool kept) {
    kept_whole_ = kept;
    gaps_ = {};
    gap_count_ = 0;
    gapped_bytes_ = 0;
    held_ = kept ? byte_span(window_.get(), window_length_) : byte_span();
    held_later_ = byte_span();
  }

  const file_status *read_as() const { return read_as_.get(status_); }

  bool has_gaps() const { return gap_count_ != 0; }
  std::span<const file_gap> gaps() const { return std::span(gaps_).first(gap_count_); }

  /// Where the kept window has the `size` bytes at `offset` of the file; nothing where they are
  /// not all kept.
  std::optional<size_t> kept_place(ufile_ptr offset, size_t size) const {
    ufile_ptr before = 0;  // The bytes of the gaps before `offset`.
    for (const file_gap &gap : gaps()) {
      if (offset + size <= gap.start) break;
      if (offset < gap.start + gap.size) return std::nullopt;
      before += gap.size;
    }
    offset -= before;
    if (offset > window_length_ || size > window_length_ - offset) return std::nullopt;
    return offset;
  }

  /// The `size` bytes at `offset` where they are on loan; nothing where they are not.
  std::optional<byte_span> lent_bytes(ufile_ptr offset, size_t size) const {
    if (!loan_ || !range_fits(offset, size, window_length_ + gapped_bytes_)) return std::nullopt;
    return byte_span(loan_.get() + offset, size);
  }

  /// Reads a file kept but for its gaps: a gap's bytes come from the loan, or else from the file.
  file_ptr read_around_gaps(mutable_byte_span buffer, ufile_ptr offset) {
    ufile_ptr before = 0;
    for (const file_gap &gap : gaps()) {
      if (offset < gap.start) {
        const size_t count = std::min<ufile_ptr>(buffer.size(), gap.start - offset);
        std::copy_n(window_.get() + (offset - before), count, buffer.begin());
        return count;
      }
      const ufile_ptr gap_end = gap.start + gap.size;
      if (offset < gap_end) {
        const size_t count = std::min<ufile_ptr>(buffer.size(), gap_end - offset);
        if (loan_) {
          std::copy_n(loan_.get() + offset, count, buffer.begin());
          return count;
        }
        if (!flush() || !use()) return -1;
        const file_ptr read = read_directly(buffer.first(count), offset);
        // The rest of the file was read long before: bytes of another version must not join it.
        if (read > 0 && !still_the_file_read()) return -1;
        return read;
      }
      before += gap.size;
    }
    const size_t place = offset - before;
    const size_t count = std::min<size_t>(buffer.size(), window_length_ - place);
    std::copy_n(window_.get() + place, count, buffer.begin());
    return count;
  }

  /// Copies what lies outside `gaps` into a block of its own, which becomes the window; the block
  /// that held the whole file becomes the loan, or goes.
  void keep_all_but(const file_gaps &found, bool lends) {
    const size_t whole = window_length_;
    const size_t kept_size = whole - found.bytes();
    window_bytes kept(kept_room::take(kept_size), window_release{.in_kept_room = true});
    if (!kept) kept = window_bytes(new quv_byte[std::max<size_t>(kept_size, 1)]);
    size_t place = 0;
    ufile_ptr from = 0;
    for (const file_gap &gap : found.used()) {
      std::copy_n(window_.get() + from, gap.start - from, kept.get() + place);
      place += gap.start - from;
      from = gap.start + gap.size;
    }
    std::copy_n(window_.get() + from, whole - from, kept.get() + place);
    kept_bytes() -= found.bytes();
    if (lends) {
      loan_ = std::move(window_);
      loan_capacity_ = std::exchange(window_capacity_, 0);
    } else {
      let_go_of_block(std::move(window_), std::exchange(window_capacity_, 0));
    }
    window_ = std::move(kept);
    window_capacity_ = window_length_ = kept_size;
    set_kept_whole(true);
    std::ranges::copy(found.used(), gaps_.begin());
    gap_count_ = found.count();
    gapped_bytes_ = found.bytes();
    // The quick ways in: the bytes before the first gap, and the last of those after it.
    const file_gap &first = gaps_.front();
    held_ = byte_span(window_.get(), first.start);
    held_later_ = byte_span();
    size_t pieces = first.start != 0;
    ufile_ptr end = whole;
    size_t later = 0;  // The bytes kept after the first gap.
    for (size_t index = gap_count_; index-- > 0;) {
      const file_gap &gap = gaps_[index];
      const ufile_ptr start = gap.start + gap.size;
      if (start < end) {
        if (held_later_.empty()) {
          held_later_start_ = start;
          held_later_ = byte_span(window_.get() + kept_size - later - (end - start), end - start);
        }
        later += end - start;
        ++pieces;
      }
      end = gap.start;
    }
    if (loan_ && pieces <= 2) on_loan_ = byte_span(loan_.get(), whole);
  }

  /// A block that held the whole file, no longer wanted: to the threads reading ahead, which
  /// have more files of about its size to read, or to the next file that needs a window.
  void let_go_of_block(window_bytes block, size_t capacity) {
    if (!block.get_deleter().in_kept_room && capacity != window_size) {
      quv_read_ahead_recycle(std::unique_ptr<quv_byte[]>(block.release()), capacity);
    } else if (capacity == window_size && !spare_window()) {
      spare_window() = std::move(block);
    }
  }

  void take_descriptor(unique_fd fd) {
    if (!fd) return;
    fd_ = std::move(fd);
    open_files().push_back(this);
    last_use_ = ++shared().uses;
  }

  /// Makes this the most recently used file, reopening it if need be.
  bool use() {
    if (changed_) return fail_as_changed();
    if (!fd_) return reopen();
    last_use_ = ++shared().uses;
    return true;
  }

  bool reopen() {
    make_room_for_a_descriptor();
    const int access = direction_ == read_direction ? O_RDONLY : O_RDWR;
    unique_fd fd = open_making_room(path_, access | O_CLOEXEC, 0);
    if (!fd) {
      quv_set_error(quv_error_system_call);
      _quv_error_handler(_("reopening %s: %s\n"), path_.c_str(), quv_errmsg(quv_error_system_call));
      return false;
    }
    if (!is_the_file_read(fd.get())) return false;
    cacheable_ = true;
    take_descriptor(std::move(fd));
    return true;
  }

  /// Whether the file open at `fd` is still the one read, where that is known; said once, and
  /// failed as every later use fails, where it is not.
  bool is_the_file_read(int fd) {
    // A file kept but for its gaps is known by the status its contents were read with.
    std::optional<file_identity> kept;
    if (!identity_ && kept_whole_ && status_) kept = file_identity::of(*status_);
    const file_identity *expected = identity_ ? identity_.get() : kept ? &*kept : nullptr;
    if (struct stat now;
        expected != nullptr &&
        (fstat(fd, &now) != 0 || !expected->same_file(now, direction_ != read_direction))) {
      _quv_error_handler(_("reopening %s: %s\n"), path_.c_str(),
                         _("file changed while it was being read"));
      changed_ = true;
      return fail_as_changed();
    }
    return true;
  }

  /// After bytes of a gap are read from the open file: a file changed in place keeps its
  /// descriptor, and is told by its status alone.
  bool still_the_file_read() { return is_the_file_read(fd_.get()); }

  /// Every use of a file found changed fails as the first did, said once: the name is not opened
  /// again, since what it leads to now is not the file read.
  bool fail_as_changed() {
    errno = ESTALE;
    return quv_fail(quv_error_system_call);
  }

  /// Taken as a file first gives up its descriptor, from the first status asked for while it was
  /// open, or from the file itself; kept only by the few files that must be opened again.
  void remember_identity() {
    if (const file_status *read = read_as(); read != nullptr || status_) {
      identity_ =
          std::make_unique<file_identity>(file_identity::of(read != nullptr ? *read : *status_));
    } else if (struct stat status; fstat(fd_.get(), &status) == 0) {
      identity_ = std::make_unique<file_identity>(file_identity::of(file_status::of(status)));
    }
  }

  file_ptr read_directly(mutable_byte_span buffer, ufile_ptr offset) {
    ssize_t count;
    do {
      count = pread(fd_.get(), buffer.data(), buffer.size(), offset);
    } while (count < 0 && errno == EINTR);
    if (count >= 0) return count;
    if (errno == EINVAL) return 0;  // An offset beyond any file.
    quv_set_error(quv_error_system_call);
    return -1;
  }

  /// A small file that was read whole keeps its bytes, trimmed to size, when it gives up its
  /// descriptor: an archiver or linker with thousands of inputs reads each of them more than
  /// once, and would otherwise open it again each time.
  bool keep_contents(keeping keep) {
    if (kept_whole_) return true;
    if (direction_ != read_direction || holds_back_writes()) return false;
    // A file that must make room for others before its first read, as an input that is opened
    // long before it is read does, is read now, while its descriptor is at hand.
    if (!window_ && (keep != kept_if_unread_too || !read_first_window())) return false;
    if (window_start_ != 0 || window_length_ >= window_capacity_ || !read_as()) return false;
    if (kept_bytes() + window_length_ > kept_bytes_limit) return false;
    // A window made to the file's size is kept as it is; a whole window is trimmed to it.
    if (window_capacity_ > window_length_ + 1) {
      const size_t capacity = window_length_ + 1;
      window_bytes copy(new quv_byte[capacity]);
      std::copy_n(window_.get(), window_length_, copy.get());
      give_up_window();
      window_ = std::move(copy);
      window_capacity_ = capacity;
    }
    kept_bytes() += window_length_;
    set_kept_whole(true);
    status_ = *read_as();
    read_as_.be_kept();
    return true;
  }

  /// The status to date a file's first bytes by is taken before they are read: a change that
  /// comes between then makes it differ from the file's status when it is opened again.
  void date_first_window() {
    if (std::exchange(dated_ahead_, false)) return;
    rewrites_when_read_ = file_rewrites();
    struct stat status;
    if (fstat(fd_.get(), &status) == 0) {
      read_as_.set(file_status::of(status));
    } else {
      read_as_.reset();
    }
  }

  bool read_first_window() {
    date_first_window();
    make_window(first_window_capacity());
    ssize_t count;
    do {
      count = pread(fd_.get(), window_.get(), window_capacity_, 0);
    } while (count < 0 && errno == EINTR);
    window_start_ = 0;
    window_length_ = std::max<ssize_t>(count, 0);
    if (count >= 0) learn_size_from_first_window();
    return count >= 0;
  }

  /// A first window that ends where the status taken before it said the file ends gives the
  /// file's size, with no need to ask for its status again.
  void learn_size_from_first_window() {
    const file_status *read = read_as();
    if (read == nullptr || !S_ISREG(read->mode) || window_start_ != 0) return;
    if (window_length_ < window_capacity_ && window_length_ == static_cast<ufile_ptr>(read->size)) {
      known_size_ = window_length_;
    }
  }

  void drop_kept_contents() {
    end_loan();
    if (!kept_whole_) return;
    kept_bytes() -= window_length_;
    set_kept_whole(false);
    window_.reset();
    window_capacity_ = 0;
    window_length_ = 0;
  }

  /// A window of the file's size, and one byte more to see that it has not grown since, for a
  /// small file whose size is known: it can be kept as it is. A whole window for any other.
  size_t first_window_capacity() const {
    const file_status *read = read_as();
    if (read == nullptr || !S_ISREG(read->mode)) return window_size;
    const auto size = static_cast<ufile_ptr>(std::max<off_t>(read->size, 0));
    return size + 1 < window_size ? size + 1 : window_size;
  }

  /// Gives the file a window of `capacity` bytes, a spare whole one where it can.
  void make_window(size_t capacity) {
    if (window_ && window_capacity_ == capacity) return;
    give_up_window();
    if (capacity == window_size) window_ = std::exchange(spare_window(), nullptr);
    if (!window_) window_ = window_bytes(new quv_byte[capacity]);
    window_capacity_ = capacity;
  }

  /// A whole window serves the next file that needs one.
  void give_up_window() {
    if (window_capacity_ == window_size && !spare_window()) spare_window() = std::move(window_);
    window_.reset();
    window_capacity_ = 0;
    window_length_ = 0;
  }

  bool fill_window(ufile_ptr start) {
    drop_kept_contents();
    // A file known to be larger than a window is never kept, and needs no date.
    const bool first =
        start == 0 && direction_ == read_direction && !(known_size_ && *known_size_ >= window_size);
    if (first) date_first_window();
    make_window(first ? first_window_capacity() : window_size);
    const file_ptr count = read_directly({window_.get(), window_capacity_}, start);
    window_start_ = start;
    window_length_ = std::max<file_ptr>(count, 0);
    if (first && count >= 0) learn_size_from_first_window();
    return count >= 0;
  }

  /// A pipe takes no offsets, but serves for an image that is written from start to end.
  ssize_t write_some(byte_span bytes, ufile_ptr offset) {
    ssize_t count = pwrite(fd_.get(), bytes.data(), bytes.size(), offset);
    if (count >= 0 || errno != ESPIPE || offset != piped_) return count;
    count = ::write(fd_.get(), bytes.data(), bytes.size());
    if (count > 0) piped_ += count;
    return count;
  }

  void write_out(byte_span bytes, ufile_ptr offset) {
    while (!bytes.empty() && write_error_ == 0) {
      const ssize_t count = write_some(bytes, offset);
      if (count > 0) {
        bytes = bytes.subspan(count);
        offset += count;
      } else if (count == 0 || errno != EINTR) {
        write_error_ = count == 0 ? ENOSPC : errno;
      }
    }
  }

  bool write_directly(byte_span bytes, ufile_ptr offset) {
    write_out(bytes, offset);
    return nothing_was_lost();
  }

  /// Output is written a piece at a time into several places at once (an image's sections, each
  /// from many inputs), so each place gathers its pieces in a run of its own. Runs never overlap,
  /// and are kept in the order of their places; a write over one sends them all first.
  bool buffer(byte_span bytes, ufile_ptr offset) {
    if (!writes_) writes_ = std::make_unique<held_writes>();
    held_writes &held = *writes_;
    const bool latest_continues = held.latest_size != 0 &&
                                  held.latest_start + held.latest_size == offset &&
                                  held.latest_size + bytes.size() <= write_buffer_size;
    auto after = std::ranges::upper_bound(held.pending, offset, {}, &pending_run::start);
    const bool continues = after != held.pending.begin() && std::prev(after)->end() == offset;
    const bool overlaps = (after != held.pending.begin() && std::prev(after)->end() > offset) ||
                          (after != held.pending.end() && after->start < offset + bytes.size());
    bool extends = continues;
    const bool crowded = !continues && held.pending.size() >= most_pending_runs();
    if (overlaps || crowded || held.pending_bytes + bytes.size() > most_pending_bytes()) {
      const bool keeps_latest = latest_continues && !overlaps;
      if (!(keeps_latest ? send_scattered_writes() : flush())) return false;
      extends = keeps_latest;
      after = held.pending.end();
    }
    pending_run &run = extends ? *std::prev(after)
                               : *held.pending.insert(after, pending_run{offset, spare_buffer()});
    // A run that has grown long enough goes to the file by itself, but for the latest bytes that
    // these continue, and begins again there.
    if (run.bytes.size() + bytes.size() > write_buffer_size) {
      if (!latest_continues || !extends) held.latest_start = run.end();
      send_older_bytes(run);
      if (run.bytes.empty()) run.start = offset;
      if (!nothing_was_lost()) return false;
    }
    run.bytes.insert(run.bytes.end(), bytes.begin(), bytes.end());
    held.pending_bytes += bytes.size();
    if (latest_continues && extends) {
      held.latest_size += bytes.size();
    } else {
      held.latest_start = offset;
      held.latest_size = bytes.size();
    }
    return true;
  }

  /// Sends the bytes of a run that come before the latest, which it holds or ends at.
  void send_older_bytes(pending_run &run) {
    held_writes &held = *writes_;
    const size_t older = held.latest_start - run.start;
    write_out(byte_span(run.bytes).first(older), run.start);
    run.bytes.erase(run.bytes.begin(), run.bytes.begin() + older);
    run.start = held.latest_start;
    held.pending_bytes -= older;
  }

  bool holds_back_writes() const { return writes_ && !writes_->pending.empty(); }

  bool overlaps_pending(ufile_ptr offset, size_t count) const {
    return writes_ && std::ranges::any_of(writes_->pending, [&](const pending_run &run) {
             return run.start < offset + count && offset < run.end();
           });
  }

  /// The buffers of runs that were written keep their room for the runs that follow.
  byte_vector spare_buffer() {
    std::vector<byte_vector> &spares = writes_->spare_buffers;
    if (spares.empty()) return {};
    byte_vector buffer = std::move(spares.back());
    spares.pop_back();
    return buffer;
  }

  /// A pipe takes its bytes in order, and a device may refuse them, so anything but a regular
  /// file gathers them in one short run, as they come; so does a file whose writer has not asked
  /// for more, and would learn of a failed write later than it expects.
  size_t most_pending_runs() { return gathers_runs() ? max_pending_runs : 1; }
  size_t most_pending_bytes() { return gathers_runs() ? max_pending_bytes : write_buffer_size; }

  bool gathers_runs() {
    if (!scattered_) return false;
    struct stat status;
    if (!regular_) regular_ = fstat(fd_.get(), &status) == 0 && S_ISREG(status.st_mode);
    return *regular_;
  }

  void write_pending() {
    if (!writes_) return;
    held_writes &held = *writes_;
    size_t spare_room = 0;
    for (const byte_vector &spare : held.spare_buffers) spare_room += spare.capacity();
    for (pending_run &run : held.pending) {
      write_out(run.bytes, run.start);
      run.bytes.clear();
      spare_room += run.bytes.capacity();
      if (spare_room <= max_pending_bytes) held.spare_buffers.push_back(std::move(run.bytes));
    }
    held.pending.clear();
    held.pending_bytes = 0;
    held.latest_size = 0;
  }

  bool nothing_was_lost() const {
    if (write_error_ == 0) return true;
    errno = write_error_;
    return quv_fail(quv_error_system_call);
  }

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

/// Closes the least recently used file that can be opened again by name; false when none holds
/// a descriptor.
bool close_one() {
  cached_file *oldest = nullptr;
  for (cached_file *file : open_files()) {
    if (file->cacheable() && (oldest == nullptr || file->last_use() < oldest->last_use()))
      oldest = file;
  }
  if (oldest == nullptr) return false;
  oldest->release_descriptor(cached_file::kept_if_unread_too);
  return true;
}

void make_room_for_a_descriptor() {
  if (open_files().size() >= shared().most_open) close_one();
}

/// Descriptors that files leave to the rest of the process once it has run out: as many as a pipe
/// takes, and a message catalogue or a script needs one.
constexpr size_t descriptors_left_over = 2;

/// The process may run out of descriptors before the files reach their number, when it holds
/// others or is allowed few: then the files give theirs up, the least recently used first, and
/// then the threads that read ahead, until the open succeeds or none is left to give.
unique_fd open_making_room(const std::string &path, int flags, mode_t mode) {
  for (;;) {
    unique_fd fd(open(path.c_str(), flags, mode));
    if (fd || (errno != EMFILE && errno != ENFILE)) return fd;
    const int error = errno;
    // From now on the files hold fewer, so that what else the process opens finds some free.
    const size_t held = open_files().size();
    shared().most_open =
        std::max<size_t>(held > descriptors_left_over ? held - descriptors_left_over : 1, 1);
    bool freed = false;
    while (open_files().size() >= shared().most_open && close_one()) freed = true;
    if (!freed && !quv_read_ahead_give_up_descriptors()) {
      errno = error;
      return fd;
    }
  }
}

}  // namespace

ufile_ptr quv_file_size_limit() {
  static const ufile_ptr limit = [] {
    struct rlimit limits;
    if (getrlimit(RLIMIT_FSIZE, &limits) != 0 || limits.rlim_cur == RLIM_INFINITY)
      return std::numeric_limits<ufile_ptr>::max();
    return static_cast<ufile_ptr>(limits.rlim_cur);
  }();
  return limit;
}

std::shared_ptr<quv_iovec> quv_open_file_stream(const std::string &path, int flags,
                                                quv_direction direction) {
  std::unique_ptr<cached_file> &left = shared().last_closed;
  // A file that this process writes may change within the resolution of its times.
  if (direction != read_direction) {
    note_file_rewritten(path);
    if (left && left->path() == path) left.reset();
  }
  if (left && direction == read_direction && flags == O_RDONLY && left->path() == path) {
    std::unique_ptr<cached_file> closed = std::move(left);
    if (closed->is_current()) {
      closed->take_up();
      return std::shared_ptr<cached_file>(std::move(closed));
    }
  }
  if (direction == read_direction && flags == O_RDONLY) {
    if (std::optional<quv_file_read_ahead> read = quv_take_read_ahead(path)) {
      if (std::shared_ptr<cached_file> file = cached_file::from_read_ahead(path, std::move(*read)))
        return file;
    }
  }
  make_room_for_a_descriptor();
  unique_fd fd = open_making_room(path, flags | O_CLOEXEC, new_file_mode);
  if (!fd) {
    quv_set_error(quv_error_system_call);
    return nullptr;
  }
  return std::allocate_shared<cached_file>(fixed_room_allocator<cached_file>(), path, std::move(fd),
                                           direction, true);
}

std::shared_ptr<quv_iovec> quv_adopt_file_stream(const std::string &path, unique_fd fd,
                                                 quv_direction direction) {
  make_room_for_a_descriptor();
  return std::allocate_shared<cached_file>(fixed_room_allocator<cached_file>(), path, std::move(fd),
                                           direction, false);
}

bool quv_cache_give_up_a_descriptor() {
  return close_one() || quv_read_ahead_give_up_descriptors();
}

bool quv_cache_close(quv *file) { return !file->iovec || file->iovec->suspend(); }

bool quv_cache_close_all() {
  bool all_closed = true;
  // The most recently used first.
  while (!open_files().empty()) {
    cached_file *latest = *std::ranges::max_element(open_files(), {}, &cached_file::last_use);
    all_closed &= latest->suspend();
  }
  return all_closed;
}
