// Evaluating DWARF location expressions.

#include "zox/readers/dwarf/expression_machine.h"

#include "formats/dwarf.h"
#include "formats/dwarf_names.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/value/types/builtin_types.h"

namespace {

/// An expression that branches backwards can run for ever; after this many operations the
/// machine gives up.
constexpr long max_operations = 1000000;

// dwarf_operation_name yields null for an opcode it has no name for. The fixed text takes its
// place, because the error messages print the result with %s.
const char *operation_name(unsigned op) {
  const char *name = dwarf_operation_name(op);
  return name ? name : "DW_OP_<unknown>";
}

/// The operand of `op` overran the expression.
[[noreturn]] void truncated_operand(unsigned op) {
  error(_("DWARF-2 expression error: the operand of %s runs past the end of the expression."),
        operation_name(op));
}

// The reader does not stop at a short read, it remembers the overrun. So an operand is read first
// and checked here afterwards, and nothing made from it may be pushed or acted on before this
// check.
void check_operand(const byte_reader &in, unsigned op) {
  if (in.overran()) truncated_operand(op);
}

/// A register or value location must stand alone or be followed by a piece.
void require_composition(const byte_reader &in, unsigned op) {
  // An expression that ends here is complete. Otherwise the next opcode is peeked at and not
  // consumed, so the main loop still runs it.
  if (in.at_end()) return;
  uint8_t next = in.peek();
  // DW_OP_regx lies outside this range and is held to the second test, along with
  // DW_OP_implicit_value and DW_OP_stack_value. So DW_OP_GNU_uninit may follow DW_OP_reg3 but not
  // DW_OP_stack_value.
  if (op >= DW_OP_reg0 && op <= DW_OP_reg31) {
    if (next != DW_OP_piece && next != DW_OP_GNU_uninit) {
      error(_("DWARF-2 expression error: DW_OP_reg operations must be used either alone or in "
              "conjuction with DW_OP_piece."));
    }
    return;
  }
  if (next != DW_OP_piece && next != DW_OP_bit_piece) {
    error(_("DWARF-2 expression error: `%s' operations must be used either alone or in "
            "conjuction with DW_OP_piece or DW_OP_bit_piece."),
          operation_name(op));
  }
}

// Keeps the low `size` bytes. Size 8 is returned as it is, since a shift by 64 bits would be
// undefined. With size 2, 0x12345 is masked by 0xffff and gives 0x2345.
ULONGEST truncate(ULONGEST value, int size) {
  return size >= 8 ? value : value & ((ULONGEST{1} << (8 * size)) - 1);
}

// Moves the top bit of the `size`-byte number to bit 63 and shifts back arithmetically, which
// copies it into the bits above. With size 4 the shift is 32, so 0xfffffffe becomes -2 and
// 0x7fffffff stays as it is. Anything above the low `size` bytes is lost.
LONGEST sign_extend(ULONGEST value, int size) {
  if (size >= 8) return static_cast<LONGEST>(value);
  int shift = 64 - 8 * size;
  return static_cast<LONGEST>(value << shift) >> shift;
}

void check_address_size(int size) {
  if (size != 2 && size != 4 && size != 8) {
    internal_error(__FILE__, __LINE__, _("Unsupported address size.\n"));
  }
}

/// `first op second` at the address size, as the value arithmetic computes it on the built-in
/// integer types of that size.
ULONGEST binary_operation(unsigned op, ULONGEST first, ULONGEST second, int size) {
  check_address_size(size);
  // Both operands are prepared in two views. Division, the arithmetic right shift and the
  // comparisons take the signed one, the rest the unsigned one; shift counts are unsigned. At size
  // 4, 0xffffffff DW_OP_lt 0 compares -1 with 0 and gives 1.
  ULONGEST ufirst = truncate(first, size), usecond = truncate(second, size);
  LONGEST sfirst = sign_extend(first, size), ssecond = sign_extend(second, size);
  unsigned bits = 8 * size;
  auto unsigned_result = [size](ULONGEST result) { return truncate(result, size); };
  auto signed_result = [size](LONGEST result) {
    return static_cast<ULONGEST>(sign_extend(static_cast<ULONGEST>(result), size));
  };
  switch (op) {
  case DW_OP_and: return unsigned_result(ufirst & usecond);
  case DW_OP_div:
    if (ssecond == 0) error(_("Division by zero"));
    // The one quotient that overflows wraps, as it does at the address size.
    if (ssecond == -1)
      return signed_result(static_cast<LONGEST>(0 - static_cast<ULONGEST>(sfirst)));
    // Neither divisor that C++ leaves open to undefined behaviour gets here: 0 has ended in an
    // error and -1 was turned into a negation. The quotient rounds toward zero, so -7 by 2 gives
    // -3.
    return signed_result(sfirst / ssecond);
  case DW_OP_minus: return unsigned_result(ufirst - usecond);
  // Unlike in DW_OP_div, a zero divisor is no error: the first operand comes back unchanged. The
  // operation is unsigned, so at size 4 0xffffffff modulo 16 is 15.
  case DW_OP_mod: return unsigned_result(usecond == 0 ? ufirst : ufirst % usecond);
  case DW_OP_mul: return unsigned_result(ufirst * usecond);
  case DW_OP_or: return unsigned_result(ufirst | usecond);
  case DW_OP_plus: return unsigned_result(ufirst + usecond);
  // Counts from `bits` up are answered without shifting, since shifting a 64-bit operand by 64 or
  // more is undefined. At size 4, 1 shifted by 31 is 0x80000000 and by 32 is 0.
  case DW_OP_shl: return unsigned_result(usecond >= bits ? 0 : ufirst << usecond);
  case DW_OP_shr: return unsigned_result(usecond >= bits ? 0 : ufirst >> usecond);
  case DW_OP_shra:
    // Once the count reaches the width, just the sign is left: -1 for a negative operand, else 0.
    // A count of -1 is a huge unsigned number and ends here too.
    return signed_result(usecond >= bits ? (sfirst < 0 ? -1 : 0) : sfirst >> usecond);
  case DW_OP_xor: return unsigned_result(ufirst ^ usecond);
  case DW_OP_eq: return sfirst == ssecond;
  case DW_OP_ge: return sfirst >= ssecond;
  case DW_OP_gt: return sfirst > ssecond;
  case DW_OP_le: return sfirst <= ssecond;
  case DW_OP_lt: return sfirst < ssecond;
  case DW_OP_ne: return sfirst != ssecond;
  default: internal_error(__FILE__, __LINE__, _("Can't be reached."));
  }
}

// This list must match the cases of binary_operation. An opcode accepted here but not handled
// there ends in an internal error; one left out here is reported as unhandled before an operand is
// popped.
bool is_binary_operation(unsigned op) {
  switch (op) {
  case DW_OP_and:
  case DW_OP_div:
  case DW_OP_minus:
  case DW_OP_mod:
  case DW_OP_mul:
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
  case DW_OP_ne: return true;
  default: return false;
  }
}

CORE_ADDR read_address_of_size(dwarf_expr_context &ctx, CORE_ADDR address, int size) {
  uint8_t buffer[8] = {};
  // Checked before the span is made over the eight-byte buffer, because DW_OP_deref_size takes the
  // size from an operand byte, which can be as large as 255.
  if (size < 0 || size > 8)
    error(_("DWARF-2 expression error: DW_OP_deref_size of %d bytes."), size);
  ctx.baton->read_mem(mutable_byte_span(buffer, size), address);
  byte_reader in(byte_span(buffer, size), ctx.order);
  // Widths that can be an address go through the architecture's conversion. Others, such as 1 or
  // 3, come back zero-extended.
  if (size == 2 || size == 4 || size == 8) return dwarf2_read_address(ctx.arch, in, size);
  return in.unsigned_of_size(size);
}

void execute_stack_op(dwarf_expr_context &ctx, byte_span expression);

/// DW_OP_fbreg: the frame base, evaluated on the same context one level deeper, plus the offset.
void push_frame_base_offset(dwarf_expr_context &ctx, LONGEST offset) {
  byte_span base_expression = ctx.baton->get_frame_base();
  // The frame base runs on the same stack, above the entries already there. Its result is read
  // from the top, and the resize then drops whatever it left, so the outer expression gains just
  // the one sum.
  size_t before = ctx.stack.size();
  dwarf_expr_eval(ctx, base_expression);
  if (ctx.location == DWARF_VALUE_STACK || ctx.location == DWARF_VALUE_LITERAL) {
    error(_("Not implemented: computing frame base using explicit value operator"));
  }
  CORE_ADDR base = dwarf_expr_fetch(ctx, 0);
  // For a register location the top is a register number, not an address: after DW_OP_reg5 the 5
  // is replaced by the contents of register 5.
  if (ctx.location == DWARF_VALUE_REGISTER) base = ctx.baton->read_reg(static_cast<int>(base));
  ctx.stack.resize(before);
  // The nested evaluation left its own kind in the context. The sum is an address again, so the
  // kind must go back to memory before the outer expression goes on.
  ctx.location = DWARF_VALUE_MEMORY;
  dwarf_expr_push(ctx, base + offset, true);
}

void record_piece(dwarf_expr_context &ctx, ULONGEST size) {
  // The kind is the one left by the operations since the last piece, and it is reset to memory at
  // the end. Thus DW_OP_reg3, a piece of 4 and another piece of 4 give register 3 for the first
  // four bytes and an unavailable piece for the next four.
  dwarf_expr_piece piece{.location = ctx.location, .size = size};
  if (ctx.location == DWARF_VALUE_LITERAL) {
    piece.literal = ctx.data;
  } else if (ctx.location == DWARF_VALUE_MEMORY && ctx.stack.empty()) {
    // A piece with no location before it describes a part that the compiler did not keep.
    piece.unavailable = true;
  } else {
    piece.entry = {dwarf_expr_fetch(ctx, 0), dwarf_expr_fetch_in_stack_memory(ctx, 0)};
    dwarf_expr_pop(ctx);
  }
  ctx.pieces.push_back(piece);
  ctx.location = DWARF_VALUE_MEMORY;
}

/// Moves by a branch offset counted from the byte after the operand.
void branch(byte_reader &in, int16_t offset) {
  // The position is already past the two operand bytes, so an offset of -3 leads back to the
  // branch's own opcode. A target equal to the size is allowed and ends the expression.
  LONGEST target = static_cast<LONGEST>(in.position()) + offset;
  if (target < 0 || static_cast<ULONGEST>(target) > in.size()) {
    error(_("DWARF-2 expression error: a branch leaves the expression."));
  }
  in.seek(target);
}

void execute_stack_op(dwarf_expr_context &ctx, byte_span expression) {
  byte_reader in(expression, ctx.order);
  // Counted for this call alone: a frame base evaluated by DW_OP_fbreg has its own count, while
  // the recursion depth in the context bounds the nesting.
  long operations = 0;
  while (!in.at_end()) {
    if (++operations > max_operations) {
      error(_("DWARF-2 expression error: more than %ld operations; the expression loops."),
            max_operations);
    }
    if ((operations & 0xfff) == 0) poll_quit();

    unsigned op = in.u8();
    // A case that ends in `break` leaves its entry here, to be checked for overrun and pushed
    // after the switch. A case that ends in `continue` skips both, so it must check its own
    // operands.
    dwarf_stack_value result;
    switch (op) {
    case DW_OP_lit0 ... DW_OP_lit31: result.value = op - DW_OP_lit0; break;
    case DW_OP_addr:
      result.value = dwarf2_read_address(ctx.arch, in, ctx.addr_size);
      check_operand(in, op);
      break;
    case DW_OP_const1u: result.value = in.u8(); break;
    case DW_OP_const1s: result.value = in.s8(); break;
    case DW_OP_const2u: result.value = in.u16(); break;
    case DW_OP_const2s: result.value = in.s16(); break;
    case DW_OP_const4u: result.value = in.u32(); break;
    case DW_OP_const4s: result.value = in.s32(); break;
    case DW_OP_const8u:
    case DW_OP_const8s: result.value = in.u64(); break;
    case DW_OP_constu: result.value = read_uleb128(in); break;
    case DW_OP_consts: result.value = read_sleb128(in); break;

    case DW_OP_reg0 ... DW_OP_reg31:
      require_composition(in, op);
      result.value = op - DW_OP_reg0;
      ctx.location = DWARF_VALUE_REGISTER;
      break;
    case DW_OP_regx:
      result.value = read_uleb128(in);
      require_composition(in, op);
      ctx.location = DWARF_VALUE_REGISTER;
      break;
    case DW_OP_implicit_value: {
      ULONGEST length = read_uleb128(in);
      if (length > in.remaining()) error(_("DW_OP_implicit_value: too few bytes available."));
      // This is a view of the expression's bytes, so the expression must outlive the use of the
      // result. Nothing is pushed on the stack for it.
      ctx.data = in.bytes(length);
      ctx.location = DWARF_VALUE_LITERAL;
      require_composition(in, op);
      continue;
    }
    case DW_OP_stack_value:
      ctx.location = DWARF_VALUE_STACK;
      require_composition(in, op);
      continue;

    case DW_OP_breg0 ... DW_OP_breg31: {
      LONGEST offset = read_sleb128(in);
      result.value = ctx.baton->read_reg(op - DW_OP_breg0) + offset;
      break;
    }
    case DW_OP_bregx: {
      ULONGEST regnum = read_uleb128(in);
      LONGEST offset = read_sleb128(in);
      result.value = ctx.baton->read_reg(static_cast<int>(regnum)) + offset;
      break;
    }
    case DW_OP_fbreg: push_frame_base_offset(ctx, read_sleb128(in)); continue;

    case DW_OP_dup:
      result = {dwarf_expr_fetch(ctx, 0), dwarf_expr_fetch_in_stack_memory(ctx, 0)};
      break;
    case DW_OP_drop: dwarf_expr_pop(ctx); continue;
    case DW_OP_pick: {
      int index = in.u8();
      check_operand(in, op);
      result = {dwarf_expr_fetch(ctx, index), dwarf_expr_fetch_in_stack_memory(ctx, index)};
      break;
    }
    case DW_OP_over:
      result = {dwarf_expr_fetch(ctx, 1), dwarf_expr_fetch_in_stack_memory(ctx, 1)};
      break;
    case DW_OP_swap:
      if (ctx.stack.size() < 2) {
        error(_("Not enough elements for DW_OP_swap. Need 2, have %d."),
              static_cast<int>(ctx.stack.size()));
      }
      std::swap(ctx.stack.end()[-1], ctx.stack.end()[-2]);
      continue;
    case DW_OP_rot:
      if (ctx.stack.size() < 3) {
        error(_("Not enough elements for DW_OP_rot. Need 3, have %d."),
              static_cast<int>(ctx.stack.size()));
      }
      // The top becomes third: [a b c] with c on top becomes [c a b].
      std::rotate(ctx.stack.end() - 3, ctx.stack.end() - 1, ctx.stack.end());
      continue;

    case DW_OP_deref:
    case DW_OP_deref_size: {
      int size = op == DW_OP_deref ? ctx.addr_size : in.u8();
      check_operand(in, op);
      CORE_ADDR address = dwarf2_convert_address(ctx.arch, dwarf_expr_fetch(ctx, 0), ctx.addr_size);
      dwarf_expr_pop(ctx);
      result.value = read_address_of_size(ctx, address, size);
      break;
    }
    case DW_OP_abs:
    case DW_OP_neg:
    case DW_OP_not:
    case DW_OP_plus_uconst: {
      ULONGEST constant = op == DW_OP_plus_uconst ? read_uleb128(in) : 0;
      ULONGEST top = dwarf_expr_fetch(ctx, 0);
      dwarf_expr_pop(ctx);
      if (op == DW_OP_abs) {
        result.value = sign_extend(top, ctx.addr_size) < 0 ? 0 - top : top;
      } else if (op == DW_OP_neg) {
        result.value = 0 - top;
      } else if (op == DW_OP_not) {
        result.value = ~top;
      } else {
        result.value = top + constant;
      }
      break;
    }

    case DW_OP_skip: {
      int16_t offset = in.s16();
      check_operand(in, op);
      branch(in, offset);
      continue;
    }
    case DW_OP_bra: {
      int16_t offset = in.s16();
      check_operand(in, op);
      // The condition is looked at before it is popped, and it is popped whether or not the branch
      // is taken.
      if (dwarf_expr_fetch(ctx, 0) != 0) branch(in, offset);
      dwarf_expr_pop(ctx);
      continue;
    }

    case DW_OP_call_frame_cfa: result = {ctx.baton->get_frame_cfa(), true}; break;
    case DW_OP_GNU_push_tls_address: {
      CORE_ADDR offset = dwarf_expr_fetch(ctx, 0);
      dwarf_expr_pop(ctx);
      result.value = ctx.baton->get_tls_address(offset);
      break;
    }
    case DW_OP_piece: record_piece(ctx, read_uleb128(in)); continue;
    case DW_OP_nop: continue;
    case DW_OP_GNU_uninit:
      if (!in.at_end()) {
        error(_("DWARF-2 expression error: DW_OP_GNU_uninit must always be the very last op."));
      }
      ctx.initialized = false;
      continue;

    default:
      if (!is_binary_operation(op)) error(_("Unhandled dwarf expression opcode 0x%x"), op);
      {
        // The top is the second operand: 7 pushed before 2 gives 5 with DW_OP_minus.
        ULONGEST second = dwarf_expr_fetch(ctx, 0);
        dwarf_expr_pop(ctx);
        ULONGEST first = dwarf_expr_fetch(ctx, 0);
        dwarf_expr_pop(ctx);
        result.value = binary_operation(op, first, second, ctx.addr_size);
      }
      break;
    }
    check_operand(in, op);
    dwarf_expr_push(ctx, result.value, result.in_stack_memory);
  }
}

}  // namespace

