// Loads and stores, those of the coprocessors included.

#include <bit>

#include "sim/mips/decoder.h"
#include "sim/mips/fp_registers.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#endif

namespace mips_sim {
namespace {

address_word indexed_address(sim_cpu &cpu, const instruction &insn) {
  return cpu.registers[insn.rs()] + cpu.registers[insn.rt()];
}

/// The most that an entry keeps: a block of this many bytes.
constexpr std::uint64_t largest_kept_block = 16 * page_cache::page_size;

/// Whether the page cache holds each page of the `size` bytes at `base` for `Transfer`, at
/// `offset` from their virtual addresses in the host's bytes. A page that it does not hold yet is
/// cached, as the first access to it would have cached it, which makes every entry forget its page.
template <sim_transfer Transfer>
[[gnu::noinline]] bool holds_block(sim_cpu &cpu, address_word base, std::uint64_t size,
                                   std::uintptr_t offset) {
  const page_cache &pages = cpu.pages;
  const auto &tags = Transfer == sim_transfer::read ? pages.addresses : pages.write_addresses;
  for (address_word page = base; page != base + size; page += page_cache::page_size) {
    const std::uint32_t physical = address_translation(page);
    const std::size_t index = page_cache::index_of(physical);
    if (pages.addresses[index] != physical) cache_page(cpu, physical);
    if (tags[index] != physical ||
        reinterpret_cast<std::uintptr_t>(pages.bytes[index]) - page != offset)
      return false;
  }
  return true;
}

/// How much an entry whose key is `kept` keeps around an access at `address` that has hit the page
/// cache at `offset` from it in the host's bytes: the smallest naturally aligned block that holds
/// both and that the page cache holds in one run, where the key is a page's or a block's; or else
/// the page.
template <sim_transfer Transfer>
[[gnu::always_inline]] inline std::uint64_t
block_to_keep(sim_cpu &cpu, std::uint64_t kept, address_word address, std::uintptr_t offset) {
  constexpr std::uint64_t page = page_cache::page_size;
  const std::uint64_t reach = (kept ^ address) | (page - 1);
  if (kept % page != 0 || reach < page || reach >= largest_kept_block) return page;
  const std::uint64_t size = std::bit_ceil(reach + 1);
  return holds_block<Transfer>(cpu, address & ~(size - 1), size, offset) ? size : page;
}

/// Keeps the page of an access at `address` that has hit the page cache in the entry that made it,
/// or the block around it that `block_to_keep` gives, or for a store, the naturally aligned run of
/// `run_size` bytes of that page.
template <typename T, sim_transfer Transfer>
void remember_page(sim_cpu &cpu, const instruction &insn, const cached_access<T, Transfer> &access,
                   address_word address, std::size_t run_size = page_cache::page_size) {
  decoded_insn &entry = entry_of(insn);
  if (run_size == page_cache::page_size) {
    run_size = block_to_keep<Transfer>(cpu, entry.page_key, address,
                                       reinterpret_cast<std::uintptr_t>(access.bytes()) - address);
  }
  const std::uint64_t mask = ~std::uint64_t{run_size - sizeof(T)};
  // A run of the half page at address 0 would look like no key at all; it is not kept.
  if ((address & mask) == page_cache::no_page) return;
  if (!entry.is_remembering()) cpu.pages.remembering.push_back(&entry);
  entry.page_mask = mask;
  entry.page_key = address & mask;
  entry.page_bytes = reinterpret_cast<std::uintptr_t>(access.bytes()) - address;
}

/// A signed `T` is sign-extended. `Order` is the processor's `memory_order`. `Remembers` is for an
/// instruction issued from its entry, which then keeps the page.
template <typename T, byte_order Order, bool Remembers = false>
address_word load_register_in(sim_cpu &cpu, const instruction &insn, address_word cia) {
  const address_word address = offset_address(cpu, insn);
  const cached_access<T, sim_transfer::read> access(cpu, address);
  if (!access.hit()) return load_register_missed<T>(cpu, insn, cia);
  if constexpr (Remembers) remember_page(cpu, insn, access, address);
  cpu.registers[insn.rt()] = static_cast<T>(load<std::make_unsigned_t<T>>(access.bytes(), Order));
  return cia + instruction_size;
}

/// A store that misses the page cache's tags for stores because its page holds decoded
/// instructions, but that falls in a run of the page holding none: it stores, and keeps the run.
template <typename T, byte_order Order>
bool store_beside_code(sim_cpu &cpu, const instruction &insn, address_word address) {
  const cached_access<T, sim_transfer::read> access(cpu, address);
  if (!access.hit() || cpu.decoded.has_overlapping_pages()) return false;
  const std::uint32_t physical = address_translation(address);
  const decoded_insn *entries = cpu.pages.code_entries[page_cache::index_of(physical)];
  if (!entries) return false;
  const std::size_t run = decoded_pages::clear_run(entries, physical % page_cache::page_size);
  if (run < sizeof(T)) return false;
  remember_page(cpu, insn, access, address, run);
  store<T>(access.bytes(), static_cast<T>(cpu.registers[insn.rt()]), Order);
  return true;
}

template <typename T, byte_order Order, bool Remembers = false>
address_word store_register_in(sim_cpu &cpu, const instruction &insn, address_word cia) {
  const address_word address = offset_address(cpu, insn);
  const cached_access<T, sim_transfer::write> access(cpu, address);
  if (!access.hit()) {
    if constexpr (Remembers) {
      if (store_beside_code<T, Order>(cpu, insn, address)) return cia + instruction_size;
    }
    return store_register_missed<T>(cpu, insn, cia);
  }
  if constexpr (Remembers) remember_page(cpu, insn, access, address);
  store<T>(access.bytes(), static_cast<T>(cpu.registers[insn.rt()]), Order);
  return cia + instruction_size;
}

// The forms that go straight to the page of the last access while it is still the page cache's;
// otherwise they look it up and keep it, apart, so that the short path needs no stack frame.

template <typename T, byte_order Order>
[[gnu::noinline]] address_word load_register_finding(sim_cpu &cpu, const instruction &insn,
                                                     address_word cia) {
  return load_register_in<T, Order, true>(cpu, insn, cia);
}

template <typename T, byte_order Order>
[[gnu::noinline]] address_word store_register_finding(sim_cpu &cpu, const instruction &insn,
                                                      address_word cia) {
  return store_register_in<T, Order, true>(cpu, insn, cia);
}

/// Whether the instruction of `insn`'s entry accesses a `T` in the page, block or run that it
/// keeps.
template <typename T>
bool is_in_remembered_run(sim_cpu &cpu, const instruction &insn) {
  const decoded_insn &entry = entry_of(insn);
  return (offset_address(cpu, insn) & entry.page_mask) == entry.page_key;
}

/// Where that `T` is.
inline std::uint8_t *remembered_bytes(sim_cpu &cpu, const instruction &insn) {
  return reinterpret_cast<std::uint8_t *>(entry_of(insn).page_bytes + offset_address(cpu, insn));
}

template <typename T, byte_order Order>
void load_register_from(sim_cpu &cpu, const instruction &insn, const std::uint8_t *bytes) {
  cpu.registers[insn.rt()] = static_cast<T>(load<std::make_unsigned_t<T>>(bytes, Order));
}

template <typename T, byte_order Order>
void store_register_to(sim_cpu &cpu, const instruction &insn, std::uint8_t *bytes) {
  store<T>(bytes, static_cast<T>(cpu.registers[insn.rt()]), Order);
}

template <typename T, byte_order Order>
address_word load_register_remembering(sim_cpu &cpu, const instruction &insn, address_word cia) {
  if (!is_in_remembered_run<T>(cpu, insn)) [[unlikely]]
    return load_register_finding<T, Order>(cpu, insn, cia);
  load_register_from<T, Order>(cpu, insn, remembered_bytes(cpu, insn));
  return cia + instruction_size;
}

template <typename T, byte_order Order>
address_word store_register_remembering(sim_cpu &cpu, const instruction &insn, address_word cia) {
  if (!is_in_remembered_run<T>(cpu, insn)) [[unlikely]]
    return store_register_finding<T, Order>(cpu, insn, cia);
  store_register_to<T, Order>(cpu, insn, remembered_bytes(cpu, insn));
  return cia + instruction_size;
}

// In a chain, an access outside the page that its entry keeps looks its page up in the page cache,
// and where that holds it, keeps the new page and goes on in the chain, as the general path would
// have done. Only an access that misses the page cache, or a store beside code, leaves the chain.
// An access that moves between pages, over data that straddles one or between the stack and the
// heap, so costs a look-up rather than a trip through the run loop.

/// Where the `T` that `insn`'s entry accesses lies, for an entry that the page cache lists among
/// those that remember, which then keeps that page; or null if the page cache does not hold it.
/// An entry not listed yet finds its page on the general path, which lists it, so that the chain
/// needs no stack frame.
template <typename T, sim_transfer Transfer>
[[gnu::always_inline]] inline std::uint8_t *find_page(sim_cpu &cpu, const instruction &insn) {
  const address_word address = offset_address(cpu, insn);
  const cached_access<T, Transfer> access(cpu, address);
  decoded_insn &entry = entry_of(insn);
  if (!access.hit() || !entry.is_remembering()) return nullptr;
  const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(access.bytes()) - address;
  const std::uint64_t mask =
      ~(block_to_keep<Transfer>(cpu, entry.page_key, address, offset) - sizeof(T));
  // Caching the rest of a block unlists the entry, which the general path lists again.
  if (!entry.is_remembering()) return nullptr;
  entry.page_mask = mask;
  entry.page_key = address & mask;
  entry.page_bytes = offset;
  return access.bytes();
}

template <typename T, byte_order Order>
[[gnu::noinline]] address_word load_register_refinding(sim_cpu &cpu, const instruction &insn,
                                                       std::int64_t countdown) {
  const std::uint8_t *const bytes = find_page<T, sim_transfer::read>(cpu, insn);
  if (!bytes) [[unlikely]]
    return load_register_finding<T, Order>(cpu, insn, leave_chain_before(cpu, insn, countdown));
  load_register_from<T, Order>(cpu, insn, bytes);
  return go_on(cpu, insn, countdown);
}

template <typename T, byte_order Order>
[[gnu::noinline]] address_word store_register_refinding(sim_cpu &cpu, const instruction &insn,
                                                        std::int64_t countdown) {
  std::uint8_t *const bytes = find_page<T, sim_transfer::write>(cpu, insn);
  if (!bytes) [[unlikely]]
    return store_register_finding<T, Order>(cpu, insn, leave_chain_before(cpu, insn, countdown));
  store_register_to<T, Order>(cpu, insn, bytes);
  return go_on(cpu, insn, countdown);
}

template <typename T, byte_order Order>
[[gnu::always_inline]] inline address_word
load_register_chained(sim_cpu &cpu, const instruction &insn, std::int64_t countdown) {
  if (!is_in_remembered_run<T>(cpu, insn)) [[unlikely]]
    return load_register_refinding<T, Order>(cpu, insn, countdown);
  load_register_from<T, Order>(cpu, insn, remembered_bytes(cpu, insn));
  return go_on(cpu, insn, countdown);
}

template <typename T, byte_order Order>
[[gnu::always_inline]] inline address_word
store_register_chained(sim_cpu &cpu, const instruction &insn, std::int64_t countdown) {
  if (!is_in_remembered_run<T>(cpu, insn)) [[unlikely]]
    return store_register_refinding<T, Order>(cpu, insn, countdown);
  store_register_to<T, Order>(cpu, insn, remembered_bytes(cpu, insn));
  return go_on(cpu, insn, countdown);
}

template <typename T, byte_order Order, slot_exit Exit>
[[gnu::noinline]] address_word load_register_refinding_in_slot(sim_cpu &cpu, slot_goal goal,
                                                               std::int64_t countdown,
                                                               const instruction &insn) {
  const std::uint8_t *const bytes = find_page<T, sim_transfer::read>(cpu, insn);
  if (!bytes) [[unlikely]]
    return leave_in_slot<Exit>(cpu, countdown, goal, [&] {
      load_register_finding<T, Order>(cpu, insn, cia_of(cpu, insn));
    });
  load_register_from<T, Order>(cpu, insn, bytes);
  return go_on_after_slot<Exit>(cpu, countdown, goal);
}

template <typename T, byte_order Order, slot_exit Exit>
[[gnu::noinline]] address_word store_register_refinding_in_slot(sim_cpu &cpu, slot_goal goal,
                                                                std::int64_t countdown,
                                                                const instruction &insn) {
  std::uint8_t *const bytes = find_page<T, sim_transfer::write>(cpu, insn);
  if (!bytes) [[unlikely]]
    return leave_in_slot<Exit>(cpu, countdown, goal, [&] {
      store_register_finding<T, Order>(cpu, insn, cia_of(cpu, insn));
    });
  store_register_to<T, Order>(cpu, insn, bytes);
  return go_on_after_slot<Exit>(cpu, countdown, goal);
}

template <typename T, byte_order Order, slot_exit Exit>
[[gnu::always_inline]] inline address_word load_register_in_slot(sim_cpu &cpu, slot_goal goal,
                                                                 std::int64_t countdown,
                                                                 const instruction &insn) {
  if (!is_in_remembered_run<T>(cpu, insn)) [[unlikely]]
    return load_register_refinding_in_slot<T, Order, Exit>(cpu, goal, countdown, insn);
  load_register_from<T, Order>(cpu, insn, remembered_bytes(cpu, insn));
  return go_on_after_slot<Exit>(cpu, countdown, goal);
}

template <typename T, byte_order Order, slot_exit Exit>
[[gnu::always_inline]] inline address_word store_register_in_slot(sim_cpu &cpu, slot_goal goal,
                                                                  std::int64_t countdown,
                                                                  const instruction &insn) {
  if (!is_in_remembered_run<T>(cpu, insn)) [[unlikely]]
    return store_register_refinding_in_slot<T, Order, Exit>(cpu, goal, countdown, insn);
  store_register_to<T, Order>(cpu, insn, remembered_bytes(cpu, insn));
  return go_on_after_slot<Exit>(cpu, countdown, goal);
}

// The forms that a chain runs, as functions, and again for a host that loads and stores with the
// bytes swapped in one instruction, which the accesses of the other byte order than the host's
// then take.

#if defined(__x86_64__) && defined(__GNUC__)
#define SWAPPING_ACCESS [[gnu::target("movbe")]]
#else
#define SWAPPING_ACCESS
#endif

#define ACCESS_FORMS(prefix, attribute)                                                            \
  template <typename T, byte_order Order>                                                          \
  attribute address_word prefix##load_chained(sim_cpu &cpu, const instruction &insn,               \
                                              std::int64_t countdown) {                            \
    return load_register_chained<T, Order>(cpu, insn, countdown);                                  \
  }                                                                                                \
  template <typename T, byte_order Order>                                                          \
  attribute address_word prefix##store_chained(sim_cpu &cpu, const instruction &insn,              \
                                               std::int64_t countdown) {                           \
    return store_register_chained<T, Order>(cpu, insn, countdown);                                 \
  }                                                                                                \
  template <typename T, byte_order Order, slot_exit Exit>                                          \
  attribute address_word prefix##load_in_slot(sim_cpu &cpu, slot_goal goal,                        \
                                              std::int64_t countdown, const instruction &insn) {   \
    return load_register_in_slot<T, Order, Exit>(cpu, goal, countdown, insn);                      \
  }                                                                                                \
  template <typename T, byte_order Order, slot_exit Exit>                                          \
  attribute address_word prefix##store_in_slot(sim_cpu &cpu, slot_goal goal,                       \
                                               std::int64_t countdown, const instruction &insn) {  \
    return store_register_in_slot<T, Order, Exit>(cpu, goal, countdown, insn);                     \
  }

