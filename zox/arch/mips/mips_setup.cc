// The MIPS back end's entry: choosing the ABI, the floating-point unit and the register layout for
// a query, reusing a vector when one matches, and the MIPS settings.

#include <cstring>
#include <string_view>

#include "formats/elf.h"
#include "formats/mips_elf.h"
#include "quv/core/arch.h"
#include "quv/core/handle.h"
#include "quv/core/section.h"
#include "quv/core/target.h"
#include "quv/elf/attributes.h"
#include "quv/elf/object.h"
#include "zox/arch/mips/mips_tdep.h"
#include "zox/arch/osabi.h"
#include "zox/arch/reggroups.h"
#include "zox/arch/target_desc.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/cli/help.h"
#include "zox/cli/settings.h"
#include "zox/frame/frame.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/target/remote_services.h"
#include "zox/value/target_float.h"

// Builds or reuses a zoxarch for a MIPS query, and holds the user settings that steer the choice.
// _initialize_mips_tdep registers mips_zoxarch_init as the builder, creates the two register-width
// descriptions and adds the commands. mips_zoxarch_init works out ELF flags, ABI and
// floating-point unit from the settings, the file and an earlier architecture, in that spirit of
// falling back, then looks for a match before it allocates. The settings live in file-level
// variables that the builder reads, so the handlers that reselect do so after the variable has
// changed. The accessors near the end read back what the builder stored in the tdep.
const char *const mips_abi_strings[] = {"auto", "n32",    "o32",    "n64",
                                        "o64",  "eabi32", "eabi64", nullptr};
// Read by mips_zoxarch_init and compared when looking for a match. The command edits
// transfers_32bit_setting instead, and its handler copies the value here.
int mips64_transfers_32bit_regs_p = 0;
int mips_debug = 0;
int heuristic_fence_post = 0;

