#include "quv/core/read_ahead.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

#include "pallum/files.h"
#include "pallum/process.h"

namespace {

/// Files larger than the cache keeps whole are left to be read as they are used.
constexpr off_t largest_file = 32 * 1024 - 2;
/// How many files the threads may read before the program has come to them.
constexpr size_t most_files_ahead = 256;
/// How many files ahead the program notes as read while it holds the lock, to take them without.
constexpr size_t files_known_at_once = 32;

/// Every mapping has room for the largest file and the byte that shows it has not grown, so that
/// any one fits any file, and what the program holds never depends on which one it was given.
/// Only the pages a file's bytes touch are made; the system rounds the length to its pages alike
/// when it maps and unmaps.
constexpr size_t block_length = largest_file + 2;

/// An anonymous mapping a file is read into, by a thread or by the program. The program takes it
/// over as the file's bytes; what the threads hold goes back to the system whole when it is
/// unmapped, and the heap is made only by the program, in its own order, however far ahead they
/// are.
struct scratch_block {
  quv_byte *address = nullptr;

  void unmap() {
    if (address != nullptr) munmap(address, block_length);
    *this = {};
  }
};

/// A new mapping; none, where the system has no room for it.
scratch_block map_block() {
  void *mapping =
      mmap(nullptr, block_length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) return {};
  return {.address = static_cast<quv_byte *>(mapping)};
}

/// Mappings not in use, in room made for as many as can be at once, so that keeping one never
/// allocates: a thread never does, and the program may be short of memory when it gives one back.
class block_stack {
public:
  void make_room(size_t capacity) {
    addresses_ = std::make_unique_for_overwrite<quv_byte *[]>(capacity);
    capacity_ = capacity;
  }
  bool empty() const { return size_ == 0; }
  scratch_block pop() { return {.address = addresses_[--size_]}; }
  /// Past the room made, a mapping (one of an earlier reading) goes back to the system.
  void keep(scratch_block block) {
    if (size_ < capacity_) {
      addresses_[size_++] = block.address;
    } else {
      block.unmap();
    }
  }
  /// Whether there was any to unmap. Neighbouring mappings go back in one call: the system made
  /// them one range, and a call that cuts a piece out of it costs as much as one that takes all.
  bool unmap_all() {
    if (size_ == 0) return false;
    quv_byte **const first = addresses_.get();
    std::sort(first, first + size_, std::less<>());
    size_t run = 0;
    for (size_t i = 1; i <= size_; ++i) {
      if (i < size_ && first[i] == first[i - 1] + block_length) continue;
      munmap(first[run], (i - run) * block_length);
      run = i;
    }
    size_ = 0;
    return true;
  }

private:
  std::unique_ptr<quv_byte *[]> addresses_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

/// A whole small file as a thread read it; none is held while `block` is none, and then the rest
/// is not looked at. A slot leaves the status unset, as there is one for every file named.
struct file_read {
  scratch_block block;
  size_t size = 0;
  struct stat status;
  uint64_t rewrites = 0;
};

enum class slot_state { waiting, reading, read, taken };

struct slot {
  explicit slot(std::string_view path) : path(path) {}

  std::string_view path;  ///< The program's, ending in a NUL.
  slot_state state = slot_state::waiting;
  file_read file;  ///< Once read, unless it could not be read whole.
};

struct read_ahead_pool {
  std::vector<slot> slots;
  /// Where each name is first, made on the first name asked for out of its turn.
  std::unordered_map<std::string_view, size_t> first_slot;
  size_t expected = 0;  ///< The slot whose name is likely to be asked for next.
  uint64_t rewrites = 0;
  quv_read_ahead_use use = quv_read_ahead_use::any_way;

