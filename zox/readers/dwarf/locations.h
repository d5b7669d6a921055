// Symbols whose place is a DWARF location expression or location list.
//
// The reader marks such a symbol LOC_COMPUTED and gives it a baton and one of the two operation
// tables here.  Reading goes through the expression machine; a variable spread over pieces
// becomes a computed value whose location operations read and write each piece in turn.
// Location-list bounds, like every address that leaves the machine, are converted as the
// architecture converts addresses (sign-extended on MIPS).

#pragma once

#include <cstdint>

#include "pallum/bytes.h"
#include "zox/base/defs.h"

struct dwarf2_per_cu_data;
struct symbol_computed_ops;
struct agent_expr;
struct agent_value;

/// One location expression, inside the loaded section.
struct dwarf2_locexpr_baton {
  const zox_byte *data = nullptr;
  uint64_t size = 0;
  dwarf2_per_cu_data *per_cu = nullptr;
};

/// A location list: from its first entry to the end of ".debug_loc".
struct dwarf2_loclist_baton {
  CORE_ADDR base_address = 0;  ///< The unit's, not yet relocated.
  const zox_byte *data = nullptr;
  uint64_t size = 0;
  dwarf2_per_cu_data *per_cu = nullptr;
};

extern const symbol_computed_ops dwarf2_locexpr_funcs;
extern const symbol_computed_ops dwarf2_loclist_funcs;

/// The value of a symbol described by `expression` in the frame, which may be null.  An empty
/// expression reads as optimised out.
value *dwarf2_evaluate_loc_desc(symbol *var, frame_info *frame, byte_span expression,
                                dwarf2_per_cu_data *per_cu);

/// The expression of a location list that holds at `pc`; empty when none does.
byte_span find_location_expression(const dwarf2_loclist_baton &baton, CORE_ADDR pc);

/// The frame-base expression of a function at `pc`; an error when it has none.
byte_span dwarf_expr_frame_base_1(symbol *function, CORE_ADDR pc);

/// The address of a thread-local variable of the file, for the current thread.
CORE_ADDR dwarf2_tls_address(objfile *file, CORE_ADDR offset);

/// Emits agent code that locates a symbol described by `expression`, for tracepoints.
void dwarf2_tracepoint_var_ref(symbol *var, zoxarch *arch, agent_expr *ax, agent_value *value,
                               byte_span expression);
/// The same for a location list, at the agent expression's address.
void dwarf2_loclist_tracepoint_var_ref(symbol *var, zoxarch *arch, agent_expr *ax,
                                       agent_value *value);
