/* Standard input over descriptor 0, and the readers of every stream.  Standard input has a buffer
   that each refill fills with one read of up to its size, which on a terminal returns the line
   typed, so that a line is taken from the console whole, however the program reads it: nothing of
   it is left behind for whoever reads the console next.  Standard output is flushed before each
   such read, so that a prompt shows before its answer is read.  The other streams have no input
   buffer and are read a byte at a time.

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

static unsigned char *input_area(FILE *stream) {
  return stream->input ? stream->input : &stream->byte;
}

static size_t input_size(FILE *stream) { return stream->input ? stream->input_capacity : 1; }

enum { read_failed = -1, read_at_end = 0 };

/* Reads into the bytes given: their count, or read_at_end or read_failed, which mark the stream. */
static ssize_t read_some(FILE *stream, void *bytes, size_t size) {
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

/* The count of bytes now buffered, or read_at_end or read_failed. */
static ssize_t refill(FILE *stream) {
  ssize_t got = read_some(stream, input_area(stream), input_size(stream));
  stream->input_next = 0;
  stream->input_end = got > 0 ? (size_t)got : 0;
  return got;
}

int fgetc(FILE *stream) {
  if (stream->input_next == stream->input_end && refill(stream) <= 0) return EOF;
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

char *fgets(char *text, int size, FILE *stream) {
  if (size <= 0) return 0;
  size_t room = (size_t)size - 1;
  size_t length = 0;
  while (length < room) {
    if (stream->input_next == stream->input_end) {
      ssize_t got = refill(stream);
      if (got == read_failed) return 0;
      if (got == read_at_end) break;
    }
    const unsigned char *next = input_area(stream) + stream->input_next;
    size_t part = stream->input_end - stream->input_next;
    if (part > room - length) part = room - length;
    const unsigned char *newline = memchr(next, '\n', part);
    if (newline) part = (size_t)(newline - next) + 1;
    memcpy(text + length, next, part);
    stream->input_next += part;
    length += part;
    if (newline) break;
  }
  if (length == 0 && room > 0) return 0;
  text[length] = '\0';
  return text;
}

/* What is buffered is taken first; a request as large as the buffer is read straight into place. */
size_t fread(void *bytes, size_t size, size_t count, FILE *stream) {
  if (size == 0 || count == 0) return 0;
  if (count > (size_t)-1 / size) count = (size_t)-1 / size;
  unsigned char *into = bytes;
  size_t wanted = size * count;
  size_t done = 0;
  while (done < wanted) {
    size_t buffered = stream->input_end - stream->input_next;
    if (buffered == 0 && wanted - done >= input_size(stream)) {
      ssize_t got = read_some(stream, into + done, wanted - done);
      if (got <= 0) break;
      done += (size_t)got;
      continue;
    }
    if (buffered == 0 && refill(stream) <= 0) break;
    buffered = stream->input_end - stream->input_next;
    size_t part = buffered < wanted - done ? buffered : wanted - done;
    memcpy(into + done, input_area(stream) + stream->input_next, part);
    stream->input_next += part;
    done += part;
  }
  return done / size;
}
