// The simulator target.

#include "zox/remote/sim_target.h"

#include "zox/remote/sim_program_streams.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <poll.h>
#include <vector>

#include "pallum/scope.h"
#include "pallum/text.h"
#include "quv/core/quv.h"
#include "sim/sim.h"
#include "zox/arch/mips/mips_tdep.h"
#include "zox/arch/regcache.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/hooks.h"
#include "zox/base/number_text.h"
#include "zox/base/options.h"
#include "zox/base/paths.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/cli/commands.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/run/infcmd.h"
#include "zox/run/inferior.h"
#include "zox/run/infrun.h"
#include "zox/run/progspace.h"
#include "zox/run/thread.h"
#include "zox/target/memory.h"
#include "zox/target/target.h"

namespace {

bool wait_for_input(int fd);

/// Holds the interrupt back until the guard returned goes, and lets it through then. The program's
/// console output goes to the debugger's own streams, which drop what an interrupted write had
/// not yet written: an interrupt that finds the terminal too busy to take a line waits for the
/// line, and stops the program after it.
auto hold_interrupt() {
  sigset_t interrupt, previous;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  sigprocmask(SIG_BLOCK, &interrupt, &previous);
  return scope_exit([previous] { sigprocmask(SIG_SETMASK, &previous, nullptr); });
}

/// A canonical terminal hands over at most this much of a line in one read.
constexpr std::size_t terminal_line_limit = 4096;

/// The simulated program's console goes to the target streams and the simulator's messages to
/// the debugger's; fatal simulator errors become debugger errors.
///
/// The program and the debugger share the terminal, and the debugger reads it once the program
/// stops. So that it reads nothing of a line that the program has begun, the program's reads of
/// a terminal take the whole line from it, and the program is given the rest of the line by its
/// next reads, however little each asks for.
class zox_host_callback : public host_callback {
public:
  /// A new run does not inherit what was typed for the last one, and gets the streams that it
  /// names.
  void start_run(program_streams streams) {
    held_input_.clear();
    held_next_ = 0;
    streams_ = std::move(streams);
  }
  /// Closes what the run opened, so that what it wrote is whole.
  void end_run() { streams_ = program_streams(); }

private:
  int read(int fd, std::span<char> buffer) override {
    if (fdmap(fd) == STDIN_FILENO) return read_stdin(buffer);
    return host_callback::read(fd, buffer);
  }
  /// Whichever terminal the program reads, a line is taken whole from it: that may be the
  /// debugger's own. A file is ready at once; a terminal or pipe is waited for, so that an
  /// interrupt stops the program in its read.
  int read_stdin(std::span<char> buffer) override {
    const int input = streams_.input >= 0 ? streams_.input : STDIN_FILENO;
    if (held_next_ == held_input_.size() && !buffer.empty() && !wait_for_input(input)) {
      last_errno = EINTR;
      return -1;
    }
    if (held_next_ == held_input_.size()) {
      if (buffer.empty() || !::isatty(input)) {
        return record_result(::read(input, buffer.data(), buffer.size()));
      }
      held_input_.resize(terminal_line_limit);
      const int count = record_result(::read(input, held_input_.data(), held_input_.size()));
      held_input_.resize(std::max(count, 0));
      held_next_ = 0;
      if (count <= 0) return count;
    }
    const std::size_t count = std::min(buffer.size(), held_input_.size() - held_next_);
    std::copy_n(held_input_.data() + held_next_, count, buffer.data());
    held_next_ += count;
    return static_cast<int>(count);
  }
  int write_redirected(int fd, std::span<const char> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t count = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) return done > 0 ? static_cast<int>(done) : record_result(count);
      done += count;
    }
    return static_cast<int>(done);
  }
  int record_result(ssize_t result) {
    if (result < 0) last_errno = errno;
    return static_cast<int>(result);
  }
  int write_stdout(std::span<const char> bytes) override {
    if (streams_.output >= 0) return write_redirected(streams_.output, bytes);
    const auto held = hold_interrupt();
    zox_stdtarg->write(std::string_view(bytes.data(), bytes.size()));
    return static_cast<int>(bytes.size());
  }
  void flush_stdout() override {
    const auto held = hold_interrupt();
    zox_flush(zox_stdtarg);
  }
  int write_stderr(std::span<const char> bytes) override {
    if (streams_.error >= 0) return write_redirected(streams_.error, bytes);
    const auto held = hold_interrupt();
    // Written unchanged: the program's bytes may hold zeros.
    zox_stdtargerr->write(std::string_view(bytes.data(), bytes.size()));
    return static_cast<int>(bytes.size());
  }
  void flush_stderr() override {
    const auto held = hold_interrupt();
    zox_flush(zox_stdtargerr);
  }
  void vprintf_filtered(const char *format, va_list args) override {
    vfprintf_filtered(zox_stdout, format, args);
  }
  void evprintf_filtered(const char *format, va_list args) override {
    vfprintf_unfiltered(zox_stderr, format, args);
  }
  void error(const char *format, ...) override {
    va_list args;
    va_start(args, format);
    const std::string message = string_vprintf(format, args);
    va_end(args);
    ::error("%s", message.c_str());
  }
  bool poll_quit() override {
    if (deprecated_ui_loop_hook) deprecated_ui_loop_hook(0);
    if (quit_flag) {
      quit_flag = 0;
      return true;
    }
    return immediate_quit != 0;
  }

  std::vector<char> held_input_;
  std::size_t held_next_ = 0;
  program_streams streams_;
};

