// MIPS registers: the raw layouts, names, types and groups, the pseudo registers that give the ABI
// view of the raw ones, and the debugging formats' register numbers.

#include <cstring>
#include <map>
#include <optional>
#include <utility>

#include "quv/core/arch.h"
#include "quv/elf/object.h"
#include "zox/arch/mips/mips_tdep.h"
#include "zox/arch/regcache.h"
#include "zox/arch/reggroups.h"
#include "zox/arch/target_desc.h"
#include "zox/arch/target_integers.h"
#include "zox/base/errors.h"
#include "zox/base/exceptions.h"
#include "zox/frame/frame.h"
#include "zox/frame/register_values.h"
#include "zox/symtab/minsyms.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type_factory.h"

namespace {

// Indexed by register number. Here 8 to 15 are t0 to t7; the n32 and n64 table below differs from
// this one in just those eight entries.
const char *const mips_gpr_names[] = {"zero", "at", "v0", "v1", "a0", "a1", "a2", "a3",
                                      "t0",   "t1", "t2", "t3", "t4", "t5", "t6", "t7",
                                      "s0",   "s1", "s2", "s3", "s4", "s5", "s6", "s7",
                                      "t8",   "t9", "k0", "k1", "gp", "sp", "s8", "ra"};

// Registers 8 to 11 carry further arguments in these ABIs, so t0 is register 12 here and register
// 8 in the table above.
const char *const mips_n32_n64_gpr_names[] = {"zero", "at", "v0", "v1", "a0", "a1", "a2", "a3",
                                              "a4",   "a5", "a6", "a7", "t0", "t1", "t2", "t3",
                                              "s0",   "s1", "s2", "s3", "s4", "s5", "s6", "s7",
                                              "t8",   "t9", "k0", "k1", "gp", "sp", "s8", "ra"};

/// Names of raw registers 32 and up, one row per table.
struct processor_names {
  // Entry 0 is register 32. An empty string means the number has no name, which keeps the register
  // out of the named groups and makes mips_register_sim_regno give -2.
  const char *names[NUM_MIPS_PROCESSOR_REGS];
};

#define MIPS_FPR_NAMES                                                                             \
  "f0", "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12", "f13", "f14",   \
      "f15", "f16", "f17", "f18", "f19", "f20", "f21", "f22", "f23", "f24", "f25", "f26", "f27",   \
      "f28", "f29", "f30", "f31"
#define EMPTY8 "", "", "", "", "", "", "", ""

// Names go by position, so the rows must agree with embedded_regnum: six names and 32
// floating-point registers put "fsr" at 32 + 38 = 70, its fp_control_status.
const processor_names mips_generic_reg_names = {{
    "sr", "lo", "hi", "bad", "cause", "pc", MIPS_FPR_NAMES, "fsr", "fir",  // 32-71
    EMPTY8, EMPTY8, "", "",                                                // 72-89
}};

// The floating-point range is left unnamed, while the numbers stay the same as in the generic
// table, so embedded_regnum serves both.
const processor_names mips_tx39_reg_names = {{
    "sr",     "lo",    "hi",    "bad",  "cause", "pc",  // 32-37
    EMPTY8,   EMPTY8,  EMPTY8,  EMPTY8,                 // 38-69
    "",       "",                                       // 70-71
    EMPTY8,   "",      "",      "",     "",             // 72-83
    "config", "cache", "debug", "depc", "epc",   "",    // 84-89
}};

// Not chosen by mips_install_registers; deprecated_mips_set_processor_regs_hack switches to it
// after reading the processor's identification from the target.
const processor_names mips_r3041_reg_names = {{
    "sr",   "lo",  "hi", "bad", "cause", "pc",   MIPS_FPR_NAMES, "fsr", "fir",  // 32-71
    "",     "",    "",   "",    "bus",   "ccfg",                                // 72-77
    "",     "",    "",   "",    "",      "",                                    // 78-83
    "port", "cmp", "",   "",    "epc",   "prid",                                // 84-89
}};

// The floating-point registers come first here, so f0 is 32 and pc is 64, matching irix_regnum.
// The 39 names end at register 70 and the entries after them are null; the register count of 71
// keeps lookups away from those.
const processor_names mips_irix_reg_names = {{
    "f0",  "f1",  "f2",  "f3",  "f4",  "f5",  "f6",  "f7",    "f8",  "f9",  "f10", "f11", "f12",
    "f13", "f14", "f15", "f16", "f17", "f18", "f19", "f20",   "f21", "f22", "f23", "f24", "f25",
    "f26", "f27", "f28", "f29", "f30", "f31", "pc",  "cause", "bad", "hi",  "lo",  "fsr", "fir",
}};

const struct mips_regnum embedded_regnum = {
    .pc = MIPS_EMBED_PC_REGNUM,
    .fp0 = MIPS_EMBED_FP0_REGNUM,
    .fp_implementation_revision = 71,
    .fp_control_status = 70,
    .badvaddr = MIPS_EMBED_BADVADDR_REGNUM,
    .cause = MIPS_EMBED_CAUSE_REGNUM,
    .hi = MIPS_EMBED_HI_REGNUM,
    .lo = MIPS_EMBED_LO_REGNUM,
};

const struct mips_regnum irix_regnum = {
    .pc = 64,
    .fp0 = 32,
    .fp_implementation_revision = 70,
    .fp_control_status = 69,
    .badvaddr = 66,
    .cause = 65,
    .hi = 67,
    .lo = 68,
};

// Raw registers are numbered 0 to n - 1 and their pseudo registers n to 2n - 1 in the same order,
// so the remainder finds the raw one for either. With 71 raw registers, 135 gives 64.
int raw_of(zoxarch *arch, int regnum) { return regnum % zoxarch_num_regs(arch); }

bool is_fp_raw(zoxarch *arch, int rawnum) {
  int fp0 = mips_regnum(arch)->fp0;
  return rawnum >= fp0 && rawnum < fp0 + 32;
}

/// The raw register that a pseudo register shows, with the sizes of the two.
struct pseudo_register {
  int raw;
  int raw_size;
  int cooked_size;
};

pseudo_register pseudo_register_of(zoxarch *arch, int cookednum) {
  const int num_regs = zoxarch_num_regs(arch);
  // A raw number here would be a caller's mistake: the remainder would accept it and the raw
  // register would pass for its own pseudo register.
  zox_assert(cookednum >= num_regs && cookednum < 2 * num_regs);
  const int rawnum = cookednum % num_regs;
  return {rawnum, register_size(arch, rawnum), register_size(arch, cookednum)};
}

void mips_pseudo_register_read(zoxarch *arch, regcache *cache, int cookednum, zox_byte *buf) {
  const auto [rawnum, raw_size, cooked_size] = pseudo_register_of(arch, cookednum);
  if (raw_size == cooked_size) {
    regcache_raw_read(cache, rawnum, buf);
  } else if (raw_size > cooked_size) {
    // The ABI sees the low four bytes of an 8-byte raw register: they are at offset 4 on a
    // big-endian target and at 0 on a little-endian one. A target that transfers 32-bit registers
    // has the value in the first four bytes in either order.
    int offset = zoxarch_tdep(arch)->mips64_transfers_32bit_regs_p ||
                         zoxarch_byte_order(arch) == byte_order::little
                     ? 0
                     : 4;
    regcache_raw_read_part(cache, rawnum, offset, 4, buf);
  } else {
    // A pseudo register wider than its raw one has no source for the extra bytes, so this is an
    // error and not a partial read.
    error(_("bad register size"));
  }
}

void mips_pseudo_register_write(zoxarch *arch, regcache *cache, int cookednum,
                                const zox_byte *buf) {
  const auto [rawnum, raw_size, cooked_size] = pseudo_register_of(arch, cookednum);
  if (raw_size == cooked_size) {
    regcache_raw_write(cache, rawnum, buf);
  } else if (raw_size > cooked_size) {
    if (zoxarch_tdep(arch)->mips64_transfers_32bit_regs_p) {
      regcache_raw_write_part(cache, rawnum, 0, 4, buf);
    } else {
      // The processor holds 32-bit values sign-extended: write the whole register so.
      byte_order order = zoxarch_byte_order(arch);
      // For example 0x80000000 is written as 0xffffffff80000000. Writing just four bytes would
      // leave the old upper half next to the new lower one.
      LONGEST value = extract_signed_integer({buf, 4}, order);
      regcache_raw_write_signed(cache, rawnum, value);
    }
  } else {
    error(_("bad register size"));
  }
}

namespace {

/// Maps a debugging format's register number to its pseudo register. The formats number the
/// general registers from 0 and differ in where the floating-point registers start; hi and lo
/// follow them. A number they do not define maps past the last register.
int debug_reg_to_regnum(zoxarch *arch, int num, int first_float) {
  int num_regs = zoxarch_num_regs(arch);
  const struct mips_regnum *regnum = mips_regnum(arch);
  int raw;
  // The same number can mean different registers: 40 is f2 when the floating-point registers start
  // at 38 and f8 when they start at 32.
  if (num >= 0 && num < 32)
    raw = num;
  else if (num >= first_float && num < first_float + 32)
    raw = regnum->fp0 + num - first_float;
  else if (num == first_float + 32)
    raw = regnum->hi;
  else if (num == first_float + 33)
    raw = regnum->lo;
  else
    return num_regs + zoxarch_num_pseudo_regs(arch);
  // The pseudo register is returned because its width is the one the ABI, and so the debugging
  // information, works with.
  return num_regs + raw;
}

}  // namespace

// Floating-point registers are 32 to 63 here, which puts hi at 64 and lo at 65.
int mips_dwarf_dwarf2_ecoff_reg_to_regnum(zoxarch *arch, int num) {
  return debug_reg_to_regnum(arch, num, 32);
}

// Floating-point registers are 38 to 69 here, which puts hi at 70 and lo at 71.
int mips_stab_reg_to_regnum(zoxarch *arch, int num) { return debug_reg_to_regnum(arch, num, 38); }

int mips_register_sim_regno(zoxarch *arch, int regnum) {
  int num_regs = zoxarch_num_regs(arch);
  zox_assert(regnum >= 0 && regnum < num_regs);
  // Raw registers have empty names in mips_register_name, so the question is put to the pseudo
  // register. Asking about regnum itself would give -2 for each of them.
  const char *name = zoxarch_register_name(arch, num_regs + regnum);
  return name != nullptr && *name != '\0' ? regnum : -2;
}

CORE_ADDR mips_read_pc(regcache *cache) {
  // The read is signed so that a 32-bit pc such as 0x80001000 becomes 0xffffffff80001000, the same
  // form that mips_integer_to_address gives to pointers.
  return regcache_cooked_read_signed(cache, mips_regnum(get_regcache_arch(cache))->pc);
}

void mips_write_pc(regcache *cache, CORE_ADDR pc) {
  regcache_cooked_write_unsigned(cache, mips_regnum(get_regcache_arch(cache))->pc, pc);
}

CORE_ADDR mips_integer_to_address(zoxarch *arch, type *of, const zox_byte *buf) {
  // Addresses are sign-extended on MIPS: four bytes holding 0x80001000 must become
  // 0xffffffff80001000 to compare equal to a pc read from the registers.
  return extract_signed_integer({buf, of->length}, zoxarch_byte_order(arch));
}

int mips_pieces_in_one_register(zoxarch *arch, frame_info *frame, int first, int second) {
  const int num_regs = zoxarch_num_regs(arch);
  const int fp0 = mips_regnum(arch)->fp0;
  // The pieces come in the order of the value's bytes: the even register's first on a
  // little-endian target, the odd one's on a big-endian one.
  const bool big = zoxarch_byte_order(arch) == byte_order::big;
  // After this the two names are independent of the byte order, and the checks below can ask for
  // an even register followed directly by its odd neighbour.
  const int even = big ? second : first, odd = big ? first : second;
  const int raw = even % num_regs;
  // The question arises for o32 alone, where a double is described as two 4-byte pieces. Both must
  // be neighbouring floating-point registers, and the even one has to be 8 bytes wide to hold the
  // whole value.
  if (mips_abi(arch) != MIPS_ABI_O32 || !is_fp_raw(arch, raw) || (raw - fp0) % 2 != 0 ||
      odd % num_regs != raw + 1 || register_size(arch, even) != 8)
    return -1;
  // The status register's FR bit: when it is set the floating-point registers are 64 bits wide,
  // and the even register holds the whole double.
  constexpr ULONGEST status_fr = ULONGEST{1} << 26;
  // A status register that cannot be read counts as a clear bit, so the value is then read as two
  // pieces.
  try {
    if (get_frame_register_unsigned(frame, num_regs + MIPS_PS_REGNUM) & status_fr) return even;
  } catch (const zox_error &) {
  }
  return -1;
}

int mips_convert_register_p(zoxarch *arch, int regnum, type *of) {
  // A double in two 4-byte registers has its low half in the even one. On a big-endian target that
  // is the reverse of the order in memory, so the halves need swapping; on a little-endian target
  // the plain order is already right.
  return zoxarch_byte_order(arch) == byte_order::big && register_size(arch, regnum) == 4 &&
         is_fp_raw(arch, raw_of(arch, regnum)) && of->code() == TYPE_CODE_FLT && of->length == 8;
}

void mips_register_to_value(frame_info *frame, int regnum, type *, zox_byte *to) {
  // The even register's low half goes into the last four bytes and the odd register's high half
  // into the first four. mips_value_to_register must keep the same pairing, or a value written and
  // read back would change.
  get_frame_register(frame, regnum + 0, {to + 4, 4});
  get_frame_register(frame, regnum + 1, {to + 0, 4});
}

void mips_value_to_register(frame_info *frame, int regnum, type *, const zox_byte *from) {
  put_frame_register(frame, regnum + 0, {from + 4, 4});
  put_frame_register(frame, regnum + 1, {from + 0, 4});
}

/// An alias names the pseudo register: the raw one is what the target transferred, which
/// frames other than the innermost do not unwind.
value *value_of_mips_user_reg(frame_info *frame, const void *baton) {
  // The baton is read each time the alias is used, long after its registration, so it must point
  // to static storage, as the numbers in mips_add_user_registers do.
  int rawnum = *static_cast<const int *>(baton);
  return value_of_register(zoxarch_num_regs(get_frame_arch(frame)) + rawnum, frame);
}

}  // namespace

