// The handle: one open object file, archive, archive member or output file.
//
// Nearly everything read from or made for a file lives in the handle's pool and goes when the
// handle is closed. Pool allocation never fails, so a size or count that comes from a file must be
// checked against the file first (`quv_file_holds` in io.h). Closing a handle that was opened for
// writing is what writes the file; until then its bytes go to a temporary file beside it, so that
// a failed write or a killed program never leaves a partial file under the output's name.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "pallum/objalloc.h"
#include "quv/core/types.h"

struct archive_member_info;
struct quv_section_index;
class quv_iovec;
class unfinished_file;

enum quv_direction { no_direction, read_direction, write_direction, both_direction };

// File flags.
inline constexpr flagword QUV_NO_FLAGS = 0;
inline constexpr flagword HAS_RELOC = 0x1;
inline constexpr flagword EXEC_P = 0x2;
inline constexpr flagword HAS_LINENO = 0x4;
inline constexpr flagword HAS_DEBUG = 0x8;
inline constexpr flagword HAS_SYMS = 0x10;
inline constexpr flagword HAS_LOCALS = 0x20;
inline constexpr flagword DYNAMIC = 0x40;
inline constexpr flagword WP_TEXT = 0x80;
inline constexpr flagword D_PAGED = 0x100;
inline constexpr flagword QUV_IS_RELAXABLE = 0x200;
inline constexpr flagword QUV_TRADITIONAL_FORMAT = 0x400;
inline constexpr flagword QUV_IN_MEMORY = 0x800;
inline constexpr flagword HAS_LOAD_PAGE = 0x1000;
inline constexpr flagword QUV_LINKER_CREATED = 0x2000;
inline constexpr flagword QUV_DETERMINISTIC_OUTPUT = 0x4000;

/// The base of every format's private data.
struct quv_format_data {
  virtual ~quv_format_data() = default;
};

/// Room for objects of one size that are made by the thousand and mostly live as long as the
/// program: carved from large blocks, and kept for the next object once one is freed. The blocks
/// go only with the room, and the rooms that objects are made in are never destroyed.
class fixed_room {
public:
  fixed_room(size_t size, size_t alignment);
  fixed_room(const fixed_room &) = delete;
  fixed_room &operator=(const fixed_room &) = delete;
  ~fixed_room();

  void *take();
  void give_back(void *place);

private:
  static constexpr size_t slots_a_block = 128;
  size_t block_size() const { return slots_a_block * slot_size_; }

  /// Taken for a few instructions at a time, and almost never by two threads at once: a flag
  /// spun on costs far less than a mutex.
  class spin_lock {
  public:
    void lock() {
      while (taken_.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
    }
    void unlock() { taken_.clear(std::memory_order_release); }

  private:
    std::atomic_flag taken_;
  };

  const size_t alignment_;
  const size_t slot_size_;
  spin_lock lock_;
  void *free_ = nullptr;  ///< Each free slot begins with the address of the next.
  std::vector<std::byte *> blocks_;
  size_t used_in_block_ = 0;
};

/// An allocator of single objects from a room of their own, for those made by `allocate_shared`.
template <class T>
struct fixed_room_allocator {
  using value_type = T;

  fixed_room_allocator() = default;
  template <class U>
  fixed_room_allocator(const fixed_room_allocator<U> &) {}

  T *allocate(size_t count) {
    return count == 1 ? static_cast<T *>(room().take()) : std::allocator<T>().allocate(count);
  }
  void deallocate(T *place, size_t count) noexcept {
    if (count == 1) {
      room().give_back(place);
    } else {
      std::allocator<T>().deallocate(place, count);
    }
  }

  template <class U>
  bool operator==(const fixed_room_allocator<U> &) const {
    return true;
  }

private:
  static fixed_room &room() {
    static auto *room = new fixed_room(sizeof(T), alignof(T));
    return *room;
  }
};

struct quv {
  quv();
  quv(const quv &) = delete;
  quv &operator=(const quv &) = delete;
  ~quv();

  /// A link opens thousands of handles and closes them at its end: their room comes from blocks
  /// kept for handles alone, which the general allocator would hand out dearly.
  static void *operator new(size_t size);
  static void operator delete(void *place, size_t size) noexcept;

  objalloc memory;  ///< First, so that it outlives every other member.

  // The counts and small fields come together, so that a handle kept for every input of a link
  // wastes no room between them.
  unsigned id;
  unsigned section_count = 0;
  unsigned symcount = 0;
  unsigned dynsymcount = 0;
  int archive_pass = 0;
  quv_format format = quv_unknown;
  quv_direction direction = no_direction;
  flagword flags = 0;
  /// Points into `filename_storage`, or, for a file opened by name, into the name that its stream
  /// keeps, which `filename_owner` keeps alive as long as the handle; see `quv_set_filename`.
  const char *filename = "";
  std::string filename_storage;
  std::shared_ptr<const char> filename_owner;
  const quv_target *xvec = nullptr;
  std::shared_ptr<quv_iovec> iovec;             ///< The bytes; members share their archive's.
  std::unique_ptr<unfinished_file> unfinished;  ///< What an output is written to until it closes.
  ufile_ptr where = 0;                          ///< The position, relative to `origin`.
  long mtime = 0;
  ufile_ptr origin = 0;        ///< Where an archive member's bytes begin in the file.
  ufile_ptr proxy_origin = 0;  ///< Where a member's header ends in the archive that lists it.

