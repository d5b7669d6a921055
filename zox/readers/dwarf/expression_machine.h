// The DWARF expression machine: the stack machine of DWARF location expressions.
//
// It knows nothing of frames or symbols.  A client makes a context, gives it an architecture, an
// address size and a `dwarf_expr_baton` through which the machine reaches registers, memory, the
// frame base, the canonical frame address and thread-local storage; it may push initial
// entries, evaluates, and then reads the location kind, the top of the stack and the pieces.
// Symbol locations and the call-frame unwinder are its two clients.
//
// Arithmetic is done at the address size and wraps there; an entry is kept as 64 bits, so a
// result such as 0xffffffff stays that (stack arithmetic is not sign-extended).  Addresses that
// leave the machine as a location or are dereferenced are converted as `dwarf2_read_address`
// converts an operand, which on MIPS sign-extends them.

#pragma once

#include <memory>
#include <vector>

#include "pallum/byte_reader.h"
#include "zox/base/defs.h"

/// Where the result of an evaluation lives.
enum dwarf_value_location : uint8_t {
  DWARF_VALUE_MEMORY,    ///< The top of the stack is the address.
  DWARF_VALUE_REGISTER,  ///< The top of the stack is a DWARF register number.
  DWARF_VALUE_STACK,     ///< The top of the stack is the value itself.
  DWARF_VALUE_LITERAL,   ///< The value is the bytes of `data`.
};

struct dwarf_stack_value {
  CORE_ADDR value = 0;
  /// The value is an address known to lie in the program's stack, which may be cached.
  bool in_stack_memory = false;
};

/// One piece of a variable spread over several places.
struct dwarf_expr_piece {
  dwarf_value_location location = DWARF_VALUE_MEMORY;
  dwarf_stack_value entry;  ///< Address, register number or value, but for a literal.
  byte_span literal;        ///< Of a literal piece; points into the expression.
  ULONGEST size = 0;        ///< In bytes.
  /// The piece had no location before it: that part of the variable is optimised out.
  bool unavailable = false;
};

/// What the machine asks of the world.  The object that implements it is the caller's baton.
/// The defaults refuse, for clients that have no frame.
class dwarf_expr_baton {
public:
  virtual ~dwarf_expr_baton() = default;
  /// The contents of a register, by its DWARF number.
  virtual CORE_ADDR read_reg(int dwarf_regnum) = 0;
  virtual void read_mem(mutable_byte_span buffer, CORE_ADDR address) = 0;
  /// The frame-base expression of the current function.
  virtual byte_span get_frame_base();
  virtual CORE_ADDR get_frame_cfa();
  /// The address of the thread-local variable at `offset` in the module's storage.
  virtual CORE_ADDR get_tls_address(CORE_ADDR offset);
};

struct dwarf_expr_context {
  std::vector<dwarf_stack_value> stack;  ///< The top is the back.
  zoxarch *arch = nullptr;  ///< For the address conversion; may be null in tools and tests.
  byte_order order = byte_order::big;  ///< The architecture's.
  int addr_size = 4;                   ///< Of an address operand and of the arithmetic: 2, 4 or 8.
  dwarf_expr_baton *baton = nullptr;
  int recursion_depth = 0;
  int max_recursion_depth = 256;

  dwarf_value_location location = DWARF_VALUE_MEMORY;
  byte_span data;           ///< The bytes of a DW_OP_implicit_value result.
  bool initialized = true;  ///< Cleared by DW_OP_GNU_uninit.
  std::vector<dwarf_expr_piece> pieces;
};

/// A context with an empty stack, no pieces and a recursion limit of 256.  Its architecture fills
/// `arch` and `order`.
std::unique_ptr<dwarf_expr_context> new_dwarf_expr_context(zoxarch *arch = nullptr);

void dwarf_expr_push(dwarf_expr_context &ctx, CORE_ADDR value, bool in_stack_memory);
void dwarf_expr_pop(dwarf_expr_context &ctx);
/// The `n`th entry from the top, 0 being the top.
CORE_ADDR dwarf_expr_fetch(const dwarf_expr_context &ctx, int n);
bool dwarf_expr_fetch_in_stack_memory(const dwarf_expr_context &ctx, int n);

/// Runs the machine over the expression.  Errors on a malformed one.
void dwarf_expr_eval(dwarf_expr_context &ctx, byte_span expression);

/// One LEB128 number; reaching the end first is the error "read_uleb128: Corrupted DWARF
/// expression." (or read_sleb128).  The call-frame interpreter uses these too.
ULONGEST read_uleb128(byte_reader &in);
LONGEST read_sleb128(byte_reader &in);

/// An address of `size` bytes, converted by the architecture's integer-to-address conversion if
/// it has one.
CORE_ADDR dwarf2_read_address(zoxarch *arch, byte_reader &in, int size);

/// An address as the architecture sees it: the conversion applied to the low `size` bytes of
/// `value`.  What `dwarf2_read_address` does once the bytes are read.
CORE_ADDR dwarf2_convert_address(zoxarch *arch, ULONGEST value, int size);
