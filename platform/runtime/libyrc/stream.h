/* The stream record behind FILE, shared by the stream functions and formatted output.  Output and
   input have buffers of their own: the output buffer holds what waits to be written, the input
   buffer what was read and not yet taken.  A stream with no input buffer is read through `byte`,
   one byte a read. */
#ifndef KALDRUNEX_STREAM_H
#define KALDRUNEX_STREAM_H

#include <stdio.h>
#include <sys/types.h>

/* Out of the way of a program's names. */
#define stream_put __yrc_stream_put
#define stream_read __yrc_stream_read
#define stream_refill __yrc_stream_refill

enum stream_buffering { stream_unbuffered, stream_line_buffered };

struct __yrc_file {
  int descriptor;
  enum stream_buffering buffering;
  int failed;      /* a write fell short: ferror */
  int at_end;      /* a read found nothing more: feof */
  size_t buffered; /* bytes waiting in buffer */
  unsigned char *buffer;
  size_t capacity;
  unsigned char *input; /* null: read a byte at a time into byte */
  size_t input_capacity;
  size_t input_next; /* the next byte to take */
  size_t input_end;  /* one past the last byte read */
  unsigned char byte;
};

/* Appends the bytes to the stream, writing out whole lines and full buffers; false once the
   stream has failed. */
int stream_put(FILE *stream, const void *bytes, size_t size);

/* Where the stream keeps what was read and not yet taken: its input buffer, or its one byte. */
static inline unsigned char *input_area(FILE *stream) {
  return stream->input ? stream->input : &stream->byte;
}

static inline size_t input_size(FILE *stream) { return stream->input ? stream->input_capacity : 1; }

enum { read_failed = -1, read_at_end = 0 };

/* Reads into the bytes given, after flushing standard output when the stream is standard input:
   their count, or read_at_end or read_failed, which mark the stream.  A stream at its end is not
   read again until clearerr. */
ssize_t stream_read(FILE *stream, void *bytes, size_t size);

/* Fills the emptied input area with one read: the count of bytes now buffered, or read_at_end or
   read_failed. */
ssize_t stream_refill(FILE *stream);

#endif
