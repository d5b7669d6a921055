/*
 * Settles an instance's byte order and environment, and prints a table of build settings. The
 * order comes from the process-wide choice, else from the program, else is big-endian, so the
 * program has to be in the state before sim_config runs.
 */
#include "sim/common/config.h"

#include "quv/core/quv.h"
#include "sim/common/state.h"

namespace {

const char *config_byte_order_to_a(byte_order order) {
  return order == byte_order::big ? "BIG_ENDIAN" : "LITTLE_ENDIAN";
}

// Empty when there is no program or it reports neither order, which lets the caller tell "no
// preference" from a real one.
std::optional<byte_order> preferred_byte_order(const quv *program) {
  if (program && quv_big_endian(program)) return byte_order::big;
  if (program && quv_little_endian(program)) return byte_order::little;
  return std::nullopt;
}

}  // namespace

// Callers read and set the one shared value through this reference.
std::optional<byte_order> &sim_chosen_byte_order() {
  static std::optional<byte_order> order;
  return order;
}

void sim_config(sim_state &sd) {
  const std::optional<byte_order> preferred = preferred_byte_order(sd.program.file.get());
  const byte_order order = sim_chosen_byte_order().value_or(preferred.value_or(byte_order::big));
  // Can hold only when an explicit choice overrode the program. The choice still wins: little
  // chosen for a big-endian program prints the message and runs little-endian.
  if (preferred && preferred != order) {
    sim_io_eprintf(sd, "Target (%s) and specified (%s) byte order in conflict\n",
                   config_byte_order_to_a(order), config_byte_order_to_a(*preferred));
  }
  sd.config.target_order = order;
  // `all` is the initial value and stands for "not chosen".
  if (sd.config.environment == sim_environment::all) sd.config.environment = sim_environment::user;
}

void print_sim_config(sim_state &sd) {
  constexpr int word_bits = 64;
  sim_io_printf(sd, "Compiled by YRC %s on %s %s\n", __VERSION__, __DATE__, __TIME__);
  sim_io_printf(sd, "WITH_TARGET_BYTE_ORDER   = %s\n", "0");
  // The built-in fallback, not this instance's order; keep it in step with sim_config.
  sim_io_printf(sd, "WITH_DEFAULT_TARGET_BYTE_ORDER   = %s\n",
                config_byte_order_to_a(byte_order::big));
  sim_io_printf(sd, "WITH_HOST_BYTE_ORDER     = %s\n", config_byte_order_to_a(host_byte_order));
  sim_io_printf(sd, "WITH_STDIO               = %s\n", "0");
  sim_io_printf(sd, "WITH_TARGET_WORD_MSB     = %d\n", word_bits - 1);
  sim_io_printf(sd, "WITH_TARGET_WORD_BITSIZE = %d\n", word_bits);
  sim_io_printf(sd, "WITH_TARGET_ADDRESS_BITSIZE = %d\n", word_bits);
  sim_io_printf(sd, "WITH_TARGET_CELL_BITSIZE = %d\n", word_bits);
  sim_io_printf(sd, "WITH_TARGET_FLOATING_POINT_BITSIZE = %d\n", word_bits);
  sim_io_printf(sd, "WITH_ENVIRONMENT = %s\n", "USER_ENVIRONMENT");
  sim_io_printf(sd, "WITH_ALIGNMENT = %s\n", "NONSTRICT_ALIGNMENT");
  sim_io_printf(sd, "WITH_DEFAULT_ALIGNMENT = %s\n", "MIXED_ALIGNMENT");
  sim_io_printf(sd, "WITH_XOR_ENDIAN = %d\n", 0);
  sim_io_printf(sd, "WITH_FLOATING_POINT = %s\n", "HARD_FLOATING_POINT");
  sim_io_printf(sd, "WITH_SMP = %d\n", 0);
  sim_io_printf(sd, "WITH_RESERVED_BITS = %d\n", 1);
  sim_io_printf(sd, "WITH_PROFILE = %d\n", -1);
}
