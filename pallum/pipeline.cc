/*
 * Runs programs as a chain of child processes, passing the output of one stage to the next. Each
 * `run` opens the stage's streams and forks; between calls the link to the next stage is held as a
 * pipe's read end or a temporary file's name. Stages joined by pipes run together, while those
 * joined by files wait for the earlier children to exit. Children are reaped in the order they
 * started, so the statuses collected so far match the front of the child list.
 */
#include "pallum/pipeline.h"

#include "pallum/process.h"
#include "pallum/text.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

/// A stream without a descriptor here is inherited.  All descriptors are opened close-on-exec, so
/// that a child holds none but its own three.
struct pex_pipeline::redirections {
  unique_fd input, output, errors;
};

namespace {

pex_error system_error(const char *message) { return {message, errno}; }

unique_fd open_for_writing(const std::string &name) {
  return unique_fd(open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
}

bool open_pipe(unique_fd &read_end, unique_fd &write_end) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  read_end.reset(ends[0]);
  write_end.reset(ends[1]);
  return true;
}

unique_stream stream_over(unique_fd fd, const char *mode) {
  unique_stream stream(fd ? fdopen(fd.get(), mode) : nullptr);
  // Only a successful fdopen takes over the descriptor; until then `fd` still owns it.
  if (stream) fd.release();
  return stream;
}

/// A machine short of processes gets a few chances to recover.
pid_t fork_patiently() {
  // Four tries, followed by pauses of 1, 2, 4 and 8 seconds, so failure can take 15 seconds to
  // report.
  constexpr unsigned longest_pause = 8;
  for (unsigned pause = 1; pause <= longest_pause; pause *= 2) {
    if (pid_t pid = fork(); pid >= 0) return pid;
    sleep(pause);
  }
  return -1;
}

bool redirect(const unique_fd &from, int standard) {
  if (!from) return true;
  // dup2 onto the same number changes nothing and would leave close-on-exec set, so the flag is
  // cleared by hand. A real dup2 makes a copy without it.
  if (from.get() == standard) return fcntl(standard, F_SETFD, 0) == 0;
  return dup2(from.get(), standard) >= 0;
}

[[noreturn]] void fail_in_child(const std::string &pname, const pex_stage &stage,
                                const char *call) {
  std::string message = concat(pname, ": error trying to exec '", stage.executable, "': ", call,
                               ": ", xstrerror(errno), "\n");
  // _exit leaves alone the stdio buffers and exit handlers copied from the parent, which would
  // otherwise run twice. The parent sees exit code 255, or 254 if the message could not be
  // written.
  _exit(write(STDERR_FILENO, message.data(), message.size()) < 0 ? -2 : -1);
}

}  // namespace

pex_pipeline::pex_pipeline(unsigned flags, std::string pname, std::optional<std::string> tempbase)
    : flags_(flags), pname_(std::move(pname)), tempbase_(std::move(tempbase)) {}

pex_pipeline::~pex_pipeline() {
  // With the read end gone, a child blocked on a full pipe can no longer hold up the wait below.
  next_input_.reset();
  // Children with a status are already reaped, and their process numbers may belong to others by
  // now.
  for (size_t i = statuses_.size(); i < children_.size(); ++i) kill(children_[i], SIGTERM);
  // Waiting comes before the removal, so that no child is still using the temporary files.
  wait_for_children();
  if (flags_ & PEX_SAVE_TEMPS) return;
  for (const std::string &name : temporary_files_) std::remove(name.c_str());
}

std::optional<pex_error> pex_pipeline::run(pex_stage stage) {
  redirections streams;
  // Input must come first: it consumes the link left by the previous stage, which `open_output`
  // then replaces with the link to the next.
  if (auto error = open_input(streams)) return error;
  if (auto error = open_output(stage, streams)) return error;
  if (auto error = open_errors(stage, streams)) return error;
  return start_child(stage, streams);
}