ACCESS_FORMS(plain_, )
ACCESS_FORMS(swapping_, SWAPPING_ACCESS)
#undef ACCESS_FORMS
#undef SWAPPING_ACCESS

template <typename T, byte_order Order>
constexpr slot_forms_of load_in_slot = {plain_load_in_slot<T, Order, slot_exit::to_address>,
                                        plain_load_in_slot<T, Order, slot_exit::to_entry>};

template <typename T, byte_order Order>
constexpr slot_forms_of store_in_slot = {plain_store_in_slot<T, Order, slot_exit::to_address>,
                                         plain_store_in_slot<T, Order, slot_exit::to_entry>};

template <typename T, byte_order Order>
constexpr slot_forms_of swapping_load_slot = {
    swapping_load_in_slot<T, Order, slot_exit::to_address>,
    swapping_load_in_slot<T, Order, slot_exit::to_entry>};

template <typename T, byte_order Order>
constexpr slot_forms_of swapping_store_slot = {
    swapping_store_in_slot<T, Order, slot_exit::to_address>,
    swapping_store_in_slot<T, Order, slot_exit::to_entry>};

/// Whether the host has the instruction that the swapping forms use.
bool host_swaps_in_access() {
#if defined(__x86_64__) && defined(__GNUC__)
  // Asked of the processor itself: not every compiler's built-in feature test knows this one.
  static const bool has = [] {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_MOVBE) != 0;
  }();
  return has;
