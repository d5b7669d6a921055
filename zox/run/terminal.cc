// Terminal ownership between the debugger and a program that runs as a host process on the same
// terminal: each side's modes, file-status flags and foreground process group are saved when it
// gives the terminal up and put back when it gets it again. A program started on a terminal of
// its own leaves the debugger's terminal alone.

#include "zox/run/terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <memory>
#include <optional>
#include <string>

#include "zox/base/errors.h"
#include "zox/base/observers.h"
#include "zox/cli/commands.h"
#include "zox/output/printing.h"
#include "zox/run/inferior.h"
#include "zox/target/target.h"

namespace {

/// What one side of the terminal had when it gave it up.
struct terminal_info {
  std::optional<std::string> run_terminal;  ///< The program's own terminal, when it has one.
  // Empty until the modes have been read, or when reading them failed; terminal_inferior then
  // leaves the terminal as it is.
  std::optional<termios> ttystate;
  int process_group = 0;
  int tflags = 0;
};

terminal_info our_terminal_info;
// Both switches test this first, so a second terminal_ours in a row returns before it could save
// the debugger's own modes as the program's.
bool terminal_is_ours = true;
enum class terminal_check { yes = 0, no = 1, not_tested = 2 };
terminal_check zox_has_a_terminal_flag = terminal_check::not_tested;
bool stdin_open = false;

using signal_handler = void (*)(int);
// Without job control, terminal_inferior keeps the debugger's handlers here and terminal_ours puts
// them back.
signal_handler sigint_ours = SIG_DFL;
signal_handler sigquit_ours = SIG_DFL;
// Set before the fork, so that the child's copy tells new_tty what to open and the debugger's copy
// serves new_tty_postfork.
std::optional<std::string> inferior_thisrun_terminal;
signal_handler osig = SIG_DFL;
bool osig_set = false;

const inferior_data_key *inflow_inferior_data = nullptr;

// Makes the record on first use, so the result is not null; the inferior's data slot owns it.
terminal_info *get_inflow_inferior_data(inferior *inf) {
  auto *info = static_cast<terminal_info *>(inferior_data(inf, inflow_inferior_data));
  if (!info) {
    info = new terminal_info;
    set_inferior_data(inf, inflow_inferior_data, info);
  }
  return info;
}

void free_inflow_data(inferior *, void *datum) { delete static_cast<terminal_info *>(datum); }

// The slot is cleared after the delete, so that the registered cleanup does not free the record
// again and a later lookup makes a new one.
void inflow_inferior_exit(int pid) {
  inferior *inf = find_inferior_pid(pid);
  if (!inf) return;
  free_inflow_data(inf, inferior_data(inf, inflow_inferior_data));
  set_inferior_data(inf, inflow_inferior_data, nullptr);
}

std::optional<termios> current_tty_state() {
  termios state;
  if (::tcgetattr(0, &state) != 0) return std::nullopt;
  return state;
}

void switch_failed(const char *what) {
  fprintf_unfiltered(zox_stderr, "[%s failed in terminal_inferior: %s]\n", what,
                     safe_strerror(errno));
}

/// The child's fatal failure before it runs the program.
[[noreturn]] void child_fails(const char *what) {
  // The child leaves through _exit, which skips the exit handlers and the unflushed stdio buffers
  // it inherited from the debugger.
  print_sys_errmsg(what, errno);
  ::_exit(1);
}

extern "C" void pass_signal(int) { ::kill(inferior_ptid.pid, SIGINT); }

}  // namespace

// Must run before the first zox_has_a_terminal, which would otherwise find stdin_open false and
// keep "no" as its answer.
void initialize_stdin_serial() { stdin_open = ::fcntl(0, F_GETFL) != -1; }

bool zox_has_a_terminal() {
  if (zox_has_a_terminal_flag != terminal_check::not_tested) {
    return zox_has_a_terminal_flag == terminal_check::yes;
  }
  our_terminal_info.tflags = ::fcntl(0, F_GETFL, 0);
  zox_has_a_terminal_flag = terminal_check::no;
  if (stdin_open && ::isatty(0)) {
    if (std::optional<termios> state = current_tty_state()) {
      our_terminal_info.ttystate = state;
      zox_has_a_terminal_flag = terminal_check::yes;
      our_terminal_info.process_group = zox_getpgrp();
    }
  }
  return zox_has_a_terminal_flag == terminal_check::yes;
}

// The foreground group of the terminal on descriptor 0, or -1 when there is none to ask.
int zox_getpgrp() { return ::tcgetpgrp(0); }

// Gives the program the modes in force now, so that the first terminal_inferior has something to
// install. Marking the terminal as the debugger's makes that call switch instead of returning
// early.
void terminal_init_inferior_with_pgrp(int pgrp) {
  if (!zox_has_a_terminal()) return;
  terminal_info *info = get_inflow_inferior_data(current_inferior());
  info->ttystate = current_tty_state();
  info->process_group = pgrp;
  terminal_is_ours = true;
}