target_ops zoxsim_ops;
SIM_DESC zoxsim_desc;
bool program_loaded;
bool callbacks_initialized;
zox_host_callback zox_callback;
bool resume_step;
target_signal resume_siggnal;
constexpr ptid remote_sim_ptid = ptid_build(42000, 0, 42000);
bool warn_register_size = true;

/// Shows bytes in the trace: four or eight as one word in the host's order, other counts up to
/// eight byte by byte, longer buffers not at all.
void dump_mem(std::span<const zox_byte> bytes) {
  if (bytes.size() > 8) return;
  if (bytes.size() == 4 || bytes.size() == 8) {
    uint64_t word = 0;
    if (bytes.size() == 4) {
      uint32_t narrow;
      std::memcpy(&narrow, bytes.data(), sizeof narrow);
      word = narrow;
    } else {
      std::memcpy(&word, bytes.data(), sizeof word);
    }
    fprintf_unfiltered(zox_stdlog, "\t0x%llx\n", static_cast<unsigned long long>(word));
    return;
  }
  fputs_unfiltered("\t", zox_stdlog);
  for (const zox_byte byte : bytes) fprintf_unfiltered(zox_stdlog, "0x%x ", byte);
  fputs_unfiltered("\n", zox_stdlog);
}

void zoxsim_stop(ptid) {
  if (zoxsim_desc && !sim_stop(zoxsim_desc)) quit();
}

/// The simulator's number for the run of the wait in progress. The handler stays in place a
/// moment after the run has ended; an interrupt then asks for nothing, as the program is stopped
/// already, and a request of its own would stop the next run at once.
std::atomic<unsigned> waited_run;

void zoxsim_cntrl_c(int) { sim_stop_run(zoxsim_desc, waited_run); }

/// Waits until the program's input has something to read; false if a signal came first. The
/// interrupt is held back while the request to stop is looked at and let through only within the
/// wait, so that one which comes between the two still ends the wait rather than waiting for a
/// line.
bool wait_for_input(int fd) {
  sigset_t interrupt, previous;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  sigprocmask(SIG_BLOCK, &interrupt, &previous);
  pollfd input{.fd = fd, .events = POLLIN, .revents = 0};
  const bool ready = !sim_stop_pending(zoxsim_desc) && ppoll(&input, 1, nullptr, &previous) >= 0;
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  return ready;
}

void zoxsim_close(bool) {
  program_loaded = false;
  if (zoxsim_desc) {
    sim_close(zoxsim_desc);
    zoxsim_desc = nullptr;
  }
  zox_callback.end_run();
  if (callbacks_initialized) {
    zox_callback.shutdown();
    callbacks_initialized = false;
  }
  generic_mourn_inferior();
  delete_thread_silent(remote_sim_ptid);
  delete_inferior_silent(remote_sim_ptid.pid);
}

