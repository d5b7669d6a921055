#include "sim/common/io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "pallum/files.h"
#include "pallum/scope.h"
#include "sim/common/state.h"

namespace {

constexpr int calls_between_quit_polls = 18;

bool uses_console(const sim_state &sd) { return sd.config.stdio == sim_stdio::console; }

}  // namespace

void sim_io_init(sim_state &sd) { sd.callback.init(); }
void sim_io_shutdown(sim_state &sd) { sd.callback.shutdown(); }
int sim_io_unlink(sim_state &sd, const char *path) { return sd.callback.unlink(path); }
long sim_io_time(sim_state &sd) { return sd.callback.time(); }
int sim_io_system(sim_state &sd, const char *command) { return sd.callback.system(command); }

int sim_io_rename(sim_state &sd, const char *from, const char *to) {
  return sd.callback.rename(from, to);
}

int sim_io_write(sim_state &sd, int fd, std::span<const char> bytes) {
  return sd.callback.write(fd, bytes);
}

int sim_io_read(sim_state &sd, int fd, std::span<char> buffer) {
  return sd.callback.read(fd, buffer);
}

int sim_io_open(sim_state &sd, const char *name, int target_flags) {
  return sd.callback.open(name, target_flags);
}

int sim_io_lseek(sim_state &sd, int fd, long offset, int whence) {
  return sd.callback.lseek(fd, offset, whence);
}

int sim_io_isatty(sim_state &sd, int fd) { return sd.callback.isatty(fd); }
int sim_io_get_errno(sim_state &sd) { return sd.callback.get_errno(); }
int sim_io_close(sim_state &sd, int fd) { return sd.callback.close(fd); }

void sim_io_vprintf(sim_state &sd, const char *format, va_list args) {
  sd.callback.vprintf_filtered(format, args);
}

void sim_io_evprintf(sim_state &sd, const char *format, va_list args) {
  sd.callback.evprintf_filtered(format, args);
}

void sim_io_printf(sim_state &sd, const char *format, ...) {
  va_list args;
  va_start(args, format);
  const scope_exit end_args([&] { va_end(args); });
  sim_io_vprintf(sd, format, args);
}

void sim_io_eprintf(sim_state &sd, const char *format, ...) {
  va_list args;
  va_start(args, format);
  const scope_exit end_args([&] { va_end(args); });
  sim_io_evprintf(sd, format, args);
}

void sim_io_error(sim_state *sd, const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::string message = string_vprintf(format, args);
  va_end(args);
  if (sd) {
    // The message is the error's own text, so that whoever catches the error shows it once, as
    // one line, wherever it reports errors.
    if (message.ends_with('\n')) message.pop_back();
    sd->callback.error("%s", message.c_str());
  } else {
    std::fprintf(stderr, "%s\n", message.c_str());
  }
  std::abort();
}

void sim_assertion_failed(sim_state *sd, const char *file, int line, const char *condition) {
  sim_io_error(sd, "%s:%d: assertion failed - %s", lbasename(file), line, condition);
}

int sim_io_write_stdout(sim_state &sd, std::span<const char> bytes) {
  return uses_console(sd) ? sd.callback.write_stdout(bytes)
                          : sim_io_write(sd, STDOUT_FILENO, bytes);
}

int sim_io_write_stderr(sim_state &sd, std::span<const char> bytes) {
  return uses_console(sd) ? sd.callback.write_stderr(bytes)
                          : sim_io_write(sd, STDERR_FILENO, bytes);
}

int sim_io_read_stdin(sim_state &sd, std::span<char> buffer) {
  return uses_console(sd) ? sd.callback.read_stdin(buffer) : sim_io_read(sd, STDIN_FILENO, buffer);
}

void sim_io_flush_stdout(sim_state &sd) {
  if (uses_console(sd)) sd.callback.flush_stdout();
}

void sim_io_flush_stderr(sim_state &sd) {
  if (uses_console(sd)) sd.callback.flush_stderr();
}

int sim_io_poll_read(sim_state &sd, int fd, std::span<char> buffer) {
  const int host_fd = sd.callback.fdmap(fd);
  sd.callback.last_errno = 0;
  const int flags = fcntl(host_fd, F_GETFL);
  if (flags < 0) {
    std::perror("sim_io_poll_read");
    return 0;
  }
  if (fcntl(host_fd, F_SETFL, flags | O_NONBLOCK) < 0) {
    std::perror("sim_io_read_stdin");
    return 0;
  }
  const auto count = static_cast<int>(read(host_fd, buffer.data(), buffer.size()));
  if (count < 0) sd.callback.last_errno = errno;
  if (fcntl(host_fd, F_SETFL, flags) < 0) std::perror("sim_io_read_stdin");
  return count;
}

void sim_io_poll_quit(sim_state &sd) {
  if (++sd.calls_since_quit_poll < calls_between_quit_polls) return;
  sd.calls_since_quit_poll = 0;
  if (sd.callback.poll_quit()) sim_stop(&sd);
}
