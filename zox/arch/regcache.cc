// Register caches: live caches per (thread, architecture) and detached snapshots.

#include "zox/arch/regcache.h"

#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "pallum/scope.h"
#include "zox/arch/reggroups.h"
#include "zox/arch/target_integers.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/observers.h"
#include "zox/cli/commands.h"
#include "zox/frame/frame.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/target/ptid.h"
#include "zox/target/target.h"

namespace {

/// The register layout of one architecture: every cooked register back to back.
struct regcache_descr {
  // The architecture whose obstack holds this record and its three tables; nothing here frees
  // them.
  zoxarch *arch;
  // Numbers below this are raw registers; those from here up to nr_cooked_registers are pseudo
  // registers. The raw and cooked range checks rest on this split.
  int nr_raw_registers;
  int nr_cooked_registers;
  long sizeof_cooked_registers;
  // The byte position of each register in regcache::registers, indexed, like the two tables below,
  // by cooked number.
  std::span<long> register_offset;
  std::span<long> sizeof_register;
  std::span<type *> register_type;
};

// The key to an architecture's regcache_descr. _initialize_regcache sets it, which must happen
// before the first cache is made or a register size is asked for.
zoxarch_data_handle *regcache_descr_handle;

// Computes the layout from the architecture's register counts and types, so those must be final by
// the time it runs.
void *init_regcache_descr(zoxarch *arch) {
  auto *descr = zoxarch_obstack_new<regcache_descr>(arch);
  descr->arch = arch;
  descr->nr_raw_registers = zoxarch_num_regs(arch);
  descr->nr_cooked_registers = zoxarch_num_regs(arch) + zoxarch_num_pseudo_regs(arch);
  size_t count = descr->nr_cooked_registers;
  descr->register_offset = {static_cast<long *>(zoxarch_obstack_zalloc(arch, count * sizeof(long))),
                            count};
  descr->sizeof_register = {static_cast<long *>(zoxarch_obstack_zalloc(arch, count * sizeof(long))),
                            count};
  descr->register_type = {
      static_cast<type **>(zoxarch_obstack_zalloc(arch, count * sizeof(type *))), count};
  for (size_t i = 0; i < count; ++i) descr->register_type[i] = zoxarch_register_type(arch, i);
  // Registers are packed without padding: sizes 4, 4 and 8 give offsets 0, 4 and 8 and a total of
  // 16. Access has to go through memcpy, since a slot may be unaligned.
  long offset = 0;
  for (size_t i = 0; i < count; ++i) {
    descr->sizeof_register[i] = descr->register_type[i]->length;
    descr->register_offset[i] = offset;
    offset += descr->sizeof_register[i];
    // The functions below read registers into stack buffers of MAX_REGISTER_SIZE bytes without a
    // further check, so a larger register has to be stopped here.
    if (!(MAX_REGISTER_SIZE >= descr->sizeof_register[i]))
      assertion_failed(__FILE__, __LINE__, "init_regcache_descr",
                       "MAX_REGISTER_SIZE >= descr->sizeof_register[i]");
  }
  descr->sizeof_cooked_registers = offset;
  return descr;
}

regcache_descr *regcache_descr_of(zoxarch *arch) {
  return static_cast<regcache_descr *>(zoxarch_data(arch, regcache_descr_handle));
}

}  // namespace

// Comes in two kinds. A live cache (readonly_p false) stands for a thread's registers, fetching
// from the target and writing through to it; a snapshot (readonly_p true) holds saved bytes and
// makes no transfer of its own.
struct regcache {
  regcache_descr *descr;
  address_space *aspace;
  // Holds room for the pseudo registers too, but in a live cache their slots stay unused: they are
  // computed through the architecture at each access.
  std::vector<zox_byte> registers;
  // Nonzero where the slot holds a known value. A live cache sets this for raw registers only,
  // while a snapshot filled by regcache_save sets it for pseudo registers as well.
  std::vector<signed char> register_valid_p;
  bool readonly_p;
  // The thread that transfers are made for; it stays minus_one_ptid in a snapshot.
  ptid thread;
};

void regcache_deleter::operator()(regcache *cache) const { regcache_xfree(cache); }

