// Reading a cached file through its window, keeping a small file's bytes and lending them, and
// gathering the writes of a file written in many places at once.

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "pallum/process.h"
#include "quv/core/cached_file.h"
#include "quv/core/error.h"

namespace file_cache {

/// Where the parts of small files that are kept for the whole of a link are put, once what they
/// need not keep is let go: carved from chunks one after another, as thousands of them are made
/// in turn, and each chunk freed once none of its blocks is left.
class kept_room {
public:
  /// A block of `size` bytes, or null for one too large to be carved.
  static quv_byte *take(size_t size) {
    // Size 0 is carved too: it takes just the owner pointer's room and yields a non-null address.
    // A null return sends the caller to an ordinary allocation, which has to be released in
    // another way.
    if (size > largest_block) return nullptr;
    // In front of the block lies a pointer to its chunk, by which give_back() finds the owner.
    // With 8-byte pointers, a block of 13 bytes takes 8 + 16 = 24.
    const size_t room = sizeof(chunk *) + align_up(size, alignof(chunk *));
    if (current_ == nullptr || current_->used + room > chunk_size) start_chunk();
    quv_byte *place = current_->bytes + current_->used;
    current_->used += room;
    ++current_->blocks;
    std::memcpy(place, &current_, sizeof(chunk *));
    return place + sizeof(chunk *);
  }

  // `block` must come from take(), as the bytes just before it are read as the owner's address.
  static void give_back(quv_byte *block) {
    chunk *owner;
    std::memcpy(&owner, block - sizeof(chunk *), sizeof(chunk *));
    if (--owner->blocks != 0) return;
    if (owner == current_) {
      // The current chunk is rewound rather than freed, since `current_` still points at it and
      // the next take() carves from it.
      owner->used = 0;
    } else {
      std::free(owner);
    }
  }

private:
  struct chunk {
    size_t used;
    size_t blocks;
    // Declared with one element but allocated with `chunk_size` bytes; its alignment lets rounded
    // block sizes keep later blocks aligned for a pointer.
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
    // The chunk left behind still has at least one block out, and the return of its last one frees
    // it.
    current_ = fresh;
  }

  // No lock guards this or the counts in the chunks, so blocks must be taken and given back by one
  // thread at a time.
  static inline chunk *current_ = nullptr;
};

// The deleter travels with the pointer when a window is moved, so a block still goes back to where
// it came from after it has become a loan or passed to another file.
void window_release::operator()(quv_byte *bytes) const {
  if (in_kept_room) {
    kept_room::give_back(bytes);
  } else if (read_ahead) {
    quv_read_ahead_release()(bytes);
  } else {
    delete[] bytes;
  }
}

/// The gaps that the ranges given up make in a file: in order, and those that touch or overlap
/// made one.
class file_gaps {
public:
  /// Adds every one of `ranges`; false, where one is empty, starts the file or passes the end of
  /// its `length` bytes, or where the gaps would be too many.
  bool add(std::span<const quv_byte_range> ranges, size_t length) {
    // Stops at the first range refused, with those before it already inserted, so after a false
    // result the gaps are not to be used.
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
    // Refusing offset 0 means the first byte of the file is kept, so what remains after the gaps
    // are cut out is not empty.
    return range.offset != 0 && range.size != 0 && range_fits(range.offset, range.size, length);
  }

