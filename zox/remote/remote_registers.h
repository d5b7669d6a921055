// The program's registers over the remote protocol: "g" and "G" move the whole register block,
// "p" and "P" one register.
//
// Each architecture has a layout of the block: the registers the stub transfers, ordered by
// their protocol numbers, each at the running total of the sizes before it. A stub may send a
// shorter block; the layout then shrinks to what it sent and the registers past it travel by
// "p" and "P" until the connection closes (the layout is made afresh at each open). When the stub
// describes itself with no document, the size of its first block may still choose a description.

#pragma once

#include <vector>

#include "zox/target/remote_services.h"

struct regcache;
struct target_desc;
struct target_ops;
struct zoxarch;

/// Where one raw register travels.
struct packet_reg {
  long offset = 0;  ///< In the "g" block, in bytes.
  long regnum = 0;  ///< The debugger's number.
  long pnum = -1;   ///< The protocol's number; -1 when the register is not transferred.
  bool in_g_packet = false;
};

struct remote_arch_state {
  long sizeof_g_packet = 0;
  std::vector<packet_reg> regs;
  /// The length in hex characters of the first "g" reply of this connection; 0 until one came.
  long actual_register_packet_size = 0;
  long remote_packet_size = 0;
};

/// The layout of the current architecture, made on first use.
remote_arch_state &get_remote_arch_state();
/// Forgets what earlier connections learnt of every layout, as at each open.
void reset_remote_arch_states();

/// The first register the protocol numbers `pnum`, or null.
const packet_reg *packet_reg_from_pnum(const remote_arch_state &rsa, long pnum);

void remote_fetch_registers(target_ops *self, regcache *regs, int regnum);
void remote_store_registers(target_ops *self, regcache *regs, int regnum);
void remote_prepare_to_store(regcache *regs);

/// The description whose block size the stub's "g" reply has, or null.
const target_desc *remote_read_description(target_ops *self);
/// Whether the architecture offers descriptions by block size.
bool remote_has_g_packet_guesses(zoxarch *arch);

/// Registers the per-architecture layouts and guess lists; before the first architecture is made.
void initialize_remote_registers();