namespace {

/// The live caches, newest first.
std::vector<std::unique_ptr<regcache>> live_caches;
// Remembers the last thread that get_thread_regcache was asked for and its architecture, to save
// asking the target again. A null architecture means nothing is remembered.
ptid current_thread_ptid;
zoxarch *current_thread_arch;

// Does no range check, so callers check regnum first.
zox_byte *register_buffer(regcache *cache, int regnum) {
  return cache->registers.data() + cache->descr->register_offset[regnum];
}

// Takes the caller's name so that a failed assertion reports the function that was called rather
// than this helper.
void check_raw(const regcache *cache, int regnum, const char *function) {
  if (!(regnum >= 0 && regnum < cache->descr->nr_raw_registers))
    assertion_failed(__FILE__, __LINE__, function,
                     "regnum >= 0 && regnum < regcache->descr->nr_raw_registers");
}

void check_cooked(const regcache *cache, int regnum, const char *function) {
  if (!(regnum >= 0 && regnum < cache->descr->nr_cooked_registers))
    assertion_failed(__FILE__, __LINE__, function,
                     "regnum >= 0 && regnum < regcache->descr->nr_cooked_registers");
}

using register_reader = void (*)(regcache *, int, zox_byte *);
using register_writer = void (*)(regcache *, int, const zox_byte *);

/// The register's bytes, read by `read`, as an integer in the architecture's byte order.
template <typename Integer>
Integer read_integer(regcache *cache, int regnum, register_reader read) {
  zox_byte buf[MAX_REGISTER_SIZE];
  // Goes before the size lookup below because it checks regnum, which then indexes
  // sizeof_register.
  read(cache, regnum, buf);
  byte_span bytes{buf, size_t(cache->descr->sizeof_register[regnum])};
  byte_order order = zoxarch_byte_order(get_regcache_arch(cache));
  if constexpr (std::is_signed_v<Integer>)
    return extract_signed_integer(bytes, order);
  else
    return extract_unsigned_integer(bytes, order);
}

/// Writes `value` through `write` as the register's bytes. The number is checked first, as it
/// says how many bytes there are.
template <typename Integer>
void write_integer(regcache *cache, int regnum, Integer value, register_writer write,
                   void (*check)(const regcache *, int, const char *), const char *function) {
  // The check must match the writer: check_raw with a raw write, check_cooked with a cooked one.
  check(cache, regnum, function);
  zox_byte buf[MAX_REGISTER_SIZE];
  mutable_byte_span bytes{buf, size_t(cache->descr->sizeof_register[regnum])};
  byte_order order = zoxarch_byte_order(get_regcache_arch(cache));
  if constexpr (std::is_signed_v<Integer>)
    store_signed_integer(bytes, order, value);
  else
    store_unsigned_integer(bytes, order, value);
  write(cache, regnum, buf);
}

/// Makes the cache's thread current for one transfer with the target.
class thread_for_transfer {
public:
  // Transfers go to whatever inferior_ptid names, so it is switched for the scope. The destructor
  // puts it back even when the transfer throws.
  explicit thread_for_transfer(const regcache *cache) : saved_(inferior_ptid) {
    inferior_ptid = cache->thread;
  }
  ~thread_for_transfer() { inferior_ptid = saved_; }

private:
  ptid saved_;
};

}  // namespace

// Makes an empty, zeroed snapshot that the caller owns. get_thread_arch_regcache turns it into a
// live cache by clearing readonly_p and setting the thread.
regcache *regcache_xmalloc(zoxarch *arch, address_space *aspace) {
  zox_assert(arch != NULL);
  regcache_descr *descr = regcache_descr_of(arch);
  auto *cache = new regcache{descr,
                             aspace,
                             std::vector<zox_byte>(descr->sizeof_cooked_registers),
                             std::vector<signed char>(descr->nr_cooked_registers),
                             true,
                             minus_one_ptid};
  return cache;
}

void regcache_xfree(regcache *cache) { delete cache; }

