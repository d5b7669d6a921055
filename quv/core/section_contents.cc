// Reading, writing and inflating the bytes of sections.

#include <zlib.h>

#include <algorithm>
#include <limits>

#include "pallum/byte_reader.h"
#include "quv/core/io.h"
#include "quv/core/target.h"

namespace {

/// A section that takes no room in its file can claim any size, so a read of one is capped.
constexpr quv_size_type largest_section_not_on_file = quv_size_type{1} << 30;

/// The best that deflate can do, which bounds what a compressed section may claim to hold.
constexpr uint64_t best_compression_ratio = 1032;

/// Inflates one or more streams in a row, which must fill `output` exactly.
bool inflate_streams(byte_span input, mutable_byte_span output) {
  // zlib refuses a null output pointer even when no room is offered, and an empty span may have
  // one, so an empty output borrows this byte.
  quv_byte nowhere;
  z_stream stream = {};
  stream.next_in = const_cast<Bytef *>(input.data());
  stream.avail_in = input.size();
  stream.next_out = output.empty() ? &nowhere : output.data();
  stream.avail_out = output.size();
  bool sound = inflateInit(&stream) == Z_OK;
  while (sound && stream.avail_in > 0) {
    // Each stream must run to its own end. The reset leaves the input and output positions alone,
    // so the next stream carries on behind the last: streams of 30 and 20 bytes take an output of
    // 50 from 50 free to 20, then 0.
    sound = inflate(&stream, Z_FINISH) == Z_STREAM_END && inflateReset(&stream) == Z_OK;
  }
  // inflateEnd stands first so that it frees the state even after a failure.
  return inflateEnd(&stream) == Z_OK && sound && stream.avail_out == 0;
}

file_ptr file_position(const quv_section *section, file_ptr offset) {
  return static_cast<ufile_ptr>(section->filepos) + offset;
}

}  // namespace

// Everything is checked before the format's hook runs, and only a successful write marks the
// output as begun. The bound is the current size, not the size on file.
bool quv_set_section_contents(quv *file, quv_section *section, byte_span data, file_ptr offset) {
  if ((section->flags & SEC_HAS_CONTENTS) == 0) return quv_fail(quv_error_no_contents);
  if (!range_fits(offset, data.size(), section->size)) return quv_fail(quv_error_bad_value);
  if (!quv_write_p(file)) return quv_fail(quv_error_invalid_operation);
  // Keeps the copy in memory in step with the file. A caller may pass that very copy, which needs
  // no move, or a span that overlaps it, hence memmove.
  if (section->contents != nullptr && !data.empty() && data.data() != section->contents + offset) {
    std::memmove(section->contents + offset, data.data(), data.size());
  }
  if (!file->xvec->_quv_set_section_contents(file, section, data, offset)) return false;
  file->output_has_begun = true;
  return true;
}

bool quv_get_section_contents(quv *file, quv_section *section, mutable_byte_span buffer,
                              file_ptr offset) {
  const bool is_constructor = (section->flags & SEC_CONSTRUCTOR) != 0;
  // Constructor sections skip the bound, since they read as zeros whatever is asked for.
  if (!is_constructor && !range_fits(offset, buffer.size(), quv_get_section_limit(section))) {
    return quv_fail(quv_error_bad_value);
  }
  if (is_constructor || buffer.empty() || (section->flags & SEC_HAS_CONTENTS) == 0) {
    std::ranges::fill(buffer, 0);
    return true;
  }
  if ((section->flags & SEC_IN_MEMORY) == 0) {
    return file->xvec->_quv_get_section_contents(file, section, buffer, offset);
  }
  // Dropping the flag means that only this read fails here; a later one goes to the format's hook.
  if (section->contents == nullptr) {
    section->flags &= ~SEC_IN_MEMORY;
    return quv_fail(quv_error_invalid_operation);
  }
  std::memmove(buffer.data(), section->contents + offset, buffer.size());
  return true;
}

bool quv_section_size_is_sane(quv *file, const quv_section *section) {
  if ((section->flags & SEC_IN_MEMORY) != 0 || file->direction != read_direction) return true;
  const quv_size_type size = quv_get_section_limit(section);
  // A section that grew past what it holds (a merged section padded to its alignment) is read
  // into room for its new size, which is no more believable than a size that is not on file.
  const quv_size_type room = std::max(section->rawsize, section->size);
  // Only a section with a rawsize smaller than its size gets here, such as 100 bytes on file grown
  // to 104.
  if (room > size && room > std::max(largest_section_not_on_file, quv_get_size(file))) {
    return quv_fail(quv_error_no_memory);
  }
  // Only the generic reader shows that the bytes lie as they are at filepos, so only then can the
  // size be held against the file. Other readers get the cap, raised to the file's size if that is
  // larger.
  const bool is_on_file =
      (section->flags & SEC_HAS_CONTENTS) != 0 &&
      file->xvec->_quv_get_section_contents == _quv_generic_get_section_contents;
  if (is_on_file) return quv_file_holds(file, section->filepos, size);
  return size <= std::max(largest_section_not_on_file, quv_get_size(file)) ||
         quv_fail(quv_error_no_memory);
}

std::optional<byte_vector> quv_malloc_and_get_section(quv *file, quv_section *section) {
  if (!quv_section_size_is_sane(file, section)) return std::nullopt;
  // The vector starts as zeros and only the stored part is read: with rawsize 100 and size 104,
  // the last four bytes stay zero.
  byte_vector contents(std::max(section->rawsize, section->size));
  const mutable_byte_span stored(contents.data(), quv_get_section_limit(section));
  if (!quv_get_section_contents(file, section, stored, 0)) return std::nullopt;
  return contents;
}

bool _quv_generic_get_section_contents(quv *file, quv_section *section, mutable_byte_span buffer,
                                       file_ptr offset) {
  if (buffer.empty()) return true;
  if (!range_fits(offset, buffer.size(), quv_get_section_limit(section))) {
    return quv_fail(quv_error_invalid_operation);
  }
  return quv_read_at(file, file_position(section, offset), buffer);
}

bool _quv_generic_set_section_contents(quv *file, quv_section *section, byte_span data,
                                       file_ptr offset) {
  // No bound is checked here; quv_set_section_contents does that before it calls the hook.
  return data.empty() || quv_write_at(file, file_position(section, offset), data);
}

bool quv_uncompress_section_contents(byte_vector &contents) {
  constexpr std::string_view magic = "ZLIB";
  byte_reader in(contents, byte_order::big);
  const bool has_magic = text_of(in.bytes(magic.size())) == magic;
  const uint64_t size = in.u64();
  // Dividing avoids the overflow that multiplying the claimed size could cause: 100 remaining
  // bytes may claim up to 104231. Both lengths must also fit zlib's uInt counters. All this comes
  // before the allocation, which trusts the claimed size.
  if (!has_magic || in.overran() || size / best_compression_ratio > in.remaining() ||
      std::max<uint64_t>(size, in.remaining()) > std::numeric_limits<uInt>::max()) {
    return false;
  }
  // The reader still views the old contents, so the output needs a buffer of its own, moved over
  // them only on success.
  byte_vector inflated(size);
  if (!inflate_streams(in.rest(), inflated)) return false;
  contents = std::move(inflated);
  return true;
}