byte_span dwarf_expr_baton::get_frame_base() { error(_("Cannot compute a frame base here.")); }
CORE_ADDR dwarf_expr_baton::get_frame_cfa() {
  error(_("Cannot compute the canonical frame address here."));
}
CORE_ADDR dwarf_expr_baton::get_tls_address(CORE_ADDR) {
  error(_("Cannot find thread-local variables here."));
}

std::unique_ptr<dwarf_expr_context> new_dwarf_expr_context(zoxarch *arch) {
  auto ctx = std::make_unique<dwarf_expr_context>();
  ctx->stack.reserve(10);
  if (arch) {
    ctx->arch = arch;
    ctx->order = zoxarch_byte_order(arch);
  }
  return ctx;
}

void dwarf_expr_push(dwarf_expr_context &ctx, CORE_ADDR value, bool in_stack_memory) {
  ctx.stack.push_back({value, in_stack_memory});
}

void dwarf_expr_pop(dwarf_expr_context &ctx) {
  if (ctx.stack.empty()) error(_("dwarf expression stack underflow"));
  ctx.stack.pop_back();
}

static const dwarf_stack_value &fetch_entry(const dwarf_expr_context &ctx, int n) {
  int length = static_cast<int>(ctx.stack.size());
  if (n < 0 || n >= length) {
    error(_("Asked for position %d of stack, stack only has %d elements on it."), n, length);
  }
  // The top is the back of the vector, so with three entries position 0 is index 2 and position 2
  // is index 0.
  return ctx.stack[length - 1 - n];
}