// Finds or makes the one live cache for this thread and architecture. The list keeps ownership:
// callers must not free the result, and it dies at the next registers_changed.
regcache *get_thread_arch_regcache(const ptid &thread, zoxarch *arch) {
  for (auto &cache : live_caches)
    if (ptid_equal(cache->thread, thread) && get_regcache_arch(cache.get()) == arch)
      return cache.get();
  std::unique_ptr<regcache> fresh(regcache_xmalloc(arch, target_thread_address_space(thread)));
  fresh->readonly_p = false;
  fresh->thread = thread;
  zox_assert(fresh->aspace != NULL);
  // Inserting moves the unique_ptrs but not the caches, so pointers handed out earlier stay good.
  live_caches.insert(live_caches.begin(), std::move(fresh));
  return live_caches.front().get();
}

// Uses the thread's own architecture. Only the last thread is remembered, so switching between two
// threads asks the target each time, though the caches themselves are kept.
regcache *get_thread_regcache(const ptid &thread) {
  if (current_thread_arch == nullptr || !ptid_equal(thread, current_thread_ptid)) {
    current_thread_ptid = thread;
    current_thread_arch = target_thread_architecture(thread);
  }
  return get_thread_arch_regcache(thread, current_thread_arch);
}

regcache *get_current_regcache() { return get_thread_regcache(inferior_ptid); }

zoxarch *get_regcache_arch(const regcache *cache) { return cache->descr->arch; }
address_space *get_regcache_aspace(const regcache *cache) { return cache->aspace; }

int register_size(zoxarch *arch, int regnum) {
  regcache_descr *descr = regcache_descr_of(arch);
  // A pseudo register may differ in size from the raw one it stands for, so the number passed
  // decides which size comes back.
  zox_assert(regnum >= 0 && regnum < (zoxarch_num_regs(arch) + zoxarch_num_pseudo_regs(arch)));
  return descr->sizeof_register[regnum];
}

type *register_type(zoxarch *arch, int regnum) {
  regcache_descr *descr = regcache_descr_of(arch);
  zox_assert(regnum >= 0 && regnum < descr->nr_cooked_registers);
  return descr->register_type[regnum];
}

// Raw registers.

void regcache_raw_read(regcache *cache, int regnum, zox_byte *buf) {
  zox_assert(cache != NULL && buf != NULL);
  check_raw(cache, regnum, __func__);
  // A live cache fetches on first use. The flag is not set here but by regcache_raw_supply, so a
  // register that the target doesn't supply is asked for again at the next read. A snapshot skips
  // this and gives the bytes it holds, whether marked valid or not.
  if (!cache->readonly_p && !cache->register_valid_p[regnum]) {
    thread_for_transfer scope(cache);
    target_fetch_registers(cache, regnum);
  }
  std::memcpy(buf, register_buffer(cache, regnum), cache->descr->sizeof_register[regnum]);
}

void regcache_raw_write(regcache *cache, int regnum, const zox_byte *buf) {
  zox_assert(cache != NULL && buf != NULL);
  check_raw(cache, regnum, __func__);
  // Snapshots are filled through regcache_save or regcache_cpy_no_passthrough instead.
  zox_assert(!cache->readonly_p);
  zoxarch *arch = get_regcache_arch(cache);
  // The write is dropped without an error, and the cached value stays as it was.
  if (zoxarch_cannot_store_register(arch, regnum)) return;
  zox_byte *slot = register_buffer(cache, regnum);
  size_t size = cache->descr->sizeof_register[regnum];
  // Written even when the bytes are the same: the target may hold more than the bytes (the
  // simulator keeps the format a floating-point register was last used in).
  thread_for_transfer scope(cache);
  // Has to come before the new bytes go into the slot: a target that refreshes the cache at this
  // point would overwrite them with the old value.
  target_prepare_to_store(cache);
  std::memcpy(slot, buf, size);
  // Set before the store so that a target which reads the value back from the cache finds it valid
  // and doesn't fetch the old one over it.
  cache->register_valid_p[regnum] = 1;
  try {
    target_store_registers(cache, regnum);
  } catch (...) {
    // The target may or may not hold the new bytes: make the next read ask it.
    cache->register_valid_p[regnum] = 0;
    throw;
  }
}

ULONGEST regcache_raw_read_unsigned(regcache *cache, int regnum) {
  return read_integer<ULONGEST>(cache, regnum, regcache_raw_read);
}