std::optional<bool> mips_double_fills_register(zoxarch *arch, regcache *cache) {
  constexpr ULONGEST status_fr = ULONGEST{1} << 26;  // 64-bit floating-point registers
  // Registers of any other width cannot hold a double alone, whatever the status says, so this is
  // answered without a register cache.
  if (register_size(arch, zoxarch_num_regs(arch) + mips_regnum(arch)->fp0) != 8) return false;
  // Nothing is returned when the answer depends on a status register that is not available: no
  // cache, a register of size 0, or a failed read. Callers must keep that apart from false.
  if (!cache || register_size(arch, MIPS_PS_REGNUM) == 0) return std::nullopt;
  ULONGEST status = 0;
  try {
    // The status register as a frame or a saved copy holds it: the cooked one.
    status = regcache_cooked_read_unsigned(cache, zoxarch_num_regs(arch) + MIPS_PS_REGNUM);
  } catch (const zox_error &) {
    return std::nullopt;
  }
  return (status & status_fr) != 0;
}

const char *mips_register_name(zoxarch *arch, int regno) {
  int num_regs = zoxarch_num_regs(arch);
  // Raw registers are nameless on purpose: each name belongs to the pseudo register, so looking a
  // name up finds the ABI's view.
  if (regno < num_regs) return "";
  int rawnum = regno % num_regs;
  enum mips_abi abi = mips_abi(arch);
  if (rawnum >= 0 && rawnum < 32)
    return abi == MIPS_ABI_N32 || abi == MIPS_ABI_N64 ? mips_n32_n64_gpr_names[rawnum]
                                                      : mips_gpr_names[rawnum];
  // This must come before the table below, because mips_install_registers sets the table to null
  // when a target description supplies the registers. The general registers above keep their ABI
  // names even then.
  if (tdesc_has_registers(zoxarch_target_desc(arch))) return tdesc_register_name(arch, rawnum);
  if (rawnum < 32 || rawnum >= num_regs)
    internal_error(__FILE__, __LINE__, _("mips_register_name: bad register number %d"), rawnum);
  zox_assert(rawnum - 32 < NUM_MIPS_PROCESSOR_REGS);
  return zoxarch_tdep(arch)->mips_processor_reg_names[rawnum - 32];
}

