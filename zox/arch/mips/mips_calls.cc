// MIPS calling conventions: where each ABI puts arguments for a call into the program, and where
// it finds and puts the value a function returns.

#include <algorithm>
#include <cstring>
#include <vector>

#include "zox/arch/mips/mips_tdep.h"
#include "zox/arch/regcache.h"
#include "zox/arch/target_integers.h"
#include "zox/base/errors.h"
#include "zox/base/number_text.h"
#include "zox/frame/frame.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/run/infcall.h"
#include "zox/target/memory.h"
#include "zox/value/value.h"

namespace {

// Chooses which end of a register holds a value shorter than the register. It matters on
// big-endian targets alone: there natural puts the value at the last bytes, and left at the first,
// as a structure lies in memory.
enum class justify { natural, left };

// Rounds up to a multiple of n, which must be a power of two because the mask is the negated n.
// With n = 8, 13 becomes 20 and then 16, while 16 stays 16 and 0 stays 0.
CORE_ADDR align_up(CORE_ADDR addr, int n) { return (addr + n - 1) & -CORE_ADDR(n); }
CORE_ADDR align_down(CORE_ADDR addr, int n) { return addr & -CORE_ADDR(n); }

// Stack pointers are rounded down, never up, because the stack grows towards lower addresses and
// rounding up would reach into the space of existing frames.
CORE_ADDR mips_frame_align(zoxarch *, CORE_ADDR addr) { return align_down(addr, 16); }

int fpu_type(zoxarch *arch) { return zoxarch_tdep(arch)->mips_fpu_type; }

/// Moves LENGTH bytes between a pseudo register and a buffer, at the register's low end for the
/// architecture's byte order, or at its start for `justify::left`.
void mips_xfer_register(zoxarch *arch, regcache *cache, int reg, int length, justify where,
                        zox_byte *in, const zox_byte *out, int buf_offset) {
  // Callers pass pseudo register numbers, that is, the raw number plus zoxarch_num_regs. A raw
  // number passed by mistake stops here.
  zox_assert(reg >= zoxarch_num_regs(arch));
  // For four bytes in an eight-byte register, a big-endian natural transfer starts at byte 8 - 4 =
  // 4. A little-endian or left one starts at 0. The length must not exceed the register size, or
  // the big-endian offset would turn negative.
  int reg_offset = 0;
  if (where == justify::natural && zoxarch_byte_order(arch) == byte_order::big)
    reg_offset = register_size(arch, reg) - length;
  if (mips_debug) {
    fprintf_unfiltered(zox_stderr, "xfer $%d, reg offset %d, buf offset %d, length %d, ", reg,
                       reg_offset, buf_offset, length);
    if (out != nullptr) {
      fprintf_unfiltered(zox_stdlog, "out ");
      for (int i = 0; i < length; ++i) fprintf_unfiltered(zox_stdlog, "%02x", out[buf_offset + i]);
    }
  }
  // Either buffer may be null, and with both null no register is touched. The two offsets are
  // independent: reg_offset selects bytes in the register, buf_offset selects the piece of the
  // whole value.
  if (in != nullptr) regcache_cooked_read_part(cache, reg, reg_offset, length, in + buf_offset);
  if (out != nullptr) regcache_cooked_write_part(cache, reg, reg_offset, length, out + buf_offset);
  // Bytes going out can be traced before the transfer, but bytes coming in exist only after it, so
  // the trace line is finished here.
  if (mips_debug) {
    if (in != nullptr) {
      fprintf_unfiltered(zox_stdlog, "in ");
      for (int i = 0; i < length; ++i) fprintf_unfiltered(zox_stdlog, "%02x", in[buf_offset + i]);
    }
    fprintf_unfiltered(zox_stdlog, "\n");
  }
}

// Compares the code of the type as given, so callers resolve typedefs with check_typedef first. A
// typedef of a structure would otherwise not count.
bool is_aggregate(type *of) {
  return of->code() == TYPE_CODE_STRUCT || of->code() == TYPE_CODE_UNION ||
         of->code() == TYPE_CODE_ARRAY;
}

// Decides whether an argument is a candidate for a floating-point register; whether one is still
// free is for the caller to check. The code is passed apart from the type because the EABI push
// replaces it when it passes a structure by address. Under EABI a structure or union with a single
// floating-point field counts as that number.
bool fp_register_arg_p(zoxarch *arch, type_code code, type *of) {
  if (fpu_type(arch) == MIPS_FPU_NONE) return false;
  if (code == TYPE_CODE_FLT) return true;
  enum mips_abi abi = mips_abi(arch);
  return (abi == MIPS_ABI_EABI32 || abi == MIPS_ABI_EABI64) &&
         (code == TYPE_CODE_STRUCT || code == TYPE_CODE_UNION) && of->nfields() == 1 &&
         check_typedef(of->fields()[0].type)->code() == TYPE_CODE_FLT;
}

/// Whether the type is or holds a 16-byte floating-point number, which n32 and n64 align to 16.
bool needs_quad_align(type *of, int depth = 0) {
  of = check_typedef(of);
  if (of->code() == TYPE_CODE_FLT) return of->length == 16;
  // Bounds the recursion: a type nested more than 16 levels deep is taken to need no quad
  // alignment.
  if (depth > 16) return false;
  if (of->code() == TYPE_CODE_ARRAY) return needs_quad_align(of->target_type(), depth + 1);
  if (of->code() == TYPE_CODE_STRUCT || of->code() == TYPE_CODE_UNION) {
    // One quad member, wherever it lies, is enough to align the whole aggregate. Static members
    // take no room in the object and are passed over.
    for (const field &member : of->fields())
      if (!field_is_static(member) && needs_quad_align(member.type, depth + 1)) return true;
  }
  return false;
}

/// Under o32 an argument is aligned as its type is: one that holds an eight-byte integer or a
/// double anywhere (not only first) starts an even register pair or an eight-byte slot.
bool o32_needs_double_align(type *of) {
  of = check_typedef(of);
  switch (of->code()) {
  case TYPE_CODE_FLT:
  // Exactly eight bytes counts, so a four-byte int or float gives false. A structure of a char and
  // an eight-byte integer gives true through its second member.
  case TYPE_CODE_INT: return of->length == 8;
  case TYPE_CODE_ARRAY: return o32_needs_double_align(of->target_type());
  case TYPE_CODE_STRUCT:
  case TYPE_CODE_UNION:
    for (const field &member : of->fields())
      if (!field_is_static(member) && o32_needs_double_align(member.type)) return true;
    return false;
  default: return false;
  }
}

/// Whether the eight bytes at OFFSET of a structure are a double passed in a floating register.
bool mips_n32n64_fp_arg_chunk_p(zoxarch *arch, type *of, int offset) {
  // Only a unit that holds doubles, and only structures, qualify: a union or an array gives false
  // at once.
  if (of->code() != TYPE_CODE_STRUCT || fpu_type(arch) != MIPS_FPU_DOUBLE) return false;
  // A trailing piece shorter than eight bytes cannot be a double. For a 12-byte structure, offset
  // 8 fails here because 12 is less than 16.
  if (int(of->length) < offset + 8) return false;
  // Finds the field that covers the offset. With two four-byte ints and then a double, offset 0
  // meets an int and gives false; offset 8 passes both ints, which end at 4 and 8, and finds the
  // double at 8.
  for (const field &member : of->fields()) {
    if (field_is_static(member) || member.bitpos % 8 != 0) continue;
    int pos = member.bitpos / 8;
    type *field_type = check_typedef(member.type);
    // This field begins beyond the offset, so no earlier field covers those bytes.
    if (pos > offset) return false;
    if (pos + int(field_type->length) <= offset) continue;
    if (field_type->code() == TYPE_CODE_FLT) return field_type->length == 8;
    // The search goes on inside the nested structure with an offset relative to it. If that
    // structure starts at byte 8, chunk 8 of the outer one is chunk 0 of the inner one.
    if (field_type->code() == TYPE_CODE_STRUCT)
      return mips_n32n64_fp_arg_chunk_p(arch, field_type, offset - pos);
    return false;
  }
  return false;
}

/// What every ABI's push does around the placement of the arguments.
struct call_frame {
  zoxarch *arch;
  regcache *cache;
  // Added to each raw register number to reach the pseudo register of the same name, through which
  // the cooked accessors write.
  int num_regs;
  byte_order order;
  // The stack pointer after the argument area has been reserved. Stack offsets count upwards from
  // here, so it must be final before the first write_stack.
  CORE_ADDR sp;
  const char *who;

