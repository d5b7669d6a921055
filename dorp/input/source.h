// The stack of inputs: source files, the files they include, and expansions of macros.
//
// Each level hands the reader runs of whole lines. Two positions are tracked: the physical one,
// where the text really comes from, and the logical one that line markers and .file claim for it.

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dorp/diagnostics.h"

/// How many expansions and other generated texts are being read.
inline int macro_nest = 0;

/// What messages call standard input.
const char *standard_input_name();

/// Starts a file named on the command line; the empty name is standard input.
void input_scrub_new_file(const std::string &name);
void input_scrub_close();
bool seen_at_least_1_file();

/// Read a file or `text` next, then go on from `input_line_pointer`. Conditionals left open at the
/// end of an expansion are errors.
void input_scrub_insert_file(const std::string &name);
void input_scrub_insert_text(std::string_view text, bool is_expansion);

/// Abandons what is left of the current run of lines, and sets `input_line_pointer` and
/// `buffer_limit` to the next run or to the rest of the outer input. Returns false at the very end.
bool input_scrub_next_buffer();

/// Counts a newline, unless it is part of generated text.
void bump_line_counters();

/// The position for messages: the logical one if it is set, else the physical one.
source_position as_where();
/// The current file, which is the logical one even when no logical line has been set.
const char *as_where_file();

/// Sets the logical file, if one is given, and the logical line, unless it is negative.
/// Returns whether the file changed.
bool new_logical_line(std::optional<std::string_view> file, int line);
/// Makes the logical position the physical one again.
void reset_logical_line();