// Takes the process ID as the group ID, which holds for a child that made its own group with
// zox_setpgid.
void terminal_init_inferior() { terminal_init_inferior_with_pgrp(inferior_ptid.pid); }

void terminal_inferior() {
  if (!terminal_is_ours) return;
  inferior *inf = current_inferior();
  terminal_info *info = get_inflow_inferior_data(inf);
  if (zox_has_a_terminal() && info->ttystate && !info->run_terminal) {
    if (::fcntl(0, F_SETFL, info->tflags) < 0) switch_failed("fcntl F_SETFL");
    // TCSADRAIN lets output already written drain first, so the debugger's last text is still sent
    // under its own modes.
    if (::tcsetattr(0, TCSADRAIN, &*info->ttystate) != 0) switch_failed("setting tty state");
    // With no separate foreground group, a typed interrupt or quit reaches the debugger as well,
    // so it ignores both while the program runs.
    if (!job_control) {
      sigint_ours = std::signal(SIGINT, SIG_IGN);
      sigquit_ours = std::signal(SIGQUIT, SIG_IGN);
    } else if (::tcsetpgrp(0, info->process_group) != 0 && !inf->attach_flag) {
      // Not reported for an attached process, whose group may belong to another session, where
      // this call fails.
      switch_failed("tcsetpgrp");
    }
  }
  // Recorded even when nothing was switched, so that the next terminal_ours does not return early.
  terminal_is_ours = false;
}

void terminal_ours() {
  if (terminal_is_ours) return;
  terminal_is_ours = true;
  inferior *inf = current_inferior();
  terminal_info *info = get_inflow_inferior_data(inf);
  if (info->run_terminal || !zox_has_a_terminal()) return;
  signal_handler saved_ttou = SIG_DFL;
  // The debugger may be in the background here, and a background process that changes the terminal
  // gets SIGTTOU, which stops it by default. The signal stays ignored until the modes and the
  // foreground group are both set.
  if (job_control) saved_ttou = std::signal(SIGTTOU, SIG_IGN);
  // Read before the debugger's modes go in below, which would overwrite what the program left.
  info->ttystate = current_tty_state();
  if (!inf->attach_flag) info->process_group = ::tcgetpgrp(0);
  if (our_terminal_info.ttystate) ::tcsetattr(0, TCSANOW, &*our_terminal_info.ttystate);
  if (job_control) {
    ::tcsetpgrp(0, our_terminal_info.process_group);
    std::signal(SIGTTOU, saved_ttou);
  } else {
    std::signal(SIGINT, sigint_ours);
    std::signal(SIGQUIT, sigquit_ours);
  }
  // File-status flags belong to the open file, which both sides may share, so O_NONBLOCK set by
  // the program would otherwise affect the debugger's reads. They are saved before being replaced.
  info->tflags = ::fcntl(0, F_GETFL, 0);
  ::fcntl(0, F_SETFL, our_terminal_info.tflags);
}

void terminal_ours_for_output() { terminal_ours(); }

void terminal_save_ours() {
  if (zox_has_a_terminal()) our_terminal_info.ttystate = current_tty_state();
}

void child_terminal_info(std::string_view, bool) {
  if (!zox_has_a_terminal()) {
    printf_filtered(_("This ZOX does not control a terminal.\n"));
    return;
  }
  if (ptid_equal(inferior_ptid, null_ptid)) return;
  const terminal_info *info = get_inflow_inferior_data(current_inferior());
  printf_filtered(_("Inferior's terminal status (currently saved by ZOX):\n"));
  printf_filtered(_("File descriptor flags = "));
  int flags = info->tflags;
  // The access mode is a field, not a set of bits: O_RDONLY is 0 and no bit test could find it.
  // Each flag named is then cleared, so what remains is printed in hex. O_RDWR with O_APPEND
  // prints "O_RDWR | O_APPEND" and leaves 0.
  switch (flags & O_ACCMODE) {
  case O_RDONLY: printf_filtered("O_RDONLY"); break;
  case O_WRONLY: printf_filtered("O_WRONLY"); break;
  case O_RDWR: printf_filtered("O_RDWR"); break;
  }
  flags &= ~O_ACCMODE;
  if (flags & O_NONBLOCK) printf_filtered(" | O_NONBLOCK");
  flags &= ~O_NONBLOCK;
  if (flags & O_APPEND) printf_filtered(" | O_APPEND");
  flags &= ~O_APPEND;
  if (flags) printf_filtered(" | 0x%x", flags);
  printf_filtered("\n");
  printf_filtered(_("Process group = %d\n"), info->process_group);
  if (info->ttystate) {
    const termios &state = *info->ttystate;
    printf_filtered("c_iflag = 0x%x, c_oflag = 0x%x,\n", static_cast<unsigned>(state.c_iflag),
                    static_cast<unsigned>(state.c_oflag));
    printf_filtered("c_cflag = 0x%x, c_lflag = 0x%x, c_line = 0x%x.\n",
                    static_cast<unsigned>(state.c_cflag), static_cast<unsigned>(state.c_lflag),
                    static_cast<unsigned>(state.c_line));
  }
}

