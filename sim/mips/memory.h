// The processor's accesses to memory.
//
// The common case is inline and hits the page cache. The general path treats memory as aligned
// doublewords: the bytes of an access travel in a "lane image", a 64-bit value that holds each at
// the bit position which its address has within the doubleword.
#pragma once

#include "sim/mips/cpu.h"

namespace mips_sim {

constexpr unsigned doubleword_size = 8;

constexpr std::uint32_t address_translation(address_word address) { return low32(address); }

/// In user mode a program can ask to see memory in the other byte order.
inline bool is_reverse_endian(sim_cpu &cpu) {
  return (cpu.status() & (status_RE | status_KSU_mask)) == (status_RE | status_KSU_user);
}

inline bool is_processor_big_endian(sim_cpu &cpu) {
  return (cpu.memory_order == byte_order::big) != is_reverse_endian(cpu);
}

/// Must follow every change of the memory maps, the trace and profile flags, or Status.
void refresh_page_cache(sim_cpu &cpu);

/// Caches the page of `physical` when all of it is one run of host bytes, for reading and writing
/// alike, though not for writing while those bytes hold decoded instructions. Caching a page makes
/// every decoded entry forget the page it keeps.
void cache_page(sim_cpu &cpu, std::uint32_t physical);

/// Move 1 to 8 bytes that lie within one doubleword, as a lane image.
unsigned_word load_memory(sim_cpu &cpu, address_word cia, std::uint32_t physical, unsigned size);
void store_memory(sim_cpu &cpu, address_word cia, std::uint32_t physical, unsigned size,
                  unsigned_word image);

/// Raises an address error unless `address` is a multiple of `size`.
void check_alignment(sim_cpu &cpu, address_word cia, address_word address, unsigned size,
                     sim_transfer transfer);

// The general paths of the inline functions below.
[[gnu::cold]] unsigned_word load_uncached(sim_cpu &cpu, address_word cia, address_word address,
                                          unsigned size);
[[gnu::cold]] void store_uncached(sim_cpu &cpu, address_word cia, address_word address,
                                  unsigned size, unsigned_word value);
/// Makes `address` the page of code, which the page cache must then hold; false if it cannot. While
/// the ring of delayed writes holds any, no page is, so that every fetch takes the general path.
bool enter_code_page(sim_cpu &cpu, address_word address);
/// The general path, which also drains the ring of delayed writes after the fetch.
[[gnu::cold]] instruction fetch_uncached(sim_cpu &cpu, address_word address);
instruction fetch_from_new_page(sim_cpu &cpu, address_word address);

/// The address without the bits that select a naturally aligned `T` within its page. It equals the
/// page's address unless it is misaligned.
template <typename T, typename Address>
constexpr Address page_tag(Address address) {
  return address & ~Address{page_cache::page_size - sizeof(T)};
}

/// A look-up of a `T` in the page cache. A misaligned address misses.
template <typename T, sim_transfer Transfer>
class cached_access {
public:
  cached_access(const sim_cpu &cpu, address_word address)
      : pages_(cpu.pages), physical_(address_translation(address)),
        index_(page_cache::index_of(physical_)) {}

  bool hit() const {
    const auto &tags = Transfer == sim_transfer::read ? pages_.addresses : pages_.write_addresses;
    return page_tag<T>(physical_) == tags[index_];
  }
  std::uint8_t *bytes() const { return pages_.bytes[index_] + physical_ % page_cache::page_size; }

private:
  const page_cache &pages_;
  std::uint32_t physical_;
  std::size_t index_;
};

template <typename T>
T load_data(sim_cpu &cpu, address_word cia, address_word address) {
  const cached_access<T, sim_transfer::read> access(cpu, address);
  if (access.hit()) return load<T>(access.bytes(), cpu.memory_order);
  return static_cast<T>(load_uncached(cpu, cia, address, sizeof(T)));
}

inline address_word offset_address(sim_cpu &cpu, const instruction &insn) {
  return cpu.registers[insn.rs()] + insn.signed_immediate();
}

// What a load or store of a general register does when the page cache misses; a signed `T` is
// sign-extended. They are apart from the instructions, so that the compiler keeps the arguments of
// a hit where the call of a miss expects them, and a hit needs no stack frame.
template <typename T>
[[gnu::cold]] address_word load_register_missed(sim_cpu &cpu, const instruction &insn,
                                                address_word cia);
template <typename T>
[[gnu::cold]] address_word store_register_missed(sim_cpu &cpu, const instruction &insn,
                                                 address_word cia);

/// Tells the decoded instructions that `size` bytes at `physical`, which the page cache holds for
/// reading at `bytes`, have been written.
void code_written(sim_cpu &cpu, std::uint32_t physical, unsigned size, const std::uint8_t *bytes);

/// After a miss of the page cache's tags for stores: stores `value` if the bytes can be read
/// directly, which they then can because they hold decoded instructions.
template <typename T>
bool store_to_code(sim_cpu &cpu, address_word address, T value) {
  const cached_access<T, sim_transfer::read> access(cpu, address);
  if (!access.hit()) return false;
  store<T>(access.bytes(), value, cpu.memory_order);
  code_written(cpu, address_translation(address), sizeof(T), access.bytes());
  return true;
}

template <typename T>
void store_data(sim_cpu &cpu, address_word cia, address_word address, unsigned_word value) {
  const cached_access<T, sim_transfer::write> access(cpu, address);
  if (access.hit()) return store<T>(access.bytes(), static_cast<T>(value), cpu.memory_order);
  store_uncached(cpu, cia, address, sizeof(T), value);
}

/// `order` is the processor's `memory_order`, for callers that know it at compile time.
inline instruction ifetch32(sim_cpu &cpu, address_word address, byte_order order) {
  if (page_tag<std::uint32_t>(address) != cpu.pages.code_address) [[unlikely]] {
    return fetch_from_new_page(cpu, address);
  }
  return {load<std::uint32_t>(
      reinterpret_cast<const std::uint8_t *>(address + cpu.pages.code_offset), order)};
}

std::uint16_t ifetch16(sim_cpu &cpu, address_word address);

}  // namespace mips_sim
