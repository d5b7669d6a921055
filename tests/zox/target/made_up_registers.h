// Registers of a made-up process, kept as plain numbers and moved to and from a register cache in
// the current architecture's sizes and byte order.

#pragma once

#include <array>

#include "pallum/bytes.h"
#include "zox/arch/regcache.h"
#include "zox/arch/zoxarch.h"

using made_up_registers = std::array<ULONGEST, 256>;

/// The raw register behind the pc, which MIPS shows as a pseudo register.
inline int raw_pc() { return zoxarch_pc_regnum(target_zoxarch) % zoxarch_num_regs(target_zoxarch); }

inline void supply_made_up_registers(regcache *cache, const made_up_registers &registers) {
  zoxarch *arch = target_zoxarch;
  for (int i = 0; i < zoxarch_num_regs(arch); ++i) {
    std::array<zox_byte, 16> raw{};
    store_unsigned(std::span(raw.data(), register_size(arch, i)), registers[i],
                   zoxarch_byte_order(arch));
    regcache_raw_supply(cache, i, raw.data());
  }
}

/// One register, or all for -1.
inline void collect_made_up_registers(regcache *cache, int regno, made_up_registers &registers) {
  zoxarch *arch = target_zoxarch;
  for (int i = 0; i < zoxarch_num_regs(arch); ++i) {
    if (regno >= 0 && i != regno) continue;
    std::array<zox_byte, 16> raw{};
    regcache_raw_collect(cache, i, raw.data());
    registers[i] =
        load_unsigned(std::span(raw.data(), register_size(arch, i)), zoxarch_byte_order(arch));
  }
}
