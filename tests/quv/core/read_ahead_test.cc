#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "pallum/checkers.h"
#include "pallum/process.h"
#include "quv/core/read_ahead.h"
#include "tests/quv/core/scratch.h"

namespace {

using read_ahead = in_scratch_folder;

/// How far the threads are let run before the program takes its files, and whether it is short
/// of memory at that moment.
enum class pace { all_read_ahead, stopped_at_once };

/// From the system's status of the process, read without the heap. Under the address checker,
/// whose threads take room of their own as they run, nothing.
long address_space_kb() {
#if defined(PALLUM_ADDRESS_CHECKER)
  return 0;
#else
  char status[4096];
  const unique_fd fd(open("/proc/self/status", O_RDONLY | O_CLOEXEC));
  const ssize_t count = fd ? read(fd.get(), status, sizeof status - 1) : -1;
  if (count <= 0) return -1;
  status[count] = '\0';
  const char *size = strstr(status, "VmSize:");
  return size != nullptr ? strtol(size + strlen("VmSize:"), nullptr, 10) : -1;
#endif
}

/// A run of the program that takes every file named, in a child of its own.
struct taking_run {
  pace how;
  bool short_first;  ///< Whether memory runs short before the program takes a file.
};

/// What each run's heap and address space show: where each buffer is, and how large, how large
/// the heap is and how much of it is in use, and for one short of memory, what it gave back and
/// the address space left. The children are all made before any output is read, and write into
/// room made before they take anything, so that each starts from the same heap and nothing but
/// the read-ahead makes its heap differ.
void trace_run(const std::vector<std::string> &names, taking_run run, int out) {
  std::string trace;
  trace.reserve(size_t{1} << 20);
  char line[128];
  {
    quv_read_ahead ahead(names, 3, quv_read_ahead_use::laid_out_parts);
    if (run.how == pace::all_read_ahead) {
      ahead.finish();
    } else {
      quv_read_ahead_give_up_descriptors();
    }
    if (run.short_first) {
      const bool gave = give_back_memory();
      snprintf(line, sizeof line, "%s\n%ld KB left\n", gave ? "gave" : "held nothing",
               address_space_kb());
      trace += line;
    }
    std::vector<quv_file_read_ahead> kept;
    kept.reserve(names.size());
    std::vector<std::unique_ptr<char[]>> heap_marks;
    heap_marks.reserve(names.size());
    for (size_t index = 0; index < names.size(); ++index) {
      std::optional<quv_file_read_ahead> file = quv_take_read_ahead(names[index]);
      if (!file) {
        snprintf(line, sizeof line, "%s not read\n", names[index].c_str());
        trace += line;
        continue;
      }
      // The program's own allocations between taking files show where its heap has come to.
      heap_marks.emplace_back(std::make_unique_for_overwrite<char[]>(16 + index % 7 * 40));
      snprintf(line, sizeof line, "%zu %zu %p\n", file->capacity, file->size,
               static_cast<void *>(heap_marks.back().get()));
      trace += line;
      // Half of them are given back, as their parts are kept elsewhere, for others to use.
      if (index % 2 == 0) {
        file->bytes.reset();
      } else {
        kept.push_back(std::move(*file));
      }
    }
    // Once given back, what the threads held is gone, and the mappings left are the program's.
    if (run.short_first) {
      snprintf(line, sizeof line, "%ld KB at the end\n", address_space_kb());
      trace += line;
    }
    const struct mallinfo2 heap = mallinfo2();
    snprintf(line, sizeof line, "heap %zu, in use %zu\n", heap.arena, heap.uordblks);
    trace += line;
  }
  const bool written = write(out, trace.data(), trace.size()) == ssize_t(trace.size());
  _exit(written ? 0 : 1);
}

std::vector<std::string> heaps_after_taking(const std::vector<std::string> &names,
                                            const std::vector<taking_run> &runs) {
  std::vector<int> outputs(runs.size(), -1);
  std::vector<pid_t> children(runs.size(), -1);
  for (size_t index = 0; index < runs.size(); ++index) {
    int ends[2];
    if (pipe(ends) != 0) break;
    children[index] = fork();
    if (children[index] == 0) {
      close(ends[0]);
      trace_run(names, runs[index], ends[1]);
    }
    close(ends[1]);
    outputs[index] = ends[0];
  }
  std::vector<std::string> traces;
  for (size_t index = 0; index < runs.size(); ++index) {
    std::string text;
    char piece[4096];
    for (ssize_t count;
         outputs[index] >= 0 && (count = read(outputs[index], piece, sizeof piece)) > 0;)
      text.append(piece, count);
    if (outputs[index] >= 0) close(outputs[index]);
    int status = 0;
    if (children[index] > 0) waitpid(children[index], &status, 0);
    traces.push_back(WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "the run failed");
  }
  return traces;
}

TEST_F(read_ahead, the_heap_grows_alike_however_far_the_threads_ran) {
  std::vector<std::string> names;
  for (int i = 0; i < 400; ++i) {
    names.push_back(std::to_string(i));
    put_file(names.back(), std::string(100 + i * 37 % 3000, 'a' + i % 26));
  }
  const std::vector<std::string> traces =
      heaps_after_taking(names, {{pace::all_read_ahead, false},
                                 {pace::stopped_at_once, false},
                                 {pace::all_read_ahead, true},
                                 {pace::stopped_at_once, true}});
  const std::string &ahead = traces[0];
  EXPECT_EQ(ahead.find("not read"), std::string::npos) << ahead;
  EXPECT_EQ(traces[1], ahead);
  // Short of memory while the threads hold what they read, the program gets back every page of
  // it, and its heap grows as it would have.
  const auto after_first_line = [](const std::string &text) {
    return text.substr(text.find('\n') + 1);
  };
  const auto without_address_space = [](const std::string &text) {
    std::istringstream lines(text);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
      if (!line.ends_with(" KB left") && !line.ends_with(" KB at the end")) kept += line + '\n';
    }
    return kept;
  };
  EXPECT_TRUE(traces[2].starts_with("gave\n")) << traces[2];
  EXPECT_EQ(after_first_line(traces[2]), after_first_line(traces[3]));
  EXPECT_EQ(without_address_space(after_first_line(traces[2])), ahead);
}