  // Keeps the gaps sorted and apart by at least one byte. Starts and sizes are stored in 16 bits,
  // so this relies on files short enough for their offsets to fit.
  bool insert(ufile_ptr start, ufile_ptr size) {
    ufile_ptr end = start + size;
    // Ranges mostly come in the order of the file, and often one right after another.
    if (count_ == 0 || start >= gaps_[count_ - 1].start) {
      file_gap *last = count_ != 0 ? &gaps_[count_ - 1] : nullptr;
      // A range that begins exactly where the last gap ends also joins it. After a gap at 100 of
      // 50 bytes, a range at 150 of 20 makes its size 70 and adds 20 to the total; one that lies
      // inside the gap changes nothing.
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
    // The slow way, for a range that starts before the last gap: the list is rebuilt aside, so a
    // refusal for want of room leaves the old one whole. Gaps 10-20 and 40-50 given 15-40 become
    // one, 10-50, as both touch or overlap it.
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
    // Added up afresh, because the absorbed gaps may have overlapped the new range and their bytes
    // must count once.
    total_ = 0;
    for (const file_gap &gap : used()) total_ += gap.size;
    return true;
  }

  std::array<file_gap, most_file_gaps> gaps_{};
  size_t count_ = 0;
  size_t total_ = 0;
};

// May return fewer bytes than asked, as it stops at the end of the window or at the edge of a gap;
// a caller that needs them all must go on from there, as read_at_hand() does. Zero means the end
// of the file, and -1 an error.
file_ptr cached_file::read(mutable_byte_span buffer, ufile_ptr offset) {
  if (kept_whole_) {
    // The window and the gaps together make up the file's length. Answering here keeps a read at
    // the end from reaching fill_window(), which would drop the kept contents.
    if (offset >= window_length_ + gapped_bytes_) return 0;
    if (has_gaps()) return read_around_gaps(buffer, offset);
  }
  // The subtraction is unsigned, so an offset before the window wraps to a huge number and one
  // comparison catches both sides. An empty window misses at any offset.
  if (offset - window_start_ >= window_length_) {
    // Writes held back go out first, or the read could return the bytes they are about to replace.
    if (!flush() || !use()) return -1;
    if (buffer.size() >= window_size / 2) return read_directly(buffer, offset);
    if (!fill_window(align_down(offset, window_alignment))) return -1;
    // Still outside after a successful fill: the file ends before `offset`.
    if (offset - window_start_ >= window_length_) return 0;
  }
  const size_t skipped = offset - window_start_;
  const size_t count = std::min(buffer.size(), window_length_ - skipped);
  std::copy_n(window_.get() + skipped, count, buffer.begin());
  return count;
}

// The span points into the kept window or the loan and lasts no longer than they do: end_loan()
// and drop_kept_contents(), which write() calls, end it. A range that straddles the edge of a gap
// can come from the loan alone.
std::optional<byte_span> cached_file::held_bytes(ufile_ptr offset, size_t size) {
  if (!kept_whole_) return std::nullopt;
  if (const std::optional<size_t> place = kept_place(offset, size)) {
    return byte_span(window_.get() + *place, size);
  }
  return lent_bytes(offset, size);
}

// All or nothing, with no system call. Without gaps it also serves a window that is not kept
// whole, as long as the entire range lies inside it.
bool cached_file::copy_held_bytes(mutable_byte_span buffer, ufile_ptr offset) {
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

void cached_file::give_up_held_ranges(std::span<const quv_byte_range> gone,
                                      std::span<const quv_byte_range> lent) {
  // Gaps are cut once: a second call finds them and changes nothing, since `window_` no longer
  // holds the file at its own offsets.
  if (!parts_only_ || !kept_whole_ || has_gaps()) return;
  file_gaps gaps;
  if (!gaps.add(gone, window_length_)) return;
  // add_what_fits() may have inserted some of the lent ranges before it ran out of room, so the
  // gaps as they stood before it are saved to go back to.
  const file_gaps gone_alone = gaps;
  bool lends = lends_tables_ && !lent.empty();
  if (lends && !gaps.add_what_fits(lent, window_length_)) {
    gaps = gone_alone;
    lends = false;
  }
  if (gaps.count() == 0) return;
  // Lent ranges that add no bytes to the gaps are not worth a loan: with 100-200 gone, lending
  // 150-180 would hold on to the whole block for nothing.
  lends = lends && gaps.bytes() != gone_alone.bytes();
  keep_all_but(gaps, lends);
}

// From here on, a read inside a gap goes to the file itself. The view is cleared first, as it
// points into the block being let go.
void cached_file::end_loan() {
  on_loan_ = byte_span();
  if (loan_) let_go_of_block(std::move(loan_), std::exchange(loan_capacity_, 0));
}

// Does not reopen the file or send held writes; it fails instead. On false the buffer may be
// partly filled, and reaching the end of the file early counts as failure.
bool cached_file::read_at_hand(mutable_byte_span buffer, ufile_ptr offset) {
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

bool cached_file::write(byte_span bytes, ufile_ptr offset) {
  // Kept bytes, window, size and status all describe the file before this write, so they go before
  // anything is written. `read_as_` is parted from `status_` while that still has its value, the
  // same order stat() keeps.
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
    // Pending runs that overlap these bytes must reach the file first, or they would later
    // overwrite newer data with older. Where runs are not gathered, all that is pending goes
    // first, which keeps the order of writing.
    if ((!gathers_runs() || overlaps_pending(offset, bytes.size())) && !flush()) return false;
    // The newest bytes are now those written directly, so no held run may count as the latest;
    // send_scattered_writes() then flushes everything.
    if (writes_) writes_->latest_size = 0;
    return write_directly(bytes, offset);
  }
  return buffer(bytes, offset);
}

bool cached_file::flush() {
  write_pending();
  return nothing_was_lost();
}

// Sends all that is pending but the latest stretch of bytes, which the next write may continue.
// With runs 0-300 and 1000-1600, the latest being 1500-1600, it writes 0-300 and 1000-1500 and
// leaves one run that starts at 1500.
bool cached_file::send_scattered_writes() {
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

std::optional<ufile_ptr> cached_file::size() {
  struct stat status;
  // The size is remembered for regular files alone; for others the result is empty. stat() flushes
  // first, so bytes held back are counted.
  if (!known_size_ && stat(status) && S_ISREG(status.st_mode)) known_size_ = status.st_size;
  return known_size_;
}

void *cached_file::map(void *address, size_t length, int protection, int flags, file_ptr offset) {
  // A mapping shows what is in the file, not what waits in this object's buffers, hence the flush.
  if (!flush() || !use()) return MAP_FAILED;
  void *mapping = mmap(address, length, protection, flags, fd_.get(), offset);
  if (mapping == MAP_FAILED) quv_set_error(quv_error_system_call);
  return mapping;
}

// Call it once `window_` and `window_length_` are in place, as `held_` is taken from them, and
// before gaps are recorded, as it clears them. The loan's block is left alone.
void cached_file::set_kept_whole(bool kept) {
  kept_whole_ = kept;
  gaps_ = {};
  gap_count_ = 0;
  gapped_bytes_ = 0;
  held_ = kept ? byte_span(window_.get(), window_length_) : byte_span();
  held_later_ = byte_span();
}

// Turns an offset in the file into one in the squeezed window by taking off the gaps before it.
// With one gap at 100-150, offset 200 is at place 150; 10 bytes at 90 end just at the gap and are
// found, while 11 are not.
inline std::optional<size_t> cached_file::kept_place(ufile_ptr offset, size_t size) const {
  ufile_ptr before = 0;  // The bytes of the gaps before `offset`.
  for (const file_gap &gap : gaps()) {
    if (offset + size <= gap.start) break;
    if (offset < gap.start + gap.size) return std::nullopt;
    before += gap.size;
  }
  offset -= before;
  // Compared by subtraction after the offset is known to be inside, so a large size cannot wrap
  // the sum.
  if (offset > window_length_ || size > window_length_ - offset) return std::nullopt;
  return offset;
}

inline std::optional<byte_span> cached_file::lent_bytes(ufile_ptr offset, size_t size) const {
  // The loan is the block as it was before the gaps were cut, so offsets in the file index it
  // unchanged.
  if (!loan_ || !range_fits(offset, size, window_length_ + gapped_bytes_)) return std::nullopt;
  return byte_span(loan_.get() + offset, size);
}

// Serves one piece a call, up to the next edge. With a gap at 100-150, a read of 80 bytes at 60
// returns 40, and the next call begins in the gap. read() has already checked that `offset` lies
// before the end of the file.
file_ptr cached_file::read_around_gaps(mutable_byte_span buffer, ufile_ptr offset) {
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

// Its one caller, which runs for every input a link loads, takes it in line.
[[gnu::always_inline]] inline void cached_file::keep_all_but(const file_gaps &found, bool lends) {
  const size_t whole = window_length_;
  const size_t kept_size = whole - found.bytes();
  // The deleter says kept room even when take() returned null; the assignment below replaces
  // pointer and deleter together, so the fallback block is released with delete[].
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
  // The tally now counts the squeezed size, which is what drop_kept_contents() will take off again
  // through `window_length_`. A loan is not counted.
  kept_bytes() -= found.bytes();
  if (lends) {
    loan_ = std::move(window_);
    loan_capacity_ = std::exchange(window_capacity_, 0);
  } else {
    let_go_of_block(std::move(window_), std::exchange(window_capacity_, 0));
  }
  window_ = std::move(kept);
  window_capacity_ = window_length_ = kept_size;
  // This clears the list of gaps, so it must come before the gaps are copied in.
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
  // Walks back from the end of the file, so the first stretch met is the last one kept. For 1000
  // bytes with gaps 100-200 and 600-700, 800 are kept: `held_later_` starts at 700 in the file and
  // at 800 - 300 = 500 in the window, and `pieces` ends at 3.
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
  // With two pieces at most, `held_` and `held_later_` cover all that is kept. With more, the loan
  // is still reached through lent_bytes(), but is not offered here.
  if (loan_ && pieces <= 2) on_loan_ = byte_span(loan_.get(), whole);
}

inline void cached_file::let_go_of_block(window_bytes block, size_t capacity) {
  const window_release &kind = block.get_deleter();
  // The spare is handed out by make_window() as a full-size window from the ordinary heap, so
  // other sizes and origins are refused. A block not taken is released by its own deleter when
  // `block` goes out of scope.
  if (capacity == window_size && !kind.in_kept_room && !kind.read_ahead && !spare_window())
    spare_window() = std::move(block);
}

file_ptr cached_file::read_directly(mutable_byte_span buffer, ufile_ptr offset) {
  ssize_t count;
  do {
    count = pread(fd_.get(), buffer.data(), buffer.size(), offset);
  } while (count < 0 && errno == EINTR);
  if (count >= 0) return count;
  if (errno == EINVAL) return 0;  // An offset beyond any file.
  quv_set_error(quv_error_system_call);
  return -1;
}

bool cached_file::keep_contents(keeping keep) {
  if (kept_whole_) return true;
  if (direction_ != read_direction || holds_back_writes()) return false;
  // A file that must make room for others before its first read, as an input that is opened
  // long before it is read does, is read now, while its descriptor is at hand.
  if (!window_ && (keep != kept_if_unread_too || !read_first_window())) return false;
  // Room left in a window that starts at 0 shows that the read met the end of the file, so the
  // window holds all of it; a full window may have more behind it.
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
  // This status was taken before the bytes were read. stat() answers from it without a descriptor,
  // and is_current() compares the file with it.
  status_ = *read_as();
  read_as_.be_kept();
  return true;
}

bool cached_file::read_first_window() {
  // The status is taken before the bytes, so that a change made during the read shows up as a
  // difference later on.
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

void cached_file::learn_size_from_first_window() {
  const file_status *read = read_as();
  if (read == nullptr || !S_ISREG(read->mode) || window_start_ != 0) return;
  // The size is believed when the read stopped short of the capacity and agrees with the status; a
  // file that grew or shrank in between fails one of the two.
  if (window_length_ < window_capacity_ && window_length_ == static_cast<ufile_ptr>(read->size)) {
    known_size_ = window_length_;
  }
}

void cached_file::drop_kept_contents() {
  end_loan();
  if (!kept_whole_) return;
  // Must precede the clearing of `window_length_`, which is the amount this file added to the
  // tally.
  kept_bytes() -= window_length_;
  set_kept_whole(false);
  window_.reset();
  window_capacity_ = 0;
  window_length_ = 0;
}

size_t cached_file::first_window_capacity() const {
  const file_status *read = read_as();
  if (read == nullptr || !S_ISREG(read->mode)) return window_size;
  const auto size = static_cast<ufile_ptr>(std::max<off_t>(read->size, 0));
  // One byte more than the size, so that reading the whole file leaves room and proves its end:
  // 500 bytes get 501, and a file that has grown fills the window and is not taken for whole.
  return size + 1 < window_size ? size + 1 : window_size;
}

void cached_file::make_window(size_t capacity) {
  if (window_ && window_capacity_ == capacity) return;
  give_up_window();
  if (capacity == window_size) window_ = std::exchange(spare_window(), nullptr);
  if (!window_) window_ = window_bytes(new quv_byte[capacity]);
  window_capacity_ = capacity;
}

void cached_file::give_up_window() {
  if (window_capacity_ == window_size && !window_.get_deleter().read_ahead && !spare_window())
    spare_window() = std::move(window_);
  window_.reset();
  window_capacity_ = 0;
  window_length_ = 0;
}

bool cached_file::fill_window(ufile_ptr start) {
  drop_kept_contents();
  // A file known to be larger than a window is never kept, and needs no date.
  const bool first =
      start == 0 && direction_ == read_direction && !(known_size_ && *known_size_ >= window_size);
  if (first) date_first_window();
  make_window(first ? first_window_capacity() : window_size);
  const file_ptr count = read_directly({window_.get(), window_capacity_}, start);
  window_start_ = start;
  // A failed read leaves an empty window, so old bytes are not served under the new start.
  window_length_ = std::max<file_ptr>(count, 0);
  if (first && count >= 0) learn_size_from_first_window();
  return count >= 0;
}

ssize_t cached_file::write_some(byte_span bytes, ufile_ptr offset) {
  ssize_t count = pwrite(fd_.get(), bytes.data(), bytes.size(), offset);
  // A pipe has no offsets, so pwrite() fails with ESPIPE. Plain write() stands in when `offset` is
  // exactly the number of bytes already piped; any other offset keeps the error.
  if (count >= 0 || errno != ESPIPE || offset != piped_) return count;
  count = ::write(fd_.get(), bytes.data(), bytes.size());
  if (count > 0) piped_ += count;
  return count;
}

void cached_file::write_out(byte_span bytes, ufile_ptr offset) {
  // The first error sticks: later calls write nothing. An interrupted write is tried again, and
  // one that accepts no bytes is recorded as a full device, since repeating it might not end.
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

bool cached_file::write_directly(byte_span bytes, ufile_ptr offset) {
  write_out(bytes, offset);
  return nothing_was_lost();
}

// Holds the bytes in a list of runs sorted by start that do not overlap. Bytes that begin where a
// run ends extend it; others start a run of their own. On failure the new bytes are not stored.
bool cached_file::buffer(byte_span bytes, ufile_ptr offset) {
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
    // When the new bytes continue the latest ones, those stay behind as the sole run, which is
    // then at the end of the list. After a full flush the list is empty and a new run is made.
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
    // Moving the latest start to the run's end makes send_older_bytes() send all of it. Otherwise
    // the latest bytes stay: were the limit 100, a run of 90 whose last 30 are the latest, given
    // 20 more, would send 60 and hold 50.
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

void cached_file::send_older_bytes(pending_run &run) {
  held_writes &held = *writes_;
  // The latest start must lie within this run or at its end, or the difference would wrap. At the
  // end, the whole run is sent and left empty.
  const size_t older = held.latest_start - run.start;
  write_out(byte_span(run.bytes).first(older), run.start);
  run.bytes.erase(run.bytes.begin(), run.bytes.begin() + older);
  run.start = held.latest_start;
  held.pending_bytes -= older;
}

bool cached_file::overlaps_pending(ufile_ptr offset, size_t count) const {
  return writes_ && std::ranges::any_of(writes_->pending, [&](const pending_run &run) {
           return run.start < offset + count && offset < run.end();
         });
}

byte_vector cached_file::spare_buffer() {
  // Needs `writes_` to exist. The buffers were cleared before being put here but keep their
  // capacity, which saves allocating again for new runs.
  std::vector<byte_vector> &spares = writes_->spare_buffers;
  if (spares.empty()) return {};
  byte_vector buffer = std::move(spares.back());
  spares.pop_back();
  return buffer;
}

bool cached_file::gathers_runs() {
  if (!scattered_) return false;
  struct stat status;
  // Asked once and remembered, with a failed fstat() counting as not regular. The descriptor must
  // be open, which write() sees to through use(). Other kinds of file, such as pipes, need their
  // bytes in order.
  if (!regular_) regular_ = fstat(fd_.get(), &status) == 0 && S_ISREG(status.st_mode);
  return *regular_;
}

void cached_file::write_pending() {
  if (!writes_) return;
  held_writes &held = *writes_;
  size_t spare_room = 0;
  for (const byte_vector &spare : held.spare_buffers) spare_room += spare.capacity();
  for (pending_run &run : held.pending) {
    write_out(run.bytes, run.start);
    run.bytes.clear();
    spare_room += run.bytes.capacity();
    // Buffers are kept for reuse while their combined capacity is within the limit; the rest are
    // freed with the list below. Runs are dropped even after a write error, which
    // nothing_was_lost() goes on reporting.
    if (spare_room <= max_pending_bytes) held.spare_buffers.push_back(std::move(run.bytes));
  }
  held.pending.clear();
  held.pending_bytes = 0;
  held.latest_size = 0;
}

bool cached_file::nothing_was_lost() const {
  if (write_error_ == 0) return true;
  // Restores the errno of the write that failed, perhaps many calls ago, as other calls may have
  // changed it since.
  errno = write_error_;
  return quv_fail(quv_error_system_call);
}

}  // namespace file_cache