#else
  return false;
#endif
}

template <typename T>
address_word load_register(sim_cpu &cpu, const instruction &insn, address_word cia) {
  return cpu.memory_order == byte_order::big
             ? load_register_in<T, byte_order::big>(cpu, insn, cia)
             : load_register_in<T, byte_order::little>(cpu, insn, cia);
}

template <typename T>
address_word store_register(sim_cpu &cpu, const instruction &insn, address_word cia) {
  return cpu.memory_order == byte_order::big
             ? store_register_in<T, byte_order::big>(cpu, insn, cia)
             : store_register_in<T, byte_order::little>(cpu, insn, cia);
}

template <typename T>
address_word load_linked(sim_cpu &cpu, const instruction &insn, address_word cia) {
  const address_word next = load_register<T>(cpu, insn, cia);
  cpu.llbit = true;
  return next;
}

/// Only an exception clears the link; a store, even this one, does not.
template <typename T>
address_word store_conditional(sim_cpu &cpu, const instruction &insn, address_word cia) {
  check_alignment(cpu, cia, offset_address(cpu, insn), sizeof(T), sim_transfer::write);
  if (cpu.llbit) store_register<T>(cpu, insn, cia);
  cpu.registers[insn.rt()] = cpu.llbit;
  return cia + instruction_size;
}