/// The simulator's command line: the byte order and architecture that the user chose, then the
/// words of `target sim`.
std::vector<std::string> simulator_arguments(std::string_view args) {
  std::string line = "zoxsim";
  if (selected_byte_order() == 0) line += " -E big";
  if (selected_byte_order() == 1) line += " -E little";
  if (const char *name = selected_architecture_name()) {
    line += " --architecture=";
    line += name;
  }
  if (!args.empty()) {
    line += ' ';
    line += args;
  }
  return zox_buildargv(line);
}

void zoxsim_open(std::string_view args, bool) {
  if (remote_debug) {
    fprintf_unfiltered(zox_stdlog, "zoxsim_open: args \"%s\"\n",
                       args.empty() ? "(null)" : std::string(args).c_str());
  }
  if (zoxsim_desc) unpush_target(&zoxsim_ops);
  const std::vector<std::string> argv = simulator_arguments(args);
  if (!callbacks_initialized) {
    zox_callback.init();
    callbacks_initialized = true;
  }
  zoxsim_desc = sim_open(SIM_OPEN_DEBUG, zox_callback, current_program_space->exec_handle, argv);
  if (!zoxsim_desc) error(_("unable to create simulator instance"));
  push_target(&zoxsim_ops);
  printf_filtered(_("Connected to the simulator.\n"));
  inferior_ptid = null_ptid;
}

void zoxsim_detach(target_ops *, std::string_view, bool from_tty) {
  pop_target();
  if (from_tty) printf_filtered(_("Ending simulator %s debugging\n"), target_stack->to_shortname);
}

void zoxsim_resume(target_ops *, ptid, bool step, target_signal sig) {
  if (inferior_ptid != remote_sim_ptid) error(_("The program is not being run."));
  resume_siggnal = sig;
  resume_step = step;
}

ptid zoxsim_wait(target_ops *, ptid, target_waitstatus &status, int) {
  if (remote_debug) fputs_unfiltered("zoxsim_wait\n", zox_stdlog);
  struct sigaction handler {
  }, previous{};
  handler.sa_handler = zoxsim_cntrl_c;
  sigemptyset(&handler.sa_mask);
  waited_run = sim_run_number(zoxsim_desc);
  sigaction(SIGINT, &handler, &previous);
  try {
    sim_resume(zoxsim_desc, resume_step, resume_siggnal);
    if (zoxsim_run_ended_hook) zoxsim_run_ended_hook();
  } catch (...) {
    sigaction(SIGINT, &previous, nullptr);
    resume_step = false;
    throw;
  }
  sigaction(SIGINT, &previous, nullptr);
  resume_step = false;
  const sim_stop_status stop = sim_stop_reason(zoxsim_desc);
  switch (stop.reason) {
  case sim_exited:
    status.kind = TARGET_WAITKIND_EXITED;
    status.integer = stop.sigrc;
    break;
  case sim_stopped:
    if (stop.sigrc == TARGET_SIGNAL_ABRT) quit();
    status.kind = TARGET_WAITKIND_STOPPED;
    status.sig = static_cast<target_signal>(stop.sigrc);
    break;
  case sim_signalled:
    status.kind = TARGET_WAITKIND_SIGNALLED;
    status.sig = static_cast<target_signal>(stop.sigrc);
    break;
  case sim_running:
  case sim_polling: break;
  }
  return inferior_ptid;
}

void fetch_one_register(regcache *regs, int regno) {
  zoxarch *arch = get_regcache_arch(regs);
  const int sim_regno = zoxarch_register_sim_regno(arch, regno);
  zox_byte buffer[16] = {};
  if (sim_regno == -2) return;
  if (sim_regno == -1) {
    // The simulator has no such register: it reads as zero.
    regcache_raw_supply(regs, regno, buffer);
    return;
  }
  if (!(regno >= 0 && regno < zoxarch_num_regs(arch))) {
    assertion_failed(__FILE__, __LINE__, __func__,
                     "regno >= 0 && regno < zoxarch_num_regs (zoxarch)");
  }
  const int size = register_size(arch, regno);
  const int count = sim_fetch_register(zoxsim_desc, sim_regno, std::span(buffer, size));
  if (count > 0 && count != size && warn_register_size) {
    fprintf_unfiltered(zox_stderr, "Size of register %s (%d/%d) incorrect (%d instead of %d))",
                       zoxarch_register_name(arch, regno), regno, sim_regno, count, size);
    warn_register_size = false;
  }
  regcache_raw_supply(regs, regno, buffer);
  if (remote_debug) {
    fprintf_unfiltered(zox_stdlog, "zoxsim_fetch_register: %d", regno);
    dump_mem(std::span(buffer, size));
  }
}

