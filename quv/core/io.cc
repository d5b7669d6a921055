#include "quv/core/io.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "pallum/bytes.h"
#include "quv/archive/member_header.h"
#include "quv/core/error.h"
#include "quv/core/handle.h"

namespace {

constexpr ufile_ptr largest_offset = std::numeric_limits<file_ptr>::max();

/// How far the handle may read: to the end of an archive member, else as far as the file goes.
ufile_ptr read_limit(const quv *file) {
  const bool is_member = file->my_archive != nullptr && file->arelt_data;
  return is_member ? file->arelt_data->content_size : largest_offset;
}

/// The bytes from `origin` to the end of the file or member, given the file's size.
ufile_ptr size_within(const quv *file, ufile_ptr whole) {
  return std::min(whole - std::min(whole, file->origin), read_limit(file));
}

std::optional<ufile_ptr> known_size(quv *file) {
  if (!file->iovec) return 0;
  const std::optional<ufile_ptr> whole = file->iovec->size();
  if (!whole) return std::nullopt;
  return size_within(file, *whole);
}

/// Whether a read of `size` bytes, at least one, at `position` stays within what the handle may
/// read: its member's bytes, or else its stream's.
bool inside(const quv *file, file_ptr position, quv_size_type size) {
  return size != 0 && file->iovec && range_fits(position, size, read_limit(file));
}

/// The bytes at `position` where the stream holds them, inside the file or member; these need
/// not be looked for in the file. A stream that holds all its bytes is not asked.
std::optional<byte_span> held_at(quv *file, file_ptr position, quv_size_type size,
                                 bool ask_stream = true) {
  if (!inside(file, position, size)) return std::nullopt;
  const ufile_ptr offset = file->origin + position;
  const byte_span whole = file->iovec->held_whole();
  if (range_fits(offset, size, whole.size())) return whole.subspan(offset, size);
  const byte_span later = file->iovec->held_later();
  if (!later.empty()) {
    const ufile_ptr start = file->iovec->held_later_start();
    if (offset >= start && range_fits(offset - start, size, later.size())) {
      return later.subspan(offset - start, size);
    }
  } else if (!whole.empty()) {
    return std::nullopt;
  }
  if (!ask_stream) return std::nullopt;
  return file->iovec->held_bytes(offset, size);
}

/// The largest buffer that bytes read at once leave for the next such read.
constexpr size_t largest_spare_buffer = 64 * 1024;

/// Bytes read at once are mostly let go before the next are read, so one buffer serves them all.
struct spare_buffer {
  std::unique_ptr<quv_byte[]> data;
  size_t capacity = 0;
};

spare_buffer &spare() {
  static auto *buffer = new spare_buffer;
  return *buffer;
}

/// For a stream that cannot tell its size: whether there is a byte at `position`, none, or the
/// stream failed, with its error set.
enum class reach { byte, end, failed };
reach reaches(quv *file, ufile_ptr position) {
  if (position >= read_limit(file)) return reach::end;
  quv_byte byte;
  const file_ptr count = file->iovec->read({&byte, 1}, file->origin + position);
  return count > 0 ? reach::byte : count == 0 ? reach::end : reach::failed;
}

}  // namespace

quv_size_type quv_bread(void *buffer, quv_size_type size, quv *file) {
  const ufile_ptr limit = file->iovec ? read_limit(file) : 0;
  const quv_size_type available = std::min(size, limit - std::min(limit, file->where));
  const mutable_byte_span destination(static_cast<quv_byte *>(buffer), available);
  quv_size_type done = 0;
  while (done < available) {
    const file_ptr count = file->iovec->read(destination.subspan(done), file->origin + file->where);
    if (count < 0) return done;
    if (count == 0) break;
    done += count;
    file->where += count;
  }
  if (done < size) quv_set_error(quv_error_file_truncated);
  return done;
}

quv_size_type quv_bwrite(const void *buffer, quv_size_type size, quv *file) {
  return quv_write(file, {static_cast<const quv_byte *>(buffer), size}) ? size : 0;
}