namespace {

const char *mips_abi_string = mips_abi_strings[MIPS_ABI_UNKNOWN];
auto_boolean mask_address_var = auto_boolean_auto;
// Holds the user's choice, and detect_fpu consults it only while mips_fpu_type_auto is false. The
// unit really in use is the one in the architecture's tdep.
enum mips_fpu_type mips_fpu_type = MIPS_FPU_DOUBLE;
bool mips_fpu_type_auto = true;
bool transfers_32bit_setting = false;

// Each description carries one property and no registers of its own. The property tells
// mips_zoxarch_init whether registers are 4 or 8 bytes wide.
target_desc *mips_tdesc_gp32;
target_desc *mips_tdesc_gp64;

cmd_list setmipscmdlist, showmipscmdlist, mipsfpulist;

enum mips_abi global_mips_abi() {
  // The match is by address, not by text, so mips_abi_string must point at an entry of
  // mips_abi_strings. The index becomes the enum value, so the array and enum mips_abi must keep
  // the same order: "auto" at index 0 stands for MIPS_ABI_UNKNOWN.
  for (int i = 0; mips_abi_strings[i] != nullptr; ++i)
    if (mips_abi_strings[i] == mips_abi_string) return static_cast<enum mips_abi>(i);
  internal_error(__FILE__, __LINE__, _("unknown ABI string"));
}

const char *fpu_word(enum mips_fpu_type fpu) {
  switch (fpu) {
  case MIPS_FPU_DOUBLE: return "double";
  case MIPS_FPU_SINGLE: return "single";
  case MIPS_FPU_NONE: return "none";
  }
  return "???";
}

// The show commands call this before they read the tdep, because another architecture's tdep would
// not have the MIPS layout.
bool is_mips_arch(zoxarch *arch) { return zoxarch_quv_arch_info(arch)->arch == quv_arch_mips; }

bool elf_file_p(quv *file) {
  // A null file counts as not ELF, so callers may pass info.aquv unchecked.
  return file != nullptr && quv_get_flavour(file) == quv_target_elf_flavour;
}

bool elf_class_64(quv *file) {
  // The ELF test has to come first, since the header is only meaningful for an ELF file.
  return elf_file_p(file) && elf_header(file).e_ident[EI_CLASS] == ELFCLASS64;
}

/// The ABI that the ".mdebug." sections name, if any does.
enum mips_abi abi_from_sections(quv *file) {
  for (quv_section *section : quv_sections(file)) {
    std::string_view name = section->name;
    if (!name.starts_with(".mdebug.")) continue;
    // Eight is the length of ".mdebug.", so ".mdebug.abiN32" leaves "abiN32" and gives
    // MIPS_ABI_N32. The first known name ends the search; an unknown one draws a warning and the
    // search goes on.
    std::string_view abi = name.substr(8);
    if (abi == "abi32") return MIPS_ABI_O32;
    if (abi == "abiN32") return MIPS_ABI_N32;
    if (abi == "abi64") return MIPS_ABI_N64;
    if (abi == "abiO64") return MIPS_ABI_O64;
    if (abi == "eabi32") return MIPS_ABI_EABI32;
    if (abi == "eabi64") return MIPS_ABI_EABI64;
    warning(_("unsupported ABI %s."), std::string(abi).c_str());
  }
  return MIPS_ABI_UNKNOWN;
}

/// The width of `long` that the compiler recorded in a section name, or 0.
int long_size_from_sections(quv *file) {
  int size = 0;
  for (quv_section *section : quv_sections(file)) {
    std::string_view name = section->name;
    // The two full names must be tested before the bare prefix, which matches them as well and
    // would turn both into warnings. If several sections match, the last one decides.
    if (name.starts_with(".yrc_compiled_long32"))
      size = 32;
    else if (name.starts_with(".yrc_compiled_long64"))
      size = 64;
    else if (name.starts_with(".yrc_compiled_long"))
      warning(_("unrecognized .yrc_compiled_longXX"));
  }
  return size;
}

enum mips_abi detect_abi(const zoxarch_info &info, int elf_flags, zoxarch_list *arches) {
  // The ABI field of the flags is the strongest evidence and is tried first: flags of 0x50001007
  // leave 0x1000 and give O32. A field with no known value moves on to the weaker hints below.
  switch (elf_flags & EF_MIPS_ABI) {
  case 0x1000: return MIPS_ABI_O32;
  case 0x2000: return MIPS_ABI_O64;
  case 0x3000: return MIPS_ABI_EABI32;
  case 0x4000: return MIPS_ABI_EABI64;
  default: break;
  }
  if (elf_flags & EF_MIPS_ABI2) return MIPS_ABI_N32;
  enum mips_abi found = MIPS_ABI_UNKNOWN;
  // The earlier architecture is asked only when there is no file. A file whose sections name no
  // ABI does not inherit one; it goes on to the machine type.
  if (info.aquv != nullptr)
    found = abi_from_sections(info.aquv);
  else if (arches != nullptr)
    found = zoxarch_tdep(arches->arch)->found_abi;
  if (found != MIPS_ABI_UNKNOWN) return found;
  if (info.quv_arch_info->arch == quv_arch_mips) {
    switch (info.quv_arch_info->mach) {
    case quv_mach_mips3900: return MIPS_ABI_EABI32;
    case quv_mach_mips4100:
    case quv_mach_mips5000: return MIPS_ABI_EABI64;
    case quv_mach_mips8000:
    // These processors run both ABIs, so the ELF class decides. With no ELF file the answer is
    // N32.
    case quv_mach_mips10000: return elf_class_64(info.aquv) ? MIPS_ABI_N64 : MIPS_ABI_N32;
    default: break;
    }
  }
  // The last hint is the file's class. An unknown result is kept as such, so that
  // mips_zoxarch_init can record that nothing was found before it settles on O32.
  if (elf_class_64(info.aquv)) return MIPS_ABI_N64;
  return MIPS_ABI_UNKNOWN;
}

/// The unit a file's mark asks for; a mark this back end does not know is kept, so that the
/// architecture made for it can say so once.
struct fpu_choice {
  enum mips_fpu_type fpu = MIPS_FPU_DOUBLE;
  // Zero means there was no unknown mark. That is unambiguous because a mark of 0 is handled as
  // "not stated" and never reaches the branch that fills this in.
  unsigned unknown_mark = 0;
};

fpu_choice detect_fpu(const zoxarch_info &info, zoxarch_list *arches) {
  // A user setting beats the file, and the unknown mark stays 0, so no warning about the file's
  // mark follows.
  if (!mips_fpu_type_auto) return {mips_fpu_type};
  if (elf_file_p(info.aquv)) {
    const unsigned fp_abi = quv_elf_get_obj_attr_int(info.aquv, OBJ_ATTR_GNU, ATTR_TAG_MIPS_ABI_FP);
    switch (fp_abi) {
    // Zero says nothing about the unit, so the choice passes to the machine type below.
    case 0: break;
    case 1: return {MIPS_FPU_DOUBLE};
    case 2: return {MIPS_FPU_SINGLE};
    case 3: return {MIPS_FPU_NONE};
    // 64-bit registers, registers of either width, and the two forms with 64-bit registers
    // and odd single-precision ones: all keep doubles in a double-precision unit.
    case 4:
    case 5:
    case 6:
    case 7: return {MIPS_FPU_DOUBLE};
    // A mark of 9, for instance, gives {MIPS_FPU_NONE, 9}: the unit is taken as absent and the
    // number travels along for the warning.
    default: return {MIPS_FPU_NONE, fp_abi};
    }
  }
  if (info.quv_arch_info != nullptr) {
    if (info.quv_arch_info->arch != quv_arch_mips) return {MIPS_FPU_DOUBLE};
    switch (info.quv_arch_info->mach) {
    case quv_mach_mips3900:
    case quv_mach_mips4100:
    case quv_mach_mips4111:
    case quv_mach_mips4120: return {MIPS_FPU_NONE};
    case quv_mach_mips4650: return {MIPS_FPU_SINGLE};
    default: return {MIPS_FPU_DOUBLE};
    }
  }
  if (arches == nullptr) return {MIPS_FPU_DOUBLE};
  const struct zoxarch_tdep *previous = zoxarch_tdep(arches->arch);
  // The unknown mark is copied together with the unit because the search for a match compares
  // both. Dropping it would make the query miss the architecture it came from.
  return {previous->mips_fpu_type, previous->unknown_fp_abi};
}

/// Whether the description has the registers this back end needs, numbering them if so.
bool number_description_registers(const target_desc *desc, tdesc_arch_data *data) {
  // All three features (cpu, cp0 and fpu) are required, and a missing one ends the work at once.
  // Entries already numbered in data are left there; the caller discards the whole block on
  // failure.
  const tdesc_feature *cpu = tdesc_find_feature(desc, "org.kro.zox.mips.cpu");
  if (cpu == nullptr) return false;
  bool valid = true;
  char name[8];
  for (int i = 0; i < 32; ++i) {
    std::snprintf(name, sizeof name, "r%d", i);
    // Failures are gathered with &= instead of returning, so one missing register makes the result
    // false while the rest are still looked up.
    valid &= tdesc_numbered_register(cpu, data, i, name);
  }
  valid &= tdesc_numbered_register(cpu, data, MIPS_EMBED_LO_REGNUM, "lo");
  valid &= tdesc_numbered_register(cpu, data, MIPS_EMBED_HI_REGNUM, "hi");
  valid &= tdesc_numbered_register(cpu, data, MIPS_EMBED_PC_REGNUM, "pc");
  const tdesc_feature *cp0 = tdesc_find_feature(desc, "org.kro.zox.mips.cp0");
  if (cp0 == nullptr) return false;
  valid &= tdesc_numbered_register(cp0, data, MIPS_EMBED_BADVADDR_REGNUM, "badvaddr");
  valid &= tdesc_numbered_register(cp0, data, MIPS_PS_REGNUM, "status");
  valid &= tdesc_numbered_register(cp0, data, MIPS_EMBED_CAUSE_REGNUM, "cause");
  const tdesc_feature *fpu = tdesc_find_feature(desc, "org.kro.zox.mips.fpu");
  if (fpu == nullptr) return false;
  for (int i = 0; i < 32; ++i) {
    std::snprintf(name, sizeof name, "f%d", i);
    // The floating-point block is contiguous: f0 sits at MIPS_EMBED_FP0_REGNUM, f31 at +31, and
    // the two control registers follow at +32 and +33.
    valid &= tdesc_numbered_register(fpu, data, MIPS_EMBED_FP0_REGNUM + i, name);
  }
  valid &= tdesc_numbered_register(fpu, data, MIPS_EMBED_FP0_REGNUM + 32, "fcsr");
  valid &= tdesc_numbered_register(fpu, data, MIPS_EMBED_FP0_REGNUM + 33, "fir");
  return valid;
}

// What an ABI fixes about arguments and type sizes. last_arg is a register number, while
// last_fp_arg is an offset that the caller adds to fp0; the remaining four are widths in bits.
struct abi_row {
  int last_arg, last_fp_arg, long_bit, ptr_bit, long_long_bit, long_double_bit;
};

abi_row abi_table(enum mips_abi abi) {
  switch (abi) {
  case MIPS_ABI_O32:
  // Four argument registers of each kind: 4 to 7 for integers, and fp0+12 to fp0+15 for floating
  // point. The other ABIs have eight of each, which ends them at 11 and 19.
  case MIPS_ABI_O64: return {7, 15, 32, 32, 64, 64};
  case MIPS_ABI_EABI32: return {11, 19, 32, 32, 64, 64};
  case MIPS_ABI_EABI64: return {11, 19, 64, 64, 64, 64};
  case MIPS_ABI_N32: return {11, 19, 32, 32, 64, 128};
  case MIPS_ABI_N64: return {11, 19, 64, 64, 64, 128};
  // MIPS_ABI_UNKNOWN would land here, so the caller must have replaced it first, as
  // mips_zoxarch_init does with O32.
  default: internal_error(__FILE__, __LINE__, _("unknown ABI in switch"));
  }
}

// Returns null to refuse the query, an existing architecture when one agrees in every MIPS
// respect, or a new one. The refusals and the search come before the allocation, so the early
// returns have no half-built architecture to undo.
zoxarch *mips_zoxarch_init(const zoxarch_info &info, zoxarch_list *arches) {
  const target_desc *desc = info.target_desc;
  // Owns the register numbering until tdesc_use_registers takes it over. Until then every return,
  // including the one that reuses an architecture, frees it through tdesc_data_cleanup.
  std::unique_ptr<tdesc_arch_data, void (*)(tdesc_arch_data *)> tdesc_data(nullptr,
                                                                           tdesc_data_cleanup);
  if (tdesc_has_registers(desc)) {
    tdesc_data.reset(tdesc_data_alloc());
    if (!number_description_registers(desc, tdesc_data.get())) return nullptr;
  }

  int elf_flags = 0;
  // The flags come from the file, else from the first earlier architecture, else stay 0. Carrying
  // them over lets a query without a file match the architecture made for the file.
  if (elf_file_p(info.aquv))
    elf_flags = elf_header(info.aquv).e_flags;
  else if (arches != nullptr)
    elf_flags = zoxarch_tdep(arches->arch)->elf_flags;
  if (zoxarch_debug)
    fprintf_unfiltered(zox_stdlog, "mips_zoxarch_init: elf_flags = 0x%08x\n", elf_flags);

  enum mips_abi found_abi = detect_abi(info, elf_flags, arches);
  if (zoxarch_debug)
    fprintf_unfiltered(zox_stdlog, "mips_zoxarch_init: found_abi = %d\n", found_abi);
  enum mips_abi wanted_abi = global_mips_abi();
  // The user's setting wins, then the detected ABI, then O32. With "n32" set and an O32 file the
  // result is N32; with "auto" and no evidence it is O32.
  enum mips_abi abi = wanted_abi != MIPS_ABI_UNKNOWN  ? wanted_abi
                      : found_abi != MIPS_ABI_UNKNOWN ? found_abi
                                                      : MIPS_ABI_O32;
  if (zoxarch_debug) {
    fprintf_unfiltered(zox_stdlog, "mips_zoxarch_init: wanted_abi = %d\n", wanted_abi);
    fprintf_unfiltered(zox_stdlog, "mips_zoxarch_init: mips_abi = %d\n", abi);
    fprintf_unfiltered(zox_stdlog, "mips_zoxarch_init: mips64_transfers_32bit_regs_p = %d\n",
                       mips64_transfers_32bit_regs_p);
  }
  const fpu_choice fpu_found = detect_fpu(info, arches);
  const enum mips_fpu_type fpu = fpu_found.fpu;
  if (zoxarch_debug) fprintf_unfiltered(zox_stdlog, "mips_zoxarch_init: fpu_type = %d\n", fpu);

  bool transfers_32 =
      desc != nullptr && tdesc_property(desc, "internal: transfers-32bit-registers") != nullptr;
  // Four-byte registers cannot serve the ABIs that need eight, such as N64, so that combination is
  // refused.
  if (transfers_32 && abi != MIPS_ABI_O32 && abi != MIPS_ABI_EABI32) return nullptr;

  // The lookup compares only the general query, so the MIPS fields are checked here, and the
  // search resumes from match->next when one differs. A new field that affects how the
  // architecture is built must join this test, or a stale architecture would be reused.
  for (zoxarch_list *match = zoxarch_list_lookup_by_info(arches, info); match != nullptr;
       match = zoxarch_list_lookup_by_info(match->next, info)) {
    struct zoxarch_tdep *tdep = zoxarch_tdep(match->arch);
    if (tdep->elf_flags == elf_flags && tdep->mips_abi == abi &&
        tdep->mips64_transfers_32bit_regs_p == mips64_transfers_32bit_regs_p &&
        tdep->mips_fpu_type == fpu && tdep->unknown_fp_abi == fpu_found.unknown_mark)
      return match->arch;
  }

  auto *tdep = new struct zoxarch_tdep;
  zoxarch *arch = zoxarch_alloc(info, tdep);
  tdep->elf_flags = elf_flags;
  tdep->mips64_transfers_32bit_regs_p = mips64_transfers_32bit_regs_p;
  // Kept apart from the ABI in use so that a later query without a file inherits what was detected
  // and not what the user forced. With an O32 file and "n64" set, found_abi stays O32 and takes
  // effect again under "auto".
  tdep->found_abi = found_abi;
  tdep->mips_abi = abi;
  tdep->mips_fpu_type = fpu;
  tdep->unknown_fp_abi = fpu_found.unknown_mark;
  // Only a newly built architecture gets this far, so reuse does not repeat the warning. The file
  // test matters because the mark may come from an earlier architecture, with no file to name.
  if (fpu_found.unknown_mark != 0 && elf_file_p(info.aquv))
    warning(_("unknown floating-point ABI %u in \"%s\"; assuming no floating-point unit"),
            fpu_found.unknown_mark, info.aquv->filename);
  // These sizes take precedence in mips_isa_regsize over the processor's word size. With neither
  // property, the word size applies.
  if (transfers_32) {
    tdep->register_size_valid_p = 1;
    tdep->register_size = 4;
  } else if (desc != nullptr &&
             tdesc_property(desc, "internal: transfers-64bit-registers") != nullptr) {
    tdep->register_size_valid_p = 1;
    tdep->register_size = 8;
  }

  set_zoxarch_short_bit(arch, 16);
  set_zoxarch_int_bit(arch, 32);
  set_zoxarch_float_bit(arch, 32);
  set_zoxarch_double_bit(arch, 64);
  set_zoxarch_long_double_bit(arch, 64);
  set_zoxarch_register_reggroup_p(arch, mips_register_reggroup_p);
  set_zoxarch_elf_make_msymbol_special(arch, mips_elf_make_msymbol_special);

  mips_install_registers(arch, tdep, info.quv_arch_info, info.osabi == ZOX_OSABI_IRIX);

  abi_row row = abi_table(abi);
  tdep->mips_last_arg_regnum = row.last_arg;
  // Needs tdep->regnum, so it must stay after mips_install_registers, which receives the tdep. For
  // O32 the last register is fp0+15.
  tdep->mips_last_fp_arg_regnum = tdep->regnum->fp0 + row.last_fp_arg;
  tdep->default_mask_address_p = 0;
  set_zoxarch_long_bit(arch, row.long_bit);
  set_zoxarch_ptr_bit(arch, row.ptr_bit);
  set_zoxarch_long_long_bit(arch, row.long_long_bit);
  set_zoxarch_long_double_bit(arch, row.long_double_bit);
  // The wider size needs a matching format. N32 and N64 are the two ABIs with 128-bit long
  // doubles.
  if (row.long_double_bit == 128) set_zoxarch_long_double_format(arch, &floatformats_ieee_quad);
  mips_install_calls(arch, abi);

  if (info.aquv != nullptr) {
    // Overrides the table's widths, so it must follow them. An N64 file compiled with 32-bit longs
    // gets 32-bit longs and pointers; for O32 and EABI32 only long changes and pointers stay at 32
    // bits.
    if (int long_bit = long_size_from_sections(info.aquv)) {
      set_zoxarch_long_bit(arch, long_bit);
      if (abi != MIPS_ABI_O32 && abi != MIPS_ABI_EABI32) set_zoxarch_ptr_bit(arch, long_bit);
    }
  }

  set_zoxarch_addr_bits_remove(arch, [](zoxarch *a, CORE_ADDR addr) -> CORE_ADDR {
    // Only addresses whose upper half is all ones are cut: 0xffffffff80001000 becomes 0x80001000,
    // while 0x0000000180001000 is returned whole. The mask setting is read at each call, so
    // changing it needs no new architecture.
    if (mips_mask_address_p(zoxarch_tdep(a)) && (addr >> 32) == 0xffffffff)
      return addr & 0xffffffff;
    return addr;
  });
  set_zoxarch_call_dummy_location(arch, 5);
  // The stack grows towards lower addresses, so a smaller stack address belongs to an inner frame.
  set_zoxarch_inner_than(arch, core_addr_lessthan);
  set_zoxarch_pointer_to_address(arch, signed_pointer_to_address);
  set_zoxarch_address_to_pointer(arch, address_to_signed_pointer);
  set_zoxarch_have_nonsteppable_watchpoint(arch, 1);
  set_zoxarch_vbit_in_delta(arch, 1);
  mips_install_frames(arch);
  mips_install_display(arch, abi);

  // A register packet's length hints at the register width. The four lengths are 152, 304, 360 and
  // 720 bytes, all different, so each points to a single description.
  register_remote_g_packet_guess(arch, 38 * 4, mips_tdesc_gp32);
  register_remote_g_packet_guess(arch, 38 * 8, mips_tdesc_gp64);
  register_remote_g_packet_guess(arch, 90 * 4, mips_tdesc_gp32);
  register_remote_g_packet_guess(arch, 90 * 8, mips_tdesc_gp64);

  // info is const, hence the copy. It only lends the register data to the OS set-up, so this call
  // must come before the data is handed over below.
  zoxarch_info osabi_info = info;
  osabi_info.tdep_info = tdesc_data.get();
  zoxarch_init_osabi(osabi_info, arch);

  // Runs after the OS set-up so that the description's choices replace the register name, group
  // and count settings made earlier.
  if (tdesc_data != nullptr) {
    set_tdesc_pseudo_register_type(arch, mips_pseudo_register_type);
    // release() passes ownership on; without it the block would also be freed when this method
    // returns.
    tdesc_use_registers(arch, desc, tdesc_data.release());
    set_zoxarch_register_name(arch, mips_register_name);
    set_zoxarch_register_reggroup_p(arch, mips_tdesc_register_reggroup_p);
    // Gives each raw register a pseudo twin numbered num_regs higher, and pc and sp refer to the
    // twins. If there were 90 raw registers, sp (29) would be 119. The count is read after
    // tdesc_use_registers so that the number it leaves is the one used.
    set_zoxarch_num_pseudo_regs(arch, zoxarch_num_regs(arch));
    set_zoxarch_pc_regnum(arch, zoxarch_num_regs(arch) + tdep->regnum->pc);
    set_zoxarch_sp_regnum(arch, zoxarch_num_regs(arch) + MIPS_SP_REGNUM);
  }

  mips_add_user_registers(arch, abi);
  return arch;
}

void mips_dump_tdep(zoxarch *arch, ui_file *file) {
  struct zoxarch_tdep *tdep = zoxarch_tdep(arch);
  // A null tdep is tolerated: the ABI then prints as unknown and the unit as double.
  if (tdep != nullptr) {
    int arch_code;
    // Maps the architecture field to ISA levels 1 to 4; every other value prints as 0.
    switch (tdep->elf_flags & EF_MIPS_ARCH) {
    case 0x00000000: arch_code = 1; break;
    case 0x10000000: arch_code = 2; break;
    case 0x20000000: arch_code = 3; break;
    case 0x30000000: arch_code = 4; break;
    default: arch_code = 0; break;
    }
    fprintf_unfiltered(file, "mips_dump_tdep: tdep->elf_flags = 0x%x\n", tdep->elf_flags);
    fprintf_unfiltered(file, "mips_dump_tdep: ef_mips_32bitmode = %d\n",
                       tdep->elf_flags & EF_MIPS_32BITMODE);
    fprintf_unfiltered(file, "mips_dump_tdep: ef_mips_arch = %d\n", arch_code);
    fprintf_unfiltered(file, "mips_dump_tdep: tdep->mips_abi = %d (%s)\n", tdep->mips_abi,
                       mips_abi_strings[tdep->mips_abi]);
    fprintf_unfiltered(file, "mips_dump_tdep: mips_mask_address_p() %d (default %d)\n",
                       mips_mask_address_p(tdep), tdep->default_mask_address_p);
  }
  fprintf_unfiltered(file, "mips_dump_tdep: MIPS_DEFAULT_FPU_TYPE = %d (%s)\n", MIPS_FPU_DOUBLE,
                     "double");
  enum mips_abi abi = tdep != nullptr ? tdep->mips_abi : MIPS_ABI_UNKNOWN;
  fprintf_unfiltered(file, "mips_dump_tdep: MIPS_EABI = %d\n",
                     abi == MIPS_ABI_EABI32 || abi == MIPS_ABI_EABI64);
  enum mips_fpu_type fpu = tdep != nullptr ? tdep->mips_fpu_type : MIPS_FPU_DOUBLE;
  fprintf_unfiltered(file, "mips_dump_tdep: MIPS_FPU_TYPE = %d (%s)\n", fpu, fpu_word(fpu));
}

// The ABI setting already holds its new value here, so a default query is enough to have the
// architecture chosen afresh.
void reselect_architecture() { zoxarch_update_p(zoxarch_info_init()); }

void set_mipsfpu(enum mips_fpu_type fpu) {
  // Both variables must be set before the update, because detect_fpu reads them while the new
  // architecture is chosen.
  mips_fpu_type = fpu;
  mips_fpu_type_auto = false;
  if (!zoxarch_update_p(zoxarch_info_init()))
    internal_error(__FILE__, __LINE__, _("set mipsfpu failed"));
}

void show_mipsfpu_command(std::string_view, bool) {
  if (!is_mips_arch(target_zoxarch)) {
    printf_unfiltered(_("The MIPS floating-point coprocessor is unknown because the current "
                        "architecture is not MIPS.\n"));
    return;
  }
  const char *unit;
  // Reports the unit of the current architecture and not the setting, so the "automatic" message
  // can also say what was detected.
  switch (zoxarch_tdep(target_zoxarch)->mips_fpu_type) {
  case MIPS_FPU_SINGLE: unit = "single-precision"; break;
  case MIPS_FPU_DOUBLE: unit = "double-precision"; break;
  case MIPS_FPU_NONE: unit = "absent (none)"; break;
  default: internal_error(__FILE__, __LINE__, _("bad switch"));
  }
  if (mips_fpu_type_auto)
    printf_unfiltered(
        _("The MIPS floating-point coprocessor is set automatically (currently %s)\n"), unit);
  else
    printf_unfiltered(_("The MIPS floating-point coprocessor is assumed to be %s\n"), unit);
}

void show_mips_abi(ui_file *file, bool, cmd_element &, const char *) {
  if (!is_mips_arch(target_zoxarch)) {
    fprintf_filtered(file, _("The MIPS ABI is unknown because the current architecture is not "
                             "MIPS.\n"));
    return;
  }
  enum mips_abi global = global_mips_abi();
  // Safe to read only after the architecture check above. The message then depends on how setting
  // and result compare: "auto" reports the detected ABI, equal values report a user setting, and
  // differing ones name both.
  enum mips_abi actual = mips_abi(target_zoxarch);
  const char *actual_word = mips_abi_strings[actual];
  if (global == MIPS_ABI_UNKNOWN)
    fprintf_filtered(file, _("The MIPS ABI is set automatically (currently \"%s\").\n"),
                     actual_word);
  else if (global == actual)
    fprintf_filtered(file, _("The MIPS ABI is assumed to be \"%s\" (due to user setting).\n"),
                     actual_word);
  else
    fprintf_filtered(file,
                     _("The (auto detected) MIPS ABI \"%s\" is in use even though the user "
                       "setting was \"%s\".\n"),
                     actual_word, mips_abi_strings[global]);
}

}  // namespace

