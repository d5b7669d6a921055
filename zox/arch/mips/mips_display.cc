// MIPS breakpoints, delay slots, disassembly and the register display.

#include <cstring>
#include <string>

#include "opcodes/disassemble.h"
#include "opcodes/mips_opcodes.h"
#include "zox/arch/mips/mips_tdep.h"
#include "zox/arch/osabi.h"
#include "zox/arch/regcache.h"
#include "zox/arch/target_integers.h"
#include "zox/base/errors.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/frame/frame.h"
#include "zox/output/printing.h"
#include "zox/target/target.h"
#include "zox/value/printing.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/value.h"

namespace {

// Gives the architecture vector its hooks for planting breakpoints, stepping past delay slots,
// disassembling and printing registers. mips_install_display registers them, and there the ABI
// decides only which disassembler wrapper is used; all three wrappers end in print_insn_with. The
// register display works on numbers from zoxarch_num_regs up: mips_print_registers_info walks
// them, sending floating-point ones to mips_print_fp_register and the others to
// print_gp_register_row, which answers where the walk goes on. The hooks share no state of their
// own and work from the arch, frame or disassemble_info passed in.
const zox_byte *mips_breakpoint_from_pc(zoxarch *arch, CORE_ADDR *pcptr, int *lenptr) {
  static const zox_byte big_breakpoint[] = {0x00, 0x05, 0x00, 0x0d};
  static const zox_byte little_breakpoint[] = {0x0d, 0x00, 0x05, 0x00};
  static const zox_byte idt_big_breakpoint[] = {0x00, 0x00, 0x0a, 0x0d};
  static const zox_byte idt_little_breakpoint[] = {0x0d, 0x0a, 0x00, 0x00};
  static const zox_byte pmon_big_breakpoint[] = {0x00, 0x00, 0x00, 0x0d};
  static const zox_byte pmon_little_breakpoint[] = {0x0d, 0x00, 0x00, 0x00};
  static const zox_byte irix_big_breakpoint[] = {0x00, 0x00, 0x00, 0x0d};
  static const zox_byte mips16_big_breakpoint[] = {0xe8, 0xa5};
  static const zox_byte mips16_little_breakpoint[] = {0xa5, 0xe8};
  bool big = zoxarch_byte_order(arch) == byte_order::big;
  // This test has to come before the address is changed, because the mark it may rely on is then
  // stripped from *pcptr. The caller gets back the plain address and a length of 2, so that only
  // one halfword is replaced.
  if (mips_pc_is_mips16(*pcptr)) {
    *pcptr = unmake_mips16_addr(*pcptr);
    *lenptr = 2;
    return big ? mips16_big_breakpoint : mips16_little_breakpoint;
  }
  *lenptr = 4;
  // The null check is needed because building a string_view from a null pointer is undefined.
  std::string_view target =
      current_target.to_shortname != nullptr ? current_target.to_shortname : "";
  if (target == "mips") return big ? idt_big_breakpoint : idt_little_breakpoint;
  if (target == "ddb" || target == "pmon" || target == "lsi")
    return big ? pmon_big_breakpoint : pmon_little_breakpoint;
  // The OS ABI matters only for big-endian; little-endian gets the same bytes whatever it is.
  if (big) return zoxarch_osabi(arch) == ZOX_OSABI_IRIX ? irix_big_breakpoint : big_breakpoint;
  return little_breakpoint;
}

// Answers 1 only when the 32-bit instruction at the frame's pc is a branch or jump and a
// breakpoint sits in its delay slot, at pc + 4. The breakpoint test comes first, so the usual case
// reads no memory. MIPS16 code and an unreadable pc both answer 0.
int mips_single_step_through_delay(zoxarch *arch, frame_info *frame) {
  CORE_ADDR pc = get_frame_pc(frame);
  if (mips_pc_is_mips16(pc)) return 0;
  if (breakpoint_here_p(get_frame_address_space(frame), pc + 4) == no_breakpoint_here) return 0;
  zox_byte buf[4];
  if (!safe_frame_unwind_memory(frame, pc, buf)) return 0;
  uint32_t inst = extract_unsigned_integer(buf, zoxarch_byte_order(arch));
  // The first real row that matches decides, so table order counts. Macro rows are passed over
  // because they describe assembler shorthand, not one encoded instruction.
  for (const mips_opcode &row : mips_opcodes) {
    if (row.is_macro() || !row.matches(inst)) continue;
    return (row.pinfo & PI_ANY_BRANCH) != 0;
  }
  return 0;
}

int print_insn_with(CORE_ADDR addr, disassemble_info *info, const char *options) {
  if (mips_pc_is_mips16(addr)) info->target_mach = quv_mach_mips16;
  // The mask goes by the machine in info, so an info already set to MIPS16 keeps halfword
  // alignment: 0x400102 stays as it is there, but becomes 0x400100 for 32-bit code. It must follow
  // the test above, which may need the low bit.
  addr &= info->target_mach == quv_mach_mips16 ? ~CORE_ADDR(1) : ~CORE_ADDR(3);
  // Options passed in replace those held in info. Without them, options already in info win, and
  // the 32-bit names are only a default.
  if (options != nullptr) {
    info->printer_options = options;
    info->target_flavour = quv_target_elf_flavour;
  } else if (info->printer_options.empty()) {
    info->printer_options = "gpr-names=32";
  }
  return info->insn_byte_order == QUV_ENDIAN_BIG ? print_insn_big_mips(addr, *info)
                                                 : print_insn_little_mips(addr, *info);
}

int zox_print_insn_mips(CORE_ADDR addr, disassemble_info *info) {
  return print_insn_with(addr, info, nullptr);
}
int zox_print_insn_mips_n32(CORE_ADDR addr, disassemble_info *info) {
  return print_insn_with(addr, info, "gpr-names=n32");
}
int zox_print_insn_mips_n64(CORE_ADDR addr, disassemble_info *info) {
  return print_insn_with(addr, info, "gpr-names=64");
}

// The register display.

bool is_float_register(zoxarch *arch, int regnum) {
  return register_type(arch, regnum)->code() == TYPE_CODE_FLT;
}

// buf must have room for the whole register. A failed read ends in error(), so the callers use buf
// without checking.
void read_register_or_error(frame_info *frame, int regnum, zox_byte *buf) {
  zoxarch *arch = get_frame_arch(frame);
  if (!frame_register_read(frame, regnum, {buf, size_t(register_size(arch, regnum))}))
    error(_("can't read register %d (%s)"), regnum, zoxarch_register_name(arch, regnum));
}

/// The 32 bits of a floating-point register that hold a single.
void mips_read_fp_register_single(frame_info *frame, int regno, zox_byte *rare_buffer) {
  zoxarch *arch = get_frame_arch(frame);
  int size = register_size(arch, regno);
  zox_byte raw[MAX_REGISTER_SIZE];
  read_register_or_error(frame, regno, raw);
  if (size == 8) {
    // The single is the low half of the register, which big-endian stores last. A register holding
    // 0x000000003f800000 reads as 00 00 00 00 3f 80 00 00, and offset 4 yields 3f800000, which is
    // 1.0.
    int offset = zoxarch_byte_order(arch) == byte_order::big ? 4 : 0;
    std::memcpy(rare_buffer, raw + offset, 4);
  } else {
    std::memcpy(rare_buffer, raw, 4);
  }
}

/// A double from one 8-byte register, or from an even 4-byte register and the next.
void mips_read_fp_register_double(frame_info *frame, int regno, zox_byte *rare_buffer) {
  zoxarch *arch = get_frame_arch(frame);
  // fp0 is a raw number, so regno is folded into the raw range before the two are compared. With
  // 90 raw registers and fp0 at 38, regno 130 becomes 40, an even offset of 2.
  int rawnum = regno % zoxarch_num_regs(arch);
  if (register_size(arch, regno) == 8) {
    read_register_or_error(frame, regno, rare_buffer);
    return;
  }
  if ((rawnum - mips_regnum(arch)->fp0) & 1)
    internal_error(__FILE__, __LINE__,
                   _("mips_read_fp_register_double: bad access to odd-numbered FP register"));
  // The even register holds the low word in either byte order; only its place in the buffer
  // changes. For 1.0, 0x3ff0000000000000, the even register holds 0 and the odd one 0x3ff00000, so
  // a big-endian buffer starts with the odd one.
  if (zoxarch_byte_order(arch) == byte_order::big) {
    mips_read_fp_register_single(frame, regno, rare_buffer + 4);
    mips_read_fp_register_single(frame, regno + 1, rare_buffer);
  } else {
    mips_read_fp_register_single(frame, regno, rare_buffer);
    mips_read_fp_register_single(frame, regno + 1, rare_buffer + 4);
  }
}

void print_float_text(ui_file *file, type *of, byte_span bytes, const char *format,
                      const char *invalid) {
  // No value means the bytes could not be read as a number, and `invalid` is printed. Otherwise
  // the long double is narrowed, because the formats passed in take a plain double.
  std::optional<long double> number = unpack_double(of, bytes);
  if (number)
    fprintf_filtered(file, format, double(*number));
  else
    fprintf_filtered(file, "%s", invalid);
}

void mips_print_fp_register(ui_file *file, frame_info *frame, int regnum) {
  zoxarch *arch = get_frame_arch(frame);
  const builtin_type_set *types = builtin_type(arch);
  const char *name = zoxarch_register_name(arch, regnum);
  fprintf_filtered(file, "%s:", name);
  // Pads the name to four columns so that the values line up: "f0" gets two blanks and "f12" one.
  fprintf_filtered(file, "%*s", 4 - int(std::strlen(name)), "");
  value_print_options options = get_formatted_print_options('x');
  zox_byte single[4], whole[8];
  if (register_size(arch, regnum) == 4) {
    mips_read_fp_register_single(frame, regnum, single);
    print_scalar_formatted(byte_span(single, 4), types->bt_uint32, options, 'w', file);
    fprintf_filtered(file, " flt: ");
    // Nine significant digits are enough to tell any two floats apart, as seventeen are for
    // doubles.
    print_float_text(file, types->bt_float, byte_span(single, 4), "%-17.9g", " <invalid float> ");
    // Only an even register starts a pair; asking for a double at an odd one would end in
    // internal_error. This parity counts from num_regs and the callee's from fp0, so they agree as
    // long as fp0 is even.
    if ((regnum - zoxarch_num_regs(arch)) % 2 == 0) {
      mips_read_fp_register_double(frame, regnum, whole);
      fprintf_filtered(file, " dbl: ");
      print_float_text(file, types->bt_double, byte_span(whole, 8), "%-24.17g", "<invalid double>");
    }
  } else {
    mips_read_fp_register_single(frame, regnum, single);
    mips_read_fp_register_double(frame, regnum, whole);
    print_scalar_formatted(byte_span(whole, 8), types->bt_uint64, options, 'g', file);
    fprintf_filtered(file, " flt: ");
    print_float_text(file, types->bt_float, byte_span(single, 4), "%-17.9g", "<invalid float>");
    fprintf_filtered(file, " dbl: ");
    print_float_text(file, types->bt_double, byte_span(whole, 8), "%-24.17g", "<invalid double>");
  }
}

void mips_print_register(ui_file *file, frame_info *frame, int regnum) {
  zoxarch *arch = get_frame_arch(frame);
  if (is_float_register(arch, regnum)) {
    mips_print_fp_register(file, frame, regnum);
    return;
  }
  const char *name = zoxarch_register_name(arch, regnum);
  zox_byte raw[MAX_REGISTER_SIZE];
  // An unreadable register is shown as invalid here, whereas the row printer and the
  // floating-point path raise an error.
  if (!frame_register_read(frame, regnum, {raw, size_t(register_size(arch, regnum))})) {
    fprintf_filtered(file, "%s: [Invalid]", name);
    return;
  }
  fprintf_filtered(file, "%s: ", name);
  value_print_options options = get_formatted_print_options('x');
  print_scalar_formatted(byte_span(raw, register_size(arch, regnum)), register_type(arch, regnum),
                         options, 0, file);
}

bool unnamed(zoxarch *arch, int regnum) {
  const char *name = zoxarch_register_name(arch, regnum);
  return name == nullptr || *name == '\0';
}

/// Prints one row of general registers from `start`; answers where the next row starts.
int print_gp_register_row(ui_file *file, frame_info *frame, int start) {
  zoxarch *arch = get_frame_arch(frame);
  int regsize = mips_abi_regsize(arch);
  int columns = regsize == 8 ? 4 : 8;
  int end = zoxarch_num_regs(arch) + zoxarch_num_pseudo_regs(arch);
  int printed = 0;
  int regnum = start;
  // This pass prints the names and the later one the values. Both must skip and stop on the same
  // conditions, or names and values would no longer line up.
  for (; regnum < end && printed < columns; ++regnum) {
    if (unnamed(arch, regnum)) continue;
    if (is_float_register(arch, regnum)) break;
    // A register wider than the ABI's size does not fit a column. It gets a line to itself if the
    // row is still empty; otherwise the row ends and the next call starts with it.
    if (register_size(arch, regnum) > regsize) {
      if (printed == 0) {
        mips_print_register(file, frame, regnum);
        fprintf_filtered(file, "\n");
        return regnum + 1;
      }
      break;
    }
    if (printed == 0) fprintf_filtered(file, "     ");
    // Each column is two hex digits per byte plus a blank: 17 for 8 bytes, 9 for 4. The header is
    // indented by 5 and the values by 6, so a first 4-byte name and its last digit both end in
    // column 14.
    fprintf_filtered(file, regsize == 8 ? "%17s" : "%9s", zoxarch_register_name(arch, regnum));
    ++printed;
  }
  // Only unnamed registers were passed before a floating-point one or the end. The caller never
  // starts a row on a floating-point register, so its walk still moves forward.
  if (printed == 0) return regnum;
  int raw_start = start % zoxarch_num_regs(arch);
  if (raw_start < 32)
    fprintf_filtered(file, "\n R%-4d", raw_start);
  else
    fprintf_filtered(file, "\n      ");
  printed = 0;
  for (regnum = start; regnum < end && printed < columns; ++regnum) {
    if (unnamed(arch, regnum)) continue;
    if (is_float_register(arch, regnum)) break;
    int size = register_size(arch, regnum);
    if (size > regsize) break;
    zox_byte raw[MAX_REGISTER_SIZE];
    read_register_or_error(frame, regnum, raw);
    // Two blanks stand for each missing byte, so a 4-byte value in an 8-byte column is shifted
    // right by eight.
    for (int pad = 0; pad < regsize - size; ++pad) fprintf_filtered(file, "  ");
    bool big = zoxarch_byte_order(arch) == byte_order::big;
    // The most significant byte is printed first: little-endian bytes 78 56 34 12 appear as
    // 12345678.
    for (int i = 0; i < size; ++i) fprintf_filtered(file, "%02x", raw[big ? i : size - 1 - i]);
    fprintf_filtered(file, " ");
    ++printed;
  }
  if (printed > 0) fprintf_filtered(file, "\n");
  return regnum;
}

void mips_print_registers_info(zoxarch *arch, ui_file *file, frame_info *frame, int regnum,
                               int all) {
  int num_regs = zoxarch_num_regs(arch);
  // -1 asks for the whole display; any other number must lie above the raw registers.
  if (regnum != -1) {
    zox_assert(regnum >= num_regs);
    if (unnamed(arch, regnum)) error(_("Not a valid register for the current processor type"));
    mips_print_register(file, frame, regnum);
    fprintf_filtered(file, "\n");
    return;
  }
  int end = num_regs + zoxarch_num_pseudo_regs(arch);
  regnum = num_regs;
  while (regnum < end) {
    if (is_float_register(arch, regnum)) {
      if (all) {
        fprintf_filtered(file, " ");
        mips_print_fp_register(file, frame, regnum);
        fprintf_filtered(file, "\n");
        ++regnum;
      } else {
        // The jump counts from the first floating-point register met, so any other kind of
        // register within the next MIPS_NUMREGS numbers would not be shown.
        regnum += MIPS_NUMREGS;
      }
    } else {
      regnum = print_gp_register_row(file, frame, regnum);
    }
  }
}

}  // namespace

void mips_install_display(zoxarch *arch, enum mips_abi abi) {
  set_zoxarch_breakpoint_from_pc(arch, mips_breakpoint_from_pc);
  set_zoxarch_single_step_through_delay(arch, mips_single_step_through_delay);
  set_zoxarch_print_registers_info(arch, mips_print_registers_info);
  if (abi == MIPS_ABI_N32)
    set_zoxarch_print_insn(arch, zox_print_insn_mips_n32);
  else if (abi == MIPS_ABI_N64)
    set_zoxarch_print_insn(arch, zox_print_insn_mips_n64);
  else
    set_zoxarch_print_insn(arch, zox_print_insn_mips);
}