TEST_F(read_ahead, a_file_no_thread_read_is_read_after_names_that_are_no_files) {
  // A thread that meets a name that is no file has no mapping to give back; the files past
  // those the threads may read ahead are then read by the program, each whole. The threads are
  // given a moment to meet those names first, in rounds, as they may be slow to start.
  std::vector<std::string> names;
  for (int i = 0; i < 456; ++i) names.push_back("missing" + std::to_string(i));
  for (int i = 0; i < 100; ++i) {
    names.push_back("small" + std::to_string(i));
    put_file(names.back(), std::string(100 + i, 'a' + i % 26));
  }
  for (int round = 0; round < 20; ++round) {
    const quv_read_ahead ahead(names, 3, quv_read_ahead_use::laid_out_parts);
    usleep(2000);
    for (int i = 0; i < 200; ++i) EXPECT_FALSE(quv_take_read_ahead(names[i]));
    std::vector<quv_file_read_ahead> kept;
    for (int i = 0; i < 100; ++i) {
      std::optional<quv_file_read_ahead> file = quv_take_read_ahead(names[456 + i]);
      ASSERT_TRUE(file) << names[456 + i] << " not read, in round " << round;
      EXPECT_EQ(file->size, size_t(100 + i));
      kept.push_back(std::move(*file));
    }
  }
}

TEST_F(read_ahead, mappings_of_an_earlier_reading_are_given_back_past_a_later_ones_room) {
  std::vector<std::string> names;
  for (int i = 0; i < 300; ++i) {
    names.push_back("early" + std::to_string(i));
    put_file(names.back(), std::string(200 + i, 'a' + i % 26));
  }
  std::vector<quv_file_read_ahead> kept;
  {
    const quv_read_ahead ahead(names, 3, quv_read_ahead_use::laid_out_parts);
    for (const std::string &name : names) {
      std::optional<quv_file_read_ahead> file = quv_take_read_ahead(name);
      ASSERT_TRUE(file) << name;
      kept.push_back(std::move(*file));
    }
  }
  put_file("late", "late bytes");
  const std::vector<std::string> late{"late"};
  const quv_read_ahead ahead(late, 1, quv_read_ahead_use::laid_out_parts);
  const long before = address_space_kb();
  kept.clear();
  // The later reading has room for two mappings: the rest go back to the system at once.
  if (before > 0) {
    EXPECT_LT(address_space_kb(), before - 250 * 32) << before;
  }
  std::optional<quv_file_read_ahead> file = quv_take_read_ahead("late");
  ASSERT_TRUE(file);
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(file->bytes.get()), file->size),
            "late bytes");
}

}  // namespace