  std::mutex mutex;
  std::condition_variable read_one;   ///< A thread has read a file, or stopped.
  std::condition_variable made_room;  ///< The program has passed enough files for more to be read.
  size_t next = 0;                    ///< The next slot for a thread to read.
  size_t passed = 0;      ///< The slots before this the program has asked for or passed by.
  bool stopping = false;  ///< Set when the program needs no more read.
  bool ending = false;    ///< Set when the threads are to end.
  bool program_waits = false;
  size_t threads_waiting = 0;
  size_t threads_reading = 0;
  size_t threads_running = 0;  ///< Those that have not stopped, for want of work or of memory.
  std::vector<std::thread> threads;
  size_t files_held = 0;  ///< Slots whose file is read and not taken.
  /// The slots before this one that the program has found read, under the lock, and takes
  /// without it: a slot read is not looked at by any thread again. Reset where the slots' files
  /// are unmapped (`unmap_scratch`).
  size_t known_read_end = 0;
  size_t taken_unlocked = 0;  ///< Files taken without the lock since the program last held it.
  /// Mappings not in use, for the threads or the program to read into. A mapping is made only
  /// when none is here, for the one file read into it, so this has room from the start for all
  /// that can be at once.
  block_stack free_blocks;
  /// Those the program has given back since it last held the lock, which are its own until then
  /// and join `free_blocks` then.
  block_stack given_back;
};

/// Has `given_back` join `free_blocks`, and takes the files taken without the lock off
/// `files_held`. Under the lock.
[[gnu::always_inline]] inline void pass_on_given_back(read_ahead_pool &pool) {
  while (!pool.given_back.empty()) pool.free_blocks.keep(pool.given_back.pop());
  pool.files_held -= std::exchange(pool.taken_unlocked, 0);
}

read_ahead_pool *active_pool = nullptr;

bool is_small_regular_file(const struct stat &status) {
  return S_ISREG(status.st_mode) && status.st_size <= largest_file;
}

/// A descriptor for the file at `path`, with its status in `status`, if it is a small regular
/// one. Its name is looked at before it is opened, so that no device or pipe is opened.
[[gnu::always_inline]] inline unique_fd open_small_file(const char *path, struct stat &status) {
  struct stat named;
  const bool small = stat(path, &named) == 0 && is_small_regular_file(named);
  unique_fd fd(small ? open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY) : -1);
  if (fd && (fstat(fd.get(), &status) != 0 || !is_small_regular_file(status))) fd.reset();
  return fd;
}

/// Whether the whole file of `size` bytes is read into `bytes`, which has room for one byte more
/// to show that it has not grown.
bool read_whole(int fd, quv_byte *bytes, size_t size) {
  ssize_t count;
  do {
    count = pread(fd, bytes, size + 1, 0);
  } while (count < 0 && errno == EINTR);
  return count >= 0 && static_cast<size_t>(count) == size;
}

enum class thread_read { whole, not_whole, no_room };

/// Reads the file into `in_hand`, which is mapped if it is none. A file that is not a small
/// regular one, or that does not read as its status says, is not whole.
thread_read read_into_scratch(const char *path, scratch_block &in_hand, file_read &file) {
  const unique_fd fd = open_small_file(path, file.status);
  if (!fd) return thread_read::not_whole;
  file.size = file.status.st_size;
  if (in_hand.address == nullptr) {
    in_hand = map_block();
    if (in_hand.address == nullptr) return thread_read::no_room;
  }
  return read_whole(fd.get(), in_hand.address, file.size) ? thread_read::whole
                                                          : thread_read::not_whole;
}

/// A thread that has stopped waits to be ended: it ends only while the program waits for it, so
/// that what a thread's end does (the system library frees its records) is never done while the
/// program works.
void park(read_ahead_pool &pool, std::unique_lock<std::mutex> &lock) {
  --pool.threads_running;
  if (pool.program_waits) pool.read_one.notify_all();
  pool.made_room.wait(lock, [&] { return pool.ending; });
}

void read_files(read_ahead_pool &pool) {
  std::unique_lock lock(pool.mutex);
  for (;;) {
    ++pool.threads_waiting;
    pool.made_room.wait(lock, [&] {
      return pool.stopping || pool.next >= pool.slots.size() ||
             pool.next < pool.passed + most_files_ahead;
    });
    --pool.threads_waiting;
    if (pool.stopping || pool.next >= pool.slots.size()) return park(pool, lock);
    slot &next = pool.slots[pool.next++];
    if (next.state != slot_state::waiting) continue;
    next.state = slot_state::reading;
    ++pool.threads_reading;
    scratch_block in_hand = pool.free_blocks.empty() ? scratch_block{} : pool.free_blocks.pop();
    lock.unlock();
    // The program looks at the slot's file only once it is read, under the lock.
    file_read file{.rewrites = pool.rewrites};
    const thread_read result = read_into_scratch(next.path.data(), in_hand, file);
    lock.lock();
    --pool.threads_reading;
    if (result == thread_read::whole) {
      file.block = in_hand;
      next.file = file;
      next.state = slot_state::read;
      ++pool.files_held;
    } else {
      // A file that is no small regular file is refused before anything is mapped for it, and
      // only a mapping goes back to the list.
      if (in_hand.address != nullptr) pool.free_blocks.keep(in_hand);
      // With no room for its bytes, the file is the program's to read, as if never named here.
      next.state = result == thread_read::no_room ? slot_state::waiting : slot_state::read;
    }
    if (pool.program_waits) pool.read_one.notify_all();
    // Memory that runs short here is the program's to meet, as it reads the files itself.
    if (result == thread_read::no_room) return park(pool, lock);
  }
}

/// The threads take no signals: those that remove unfinished files are the program's to handle.
/// With fewer threads than asked for, or none, every file is still read when it is used.
void start_threads(read_ahead_pool &pool, size_t count) {
  const std::lock_guard lock(pool.mutex);
  pool.threads = start_threads_holding_signals(count, [&pool](size_t) { read_files(pool); });
  pool.threads_running = pool.threads.size();
}

/// Files are mostly asked for in the order they were named, and a name that is not the next
/// is looked up. The slots' names never change, so no lock is needed.
std::optional<size_t> slot_named(read_ahead_pool &pool, const std::string &path) {
  if (pool.expected < pool.slots.size() && pool.slots[pool.expected].path == path)
    return pool.expected++;
  if (pool.first_slot.empty()) {
    for (size_t index = 0; index < pool.slots.size(); ++index)
      pool.first_slot.try_emplace(pool.slots[index].path, index);
  }
  const auto found = pool.first_slot.find(path);
  if (found == pool.first_slot.end()) return std::nullopt;
  pool.expected = found->second + 1;
  return found->second;
}

/// Unmaps what the slots and the list of free mappings hold. Under the lock, with no thread
/// reading.
bool unmap_scratch(read_ahead_pool &pool) {
  pass_on_given_back(pool);
  const bool unmapped = pool.free_blocks.unmap_all() || pool.files_held > 0;
  for (size_t index = 0; pool.files_held > 0 && index < pool.slots.size(); ++index) {
    slot &unused = pool.slots[index];
    if (unused.file.block.address != nullptr) {
      unused.file.block.unmap();
      --pool.files_held;
      // The program reads it when it asks for it, unless it has already.
      if (unused.state == slot_state::read) unused.state = slot_state::waiting;
    }
  }
  pool.known_read_end = 0;
  return unmapped;
}

/// Has the threads read no further, and waits until none is reading.
void stop_threads(read_ahead_pool &pool, std::unique_lock<std::mutex> &lock) {
  pool.stopping = true;
  pool.made_room.notify_all();
  pool.program_waits = true;
  pool.read_one.wait(lock, [&] { return pool.threads_reading == 0; });
  pool.program_waits = false;
}

/// For the program, short of memory: the threads read no further, and every file they read that
/// it has not taken, and every mapping not in use, is unmapped, the files to be read by the
/// program when they are used. The program allocates and maps the same whether the threads were
/// ahead of it or behind, so what it gets back leaves it where a program that never read ahead
/// would be. It never allocates while it holds the lock, so it may take it here.
bool give_back_read_ahead() {
  read_ahead_pool *pool = active_pool;
  if (pool == nullptr) return false;
  std::unique_lock lock(pool->mutex);
  bool gave = false;
  if (!pool->threads.empty() && !pool->stopping) {
    stop_threads(*pool, lock);
    gave = true;
  }
  gave |= unmap_scratch(*pool);
  return gave;
}

/// A mapping not in use, or a new one, for the program to read a file into: none, where there
/// is no room for one even once memory is given back.
scratch_block block_for_program(read_ahead_pool &pool) {
  if (!pool.given_back.empty()) return pool.given_back.pop();
  {
    const std::lock_guard lock(pool.mutex);
    if (!pool.free_blocks.empty()) return pool.free_blocks.pop();
  }
  for (;;) {
    if (const scratch_block block = map_block(); block.address != nullptr) return block;
    if (!give_back_memory()) return {};
  }
}

/// The program's own, made in place, so that the status is copied once.
std::optional<quv_file_read_ahead> whole_file(const read_ahead_pool &pool, const file_read &read) {
  return std::optional<quv_file_read_ahead>(std::in_place, quv_read_ahead_bytes(read.block.address),
                                            read.size, block_length, read.status, read.rewrites,
                                            pool.use);
}

/// The file a thread read into the slot, which the program takes over.
std::optional<quv_file_read_ahead> take_file(const read_ahead_pool &pool, slot &taken) {
  std::optional<quv_file_read_ahead> file = whole_file(pool, taken.file);
  taken.file.block = {};
  return file;
}

/// The program reads a file no thread has, as a thread would have, into a mapping made as one
/// would have been. Where there is no room for one, the file is opened as usual when it is
/// asked for, and its bytes read into the heap, which meets the want of memory.
std::optional<quv_file_read_ahead> read_here(read_ahead_pool &pool, const char *path) {
  file_read read{.rewrites = file_rewrites()};
  const unique_fd fd = open_small_file(path, read.status);
  if (!fd) return std::nullopt;
  read.size = static_cast<size_t>(read.status.st_size);
  read.block = block_for_program(pool);
  if (read.block.address == nullptr) return std::nullopt;
  if (!read_whole(fd.get(), read.block.address, read.size)) {
    pool.given_back.keep(read.block);
    return std::nullopt;
  }
  return whole_file(pool, read);
}

}  // namespace