LONGEST regcache_raw_read_signed(regcache *cache, int regnum) {
  return read_integer<LONGEST>(cache, regnum, regcache_raw_read);
}

void regcache_raw_write_unsigned(regcache *cache, int regnum, ULONGEST value) {
  write_integer(cache, regnum, value, regcache_raw_write, check_raw, __func__);
}

void regcache_raw_write_signed(regcache *cache, int regnum, LONGEST value) {
  write_integer(cache, regnum, value, regcache_raw_write, check_raw, __func__);
}

void regcache_raw_supply(regcache *cache, int regnum, const zox_byte *buf) {
  // The way in for the target: puts a value into the cache without storing it anywhere else. A
  // null buf means the value is taken as zero, and the register still counts as valid.
  zox_assert(cache != NULL);
  check_raw(cache, regnum, __func__);
  zox_assert(!cache->readonly_p);
  size_t size = cache->descr->sizeof_register[regnum];
  if (buf != nullptr)
    std::memcpy(register_buffer(cache, regnum), buf, size);
  else
    std::memset(register_buffer(cache, regnum), 0, size);
  cache->register_valid_p[regnum] = 1;
}

void regcache_raw_collect(const regcache *cache, int regnum, zox_byte *buf) {
  // The counterpart of regcache_raw_supply, for code that passes cached values on. It neither
  // fetches nor looks at the valid flag, so the caller must know that the slot is filled.
  zox_assert(cache != NULL && buf != NULL);
  check_raw(cache, regnum, __func__);
  std::memcpy(
      buf, const_cast<regcache *>(cache)->registers.data() + cache->descr->register_offset[regnum],
      cache->descr->sizeof_register[regnum]);
}

void regcache_invalidate(regcache *cache, int regnum) {
  zox_assert(cache != NULL);
  check_raw(cache, regnum, __func__);
  zox_assert(!cache->readonly_p);
  // Leaves the bytes in place; the next raw read fetches them anew.
  cache->register_valid_p[regnum] = 0;
}

bool regcache_valid_p(const regcache *cache, int regnum) {
  zox_assert(cache != NULL);
  // In a live cache validity is tracked for raw registers alone, so asking about a pseudo register
  // is an error there. A snapshot can answer for both.
  if (cache->readonly_p)
    check_cooked(cache, regnum, __func__);
  else
    check_raw(cache, regnum, __func__);
  return cache->register_valid_p[regnum];
}

// Cooked registers.

void regcache_cooked_read(regcache *cache, int regnum, zox_byte *buf) {
  zox_assert(cache != NULL && buf != NULL);
  check_cooked(cache, regnum, __func__);
  if (regnum < cache->descr->nr_raw_registers) {
    regcache_raw_read(cache, regnum, buf);
  } else if (cache->readonly_p && cache->register_valid_p[regnum]) {
    std::memcpy(buf, register_buffer(cache, regnum), cache->descr->sizeof_register[regnum]);
  } else {
    zoxarch_pseudo_register_read(get_regcache_arch(cache), cache, regnum, buf);
  }
}

void regcache_cooked_write(regcache *cache, int regnum, const zox_byte *buf) {
  zox_assert(cache != NULL && buf != NULL);
  check_cooked(cache, regnum, __func__);
  // Neither path accepts a snapshot for a raw register, as regcache_raw_write asserts. A pseudo
  // register's bytes are not stored here: the architecture turns them into raw writes.
  if (regnum < cache->descr->nr_raw_registers)
    regcache_raw_write(cache, regnum, buf);
  else
    zoxarch_pseudo_register_write(get_regcache_arch(cache), cache, regnum, buf);
}

ULONGEST regcache_cooked_read_unsigned(regcache *cache, int regnum) {
  return read_integer<ULONGEST>(cache, regnum, regcache_cooked_read);
}

LONGEST regcache_cooked_read_signed(regcache *cache, int regnum) {
  return read_integer<LONGEST>(cache, regnum, regcache_cooked_read);
}

void regcache_cooked_write_unsigned(regcache *cache, int regnum, ULONGEST value) {
  write_integer(cache, regnum, value, regcache_cooked_write, check_cooked, __func__);
}

void regcache_cooked_write_signed(regcache *cache, int regnum, LONGEST value) {
  write_integer(cache, regnum, value, regcache_cooked_write, check_cooked, __func__);
}