template <typename T>
constexpr FP_formats raw_format = sizeof(T) == sizeof(std::uint32_t) ? fmt_uninterpreted_32
                                                                     : fmt_uninterpreted_64;

template <typename T>
address_word load_fp_register(sim_cpu &cpu, address_word cia, unsigned reg, address_word address) {
  store_fpr(cpu, cia, reg, raw_format<T>, load_data<T>(cpu, cia, address));
  return cia + instruction_size;
}

/// A misaligned word is reported before a spoilt register is, a misaligned doubleword after.
template <typename T>
address_word store_fp_register(sim_cpu &cpu, address_word cia, unsigned reg, address_word address) {
  if (raw_format<T> == fmt_uninterpreted_32)
    check_alignment(cpu, cia, address, sizeof(T), sim_transfer::write);
  store_data<T>(cpu, cia, address, value_fpr(cpu, cia, reg, raw_format<T>));
  return cia + instruction_size;
}

// Loads and stores of floating-point registers with an offset, which decoded entries run as
// they run those of general registers. A 32-bit load by a verbose simulator, which warns, and a
// store of a spoilt register, which stops the run, take the general path.

template <typename T>
void load_fp_from(sim_cpu &cpu, const instruction &insn, const std::uint8_t *bytes,
                  byte_order order) {
  const fp_word value = load<T>(bytes, order);
  cpu.fgr[insn.ft()] = sizeof(T) == sizeof(std::uint32_t) ? upper_half_filler | value : value;
  cpu.fpr_state[insn.ft()] = fmt_uninterpreted;
}

