// The simulator's public interface: all that a program embedding it needs.
//
// An instance is opened, loaded, reset and then resumed any number of times. It reaches the host
// only through the `host_callback` it was opened with. Fatal simulator errors end in that
// callback's `error`, which may throw; every entry here is exception-safe, and an instance stays
// usable after such an error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "sim/common/host_callback.h"

struct quv;
struct sim_state;

using SIM_DESC = sim_state *;

enum SIM_RC { SIM_RC_FAIL, SIM_RC_OK };

enum SIM_OPEN_KIND { SIM_OPEN_STANDALONE, SIM_OPEN_DEBUG };

/// Why a run ended.
enum sim_stop_kind { sim_running, sim_polling, sim_exited, sim_stopped, sim_signalled };

struct sim_stop_status {
  sim_stop_kind reason = sim_running;
  int sigrc = 0;  ///< The exit status for `sim_exited`, else the debugger's number of the signal.
};

/// Register numbers. The general registers are 0 to 31; the numbers from 90 up have no register.
enum sim_mips_regno : int {
  SIM_MIPS_STATUS = 32,
  SIM_MIPS_LO = 33,
  SIM_MIPS_HI = 34,
  SIM_MIPS_BAD_ADDRESS = 35,
  SIM_MIPS_CAUSE = 36,
  SIM_MIPS_PC = 37,
  SIM_MIPS_F0 = 38,
  SIM_MIPS_FCR31 = 70,
  SIM_MIPS_FCR0 = 71,
  SIM_MIPS_EPC = 88,
  SIM_MIPS_PRODUCT_EXTENSION = 89,
  SIM_MIPS_NUM_REGS = 97,
};

/// Creates an instance, or reports why not and returns null; a fatal error (memory that cannot be
/// laid out) unwinds through the callback's `error` instead, with nothing left behind. `argv` is
/// the caller's name followed by options. `callback` must have had its `init` run and must outlive
/// the instance. `program` may be null; it is only used to open the same file again.
SIM_DESC sim_open(SIM_OPEN_KIND kind, host_callback &callback, quv *program,
                  std::span<const std::string> argv);

/// Shuts the callback down and destroys the instance.
void sim_close(SIM_DESC sd);

/// Writes the loadable sections of the file `name` (or of `program`, when that is not null) into
/// simulated memory.
SIM_RC sim_load(SIM_DESC sd, const std::string &name, quv *program = nullptr);

/// Resets the processor and, when `program` is not null, points it at that file's entry address.
SIM_RC sim_create_inferior(SIM_DESC sd, quv *program);

/// Copy from and to simulated memory; the result is the count before the first unmapped byte.
std::size_t sim_read(SIM_DESC sd, std::uint32_t address, std::span<std::uint8_t> buffer);
std::size_t sim_write(SIM_DESC sd, std::uint32_t address, std::span<const std::uint8_t> bytes);

/// Move one register in target byte order: 8 bytes when the span has exactly that size, else 4.
/// The result is the number of bytes moved, 0 for a register that does not exist.
int sim_fetch_register(SIM_DESC sd, int regno, std::span<std::uint8_t> buffer);
int sim_store_register(SIM_DESC sd, int regno, std::span<const std::uint8_t> bytes);

/// Runs until the processor halts, or for one instruction (with its delay slot) when `step` is set.
/// Passing the signal of the last stop continues in the program's exception handler; passing 0
/// drops the exception and retries the instruction.
void sim_resume(SIM_DESC sd, bool step, int signal);

/// Asks the run in progress, or else the next one, to stop with the interrupt signal, once however
/// often it is asked. A request that its run ends before taking up is dropped. Safe in a signal
/// handler.
bool sim_stop(SIM_DESC sd);

/// The number of the run in progress, or else of the next one; it changes as each run ends, so
/// that a caller that took it before a run can tell when that run is over. Safe in a signal
/// handler.
unsigned sim_run_number(SIM_DESC sd);

/// As `sim_stop`, for the run numbered `run` alone: once that run has ended it does nothing.
/// Safe in a signal handler.
bool sim_stop_run(SIM_DESC sd, unsigned run);

/// Whether the run in progress has been asked to stop and has not yet taken the request up.
bool sim_stop_pending(SIM_DESC sd);

/// How the last run ended.
sim_stop_status sim_stop_reason(SIM_DESC sd);

/// Runs one simulator command: an option's name, as words, and its argument.
void sim_do_command(SIM_DESC sd, std::string_view command);

/// Prints what the modules have to report: the profile.
void sim_info(SIM_DESC sd, bool verbose);
