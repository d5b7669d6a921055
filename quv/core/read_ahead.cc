#include "quv/core/read_ahead.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_map>

#include "pallum/files.h"
#include "pallum/process.h"

namespace {

/// Files larger than the cache keeps whole are left to be read as they are used.
constexpr off_t largest_file = 32 * 1024 - 2;
/// How many files the threads may read before the program has come to them.
constexpr size_t most_files_ahead = 256;

/// For a program that keeps only the parts of its files, and gives back the buffers they were
/// read into, these are made in steps of this, so that one given back fits files of about its
/// size; for another, each is made to its file's size, since it is kept.
constexpr size_t buffer_step = 256;
/// How many buffers given back are kept for the threads, the rest being freed: enough for the
/// files they read when they are woken (see `quv_take_read_ahead`).
constexpr size_t most_spare_buffers = most_files_ahead / 2;

struct spare_buffer {
  std::unique_ptr<quv_byte[]> bytes;
  size_t capacity = 0;
};

enum class slot_state { waiting, reading, read, taken };

struct slot {
  std::string_view path;  ///< The program's, ending in a NUL.
  slot_state state = slot_state::waiting;
  std::optional<quv_file_read_ahead> file;
};

struct read_ahead_pool {
  std::vector<slot> slots;
  /// Where each name is first, made on the first name asked for out of its turn.
  std::unordered_map<std::string_view, size_t> first_slot;
  size_t expected = 0;  ///< The slot whose name is likely to be asked for next.
  uint64_t rewrites = 0;
  quv_read_ahead_use use = quv_read_ahead_use::any_way;