template <typename T>
bool loads_fp_quietly(const sim_cpu &cpu) {
  return sizeof(T) != sizeof(std::uint32_t) || !cpu.sd.verbose;
}

template <typename T, byte_order Order, bool Remembers>
address_word load_fp_in(sim_cpu &cpu, const instruction &insn, address_word cia) {
  const address_word address = offset_address(cpu, insn);
  const cached_access<T, sim_transfer::read> access(cpu, address);
  if (!access.hit() || !loads_fp_quietly<T>(cpu))
    return load_fp_register<T>(cpu, cia, insn.ft(), address);
  if constexpr (Remembers) remember_page(cpu, insn, access, address);
  load_fp_from<T>(cpu, insn, access.bytes(), Order);
  return cia + instruction_size;
}

template <typename T, byte_order Order, bool Remembers>
address_word store_fp_in(sim_cpu &cpu, const instruction &insn, address_word cia) {
  const address_word address = offset_address(cpu, insn);
  const cached_access<T, sim_transfer::write> access(cpu, address);
  if (!access.hit() || cpu.fpr_state[insn.ft()] == fmt_unknown)
    return store_fp_register<T>(cpu, cia, insn.ft(), address);
  if constexpr (Remembers) remember_page(cpu, insn, access, address);
  store<T>(access.bytes(), static_cast<T>(cpu.fgr[insn.ft()]), Order);
  return cia + instruction_size;
}

// The chained forms of those loads and stores. What the general path would report or refuse
// leaves the chain before anything is done; an access outside the kept page finds its page as
// those of general registers do.

template <typename T, byte_order Order>
struct fp_load {
  using type = T;
  static constexpr sim_transfer transfer = sim_transfer::read;
  static bool can_chain(const sim_cpu &cpu, const instruction &) {
    return loads_fp_quietly<T>(cpu);
  }
  static void move(sim_cpu &cpu, const instruction &insn, std::uint8_t *bytes) {
    load_fp_from<T>(cpu, insn, bytes, Order);
  }
};

template <typename T, byte_order Order>
struct fp_store {
  using type = T;
  static constexpr sim_transfer transfer = sim_transfer::write;
  static bool can_chain(const sim_cpu &cpu, const instruction &insn) {
    return cpu.fpr_state[insn.ft()] != fmt_unknown;
  }
  static void move(sim_cpu &cpu, const instruction &insn, std::uint8_t *bytes) {
    store<T>(bytes, static_cast<T>(cpu.fgr[insn.ft()]), Order);
  }
};

template <typename Access>
[[gnu::noinline]] address_word fp_access_refinding(sim_cpu &cpu, const instruction &insn,
                                                   std::int64_t countdown) {
  std::uint8_t *const bytes = find_page<typename Access::type, Access::transfer>(cpu, insn);
  if (!bytes) [[unlikely]]
    return run_unchained(cpu, insn, countdown);
  Access::move(cpu, insn, bytes);
  return go_on(cpu, insn, countdown);
}