namespace {

/// A pointer like `like` but `length` bytes long, made once for each architecture.
type *pointer_of_length(zoxarch *arch, type *like, unsigned length) {
  if (like->length == length) return like;
  static std::map<std::pair<zoxarch *, type *>, type *> made;
  // The key leaves the length out, so one architecture must ask for the same length each time for
  // a given pointer type. The map is static and the types made here are reused by later calls.
  type *&wide = made[{arch, like}];
  if (!wide) {
    wide = arch_type(arch, TYPE_CODE_PTR, length, nullptr);
    wide->main->target_type = like->main->target_type;
    wide->set(TYPE_FLAG_UNSIGNED);
  }
  return wide;
}

/// The stack pointer, the bad address and the pc hold addresses, and are shown as pointers; they
/// keep the register's width where the ABI's pointers are narrower (n32). Nothing for the other
/// registers.
std::optional<type *> address_register_type(zoxarch *arch, int rawnum, unsigned length) {
  const builtin_type_set *types = builtin_type(arch);
  if (rawnum == MIPS_SP_REGNUM || rawnum == MIPS_EMBED_BADVADDR_REGNUM) {
    return pointer_of_length(arch, types->bt_data_pointer, length);
  }
  if (rawnum == MIPS_EMBED_PC_REGNUM)
    return pointer_of_length(arch, types->bt_code_pointer, length);
  return std::nullopt;
}

}  // namespace