  // Takes a raw register number. The fp flag changes only the wording of the trace; what is
  // written depends on the number alone.
  void write_reg(int raw, ULONGEST value, bool fp = false) {
    if (mips_debug)
      fprintf_unfiltered(zox_stdlog, fp ? " - fpreg=%d val=%s" : " - reg=%d val=%s", raw,
                         phex(value, register_size(arch, num_regs + raw)));
    regcache_cooked_write_unsigned(cache, num_regs + raw, value);
  }
  // The first offset selects the slot and longword_offset the position inside it, which is
  // non-zero for short big-endian values that belong at the slot's high end. For a four-byte int
  // in an eight-byte slot at offset 16, the bytes go to sp + 16 + 4.
  void write_stack(CORE_ADDR offset, CORE_ADDR longword_offset, const zox_byte *bytes, int len) {
    CORE_ADDR addr = sp + offset + longword_offset;
    if (mips_debug) {
      fprintf_unfiltered(zox_stdlog, " - stack_offset=%s", paddress(arch, offset));
      fprintf_unfiltered(zox_stdlog, " longword_offset=%s", paddress(arch, longword_offset));
      fprintf_unfiltered(zox_stdlog, " @%s ", paddress(arch, addr));
      for (int i = 0; i < len; ++i) fprintf_unfiltered(zox_stdlog, "%02x", bytes[i]);
    }
    write_memory(addr, {bytes, size_t(len)});
  }
  // Extends the sign into the wider result, so the four bytes of -1 become 64 one bits.
  // unsigned_piece leaves the upper bits zero instead.
  LONGEST signed_piece(const zox_byte *bytes, int len) {
    return extract_signed_integer({bytes, size_t(len)}, order);
  }
  ULONGEST unsigned_piece(const zox_byte *bytes, int len) {
    return extract_unsigned_integer({bytes, size_t(len)}, order);
  }
};

// Sets up what the ABIs share before arguments are placed: the function's address, the return
// address and the reserved stack. It rounds *struct_addr in place, so callers must run it before
// first_argument hands that address to the callee. The stack pointer register itself is left for
// end_call.
call_frame begin_call(zoxarch *arch, const char *who, value *function, regcache *cache,
                      CORE_ADDR bp_addr, CORE_ADDR sp, CORE_ADDR *struct_addr, CORE_ADDR space) {
  int num_regs = zoxarch_num_regs(arch);
  CORE_ADDR func_addr = find_function_addr(function, nullptr);
  // Position-independent MIPS code computes its global pointer from t9 on entry, so t9 must hold
  // the function's own address, as after an ordinary indirect call.
  regcache_cooked_write_signed(cache, num_regs + MIPS_T9_REGNUM, func_addr);
  // The callee returns through ra, which brings control back to the breakpoint address.
  regcache_cooked_write_signed(cache, num_regs + MIPS_RA_REGNUM, bp_addr);
  // Both addresses are rounded down before the space is taken off, and the space is rounded up, so
  // the resulting sp is still a multiple of 16. With sp 0x1008 and 20 bytes of arguments, sp
  // becomes 0x1000 and then 0xfe0.
  sp = align_down(sp, 16);
  *struct_addr = align_down(*struct_addr, 16);
  CORE_ADDR allocated = align_up(space, 16);
  sp -= allocated;
  if (mips_debug)
    fprintf_unfiltered(zox_stdlog, "%s: sp=%s allocated %ld\n", who, paddress(arch, sp),
                       long(allocated));
  // The values are matched to the fields by position, so this list must keep the order in which
  // call_frame declares them.
  return {arch, cache, num_regs, zoxarch_byte_order(arch), sp, who};
}

// Publishes the stack pointer that begin_call computed. Each push function ends with it; without
// it the register would still hold the old value while the arguments lie below it.
CORE_ADDR end_call(call_frame &frame) {
  regcache_cooked_write_signed(frame.cache, frame.num_regs + MIPS_SP_REGNUM, frame.sp);
  return frame.sp;
}

// Prints a one-based argument number and no newline, because the placement code adds its register
// and stack notes to the same line and ends it itself.
void trace_argument(call_frame &frame, int argnum, int len, type *of) {
  if (mips_debug)
    fprintf_unfiltered(zox_stdlog, "%s: %d len=%d type=%d", frame.who, argnum + 1, len, of->code());
}

// Returns the first integer register left for ordinary arguments. When a structure is returned in
// memory, its address takes a0 and the arguments start one register later.
int first_argument(call_frame &frame, int struct_return, CORE_ADDR struct_addr) {
  if (!struct_return) return MIPS_A0_REGNUM;
  if (mips_debug)
    fprintf_unfiltered(zox_stdlog, "%s: struct_return reg=%d %s\n", frame.who, MIPS_A0_REGNUM,
                       paddress(frame.arch, struct_addr));
  frame.write_reg(MIPS_A0_REGNUM, struct_addr);
  return MIPS_A0_REGNUM + 1;
}

// o32 and o64, which share their integer placement.

CORE_ADDR old_abi_push_dummy_call(zoxarch *arch, value *function, regcache *cache,
                                  CORE_ADDR bp_addr, int nargs, value **args, CORE_ADDR sp,
                                  int struct_return, CORE_ADDR struct_addr, int slot) {
  // The slot size also tells the two ABIs apart: 4 means o32 and 8 means o64 in the tests below.
  const char *who = slot == 4 ? "mips_o32_push_dummy_call" : "mips_o64_push_dummy_call";
  // The hidden pointer has its slot like any argument, and the buffer it points to lies just
  // above the space reserved here.
  CORE_ADDR space = struct_return ? slot : 0;
  // This pass must apply the same alignment as the placement loop, or stack writes would run past
  // the reserved area. Under o32 a float and then a double need 4, rounded to 8, plus 8, which
  // makes 16 bytes.
  for (int i = 0; i < nargs; ++i) {
    type *of = check_typedef(value_type(args[i]));
    if (slot == 4 && o32_needs_double_align(of)) space = align_up(space, 8);
    space += align_up(of->length, slot);
  }
  call_frame frame = begin_call(arch, who, function, cache, bp_addr, sp, &struct_addr, space);
  const struct mips_regnum *regs = mips_regnum(arch);
  int argreg = first_argument(frame, struct_return, struct_addr);
  int float_argreg = mips_fpa0_regnum(arch);
  // The last floating-point argument register. Setting float_argreg to one past it is how the code
  // below marks these registers as closed.
  int last_fp = regs->fp0 + 15;
  // Arguments in registers advance this offset too, so each one has a matching stack position even
  // if nothing is written there. The first argument past the registers therefore lands above the
  // slots of those in registers.
  CORE_ADDR stack_offset = struct_return ? slot : 0;
  // The hidden pointer is the first argument: under o32 an integer argument first closes the
  // floating-point registers, and under o64 it takes the first of them.
  if (struct_return) float_argreg = slot == 4 ? last_fp + 1 : float_argreg + 1;
  bool big = frame.order == byte_order::big;
  for (int argnum = 0; argnum < nargs; ++argnum) {
    value *arg = args[argnum];
    type *arg_type = check_typedef(value_type(arg));
    int len = arg_type->length;
    type_code code = arg_type->code();
    byte_span contents = value_contents(arg);
    trace_argument(frame, argnum, len, arg_type);
    // Under o32 each floating-point argument starts in an even register: after a float in 12 the
    // counter is 13 and moves on to 14. The rounding works on the register number itself and so
    // depends on fp0 having an even number.
    if (slot == 4 && fp_register_arg_p(arch, code, arg_type))
      float_argreg = (float_argreg + 1) & ~1;
    if (fp_register_arg_p(arch, code, arg_type) && float_argreg <= last_fp) {
      const bool o32_double = slot == 4 && len == 8;
      // A double after a float skips the odd integer slot, as it does on the stack.
      if (o32_double && stack_offset % 8 != 0) {
        ++argreg;
        stack_offset += 4;
      }
      // Here a double is split over two floating-point registers, because a register holds only
      // four bytes or the current mode does not let a double fill one.
      if (o32_double && (register_size(arch, frame.num_regs + regs->fp0) == 4 ||
                         mips_double_fills_register(arch, cache) == false)) {
        // Offsets of the two words in the value's memory image: on a big-endian target the low
        // word is the second one, at byte 4.
        int low = big ? 4 : 0, high = big ? 0 : 4;
        ULONGEST low_word = frame.unsigned_piece(contents.data() + low, 4);
        ULONGEST high_word = frame.unsigned_piece(contents.data() + high, 4);
        // The even register of the pair takes the low word and the odd one the high word, whatever
        // the byte order.
        frame.write_reg(float_argreg++, low_word, true);
        frame.write_reg(argreg++, low_word);
        frame.write_reg(float_argreg++, high_word, true);
        frame.write_reg(argreg++, high_word);
      } else if (o32_double) {
        // The double fills its even register; the odd one and the integer pair are its slots.
        int low = big ? 4 : 0, high = big ? 0 : 4;
        frame.write_reg(float_argreg, frame.unsigned_piece(contents.data(), 8), true);
        float_argreg += 2;
        frame.write_reg(argreg++, frame.unsigned_piece(contents.data() + low, 4));
        frame.write_reg(argreg++, frame.unsigned_piece(contents.data() + high, 4));
      } else {
        // The value goes to an integer register as well as the floating-point one, so a callee
        // that expects it in either place finds it.
        ULONGEST whole = frame.unsigned_piece(contents.data(), len);
        frame.write_reg(float_argreg++, whole, true);
        frame.write_reg(argreg++, whole);
      }
      stack_offset += align_up(len, slot);
    } else {
      // True for an argument longer than a slot with a partial last piece: six bytes with a
      // four-byte slot leave two over. Such an argument is written to the stack even while integer
      // registers remain, and to the registers too.
      bool odd_sized = len > slot && len % slot != 0;
      // Registers and stack slots go in step, so aligning the slot aligns the register pair,
      // and an argument past the registers is aligned on the stack all the same.
      if (slot == 4 && o32_needs_double_align(arg_type) && stack_offset % 8 != 0) {
        if (argreg <= MIPS_A0_REGNUM + 3) ++argreg;
        stack_offset += 4;
      }
      const zox_byte *bytes = contents.data();
      // Each round places one slot's worth, so an argument may start in the last registers and
      // continue on the stack. An argument of length zero takes no register and no slot.
      while (len > 0) {
        int partial = std::min(len, slot);
        if (mips_debug) fprintf_unfiltered(zox_stdlog, " -- partial=%d", partial);
        if (argreg > MIPS_A0_REGNUM + 3 || odd_sized) {
          CORE_ADDR longword_offset = 0;
          // A short big-endian scalar sits at the end of its eight-byte slot, where a load of the
          // full slot finds it as the low part: four bytes go to offset 8 - 4 = 4. Structures keep
          // to the start.
          if (slot == 8 && big && partial <= 4 &&
              (code == TYPE_CODE_INT || code == TYPE_CODE_PTR || code == TYPE_CODE_FLT))
            longword_offset = slot - partial;
          frame.write_stack(stack_offset, longword_offset, bytes, partial);
        }
        if (argreg <= MIPS_A0_REGNUM + 3) {
          // Sign extension gives a 64-bit register the form in which MIPS keeps 32-bit values.
          LONGEST regval = frame.signed_piece(bytes, partial);
          // The tail of a structure must occupy the register's leading bytes, as if loaded from
          // memory. With a four-byte slot, the two bytes 0x1234 are shifted by 16 to 0x12340000.
          if (big && partial < slot && (code == TYPE_CODE_STRUCT || code == TYPE_CODE_UNION))
            regval <<= (slot - partial) * 8;
          frame.write_reg(argreg++, regval);
          float_argreg = last_fp + 1;  // Once an integer register is used, no float ones are.
        }
        len -= partial;
        bytes += partial;
        // Runs for register pieces as well, which keeps registers and stack positions in step.
        stack_offset += align_up(partial, slot);
      }
    }
    if (mips_debug) fprintf_unfiltered(zox_stdlog, "\n");
  }
  return end_call(frame);
}

CORE_ADDR mips_o32_push_dummy_call(zoxarch *arch, value *function, regcache *cache,
                                   CORE_ADDR bp_addr, int nargs, value **args, CORE_ADDR sp,
                                   int struct_return, CORE_ADDR struct_addr) {
  return old_abi_push_dummy_call(arch, function, cache, bp_addr, nargs, args, sp, struct_return,
                                 struct_addr, 4);
}

CORE_ADDR mips_o64_push_dummy_call(zoxarch *arch, value *function, regcache *cache,
                                   CORE_ADDR bp_addr, int nargs, value **args, CORE_ADDR sp,
                                   int struct_return, CORE_ADDR struct_addr) {
  return old_abi_push_dummy_call(arch, function, cache, bp_addr, nargs, args, sp, struct_return,
                                 struct_addr, 8);
}

CORE_ADDR mips_n32n64_push_dummy_call(zoxarch *arch, value *function, regcache *cache,
                                      CORE_ADDR bp_addr, int nargs, value **args, CORE_ADDR sp,
                                      int struct_return, CORE_ADDR struct_addr) {
  const char *who = "mips_n32n64_push_dummy_call";
  CORE_ADDR space = 0;
  for (int i = 0; i < nargs; ++i) space += align_up(value_type(args[i])->length, 8);
  call_frame frame = begin_call(arch, who, function, cache, bp_addr, sp, &struct_addr, space);
  int argreg = first_argument(frame, struct_return, struct_addr);
  // The hidden pointer is the first argument, and takes the first floating-point slot too.
  int float_argreg = mips_fpa0_regnum(arch) + (struct_return ? 1 : 0);
  // The limit comes from the architecture's data, not from a constant here, and it bounds the
  // integer and floating-point counters alike because both advance together.
  int last_arg = zoxarch_tdep(arch)->mips_last_arg_regnum;
  // Unlike the older ABIs, this one counts only what is really written to the stack: arguments in
  // registers leave no gap, and the first one in memory lies at sp.
  CORE_ADDR stack_offset = 0;
  bool big = frame.order == byte_order::big;
  for (int argnum = 0; argnum < nargs; ++argnum) {
    value *arg = args[argnum];
    type *arg_type = check_typedef(value_type(arg));
    int len = arg_type->length;
    type_code code = arg_type->code();
    byte_span contents = value_contents(arg);
    trace_argument(frame, argnum, len, arg_type);
    // A 16-byte number must start in an even floating-point register. Both counters skip together,
    // because argument slot n stands for the nth register of either kind and a lone step would
    // break the pairing for all later arguments.
    if (fp_register_arg_p(arch, code, arg_type) && len == 16 &&
        ((float_argreg - mips_regnum(arch)->fp0) & 1)) {
      ++float_argreg;
      ++argreg;
    } else if (needs_quad_align(arg_type)) {
      // Without a unit, and for aggregates, what holds a 16-byte number still starts in an even
      // slot, register or stack.
      if ((argreg - MIPS_A0_REGNUM) & 1) {
        ++argreg;
        ++float_argreg;
      }
    }
    // Once the registers are used up, the stack position itself needs the alignment: with one
    // eight-byte slot taken, the quad starts at 16, not 8.
    if (needs_quad_align(arg_type) && argreg > last_arg) stack_offset = align_up(stack_offset, 16);
    if (fp_register_arg_p(arch, code, arg_type) && argreg <= last_arg) {
      // A float supplies its four bytes and a double its eight. For a 16-byte number this is the
      // half at the lower address, and the other half follows in the next register of each kind.
      ULONGEST first = frame.unsigned_piece(contents.data(), std::min(len, 8));
      frame.write_reg(float_argreg++, first, true);
      frame.write_reg(argreg++, first);
      if (len == 16) {
        ULONGEST second = frame.unsigned_piece(contents.data() + 8, 8);
        frame.write_reg(float_argreg++, second, true);
        frame.write_reg(argreg++, second);
      }
    } else {
      // A floating-point argument gets here only when the registers have run out; the loop below
      // then writes it to the stack.
      zox_assert(!fp_register_arg_p(arch, code, arg_type) || argreg > last_arg);
      const zox_byte *bytes = contents.data();
      int offset = 0;
      while (len > 0) {
        int partial = std::min(len, 8);
        if (mips_debug) fprintf_unfiltered(zox_stdlog, " -- partial=%d", partial);
        // Four-byte integers are sign-extended even when unsigned, since MIPS keeps 32-bit values
        // that way in 64-bit registers: 0xffffffff becomes all ones. Shorter ones follow their own
        // signedness, so an unsigned 16-bit 0xffff stays 0xffff.
        bool as_signed = ((code == TYPE_CODE_INT || code == TYPE_CODE_PTR) && partial == 4) ||
                         (code == TYPE_CODE_INT && partial < 4 && !arg_type->is_unsigned());
        ULONGEST regval = as_signed ? ULONGEST(frame.signed_piece(bytes, partial))
                                    : frame.unsigned_piece(bytes, partial);
        if (argreg <= last_arg) {
          // Moves a short structure tail to the leading end of the register. Three bytes 0x112233
          // are shifted by (8 - 3) * 8 = 40 bits to 0x1122330000000000.
          if (big && partial < 8 && (code == TYPE_CODE_STRUCT || code == TYPE_CODE_UNION))
            regval <<= (8 - partial) * 8;
          frame.write_reg(argreg, regval);
          // A structure's double goes into the floating-point register of the same slot in
          // addition to the integer one. A structure of a double and an eight-byte integer thus
          // has chunk 0 in both kinds and chunk 8 only in the integer register.
          if (mips_n32n64_fp_arg_chunk_p(arch, arg_type, offset))
            frame.write_reg(float_argreg, regval, true);
          ++argreg;
          // The floating-point counter moves on even when nothing was written there, because the
          // slot is used up for both kinds.
          ++float_argreg;
        } else if (partial < 8 && (code == TYPE_CODE_INT || code == TYPE_CODE_PTR)) {
          // The callee loads the whole slot: the number fills it, extended as in a register.
          zox_byte slot_bytes[8];
          store_unsigned_integer({slot_bytes, 8}, frame.order, regval);
          frame.write_stack(stack_offset, 0, slot_bytes, 8);
          stack_offset += 8;
        } else {
          frame.write_stack(stack_offset, 0, bytes, partial);
          stack_offset += align_up(partial, 8);
        }
        len -= partial;
        bytes += partial;
        // Counts bytes from the start of the argument, which is the position the chunk test
        // compares with the fields.
        offset += partial;
      }
    }
    if (mips_debug) fprintf_unfiltered(zox_stdlog, "\n");
  }
  return end_call(frame);
}

CORE_ADDR mips_eabi_push_dummy_call(zoxarch *arch, value *function, regcache *cache,
                                    CORE_ADDR bp_addr, int nargs, value **args, CORE_ADDR sp,
                                    int struct_return, CORE_ADDR struct_addr) {
  const char *who = "mips_eabi_push_dummy_call";
  // One function serves both EABI widths: the slot, and with it the register splitting and stack
  // rounding, follows the ABI's register size of 4 or 8.
  int slot = mips_abi_regsize(arch);
  CORE_ADDR space = 0;
  for (int i = 0; i < nargs; ++i) space += align_up(value_type(args[i])->length, slot);
  call_frame frame = begin_call(arch, who, function, cache, bp_addr, sp, &struct_addr, space);
  const struct mips_regnum *regs = mips_regnum(arch);
  int argreg = first_argument(frame, struct_return, struct_addr);
  // Integer and floating-point registers are counted separately here, so an argument in one kind
  // uses up none of the other, and floating-point values are not copied to integer registers.
  int float_argreg = mips_fpa0_regnum(arch);
  int last_fp = regs->fp0 + 19;
  CORE_ADDR stack_offset = 0;
  bool big = frame.order == byte_order::big;
  for (int argnum = 0; argnum < nargs; ++argnum) {
    value *arg = args[argnum];
    type *arg_type = check_typedef(value_type(arg));
    int len = arg_type->length;
    type_code code = arg_type->code();
    byte_span contents = value_contents(arg);
    // Declared outside the block that fills it because bytes may point into it until the argument
    // has been placed.
    zox_byte address_bytes[8];
    const zox_byte *bytes = contents.data();
    trace_argument(frame, argnum, len, arg_type);
    // A structure or union larger than one slot is replaced by its address. With four-byte slots,
    // a structure of eight bytes is passed as a four-byte pointer and one of four bytes by value.
    if ((code == TYPE_CODE_STRUCT || code == TYPE_CODE_UNION) && len > slot) {
      store_unsigned_integer({address_bytes, size_t(slot)}, frame.order, value_address(arg));
      bytes = address_bytes;
      len = slot;
      // From here on the argument is treated as a pointer. fp_register_arg_p looks at this code as
      // well as the type, so a large structure around one double does not count as floating-point.
      code = TYPE_CODE_PTR;
      if (mips_debug) fprintf_unfiltered(zox_stdlog, " push");
    }
    bool fp_arg = fp_register_arg_p(arch, code, arg_type);
    // With four-byte slots every floating-point argument begins in an even register, which leaves
    // the odd one free for the second word of a double.
    if (slot == 4 && fp_arg) float_argreg = (float_argreg + 1) & ~1;
    if (fp_arg && float_argreg <= last_fp) {
      if (slot == 4 && len == 8) {
        int low = big ? 4 : 0, high = big ? 0 : 4;
        // The low word goes to the even register and the high word to the odd one; the offsets
        // have already allowed for the byte order.
        frame.write_reg(float_argreg++, frame.unsigned_piece(bytes + low, 4), true);
        frame.write_reg(float_argreg++, frame.unsigned_piece(bytes + high, 4), true);
      } else {
        frame.write_reg(float_argreg++, frame.unsigned_piece(bytes, len), true);
      }
    } else {
      bool odd_sized = len > slot && len % slot != 0;
      while (len > 0) {
        int partial = std::min(len, slot);
        if (mips_debug) fprintf_unfiltered(zox_stdlog, " -- partial=%d", partial);
        // A floating-point argument that found no free register goes to the stack, never to an
        // integer register, even if some are left. An odd-sized one longer than a slot is written
        // to the stack and also takes registers while they last.
        if (argreg > MIPS_A0_REGNUM + 7 || odd_sized || fp_arg) {
          CORE_ADDR longword_offset = 0;
          // Short big-endian pieces belong at the end of the slot: scalars of up to four bytes
          // when slots are eight wide, and small structures at either width. A three-byte
          // structure in a four-byte slot starts at offset 1.
          if (big && ((slot == 8 && partial <= 4 &&
                       (code == TYPE_CODE_INT || code == TYPE_CODE_PTR || code == TYPE_CODE_FLT)) ||
                      ((code == TYPE_CODE_STRUCT || code == TYPE_CODE_UNION) && partial < slot)))
            longword_offset = slot - partial;
          frame.write_stack(stack_offset, longword_offset, bytes, partial);
          // Advances only when something was written, so arguments held purely in registers leave
          // no hole on the stack.
          stack_offset += align_up(partial, slot);
        }
        if (!fp_arg && argreg <= MIPS_A0_REGNUM + 7)
          frame.write_reg(argreg++, frame.unsigned_piece(bytes, partial));
        len -= partial;
        bytes += partial;
      }
    }
    if (mips_debug) fprintf_unfiltered(zox_stdlog, "\n");
  }
  return end_call(frame);
}

// Return values.

void return_trace(const char *format, int a = 0, int b = 0, int c = 0) {
  if (mips_debug) fprintf_unfiltered(zox_stderr, format, a, b, c);
}

/// The value in pieces of PIECE bytes in registers 2, 3, ...
void return_in_gprs(zoxarch *arch, regcache *cache, type *of, zox_byte *readbuf,
                    const zox_byte *writebuf, int piece, justify where, const char *trace) {
  int num_regs = zoxarch_num_regs(arch);
  int regnum = MIPS_V0_REGNUM;
  // A 12-byte value in pieces of 8 gives bytes 0 to 7 in register 2 and bytes 8 to 11 in register
  // 3. The last transfer is cut to what remains so that it stays inside the buffer.
  for (int offset = 0; offset < int(of->length); offset += piece, ++regnum) {
    int xfer = std::min<int>(piece, of->length - offset);
    return_trace(trace, offset, xfer, regnum);
    mips_xfer_register(arch, cache, num_regs + regnum, xfer, where, readbuf, writebuf, offset);
  }
}

return_value_convention mips_o32_return_value(zoxarch *arch, type *, type *of, regcache *cache,
                                              zox_byte *readbuf, const zox_byte *writebuf) {
  of = check_typedef(of);
  int num_regs = zoxarch_num_regs(arch);
  int fp0 = num_regs + mips_regnum(arch)->fp0;
  bool fpu = fpu_type(arch) != MIPS_FPU_NONE;
  // Under o32 aggregates of any size, even one byte, come back in memory. The function leaves
  // before any register transfer, so the buffers stay untouched.
  if (is_aggregate(of)) return RETURN_VALUE_STRUCT_CONVENTION;
  if (of->code() == TYPE_CODE_FLT && of->length == 4 && fpu) {
    return_trace("Return float in $fp0\n");
    mips_xfer_register(arch, cache, fp0, 4, justify::natural, readbuf, writebuf, 0);
  } else if (of->code() == TYPE_CODE_FLT && of->length == 8 && fpu &&
             mips_double_fills_register(arch, cache) == true) {
    return_trace("Return float in $fp0\n");
    mips_xfer_register(arch, cache, fp0, 8, justify::natural, readbuf, writebuf, 0);
  } else if (of->code() == TYPE_CODE_FLT && of->length == 8 && fpu) {
    return_trace("Return float in $fp1/$fp0\n");
    bool big = zoxarch_byte_order(arch) == byte_order::big;
    // The low word is always in fp0. On a big-endian target bytes 0 to 3 are the high word, so
    // they pair with fp0 + 1, and bytes 4 to 7 with fp0.
    mips_xfer_register(arch, cache, big ? fp0 + 1 : fp0, 4, justify::natural, readbuf, writebuf, 0);
    mips_xfer_register(arch, cache, big ? fp0 : fp0 + 1, 4, justify::natural, readbuf, writebuf, 4);
  } else {
    return_in_gprs(arch, cache, of, readbuf, writebuf, 4, justify::natural,
                   "Return scalar+%d:%d in $%d\n");
  }
  return RETURN_VALUE_REGISTER_CONVENTION;
}

return_value_convention mips_o64_return_value(zoxarch *arch, type *, type *of, regcache *cache,
                                              zox_byte *readbuf, const zox_byte *writebuf) {
  of = check_typedef(of);
  int fp0 = zoxarch_num_regs(arch) + mips_regnum(arch)->fp0;
  if (is_aggregate(of)) return RETURN_VALUE_STRUCT_CONVENTION;
  // The test for arguments serves here too. As aggregates have already left, it comes down to a
  // floating-point scalar on a target with a unit.
  if (fp_register_arg_p(arch, of->code(), of)) {
    return_trace("Return float in $fp0\n");
    mips_xfer_register(arch, cache, fp0, of->length, justify::natural, readbuf, writebuf, 0);
  } else {
    return_in_gprs(arch, cache, of, readbuf, writebuf, 8, justify::natural,
                   "Return scalar+%d:%d in $%d\n");
  }
  return RETURN_VALUE_REGISTER_CONVENTION;
}

return_value_convention mips_n32n64_return_value(zoxarch *arch, type *, type *of, regcache *cache,
                                                 zox_byte *readbuf, const zox_byte *writebuf) {
  of = check_typedef(of);
  int num_regs = zoxarch_num_regs(arch);
  int fp0 = num_regs + mips_regnum(arch)->fp0;
  bool fpu = fpu_type(arch) != MIPS_FPU_NONE;
  // Size alone decides here, unlike o32 and o64: an aggregate of exactly 16 bytes still comes back
  // in registers, and one of 17 does not.
  if (of->length > 16) return RETURN_VALUE_STRUCT_CONVENTION;
  // The halves of a quad skip a register, so the 16-byte case must be handled before the general
  // floating-point one, which uses a single register.
  if (of->code() == TYPE_CODE_FLT && of->length == 16 && fpu) {
    return_trace("Return float in $f0 and $f2\n");
    mips_xfer_register(arch, cache, fp0, 8, justify::natural, readbuf, writebuf, 0);
    mips_xfer_register(arch, cache, fp0 + 2, 8, justify::natural, readbuf, writebuf, 8);
    return RETURN_VALUE_REGISTER_CONVENTION;
  }
  if (of->code() == TYPE_CODE_FLT && of->length == 16) {
    // Without a unit the halves come back in v0 and a0, as from the run time's quad helpers.
    return_trace("Return float in $2 and $4\n");
    mips_xfer_register(arch, cache, num_regs + MIPS_V0_REGNUM, 8, justify::natural, readbuf,
                       writebuf, 0);
    mips_xfer_register(arch, cache, num_regs + MIPS_A0_REGNUM, 8, justify::natural, readbuf,
                       writebuf, 8);
    return RETURN_VALUE_REGISTER_CONVENTION;
  }
  if (of->code() == TYPE_CODE_FLT && fpu) {
    return_trace("Return float in $fp0\n");
    mips_xfer_register(arch, cache, fp0, of->length, justify::natural, readbuf, writebuf, 0);
    return RETURN_VALUE_REGISTER_CONVENTION;
  }
  auto floating_field = [](const field &member) {
    return check_typedef(member.type)->code() == TYPE_CODE_FLT;
  };
  // Only structures made of one or two floating-point fields get this treatment. One with a third
  // field or an integer among them falls through to the general registers.
  if (of->code() == TYPE_CODE_STRUCT && ((of->nfields() == 1 && floating_field(of->fields()[0])) ||
                                         (of->nfields() == 2 && floating_field(of->fields()[0]) &&
                                          floating_field(of->fields()[1])))) {
    // Without a unit each field has the next general register, and a 16-byte one the registers
    // of a 16-byte scalar's halves: v0 and a0.
    int regnum = fpu ? fp0 : num_regs + MIPS_V0_REGNUM;
    // With a unit, fields use every second register: for a float and then a double, offset 0 is in
    // fp0 and offset 8 in fp0 + 2. Without one they follow each other in v0 and v1.
    const int step = fpu ? 2 : 1;
    for (const field &member : of->fields()) {
      int offset = member.bitpos / 8;
      int length = check_typedef(member.type)->length;
      return_trace("Return float struct+%d\n", offset);
      if (length == 16) {
        const int second = fpu ? regnum + 1 : num_regs + MIPS_A0_REGNUM;
        mips_xfer_register(arch, cache, regnum, 8, justify::natural, readbuf, writebuf, offset);
        mips_xfer_register(arch, cache, second, 8, justify::natural, readbuf, writebuf, offset + 8);
      } else {
        // In a general register a field sits where it would in memory: a float at the high end
        // on a big-endian target.
        mips_xfer_register(arch, cache, regnum, length, fpu ? justify::natural : justify::left,
                           readbuf, writebuf, offset);
      }
      regnum += step;
    }
    return RETURN_VALUE_REGISTER_CONVENTION;
  }
  // The piece is as wide as the raw general register, so consecutive pieces fill whole registers.
  int piece = register_size(arch, MIPS_V0_REGNUM);
  // A short aggregate piece lies at the start of the register, as in memory, while a short scalar
  // lies at its low end. On a little-endian target the two are the same.
  if (is_aggregate(of))
    return_in_gprs(arch, cache, of, readbuf, writebuf, piece, justify::left,
                   "Return struct+%d:%d in $%d\n");
  else
    return_in_gprs(arch, cache, of, readbuf, writebuf, piece, justify::natural,
                   "Return scalar+%d:%d in $%d\n");
  return RETURN_VALUE_REGISTER_CONVENTION;
}

return_value_convention mips_eabi_return_value(zoxarch *arch, type *, type *of, regcache *cache,
                                               zox_byte *readbuf, const zox_byte *writebuf) {
  of = check_typedef(of);
  int num_regs = zoxarch_num_regs(arch);
  int regsize = mips_abi_regsize(arch);
  // Whatever fits two registers is returned in them: up to 8 bytes with four-byte registers and up
  // to 16 with eight-byte ones. Anything larger goes through memory.
  if (int(of->length) > 2 * regsize) return RETURN_VALUE_STRUCT_CONVENTION;
  // A structure or union around a single floating-point field comes back like the bare number,
  // matching how fp_register_arg_p treats it as an argument.
  bool fp_value =
      fpu_type(arch) != MIPS_FPU_NONE &&
      (of->code() == TYPE_CODE_FLT ||
       ((of->code() == TYPE_CODE_STRUCT || of->code() == TYPE_CODE_UNION) && of->nfields() == 1 &&
        check_typedef(of->fields()[0].type)->code() == TYPE_CODE_FLT));
  int regnum = fp_value ? num_regs + mips_regnum(arch)->fp0 : num_regs + MIPS_V0_REGNUM;
  return_trace(fp_value ? "Return float in $fp0\n" : "Return scalar in $v0\n");
  for (int offset = 0; offset < int(of->length); offset += regsize, ++regnum) {
    int xfer = std::min<int>(regsize, of->length - offset);
    mips_xfer_register(arch, cache, regnum, xfer, justify::natural, readbuf, writebuf, offset);
  }
  return RETURN_VALUE_REGISTER_CONVENTION;
}

}  // namespace

