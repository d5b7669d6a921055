// The library's own sources of bytes for a handle.
#pragma once

#include <cstdio>
#include <memory>

#include "pallum/files.h"
#include "quv/core/handle.h"
#include "quv/core/io.h"

/// A stream of a named file, and the name as the stream keeps it: unchanged, and where it is,
/// for as long as the stream lives, so that a handle can use it rather than a copy of its own.
struct quv_file_stream {
  std::shared_ptr<quv_iovec> stream;  ///< Null on failure.
  const char *name = nullptr;
};

/// Opens a file by name, with the flags of `open`, into the cache of descriptors. The name is
/// taken over by the stream.
quv_file_stream quv_open_file_stream(std::string &&path, int flags, quv_direction direction);

/// Takes over a descriptor, which the cache never closes of its own accord.
quv_file_stream quv_adopt_file_stream(std::string &&path, unique_fd fd, quv_direction direction);

/// Takes over a stdio stream, for reading.
std::shared_ptr<quv_iovec> quv_adopt_stdio_stream(unique_stream stream);

/// A buffer that grows, zero-filled, as it is written.
std::shared_ptr<quv_iovec> quv_memory_stream(std::vector<quv_byte> bytes);

/// A copy of the `size` bytes at `origin` in `whole`, read now, which serves them from memory and
/// lends them as `held_bytes`; bytes elsewhere are asked of `whole`. Null, having reported
/// nothing, when `whole` cannot read them without opening its file again, or does not know its
/// size.
std::shared_ptr<quv_iovec> quv_copy_of_part(std::shared_ptr<quv_iovec> whole, ufile_ptr origin,
                                            size_t size);
