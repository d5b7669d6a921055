/*
 * Opens, creates, converts and closes handles, and supplies the memory they live in. An opener
 * finds the vector, sets the name and direction, then attaches a stream; if either half fails, the
 * answer is null. Output to a path goes to a replacement file beside it where one can be made, and
 * that file gets the real name only once its stream has closed without error. Closing an output
 * therefore has a fixed order: contents, the vector's cleanup, stream, name, permissions.
 */
#include "quv/core/handle.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <new>

#include "pallum/checkers.h"
#ifdef PALLUM_ADDRESS_CHECKER
#include <sanitizer/asan_interface.h>
#endif
#if __has_include(<valgrind/memcheck.h>)
#include <valgrind/memcheck.h>
#define QUV_MEMORY_CHECKER 1
#endif

#include "pallum/files.h"
#include "quv/archive/archive_data.h"
#include "quv/core/arch.h"
#include "quv/core/section_index.h"
#include "quv/core/streams.h"
#include "quv/core/target.h"

namespace {

unsigned next_handle_id = 0;

/// A handle with a name, a vector and a direction, but no bytes yet; null for a bad target.
std::unique_ptr<quv> new_handle(std::string_view filename, const char *target,
                                quv_direction direction) {
  std::unique_ptr<quv> file = _quv_new_quv();
  if (quv_find_target(target, file.get()) == nullptr) return nullptr;
  quv_set_filename(file.get(), filename);
  file->direction = direction;
  return file;
}

// Both parts are taken by value, so when one is missing the other is released here, and openers
// need no check between the two. On success the caller owns the handle.
quv *with_stream(std::unique_ptr<quv> file, std::shared_ptr<quv_iovec> stream) {
  if (!file || !stream) return nullptr;
  file->iovec = std::move(stream);
  return file.release();
}

quv_direction direction_of_mode(std::string_view mode) {
  if (mode.find('+') != std::string_view::npos) return both_direction;
  return mode.starts_with('r') ? read_direction : write_direction;
}

// "r" gives O_RDONLY, "r+" gives O_RDWR, and "w" gives O_RDWR | O_CREAT | O_TRUNC: an output is
// opened for reading as well.
int open_flags_of_mode(std::string_view mode) {
  const int access = direction_of_mode(mode) == read_direction ? O_RDONLY : O_RDWR;
  if (mode.starts_with('r')) return access;
  return access | O_CREAT | (mode.starts_with('w') ? O_TRUNC : 0);
}

/// Adds execute permission for everyone whom the umask allows it.
void make_executable(const char *path) {
  struct stat status;
  if (stat(path, &status) != 0 || !S_ISREG(status.st_mode)) return;
  // The mask can be read only by setting it, so it is put back at once. With mask 022, mode 0644
  // becomes 0755; with 077 it becomes 0744. ACCESSPERMS strips the file type from st_mode.
  const mode_t mask = umask(0);
  umask(mask);
  chmod(path, (status.st_mode | ((S_IXUSR | S_IXGRP | S_IXOTH) & ~mask)) & ACCESSPERMS);
}

/// Members leave the stream, which is their archive's, open.
bool close_stream_of(quv *file) {
  const std::shared_ptr<quv_iovec> stream = std::move(file->iovec);
  return !stream || file->my_archive != nullptr || stream->close();
}

bool finish_file(quv *file) {
  if (!close_stream_of(file)) {
    file->unfinished.reset();  // What was lost in writing never takes the output's name.
    return false;
  }
  // Renaming waits for a successful close, so a failed write leaves the old file under its name.
  // The permissions come later still, because filename must already name the new file.
  if (file->unfinished && !put_replacement(std::move(file->unfinished), file->filename)) {
    return quv_fail(quv_error_system_call);
  }
  if (file->direction == write_direction && (file->flags & (EXEC_P | DYNAMIC)) != 0 &&
      (file->flags & QUV_IN_MEMORY) == 0) {
    make_executable(file->filename);
  }
  return true;
}

bool write_contents(quv *file) { return file->xvec->_quv_write_contents[file->format](file); }

fixed_room &room_for_handles() {
  // Never deleted, so a handle destroyed during program exit still has a room to return its slot
  // to.
  static auto *room = new fixed_room(sizeof(quv), alignof(quv));
  return *room;
}

}  // namespace

