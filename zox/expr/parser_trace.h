// The trace of the generated expression parsers.
//
// A generated parser writes its moves (tokens read, states entered, rules reduced) to a C++
// stream of its own; `parser_trace_stream` is one whose text goes through `parser_fprintf` to
// the debugger's error stream, so the trace follows that stream wherever it is sent.  Each
// grammar that can be traced has an integer switch, off unless a developer sets it.

#pragma once

#include <cstdio>
#include <iosfwd>

#include "pallum/text.h"

/// Prints a parser's trace text on the debugger's error stream.  Only the process's standard
/// error is known here: any other stream is named as unknown first.
PRINTF_LIKE(2, 3) void parser_fprintf(std::FILE *stream, const char *format, ...);

/// A stream to hand to a generated parser for its trace.
std::ostream &parser_trace_stream();

/// Sends `parser`'s trace through `parser_fprintf` while `level` is non-zero.
template <typename generated_parser>
void trace_parser(generated_parser &parser, int level) {
  parser.set_debug_stream(parser_trace_stream());
  parser.set_debug_level(level);
}
