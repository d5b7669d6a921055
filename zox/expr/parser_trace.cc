/*
 * Carries what is written to a C++ stream over to the debugger's error stream, by way of
 * printf-style formatting. The stream buffer has no storage of its own, so characters pass on at
 * once.
 */
#include "zox/expr/parser_trace.h"

#include <cstdarg>
#include <ostream>
#include <streambuf>
#include <string>

#include "zox/output/printing.h"

namespace {

/// Hands each run of characters to `parser_fprintf` as it comes; the error stream buffers.
class parser_trace_buffer final : public std::streambuf {
protected:
  int_type overflow(int_type c) override {
    // An eof argument carries no character; answering eof would report failure.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    char one = traits_type::to_char_type(c);
    parser_fprintf(stderr, "%c", one);
    return c;
  }

  std::streamsize xsputn(const char *text, std::streamsize count) override {
    parser_fprintf(stderr, "%.*s", static_cast<int>(count), text);
    return count;
  }
};

}  // namespace

void parser_fprintf(std::FILE *stream, const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = string_vprintf(format, args);
  va_end(args);
  if (stream != stderr) fputs_unfiltered(" Unknown FILE used.\n", zox_stderr);
  fputs_unfiltered(text, zox_stderr);
}

std::ostream &parser_trace_stream() {
  // The buffer is declared first so that it outlives the stream using it.
  static parser_trace_buffer buffer;
  static std::ostream stream(&buffer);
  return stream;
}