// Parts of registers.

namespace {

void regcache_xfer_part(regcache *cache, int regnum, int offset, int len, zox_byte *in,
                        const zox_byte *out, void (*read)(regcache *, int, zox_byte *),
                        void (*write)(regcache *, int, const zox_byte *)) {
  // Serves both directions: in receives the bytes of a read, out supplies those of a write, and
  // the wrappers below pass null for the other. They also check regnum first, since it is used as
  // an index here.
  long size = cache->descr->sizeof_register[regnum];
  zox_assert(offset >= 0 && offset <= size);
  zox_assert(len >= 0 && offset + len <= size);
  // An empty part at offset 0 causes no transfer at all.
  if (offset + len == 0) return;
  zox_byte reg[MAX_REGISTER_SIZE];
  // A partial write needs the old value around it. Writing 2 bytes at offset 4 of an 8-byte
  // register reads all 8, replaces bytes 4 and 5 and writes 8 back; a write of all 8 skips the
  // read.
  if (in != nullptr || offset > 0 || offset + len < size) {
    zox_assert(read != NULL);
    read(cache, regnum, reg);
  }
  if (in != nullptr) std::memcpy(in, reg + offset, len);
  if (out != nullptr) {
    std::memcpy(reg + offset, out, len);
    zox_assert(write != NULL);
    write(cache, regnum, reg);
  }
}

}  // namespace

void regcache_raw_read_part(regcache *cache, int regnum, int offset, int len, zox_byte *buf) {
  check_raw(cache, regnum, __func__);
  regcache_xfer_part(cache, regnum, offset, len, buf, nullptr, regcache_raw_read,
                     regcache_raw_write);
}

void regcache_raw_write_part(regcache *cache, int regnum, int offset, int len,
                             const zox_byte *buf) {
  check_raw(cache, regnum, __func__);
  regcache_xfer_part(cache, regnum, offset, len, nullptr, buf, regcache_raw_read,
                     regcache_raw_write);
}

void regcache_cooked_read_part(regcache *cache, int regnum, int offset, int len, zox_byte *buf) {
  check_cooked(cache, regnum, __func__);
  regcache_xfer_part(cache, regnum, offset, len, buf, nullptr, regcache_cooked_read,
                     regcache_cooked_write);
}

void regcache_cooked_write_part(regcache *cache, int regnum, int offset, int len,
                                const zox_byte *buf) {
  check_cooked(cache, regnum, __func__);
  regcache_xfer_part(cache, regnum, offset, len, nullptr, buf, regcache_cooked_read,
                     regcache_cooked_write);
}

// Snapshots.

void regcache_save(regcache *dst, regcache_cooked_read_ftype *cooked_read, void *src) {
  // Fills a snapshot through a callback, which lets the source be something other than a register
  // cache. The old contents are cleared first, so registers outside save_reggroup, or that the
  // callback refuses, end up zero and invalid.
  zox_assert(dst->readonly_p);
  zoxarch *arch = get_regcache_arch(dst);
  std::fill(dst->registers.begin(), dst->registers.end(), 0);
  std::fill(dst->register_valid_p.begin(), dst->register_valid_p.end(), 0);
  // Goes over pseudo registers too, so a snapshot can later give their values without composing
  // them again.
  for (int regnum = 0; regnum < dst->descr->nr_cooked_registers; ++regnum) {
    if (!zoxarch_register_reggroup_p(arch, regnum, save_reggroup)) continue;
    zox_byte buf[MAX_REGISTER_SIZE];
    if (cooked_read(src, regnum, buf)) {
      std::memcpy(register_buffer(dst, regnum), buf, dst->descr->sizeof_register[regnum]);
      dst->register_valid_p[regnum] = 1;
    }
  }
}

void regcache_restore(regcache *dst, regcache_cooked_read_ftype *cooked_read, void *src) {
  // The reverse of regcache_save: each value goes through regcache_cooked_write and so reaches the
  // target. Registers that the callback refuses keep their present value.
  zox_assert(!dst->readonly_p);
  zoxarch *arch = get_regcache_arch(dst);
  for (int regnum = 0; regnum < dst->descr->nr_cooked_registers; ++regnum) {
    if (!zoxarch_register_reggroup_p(arch, regnum, restore_reggroup)) continue;
    zox_byte buf[MAX_REGISTER_SIZE];
    if (cooked_read(src, regnum, buf)) regcache_cooked_write(dst, regnum, buf);
  }
}