type *mips_register_type(zoxarch *arch, int regnum) {
  int num_regs = zoxarch_num_regs(arch);
  zox_assert(regnum >= 0 && regnum < 2 * num_regs);
  const builtin_type_set *types = builtin_type(arch);
  int rawnum = regnum % num_regs;
  // This comes before the raw test, so a floating-point register has the same type in its raw and
  // pseudo forms.
  if (is_fp_raw(arch, rawnum))
    return mips_isa_regsize(arch) == 4 ? types->bt_float : types->bt_double;
  // Raw registers follow the instruction set's width, pseudo registers the ABI's. A 32-bit ABI on
  // a 64-bit processor thus has 8-byte raw and 4-byte pseudo registers, which the pseudo register
  // read and write convert between.
  if (regnum < num_regs) return mips_isa_regsize(arch) == 4 ? types->bt_int32 : types->bt_int64;
  // The control registers from the floating-point status upwards are shown as 32 bits even where
  // the general registers have 64.
  if (regnum >= num_regs + mips_regnum(arch)->fp_control_status &&
      regnum <= num_regs + MIPS_LAST_EMBED_REGNUM)
    return types->bt_int32;
  type *integer = zoxarch_tdep(arch)->mips64_transfers_32bit_regs_p || mips_abi_regsize(arch) == 4
                      ? types->bt_int32
                      : types->bt_int64;
  // Passing the integer's length keeps an address register as wide as its neighbours, so the
  // change of type does not change how many bytes are transferred.
  return address_register_type(arch, rawnum, integer->length).value_or(integer);
}