  std::mutex mutex;
  std::condition_variable read_one;   ///< A thread has read a file.
  std::condition_variable made_room;  ///< The program has passed enough files for more to be read.
  size_t next = 0;                    ///< The next slot for a thread to read.
  size_t passed = 0;      ///< The slots before this the program has asked for or passed by.
  bool stopping = false;  ///< Set when the program needs no more.
  bool program_waits = false;
  size_t threads_waiting = 0;
  size_t threads_reading = 0;
  size_t threads_running = 0;  ///< Those that have not stopped, for want of work or of memory.
  std::vector<std::thread> threads;
  /// Buffers given back, for the threads to take, and those the program has been given back
  /// since it last held the lock, which are its own until then.
  std::vector<spare_buffer> spare;
  std::vector<spare_buffer> given_back;
};

read_ahead_pool *active_pool = nullptr;

bool is_small_regular_file(const struct stat &status) {
  return S_ISREG(status.st_mode) && status.st_size <= largest_file;
}

/// The whole file, if it is a small regular one and reads as its status says, put in `file`. Its
/// name is looked at before it is opened, so that no device or pipe is opened by the threads.
bool read_small_file(const char *path, uint64_t rewrites, size_t step, spare_buffer &in_hand,
                     quv_file_read_ahead &file) {
  struct stat named;
  if (stat(path, &named) != 0 || !is_small_regular_file(named)) return false;
  const unique_fd fd(open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd || fstat(fd.get(), &file.status) != 0 || !is_small_regular_file(file.status))
    return false;
  file.rewrites = rewrites;
  file.size = file.status.st_size;
  if (in_hand.capacity > file.size) {
    file.bytes = std::move(in_hand.bytes);
    file.capacity = std::exchange(in_hand.capacity, 0);
  } else {
    in_hand = {};
    file.capacity = (file.size + step) / step * step;
    file.bytes = std::make_unique_for_overwrite<quv_byte[]>(file.capacity);
  }
  ssize_t count;
  do {
    count = pread(fd.get(), file.bytes.get(), file.size + 1, 0);
  } while (count < 0 && errno == EINTR);
  return count >= 0 && static_cast<size_t>(count) == file.size;
}

void read_files(read_ahead_pool &pool) {
  spare_buffer in_hand;
  const size_t step = quv_reads_laid_out_parts(pool.use) ? buffer_step : 1;
  std::unique_lock lock(pool.mutex);
  for (;;) {
    ++pool.threads_waiting;
    pool.made_room.wait(lock, [&] {
      return pool.stopping || pool.next >= pool.slots.size() ||
             pool.next < pool.passed + most_files_ahead;
    });
    --pool.threads_waiting;
    if (pool.stopping || pool.next >= pool.slots.size()) {
      --pool.threads_running;
      if (pool.program_waits) pool.read_one.notify_all();
      return;
    }
    slot &next = pool.slots[pool.next++];
    if (next.state != slot_state::waiting) continue;
    next.state = slot_state::reading;
    ++pool.threads_reading;
    if (!in_hand.bytes && !pool.spare.empty()) {
      in_hand = std::move(pool.spare.back());
      pool.spare.pop_back();
    }
    lock.unlock();
    // The program looks at the slot's file only once it is read, under the lock. Memory that
    // runs short here is the program's to meet, as it reads the file itself; the thread stops.
    bool out_of_memory = false;
    try {
      if (!read_small_file(next.path.data(), pool.rewrites, step, in_hand, next.file.emplace()))
        next.file.reset();
    } catch (const std::bad_alloc &) {
      next.file.reset();
      in_hand = {};
      out_of_memory = true;
    }
    lock.lock();
    next.state = slot_state::read;
    --pool.threads_reading;
    if (out_of_memory) --pool.threads_running;
    if (pool.program_waits) pool.read_one.notify_one();
    if (out_of_memory) return;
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

/// For the program, short of memory: the threads read no further, and every file they read that
/// it has not taken, and every buffer given back, is freed; those files are read as they are
/// used. The program never allocates while it holds the lock (the lists of buffers have their
/// room from the start), so it may take it here.
bool give_back_read_ahead() {
  read_ahead_pool *pool = active_pool;
  if (pool == nullptr || pool->threads.empty()) return false;
  std::unique_lock lock(pool->mutex);
  bool gave = !std::exchange(pool->stopping, true);
  pool->made_room.notify_all();
  pool->program_waits = true;
  pool->read_one.wait(lock, [&] { return pool->threads_reading == 0; });
  pool->program_waits = false;
  for (slot &unused : pool->slots) {
    if (unused.file) {
      unused.file.reset();
      gave = true;
    }
  }
  if (!pool->spare.empty() || !pool->given_back.empty()) gave = true;
  pool->spare.clear();
  pool->given_back.clear();
  return gave;
}

}  // namespace

quv_read_ahead::quv_read_ahead(std::vector<std::string_view> paths, size_t threads,
                               quv_read_ahead_use use) {
  if (active_pool != nullptr || paths.empty() || threads == 0) return;
  static const bool holder_added = (add_memory_holder(give_back_read_ahead), true);
  (void)holder_added;
  auto *pool = new read_ahead_pool;
  pool->rewrites = file_rewrites();
  pool->use = use;
  pool->slots.reserve(paths.size());
  for (const std::string_view path : paths) pool->slots.push_back(slot{.path = path});
  pool->spare.reserve(most_spare_buffers);
  pool->given_back.reserve(most_spare_buffers);
  start_threads(*pool, std::min(threads, pool->slots.size()));
  active_pool = pool;
  running_ = true;
}

quv_read_ahead::~quv_read_ahead() {
  if (!running_) return;
  read_ahead_pool *pool = std::exchange(active_pool, nullptr);
  {
    const std::lock_guard lock(pool->mutex);
    pool->stopping = true;
  }
  pool->made_room.notify_all();
  for (std::thread &thread : pool->threads) thread.join();
  delete pool;
}

void quv_read_ahead::finish() {
  read_ahead_pool *pool = active_pool;
  if (!running_ || pool->threads.empty()) return;
  std::unique_lock lock(pool->mutex);
  pool->passed = pool->slots.size();
  pool->made_room.notify_all();
  pool->program_waits = true;
  // Threads stopped for want of descriptors leave the rest of the files unread.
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
  pool->stopping = true;
  pool->made_room.notify_all();
  pool->program_waits = true;
  pool->read_one.wait(lock, [&] { return pool->threads_reading == 0; });
  pool->program_waits = false;
  return true;
}

std::optional<quv_file_read_ahead> quv_take_read_ahead(const std::string &path) {
  read_ahead_pool *pool = active_pool;
  if (pool == nullptr) return std::nullopt;
  const std::optional<size_t> index = slot_named(*pool, path);
  if (!index) return std::nullopt;
  std::unique_lock lock(pool->mutex);
  slot &wanted = pool->slots[*index];
  pool->program_waits = true;
  pool->read_one.wait(lock, [&] { return wanted.state != slot_state::reading; });
  pool->program_waits = false;
  while (!pool->given_back.empty() && pool->spare.size() < most_spare_buffers) {
    pool->spare.push_back(std::move(pool->given_back.back()));
    pool->given_back.pop_back();
  }
  const bool was_read = wanted.state == slot_state::read;
  wanted.state = slot_state::taken;
  if (*index >= pool->passed) {
    // Waiting threads are woken a batch of files at a time, not for each.
    pool->passed = *index + 1;
    if (pool->threads_waiting > 0 &&
        pool->next + most_files_ahead / 4 <= pool->passed + most_files_ahead)
      pool->made_room.notify_all();
  }
  if (!was_read || !wanted.file) return std::nullopt;
  wanted.file->use = pool->use;
  return std::exchange(wanted.file, std::nullopt);
}

void quv_read_ahead_recycle(std::unique_ptr<quv_byte[]> bytes, size_t capacity) {
  read_ahead_pool *pool = active_pool;
  // Only the program stops the threads, so it may look without the lock.
  if (pool == nullptr || pool->threads.empty() || pool->stopping ||
      capacity > largest_file + buffer_step || pool->given_back.size() >= most_spare_buffers) {
    return;
  }
  pool->given_back.push_back({.bytes = std::move(bytes), .capacity = capacity});
}