// A closed slot stays out of bounds for the address checker and the memory checker until it is
// taken again, as a freed object of the general allocator would.
namespace {
void poison([[maybe_unused]] void *place, [[maybe_unused]] size_t size) {
#ifdef PALLUM_ADDRESS_CHECKER
  __asan_poison_memory_region(place, size);
#endif
#ifdef QUV_MEMORY_CHECKER
  VALGRIND_MAKE_MEM_NOACCESS(place, size);
#endif
}
void unpoison([[maybe_unused]] void *place, [[maybe_unused]] size_t size) {
#ifdef PALLUM_ADDRESS_CHECKER
  __asan_unpoison_memory_region(place, size);
#endif
#ifdef QUV_MEMORY_CHECKER
  // Defined, not merely accessible, because take() next reads the free-list link out of the slot;
  // forget_contents then marks the whole slot undefined.
  VALGRIND_MAKE_MEM_DEFINED(place, size);
#endif
}
/// A slot taken again holds nothing its new object may read before writing, as the general
/// allocator's fresh memory does not.
void forget_contents([[maybe_unused]] void *place, [[maybe_unused]] size_t size) {
#ifdef QUV_MEMORY_CHECKER
  VALGRIND_MAKE_MEM_UNDEFINED(place, size);
#endif
}
}  // namespace

// A free slot stores the link to the next one, so it must hold and align a pointer. With 8-byte
// pointers, size 20 and alignment 4 give alignment 8 and slots of (20 + 7) / 8 * 8 = 24 bytes.
// slot_size_ is computed from alignment_, which must therefore be declared before it in the class.
fixed_room::fixed_room(size_t size, size_t alignment)
    : alignment_(std::max(alignment, alignof(void *))),
      slot_size_((std::max(size, sizeof(void *)) + alignment_ - 1) / alignment_ * alignment_) {}

fixed_room::~fixed_room() {
  for (std::byte *block : blocks_) {
    unpoison(block, block_size());
    ::operator delete(block, std::align_val_t(alignment_));
  }
}

void *fixed_room::take() {
  const std::lock_guard hold(lock_);
  // The slot given back latest is reused first. Its link can be read only after unpoisoning, and
  // must be read before the contents are forgotten.
  if (free_ != nullptr) {
    void *place = free_;
    unpoison(place, slot_size_);
    free_ = *static_cast<void **>(place);
    forget_contents(place, slot_size_);
    return place;
  }
  if (blocks_.empty() || used_in_block_ == slots_a_block) {
    blocks_.emplace_back(
        static_cast<std::byte *>(::operator new(block_size(), std::align_val_t(alignment_))));
    used_in_block_ = 0;
  }
  return blocks_.back() + slot_size_ * used_in_block_++;
}

// The object must already be destroyed, since the link overwrites its first bytes. Poisoning comes
// last because it bars that write.
void fixed_room::give_back(void *place) {
  const std::lock_guard hold(lock_);
  *static_cast<void **>(place) = free_;
  free_ = place;
  poison(place, slot_size_);
}

quv::quv() : id(next_handle_id++), arch_info(&quv_default_arch_struct) {}

// A larger derived class also comes through here and goes to the general allocator. operator
// delete makes the same size test, so memory returns to where it came from.
void *quv::operator new(size_t size) {
  return size == sizeof(quv) ? room_for_handles().take() : ::operator new(size);
}

void quv::operator delete(void *place, size_t size) noexcept {
  if (size == sizeof(quv)) {
    room_for_handles().give_back(place);
  } else {
    ::operator delete(place);
  }
}