std::optional<pex_error> pex_pipeline::open_input(redirections &streams) {
  // Closing writes out what the caller's stream still buffers, before the first stage opens the
  // file.
  if (input_file_ && !close_stream(std::move(input_file_)))
    return system_error("closing pipeline input file");
  if (next_input_name_) {
    // The file is complete only when its writer has exited.
    if (!wait_for_children()) return system_error("wait");
    streams.input.reset(open(next_input_name_->c_str(), O_RDONLY | O_CLOEXEC));
    if (!streams.input) return system_error("open temporary file");
    next_input_name_.reset();
    return std::nullopt;
  }
  if (complete_) return pex_error{"pipeline already complete"};
  // Empty for a first stage without `input_pipe`, which then inherits standard input.
  streams.input = std::move(next_input_);
  return std::nullopt;
}

std::optional<pex_error> pex_pipeline::open_output(const pex_stage &stage, redirections &streams) {
  std::optional<std::string> name;
  if (stage.flags & PEX_LAST) {
    complete_ = true;
    if (!stage.outname) return std::nullopt;
    name = (stage.flags & PEX_SUFFIX ? tempbase_.value_or("") : "") + *stage.outname;
  } else if (flags_ & PEX_USE_PIPES) {
    if (!open_pipe(next_input_, streams.output)) return system_error("pipe");
    return std::nullopt;
  } else {
    // One name serves twice: this stage writes the file and the next `run` or `read_output` opens
    // it.
    next_input_name_ = name = temp_file(stage.flags, stage.outname);
    if (!name) return pex_error{"could not create temporary file"};
    // A name chosen by the caller is recorded too, so the destructor removes that file as well
    // unless PEX_SAVE_TEMPS is set.
    temporary_files_.push_back(*name);
  }
  streams.output = open_for_writing(*name);
  if (!streams.output) return system_error("open temporary output file");
  return std::nullopt;
}

std::optional<pex_error> pex_pipeline::open_errors(const pex_stage &stage, redirections &streams) {
  bool to_pipe = stage.flags & PEX_STDERR_TO_PIPE;
  if (stage.errname && to_pipe) return pex_error{"both ERRNAME and PEX_STDERR_TO_PIPE specified."};
  // Once a stage has sent its errors to the pipe, further stages are refused while its read end is
  // held here.
  if (stderr_pipe_) return pex_error{"PEX_STDERR_TO_PIPE used in the middle of pipeline"};
  if (to_pipe && !open_pipe(stderr_pipe_, streams.errors)) return system_error("pipe");
  if (stage.errname && !(streams.errors = open_for_writing(*stage.errname)))
    return system_error("open error file");
  return std::nullopt;
}

std::optional<pex_error> pex_pipeline::start_child(pex_stage &stage, const redirections &streams) {
  pid_t pid = fork_patiently();
  if (pid < 0) return system_error("vfork");
  if (pid > 0) {
    children_.push_back(pid);
    return std::nullopt;
  }

  // Only the child gets here. Standard error is joined to standard output last, so that it follows
  // the output to its new place.
  if (!redirect(streams.input, STDIN_FILENO) || !redirect(streams.output, STDOUT_FILENO) ||
      !redirect(streams.errors, STDERR_FILENO) ||
      ((stage.flags & PEX_STDERR_TO_STDOUT) && dup2(STDOUT_FILENO, STDERR_FILENO) < 0))
    fail_in_child(pname_, stage, "dup2");

  std::vector<char *> environment;
  // execvp takes PATH from `environ`, so a stage's own environment also decides where its program
  // is sought.
  if (stage.environment) {
    environment = argument_pointers(*stage.environment);
    environ = environment.data();
  }
  bool search = stage.flags & PEX_SEARCH;
  (search ? execvp : execv)(stage.executable.c_str(), argument_pointers(stage.argv).data());
  fail_in_child(pname_, stage, search ? "execvp" : "execv");
}