// Adapts a register cache to the callback of regcache_save and regcache_restore. It refuses what a
// snapshot didn't save, so that a restore doesn't write zeros over a real register.
static bool do_cooked_read(void *source, int regnum, zox_byte *buf) {
  auto *cache = static_cast<regcache *>(source);
  if (cache->readonly_p && !cache->register_valid_p[regnum]) return false;
  regcache_cooked_read(cache, regnum, buf);
  return true;
}

void regcache_cpy(regcache *dst, regcache *src) {
  zox_assert(src != NULL && dst != NULL);
  zox_assert(src->descr->arch == dst->descr->arch);
  zox_assert(src != dst);
  // Live to live is ruled out. Live to snapshot saves, snapshot to live restores, and snapshot to
  // snapshot copies the bytes as they are.
  zox_assert(src->readonly_p || dst->readonly_p);
  if (!src->readonly_p)
    regcache_save(dst, do_cooked_read, src);
  else if (!dst->readonly_p)
    regcache_restore(dst, do_cooked_read, src);
  else
    regcache_cpy_no_passthrough(dst, src);
}

void regcache_cpy_no_passthrough(regcache *dst, const regcache *src) {
  zox_assert(src != NULL && dst != NULL);
  zox_assert(src->descr->arch == dst->descr->arch);
  // Copies bytes and flags without any transfer, so registers that a live source hasn't fetched
  // stay invalid in the copy.
  zox_assert(dst->readonly_p);
  dst->registers = src->registers;
  dst->register_valid_p = src->register_valid_p;
}

// The copy is a snapshot owned by the caller, to be released with regcache_xfree. A live source
// fetches whatever it lacks in the save group, so this can reach the target and throw.
regcache *regcache_dup(regcache *src) {
  regcache *copy = regcache_xmalloc(get_regcache_arch(src), get_regcache_aspace(src));
  regcache_cpy(copy, src);
  return copy;
}

// Like regcache_dup but without asking the target for anything: the copy knows just what the
// source had cached.
regcache *regcache_dup_no_passthrough(regcache *src) {
  regcache *copy = regcache_xmalloc(get_regcache_arch(src), get_regcache_aspace(src));
  regcache_cpy_no_passthrough(copy, src);
  return copy;
}

CORE_ADDR regcache_read_pc(regcache *cache) {
  zoxarch *arch = get_regcache_arch(cache);
  // The architecture's own hook goes first and its result is returned unchanged; the bits that
  // aren't part of the address are removed only on the path through the pc register.
  if (zoxarch_read_pc_p(arch)) return zoxarch_read_pc(arch, cache);
  if (zoxarch_pc_regnum(arch) < 0)
    internal_error(__FILE__, __LINE__, _("regcache_read_pc: Unable to find PC"));
  ULONGEST pc = regcache_cooked_read_unsigned(cache, zoxarch_pc_regnum(arch));
  return zoxarch_addr_bits_remove(arch, pc);
}

void regcache_write_pc(regcache *cache, CORE_ADDR pc) {
  zoxarch *arch = get_regcache_arch(cache);
  if (zoxarch_write_pc_p(arch)) {
    zoxarch_write_pc(arch, cache, pc);
  } else if (zoxarch_pc_regnum(arch) >= 0) {
    regcache_cooked_write_unsigned(cache, zoxarch_pc_regnum(arch), pc);
  } else {
    internal_error(__FILE__, __LINE__, _("regcache_write_pc: Unable to update PC"));
  }
  // Frames are worked out from the pc, so those already cached no longer hold.
  reinit_frame_cache();
}

// Destroys all live caches, so a pointer from get_current_regcache and its kin must not be kept
// across this call; snapshots are untouched. The remembered thread is forgotten as well, so its
// architecture is asked for again, and the frames built on the old values are dropped.
void registers_changed() {
  live_caches.clear();
  current_thread_ptid = null_ptid;
  current_thread_arch = nullptr;
  reinit_frame_cache();
}

