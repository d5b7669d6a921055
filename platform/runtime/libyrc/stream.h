/* The stream record behind FILE, shared by the stream functions and formatted output.  Output and
   input have buffers of their own: the output buffer holds what waits to be written, the input
   buffer what was read and not yet taken.  A stream with no input buffer is read through `byte`,
   one byte a read. */
#ifndef KALDRUNEX_STREAM_H
#define KALDRUNEX_STREAM_H

#include <stdio.h>

/* Out of the way of a program's names. */
#define stream_put __yrc_stream_put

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

#endif