template <typename Access>
address_word fp_access_chained(sim_cpu &cpu, const instruction &insn, std::int64_t countdown) {
  if (!Access::can_chain(cpu, insn)) [[unlikely]]
    return run_unchained(cpu, insn, countdown);
  if (!is_in_remembered_run<typename Access::type>(cpu, insn)) [[unlikely]]
    return fp_access_refinding<Access>(cpu, insn, countdown);
  Access::move(cpu, insn, remembered_bytes(cpu, insn));
  return go_on(cpu, insn, countdown);
}

template <typename Access, slot_exit Exit>
[[gnu::noinline]] address_word fp_access_refinding_in_slot(sim_cpu &cpu, slot_goal goal,
                                                           std::int64_t countdown,
                                                           const instruction &insn) {
  std::uint8_t *const bytes = find_page<typename Access::type, Access::transfer>(cpu, insn);
  if (!bytes) [[unlikely]]
    return unchained_in_slot[static_cast<std::size_t>(Exit)](cpu, goal, countdown, insn);
  Access::move(cpu, insn, bytes);
  return go_on_after_slot<Exit>(cpu, countdown, goal);
}

template <typename Access, slot_exit Exit>
address_word fp_access_in_slot(sim_cpu &cpu, slot_goal goal, std::int64_t countdown,
                               const instruction &insn) {
  if (!Access::can_chain(cpu, insn)) [[unlikely]]
    return unchained_in_slot[static_cast<std::size_t>(Exit)](cpu, goal, countdown, insn);
  if (!is_in_remembered_run<typename Access::type>(cpu, insn)) [[unlikely]]
    return fp_access_refinding_in_slot<Access, Exit>(cpu, goal, countdown, insn);
  Access::move(cpu, insn, remembered_bytes(cpu, insn));
  return go_on_after_slot<Exit>(cpu, countdown, goal);
}

template <typename Access>
constexpr slot_forms_of fp_access_slot = {fp_access_in_slot<Access, slot_exit::to_address>,
                                          fp_access_in_slot<Access, slot_exit::to_entry>};

// Coprocessor 2 has no registers: what it loads is dropped, and it stores zeros.

template <typename T>
address_word load_and_drop(sim_cpu &cpu, const instruction &insn, address_word cia) {
  load_data<T>(cpu, cia, offset_address(cpu, insn));
  return cia + instruction_size;
}

template <typename T>
address_word store_zero(sim_cpu &cpu, const instruction &insn, address_word cia) {
  store_data<T>(cpu, cia, offset_address(cpu, insn), 0);
  return cia + instruction_size;
}

/// Which end of a register an unaligned access moves.
enum class side { left, right };

/// The bytes from an address to one end of the aligned word or doubleword that holds it.
struct partial_access {
  partial_access(sim_cpu &cpu, const instruction &insn, unsigned unit_size, side end) {
    constexpr unsigned last_lane = doubleword_size - 1;
    const address_word address = offset_address(cpu, insn);
    const unsigned lane =
        (address % doubleword_size) ^ (is_processor_big_endian(cpu) ? last_lane : 0);
    const unsigned lane_in_unit = lane % unit_size;

    physical = address_translation(address) ^ (is_reverse_endian(cpu) ? last_lane : 0);
    const bool runs_downwards = (end == side::left) == (cpu.memory_order == byte_order::little);
    if (runs_downwards) physical = align_down(physical, unit_size);

    size = end == side::left ? lane_in_unit + 1 : unit_size - lane_in_unit;
    image_shift = 8 * (end == side::left ? lane - lane_in_unit : lane);
    register_shift = end == side::left ? 8 * (unit_size - size) : 0;
  }

  std::uint32_t physical;
  unsigned size;
  unsigned image_shift;     ///< Where the bytes are in the lane image...
  unsigned register_shift;  ///< ...and in the register.
};

template <typename T>
address_word load_partial(sim_cpu &cpu, const instruction &insn, address_word cia, side end) {
  const partial_access access(cpu, insn, sizeof(T), end);
  const unsigned_word bytes =
      load_memory(cpu, cia, access.physical, access.size) >> access.image_shift;
  const unsigned_word mask = low_bits_mask(8 * access.size) << access.register_shift;
  unsigned_word &target = cpu.registers[insn.rt()];
  target = static_cast<T>((target & ~mask) | bytes << access.register_shift);
  return cia + instruction_size;
}

template <typename T>
address_word store_partial(sim_cpu &cpu, const instruction &insn, address_word cia, side end) {
  const partial_access access(cpu, insn, sizeof(T), end);
  const unsigned_word bytes = cpu.registers[insn.rt()] >> access.register_shift;
  store_memory(cpu, cia, access.physical, access.size, bytes << access.image_shift);
  return cia + instruction_size;
}

