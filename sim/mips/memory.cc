/*
 * Serves the loads, stores and instruction fetches that miss the inline page cache, and keeps that
 * cache in step with the decoded instructions. A missed data access is checked for alignment,
 * turned into a physical address and a lane shift, offered to the cache page by page, and then
 * moved either through host bytes or through the simulator core. Fetches try to make their page
 * the current page of code first, and use the same load path when that fails. Pages holding
 * decoded instructions lose their write tag, so stores to them miss and end in code_written. The
 * shared state is cpu.pages and cpu.decoded, which must change together.
 */
#include "sim/mips/memory.h"

#include <bit>

#include "sim/mips/decoder.h"
#include "sim/mips/exceptions.h"

namespace mips_sim {
namespace {

/// Takes direct write access away from every page that shares host bytes with a new page of code.
void protect_code(page_cache &pages, const std::uint8_t *code) {
  // Decoded entries keep page tags of their own, so changing write_addresses alone would leave
  // those standing.
  pages.forget_pages();
  const auto first = reinterpret_cast<std::uintptr_t>(code);
  for (std::size_t index = 0; index < page_cache::nr_entries; ++index) {
    const auto bytes = reinterpret_cast<std::uintptr_t>(pages.bytes[index]);
    // Compares host addresses, not physical ones, because two physical pages can map to the same
    // bytes. Both ranges are half open: a page that begins exactly page_size after the code does
    // not overlap it.
    if (bytes < first + page_cache::page_size && first < bytes + page_cache::page_size)
      pages.write_addresses[index] = page_cache::no_page;
  }
}

/// How far to the left an access lies in its lane image.
unsigned image_shift(sim_cpu &cpu, const char *direction, std::uint32_t physical, unsigned size) {
  const unsigned offset = physical % doubleword_size;
  if (offset + size > doubleword_size) {
    sim_io_error(
        &cpu.sd,
        "%s AccessLength of %d would extend over %d bit aligned boundary for physical address 0x%08x\n",
        direction, size - 1, 8 * doubleword_size, physical);
  }
  // In big-endian memory the lowest address holds the top byte, so the shift counts from the other
  // end. Two bytes at offset 2 give 8 * (8 - 2 - 2) = 32, against 16 in little-endian memory.
  return 8 * (cpu.memory_order == byte_order::big ? doubleword_size - offset - size : offset);
}

/// Where a naturally aligned access goes, and where the processor expects it in the lane image.
struct aligned_lanes {
  aligned_lanes(sim_cpu &cpu, address_word address, unsigned size) {
    // For a power-of-two size and an aligned address, XOR with this mask mirrors the offset within
    // the doubleword. With size 2 the mask is 6, so offset 2 becomes 4, which is also 8 - 2 - 2.
    const unsigned lane_mask = doubleword_size - size;
    physical = address_translation(address) ^ (is_reverse_endian(cpu) ? lane_mask : 0);
    shift = 8 * ((address % doubleword_size) ^ (is_processor_big_endian(cpu) ? lane_mask : 0));
  }

