/* The failure of assert: the message on standard error, written without the streams so that a
   program that does not print links none of them, then abort. */
#include <assert.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "decimal.h"

static void put(const char *text) { write(2, text, strlen(text)); }

void __yrc_assert_failed(const char *expression, const char *file, int line, const char *function) {
  char digits[decimal_size];
  put("Assertion failed: ");
  put(expression);
  put(", function ");
  put(function);
  put(", file ");
  put(file);
  put(", line ");
  put(decimal_text(digits, line));
  put(".\n");
  abort();
}
