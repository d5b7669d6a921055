/* What the self-checking programs share: a check prints its line and text when it fails, and
   main returns the count of failures. */
#include <stdio.h>

static int failures;

#define CHECK(condition)                                                                           \
  ((condition) ? (void)0 : (void)(printf("line %d: %s\n", __LINE__, #condition), ++failures))