  std::unique_ptr<quv_section_index> section_htab;
  quv_section *sections = nullptr;
  quv_section *section_last = nullptr;

  quv_vma start_address = 0;
  quv_symbol **outsymbols = nullptr;  ///< `symcount` symbols to write, or read for a link.
  const quv_arch_info *arch_info;     ///< Never null.

  std::unique_ptr<archive_member_info> arelt_data;
  quv *my_archive = nullptr;
  quv *archive_next = nullptr;  ///< The next member of an archive being written.
  quv *archive_head = nullptr;  ///< The first member of an archive being written.
  quv *link_next = nullptr;     ///< The next input of a link.

  std::unique_ptr<quv_format_data> tdata;
  void *usrdata = nullptr;

  bool target_defaulted = false;  ///< No target was named, so identification tries them all.
  bool mtime_set = false;
  bool no_export = false;
  bool output_has_begun = false;  ///< Sections can no longer be made or resized.
  bool has_armap = false;
  bool is_thin_archive = false;
};

/// The handle's private data, which the caller knows to be a `Data` (or null).
template <class Data>
Data *quv_tdata(const quv *file) {
  return static_cast<Data *>(file->tdata.get());
}

inline bool quv_read_p(const quv *file) {
  return file->direction == read_direction || file->direction == both_direction;
}

inline bool quv_write_p(const quv *file) {
  return file->direction == write_direction || file->direction == both_direction;
}

inline quv_symbol_table quv_outsymbols(const quv *file) {
  return {file->outsymbols, file->outsymbols != nullptr ? file->symcount : 0};
}

void quv_set_filename(quv *file, std::string_view name);

/// The library's start-up call. Every table is static, so it has nothing to do.
inline void quv_init() {}

// Opening. Names are copied. A null `target` means KROTARGET, or else the default target.
// On failure the answer is null and the error is set.

quv *quv_openr(std::string_view filename, const char *target);

/// Opens by name, or takes over the descriptor `fd` when it is not -1 (closing it on failure).
quv *quv_fopen(std::string_view filename, const char *target, std::string_view mode, int fd);
quv *quv_fdopenr(std::string_view filename, const char *target, int fd);
quv *quv_openstreamr(std::string_view filename, const char *target, FILE *stream);

/// A read handle on bytes that the caller serves; see `quv_iovec` in io.h.
quv *quv_openr_iovec(std::string_view filename, const char *target,
                     std::unique_ptr<quv_iovec> source);

/// A read handle on a buffer (`QUV_IN_MEMORY`).
quv *quv_openr_memory(std::string_view filename, const char *target, std::vector<quv_byte> bytes);

/// Creates a file for output. A regular file of that name, or a name that is free, is written
/// under a temporary name in the same folder and renamed into place when the handle closes; the
/// file that it replaces stays as it was until then. Anything else, such as a device, is written
/// in place, an ordinary file or symbolic link of that name being removed first.
quv *quv_openw(std::string_view filename, const char *target);
/// `quv_openw` where the output can be written under a temporary name and renamed into place;
/// none, and nothing touched, where it would be written in place.
quv *quv_openw_beside(std::string_view filename, const char *target);
/// Whether an output is written under a temporary name, to take its own when it closes.
inline bool quv_written_beside(const quv *output) { return output->unfinished != nullptr; }

/// An object handle of `model`'s target with no file behind it.
quv *quv_create(std::string_view filename, const quv *model);

/// Turns a handle from `quv_create` into one that is written to memory.
bool quv_make_writable(quv *file);

/// Writes such a handle's contents and turns it into one that reads them back.
bool quv_make_readable(quv *file);

/// A blank handle, and one that reads a part of `archive`.
std::unique_ptr<quv> _quv_new_quv();
std::unique_ptr<quv> _quv_new_quv_contained_in(quv *archive);

// Closing. An archive closes the members that are still open.

/// Writes an output handle's file, then frees the handle. An output handle that could not be
/// written stays allocated, so that the caller can name it before `quv_close_all_done`.
bool quv_close(quv *file);

/// Frees the handle without writing contents; what was written to an output stays.
bool quv_close_all_done(quv *file);

/// Forgets everything that was read, leaving a handle of unknown format.
bool _quv_free_cached_info(quv *file);

struct quv_closer {
  void operator()(quv *file) const;
};

/// Owns a read handle. An output handle is dropped unwritten: release it to `quv_close`.
using quv_ptr = std::unique_ptr<quv, quv_closer>;

// The handle's pool.

/// A `T` that is destroyed when the handle is closed.
template <class T, class... Arguments>
T *quv_new(quv *file, Arguments &&...arguments) {
  return file->memory.make<T>(std::forward<Arguments>(arguments)...);
}

/// `count` value-initialised elements.
template <class T>
std::span<T> quv_new_array(quv *file, size_t count) {
  return file->memory.make_array<T>(count);
}

/// A NUL-terminated copy.
inline const char *quv_strdup(quv *file, std::string_view text) {
  return file->memory.copy_string(text);
}
