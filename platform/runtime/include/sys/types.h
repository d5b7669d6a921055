/* The sizes and offsets that portable code takes from here.  Signed sizes and file offsets are
   as wide as a long, which is the width of an address in every ABI. */
#ifndef KALDRUNEX_SYS_TYPES_H
#define KALDRUNEX_SYS_TYPES_H

#include <stddef.h>

typedef long ssize_t;
typedef long off_t;

#endif
