/* For a host build of a generated random program that reports each global's value: as csmith.h,
   but every value that goes into the checksum is also printed, with its name, as the unsigned 64
   bits that the checksum takes.  The program's own index lines follow the elements of arrays. */
#ifndef KALDRUNEX_CSMITH_VALUES_H
#define KALDRUNEX_CSMITH_VALUES_H

#include <stdio.h>

#define transparent_crc kaldrunex_checksum_value
#define transparent_crc_bytes kaldrunex_checksum_bytes
#include "csmith.h"
#undef transparent_crc
#undef transparent_crc_bytes
#undef printf

static void transparent_crc(uint64_t value, const char *name, int print) {
  printf("value %s 0x%llx\n", name, (unsigned long long)value);
  kaldrunex_checksum_value(value, name, print);
}

static void transparent_crc_bytes(const char *bytes, int count, const char *name, int print) {
  kaldrunex_checksum_bytes(bytes, count, name, print);
}

#endif