quv::~quv() {
  tdata.reset();
  _quv_forget_archive_member(this);
}

std::unique_ptr<quv> _quv_new_quv() { return std::make_unique<quv>(); }

std::unique_ptr<quv> _quv_new_quv_contained_in(quv *archive) {
  std::unique_ptr<quv> member = _quv_new_quv();
  member->xvec = archive->xvec;
  member->iovec = archive->iovec;
  // This is the outermost archive: for C inside B inside A, B already points to A, so C does too.
  // Being non-null, it also keeps close_stream_of from closing the shared stream.
  member->my_archive = archive->my_archive != nullptr ? archive->my_archive : archive;
  member->direction = read_direction;
  member->target_defaulted = archive->target_defaulted;
  return member;
}

void quv_set_filename(quv *file, std::string_view name) {
  file->filename_storage.assign(name);
  file->filename = file->filename_storage.c_str();
  // Dropped last, because name may be a view of the old name that this owner keeps alive.
  file->filename_owner.reset();
}

quv *quv_fopen(std::string_view filename, const char *target, std::string_view mode, int fd) {
  unique_fd given(fd);
  const quv_direction direction = direction_of_mode(mode);
  // A link opens thousands of inputs, whose names are often long: the stream's copy of such a
  // name serves the handle too, kept alive with the handle even once the stream is closed. A
  // name that fits in a string's own room costs less to copy than to share.
  const bool shares_name = filename.size() > std::string().capacity();
  std::unique_ptr<quv> file = new_handle(shares_name ? "" : filename, target, direction);
  if (!file) return nullptr;
  std::string path(filename);
  quv_file_stream opened =
      given ? quv_adopt_file_stream(std::move(path), std::move(given), direction)
            : quv_open_file_stream(std::move(path), open_flags_of_mode(mode), direction);
  if (!opened.stream) return nullptr;
  if (shares_name) {
    file->filename = opened.name;
    // The aliasing constructor shares the stream's reference count but points to its name. It must
    // run before the stream is moved away below.
    file->filename_owner = std::shared_ptr<const char>(opened.stream, opened.name);
  }
  return with_stream(std::move(file), std::move(opened.stream));
}

quv *quv_openr(std::string_view filename, const char *target) {
  return quv_fopen(filename, target, "r", -1);
}

quv *quv_fdopenr(std::string_view filename, const char *target, int fd) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags == -1) {
    quv_set_error(quv_error_system_call);
    return nullptr;
  }
  return quv_fopen(filename, target, (flags & O_ACCMODE) == O_RDONLY ? "r" : "r+", fd);
}

quv *quv_openstreamr(std::string_view filename, const char *target, FILE *stream) {
  return with_stream(new_handle(filename, target, read_direction),
                     quv_adopt_stdio_stream(unique_stream(stream)));
}

quv *quv_openr_iovec(std::string_view filename, const char *target,
                     std::unique_ptr<quv_iovec> source) {
  std::unique_ptr<quv> file = new_handle(filename, target, read_direction);
  // with_stream would only destroy the source, so its close() is called here.
  if (!file && source) source->close();
  return with_stream(std::move(file), std::move(source));
}

quv *quv_openr_memory(std::string_view filename, const char *target, std::vector<quv_byte> bytes) {
  quv *file = with_stream(new_handle(filename, target, read_direction),
                          quv_memory_stream(std::move(bytes)));
  if (file != nullptr) file->flags |= QUV_IN_MEMORY;
  return file;
}

