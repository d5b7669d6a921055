// The processor model's side of the public interface.

#include <algorithm>

#include "sim/common/config.h"
#include "sim/mips/board.h"
#include "sim/mips/decoder.h"
#include "sim/mips/dinero.h"
#include "sim/mips/exceptions.h"
#include "sim/mips/monitor.h"
#include "sim/mips/options.h"

using namespace mips_sim;

namespace {

constexpr address_word reset_vector = 0xffffffffbfc00000;
constexpr unsigned_word config_after_reset = 0x80002002;
constexpr unsigned_word config_BE = 1 << 15;

/// The bits of a register that can be seen from outside; 0 when there is no such register.
int register_width(int regno) {
  if (regno < 0 || regno > SIM_MIPS_PRODUCT_EXTENSION) return 0;
  return regno == SIM_MIPS_STATUS || regno >= SIM_MIPS_FCR31 ? 32 : 64;
}

bool is_fp_register(int regno) { return regno >= SIM_MIPS_F0 && regno < SIM_MIPS_FCR31; }

unsigned_word &register_slot(sim_cpu &cpu, int regno) {
  return is_fp_register(regno) ? cpu.fgr[regno - SIM_MIPS_F0] : cpu.registers[regno];
}

/// How many bytes of a register move through a buffer of this size.
std::size_t transfer_size(std::size_t buffer_size) {
  if (buffer_size == sizeof(unsigned_word)) return buffer_size;
  return buffer_size < sizeof(std::uint32_t) ? 0 : sizeof(std::uint32_t);
}

/// Calls `copy(address, part)` for the bytes up to the top of the address space, then for those
/// that wrap round; answers the count before the first that was not copied.
template <typename Span, typename Copy>
std::size_t copy_wrapping(std::uint32_t address, Span bytes, Copy copy) {
  const std::size_t below_top =
      std::min<std::size_t>(bytes.size(), (std::uint64_t{1} << 32) - address);
  const std::size_t done = copy(address, bytes.first(below_top));
  return done < below_top ? done : done + copy(0, bytes.subspan(below_top));
}

SIM_RC configure(sim_state &sd, quv *program, std::span<const std::string> argv) {
  sim_add_option_table(sd.options, mips_options());
  if (sim_parse_args(sd, argv) != SIM_RC_OK) return SIM_RC_FAIL;

  lay_out_memory(sd);
  if (settings().display_mem_info) {
    sim_remove_option_table(sd.options, mips_options());  // uncovers the command that lists
    sim_do_command(&sd, "memory-info");
  }

  const char *name = sd.program.argv.empty() ? nullptr : sd.program.argv[0].c_str();
  if (sim_analyze_program(sd, name, program) != SIM_RC_OK) return SIM_RC_FAIL;
  sim_config(sd);
  return sim_post_argv_init(sd);
}

}  // namespace

SIM_DESC sim_open(SIM_OPEN_KIND kind, host_callback &callback, quv *program,
                  std::span<const std::string> argv) {
  init_decoder();
  auto sd = std::make_unique<sim_state>(kind, callback);
  sd->cpu = std::make_unique<sim_cpu>(*sd);
  sd->watchpoints.interrupt_handler = interrupt_event;
  sim_pre_argv_init(*sd, argv.empty() ? "" : argv[0]);
  // An instance takes its byte order from its own options or program, not from an earlier one.
  sim_chosen_byte_order().reset();
  try {
    if (configure(*sd, program, argv) != SIM_RC_OK) {
      sim_module_uninstall(*sd);
      return nullptr;
    }
    if (cpu_of(*sd).dinero_tracing) open_dinero_trace(cpu_of(*sd));
    install_monitor(*sd);
  } catch (...) {
    // A fatal error of a memory option or of the memory core unwinds through the callback;
    // the modules release what they hold before the instance goes.
    sim_module_uninstall(*sd);
    throw;
  }
  return sd.release();
}

void sim_close(SIM_DESC sd) {
  const std::unique_ptr<sim_state> owned(sd);
  sim_module_uninstall(*sd);
  sim_io_shutdown(*sd);
}

SIM_RC sim_create_inferior(SIM_DESC sd, quv *program) {
  sim_cpu &cpu = cpu_of(*sd);
  cpu.pc() = program ? program->start_address : reset_vector;
  cpu.status() &= ~(status_SR | status_TS | status_RP);
  cpu.status() |= status_ERL | status_BEV | status_FR;
  cpu.fpr_state.fill(fmt_uninterpreted);
  cpu.pending = {};
  cpu.c0_config_reg =
      config_after_reset | (sd->config.target_order == byte_order::big ? config_BE : 0);
  return SIM_RC_OK;
}

std::size_t sim_read(SIM_DESC sd, std::uint32_t address, std::span<std::uint8_t> buffer) {
  return copy_wrapping(address, buffer, [&](std::uint32_t from, mutable_byte_span part) {
    return sim_core_read_buffer(sd->core, read_map, from, part);
  });
}

std::size_t sim_write(SIM_DESC sd, std::uint32_t address, std::span<const std::uint8_t> bytes) {
  return copy_wrapping(address, bytes, [&](std::uint32_t to, byte_span part) {
    return sim_core_write_buffer(sd->core, read_map, to, part);
  });
}

int sim_fetch_register(SIM_DESC sd, int regno, std::span<std::uint8_t> buffer) {
  const int width = register_width(regno);
  if (width == 0) {
    sim_io_eprintf(*sd, "Invalid register width for %d (register fetch ignored)\n", regno);
    return 0;
  }
  const std::size_t size = transfer_size(buffer.size());
  store_unsigned(buffer.first(size), register_slot(cpu_of(*sd), regno) & low_bits_mask(width),
                 sd->config.target_order);
  return static_cast<int>(size);
}

int sim_store_register(SIM_DESC sd, int regno, std::span<const std::uint8_t> bytes) {
  const int width = register_width(regno);
  if (width == 0) {
    sim_io_eprintf(*sd, "Invalid register width for %d (register store ignored)\n", regno);
    return 0;
  }
  const std::size_t size = transfer_size(bytes.size());
  if (size == 0) return 0;

  sim_cpu &cpu = cpu_of(*sd);
  unsigned_word value = load_unsigned(bytes.first(size), sd->config.target_order);
  if (is_fp_register(regno)) {
    cpu.fpr_state[regno - SIM_MIPS_F0] = fmt_uninterpreted;
  } else {
    value = sign_extend(value, 8 * size) & low_bits_mask(width);
  }
  register_slot(cpu, regno) = value;
  return static_cast<int>(size);
}

void sim_do_command(SIM_DESC sd, std::string_view command) {
  if (sim_args_command(*sd, command) != SIM_RC_OK) {
    sim_io_printf(*sd, "Error: \"%.*s\" is not a valid MIPS simulator command.\n",
                  PRINTF_VIEW(command));
  }
}
