// The stack commands and frame printing: `backtrace`, `frame`, `up`, `down`, `info frame`,
// `info locals`, `info args`, `return`.

#pragma once

#include <string>

#include "zox/base/defs.h"

enum print_what : int {
  SRC_LINE = -1,    ///< The source line only.
  LOCATION = 0,     ///< Location only.
  SRC_AND_LOC = 1,  ///< Source line and location.
  LOC_AND_ADDRESS = 2,
};

/// Describes a frame into the current output builder; errors are caught and printed.
void print_stack_frame(frame_info *frame, int print_level, print_what what);
void print_frame_info(frame_info *frame, int print_level, print_what what, int print_args);
/// Makes the frame's position the default for listing.
void set_current_sal_from_frame(frame_info *frame, int center);

/// The name and language of the function the frame runs; an empty name when unknown.
struct frame_function_name {
  std::string name;
  enum language language = language_unknown;
};
frame_function_name find_frame_funname(frame_info *frame);

/// The symbol whose value stands for the argument `sym` of the function block `b`: its twin
/// local when the compiler described the parameter twice, else the argument itself (parameters
/// that one pack expands share a name, and each keeps its own value).
symbol *frame_argument_shown(symbol *sym, const block *b);

/// The language of the selected frame; unknown without one.
enum language get_frame_language();

void locals_info(const char *args, int from_tty);
void args_info(const char *args, int from_tty);
/// Selects the frame that the words name (a level or an address), without printing it.
void select_frame_command(const char *spec, int from_tty);
/// Pops the selected frame, returning the expression's value when one is given.
void return_command(const char *expression, int from_tty);