void new_tty_prefork(std::optional<std::string> name) {
  inferior_thisrun_terminal = std::move(name);
}

void new_tty() {
  if (!inferior_thisrun_terminal) return;
  const int controlling = ::open("/dev/tty", O_RDWR);
  if (controlling > 0) {
    signal_handler saved = std::signal(SIGTTOU, SIG_IGN);
    ::ioctl(controlling, TIOCNOTTY, 0);
    ::close(controlling);
    std::signal(SIGTTOU, saved);
  }
  // O_NOCTTY keeps the open from taking the terminal as controlling; TIOCSCTTY below does that as
  // a step whose failure can be reported.
  const int tty = ::open(inferior_thisrun_terminal->c_str(), O_RDWR | O_NOCTTY);
  if (tty == -1) child_fails(inferior_thisrun_terminal->c_str());
  static const char *const dup_failures[] = {"dup'ing tty into fd 0", "dup'ing tty into fd 1",
                                             "dup'ing tty into fd 2"};
  // dup returns the lowest free descriptor, so going upwards and closing each one just before
  // makes it the one returned. With tty 5, descriptors 0, 1 and 2 become copies of it in turn.
  for (int fd = 0; fd <= 2; ++fd) {
    if (tty == fd) continue;
    ::close(fd);
    if (::dup(tty) != fd) child_fails(dup_failures[fd]);
  }
  if (::ioctl(0, TIOCSCTTY, 0) == -1) {
    warning(_("ZOX: Failed to set controlling terminal: %s"), safe_strerror(errno));
  }
  // A number up to 2 is itself one of the standard descriptors and must stay open.
  if (tty > 2) ::close(tty);
}

// Runs in the debugger with the new program's inferior current. The name recorded there makes
// later switches leave the debugger's terminal alone; the pending name is dropped so that the next
// program does not get it.
void new_tty_postfork() {
  if (inferior_thisrun_terminal) {
    get_inflow_inferior_data(current_inferior())->run_terminal = *inferior_thisrun_terminal;
  }
  inferior_thisrun_terminal.reset();
}

// Returns 0 when no session is needed and -1 on failure. setsid fails for a process that already
// leads a group, so zox_setpgid must not come first in the same child.
int create_tty_session() {
  if (!job_control || !inferior_thisrun_terminal) return 0;
  const pid_t session = ::setsid();
  if (session == -1) {
    warning(_("Failed to create new terminal session: setsid: %s"), safe_strerror(errno));
  }
  return session;
}

int zox_setpgid() { return job_control ? ::setpgid(0, ::getpid()) : 0; }

int inferior_process_group() { return get_inflow_inferior_data(current_inferior())->process_group; }

void copy_terminal_info(inferior *to, inferior *from) {
  const terminal_info *source = get_inflow_inferior_data(from);
  terminal_info *copy = get_inflow_inferior_data(to);
  copy->run_terminal = source->run_terminal;
  copy->process_group = source->process_group;
  copy->tflags = source->tflags;
  // The modes are read afresh at the next switch, so that no two inferiors share them.
  copy->ttystate.reset();
}

// An interrupt typed at the debugger's terminal does not reach such a program by itself, so
// pass_signal forwards it. Each call needs its clear_sigint_trap before the next, or osig would
// hold pass_signal instead of the debugger's handler.
void set_sigint_trap() {
  inferior *inf = current_inferior();
  if (inf->attach_flag || get_inflow_inferior_data(inf)->run_terminal) {
    osig = std::signal(SIGINT, pass_signal);
    osig_set = true;
  } else {
    osig_set = false;
  }
}

void clear_sigint_trap() {
  if (!osig_set) return;
  std::signal(SIGINT, osig);
  osig_set = false;
}

void _initialize_inflow() {
  add_info(
      "terminal",
      [](std::string_view args, bool from_tty) { current_target.to_terminal_info(args, from_tty); },
      _("Print inferior's saved terminal status."));
  terminal_is_ours = true;
  job_control = true;
  observer_attach_inferior_exit(inflow_inferior_exit);
  // get_inflow_inferior_data needs this key, so registration comes before any use of a record.
  inflow_inferior_data = register_inferior_data_with_cleanup(free_inflow_data);
}