namespace {

quv *open_for_writing(std::string_view filename, const char *target, bool may_write_in_place) {
  std::unique_ptr<quv> file = new_handle(filename, target, write_direction);
  if (!file) return nullptr;

  std::string path(filename);
  if (std::unique_ptr<unfinished_file> beside = make_replacement(path)) {
    std::shared_ptr<quv_iovec> stream =
        quv_open_file_stream(std::string(beside->path()), O_RDWR | O_TRUNC, write_direction).stream;
    // Handed over before the stream is checked: if opening failed, with_stream drops the handle
    // and the unfinished file with it.
    file->unfinished = std::move(beside);
    return with_stream(std::move(file), std::move(stream));
  }
  if (!may_write_in_place) {
    quv_set_error(quv_error_system_call);
    return nullptr;
  }
  // A new inode leaves a running program's file intact. An empty file is kept, since it may be
  // a temporary one that was created safely.
  note_file_rewritten(path);
  struct stat status;
  if (stat(path.c_str(), &status) == 0 && status.st_size != 0) unlink_if_ordinary(path);
  return with_stream(
      std::move(file),
      quv_open_file_stream(std::move(path), O_RDWR | O_CREAT | O_TRUNC, write_direction).stream);
}

}  // namespace

quv *quv_openw(std::string_view filename, const char *target) {
  return open_for_writing(filename, target, true);
}

quv *quv_openw_beside(std::string_view filename, const char *target) {
  return open_for_writing(filename, target, false);
}

quv *quv_create(std::string_view filename, const quv *model) {
  quv *file = _quv_new_quv().release();
  quv_set_filename(file, filename);
  file->xvec = model->xvec;
  quv_set_format(file, quv_object);
  return file;
}

bool quv_make_writable(quv *file) {
  if (file->direction != no_direction) return quv_fail(quv_error_invalid_operation);
  file->iovec = quv_memory_stream({});
  file->flags |= QUV_IN_MEMORY;
  file->direction = write_direction;
  file->where = 0;
  return true;
}

// Turns an in-memory output into an input over the same bytes. The contents are written while the
// sections and symbols still exist; _quv_free_cached_info then discards those but leaves the
// stream.
bool quv_make_readable(quv *file) {
  if (file->direction != write_direction || (file->flags & QUV_IN_MEMORY) == 0) {
    return quv_fail(quv_error_invalid_operation);
  }
  if (!write_contents(file) || !file->xvec->_close_and_cleanup(file)) return false;
  _quv_free_cached_info(file);
  file->where = 0;
  file->output_has_begun = false;
  file->mtime_set = false;
  file->target_defaulted = true;
  file->direction = read_direction;
  // Needs the read direction and the quv_unknown format set above. The result is not passed on:
  // the answer is true even if the bytes are not recognised, and the format then stays
  // quv_unknown.
  quv_check_format(file, quv_object);
  return true;
}

// An input handle is deleted whatever happens. An output handle is deleted only on success; after
// a failure it still belongs to the caller, possibly with its stream already closed.
bool quv_close(quv *file) {
  const bool is_output = quv_write_p(file);
  if (is_output && !write_contents(file)) return false;
  const bool closed = file->xvec->_close_and_cleanup(file) && finish_file(file);
  if (closed || !is_output) delete file;
  return closed;
}

// Writes no contents and skips the vector's cleanup, so the bytes must already be in the stream.
// The handle is deleted even on failure.
bool quv_close_all_done(quv *file) {
  const std::unique_ptr<quv> owner(file);
  return finish_file(file);
}

void quv_closer::operator()(quv *file) const {
  // An output is abandoned: its contents are not written and its replacement file is not given the
  // final name.
  if (!quv_write_p(file)) file->xvec->_close_and_cleanup(file);
  close_stream_of(file);
  delete file;
}

bool _quv_free_cached_info(quv *file) {
  file->tdata.reset();
  quv_section_list_clear(file);
  file->outsymbols = nullptr;
  file->symcount = 0;
  file->dynsymcount = 0;
  file->usrdata = nullptr;
  // This bit describes the stream, which stays, so it alone survives.
  file->flags &= QUV_IN_MEMORY;
  file->arch_info = &quv_default_arch_struct;
  file->format = quv_unknown;
  file->memory.clear();
  return true;
}
