// The operations of a symbol whose location is computed (LOC_COMPUTED): the DWARF reader's
// expressions and location lists are the instances.

#pragma once

#include "zox/base/defs.h"

struct agent_expr;
struct agent_value;

struct symbol_computed_ops {
  /// The symbol's value in the frame, which may be null for a static location.
  value *(*read_variable)(symbol *var, frame_info *frame);
  bool (*read_needs_frame)(symbol *var);
  /// Ends the sentence of "info address": "Symbol \"x\" is " what this prints.
  bool (*describe_location)(symbol *var, ui_file *stream);
  /// Emits agent code that leaves the symbol's place on the agent's stack, or says which
  /// register holds it.
  void (*tracepoint_var_ref)(symbol *var, zoxarch *arch, agent_expr *ax, agent_value *value);
};
