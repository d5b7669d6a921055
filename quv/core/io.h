// Reading and writing the bytes of a handle.
//
// A handle keeps its own position and asks its `quv_iovec` for bytes by absolute offset, so seeking
// costs nothing and an archive shares one stream with its members. A member sees only its own
// bytes. Files opened by name are buffered, and at most ten of them hold a descriptor at a time:
// the least recently used is closed, and reopened when it is next needed.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "pallum/bytes.h"
#include "quv/core/handle.h"
#include "quv/core/types.h"

/// A run of a stream's bytes. (Left unset when made without values, for tables of them that are
/// filled as they are used.)
struct quv_byte_range {
  ufile_ptr offset;
  size_t size;
};

/// Where a handle's bytes come from. A failing operation sets the library's error.
class quv_iovec {
public:
  virtual ~quv_iovec() = default;

  /// The number of bytes read, 0 at the end, or -1. A short count is asked again for the rest.
  virtual file_ptr read(std::span<quv_byte> buffer, ufile_ptr offset) = 0;
  virtual bool write(std::span<const quv_byte> bytes, ufile_ptr offset);
  virtual bool flush() { return true; }

  /// Lets the writes that go to several places in turn wait together, until the file is flushed
  /// or closed. Until asked, a write anywhere but where the waiting bytes end sends them first, so
  /// that a write that fails is noticed where it would be without buffering, or soon after.
  virtual void gather_scattered_writes() {}

  /// Sends what was gathered, but for the bytes written since the last write elsewhere.
  virtual bool send_scattered_writes() { return flush(); }

  /// Fills in what is known of a zeroed record.
  virtual bool stat(struct stat &) { return true; }

  /// The number of bytes, or nothing when it is unknown. By default what `stat` says, unless 0.
  virtual std::optional<ufile_ptr> size();

  /// The bytes at `offset` where the stream already holds them in memory and keeps them there,
  /// unchanged, until it is written or closed; nothing where they would have to be read.
  virtual std::optional<byte_span> held_bytes(ufile_ptr, size_t) { return std::nullopt; }

  /// Whether bytes that `held_bytes` answered are only lent: they go when the loan of given-up
  /// bytes ends (`quv_end_loan_of_held_bytes`), not when the stream is written or closed.
  virtual bool lends(byte_span) const { return false; }

  /// Copies the bytes at `offset` where the stream holds them already, as `read` would copy them;
  /// false, having done nothing, where it would have to read.
  virtual bool copy_held_bytes(std::span<quv_byte>, ufile_ptr) { return false; }

  /// Reads all of `buffer` at `offset` where that needs no descriptor to be opened again and no
  /// waiting writes to be sent; false where it would, or where the read fails or comes short.
  /// Whatever it answers, it reports nothing.
  virtual bool read_at_hand(std::span<quv_byte>, ufile_ptr) { return false; }

  /// Lets go of the bytes held in each of `gone`, which will not be wanted held again; they are
  /// read again from the file if they are asked for. Those of `lent` are held as before until
  /// `end_loan`, and then go too, where the stream was opened for tables read once (while the
  /// loan lasts, all the file's bytes are held); elsewhere they stay. Nothing of the stream may be
  /// lent out as `held_bytes` yet, since what is kept may move; what lies in `lent` may be lent out
  /// only until `end_loan`.
  virtual void give_up_held_ranges(std::span<const quv_byte_range> /*gone*/,
                                   std::span<const quv_byte_range> /*lent*/) {}

  /// Lets go of what `give_up_held_ranges` kept until now.
  virtual void end_loan() {}

  /// A mapping as from mmap, or MAP_FAILED.
  virtual void *map(void *address, size_t length, int protection, int flags, file_ptr offset);

  /// Gives up the descriptor if it can be had again by name.
  virtual bool suspend() { return true; }

  /// Called once, when the handle is closed.
  virtual bool close() { return true; }

  /// The number of bytes where the stream has learnt it and keeps it, as `size` would answer;
  /// otherwise nothing, and `size` must be asked.
  std::optional<ufile_ptr> size_known() const { return known_size_; }

  /// The stream's bytes from its start, where it holds them as `held_bytes` does; otherwise
  /// empty. When nothing is `held_later()`, these are all the bytes it holds.
  byte_span held_whole() const { return held_; }

