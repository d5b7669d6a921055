#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "monitor.h"

ssize_t write(int descriptor, const void *bytes, size_t size) {
  return monitor_call(monitor_write, descriptor, (long)bytes, (long)size);
}

ssize_t read(int descriptor, void *bytes, size_t size) {
  return monitor_call(monitor_read, descriptor, (long)bytes, (long)size);
}

int putchar(int character) {
  unsigned char byte = (unsigned char)character;
  return write(1, &byte, 1) == 1 ? byte : EOF;
}

int getchar(void) {
  unsigned char byte;
  return read(0, &byte, 1) == 1 ? byte : EOF;
}

int puts(const char *text) {
  size_t size = strlen(text);
  if (write(1, text, size) != (ssize_t)size || write(1, "\n", 1) != 1) return EOF;
  return 1;
}