struct byte_order_variants {
  semantic_fn *semantic;
  semantic_fn *big;
  semantic_fn *little;
  semantic_fn *remembering_big;
  semantic_fn *remembering_little;
  chained_fn *chained_big;
  chained_fn *chained_little;
  slot_forms_of in_slot_big;
  slot_forms_of in_slot_little;
  /// What the order that is not the host's takes where the host swaps bytes in an access.
  chained_fn *chained_swapping = nullptr;
  slot_forms_of in_slot_swapping = {};
};

constexpr byte_order swapped_order =
    host_byte_order == byte_order::big ? byte_order::little : byte_order::big;

template <typename T>
constexpr byte_order_variants load_variants(semantic_fn *semantic) {
  return {semantic,
          load_register_in<T, byte_order::big>,
          load_register_in<T, byte_order::little>,
          load_register_remembering<T, byte_order::big>,
          load_register_remembering<T, byte_order::little>,
          plain_load_chained<T, byte_order::big>,
          plain_load_chained<T, byte_order::little>,
          load_in_slot<T, byte_order::big>,
          load_in_slot<T, byte_order::little>,
          swapping_load_chained<T, swapped_order>,
          swapping_load_slot<T, swapped_order>};
}

template <typename T>
constexpr byte_order_variants store_variants(semantic_fn *semantic) {
  return {semantic,
          store_register_in<T, byte_order::big>,
          store_register_in<T, byte_order::little>,
          store_register_remembering<T, byte_order::big>,
          store_register_remembering<T, byte_order::little>,
          plain_store_chained<T, byte_order::big>,
          plain_store_chained<T, byte_order::little>,
          store_in_slot<T, byte_order::big>,
          store_in_slot<T, byte_order::little>,
          swapping_store_chained<T, swapped_order>,
          swapping_store_slot<T, swapped_order>};
}

template <typename T>
constexpr byte_order_variants fp_load_variants(semantic_fn *semantic) {
  return {semantic,
          load_fp_in<T, byte_order::big, false>,
          load_fp_in<T, byte_order::little, false>,
          load_fp_in<T, byte_order::big, true>,
          load_fp_in<T, byte_order::little, true>,
          fp_access_chained<fp_load<T, byte_order::big>>,
          fp_access_chained<fp_load<T, byte_order::little>>,
          fp_access_slot<fp_load<T, byte_order::big>>,
          fp_access_slot<fp_load<T, byte_order::little>>};
}

template <typename T>
constexpr byte_order_variants fp_store_variants(semantic_fn *semantic) {
  return {semantic,
          store_fp_in<T, byte_order::big, false>,
          store_fp_in<T, byte_order::little, false>,
          store_fp_in<T, byte_order::big, true>,
          store_fp_in<T, byte_order::little, true>,
          fp_access_chained<fp_store<T, byte_order::big>>,
          fp_access_chained<fp_store<T, byte_order::little>>,
          fp_access_slot<fp_store<T, byte_order::big>>,
          fp_access_slot<fp_store<T, byte_order::little>>};
}

constexpr byte_order_variants ordered_accesses[] = {
    load_variants<std::int8_t>(semantic_LB),
    load_variants<std::uint8_t>(semantic_LBU),
    load_variants<std::int16_t>(semantic_LH),
    load_variants<std::uint16_t>(semantic_LHU),
    load_variants<std::int32_t>(semantic_LW),
    load_variants<std::uint32_t>(semantic_LWU),
    load_variants<std::uint64_t>(semantic_LD),
    store_variants<std::uint8_t>(semantic_SB),
    store_variants<std::uint16_t>(semantic_SH),
    store_variants<std::uint32_t>(semantic_SW),
    store_variants<std::uint64_t>(semantic_SD),
    fp_load_variants<std::uint32_t>(semantic_LWC1),
    fp_load_variants<std::uint64_t>(semantic_LDC1),
    fp_store_variants<std::uint32_t>(semantic_SWC1),
    fp_store_variants<std::uint64_t>(semantic_SDC1),
};

}  // namespace

semantic_fn *for_byte_order(semantic_fn *semantic, byte_order order) {
  for (const byte_order_variants &each : ordered_accesses) {
    if (each.semantic == semantic) return order == byte_order::big ? each.big : each.little;
  }
  return semantic;
}

semantic_fn *remembering_form(semantic_fn *semantic) {
  for (const byte_order_variants &each : ordered_accesses) {
    if (each.big == semantic) return each.remembering_big;
    if (each.little == semantic) return each.remembering_little;
  }
  return semantic;
}

chained_fn *chained_access(semantic_fn *entry_form) {
  for (const byte_order_variants &each : ordered_accesses) {
    if (each.chained_swapping && host_swaps_in_access() &&
        entry_form ==
            (swapped_order == byte_order::big ? each.remembering_big : each.remembering_little))
      return each.chained_swapping;
    if (each.remembering_big == entry_form) return each.chained_big;
    if (each.remembering_little == entry_form) return each.chained_little;
  }
  return nullptr;
}

