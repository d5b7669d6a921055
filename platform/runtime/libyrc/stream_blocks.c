/* The readers that take many bytes a call, from what the stream has buffered first. */
#include <stdio.h>
#include <string.h>

#include "stream.h"

/* Both readers copy from the bytes between input_next and input_end and call stream_refill only
   when none are left, so bytes left by fgetc or put back by ungetc come out first. fgets stops
   after a newline, a full array or the end; fread stops at its byte count or at the first read
   that gives nothing. */
char *fgets(char *text, int size, FILE *stream) {
  if (size <= 0) return 0;
  size_t room = (size_t)size - 1;
  size_t length = 0;
  while (length < room) {
    if (stream->input_next == stream->input_end) {
      ssize_t got = stream_refill(stream);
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
  /* With size 1 the room is 0 and the loop never runs, so the result is an empty string, not null. */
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
      ssize_t got = stream_read(stream, into + done, wanted - done);
      if (got <= 0) break;
      done += (size_t)got;
      continue;
    }
    if (buffered == 0 && stream_refill(stream) <= 0) break;
    buffered = stream->input_end - stream->input_next;
    size_t part = buffered < wanted - done ? buffered : wanted - done;
    memcpy(into + done, input_area(stream) + stream->input_next, part);
    stream->input_next += part;
    done += part;
  }
  /* A partial last element is consumed but not counted: 10 bytes of size 4 give 2. */
  return done / size;
}
