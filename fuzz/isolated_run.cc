#include "fuzz/isolated_run.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The fuzzer's counters, one byte for each edge of the instrumented code, are one section that
// the linker brackets with these names.
extern "C" {
[[gnu::weak]] extern uint8_t __start___sancov_cntrs[];
[[gnu::weak]] extern uint8_t __stop___sancov_cntrs[];
void __sanitizer_set_report_fd(void *fd);
}

namespace {

/// Where a child's faults are reported: the fuzzer's standard error.
int report_fd = STDERR_FILENO;

/// What a child hands back: whether it finished, and its counters.
struct shared_record {
  volatile bool finished;

  uint8_t *counters() { return reinterpret_cast<uint8_t *>(this + 1); }
};

std::span<uint8_t> own_counters() {
  if (!__start___sancov_cntrs) return {};
  return {__start___sancov_cntrs, __stop___sancov_cntrs};
}

shared_record *shared_memory() {
  static shared_record *record = [] {
    void *memory = mmap(nullptr, sizeof(shared_record) + own_counters().size(),
                        PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
      std::perror("mmap");
      std::abort();
    }
    return static_cast<shared_record *>(memory);
  }();
  return record;
}

const std::string &scratch_folder() {
  static const std::string folder = [] {
    const char *tmpdir = std::getenv("TMPDIR");
    std::string name = std::string(tmpdir && *tmpdir ? tmpdir : "/tmp") + "/fuzz-XXXXXX";
    if (!mkdtemp(name.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    return name;
  }();
  return folder;
}

/// Empties and removes the scratch folder; it holds files only.
void remove_scratch_folder() {
  const std::string &folder = scratch_folder();
  if (DIR *listing = opendir(folder.c_str())) {
    while (const dirent *entry = readdir(listing)) {
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
        unlink((folder + "/" + entry->d_name).c_str());
    }
    closedir(listing);
  }
  rmdir(folder.c_str());
}

[[noreturn]] void end_child() {
  const std::span<uint8_t> own = own_counters();
  shared_record *record = shared_memory();
  std::memcpy(record->counters(), own.data(), own.size());
  record->finished = true;
  _exit(0);
}

void prepare_child() {
  // A child outlives a fuzzer that timed out only until the fuzzer has gone.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  report_fd = dup(STDERR_FILENO);
  __sanitizer_set_report_fd(reinterpret_cast<void *>(static_cast<intptr_t>(report_fd)));
  // FUZZ_SHOW_OUTPUT keeps what the program prints, to see what it made of an input.
  if (!std::getenv("FUZZ_SHOW_OUTPUT")) {
    const int null = open("/dev/null", O_RDWR);
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(null, stream);
    close(null);
  }
  if (chdir(scratch_folder().c_str()) != 0) std::abort();
  const rlimit output_limit{.rlim_cur = largest_output, .rlim_max = largest_output};
  setrlimit(RLIMIT_FSIZE, &output_limit);
  std::signal(SIGXFSZ, SIG_IGN);
  // Registered last, this runs first: the fuzzer's own handlers take an exit for a fault.
  std::atexit(end_child);
}

}  // namespace

void run_isolated(function_ref<void()> body) {
  shared_record *record = shared_memory();
  record->finished = false;
  std::fflush(nullptr);  // so that nothing buffered is written twice
  const pid_t child = fork();
  if (child < 0) {
    std::perror("fork");
    std::abort();
  }
  if (child == 0) {
    prepare_child();
    body();
    end_child();
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!record->finished) {
    report_fault(std::string("the child ended by ") +
                 (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                      : "status " + std::to_string(WEXITSTATUS(status))) +
                 " before it finished");
  }
  const std::span<uint8_t> own = own_counters();
  std::memcpy(own.data(), record->counters(), own.size());
}

void report_fault(const std::string &message) {
  const std::string line = "fault: " + message + "\n";
  (void)!write(report_fd, line.data(), line.size());
  __builtin_trap();
}

std::string scratch_path(std::string_view name) {
  const std::string &folder = scratch_folder();
  // Registered after the folder's name was made, so run before that is destroyed.
  static const bool removed_at_exit = std::atexit(remove_scratch_folder) == 0;
  (void)removed_at_exit;
  return folder + "/" + std::string(name);
}

std::string write_scratch_file(std::string_view name, std::span<const unsigned char> bytes) {
  std::string path = scratch_path(name);
  std::FILE *file = std::fopen(path.c_str(), "wb");
  const bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (!file || std::fclose(file) != 0 || !written) {
    std::perror(path.c_str());
    std::abort();
  }
  return path;
}
