// Any block of instructions runs on the simulator for a bounded number of cycles without a crash,
// a hang or an access outside simulated memory; exceptions, fatal errors and exits are ordinary
// ends. The first byte chooses the byte order, the ABI's register conventions, the processor's
// mode, the ROM monitor and what follows an exception; the rest is the code.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "pallum/arguments.h"
#include "sim/common/config.h"
#include "sim/mips/cpu.h"
#include "sim/mips/options.h"
#include "sim/sim.h"

namespace {

constexpr uint64_t code_address = 0xffffffff80001000;
constexpr size_t largest_block = 0x1000;
/// The run is a few single steps, then runs that a breakpoint every so many cycles ends.
constexpr int single_steps = 16;
constexpr int runs = 32;
constexpr const char *cycles_per_run = "256";
constexpr uint32_t sigtrap = 5;

struct fatal_simulator_error {};

/// Discards output and refuses every host file: the code is random, and may name any path.
struct sandbox_host : host_callback {
  sandbox_host() { init(); }
  ~sandbox_host() override { shutdown(); }

  int refuse() {
    last_errno = EACCES;
    return -1;
  }
  int open(const char *, int) override { return refuse(); }
  int rename(const char *, const char *) override { return refuse(); }
  int system(const char *) override { return refuse(); }
  int unlink(const char *) override { return refuse(); }
  int stat(const char *, struct stat &) override { return refuse(); }
  int lstat(const char *, struct stat &) override { return refuse(); }
  int truncate(const char *, long) override { return refuse(); }
  int read_stdin(std::span<char>) override { return 0; }
  int write_stdout(std::span<const char> bytes) override { return static_cast<int>(bytes.size()); }
  int write_stderr(std::span<const char> bytes) override { return static_cast<int>(bytes.size()); }
  void vprintf_filtered(const char *, va_list) override {}
  void evprintf_filtered(const char *, va_list) override {}
  void error(const char *, ...) override { throw fatal_simulator_error(); }
};

/// What the first byte of the input chooses.
struct run_choice {
  explicit run_choice(uint8_t byte)
      : little_endian(byte & 1), abi(byte >> 1 & 3), user_mode(byte & 8),
        vectors_in_ram(byte & 0x10), enter_handlers(byte & 0x20), firmware(firmwares[byte >> 6]) {}

  static constexpr const char *firmwares[] = {"idt", "pmon", "lsipmon", "none"};

  bool little_endian;
  unsigned abi;  ///< o32, n32, n64, and o32 again.
  bool user_mode;
  bool vectors_in_ram;
  bool enter_handlers;  ///< or drop each exception and retry the instruction
  const char *firmware;

  std::string options() const {
    return std::string("sim -E ") + (little_endian ? "little" : "big") + " --firmware " + firmware +
           " --watch-cycles-breakpoint +" + cycles_per_run;
  }
  /// The 32-bit ABIs keep sign-extended values in registers; the 64-bit one any values.
  uint64_t register_value(unsigned regno) const {
    const uint64_t value = code_address + 8 * regno;
    return abi == 2 ? value ^ uint64_t { regno } << 40 : value;
  }
};

void prepare(SIM_DESC sd, const run_choice &choice, std::span<const uint8_t> code) {
  sim_create_inferior(sd, nullptr);
  mips_sim::sim_cpu &cpu = mips_sim::cpu_of(*sd);
  for (unsigned regno = 1; regno < 32; ++regno) cpu.registers[regno] = choice.register_value(regno);
  // Only the 32-bit ABI pairs the floating-point registers.
  if (choice.abi == 0 || choice.abi == 3) cpu.status() &= ~mips_sim::status_FR;
  if (choice.vectors_in_ram) cpu.status() &= ~mips_sim::status_BEV;
  if (choice.user_mode) {
    cpu.status() &= ~(mips_sim::status_ERL | mips_sim::status_EXL);
    cpu.status() |= mips_sim::status_KSU_user;
  }
  sim_write(sd, static_cast<uint32_t>(code_address), code);
  cpu.pc() = code_address;
}

void run(SIM_DESC sd, const run_choice &choice) {
  int signal = 0;
  for (int resume = 0; resume < single_steps + runs; ++resume) {
    sim_resume(sd, resume < single_steps, signal);
    const sim_stop_status stop = sim_stop_reason(sd);
    if (stop.reason != sim_stopped) return;
    signal = stop.sigrc != sigtrap && choice.enter_handlers ? stop.sigrc : 0;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  const run_choice choice(data[0]);
  const std::span<const uint8_t> code(data + 1, std::min(size - 1, largest_block));
  sandbox_host host;
  mips_sim::settings() = {};
  sim_chosen_byte_order().reset();
  const SIM_DESC sd = sim_open(SIM_OPEN_DEBUG, host, nullptr, buildargv(choice.options()));
  if (!sd) __builtin_trap();  // the options are all valid
  try {
    prepare(sd, choice, code);
    run(sd, choice);
  } catch (const fatal_simulator_error &) {
  }
  sim_close(sd);
  return 0;
}
