// Evaluating constant location expressions.

#include "zox/readers/dwarf/constant_locations.h"

#include <array>

#include "formats/dwarf_names.h"
#include "zox/readers/complaints.h"

namespace {

/// How many entries the evaluator's stack holds; an expression that needs more is damaged.
constexpr size_t stack_limit = 64;

const char *op_name(unsigned op) {
  const char *name = dwarf_operation_name(op);
  // The complaint names operations without their "DW_" prefix.
  return name ? name + 3 : "OP_<unknown>";
}

}  // namespace

void dwarf2_complex_location_expr_complaint() {
  complaint(&symfile_complaints, _("location expression too complex"));
}

CORE_ADDR decode_locdesc(byte_span block, const dwarf2_unit &unit) {
  byte_reader in(block, unit.view.order);
  // Called for every variable at load time, so the stack is not on the heap.
  std::array<CORE_ADDR, stack_limit> stack{};
  // The stack starts with one zero entry, so `top` and `pop` work before anything is pushed and an
  // empty expression gives 0.
  size_t depth = 1;
  auto top = [&]() -> CORE_ADDR & { return stack[depth - 1]; };
  // A full stack overwrites its top instead of growing, which keeps `depth` between 1 and 64.
  auto push = [&](CORE_ADDR value) {
    if (depth < stack_limit)
      stack[depth++] = value;
    else
      top() = value;
  };
  // Popping the last entry leaves a zero in its place. After a lone DW_OP_plus_uconst 8,
  // DW_OP_plus pops the 8, resets the entry to 0 and adds 8 to it again.
  auto pop = [&]() {
    CORE_ADDR value = top();
    if (depth > 1)
      --depth;
    else
      top() = 0;
    return value;
  };
  auto more_is_too_complex = [&]() {
    if (!in.at_end()) dwarf2_complex_location_expr_complaint();
  };
  while (!in.at_end()) {
    unsigned op = in.u8();
    if (op >= DW_OP_lit0 && op <= DW_OP_lit31) {
      push(op - DW_OP_lit0);
    } else if (op >= DW_OP_reg0 && op <= DW_OP_reg31) {
      push(op - DW_OP_reg0);
      // The register number itself is the value. It makes sense only as the last operation, so
      // anything after it draws a complaint, though the loop goes on.
      more_is_too_complex();
    } else {
      switch (op) {
      case DW_OP_regx:
        push(in.uleb128());
        more_is_too_complex();
        break;
      case DW_OP_addr: push(read_address(in, unit.header, unit.view.module)); break;
      case DW_OP_const1u: push(in.u8()); break;
      case DW_OP_const1s: push(static_cast<CORE_ADDR>(in.s8())); break;
      case DW_OP_const2u: push(in.u16()); break;
      case DW_OP_const2s: push(static_cast<CORE_ADDR>(in.s16())); break;
      case DW_OP_const4u: push(in.u32()); break;
      case DW_OP_const4s: push(static_cast<CORE_ADDR>(in.s32())); break;
      case DW_OP_constu: push(in.uleb128()); break;
      case DW_OP_consts: push(static_cast<CORE_ADDR>(in.sleb128())); break;
      case DW_OP_dup: push(top()); break;
      case DW_OP_plus: {
        CORE_ADDR second = pop();
        top() += second;
        break;
      }
      case DW_OP_minus: {
        // The top is taken from the entry below it: 0x20 and then 0x8 leave 0x18.
        CORE_ADDR second = pop();
        top() -= second;
        break;
      }
      case DW_OP_plus_uconst: top() += in.uleb128(); break;
      // Nothing is loaded here, so the stack stays as it is. As the last operation this leaves the
      // address or offset itself as the answer, without a complaint.
      case DW_OP_deref:
      case DW_OP_GNU_push_tls_address: more_is_too_complex(); break;
      case DW_OP_GNU_uninit: break;
      default:
        // The length of an unknown operation's operands is not known, so reading on would take
        // operands for operations. The value reached so far is the answer.
        complaint(&symfile_complaints, _("unsupported stack op: '%s'"), op_name(op));
        return top();
      }
    }
  }
  return top();
}
