// The OS ABI: which operating system's conventions a program follows.  It takes part in every
// architecture query; this system registers no handler for any OS ABI.

#pragma once

#include "zox/base/defs.h"

struct quv;
struct zoxarch_info;

enum zox_osabi : int {
  ZOX_OSABI_UNINITIALIZED = -1,
  ZOX_OSABI_UNKNOWN = 0,
  ZOX_OSABI_SVR4,
  ZOX_OSABI_HURD,
  ZOX_OSABI_SOLARIS,
  ZOX_OSABI_OSF1,
  ZOX_OSABI_LINUX,
  ZOX_OSABI_FREEBSD_AOUT,
  ZOX_OSABI_FREEBSD_ELF,
  ZOX_OSABI_NETBSD_AOUT,
  ZOX_OSABI_NETBSD_ELF,
  ZOX_OSABI_OPENBSD_ELF,
  ZOX_OSABI_WINCE,
  ZOX_OSABI_GO32,
  ZOX_OSABI_IRIX,
  ZOX_OSABI_INTERIX,
  ZOX_OSABI_HPUX_ELF,
  ZOX_OSABI_HPUX_SOM,
  ZOX_OSABI_QNXNTO,
  ZOX_OSABI_CYGWIN,
  ZOX_OSABI_AIX,
  ZOX_OSABI_DICOS,
  ZOX_OSABI_DARWIN,
  ZOX_OSABI_INVALID,
};

const char *zoxarch_osabi_name(int osabi);
int osabi_from_tdesc_string(const char *name);
void zoxarch_register_osabi_sniffer(int quv_architecture, int flavour, int (*sniffer)(quv *));
void zoxarch_register_osabi(int quv_architecture, unsigned long machine, int osabi,
                            void (*init)(const zoxarch_info &, zoxarch *));
int zoxarch_lookup_osabi(quv *file);
void zoxarch_init_osabi(const zoxarch_info &info, zoxarch *arch);