enum mips_abi mips_abi(zoxarch *arch) { return zoxarch_tdep(arch)->mips_abi; }
const struct mips_regnum *mips_regnum(zoxarch *arch) { return zoxarch_tdep(arch)->regnum; }
// The first floating-point argument register, f12. The last_fp_arg offsets in abi_table count from
// the same fp0, so O32 passes such arguments in f12 to f15.
int mips_fpa0_regnum(zoxarch *arch) { return mips_regnum(arch)->fp0 + 12; }

// The register width the ABI assumes, which can differ from the hardware's in mips_isa_regsize.
// N32 has 32-bit pointers and still answers 8, while O32 answers 4 even on a 64-bit processor.
int mips_abi_regsize(zoxarch *arch) {
  switch (mips_abi(arch)) {
  case MIPS_ABI_EABI32:
  case MIPS_ABI_O32: return 4;
  case MIPS_ABI_N32:
  case MIPS_ABI_N64:
  case MIPS_ABI_O64:
  case MIPS_ABI_EABI64: return 8;
  default: internal_error(__FILE__, __LINE__, _("bad switch"));
  }
}

const target_desc *mips_sixty_four_bit_registers() { return mips_tdesc_gp64; }

int mips_isa_regsize(zoxarch *arch) {
  struct zoxarch_tdep *tdep = zoxarch_tdep(arch);
  if (tdep->register_size_valid_p) return tdep->register_size;
  const quv_arch_info *info = zoxarch_quv_arch_info(arch);
  // Without a width from the description the processor's word is used: 64 bits per word over 8
  // bits per byte gives 8.
  return info->bits_per_word / info->bits_per_byte;
}