std::optional<std::string> pex_pipeline::temp_file(unsigned flags,
                                                   const std::optional<std::string> &name) {
  // A name without PEX_SUFFIX is used as it stands. With the flag it is an ending: base "out" and
  // name ".s" give "out.s".
  if (name && !(flags & PEX_SUFFIX)) return name;
  if (!tempbase_) return make_temp_file(name.value_or(""));
  if (name) return *tempbase_ + *name;

  constexpr std::string_view wildcards = "XXXXXX";
  std::string unique = concat(*tempbase_, tempbase_->ends_with(wildcards) ? "" : wildcards);
  // mkstemp creates the file, which reserves the name; the descriptor is closed at once and the
  // file opened again later by name.
  if (!unique_fd(mkstemp(unique.data()))) return std::nullopt;
  return unique;
}

bool pex_pipeline::wait_for_children() {
  bool succeeded = true;
  // Waits only for children without a status, so repeated calls are cheap and a later stage is
  // picked up by the next call.
  while (statuses_.size() < children_.size()) {
    int status = 0;
    rusage usage{};
    if (wait4(children_[statuses_.size()], &status, 0, &usage) < 0) {
      if (errno == EINTR) continue;
      succeeded = false;
    }
    // Recorded even when the wait failed: the loop counts on one entry for each child to move on
    // and end.
    statuses_.push_back(status);
    times_.push_back({usage.ru_utime, usage.ru_stime});
  }
  return succeeded;
}

std::optional<std::vector<int>> pex_pipeline::get_status() {
  if (!wait_for_children()) return std::nullopt;
  return statuses_;
}

std::optional<std::vector<pex_time>> pex_pipeline::get_times() {
  if (!wait_for_children() || !(flags_ & PEX_RECORD_TIMES)) return std::nullopt;
  return times_;
}

bool pex_pipeline::input_is_open() const {
  // True only before the first stage runs and before either kind of input has been handed out.
  return children_.empty() && !next_input_ && !next_input_name_;
}

std::FILE *pex_pipeline::input_file(unsigned flags, const std::optional<std::string> &name) {
  if (!input_is_open()) {
    errno = EINVAL;
    return nullptr;
  }
  std::optional<std::string> path = temp_file(flags, name);
  if (!path || !(input_file_ = open_stream(*path, "we"))) return nullptr;
  // A file under the caller's exact name is left in place; a made-up or suffixed one is removed at
  // the end.
  if (path != name) temporary_files_.push_back(*path);
  next_input_name_ = path;
  // The pipeline keeps ownership, and the next `run` closes the stream, so the caller must not.
  return input_file_.get();
}

unique_stream pex_pipeline::input_pipe() {
  if (!input_is_open() || !(flags_ & PEX_USE_PIPES)) {
    errno = EINVAL;
    return nullptr;
  }
  unique_fd write_end;
  // On failure `write_end` stays empty, and the caller gets a null stream.
  open_pipe(next_input_, write_end);
  return stream_over(std::move(write_end), "w");
}

unique_stream pex_pipeline::read_output() {
  complete_ = true;
  if (!next_input_name_) return stream_over(std::move(next_input_), "r");
  // As between stages, a file is read only after its writers have exited.
  if (!wait_for_children()) return nullptr;
  return open_stream(*std::exchange(next_input_name_, std::nullopt), "re");
}

unique_stream pex_pipeline::read_err() { return stream_over(std::move(stderr_pipe_), "r"); }

pex_result pex_one(std::string pname, pex_stage stage) {
  pex_pipeline pipeline(0, std::move(pname));
  // Without this the output would go to a temporary file that is removed on return.
  stage.flags |= PEX_LAST;
  if (auto error = pipeline.run(std::move(stage))) return {error};
  // A successful run started exactly one child, so there is a first status.
  if (auto statuses = pipeline.get_status()) return {.status = statuses->front()};
  return {pex_error{"pex_get_status failed"}};
}