  /// Bytes that the stream holds from `held_later_start()` on, after a gap or on their own, as
  /// `held_bytes` would lend them; empty when there are none. What is held neither here nor in
  /// `held_whole()` must be asked of `held_bytes`.
  byte_span held_later() const { return held_later_; }
  ufile_ptr held_later_start() const { return held_later_start_; }

  /// The whole of the stream's bytes, from its start, while some are lent and all that it keeps
  /// lies in the two places above; otherwise empty. What lies in neither of those is lent.
  byte_span held_on_loan() const { return on_loan_; }

protected:
  /// For a stream that keeps its size: set only to what `size` answers, and cleared whenever
  /// that may change.
  std::optional<ufile_ptr> known_size_;
  /// Set and cleared as `held_bytes` would see them.
  byte_span held_;
  byte_span held_later_;
  ufile_ptr held_later_start_ = 0;
  byte_span on_loan_;
};

/// For bytes of a file that are read once and for all before any of its bytes are used where
/// they are held, as its table of section headers is: lets the stream give them up. Those of
/// `lent` are read once more, while the file is loaded, as its symbols and relocations are, and
/// go at `quv_end_loan_of_held_bytes`. An archive member shares its stream, and gives up nothing.
void quv_give_up_held_bytes(quv *file, std::span<const quv_byte_range> gone,
                            std::span<const quv_byte_range> lent = {});

/// Lets go of the bytes lent by `quv_give_up_held_bytes`: nothing of them that was lent out may
/// be used any more, and they are read again from the file if they are asked for.
void quv_end_loan_of_held_bytes(quv *file);

/// Reads at the handle's position and answers the count. Fewer bytes than asked for set the error:
/// `quv_error_file_truncated` at the end of the file or member.
quv_size_type quv_bread(void *buffer, quv_size_type size, quv *file);

/// Writes at the handle's position; answers `size`, or 0 on failure.
quv_size_type quv_bwrite(const void *buffer, quv_size_type size, quv *file);

/// `whence` is SEEK_SET or SEEK_CUR. Answers 0 on success.
int quv_seek(quv *file, file_ptr position, int whence);
file_ptr quv_tell(const quv *file);

// The same, as all-or-nothing transfers.
bool quv_read(quv *file, std::span<quv_byte> buffer);
bool quv_read_at(quv *file, file_ptr position, std::span<quv_byte> buffer);
bool quv_write(quv *file, std::span<const quv_byte> bytes);
bool quv_write(quv *file, std::string_view text);
bool quv_write_at(quv *file, file_ptr position, std::span<const quv_byte> bytes);
bool quv_write_bigendian_4byte_int(quv *file, uint32_t value);

// What the two below leave to be answered out of line.
bool quv_file_holds_slowly(quv *file, file_ptr position, quv_size_type size);
std::optional<byte_span> quv_held_bytes_slowly(quv *file, file_ptr position, quv_size_type size);

/// Whether the file has `size` bytes at `position`; sets `quv_error_file_truncated` if not, or
/// leaves the error of a stream that failed to be read. Ask before allocating for a size that came
/// from the file.
inline bool quv_file_holds(quv *file, file_ptr position, quv_size_type size) {
  // Asked before every table is read: a file of its own whose stream keeps its size is answered
  // here.
  const quv_iovec *stream = file->iovec.get();
  if (stream != nullptr && file->arelt_data == nullptr && file->origin == 0) {
    const std::optional<ufile_ptr> whole = stream->size_known();
    if (size == 0 || (whole && range_fits(position, size, *whole))) return true;
  }
  return quv_file_holds_slowly(file, position, size);
}