quv_read_ahead::quv_read_ahead(std::vector<std::string_view> paths, size_t threads,
                               quv_read_ahead_use use) {
  if (active_pool != nullptr || paths.empty() || threads == 0) return;
  static const bool holder_added = (add_memory_holder(give_back_read_ahead), true);
  (void)holder_added;
  auto owned = std::make_unique<read_ahead_pool>();
  read_ahead_pool *pool = owned.get();
  pool->rewrites = file_rewrites();
  pool->use = use;
  pool->slots.reserve(paths.size());
  for (const std::string_view path : paths) pool->slots.emplace_back(path);
  const size_t count = std::min(threads, pool->slots.size());
  pool->free_blocks.make_room(pool->slots.size() + count);
  pool->given_back.make_room(pool->slots.size() + count);
  start_threads(*pool, count);
  // The pool is found through `active_pool` until the destructor takes it back.
  active_pool = owned.release();
  running_ = true;
}

quv_read_ahead::~quv_read_ahead() {
  if (!running_) return;
  const std::unique_ptr<read_ahead_pool> pool(std::exchange(active_pool, nullptr));
  {
    // Woken under the lock, so that no thread checker takes the wake for a race.
    const std::lock_guard lock(pool->mutex);
    pool->stopping = pool->ending = true;
    pool->made_room.notify_all();
  }
  for (std::thread &thread : pool->threads) thread.join();
  unmap_scratch(*pool);
}