type *mips_pseudo_register_type(zoxarch *arch, int regnum) {
  int num_regs = zoxarch_num_regs(arch);
  zox_assert(regnum >= num_regs && regnum < 2 * num_regs);
  int rawnum = regnum - num_regs;
  type *raw = zoxarch_register_type(arch, rawnum);
  const builtin_type_set *types = builtin_type(arch);
  // A raw register without any bytes has nothing to show, so the pseudo register stays empty too;
  // a wider type would make reading it fail with "bad register size".
  if (raw->length == 0) return raw;
  if (rawnum >= MIPS_EMBED_FP0_REGNUM && rawnum < MIPS_EMBED_FP0_REGNUM + 32) return raw;
  if (rawnum >= MIPS_EMBED_FP0_REGNUM + 32 && rawnum <= MIPS_LAST_EMBED_REGNUM)
    return types->bt_int32;
  // With 8-byte registers and 4-byte pointers, as in n32, a pointer type would cut the register
  // short, so these registers fall through to the rules below.
  if (unsigned(mips_abi_regsize(arch)) == types->bt_data_pointer->length) {
    if (rawnum == MIPS_SP_REGNUM || rawnum == MIPS_EMBED_BADVADDR_REGNUM)
      return types->bt_data_pointer;
    if (rawnum == MIPS_EMBED_PC_REGNUM) return types->bt_code_pointer;
  }
  // This is where the pseudo register becomes narrower than the raw one: the general registers and
  // the few up to 37 show four of their eight bytes under a 32-bit ABI.
  if (mips_abi_regsize(arch) == 4 && raw->length == 8 && rawnum >= 0 && rawnum < 38)
    return types->bt_int32;
  return raw;
}