/// The bytes at `position` where the handle's stream holds them in memory, inside the file or
/// member, with the position moved past them as a read would move it; nothing, and no error, where
/// they would have to be read. They stay as they are until the handle is next written or closed,
/// or, where they were lent, until the loan ends.
inline std::optional<byte_span> quv_held_bytes(quv *file, file_ptr position, quv_size_type size) {
  // Asked for every table that is read: a file of its own whose stream holds the bytes in one of
  // its two places is answered here.
  const quv_iovec *stream = file->iovec.get();
  if (stream != nullptr && file->arelt_data == nullptr && file->origin == 0 && size != 0) {
    const ufile_ptr offset = position;
    const byte_span whole = stream->held_whole();
    const byte_span later = stream->held_later();
    const ufile_ptr later_start = stream->held_later_start();
    std::optional<byte_span> held;
    if (range_fits(offset, size, whole.size())) {
      held = whole.subspan(offset, size);
    } else if (offset >= later_start && range_fits(offset - later_start, size, later.size())) {
      held = later.subspan(offset - later_start, size);
    } else if (const byte_span lent = stream->held_on_loan();
               range_fits(offset, size, lent.size()) && offset >= whole.size() &&
               (offset + size <= later_start || offset - later_start >= later.size())) {
      held = lent.subspan(offset, size);  // touching nothing that is kept
    }
    if (held) {
      file->where = offset + size;
      return held;
    }
  }
  return quv_held_bytes_slowly(file, position, size);
}

/// The bytes that `quv_held_bytes` answers, where the stream keeps them for as long as the handle
/// is open; nothing (the position moved or not) where they are only lent, for a caller that holds
/// on to them.
inline std::optional<byte_span> quv_kept_bytes(quv *file, file_ptr position, quv_size_type size) {
  const std::optional<byte_span> held = quv_held_bytes(file, position, size);
  if (held && file->iovec != nullptr && file->iovec->lends(*held)) return std::nullopt;
  return held;
}

/// Checks with `quv_file_holds`, allocates and reads.
std::optional<std::vector<quv_byte>> quv_read_bytes(quv *file, file_ptr position,
                                                    quv_size_type size);

/// Bytes read into a buffer of their own, which was not cleared before they were read over it,
/// or seen where the handle's stream holds them already. Either way they are the caller's to look
/// at until the handle is next written or closed.
class quv_transient_bytes {
public:
  /// Takes up a buffer that an earlier one let go, if it is large enough.
  explicit quv_transient_bytes(size_t size);
  explicit quv_transient_bytes(byte_span held) : bytes_(held) {}
  quv_transient_bytes(quv_transient_bytes &&) = default;
  quv_transient_bytes &operator=(quv_transient_bytes &&) = delete;
  ~quv_transient_bytes() {
    if (data_) leave_buffer();
  }

  byte_span bytes() const { return bytes_; }
  /// Where bytes read are put; only for a buffer of their own.
  mutable_byte_span buffer() { return {data_.get(), bytes_.size()}; }

private:
  void leave_buffer();

  std::unique_ptr<quv_byte[]> data_;
  size_t capacity_ = 0;
  byte_span bytes_;
};

/// The same in such a buffer, for bytes that are taken in at once and then let go.
std::optional<quv_transient_bytes> quv_read_transient_bytes(quv *file, file_ptr position,
                                                            quv_size_type size);

/// The same into the handle's pool, with a NUL after the last byte.
std::optional<std::span<quv_byte>> quv_read_into_pool(quv *file, file_ptr position,
                                                      quv_size_type size);

bool quv_flush(quv *file);

/// The largest size a file may be written to, as this process was started with: bytes past it
/// raise its signal when they are written.
ufile_ptr quv_file_size_limit();

/// For an output written a piece at a time into many places at once, such as a linked image.
/// A failed write may then be noticed later than where it would be without gathering, unless the
/// writer calls `quv_send_scattered_writes` where it counts that part of its writing done.
void quv_gather_scattered_writes(quv *file);

/// Sends what the output gathered, as a file that gathers only one run would have sent it by now;
/// false, with the error set, if a write failed. The latest bytes wait, as they would there.
bool quv_send_scattered_writes(quv *file);

/// The status of the underlying file (for a member, the archive).
std::optional<struct stat> quv_stat(quv *file);

/// The modification time, or 0.
long quv_get_mtime(quv *file);

/// The size of the file or member, or 0 when it is unknown.
ufile_ptr quv_get_size(quv *file);

/// Maps part of the underlying file; MAP_FAILED when that cannot be done.
void *quv_mmap(quv *file, void *address, size_t length, int protection, int flags, file_ptr offset);

/// For a file opened other than through a handle, when the process has run out of descriptors:
/// gives one up, as opening a handle's file would. False when no handle's descriptor could go.
bool quv_cache_give_up_a_descriptor();

/// Close descriptors. The handles stay usable and reopen their files on demand.
bool quv_cache_close(quv *file);
bool quv_cache_close_all();