int quv_seek(quv *file, file_ptr position, int whence) {
  quv_assert(whence == SEEK_SET || whence == SEEK_CUR);
  const ufile_ptr target = (whence == SEEK_CUR ? file->where : 0) + position;
  const bool fixed_buffer = (file->flags & QUV_IN_MEMORY) != 0 && !quv_write_p(file);
  if (target > (fixed_buffer ? quv_get_size(file) : largest_offset)) {
    if (fixed_buffer) file->where = quv_get_size(file);
    quv_set_error(quv_error_file_truncated);
    return -1;
  }
  file->where = target;
  return 0;
}

file_ptr quv_tell(const quv *file) { return file->where; }

bool quv_read(quv *file, mutable_byte_span buffer) {
  return quv_bread(buffer.data(), buffer.size(), file) == buffer.size();
}

bool quv_read_at(quv *file, file_ptr position, mutable_byte_span buffer) {
  if (const std::optional<byte_span> held = held_at(file, position, buffer.size(), false)) {
    std::memcpy(buffer.data(), held->data(), buffer.size());
    file->where = position + buffer.size();
    return true;
  }
  if (inside(file, position, buffer.size()) &&
      file->iovec->copy_held_bytes(buffer, file->origin + position)) {
    file->where = position + buffer.size();
    return true;
  }
  return quv_seek(file, position, SEEK_SET) == 0 && quv_read(file, buffer);
}

bool quv_write(quv *file, byte_span bytes) {
  if (bytes.empty()) return true;
  if (!file->iovec) return quv_fail(quv_error_invalid_operation);
  if (!file->iovec->write(bytes, file->origin + file->where)) return false;
  file->where += bytes.size();
  return true;
}

bool quv_write(quv *file, std::string_view text) { return quv_write(file, bytes_of(text)); }

bool quv_write_at(quv *file, file_ptr position, byte_span bytes) {
  return quv_seek(file, position, SEEK_SET) == 0 && quv_write(file, bytes);
}

bool quv_write_bigendian_4byte_int(quv *file, uint32_t value) {
  quv_byte bytes[sizeof value];
  store<uint32_t>(bytes, value, byte_order::big);
  return quv_write(file, bytes);
}

namespace {

/// `quv_file_holds` for a stream that must be asked for its size, or cannot tell it.
[[gnu::noinline]] bool file_holds_by_asking(quv *file, file_ptr position, quv_size_type size) {
  if (!file->iovec) return quv_fail(quv_error_file_truncated);
  const std::optional<ufile_ptr> whole = file->iovec->size();
  const ufile_ptr limit = whole ? size_within(file, *whole) : largest_offset;
  if (!range_fits(position, size, limit)) return quv_fail(quv_error_file_truncated);
  if (whole) return true;
  // A stream that could not be read keeps its own error: it is not the file's end.
  switch (reaches(file, position + size - 1)) {
  case reach::byte: return true;
  case reach::failed: return false;
  case reach::end: break;
  }
  return quv_fail(quv_error_file_truncated);
}

}  // namespace

bool quv_file_holds_slowly(quv *file, file_ptr position, quv_size_type size) {
  if (size == 0) return true;
  // Asked before every table is read: a size the stream keeps is taken without a call.
  const quv_iovec *stream = file->iovec.get();
  if (stream != nullptr) [[likely]] {
    if (const std::optional<ufile_ptr> whole = stream->size_known()) [[likely]] {
      if (range_fits(position, size, size_within(file, *whole))) return true;
      return quv_fail(quv_error_file_truncated);
    }
  }
  return file_holds_by_asking(file, position, size);
}

namespace {

/// `quv_held_bytes` where neither of its quick answers serves.
[[gnu::noinline]] std::optional<byte_span> held_bytes_generally(quv *file, file_ptr position,
                                                                quv_size_type size) {
  const std::optional<byte_span> held = held_at(file, position, size);
  if (held) file->where = position + size;
  return held;
}

}  // namespace