slot_forms_of access_in_slot(semantic_fn *entry_form) {
  for (const byte_order_variants &each : ordered_accesses) {
    if (each.chained_swapping && host_swaps_in_access() &&
        entry_form ==
            (swapped_order == byte_order::big ? each.remembering_big : each.remembering_little))
      return each.in_slot_swapping;
    if (each.remembering_big == entry_form) return each.in_slot_big;
    if (each.remembering_little == entry_form) return each.in_slot_little;
  }
  return {};
}

SEMANTIC(LB) { return load_register<std::int8_t>(cpu, insn, cia); }
SEMANTIC(LBU) { return load_register<std::uint8_t>(cpu, insn, cia); }
SEMANTIC(LH) { return load_register<std::int16_t>(cpu, insn, cia); }
SEMANTIC(LHU) { return load_register<std::uint16_t>(cpu, insn, cia); }
SEMANTIC(LW) { return load_register<std::int32_t>(cpu, insn, cia); }
SEMANTIC(LWU) { return load_register<std::uint32_t>(cpu, insn, cia); }
SEMANTIC(LD) { return load_register<std::uint64_t>(cpu, insn, cia); }

SEMANTIC(SB) { return store_register<std::uint8_t>(cpu, insn, cia); }
SEMANTIC(SH) { return store_register<std::uint16_t>(cpu, insn, cia); }
SEMANTIC(SW) { return store_register<std::uint32_t>(cpu, insn, cia); }
SEMANTIC(SD) { return store_register<std::uint64_t>(cpu, insn, cia); }

SEMANTIC(LL) { return load_linked<std::int32_t>(cpu, insn, cia); }
SEMANTIC(LLD) { return load_linked<std::uint64_t>(cpu, insn, cia); }
SEMANTIC(SC) { return store_conditional<std::uint32_t>(cpu, insn, cia); }
SEMANTIC(SCD) { return store_conditional<std::uint64_t>(cpu, insn, cia); }

SEMANTIC(LWL) { return load_partial<std::int32_t>(cpu, insn, cia, side::left); }
SEMANTIC(LDL) { return load_partial<std::int64_t>(cpu, insn, cia, side::left); }
SEMANTIC(LWR) { return load_partial<std::int32_t>(cpu, insn, cia, side::right); }
SEMANTIC(LDR) { return load_partial<std::int64_t>(cpu, insn, cia, side::right); }
SEMANTIC(SWL) { return store_partial<std::int32_t>(cpu, insn, cia, side::left); }
SEMANTIC(SDL) { return store_partial<std::int64_t>(cpu, insn, cia, side::left); }
SEMANTIC(SWR) { return store_partial<std::int32_t>(cpu, insn, cia, side::right); }
SEMANTIC(SDR) { return store_partial<std::int64_t>(cpu, insn, cia, side::right); }

SEMANTIC(LWC1) {
  return load_fp_register<std::uint32_t>(cpu, cia, insn.ft(), offset_address(cpu, insn));
}
SEMANTIC(LDC1) {
  return load_fp_register<std::uint64_t>(cpu, cia, insn.ft(), offset_address(cpu, insn));
}
SEMANTIC(LWXC1) {
  return load_fp_register<std::uint32_t>(cpu, cia, insn.fd(), indexed_address(cpu, insn));
}
SEMANTIC(LDXC1) {
  return load_fp_register<std::uint64_t>(cpu, cia, insn.fd(), indexed_address(cpu, insn));
}
SEMANTIC(SWC1) {
  return store_fp_register<std::uint32_t>(cpu, cia, insn.ft(), offset_address(cpu, insn));
}
SEMANTIC(SDC1) {
  return store_fp_register<std::uint64_t>(cpu, cia, insn.ft(), offset_address(cpu, insn));
}
SEMANTIC(SWXC1) {
  return store_fp_register<std::uint32_t>(cpu, cia, insn.fs(), indexed_address(cpu, insn));
}
SEMANTIC(SDXC1) {
  return store_fp_register<std::uint64_t>(cpu, cia, insn.fs(), indexed_address(cpu, insn));
}

SEMANTIC(LWCz) { return load_and_drop<std::uint32_t>(cpu, insn, cia); }
SEMANTIC(LDCz) { return load_and_drop<std::uint64_t>(cpu, insn, cia); }
SEMANTIC(SWCz) { return store_zero<std::uint32_t>(cpu, insn, cia); }
SEMANTIC(SDCz) { return store_zero<std::uint64_t>(cpu, insn, cia); }

}  // namespace mips_sim
