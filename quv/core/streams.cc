#include "quv/core/streams.h"

#include <sys/mman.h>

#include <algorithm>

#include "pallum/bytes.h"
#include "quv/core/error.h"
#include "quv/core/handle.h"

namespace {

class memory_stream final : public quv_iovec {
public:
  explicit memory_stream(byte_vector bytes) : bytes_(std::move(bytes)) {}

  file_ptr read(mutable_byte_span buffer, ufile_ptr offset) override {
    if (offset >= bytes_.size()) return 0;
    const size_t count = std::min(buffer.size(), bytes_.size() - offset);
    std::copy_n(bytes_.begin() + offset, count, buffer.begin());
    return count;
  }

  bool write(byte_span bytes, ufile_ptr offset) override {
    if (offset + bytes.size() > bytes_.size()) bytes_.resize(offset + bytes.size());
    std::ranges::copy(bytes, bytes_.begin() + offset);
    return true;
  }

  bool stat(struct stat &status) override {
    status.st_size = bytes_.size();
    return true;
  }

  std::optional<ufile_ptr> size() override { return bytes_.size(); }

private:
  byte_vector bytes_;
};

class stdio_stream final : public quv_iovec {
public:
  explicit stdio_stream(unique_stream stream) : stream_(std::move(stream)) {}

  file_ptr read(mutable_byte_span buffer, ufile_ptr offset) override {
    if (fseeko(stream_.get(), offset, SEEK_SET) == 0) {
      const size_t count = std::fread(buffer.data(), 1, buffer.size(), stream_.get());
      if (!std::ferror(stream_.get())) return count;
    }
    quv_set_error(quv_error_system_call);
    return -1;
  }

  bool stat(struct stat &status) override {
    return fstat(fileno(stream_.get()), &status) == 0 || quv_fail(quv_error_system_call);
  }

private:
  unique_stream stream_;
};

/// Part of another stream, kept in memory, and held from its start on: a handle that reads only
/// that part, as an archive member does, finds all it reads held. The rest of the stream, and
/// anything but reading, is the other stream's; once that is written to, the copy is out of date
/// and serves nothing more.
class part_copy_stream final : public quv_iovec {
public:
  part_copy_stream(std::shared_ptr<quv_iovec> whole, ufile_ptr origin,
                   std::unique_ptr<quv_byte[]> bytes, size_t size, ufile_ptr whole_size)
      : whole_(std::move(whole)), origin_(origin), bytes_(std::move(bytes)), size_(size) {
    known_size_ = whole_size;
    held_later_ = byte_span(bytes_.get(), size_);
    held_later_start_ = origin_;
  }

  file_ptr read(mutable_byte_span buffer, ufile_ptr offset) override {
    if (!holds(offset, 1)) return whole_->read(buffer, offset);
    const size_t count = std::min<size_t>(buffer.size(), origin_ + size_ - offset);
    std::copy_n(bytes_.get() + (offset - origin_), count, buffer.begin());
    return count;
  }

  std::optional<byte_span> held_bytes(ufile_ptr offset, size_t size) override {
    if (!holds(offset, size)) return whole_->held_bytes(offset, size);
    return byte_span(bytes_.get() + (offset - origin_), size);
  }

  bool copy_held_bytes(mutable_byte_span buffer, ufile_ptr offset) override {
    if (!holds(offset, buffer.size())) return whole_->copy_held_bytes(buffer, offset);
    std::copy_n(bytes_.get() + (offset - origin_), buffer.size(), buffer.begin());
    return true;
  }

  bool read_at_hand(mutable_byte_span buffer, ufile_ptr offset) override {
    return copy_held_bytes(buffer, offset) || whole_->read_at_hand(buffer, offset);
  }

  bool write(byte_span bytes, ufile_ptr offset) override {
    size_ = 0;
    known_size_.reset();
    held_later_ = byte_span();
    return whole_->write(bytes, offset);
  }

  bool flush() override { return whole_->flush(); }
  bool stat(struct stat &status) override { return whole_->stat(status); }
  std::optional<ufile_ptr> size() override { return whole_->size(); }
  void *map(void *address, size_t length, int protection, int flags, file_ptr offset) override {
    return whole_->map(address, length, protection, flags, offset);
  }
  bool suspend() override { return whole_->suspend(); }

private:
  bool holds(ufile_ptr offset, size_t size) const {
    return offset >= origin_ && range_fits(offset - origin_, size, size_);
  }

  std::shared_ptr<quv_iovec> whole_;
  ufile_ptr origin_;
  std::unique_ptr<quv_byte[]> bytes_;
  size_t size_;
};

}  // namespace

bool quv_iovec::write(byte_span, ufile_ptr) { return quv_fail(quv_error_invalid_operation); }

std::optional<ufile_ptr> quv_iovec::size() {
  struct stat status = {};
  if (!stat(status) || status.st_size <= 0) return std::nullopt;
  return status.st_size;
}

void *quv_iovec::map(void *, size_t, int, int, file_ptr) { return MAP_FAILED; }

std::shared_ptr<quv_iovec> quv_adopt_stdio_stream(unique_stream stream) {
  return std::make_shared<stdio_stream>(std::move(stream));
}

std::shared_ptr<quv_iovec> quv_memory_stream(byte_vector bytes) {
  return std::make_shared<memory_stream>(std::move(bytes));
}

std::shared_ptr<quv_iovec> quv_copy_of_part(std::shared_ptr<quv_iovec> whole, ufile_ptr origin,
                                            size_t size) {
  const std::optional<ufile_ptr> whole_size = whole->size_known();
  if (!whole_size) return nullptr;
  auto bytes = std::make_unique_for_overwrite<quv_byte[]>(size);
  const quv_error_type error = quv_get_error();
  const bool read = whole->read_at_hand({bytes.get(), size}, origin);
  quv_set_error(error);
  if (!read) return nullptr;
  return std::allocate_shared<part_copy_stream>(fixed_room_allocator<part_copy_stream>(),
                                                std::move(whole), origin, std::move(bytes), size,
                                                *whole_size);
}