void zoxsim_fetch_register(target_ops *, regcache *regs, int regno) {
  if (regno >= 0) {
    fetch_one_register(regs, regno);
    return;
  }
  for (int each = 0; each < zoxarch_num_regs(get_regcache_arch(regs)); ++each) {
    fetch_one_register(regs, each);
  }
}

void store_one_register(regcache *regs, int regno) {
  zoxarch *arch = get_regcache_arch(regs);
  const int sim_regno = zoxarch_register_sim_regno(arch, regno);
  if (sim_regno < 0) return;
  zox_byte buffer[16] = {};
  const int size = register_size(arch, regno);
  regcache_raw_collect(regs, regno, buffer);
  const int count = sim_store_register(zoxsim_desc, sim_regno, std::span(buffer, size));
  if (count > 0 && count != size) {
    internal_error(__FILE__, __LINE__, _("Register size different to expected"));
  }
  if (remote_debug) {
    fprintf_unfiltered(zox_stdlog, "zoxsim_store_register: %d", regno);
    dump_mem(std::span(buffer, size));
  }
}

void zoxsim_store_register(target_ops *, regcache *regs, int regno) {
  if (regno >= 0) {
    store_one_register(regs, regno);
    return;
  }
  for (int each = 0; each < zoxarch_num_regs(get_regcache_arch(regs)); ++each) {
    store_one_register(regs, each);
  }
}

int zoxsim_xfer_inferior_memory(CORE_ADDR address, zox_byte *buffer, int length, int write,
                                mem_region *, target_ops *) {
  if (!target_has_execution()) return 0;
  if (!program_loaded) error(_("No program loaded."));
  // The trace leaves out the host buffer's address: no output depends on where memory lies.
  if (remote_debug) {
    fprintf_unfiltered(zox_stdlog, "zoxsim_xfer_inferior_memory: memaddr %s, len %d, write %d\n",
                       paddress(target_zoxarch, address), length, write);
    if (write) dump_mem(std::span(buffer, static_cast<size_t>(std::max(length, 0))));
  }
  const auto low = static_cast<std::uint32_t>(address);
  if (write) return static_cast<int>(sim_write(zoxsim_desc, low, std::span(buffer, length)));
  const int got = static_cast<int>(sim_read(zoxsim_desc, low, std::span(buffer, length)));
  if (remote_debug && got > 0) dump_mem(std::span(buffer, static_cast<size_t>(got)));
  return got;
}

void zoxsim_files_info(target_ops *) {
  if (current_program_space->exec_filename.empty()) return;
  printf_filtered(_("\tAttached to %s running program %s\n"), target_stack->to_shortname,
                  current_program_space->exec_filename.c_str());
  sim_info(zoxsim_desc, false);
}

void zoxsim_mourn_inferior(target_ops *) {
  zox_callback.end_run();
  remove_breakpoints();
  generic_mourn_inferior();
  delete_thread_silent(remote_sim_ptid);
}

void zoxsim_kill(target_ops *) { target_mourn_inferior(); }

void zoxsim_load(std::string_view args, bool) {
  if (args.empty()) error_no_arg("program to load");
  const std::vector<std::string> words = zox_buildargv(args);
  if (words.size() > 1) error(_("ZOX sim does not yet support a load offset."));
  const std::string program = tilde_expanded(words[0]);
  if (remote_debug) fprintf_unfiltered(zox_stdlog, "zoxsim_load: prog \"%s\"\n", program.c_str());
  if (sim_load(zoxsim_desc, program) == SIM_RC_FAIL) error(_("unable to load program"));
  program_loaded = true;
}