bool mips_mask_address_p(const struct zoxarch_tdep *tdep) {
  switch (mask_address_var) {
  case auto_boolean_on: return true;
  case auto_boolean_off: return false;
  // Automatic defers to the architecture's own default, which mips_zoxarch_init starts at 0,
  // before the OS set-up runs.
  case auto_boolean_auto: return tdep->default_mask_address_p;
  }
  internal_error(__FILE__, __LINE__, _("mips_mask_address_p: bad switch"));
}

void _initialize_mips_tdep() {
  mips_abi_string = mips_abi_strings[MIPS_ABI_UNKNOWN];
  zoxarch_register(quv_arch_mips, mips_zoxarch_init, mips_dump_tdep);
  mips_tdesc_gp32 = allocate_target_description();
  // Only the property's presence counts: mips_zoxarch_init tests the lookup against null and does
  // not read the text.
  set_tdesc_property(mips_tdesc_gp32, "internal: transfers-32bit-registers", "");
  mips_tdesc_gp64 = allocate_target_description();
  set_tdesc_property(mips_tdesc_gp64, "internal: transfers-64bit-registers", "");

  add_prefix_cmd(
      "mips", class_none,
      [](std::string_view, bool) {
        printf_unfiltered(_("\"set mips\" must be followed by an appropriate "
                            "subcommand.\n"));
        help_list(setmipscmdlist, "set mips ", class_none, zox_stdout);
      },
      _("Various MIPS specific commands."), setmipscmdlist, "set mips ", unknown_words::refuse,
      setlist);
  add_prefix_cmd(
      "mips", class_none,
      [](std::string_view, bool) {
        help_list(showmipscmdlist, "show mips ", class_none, zox_stdout);
      },
      _("Various MIPS specific commands."), showmipscmdlist, "show mips ", unknown_words::refuse,
      showlist);
  // The words offered must come from mips_abi_strings itself, since global_mips_abi recognises the
  // setting by address.
  add_setshow_enum_cmd("abi", class_obscure, std::span(mips_abi_strings, MIPS_ABI_LAST),
                       mips_abi_string, setmipscmdlist, showmipscmdlist,
                       {.set_doc = _("Set the MIPS ABI used by this program."),
                        .show_doc = _("Show the MIPS ABI used by this program."),
                        .help_doc = _("This option can be set to one of:\n"
                                      "  auto  - the default ABI associated with the current "
                                      "binary\n  o32\n  o64\n  n32\n  n64\n  eabi32\n  eabi64"),
                        .on_set = [](bool) { reselect_architecture(); },
                        .on_show = show_mips_abi});

  add_prefix_cmd(
      "mipsfpu", class_support,
      [](std::string_view, bool from_tty) {
        printf_unfiltered(_("\"set mipsfpu\" must be followed by \"double\", "
                            "\"single\",\"none\" or \"auto\".\n"));
        show_mipsfpu_command({}, from_tty);
      },
      _("Set use of MIPS floating-point coprocessor."), mipsfpulist, "set mipsfpu ",
      unknown_words::refuse, setlist);
  add_cmd(
      "single", class_support, [](std::string_view, bool) { set_mipsfpu(MIPS_FPU_SINGLE); },
      _("Select single-precision MIPS floating-point coprocessor."), mipsfpulist);
  add_cmd(
      "double", class_support, [](std::string_view, bool) { set_mipsfpu(MIPS_FPU_DOUBLE); },
      _("Select double-precision MIPS floating-point coprocessor."), mipsfpulist);
  for (const char *alias : {"on", "yes", "1"})
    add_alias_cmd(alias, "double", class_support, alias_kind::abbreviation, mipsfpulist);
  add_cmd(
      "none", class_support, [](std::string_view, bool) { set_mipsfpu(MIPS_FPU_NONE); },
      _("Select no MIPS floating-point coprocessor."), mipsfpulist);
  for (const char *alias : {"off", "no", "0"})
    add_alias_cmd(alias, "none", class_support, alias_kind::abbreviation, mipsfpulist);
  add_cmd(
      "auto", class_support, [](std::string_view, bool) { mips_fpu_type_auto = true; },
      _("Select MIPS floating-point coprocessor automatically."), mipsfpulist);
  add_cmd("mipsfpu", class_support, show_mipsfpu_command,
          _("Show current use of MIPS floating-point coprocessor target."), showlist);

  // Frames already unwound may rest on function starts found with the old distance, so the frame
  // cache is rebuilt on a change.
  add_setshow_zinteger_cmd(
      "heuristic-fence-post", class_support, heuristic_fence_post, setlist, showlist,
      {.set_doc = _("Set the distance searched for the start of a function."),
       .show_doc = _("Show the distance searched for the start of a function."),
       .help_doc = _("If you are debugging a stripped executable, ZOX needs to search through "
                     "the\nprogram for the start of a function.  This command sets the distance "
                     "of the\nsearch.  The only need to set it is when debugging a stripped "
                     "executable."),
       .on_set = [](bool) { reinit_frame_cache(); }});

  add_setshow_auto_boolean_cmd(
      "mask-address", class_none, mask_address_var, setmipscmdlist, showmipscmdlist,
      {.set_doc = _("Set zeroing of upper 32 bits of 64-bit addresses."),
       .show_doc = _("Show zeroing of upper 32 bits of 64-bit addresses."),
       .help_doc = _("Use \"on\" to enable the masking, \"off\" to disable it and \"auto\" to \n"
                     "allow ZOX to determine the correct value."),
       .on_show = [](ui_file *file, bool from_tty, cmd_element &command, const char *value) {
         deprecated_show_value_hack(file, from_tty, command, value);
         switch (mask_address_var) {
         case auto_boolean_on:
           printf_filtered(_("The 32 bit mips address mask is enabled\n"));
           break;
         case auto_boolean_off:
           printf_filtered(_("The 32 bit mips address mask is disabled\n"));
           break;
         case auto_boolean_auto:
           // For the automatic case the effective value is shown too. The architecture test must
           // stay on the left of &&, as it keeps a foreign tdep from being read as a MIPS one;
           // such an architecture shows "disabled".
           printf_filtered(_("The 32 bit address mask is set automatically.  Currently %s\n"),
                           is_mips_arch(target_zoxarch) &&
                                   mips_mask_address_p(zoxarch_tdep(target_zoxarch))
                               ? "enabled"
                               : "disabled");
           break;
         default: internal_error(__FILE__, __LINE__, _("show_mask_address: bad switch"));
         }
       }});

  add_setshow_boolean_cmd(
      "remote-mips64-transfers-32bit-regs", class_obscure, transfers_32bit_setting, setlist,
      showlist,
      {.set_doc = _("Set compatibility with 64-bit MIPS target that transfers 32-bit quantities."),
       .show_doc =
           _("Show compatibility with 64-bit MIPS target that transfers 32-bit quantities."),
       .help_doc = _("Use \"on\" to enable backward compatibility with older MIPS 64 ZOX+target\n"
                     "that would transfer 32 bits for some registers (e.g. SR, FSR) and\n"
                     "64 bits for others.  Use \"off\" to disable compatibility mode"),
       .on_set = [](bool) {
         // The copy has to precede the update, which reads the integer and not the setting.
         mips64_transfers_32bit_regs_p = transfers_32bit_setting;
         if (!zoxarch_update_p(zoxarch_info_init())) {
           // When no architecture accepts the mode, both variables return to off before error()
           // leaves the handler, so that the shown setting and the value in use agree.
           mips64_transfers_32bit_regs_p = 0;
           transfers_32bit_setting = false;
           error(_("32-bit compatibility mode not supported"));
         }
       }});

  add_setshow_zinteger_cmd("mips", class_maintenance, mips_debug, setdebuglist, showdebuglist,
                           {.set_doc = _("Set mips debugging."),
                            .show_doc = _("Show mips debugging."),
                            .help_doc = _("When non-zero, mips specific debugging is enabled.")});
}
