/* The printf family: the engine of format.c writing to a stream or into a string. */
#include <stdio.h>

#include "format.h"
#include "stream.h"

/* Turns each printf entry point into a call of format_to_sink with a sink whose put callback takes
   the formatted bytes. The variants with an ellipsis gather their arguments and pass them on, and
   all paths end in vfprintf or vsnprintf. Those two build the sink on their own stack, so it lives
   only for the call. */
struct stream_sink {
  struct format_sink sink;
  FILE *stream;
};

/* The cast back holds because sink is the first member, so both structures start at the same
   address. */
static int put_to_stream(struct format_sink *sink, const char *bytes, size_t size) {
  return stream_put(((struct stream_sink *)sink)->stream, bytes, size);
}

/* Keeps what fits, less one byte for the terminator. */
struct string_sink {
  struct format_sink sink;
  char *text;
  size_t room;
};

static int put_to_string(struct format_sink *sink, const char *bytes, size_t size) {
  struct string_sink *string = (struct string_sink *)sink;
  size_t part = size < string->room ? size : string->room;
  for (size_t i = 0; i < part; ++i) string->text[i] = bytes[i];
  string->text += part;
  string->room -= part;
  if (string->room == 0) sink->full = 1;
  return 1;
}

int vfprintf(FILE *stream, const char *format, va_list arguments) {
  struct stream_sink out = {.sink = {.put = put_to_stream}, .stream = stream};
  return format_to_sink(&out.sink, format, arguments);
}

int vprintf(const char *format, va_list arguments) { return vfprintf(stdout, format, arguments); }

int vsnprintf(char *text, size_t size, const char *format, va_list arguments) {
  /* A size of 5 leaves room for 4 bytes. Sizes 0 and 1 leave none, so the sink starts out full,
     and the test on size keeps size - 1 from wrapping round. */
  struct string_sink out = {
      .sink = {.put = put_to_string, .full = size <= 1}, .text = text, .room = size ? size - 1 : 0};
  int count = format_to_sink(&out.sink, format, arguments);
  /* put_to_string has moved out.text past the bytes it kept, so the zero lands right after them;
     with size 0 nothing may be written at all. */
  if (size) *out.text = 0;
  return count;
}

int vsprintf(char *text, const char *format, va_list arguments) {
  /* The largest size stands for no limit, so text must have room for the whole result and its
     terminator. */
  return vsnprintf(text, (size_t)-1, format, arguments);
}

int printf(const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  int count = vfprintf(stdout, format, arguments);
  va_end(arguments);
  return count;
}

int fprintf(FILE *stream, const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  int count = vfprintf(stream, format, arguments);
  va_end(arguments);
  return count;
}

int sprintf(char *text, const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  int count = vsnprintf(text, (size_t)-1, format, arguments);
  va_end(arguments);
  return count;
}

int snprintf(char *text, size_t size, const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  int count = vsnprintf(text, size, format, arguments);
  va_end(arguments);
  return count;
}