// Connects an architecture to the functions above. The push and return functions are set as a pair
// for one ABI, because both sides must agree on when a structure is returned in memory and its
// address takes a0.
void mips_install_calls(zoxarch *arch, enum mips_abi abi) {
  set_zoxarch_frame_align(arch, mips_frame_align);
  switch (abi) {
  case MIPS_ABI_O32:
    set_zoxarch_push_dummy_call(arch, mips_o32_push_dummy_call);
    set_zoxarch_return_value(arch, mips_o32_return_value);
    break;
  case MIPS_ABI_O64:
    set_zoxarch_push_dummy_call(arch, mips_o64_push_dummy_call);
    set_zoxarch_return_value(arch, mips_o64_return_value);
    break;
  // Both widths share the same functions, which ask mips_abi_regsize for the slot size at each
  // call.
  case MIPS_ABI_EABI32:
  case MIPS_ABI_EABI64:
    set_zoxarch_push_dummy_call(arch, mips_eabi_push_dummy_call);
    set_zoxarch_return_value(arch, mips_eabi_return_value);
    break;
  case MIPS_ABI_N32:
  case MIPS_ABI_N64:
    set_zoxarch_push_dummy_call(arch, mips_n32n64_push_dummy_call);
    set_zoxarch_return_value(arch, mips_n32n64_return_value);
    break;
  // An ABI without a case has no calling convention to install, so it is reported as an internal
  // error.
  default: internal_error(__FILE__, __LINE__, _("unknown ABI in switch"));
  }
  // Resolvers of function descriptors read the pointer arguments, which start in a0.
  set_zoxarch_fetch_pointer_argument(arch, [](frame_info *frame, int argi, type *) -> CORE_ADDR {
    zoxarch *frame_arch = get_frame_arch(frame);
    // The index is zero-based: 0 reads a0 and 1 reads a1. It is added without a bound, so it is
    // meaningful only for arguments passed in registers, and only while the frame's argument
    // registers still hold their values from entry.
    return get_frame_register_unsigned(frame, zoxarch_num_regs(frame_arch) + MIPS_A0_REGNUM + argi);
  });
}