void quv_read_ahead::finish() {
  read_ahead_pool *pool = active_pool;
  if (!running_ || pool->threads.empty()) return;
  std::unique_lock lock(pool->mutex);
  pool->passed = pool->slots.size();
  pool->made_room.notify_all();
  pool->program_waits = true;
  // Threads stopped for want of descriptors or memory leave the rest of the files unread.
  pool->read_one.wait(lock, [&] {
    return (pool->stopping || pool->next >= pool->slots.size() || pool->threads_running == 0) &&
           pool->threads_reading == 0;
  });
  pool->program_waits = false;
}

bool quv_read_ahead_give_up_descriptors() {
  read_ahead_pool *pool = active_pool;
  if (pool == nullptr || pool->threads.empty()) return false;
  std::unique_lock lock(pool->mutex);
  if (pool->stopping) return false;
  stop_threads(*pool, lock);
  return true;
}

std::optional<quv_file_read_ahead> quv_take_read_ahead(const std::string &path) {
  read_ahead_pool *pool = active_pool;
  if (pool == nullptr) return std::nullopt;
  const std::optional<size_t> index = slot_named(*pool, path);
  if (!index) return std::nullopt;
  slot &wanted = pool->slots[*index];
  if (*index < pool->known_read_end && wanted.state == slot_state::read) {
    wanted.state = slot_state::taken;
    if (wanted.file.block.address == nullptr) return std::nullopt;
    ++pool->taken_unlocked;
    return take_file(*pool, wanted);
  }
  {
    std::unique_lock lock(pool->mutex);
    pool->program_waits = true;
    pool->read_one.wait(lock, [&] { return wanted.state != slot_state::reading; });
    pool->program_waits = false;
    pass_on_given_back(*pool);
    const slot_state state = std::exchange(wanted.state, slot_state::taken);
    if (*index >= pool->passed) {
      // Waiting threads are woken a batch of files at a time, not for each: a wake costs the
      // program's thread as much as reading some files, and half of the files ahead is more
      // than the program can pass before the woken threads read ahead again.
      pool->passed = *index + 1;
      if (pool->threads_waiting > 0 &&
          pool->next + most_files_ahead / 2 <= pool->passed + most_files_ahead)
        pool->made_room.notify_all();
    }
    // The lock is taken once for a run of files read, not for each of them.
    size_t known = std::max(pool->known_read_end, *index + 1);
    while (known < std::min(pool->slots.size(), *index + files_known_at_once) &&
           pool->slots[known].state == slot_state::read)
      ++known;
    pool->known_read_end = known;
    if (wanted.file.block.address != nullptr) {
      --pool->files_held;
      return take_file(*pool, wanted);
    }
    if (state != slot_state::waiting) return std::nullopt;
  }
  return read_here(*pool, wanted.path.data());
}

void quv_read_ahead_release::operator()(quv_byte *mapping) const {
  scratch_block block{.address = mapping};
  if (read_ahead_pool *pool = active_pool; pool != nullptr) {
    pool->given_back.keep(block);
  } else {
    block.unmap();
  }
}
