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
[[gnu::cold]] unsigned_word fetch_uncached(sim_cpu &cpu, address_word address, unsigned size);

/// A look-up of a naturally aligned `T`. A misaligned address misses too.
template <typename T>
class cached_access {
public:
  cached_access(sim_cpu &cpu, address_word address)
      : physical_(address_translation(address)), page_(cpu.pages.entry_for(physical_)) {}

  bool hit() const {
    return (physical_ & (~(page_cache::page_size - 1) | (sizeof(T) - 1))) == page_.address;
  }
  std::uint8_t *bytes() const { return page_.bytes + physical_ % page_cache::page_size; }

private:
  std::uint32_t physical_;
  const page_cache::entry &page_;
};

template <typename T>
T load_data(sim_cpu &cpu, address_word cia, address_word address) {
  const cached_access<T> access(cpu, address);
  if (access.hit()) return load<T>(access.bytes(), cpu.memory_order);
  return static_cast<T>(load_uncached(cpu, cia, address, sizeof(T)));
}

template <typename T>
void store_data(sim_cpu &cpu, address_word cia, address_word address, unsigned_word value) {
  const cached_access<T> access(cpu, address);
  if (access.hit()) return store<T>(access.bytes(), static_cast<T>(value), cpu.memory_order);
  store_uncached(cpu, cia, address, sizeof(T), value);
}

/// `order` is the processor's `memory_order`, for callers that know it at compile time.
inline instruction ifetch32(sim_cpu &cpu, address_word address, byte_order order) {
  const cached_access<std::uint32_t> access(cpu, address);
  if (access.hit()) return {load<std::uint32_t>(access.bytes(), order)};
  return {low32(fetch_uncached(cpu, address, instruction_size))};
}

inline std::uint16_t ifetch16(sim_cpu &cpu, address_word address) {
  return static_cast<std::uint16_t>(fetch_uncached(cpu, address, sizeof(std::uint16_t)));
}

}  // namespace mips_sim
