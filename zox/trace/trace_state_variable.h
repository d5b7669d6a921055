// Trace state variables: integers that live in the tracing agent during a run. Expressions name
// one as a convenience variable of the same name, and the agent's `getv`, `setv` and `tracev`
// refer to it by its number, which is never reused.

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "zox/base/defs.h"

struct trace_state_variable {
  std::string name;  ///< Without the "$".
  int number = 0;
  LONGEST initial_value = 0;
  int value_known = 0;  ///< Whether `value` holds what the target last said.
  LONGEST value = 0;
  int builtin = 0;  ///< Predefined by the target.
};

/// In creation order, except that removing one moves the last into its place.
extern std::vector<trace_state_variable> tvariables;

trace_state_variable *create_trace_state_variable(std::string_view name);
trace_state_variable *find_trace_state_variable(std::string_view name);
void delete_trace_state_variable(std::string_view name);
/// Forgets every variable; numbering goes on from where it was.
void delete_all_trace_state_variables();
