// Where in our own code a consistency check failed.
//
// It stands in for `std::source_location`, which not every compiler that builds the tree provides
// (the fuzzing build's among them); the builtins it rests on are common to both.

#pragma once

struct code_position {
  const char *file = "";
  unsigned line = 0;
  const char *function = "";

  /// As a default argument, the position of the call.
  static constexpr code_position current(const char *file = __builtin_FILE(),
                                         unsigned line = __builtin_LINE(),
                                         const char *function = __builtin_FUNCTION()) {
    return {file, line, function};
  }
};