void zoxsim_create_inferior(target_ops *, std::string_view exec_file, std::string_view args,
                            const std::vector<std::string> &, bool) {
  if (!target_zoxarch || target_zoxarch == startup_zoxarch()) {
    error(_("The simulator has no architecture to run the program with."));
  }
  if (exec_file.empty() || !current_program_space->exec_handle) {
    warning(_("No executable file specified."));
  }
  if (!program_loaded) warning(_("No program loaded."));
  if (remote_debug) {
    fprintf_unfiltered(zox_stdlog, "zoxsim_create_inferior: exec_file \"%s\", args \"%s\"\n",
                       exec_file.empty() ? "(NULL)" : std::string(exec_file).c_str(),
                       std::string(args).c_str());
  }
  if (inferior_ptid == remote_sim_ptid) zoxsim_kill(&zoxsim_ops);
  program_streams streams = open_program_streams(get_inferior_io_terminal(), args);
  remove_breakpoints();
  init_wait_for_inferior();
  zox_callback.start_run(std::move(streams));
  sim_create_inferior(zoxsim_desc, current_program_space->exec_handle);
  inferior_ptid = remote_sim_ptid;
  inferior_appeared(current_inferior(), remote_sim_ptid.pid);
  add_thread_silent(inferior_ptid);
  registers_changed();
  insert_breakpoints();
  clear_proceed_status();
}

int zoxsim_thread_alive(target_ops *, ptid which) { return which == remote_sim_ptid; }

std::string zoxsim_pid_to_str(target_ops *, ptid which) {
  if (which == remote_sim_ptid) return "Thread <main>";
  return normal_pid_to_str(which);
}

void simulator_command(std::string_view args, bool) {
  if (!zoxsim_desc) error(_("Not connected to the simulator target"));
  sim_do_command(zoxsim_desc, args);
  registers_changed();
}

}  // namespace

void (*zoxsim_run_ended_hook)();

void _initialize_remote_sim() {
  zoxsim_ops.to_shortname = "sim";
  zoxsim_ops.to_longname = "simulator";
  zoxsim_ops.to_doc = "Use the compiled-in simulator.";
  zoxsim_ops.to_open = zoxsim_open;
  zoxsim_ops.to_close = zoxsim_close;
  zoxsim_ops.to_detach = zoxsim_detach;
  zoxsim_ops.to_resume = zoxsim_resume;
  zoxsim_ops.to_wait = zoxsim_wait;
  zoxsim_ops.to_fetch_registers = zoxsim_fetch_register;
  // The simulated processor is a 64-bit one: its registers, floating-point ones included, have
  // 64 bits whatever the program's ABI, and the status register says how they pair.
  zoxsim_ops.to_read_description = [](target_ops *) { return mips_sixty_four_bit_registers(); };
  zoxsim_ops.to_store_registers = zoxsim_store_register;
  zoxsim_ops.to_prepare_to_store = [](regcache *) {};
  zoxsim_ops.deprecated_xfer_memory = zoxsim_xfer_inferior_memory;
  zoxsim_ops.to_files_info = zoxsim_files_info;
  zoxsim_ops.to_insert_breakpoint = memory_insert_breakpoint;
  zoxsim_ops.to_remove_breakpoint = memory_remove_breakpoint;
  zoxsim_ops.to_kill = zoxsim_kill;
  zoxsim_ops.to_load = zoxsim_load;
  zoxsim_ops.to_create_inferior = zoxsim_create_inferior;
  zoxsim_ops.to_mourn_inferior = zoxsim_mourn_inferior;
  zoxsim_ops.to_thread_alive = zoxsim_thread_alive;
  zoxsim_ops.to_pid_to_str = zoxsim_pid_to_str;
  zoxsim_ops.to_stop = zoxsim_stop;
  zoxsim_ops.to_stratum = stratum_process;
  zoxsim_ops.to_has_all_memory = default_child_has_all_memory;
  zoxsim_ops.to_has_memory = default_child_has_memory;
  zoxsim_ops.to_has_stack = default_child_has_stack;
  zoxsim_ops.to_has_registers = default_child_has_registers;
  zoxsim_ops.to_has_execution = default_child_has_execution;
  zoxsim_ops.to_magic = OPS_MAGIC;
  add_target(&zoxsim_ops);
  add_com("sim", class_obscure, simulator_command, _("Send a command to the simulator."));
}
