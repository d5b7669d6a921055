/* Standard input over descriptor 0, and the byte readers of every stream.  Standard input has a
   buffer that each refill fills with one read of up to its size, which on a terminal returns the
   line typed, so that a line is taken from the console whole, however the program reads it:
   nothing of it is left behind for whoever reads the console next.  Standard output is flushed
   before each such read, so that a prompt shows before its answer is read.  The other streams
   have no input buffer and are read a byte at a time.  fgets and fread are in stream_blocks.c, so
   that a program that reads only bytes does not carry them.

   Once a stream has met its end, its readers report the end without reading until clearerr. */
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "stream.h"

static unsigned char input_buffer[BUFSIZ];

static FILE standard_input = {.descriptor = 0,
                              .buffering = stream_unbuffered,
                              .input = input_buffer,
                              .input_capacity = sizeof input_buffer};

#undef stdin
FILE *stdin = &standard_input;

ssize_t stream_read(FILE *stream, void *bytes, size_t size) {
  if (stream->at_end) return read_at_end;
  if (stream == stdin) fflush(stdout);
  ssize_t got = read(stream->descriptor, bytes, size);
  if (got == 0) stream->at_end = 1;
  if (got < 0) {
    stream->failed = 1;
    return read_failed;
  }
  return got;
}

/* Kept out of line, so that each byte reader is only its quick path and a call. */
__attribute__((noinline)) ssize_t stream_refill(FILE *stream) {
  ssize_t got = stream_read(stream, input_area(stream), input_size(stream));
  stream->input_next = 0;
  stream->input_end = got > 0 ? (size_t)got : 0;
  return got;
}

int fgetc(FILE *stream) {
  if (stream->input_next == stream->input_end && stream_refill(stream) <= 0) return EOF;
  return input_area(stream)[stream->input_next++];
}

int getc(FILE *stream) { return fgetc(stream); }

int getchar(void) { return fgetc(stdin); }

/* The byte goes back in front of what is buffered; there is room for at least one. */
int ungetc(int character, FILE *stream) {
  if (character == EOF) return EOF;
  unsigned char *area = input_area(stream);
  if (stream->input_next == 0) {
    if (stream->input_end == input_size(stream)) return EOF;
    memmove(area + 1, area, stream->input_end);
    stream->input_end++;
    stream->input_next = 1;
  }
  area[--stream->input_next] = (unsigned char)character;
  stream->at_end = 0;
  return (unsigned char)character;
}
