// Register caches: the debugger's only store of target register contents.
//
// A live cache, one per (thread, architecture), fetches each raw register from the target on first
// use and writes every change through at once.  A snapshot (read-only cache) never talks to the
// target; snapshots save the registers around inferior calls and forced returns.  Registers are
// numbered in one space: raw ones (what the target transfers) first, then the pseudo registers
// that the architecture computes from them.

#pragma once

#include <memory>
#include <span>

#include "zox/base/defs.h"

struct address_space;
struct reggroup;

/// The largest register, in bytes.
inline constexpr int MAX_REGISTER_SIZE = 16;

struct regcache_deleter {
  void operator()(regcache *cache) const;
};
/// An owned snapshot.
using regcache_up = std::unique_ptr<regcache, regcache_deleter>;

/// A new snapshot, zero-filled and with nothing valid.
regcache *regcache_xmalloc(zoxarch *arch, address_space *aspace);
void regcache_xfree(regcache *cache);

regcache *get_thread_arch_regcache(const ptid &thread, zoxarch *arch);
regcache *get_thread_regcache(const ptid &thread);
regcache *get_current_regcache();

zoxarch *get_regcache_arch(const regcache *cache);
address_space *get_regcache_aspace(const regcache *cache);
int register_size(zoxarch *arch, int regnum);
type *register_type(zoxarch *arch, int regnum);

// Raw registers.

void regcache_raw_read(regcache *cache, int regnum, zox_byte *buf);
void regcache_raw_write(regcache *cache, int regnum, const zox_byte *buf);
ULONGEST regcache_raw_read_unsigned(regcache *cache, int regnum);
LONGEST regcache_raw_read_signed(regcache *cache, int regnum);
void regcache_raw_write_unsigned(regcache *cache, int regnum, ULONGEST value);
void regcache_raw_write_signed(regcache *cache, int regnum, LONGEST value);
/// How targets fill a live cache; a null buffer supplies zeros.
void regcache_raw_supply(regcache *cache, int regnum, const zox_byte *buf);
void regcache_raw_collect(const regcache *cache, int regnum, zox_byte *buf);
void regcache_invalidate(regcache *cache, int regnum);
bool regcache_valid_p(const regcache *cache, int regnum);

// Raw and pseudo registers.

void regcache_cooked_read(regcache *cache, int regnum, zox_byte *buf);
void regcache_cooked_write(regcache *cache, int regnum, const zox_byte *buf);
ULONGEST regcache_cooked_read_unsigned(regcache *cache, int regnum);
LONGEST regcache_cooked_read_signed(regcache *cache, int regnum);
void regcache_cooked_write_unsigned(regcache *cache, int regnum, ULONGEST value);
void regcache_cooked_write_signed(regcache *cache, int regnum, LONGEST value);

// Bytes OFFSET .. OFFSET+LEN-1 of one register.

void regcache_raw_read_part(regcache *cache, int regnum, int offset, int len, zox_byte *buf);
void regcache_raw_write_part(regcache *cache, int regnum, int offset, int len, const zox_byte *buf);
void regcache_cooked_read_part(regcache *cache, int regnum, int offset, int len, zox_byte *buf);
void regcache_cooked_write_part(regcache *cache, int regnum, int offset, int len,
                                const zox_byte *buf);

// Snapshots.

/// Fills BUF with the register of SOURCE; false when it is not available.
using regcache_cooked_read_ftype = bool(void *source, int regnum, zox_byte *buf);
void regcache_save(regcache *dst, regcache_cooked_read_ftype *cooked_read, void *src);
void regcache_restore(regcache *dst, regcache_cooked_read_ftype *cooked_read, void *src);
void regcache_cpy(regcache *dst, regcache *src);
void regcache_cpy_no_passthrough(regcache *dst, const regcache *src);
regcache *regcache_dup(regcache *src);
regcache *regcache_dup_no_passthrough(regcache *src);

CORE_ADDR regcache_read_pc(regcache *cache);
void regcache_write_pc(regcache *cache, CORE_ADDR pc);

/// Forgets every live cache and every frame.
void registers_changed();

enum regcache_dump_what {
  regcache_dump_none,
  regcache_dump_raw,
  regcache_dump_cooked,
  regcache_dump_groups
};
void regcache_dump(regcache *cache, ui_file *file, regcache_dump_what what);