// The dump.

void regcache_dump(regcache *cache, ui_file *file, regcache_dump_what what) {
  zoxarch *arch = get_regcache_arch(cache);
  regcache_descr *descr = cache->descr;
  zox_assert(descr->nr_cooked_registers == zoxarch_num_regs(arch) + zoxarch_num_pseudo_regs(arch));
  // Footnotes get their numbers in order of first use, and 0 means not used yet. All rows with the
  // same remark share a number, explained once below the table.
  int footnote_nr = 0;
  int footnote_register_offset = 0;
  int footnote_register_type_name_null = 0;
  // Where the next register should start if the layout has no gaps; compared with the stored
  // offset in each row.
  long register_offset = 0;
  auto print_bytes = [&](const zox_byte *buf, long size) {
    fprintf_unfiltered(file, "0x");
    byte_order order = zoxarch_byte_order(arch);
    // Prints the most significant byte first in either byte order: the little-endian bytes 78 56
    // 34 12 come out as 0x12345678.
    for (long i = 0; i < size; ++i)
      fprintf_unfiltered(file, "%02x", buf[order == byte_order::big ? i : size - 1 - i]);
  };
  // The pass with -1 prints the headings, so that a column's heading and its values stand side by
  // side in the code. Nothing may index the tables before regnum has been tested.
  for (int regnum = -1; regnum < descr->nr_cooked_registers; ++regnum) {
    if (regnum < 0) {
      fprintf_unfiltered(file, " %-10s", "Name");
    } else {
      const char *name = zoxarch_register_name(arch, regnum);
      if (name == nullptr) name = "";
      fprintf_unfiltered(file, " %-10s", name[0] == '\0' ? "''" : name);
    }
    if (regnum < 0)
      fprintf_unfiltered(file, " %4s", "Nr");
    else
      fprintf_unfiltered(file, " %4d", regnum);
    if (regnum < 0)
      fprintf_unfiltered(file, " %4s", "Rel");
    else if (regnum < zoxarch_num_regs(arch))
      fprintf_unfiltered(file, " %4d", regnum);
    else
      fprintf_unfiltered(file, " %4d", regnum - zoxarch_num_regs(arch));
    if (regnum < 0) {
      fprintf_unfiltered(file, " %6s  ", "Offset");
    } else {
      fprintf_unfiltered(file, " %6ld", descr->register_offset[regnum]);
      if (register_offset != descr->register_offset[regnum] ||
          (regnum > 0 &&
           descr->register_offset[regnum] !=
               descr->register_offset[regnum - 1] + descr->sizeof_register[regnum - 1])) {
        if (!footnote_register_offset) footnote_register_offset = ++footnote_nr;
        fprintf_unfiltered(file, "*%d", footnote_register_offset);
      } else {
        fprintf_unfiltered(file, "  ");
      }
      // Restarts from the actual offset, so one misplaced register doesn't mark all the rows after
      // it.
      register_offset = descr->register_offset[regnum] + descr->sizeof_register[regnum];
    }
    if (regnum < 0)
      fprintf_unfiltered(file, " %5s ", "Size");
    else
      fprintf_unfiltered(file, " %5ld", descr->sizeof_register[regnum]);
    if (regnum < 0) {
      fprintf_unfiltered(file, " %-15s", "Type");
    } else {
      const char *name = descr->register_type[regnum]->name();
      std::string text;
      if (name == nullptr) {
        if (!footnote_register_type_name_null) footnote_register_type_name_null = ++footnote_nr;
        text = "*" + std::to_string(footnote_register_type_name_null);
      } else {
        text = name;
        // Shortens the name to fit the column by cutting the 12 characters of the prefix:
        // "builtin_type_int32" becomes "_int32".
        if (text.starts_with("builtin_type")) text = text.substr(12);
      }
      fprintf_unfiltered(file, " %-15s", text.c_str());
    }
    fprintf_unfiltered(file, " ");
    switch (what) {
    case regcache_dump_raw:
      if (regnum < 0) {
        fprintf_unfiltered(file, "Raw value");
      } else if (regnum >= descr->nr_raw_registers) {
        fprintf_unfiltered(file, "<cooked>");
      } else if (!regcache_valid_p(cache, regnum)) {
        fprintf_unfiltered(file, "<invalid>");
      } else {
        zox_byte buf[MAX_REGISTER_SIZE];
        regcache_raw_read(cache, regnum, buf);
        print_bytes(buf, descr->sizeof_register[regnum]);
      }
      break;
    case regcache_dump_cooked:
      if (regnum < 0) {
        fprintf_unfiltered(file, "Cooked value");
      } else {
        zox_byte buf[MAX_REGISTER_SIZE];
        // Unlike the raw dump, this may fetch from the target and so fill the cache while it is
        // being printed.
        regcache_cooked_read(cache, regnum, buf);
        print_bytes(buf, descr->sizeof_register[regnum]);
      }
      break;
    case regcache_dump_groups:
      if (regnum < 0) {
        fprintf_unfiltered(file, "Groups");
      } else {
        const char *sep = "";
        for (reggroup *group = reggroup_next(arch, nullptr); group != nullptr;
             group = reggroup_next(arch, group)) {
          if (zoxarch_register_reggroup_p(arch, regnum, group)) {
            fprintf_unfiltered(file, "%s%s", sep, reggroup_name(group));
            sep = ",";
          }
        }
      }
      break;
    case regcache_dump_none: break;
    }
    fprintf_unfiltered(file, "\n");
  }
  if (footnote_register_offset)
    fprintf_unfiltered(file, "*%d: Inconsistent register offsets.\n", footnote_register_offset);
  if (footnote_register_type_name_null)
    fprintf_unfiltered(file, "*%d: Register type's name NULL.\n", footnote_register_type_name_null);
}