  // The mirrored address in reverse-endian mode, otherwise just the translated one.
  std::uint32_t physical;
  // Follows the processor's byte order, while image_shift follows the memory's. The two agree
  // because physical is mirrored exactly when those orders differ.
  unsigned shift;
};

// Needs a naturally aligned address, which callers check first. The page is cached before the
// load, so that load_memory can already hit it.
unsigned_word load_aligned(sim_cpu &cpu, address_word cia, address_word address, unsigned size) {
  const aligned_lanes lanes(cpu, address, size);
  cache_page(cpu, lanes.physical);
  return load_memory(cpu, cia, lanes.physical, size) >> lanes.shift;
}

unsigned_word fetch_aligned(sim_cpu &cpu, address_word address, unsigned size) {
  if (address % size != 0) signal_exception(cpu, address, InstructionFetch);
  return load_aligned(cpu, address, address, size);
}

}  // namespace

void cache_page(sim_cpu &cpu, std::uint32_t physical) {
  const std::uint32_t page = physical & ~(page_cache::page_size - 1);
  // Each page has a single slot, so a page that maps to the same index replaces the one held
  // there.
  if (!cpu.pages.enabled || cpu.pages.addresses[page_cache::index_of(page)] == page) return;
  const mutable_byte_span readable = sim_core_find_run(cpu.sd.core, read_map, page);
  if (readable.size() < page_cache::page_size) return;
  const mutable_byte_span writable = sim_core_find_run(cpu.sd.core, write_map, page);
  // One host pointer per slot serves reads and writes, so a page whose two maps lead to different
  // bytes stays uncached.
  if (writable.size() >= page_cache::page_size && writable.data() == readable.data()) {
    const std::size_t index = page_cache::index_of(page);
    cpu.pages.forget_pages();
    cpu.pages.addresses[index] = page;
    cpu.pages.bytes[index] = readable.data();
    const bool holds_code = cpu.decoded.overlaps(readable.data(), page_cache::page_size);
    // Without a write tag, stores miss the inline path and reach code_written, which keeps the
    // decoded entries from going stale.
    cpu.pages.write_addresses[index] = holds_code ? page_cache::no_page : page;
    cpu.pages.code_entries[index] = holds_code ? cpu.decoded.find(readable.data()) : nullptr;
  }
}

void page_cache::forget_pages() {
  for (decoded_insn *entry : remembering) {
    entry->page_key = no_page;
    entry->page_mask = decoded_insn::forgotten_mask;
  }
  remembering.clear();
}

void refresh_page_cache(sim_cpu &cpu) {
  page_cache &pages = cpu.pages;
  // A hit bypasses the sim_core calls, so tracing or profiling the core turns the cache off.
  // Reverse-endian mode does too, because the inline hits use the address without mirroring it.
  const bool enabled = !cpu.trace.flags[TRACE_CORE_IDX] && !cpu.profile.flags[PROFILE_CORE_IDX] &&
                       !is_reverse_endian(cpu);
  const bool is_new_memory =
      pages.generation != cpu.sd.core.generation || pages.order != cpu.memory_order;
  if (pages.enabled && (!enabled || is_new_memory)) pages.clear();
  if (is_new_memory) {
    // Left in the list, these pointers would have forget_pages write to entries that are gone.
    pages.remembering.clear();  // the entries go with their pages
    cpu.decoded.clear();
  }
  pages.enabled = enabled;
  pages.generation = cpu.sd.core.generation;
  pages.order = cpu.memory_order;
  // With no current page of code, the next ifetch32 takes the slow route, where the pending writes
  // are ticked.
  if (has_pending_writes(cpu.pending)) pages.code_address = page_cache::no_page;
}

unsigned_word load_memory(sim_cpu &cpu, address_word cia, std::uint32_t physical, unsigned size) {
  const unsigned shift = image_shift(cpu, "LOAD", physical, size);
  // Looks up the whole enclosing doubleword, whose bytes then already stand in their lanes; the
  // mask removes the neighbours.
  if (const cached_access<std::uint64_t, sim_transfer::read> doubleword(
          cpu, align_down(physical, doubleword_size));
      doubleword.hit()) {
    return load<std::uint64_t>(doubleword.bytes(), cpu.memory_order) &
           (low_bits_mask(8 * size) << shift);
  }
  const sim_core_access access{cia, read_map, physical, size};
  // Sizes 3, 5, 6 and 7 come from partial-word accesses and need the misaligned call.
  const sim_core_value value = std::has_single_bit(size) ? sim_core_read_aligned(cpu, access)
                                                         : sim_core_read_misaligned(cpu, access);
  return static_cast<unsigned_word>(value) << shift;
}

void store_memory(sim_cpu &cpu, address_word cia, std::uint32_t physical, unsigned size,
                  unsigned_word image) {
  const unsigned_word value = image >> image_shift(cpu, "STORE", physical, size);
  // Looking up one byte is enough, since the access stays within one doubleword and so within one
  // page.
  if (const cached_access<std::uint8_t, sim_transfer::write> first_byte(cpu, physical);
      first_byte.hit()) {
    return store_unsigned({first_byte.bytes(), size}, value, cpu.memory_order);
  }
  // Bytes that can be read directly but not written hold decoded instructions.
  if (const cached_access<std::uint8_t, sim_transfer::read> first_byte(cpu, physical);
      first_byte.hit()) {
    store_unsigned({first_byte.bytes(), size}, value, cpu.memory_order);
    return code_written(cpu, physical, size, first_byte.bytes());
  }
  const sim_core_access access{cia, write_map, physical, size};
  if (std::has_single_bit(size)) {
    sim_core_write_aligned(cpu, access, value);
  } else {
    sim_core_write_misaligned(cpu, access, value);
  }
}

void code_written(sim_cpu &cpu, std::uint32_t physical, unsigned size, const std::uint8_t *bytes) {
  // Null when no entries are recorded for this slot. Then, or when decoded pages overlap, the
  // entries are found by host address instead; otherwise the offset within the page selects them
  // directly.
  decoded_insn *entries = cpu.pages.code_entries[page_cache::index_of(physical)];
  if (!entries || cpu.decoded.has_overlapping_pages())
    return cpu.decoded.bytes_written(bytes, size);
  decoded_pages::bytes_written(entries, physical % page_cache::page_size, size);
}

void check_alignment(sim_cpu &cpu, address_word cia, address_word address, unsigned size,
                     sim_transfer transfer) {
  if (address % size != 0) {
    cpu.core_signal({{cia, read_map, address, size}, transfer, sim_core_signals::unaligned});
  }
}

unsigned_word load_uncached(sim_cpu &cpu, address_word cia, address_word address, unsigned size) {
  // Must come first, as the mirroring in aligned_lanes holds only for aligned addresses.
  check_alignment(cpu, cia, address, size, sim_transfer::read);
  return load_aligned(cpu, cia, address, size);
}

void store_uncached(sim_cpu &cpu, address_word cia, address_word address, unsigned size,
                    unsigned_word value) {
  check_alignment(cpu, cia, address, size, sim_transfer::write);
  const aligned_lanes lanes(cpu, address, size);
  cache_page(cpu, lanes.physical);
  // Shifts the value into its lanes; store_memory shifts it back by the amount for the physical
  // address.
  store_memory(cpu, cia, lanes.physical, size, value << lanes.shift);
}

// The cast to T decides the extension: a loaded byte 0x80 becomes 0xffffffffffffff80 for
// std::int8_t and stays 0x80 for std::uint8_t. The base register is read before rt is written, so
// both may be the same register.
template <typename T>
address_word load_register_missed(sim_cpu &cpu, const instruction &insn, address_word cia) {
  cpu.registers[insn.rt()] =
      static_cast<T>(load_uncached(cpu, cia, offset_address(cpu, insn), sizeof(T)));
  return cia + instruction_size;
}

template <typename T>
address_word store_register_missed(sim_cpu &cpu, const instruction &insn, address_word cia) {
  const address_word address = offset_address(cpu, insn);
  const unsigned_word value = cpu.registers[insn.rt()];
  // A misaligned address misses here as well and goes on to store_uncached, which raises the
  // address error.
  if (!store_to_code<T>(cpu, address, static_cast<T>(value)))
    store_uncached(cpu, cia, address, sizeof(T), value);
  return cia + instruction_size;
}

// The header only declares these templates, so each T used elsewhere has to be instantiated here.
// Stores need no signed types, because the bytes written are the same.
template address_word load_register_missed<std::int8_t>(sim_cpu &, const instruction &,
                                                        address_word);
template address_word load_register_missed<std::uint8_t>(sim_cpu &, const instruction &,
                                                         address_word);
template address_word load_register_missed<std::int16_t>(sim_cpu &, const instruction &,
                                                         address_word);
template address_word load_register_missed<std::uint16_t>(sim_cpu &, const instruction &,
                                                          address_word);
template address_word load_register_missed<std::int32_t>(sim_cpu &, const instruction &,
                                                         address_word);
template address_word load_register_missed<std::uint32_t>(sim_cpu &, const instruction &,
                                                          address_word);
template address_word load_register_missed<std::uint64_t>(sim_cpu &, const instruction &,
                                                          address_word);
template address_word store_register_missed<std::uint8_t>(sim_cpu &, const instruction &,
                                                          address_word);
template address_word store_register_missed<std::uint16_t>(sim_cpu &, const instruction &,
                                                           address_word);
template address_word store_register_missed<std::uint32_t>(sim_cpu &, const instruction &,
                                                           address_word);
template address_word store_register_missed<std::uint64_t>(sim_cpu &, const instruction &,
                                                           address_word);

bool enter_code_page(sim_cpu &cpu, address_word address) {
  if (address % instruction_size != 0 || has_pending_writes(cpu.pending)) return false;
  const std::uint32_t physical = address_translation(address);
  const std::size_t index = page_cache::index_of(physical);
  // The second look-up tells whether cache_page succeeded, as it returns nothing.
  if (!cached_access<std::uint32_t, sim_transfer::read>(cpu, address).hit()) {
    cache_page(cpu, physical);
    if (!cached_access<std::uint32_t, sim_transfer::read>(cpu, address).hit()) return false;
  }
  const address_word page = align_down(address, page_cache::page_size);
  const std::uint8_t *host = cpu.pages.bytes[index];
  const decoded_page_entries entries = cpu.decoded.entries_at(host);
  // Entries are about to be filled from these bytes, so a write tag left on them would let stores
  // change the code unnoticed.
  if (entries.is_new) protect_code(cpu.pages, host);
  cpu.pages.code_entries[index] = entries.first;
  cpu.pages.code_address = page;
  // Adding this to an address in the page gives its host address: for page 0x1000 at host 0x7000
  // it is 0x6000, and 0x1010 leads to 0x7010.
  cpu.pages.code_offset = reinterpret_cast<std::uintptr_t>(host) - page;
  // The same idea for entries: address * decoded_scale plus this offset gives the entry, so page +
  // 4 lies 4 * decoded_scale bytes after the first.
  cpu.pages.decoded_offset = reinterpret_cast<std::uintptr_t>(entries.first) - page * decoded_scale;
  cpu.pages.decoded_page = reinterpret_cast<std::uintptr_t>(entries.first);
  return true;
}

instruction fetch_uncached(sim_cpu &cpu, address_word address) {
  const instruction insn{low32(fetch_aligned(cpu, address, instruction_size))};
  if (has_pending_writes(cpu.pending)) [[unlikely]] {
    // A page entered before the writes were queued would let later fetches skip the tick.
    cpu.pages.code_address = page_cache::no_page;
    pending_tick(cpu, address);
  }
  return insn;
}

// Misaligned addresses also arrive here, since page_tag keeps their low bits. enter_code_page
// refuses them and fetch_aligned signals the exception.
instruction fetch_from_new_page(sim_cpu &cpu, address_word address) {
  if (!enter_code_page(cpu, address)) return fetch_uncached(cpu, address);
  return {load<std::uint32_t>(
      reinterpret_cast<const std::uint8_t *>(address + cpu.pages.code_offset), cpu.memory_order)};
}

// Does not consult code_address, though load_memory can still hit the page cache.
std::uint16_t ifetch16(sim_cpu &cpu, address_word address) {
  return static_cast<std::uint16_t>(fetch_aligned(cpu, address, sizeof(std::uint16_t)));
}

}  // namespace mips_sim
