/* An int in decimal, for the messages that the run time writes without formatted output. */
#ifndef KALDRUNEX_DECIMAL_H
#define KALDRUNEX_DECIMAL_H

/* Room for the sign, ten digits and the terminator. */
enum { decimal_size = 12 };

/* Writes the number, terminated, at the end of the buffer and returns where it begins. */
static inline char *decimal_text(char buffer[decimal_size], int number) {
  char *first = buffer + decimal_size;
  unsigned magnitude = number < 0 ? 0u - (unsigned)number : (unsigned)number;
  *--first = 0;
  do *--first = (char)('0' + magnitude % 10);
  while (magnitude /= 10);
  if (number < 0) *--first = '-';
  return first;
}

#endif