CORE_ADDR dwarf_expr_fetch(const dwarf_expr_context &ctx, int n) {
  return fetch_entry(ctx, n).value;
}

bool dwarf_expr_fetch_in_stack_memory(const dwarf_expr_context &ctx, int n) {
  return fetch_entry(ctx, n).in_stack_memory;
}

void dwarf_expr_eval(dwarf_expr_context &ctx, byte_span expression) {
  int old_recursion_depth = ctx.recursion_depth;
  // The kind and the flag start afresh at each evaluation, nested ones included. The stack and the
  // pieces are not cleared, so a caller can push entries first, and a context used again still
  // holds its earlier pieces.
  ctx.location = DWARF_VALUE_MEMORY;
  ctx.initialized = true;
  if (ctx.recursion_depth > ctx.max_recursion_depth) {
    error(_("DWARF-2 expression error: Loop detected (%d)."), ctx.recursion_depth);
  }
  ++ctx.recursion_depth;
  // The destructor lowers the depth however the scope is left, so the count is also right after an
  // evaluation that failed.
  struct depth_restorer {
    dwarf_expr_context &ctx;
    ~depth_restorer() { --ctx.recursion_depth; }
  } restore{ctx};
  execute_stack_op(ctx, expression);
  zox_assert(ctx.recursion_depth - 1 == old_recursion_depth);
}

