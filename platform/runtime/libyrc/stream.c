/* Standard output and error over descriptors 1 and 2.  Standard output has a buffer, written out
   at each newline, when it fills, before standard input is read, and at exit.  Standard input and
   the readers are in stream_input.c, so that a program that only writes has no input buffer. */
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "stream.h"

static unsigned char output_buffer[BUFSIZ];

static FILE standard_output = {.descriptor = 1,
                               .buffering = stream_line_buffered,
                               .buffer = output_buffer,
                               .capacity = sizeof output_buffer};
static FILE standard_error = {.descriptor = 2, .buffering = stream_unbuffered};

#undef stdout
#undef stderr
FILE *stdout = &standard_output;
FILE *stderr = &standard_error;

static int write_all(FILE *stream, const unsigned char *bytes, size_t size) {
  while (size > 0) {
    ssize_t written = write(stream->descriptor, bytes, size);
    if (written <= 0) {
      stream->failed = 1;
      return 0;
    }
    bytes += written;
    size -= (size_t)written;
  }
  return 1;
}

static int drain(FILE *stream) {
  size_t size = stream->buffered;
  stream->buffered = 0;
  return size == 0 || write_all(stream, stream->buffer, size);
}

int stream_put(FILE *stream, const void *bytes, size_t size) {
  const unsigned char *next = bytes;
  if (stream->failed) return 0;
  if (stream->buffering == stream_unbuffered) return write_all(stream, next, size);
  while (size > 0) {
    size_t room = stream->capacity - stream->buffered;
    size_t part = size < room ? size : room;
    const unsigned char *newline = memchr(next, '\n', part);
    if (newline) part = (size_t)(newline - next) + 1;
    memcpy(stream->buffer + stream->buffered, next, part);
    stream->buffered += part;
    next += part;
    size -= part;
    if ((newline || stream->buffered == stream->capacity) && !drain(stream)) return 0;
  }
  return 1;
}

int fflush(FILE *stream) {
  if (!stream) {
    return fflush(stdout) | fflush(stderr);
  }
  if (stream->failed) return EOF;
  return drain(stream) ? 0 : EOF;
}

/* Called by exit after the atexit actions; a program that never uses a stream does not link this
   file, and exit then finds this symbol undefined. */
void __yrc_flush_streams(void) { fflush(0); }

int fputc(int character, FILE *stream) {
  unsigned char byte = (unsigned char)character;
  return stream_put(stream, &byte, 1) ? byte : EOF;
}

int putc(int character, FILE *stream) { return fputc(character, stream); }

int putchar(int character) { return fputc(character, stdout); }

int fputs(const char *text, FILE *stream) {
  return stream_put(stream, text, strlen(text)) ? 0 : EOF;
}

int puts(const char *text) {
  return stream_put(stdout, text, strlen(text)) && stream_put(stdout, "\n", 1) ? 0 : EOF;
}

size_t fwrite(const void *bytes, size_t size, size_t count, FILE *stream) {
  if (size == 0 || count == 0) return 0;
  if (count > (size_t)-1 / size) count = (size_t)-1 / size;
  return stream_put(stream, bytes, size * count) ? count : 0;
}

int ferror(FILE *stream) { return stream->failed; }

int feof(FILE *stream) { return stream->at_end; }

void clearerr(FILE *stream) { stream->failed = stream->at_end = 0; }