int mips_register_reggroup_p(zoxarch *arch, int regnum, const reggroup *group) {
  int pseudo = regnum / zoxarch_num_regs(arch);
  // Answered before the name is looked at, so unnamed pseudo registers belong to this group as
  // well. The value is 0 for a raw register and 1 for a pseudo one.
  if (group == all_reggroup) return pseudo;
  const char *name = zoxarch_register_name(arch, regnum);
  if (name == nullptr || *name == '\0') return 0;
  type *of = register_type(arch, regnum);
  bool vector_p = of->has(TYPE_FLAG_VECTOR);
  bool float_p = of->code() == TYPE_CODE_FLT;
  if (group == float_reggroup) return float_p && pseudo;
  if (group == vector_reggroup) return vector_p && pseudo;
  if (group == general_reggroup) return !vector_p && !float_p && pseudo;
  // Pseudo registers are what gets saved and restored, so code that reads a saved copy has to ask
  // for those, as mips_double_fills_register does.
  if (group == save_reggroup || group == restore_reggroup) return pseudo;
  return 0;
}

int mips_tdesc_register_reggroup_p(zoxarch *arch, int regnum, const reggroup *group) {
  int num_regs = zoxarch_num_regs(arch);
  int rawnum = regnum % num_regs;
  if (regnum < num_regs) return 0;
  int answer = tdesc_register_in_reggroup_p(arch, rawnum, group);
  // An answer of 0 or 1 from the target description stands; -1 means it does not say, and the
  // general rules decide.
  if (answer != -1) return answer;
  return mips_register_reggroup_p(arch, regnum, group);
}

void mips_elf_make_msymbol_special(const quv_symbol *sym, minimal_symbol *msym) {
  if (static_cast<const elf_symbol_type *>(sym)->elf_sym.st_other == 0xf0) {
    msym->target_flag_1 = true;
    // MIPS keeps the compressed instruction mode in bit 0 of a code address, so a marked function
    // at 0x400100 is recorded as 0x400101. Code that needs the place in memory has to clear the
    // bit.
    msym->ginfo.value.address |= 1;
  }
}

void mips_install_registers(zoxarch *arch, struct zoxarch_tdep *tdep, const quv_arch_info *info,
                            bool irix_layout) {
  int num_regs;
  if (tdesc_has_registers(zoxarch_target_desc(arch))) {
    // The numbers, the names and the register count chosen in a branch belong together: the raw
    // and pseudo numbering of the whole file is derived from that count. The tables are static, so
    // keeping pointers to them is fine.
    tdep->regnum = &embedded_regnum;
    tdep->mips_processor_reg_names = nullptr;
    num_regs = MIPS_LAST_EMBED_REGNUM + 1;
  } else if (irix_layout) {
    tdep->regnum = &irix_regnum;
    tdep->mips_processor_reg_names = mips_irix_reg_names.names;
    num_regs = 71;
  } else {
    tdep->regnum = &embedded_regnum;
    tdep->mips_processor_reg_names =
        info->mach == quv_mach_mips3900 ? mips_tx39_reg_names.names : mips_generic_reg_names.names;
    num_regs = MIPS_LAST_EMBED_REGNUM + 1;
  }
  set_zoxarch_pseudo_register_read(arch, mips_pseudo_register_read);
  set_zoxarch_pseudo_register_write(arch, mips_pseudo_register_write);
  // The pc and the stack pointer are given as pseudo registers, hence the added count; the first
  // floating-point register below is given as a raw number.
  set_zoxarch_pc_regnum(arch, num_regs + tdep->regnum->pc);
  set_zoxarch_sp_regnum(arch, num_regs + MIPS_SP_REGNUM);
  set_zoxarch_fp0_regnum(arch, tdep->regnum->fp0);
  set_zoxarch_num_regs(arch, num_regs);
  set_zoxarch_num_pseudo_regs(arch, num_regs);
  set_zoxarch_register_name(arch, mips_register_name);
  set_zoxarch_virtual_frame_pointer(arch, [](zoxarch *, CORE_ADDR, int *reg, LONGEST *offset) {
    *reg = MIPS_SP_REGNUM;
    *offset = 0;
  });
  set_zoxarch_read_pc(arch, mips_read_pc);
  set_zoxarch_write_pc(arch, mips_write_pc);
  set_zoxarch_stab_reg_to_regnum(arch, mips_stab_reg_to_regnum);
  set_zoxarch_ecoff_reg_to_regnum(arch, mips_dwarf_dwarf2_ecoff_reg_to_regnum);
  set_zoxarch_dwarf2_reg_to_regnum(arch, mips_dwarf_dwarf2_ecoff_reg_to_regnum);
  set_zoxarch_register_sim_regno(arch, mips_register_sim_regno);
  set_zoxarch_convert_register_p(arch, mips_convert_register_p);
  set_zoxarch_pieces_in_one_register(arch, mips_pieces_in_one_register);
  set_zoxarch_register_to_value(arch, mips_register_to_value);
  set_zoxarch_value_to_register(arch, mips_value_to_register);
  set_zoxarch_integer_to_address(arch, mips_integer_to_address);
  set_zoxarch_register_type(arch, mips_register_type);
}

