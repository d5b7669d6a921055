/* The sizes and offsets that portable code takes from here.  A signed size is the signed type of
   size_t, which %zd prints, and a file offset is a long; both are as wide as an address in every
   ABI. */
#ifndef KALDRUNEX_SYS_TYPES_H
#define KALDRUNEX_SYS_TYPES_H

#include <stddef.h>

/* size_t's signed twin is ptrdiff_t's type in every ABI: int under o32 and n32, long under n64. */
typedef __PTRDIFF_TYPE__ ssize_t;
typedef long off_t;

#endif