std::optional<byte_span> quv_held_bytes_slowly(quv *file, file_ptr position, quv_size_type size) {
  // Asked for every table of an archive member: one whose stream holds its bytes where the
  // member starts, in a copy of its own or in the whole archive, is answered first.
  const quv_iovec *stream = file->iovec.get();
  if (stream != nullptr && file->my_archive != nullptr && file->arelt_data != nullptr &&
      size != 0 && range_fits(position, size, file->arelt_data->content_size)) [[likely]] {
    const ufile_ptr offset = file->origin + position;
    const byte_span later = stream->held_later();
    const ufile_ptr later_start = stream->held_later_start();
    if (offset >= later_start && range_fits(offset - later_start, size, later.size())) {
      file->where = position + size;
      return later.subspan(offset - later_start, size);
    }
  }
  return held_bytes_generally(file, position, size);
}

std::optional<byte_vector> quv_read_bytes(quv *file, file_ptr position, quv_size_type size) {
  if (!quv_file_holds(file, position, size)) return std::nullopt;
  byte_vector bytes(size);
  if (!quv_read_at(file, position, bytes)) return std::nullopt;
  return bytes;
}

quv_transient_bytes::quv_transient_bytes(size_t size) {
  spare_buffer &left = spare();
  if (left.data && left.capacity >= size) {
    data_ = std::move(left.data);
    capacity_ = std::exchange(left.capacity, 0);
  } else {
    data_ = std::make_unique_for_overwrite<quv_byte[]>(size);
    capacity_ = size;
  }
  bytes_ = byte_span(data_.get(), size);
}

void quv_transient_bytes::leave_buffer() {
  spare_buffer &left = spare();
  if (capacity_ <= largest_spare_buffer && capacity_ > left.capacity) {
    left.data = std::move(data_);
    left.capacity = capacity_;
  }
}

std::optional<quv_transient_bytes> quv_read_transient_bytes(quv *file, file_ptr position,
                                                            quv_size_type size) {
  if (const std::optional<byte_span> held = held_at(file, position, size)) {
    file->where = position + size;
    return quv_transient_bytes(*held);
  }
  if (!quv_file_holds(file, position, size)) return std::nullopt;
  quv_transient_bytes read(size);
  if (!quv_read_at(file, position, read.buffer())) return std::nullopt;
  return read;
}

std::optional<mutable_byte_span> quv_read_into_pool(quv *file, file_ptr position,
                                                    quv_size_type size) {
  const std::optional<byte_span> held = held_at(file, position, size);
  if (!held && !quv_file_holds(file, position, size)) return std::nullopt;
  auto *memory = static_cast<quv_byte *>(file->memory.allocate(size + 1));
  memory[size] = 0;
  const mutable_byte_span bytes(memory, size);
  if (held) {
    std::memcpy(memory, held->data(), size);
    file->where = position + size;
  } else if (!quv_read_at(file, position, bytes)) {
    return std::nullopt;
  }
  return bytes;
}

void quv_give_up_held_bytes(quv *file, std::span<const quv_byte_range> gone,
                            std::span<const quv_byte_range> lent) {
  if (file->iovec && file->my_archive == nullptr && file->origin == 0) {
    file->iovec->give_up_held_ranges(gone, lent);
  }
}

void quv_end_loan_of_held_bytes(quv *file) {
  if (file->iovec && file->my_archive == nullptr && file->origin == 0) file->iovec->end_loan();
}

bool quv_flush(quv *file) { return !file->iovec || file->iovec->flush(); }

void quv_gather_scattered_writes(quv *file) {
  if (file->iovec) file->iovec->gather_scattered_writes();
}

bool quv_send_scattered_writes(quv *file) {
  return !file->iovec || file->iovec->send_scattered_writes();
}

std::optional<struct stat> quv_stat(quv *file) {
  struct stat status = {};
  if (!file->iovec) {
    quv_set_error(quv_error_invalid_operation);
    return std::nullopt;
  }
  if (!file->iovec->stat(status)) return std::nullopt;
  return status;
}

long quv_get_mtime(quv *file) {
  if (!file->mtime_set) {
    const std::optional<struct stat> status = quv_stat(file);
    file->mtime = status ? status->st_mtime : 0;
  }
  return file->mtime;
}

ufile_ptr quv_get_size(quv *file) { return known_size(file).value_or(0); }

void *quv_mmap(quv *file, void *address, size_t length, int protection, int flags,
               file_ptr offset) {
  return file->iovec ? file->iovec->map(address, length, protection, flags, offset) : MAP_FAILED;
}
