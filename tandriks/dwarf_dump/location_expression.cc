// Printing DWARF location expressions as a list of operations.

#include "formats/dwarf.h"
#include "formats/dwarf_names.h"
#include "pallum/intl.h"
#include "tandriks/dwarf_dump/display_state.h"

namespace {

/// Prints one operation; false when decoding must stop.
bool decode_operation(const dwarf_file &state, byte_reader &in, unsigned op, unsigned pointer_size,
                      uint64_t unit_offset, uint64_t expression_offset, bool &uses_frame_base) {
  output_buffer &out = dwarf_out();
  auto ul = [](uint64_t v) { return static_cast<unsigned long>(v); };
  auto sl = [](int64_t v) { return static_cast<long>(v); };
  if (op >= DW_OP_lit0 && op <= DW_OP_lit31) {
    out.printf("DW_OP_lit%d", op - DW_OP_lit0);
    return true;
  }
  if (op >= DW_OP_reg0 && op <= DW_OP_reg31) {
    out.printf("DW_OP_reg%d", op - DW_OP_reg0);
    return true;
  }
  if (op >= DW_OP_breg0 && op <= DW_OP_breg31) {
    out.printf("DW_OP_breg%d: %ld", op - DW_OP_breg0, sl(in.sleb128()));
    return true;
  }
  switch (op) {
  case DW_OP_addr: out.printf("DW_OP_addr: %lx", ul(dwarf_byte_get(in, pointer_size))); break;
  case DW_OP_const1u: out.printf("DW_OP_const1u: %lu", ul(in.u8())); break;
  case DW_OP_const1s: out.printf("DW_OP_const1s: %ld", sl(in.s8())); break;
  case DW_OP_const2u: out.printf("DW_OP_const2u: %lu", ul(in.u16())); break;
  case DW_OP_const2s: out.printf("DW_OP_const2s: %ld", sl(in.s16())); break;
  case DW_OP_const4u: out.printf("DW_OP_const4u: %lu", ul(in.u32())); break;
  case DW_OP_const4s: out.printf("DW_OP_const4s: %ld", sl(in.s32())); break;
  case DW_OP_const8u: {
    const uint32_t first = in.u32();
    out.printf("DW_OP_const8u: %lu %lu", ul(first), ul(in.u32()));
    break;
  }
  case DW_OP_const8s: {
    const int32_t first = in.s32();
    out.printf("DW_OP_const8s: %ld %ld", sl(first), sl(in.s32()));
    break;
  }
  case DW_OP_constu: out.printf("DW_OP_constu: %lu", ul(in.uleb128())); break;
  case DW_OP_consts: out.printf("DW_OP_consts: %ld", sl(in.sleb128())); break;
  case DW_OP_deref:
  case DW_OP_dup:
  case DW_OP_drop:
  case DW_OP_over:
  case DW_OP_swap:
  case DW_OP_rot:
  case DW_OP_xderef:
  case DW_OP_abs:
  case DW_OP_and:
  case DW_OP_div:
  case DW_OP_minus:
  case DW_OP_mod:
  case DW_OP_mul:
  case DW_OP_neg:
  case DW_OP_not:
  case DW_OP_or:
  case DW_OP_plus:
  case DW_OP_shl:
  case DW_OP_shr:
  case DW_OP_shra:
  case DW_OP_xor:
  case DW_OP_eq:
  case DW_OP_ge:
  case DW_OP_gt:
  case DW_OP_le:
  case DW_OP_lt:
  case DW_OP_ne:
  case DW_OP_nop:
  case DW_OP_push_object_address:
  case DW_OP_form_tls_address:
  case DW_OP_call_frame_cfa:
  case DW_OP_stack_value:
  case DW_OP_HP_is_value:
  case DW_OP_HP_fltconst4:
  case DW_OP_HP_fltconst8:
  case DW_OP_HP_mod_range:
  case DW_OP_HP_unmod_range:
  case DW_OP_HP_tls:
  case DW_OP_GNU_uninit:
  case DW_OP_PGI_omp_thread_num: out.put(dwarf_operation_name(op)); break;
  case DW_OP_pick: out.printf("DW_OP_pick: %ld", sl(in.u8())); break;
  case DW_OP_plus_uconst: out.printf("DW_OP_plus_uconst: %lu", ul(in.uleb128())); break;
  case DW_OP_bra: out.printf("DW_OP_bra: %ld", sl(in.s16())); break;
  case DW_OP_skip: out.printf("DW_OP_skip: %ld", sl(in.s16())); break;
  case DW_OP_regx: out.printf("DW_OP_regx: %lu", ul(in.uleb128())); break;
  case DW_OP_fbreg:
    uses_frame_base = true;
    out.printf("DW_OP_fbreg: %ld", sl(in.sleb128()));
    break;
  case DW_OP_bregx: {
    const uint64_t reg = in.uleb128();
    out.printf("DW_OP_bregx: %lu %ld", ul(reg), sl(in.sleb128()));
    break;
  }
  case DW_OP_piece: out.printf("DW_OP_piece: %lu", ul(in.uleb128())); break;
  case DW_OP_deref_size: out.printf("DW_OP_deref_size: %ld", sl(in.u8())); break;
  case DW_OP_xderef_size: out.printf("DW_OP_xderef_size: %ld", sl(in.u8())); break;
  case DW_OP_call2: out.printf("DW_OP_call2: <%lx>", ul(in.u16() + unit_offset)); break;
  case DW_OP_call4: out.printf("DW_OP_call4: <%lx>", ul(in.u32() + unit_offset)); break;
  case DW_OP_call_ref: out.printf("DW_OP_call_ref: <%lx>", ul(in.u32() + unit_offset)); break;
  case DW_OP_bit_piece: {
    out.put("DW_OP_bit_piece: ");
    out.printf("size: %lu ", ul(in.uleb128()));
    out.printf("offset: %lu ", ul(in.uleb128()));
    break;
  }
  case DW_OP_implicit_value: {
    out.put("DW_OP_implicit_value");
    const uint64_t length = in.uleb128();
    if (!in.holds(length)) {
      in.fail();
      break;
    }
    display_block(in.bytes(length));
    break;
  }
  case DW_OP_GNU_push_tls_address: out.put("DW_OP_GNU_push_tls_address or DW_OP_HP_unknown"); break;
  case DW_OP_GNU_encoded_addr: {
    const unsigned encoding = in.u8();
    const uint64_t operand_offset = expression_offset + in.position();
    uint64_t address = get_encoded_value(in, encoding, pointer_size);
    if ((encoding & 0x70) == 0x10) address += operand_offset;
    out.printf("DW_OP_GNU_encoded_addr: fmt:%02x addr:", encoding);
    print_dwarf_vma(address, pointer_size);
    break;
  }
  default:
    out.put(op < DW_OP_lo_user ? _("(Unknown location op)") : _("(User defined location op)"));
    return false;
  }
  (void)state;
  return true;
}

}  // namespace

bool decode_location_expression(const dwarf_file &state, byte_span expression,
                                unsigned pointer_size, uint64_t unit_offset,
                                uint64_t expression_offset) {
  byte_reader in = state.reader(expression);
  bool uses_frame_base = false;
  while (!in.at_end()) {
    const unsigned op = in.u8();
    if (!decode_operation(state, in, op, pointer_size, unit_offset, expression_offset,
                          uses_frame_base)) {
      break;
    }
    if (in.overran()) {
      dwarf_out().put(_(" [truncated expression]"));
      break;
    }
    if (!in.at_end()) dwarf_out().put("; ");
  }
  return uses_frame_base;
}
