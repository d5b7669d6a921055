// The MIPS architecture vector of one byte order, for unit tests that need an architecture but no
// file: the modules it depends on are initialised once, in the order the debugger's start-up uses.
#pragma once

#include "quv/core/arch.h"
#include "zox/arch/zoxarch.h"
#include "zox/cli/registration.h"
#include "zox/remote/remote_registers.h"

inline zoxarch *mips_vector(byte_order order) {
  static bool initialized = [] {
    _initialize_zoxtypes();
    _initialize_regcache();
    _initialize_frame_unwind();
    _initialize_frame_base();
    _initialize_dwarf2_frame();
    _initialize_user_regs();
    _initialize_reggroup();
    _initialize_target_descriptions();
    initialize_remote_registers();
    _initialize_mips_tdep();
    return true;
  }();
  (void)initialized;
  zoxarch_info info;
  info.quv_arch_info = &quv_mips_arch;
  info.byte_order = order;
  info.osabi = 0;
  return zoxarch_find_by_info(info);
}
