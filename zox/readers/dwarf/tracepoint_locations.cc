// Translating DWARF locations for tracepoints.

#include "zox/readers/dwarf/tracepoint_locations.h"

#include "formats/dwarf.h"
#include "zox/base/errors.h"

namespace {

// Decodes a location's first opcode and reduces it to a register or to a base register plus a
// constant. An offset from the frame base is folded into the register and constant of the frame
// base's own expression, which is asked for in that case alone. Unsupported forms leave through
// error().
bool is_breg(unsigned op) { return op >= DW_OP_breg0 && op <= DW_OP_breg31; }

}  // namespace

tracepoint_location plan_tracepoint_location(const char *name, byte_span expression,
                                             function_ref<byte_span()> frame_base) {
  if (expression.empty()) error(_("Symbol \"%s\" has been optimized out."), name);
  byte_reader in(expression, byte_order::big);
  unsigned op = in.u8();
  tracepoint_location plan;
  // A register opcode followed by anything else, such as a piece, falls through to the unsupported
  // error.
  if (expression.size() == 1 && op >= DW_OP_reg0 && op <= DW_OP_reg31) {
    plan.in_register = true;
    plan.regnum = static_cast<int>(op - DW_OP_reg0);
  } else if (op == DW_OP_regx) {
    plan.in_register = true;
    plan.regnum = static_cast<int>(read_uleb128(in));
  } else if (op == DW_OP_fbreg) {
    byte_reader base(frame_base(), byte_order::big);
    unsigned base_op = base.u8();
    if (!is_breg(base_op)) {
      error(_("Cannot generate expression to collect symbol \"%s\"; DWARF 2 encoding not "
              "handled"),
            name);
    }
    LONGEST base_offset = read_sleb128(base);
    // Further operations could change the address, so it would no longer be register plus
    // constant.
    if (!base.at_end()) {
      error(_("Unexpected opcode after DW_OP_breg%u for symbol \"%s\"."), base_op - DW_OP_breg0,
            name);
    }
    LONGEST offset = read_sleb128(in);
    if (!in.at_end()) error(_("Unexpected opcode after DW_OP_fbreg for symbol \"%s\"."), name);
    plan.base_register = static_cast<int>(base_op - DW_OP_breg0);
    // A frame base of breg6 +16 and fbreg -20 give register 6 and offset -4.
    plan.offset = base_offset + offset;
  } else if (is_breg(op)) {
    plan.offset = read_sleb128(in);
    if (!in.at_end()) {
      error(_("Unexpected opcode after DW_OP_breg%u for symbol \"%s\"."), op - DW_OP_breg0, name);
    }
    plan.base_register = static_cast<int>(op - DW_OP_breg0);
  } else {
    error(_("Unsupported DWARF opcode 0x%x in the location of \"%s\"."), op, name);
  }
  return plan;
}
