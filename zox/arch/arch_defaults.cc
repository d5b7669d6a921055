// The methods that a fresh vector starts with, and others that back ends choose.

#include <memory>
#include <vector>

#include "zox/arch/regcache.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/number_text.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/run/infrun.h"
#include "zox/symtab/objfiles.h"
#include "zox/target/memory.h"

CORE_ADDR generic_skip_trampoline_code(frame_info *, CORE_ADDR) { return 0; }
CORE_ADDR generic_skip_solib_resolver(zoxarch *, CORE_ADDR) { return 0; }
int generic_in_solib_return_trampoline(zoxarch *, CORE_ADDR, const char *) { return 0; }
int generic_in_function_epilogue_p(zoxarch *, CORE_ADDR) { return 0; }
int core_addr_lessthan(CORE_ADDR lhs, CORE_ADDR rhs) { return lhs < rhs; }
int core_addr_greaterthan(CORE_ADDR lhs, CORE_ADDR rhs) { return lhs > rhs; }
CORE_ADDR core_addr_identity(zoxarch *, CORE_ADDR addr) { return addr; }
CORE_ADDR convert_from_func_ptr_addr_identity(zoxarch *, CORE_ADDR addr, target_ops *) {
  return addr;
}
int no_op_reg_to_regnum(zoxarch *, int regnum) { return regnum; }
void default_elf_make_msymbol_special(const quv_symbol *, minimal_symbol *) {}
void default_coff_make_msymbol_special(int, minimal_symbol *) {}
int cannot_register_not(zoxarch *, int) { return 0; }
int generic_convert_register_p(zoxarch *, int, type *) { return 0; }
int default_stabs_argument_has_addr(zoxarch *, type *) { return 0; }
int generic_instruction_nullified(zoxarch *, regcache *) { return 0; }
int default_remote_register_number(zoxarch *, int regno) { return regno; }
int default_has_shared_address_space(zoxarch *) { return 0; }

int default_fast_tracepoint_valid_at(zoxarch *, CORE_ADDR, int *, char **msg) {
  if (msg != nullptr) *msg = nullptr;
  return 1;
}

void legacy_virtual_frame_pointer(zoxarch *arch, CORE_ADDR, int *regnum, LONGEST *offset) {
  int num_regs = zoxarch_num_regs(arch);
  if (zoxarch_deprecated_fp_regnum(arch) >= 0 && zoxarch_deprecated_fp_regnum(arch) < num_regs)
    *regnum = zoxarch_deprecated_fp_regnum(arch);
  else if (zoxarch_sp_regnum(arch) >= 0 && zoxarch_sp_regnum(arch) < num_regs)
    *regnum = zoxarch_sp_regnum(arch);
  else
    internal_error(__FILE__, __LINE__, _("No virtual frame pointer available"));
  *offset = 0;
}

int legacy_register_sim_regno(zoxarch *arch, int regnum) {
  if (!(regnum >= 0 && regnum < zoxarch_num_regs(arch)))
    assertion_failed(__FILE__, __LINE__, __func__,
                     "regnum >= 0 && regnum < zoxarch_num_regs (zoxarch)");
  const char *name = zoxarch_register_name(arch, regnum);
  if (name == nullptr || *name == '\0') return -2;
  return regnum;
}

int default_displaced_step_hw_singlestep(zoxarch *arch, displaced_step_closure *) {
  return !zoxarch_software_single_step_p(arch);
}

/// The copied instruction bytes.
struct displaced_step_closure {
  std::vector<zox_byte> bytes;
};

displaced_step_closure *simple_displaced_step_copy_insn(zoxarch *arch, CORE_ADDR from, CORE_ADDR to,
                                                        regcache *) {
  auto closure = std::make_unique<displaced_step_closure>();
  closure->bytes.resize(zoxarch_max_insn_length(arch));
  read_memory(from, closure->bytes);
  write_memory(to, closure->bytes);
  if (debug_displaced) {
    fprintf_unfiltered(zox_stdlog, "displaced: copy %s->%s: ", paddress(arch, from),
                       paddress(arch, to));
    displaced_step_dump_bytes(zox_stdlog, closure->bytes);
  }
  return closure.release();
}

void simple_displaced_step_free_closure(zoxarch *, displaced_step_closure *closure) {
  delete closure;
}

CORE_ADDR displaced_step_at_entry_point(zoxarch *arch) {
  CORE_ADDR addr = entry_point_address();
  int length;
  zoxarch_breakpoint_from_pc(arch, &addr, &length);
  return addr + 2 * length;
}
