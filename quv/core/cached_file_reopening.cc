// Opening the cache's files, sharing out descriptors, and opening a file again by name, which
// must lead to the file first read.

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "pallum/process.h"
#include "quv/core/cached_file.h"
#include "quv/core/error.h"
#include "quv/core/intl.h"
#include "quv/core/streams.h"

namespace file_cache {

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

cached_file::cached_file(std::string &&path, unique_fd fd, quv_direction direction, bool cacheable)
    : path_(std::move(path)), direction_(direction), cacheable_(cacheable) {
  take_descriptor(std::move(fd));
}

cached_file::~cached_file() {
  if (!left_behind_) {
    if (std::unique_ptr<cached_file> left = leave_contents()) {
      left->left_behind_ = true;
      std::swap(shared().last_closed, left);
    }
  }
  release_descriptor(kept_as_read);
  drop_kept_contents();
}

std::shared_ptr<cached_file> cached_file::from_read_ahead(std::string &&path,
                                                          quv_file_read_ahead &&read) {
  const struct stat &status = read.status;
  if (file_rewritten_since(status.st_dev, status.st_ino, read.rewrites)) return nullptr;
  if (read.size + 1 >= window_size || kept_bytes() + read.size > kept_bytes_limit) return nullptr;
  auto file = std::allocate_shared<cached_file>(fixed_room_allocator<cached_file>(),
                                                std::move(path), unique_fd(), read_direction, true);
  file->window_ = window_bytes(read.bytes.release(), window_release{.read_ahead = true});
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

std::unique_ptr<cached_file> cached_file::leave_contents() {
  release_descriptor(kept_as_read);
  if (!kept_whole_ || has_gaps() || !status_ || write_error_ != 0) return nullptr;
  auto left = std::make_unique<cached_file>(std::string(path_), unique_fd(), direction_, true);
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

bool cached_file::is_current() const {
  struct stat now;
  if (!kept_whole_ || !status_ || ::stat(path_.c_str(), &now) != 0) return false;
  const file_status &then = *status_;
  if (file_rewritten_since(then.device, then.inode, rewrites_when_read_)) return false;
  return then.still_describes(now);
}

bool cached_file::stat(struct stat &status) {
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

bool cached_file::suspend() {
  release_descriptor(kept_as_read);
  return nothing_was_lost();
}

void cached_file::release_descriptor(keeping keep) {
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

void cached_file::take_descriptor(unique_fd fd) {
  if (!fd) return;
  fd_ = std::move(fd);
  open_files().push_back(this);
  last_use_ = ++shared().uses;
}

bool cached_file::use() {
  if (changed_) return fail_as_changed();
  if (!fd_) return reopen();
  last_use_ = ++shared().uses;
  return true;
}

bool cached_file::reopen() {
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

bool cached_file::is_the_file_read(int fd) {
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

bool cached_file::fail_as_changed() {
  errno = ESTALE;
  return quv_fail(quv_error_system_call);
}

void cached_file::remember_identity() {
  if (const file_status *read = read_as(); read != nullptr || status_) {
    identity_ =
        std::make_unique<file_identity>(file_identity::of(read != nullptr ? *read : *status_));
  } else if (struct stat status; fstat(fd_.get(), &status) == 0) {
    identity_ = std::make_unique<file_identity>(file_identity::of(file_status::of(status)));
  }
}

void cached_file::date_first_window() {
  if (std::exchange(dated_ahead_, false)) return;
  rewrites_when_read_ = file_rewrites();
  struct stat status;
  if (fstat(fd_.get(), &status) == 0) {
    read_as_.set(file_status::of(status));
  } else {
    read_as_.reset();
  }
}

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

}  // namespace file_cache

using namespace file_cache;

ufile_ptr quv_file_size_limit() {
  static const ufile_ptr limit = [] {
    struct rlimit limits;
    if (getrlimit(RLIMIT_FSIZE, &limits) != 0 || limits.rlim_cur == RLIM_INFINITY)
      return std::numeric_limits<ufile_ptr>::max();
    return static_cast<ufile_ptr>(limits.rlim_cur);
  }();
  return limit;
}

namespace {

quv_file_stream named_by(std::shared_ptr<cached_file> file) {
  const char *name = file ? file->path().c_str() : nullptr;
  return {.stream = std::move(file), .name = name};
}

}  // namespace

quv_file_stream quv_open_file_stream(std::string &&path, int flags, quv_direction direction) {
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
      return named_by(std::move(closed));
    }
  }
  if (direction == read_direction && flags == O_RDONLY) {
    if (std::optional<quv_file_read_ahead> read = quv_take_read_ahead(path)) {
      // The path is taken only by a file that is made.
      if (std::shared_ptr<cached_file> file =
              cached_file::from_read_ahead(std::move(path), std::move(*read)))
        return named_by(std::move(file));
    }
  }
  make_room_for_a_descriptor();
  unique_fd fd = open_making_room(path, flags | O_CLOEXEC, new_file_mode);
  if (!fd) {
    quv_set_error(quv_error_system_call);
    return {};
  }
  return named_by(std::allocate_shared<cached_file>(
      fixed_room_allocator<cached_file>(), std::move(path), std::move(fd), direction, true));
}

quv_file_stream quv_adopt_file_stream(std::string &&path, unique_fd fd, quv_direction direction) {
  make_room_for_a_descriptor();
  return named_by(std::allocate_shared<cached_file>(
      fixed_room_allocator<cached_file>(), std::move(path), std::move(fd), direction, false));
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