ULONGEST read_uleb128(byte_reader &in) {
  ULONGEST value = in.uleb128();
  if (in.overran()) error(_("read_uleb128: Corrupted DWARF expression."));
  return value;
}

LONGEST read_sleb128(byte_reader &in) {
  LONGEST value = in.sleb128();
  if (in.overran()) error(_("read_sleb128: Corrupted DWARF expression."));
  return value;
}

CORE_ADDR dwarf2_convert_address(zoxarch *arch, ULONGEST value, int size) {
  value = truncate(value, size);
  if (!arch || !zoxarch_integer_to_address_p(arch)) return value;
  // Checked after the early return: a width other than 2, 4 or 8 passes when there is no
  // conversion, but has no integer type to hand to one.
  check_address_size(size);
  const builtin_type_set *types = builtin_type(arch);
  type *integer = size == 2 ? types->bt_uint16 : size == 4 ? types->bt_uint32 : types->bt_uint64;
  uint8_t bytes[8];
  byte_order order = zoxarch_byte_order(arch);
  for (int i = 0; i < size; ++i) {
    // The conversion takes target bytes, so the value is laid out in the architecture's order. For
    // 0x12345678 in four bytes, big-endian byte 0 is shifted by 24 and is 0x12; little-endian byte
    // 0 is 0x78.
    int shift = 8 * (order == byte_order::big ? size - 1 - i : i);
    bytes[i] = static_cast<uint8_t>(value >> shift);
  }
  return zoxarch_integer_to_address(arch, integer, bytes);
}

CORE_ADDR dwarf2_read_address(zoxarch *arch, byte_reader &in, int size) {
  if (size < 0 || !in.holds(size)) error(_("dwarf2_read_address: Corrupted DWARF expression."));
  ULONGEST value = in.unsigned_of_size(size);
  return dwarf2_convert_address(arch, value, size);
}
