// The few instructions of which the link makes its own code. An immediate is cut to its field.
#pragma once

#include "quv/mips/relocations.h"

namespace mips_code {

// Encodes MIPS instructions as 32-bit words for the stub and PLT writers. The named instructions
// pass their operands, destination first, to immediate_form or register_form, which place them in
// the machine's field order; jumps and bal are partly built by hand. Nothing here checks ranges,
// so callers must split addresses and test branch distances beforehand.
enum reg : uint32_t { zero = 0, t6 = 14, t7 = 15, t8 = 24, t9 = 25, gp = 28, ra = 31 };

inline constexpr unsigned opcode_shift = 26;

constexpr uint32_t immediate_form(uint32_t opcode, reg rs, reg rt, quv_vma immediate) {
  // The mask keeps a negative immediate's sign bits out of the register fields: addiu(t8, t8, -2)
  // gives 0x2718fffe.
  return opcode << opcode_shift | rs << 21 | rt << 16 | (immediate & 0xffff);
}

constexpr uint32_t register_form(uint32_t function, reg rs, reg rt, reg rd, unsigned shift = 0) {
  return rs << 21 | rt << 16 | rd << 11 | shift << 6 | function;
}

inline constexpr uint32_t nop = 0;

constexpr uint32_t lui(reg to, quv_vma value) { return immediate_form(0x0f, zero, to, value); }
constexpr uint32_t ori(reg to, reg from, quv_vma value) {
  return immediate_form(0x0d, from, to, value);
}
constexpr uint32_t addiu(reg to, reg from, quv_vma value) {
  return immediate_form(0x09, from, to, value);
}
constexpr uint32_t daddiu(reg to, reg from, quv_vma value) {
  return immediate_form(0x19, from, to, value);
}
constexpr uint32_t lw(reg to, quv_vma offset, reg base) {
  return immediate_form(0x23, base, to, offset);
}
constexpr uint32_t ld(reg to, quv_vma offset, reg base) {
  return immediate_form(0x37, base, to, offset);
}
constexpr uint32_t addu(reg to, reg a, reg b) { return register_form(0x21, a, b, to); }
constexpr uint32_t daddu(reg to, reg a, reg b) { return register_form(0x2d, a, b, to); }
constexpr uint32_t subu(reg to, reg a, reg b) { return register_form(0x23, a, b, to); }
constexpr uint32_t srl(reg to, reg from, unsigned by) {
  return register_form(0x02, zero, from, to, by);
}
constexpr uint32_t jr(reg target) { return register_form(0x08, target, zero, zero); }
constexpr uint32_t jalr(reg target) { return register_form(0x09, target, zero, ra); }
// The top four address bits are dropped; the processor takes them from the delay slot's address,
// so the target must lie in the same 256 MB region.
constexpr uint32_t j(quv_vma target) { return 0x02 << opcode_shift | (target >> 2 & 0x3ffffff); }

// A branch's distance is in bytes, from its delay slot.

constexpr uint32_t b(quv_signed_vma distance) {
  return immediate_form(0x04, zero, zero, distance >> 2);
}
constexpr uint32_t bal(quv_signed_vma distance) { return 0x04110000 | (distance >> 2 & 0xffff); }

constexpr bool branch_reaches(quv_signed_vma distance) {
  // Accepts multiples of 4 from -0x20000 to 0x1fffc; 0x20000 fails because sign extension from 18
  // bits makes it negative.
  return distance % 4 == 0 && distance == sign_extend(distance, 18);
}

}  // namespace mips_code
