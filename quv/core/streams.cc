#include "quv/core/streams.h"

#include <sys/mman.h>

#include <algorithm>

#include "pallum/bytes.h"
#include "quv/core/error.h"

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
