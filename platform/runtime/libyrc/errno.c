/* The one errno of a program that has no threads. */
#include <errno.h>

#undef errno
int errno;
