// The parts that every made-up process layer of the tests shares: its names, the process stratum,
// a yes to each "has" question, and registers kept as plain numbers; and, for the layers that
// want them, memory of zeros and a mourning that takes the layer away.

#pragma once

#include <algorithm>

#include "tests/zox/target/made_up_registers.h"
#include "zox/target/target.h"

/// Names the layer and makes it a live process with memory, stack, registers and execution.
inline void made_up_process_layer(target_ops &ops, const char *shortname, const char *longname) {
  ops.to_shortname = shortname;
  ops.to_longname = longname;
  ops.to_doc = "";
  ops.to_stratum = stratum_process;
  auto yes = [](target_ops *) { return 1; };
  ops.to_has_all_memory = yes;
  ops.to_has_memory = yes;
  ops.to_has_stack = yes;
  ops.to_has_registers = yes;
  ops.to_has_execution = yes;
  ops.to_magic = OPS_MAGIC;
}

/// The register file that `made_up_register_access` moves to and from the register caches.
inline made_up_registers *made_up_register_file = nullptr;

/// Fetches and stores the registers in `*registers`.
inline void made_up_register_access(target_ops &ops, made_up_registers *registers) {
  made_up_register_file = registers;
  ops.to_fetch_registers = [](target_ops *, regcache *cache, int) {
    supply_made_up_registers(cache, *made_up_register_file);
  };
  ops.to_store_registers = [](target_ops *, regcache *cache, int regno) {
    collect_made_up_registers(cache, regno, *made_up_register_file);
  };
  ops.to_prepare_to_store = [](regcache *) {};
}

/// Memory that reads as zeros and takes every write.
inline void made_up_zero_memory(target_ops &ops) {
  ops.to_xfer_partial = [](target_ops *, target_object object, const char *, zox_byte *readbuf,
                           const zox_byte *, ULONGEST, LONGEST length) -> LONGEST {
    if (object != TARGET_OBJECT_MEMORY) return -1;
    if (readbuf) std::fill(readbuf, readbuf + length, 0);
    return length;
  };
}

/// Mourning a program takes the layer off the stack, as a process layer does once it is gone.
inline void made_up_mourning(target_ops &ops) {
  ops.to_mourn_inferior = [](target_ops *self) {
    unpush_target(self);
    generic_mourn_inferior();
  };
}