static void regcache_print(std::string_view args, regcache_dump_what what) {
  // Without an argument the table goes to the standard output; otherwise the whole argument is the
  // file name, and the file is closed when the pointer goes out of scope.
  if (args.empty()) {
    regcache_dump(get_current_regcache(), zox_stdout, what);
    return;
  }
  std::unique_ptr<ui_file> file = zox_fopen(std::string(args), "w");
  if (file == nullptr) perror_with_name("maintenance print architecture");
  regcache_dump(get_current_regcache(), file.get(), what);
}

void _initialize_regcache() {
  // Registers the layout builder and gets the key under which each architecture's layout is found.
  regcache_descr_handle = zoxarch_data_register_post_init(init_regcache_descr);
  // Values cached from the former target say nothing about the new one.
  observer_attach_target_changed([](target_ops *) { registers_changed(); });
  // The thread is the same under a new id, so its caches are relabelled and keep their values.
  observer_attach_thread_ptid_changed([](const ptid &old_ptid, const ptid &new_ptid) {
    for (auto &cache : live_caches)
      if (ptid_equal(cache->thread, old_ptid)) cache->thread = new_ptid;
  });
  add_com(
      "flushregs", class_maintenance,
      [](std::string_view, bool from_tty) {
        // Lets a user drop cached values that may no longer match the target; the next read
        // fetches them again.
        registers_changed();
        if (from_tty) printf_filtered(_("Register cache flushed.\n"));
      },
      _("Force zox to flush its register cache (maintainer command)"));
  add_cmd(
      "registers", class_maintenance,
      [](std::string_view args, bool) { regcache_print(args, regcache_dump_none); },
      _("Print the internal register configuration.\nTakes an optional file parameter."),
      maintenanceprintlist);
  add_cmd(
      "raw-registers", class_maintenance,
      [](std::string_view args, bool) { regcache_print(args, regcache_dump_raw); },
      _("Print the internal register configuration including raw values.\n"
        "Takes an optional file parameter."),
      maintenanceprintlist);
  add_cmd(
      "cooked-registers", class_maintenance,
      [](std::string_view args, bool) { regcache_print(args, regcache_dump_cooked); },
      _("Print the internal register configuration including cooked values.\n"
        "Takes an optional file parameter."),
      maintenanceprintlist);
  add_cmd(
      "register-groups", class_maintenance,
      [](std::string_view args, bool) { regcache_print(args, regcache_dump_groups); },
      _("Print the internal register configuration including each register's group.\n"
        "Takes an optional file parameter."),
      maintenanceprintlist);
}