void mips_add_user_registers(zoxarch *arch, enum mips_abi abi) {
  // Static because user_reg_add receives pointers to these elements and value_of_mips_user_reg
  // reads them later; local copies would be gone by then.
  static const int numbers[32] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                  16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
  static const int sr = 32, bad = 35, fsr = 70;
  static const char *const r_names[32] = {"r0",  "r1",  "r2",  "r3",  "r4",  "r5",  "r6",  "r7",
                                          "r8",  "r9",  "r10", "r11", "r12", "r13", "r14", "r15",
                                          "r16", "r17", "r18", "r19", "r20", "r21", "r22", "r23",
                                          "r24", "r25", "r26", "r27", "r28", "r29", "r30", "r31"};
  static const char *const numeric_names[32] = {"0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",
                                                "8",  "9",  "10", "11", "12", "13", "14", "15",
                                                "16", "17", "18", "19", "20", "21", "22", "23",
                                                "24", "25", "26", "27", "28", "29", "30", "31"};
  bool n32_n64 = abi == MIPS_ABI_N32 || abi == MIPS_ABI_N64;
  // The extra temporaries sit on different registers: ta0 is register 8 under n32 and n64, where
  // the usual name is a4, and register 12 elsewhere, where it is t4.
  int ta_base = n32_n64 ? 8 : 12;
  static const char *const ta_names[4] = {"ta0", "ta1", "ta2", "ta3"};
  for (int i = 0; i < 4; ++i)
    user_reg_add(arch, ta_names[i], value_of_mips_user_reg, &numbers[ta_base + i]);
  for (int i = 0; i < 32; ++i) user_reg_add(arch, r_names[i], value_of_mips_user_reg, &numbers[i]);
  user_reg_add(arch, "kt0", value_of_mips_user_reg, &numbers[26]);
  user_reg_add(arch, "kt1", value_of_mips_user_reg, &numbers[27]);
  user_reg_add(arch, "sr", value_of_mips_user_reg, &sr);
  user_reg_add(arch, "bad", value_of_mips_user_reg, &bad);
  user_reg_add(arch, "fsr", value_of_mips_user_reg, &fsr);
  for (int i = 0; i < 32; ++i)
    user_reg_add(arch, numeric_names[i], value_of_mips_user_reg, &numbers[i]);
}

void deprecated_mips_set_processor_regs_hack() {
  regcache *cache = get_current_regcache();
  zoxarch *arch = get_regcache_arch(cache);
  ULONGEST prid = regcache_cooked_read_unsigned(cache, MIPS_LAST_EMBED_REGNUM);
  // The low four bits are ignored, so 0x700 to 0x70f all match. The change replaces the names for
  // the whole architecture object, and for any other processor the table stays as it was.
  if ((prid & ~ULONGEST(0xf)) == 0x700)
    zoxarch_tdep(arch)->mips_processor_reg_names = mips_r3041_reg_names.names;
}
