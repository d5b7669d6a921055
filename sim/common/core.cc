/*
 * Maps target addresses to host buffers and carries out the simulated program's memory accesses.
 * Attaching puts a mapping into the sorted list of each selected map, and lookups rely on that
 * order to find the mapping that wins. Data moves in runs, stretches of consecutive host bytes,
 * which end where a mapping ends, is hidden or repeats its buffer. Buffer transfers copy runs
 * directly and answer a short count at a gap, while processor accesses go through core_transfer,
 * which adds byte order, counting, tracing and signals. Every change to the maps also advances
 * `generation`.
 */
#include "sim/common/core.h"

#include <algorithm>
#include <bit>

#include "sim/common/state.h"

namespace {

constexpr std::uint32_t min_modulo = 8;
// Indexed by sim_core_map_nr, so the order has to match that enumeration.
constexpr const char *map_names[] = {"read", "write", "exec", "io"};

void attach_to_map(sim_state &sd, std::vector<sim_core_mapping> &map,
                   const sim_core_mapping &added) {
  // Finds the place that keeps the list sorted by level, then address. Mappings of one level are
  // disjoint, so the first one that ends at or after the new base is the only one that needs the
  // overlap test.
  const auto next = std::ranges::find_if(map, [&](const sim_core_mapping &each) {
    return each.level > added.level || (each.level == added.level && each.bound >= added.base);
  });
  if (next != map.end() && next->level == added.level && next->base <= added.bound) {
    sim_io_error(&sd, "memory map %d:0x%lx..0x%lx (%ld bytes) overlaps %d:0x%lx..0x%lx (%ld bytes)",
                 added.space, added.base, added.bound, added.nr_bytes, next->space, next->base,
                 next->bound, next->nr_bytes);
  }
  map.insert(next, added);
}

/// The bytes of a mapping from `address` to `last`, or to where the buffer repeats.
mutable_byte_span run_within(const sim_core_mapping &mapping, std::uint64_t address,
                             std::uint64_t last) {
  // With mask 0xff and base 0x1000, address 0x12f8 gives offset 0xf8. Up to last = 0x1305 there
  // are 14 bytes, but only 8 remain before the buffer repeats, so the run has 8 and the caller
  // asks again for the rest.
  const std::uint64_t offset = (address - mapping.base) & mapping.mask;
  return {mapping.buffer + offset, std::min(last - address, mapping.mask - offset) + 1};
}

void notify_write(const sim_core &core, byte_span written) {
  if (core.write_observer) core.write_observer->bytes_written(written.data(), written.size());
}

/// Calls `copy(run, done)` for each run of host bytes behind the range; answers their total size.
template <typename Copy>
std::size_t for_each_run(const sim_core &core, sim_core_map_nr map, std::uint64_t address,
                         std::size_t size, Copy copy) {
  std::size_t done = 0;
  while (done < size) {
    // Looked up afresh for each run, as the next address may belong to another mapping. At a gap
    // the loop stops, and the runs already copied stay copied.
    const mutable_byte_span run = sim_core_find_run(core, map, address + done);
    if (run.empty()) break;
    const std::size_t count = std::min(run.size(), size - done);
    copy(run.first(count), done);
    done += count;
  }
  return done;
}

/// One access of a processor, with its bytes in the order they have in memory.
class core_transfer {
public:
  core_transfer(sim_cpu_base &cpu, const sim_core_access &access, sim_transfer direction)
      : cpu_(cpu), access_(access), direction_(direction) {}

  /// The access must lie wholly inside one mapping.
  sim_core_value aligned(sim_core_value value) {
    SIM_ASSERT(&cpu_.sd, is_aligned());
    const auto &map = cpu_.sd.core.maps[access_.map];
    const std::uint64_t last = access_.address + access_.nr_bytes - 1;
    // Takes the first mapping, in order of level, that holds both ends of the access; one that
    // holds only a part is passed over.
    const auto mapping = std::ranges::find_if(map, [&](const sim_core_mapping &each) {
      return each.base <= access_.address && last <= each.bound;
    });
    // Raised before any byte has moved. `fail` does not return, so the iterator is valid below.
    if (mapping == map.end()) fail(sim_core_signals::unmapped);

    encode(value);
    // One mapping can still need several runs: 16 bytes in a buffer that repeats every 8 take two.
    for (unsigned done = 0; done < access_.nr_bytes;) {
      const mutable_byte_span run = run_within(*mapping, access_.address + done, last);
      exchange(run, done);
      done += run.size();
    }
    return finish(is_read() ? 192 : 321);
  }

  // The path also decides the signal: an unmapped address is reported as unmapped when aligned,
  // but as unaligned when not.
  sim_core_value unaligned(sim_core_value value) {
    return is_aligned() ? aligned(value) : by_bytes(value, is_read() ? 229 : 358);
  }

  // Skips the alignment test, whose mask means something only for sizes that are powers of two.
  sim_core_value misaligned(sim_core_value value) { return by_bytes(value, is_read() ? 268 : 399); }

private:
  bool is_read() const { return direction_ == sim_transfer::read; }
  bool is_aligned() const { return (access_.address & (access_.nr_bytes - 1)) == 0; }

  /// The byte of the value that has this significance.
  std::uint8_t &byte(unsigned significance) {
    const bool is_big = cpu_.sd.config.target_order == byte_order::big;
    // For 4 bytes in big-endian order, significance 0 is at index 3 and significance 3 at index 0.
    return bytes_[is_big ? access_.nr_bytes - 1 - significance : significance];
  }

  void encode(sim_core_value value) {
    if (is_read()) return;
    // Bits of the value above the access size are dropped.
    for (unsigned i = 0; i < access_.nr_bytes; ++i, value >>= 8) {
      byte(i) = static_cast<std::uint8_t>(value);
    }
  }

  void exchange(mutable_byte_span run, std::size_t position) {
    if (is_read()) {
      std::ranges::copy(run, bytes_.begin() + position);
    } else {
      std::copy_n(bytes_.begin() + position, run.size(), run.begin());
      // Comes after the copy, so that the observer finds the new bytes in place.
      notify_write(cpu_.sd.core, run);
    }
  }

  sim_core_value by_bytes(sim_core_value value, int trace_location) {
    encode(value);
    const std::size_t moved =
        for_each_run(cpu_.sd.core, access_.map, access_.address, access_.nr_bytes,
                     [&](mutable_byte_span run, std::size_t done) { exchange(run, done); });
    // By now the bytes before the gap have been exchanged, so a failing write leaves them changed.
    if (moved != access_.nr_bytes) fail(sim_core_signals::unaligned);
    return finish(trace_location);
  }

  // core_signal is expected to leave by halting the engine; the error after it stops a return into
  // the access, which [[noreturn]] forbids.
  [[noreturn]] void fail(sim_core_signals cause) {
    cpu_.core_signal({access_, direction_, cause});
    sim_io_error(&cpu_.sd, "Internal function must longjump\n");
  }

  /// Counts and traces the access, and answers its value. `trace_location` is the fixed number by
  /// which debug traces tell the accessors apart.
  sim_core_value finish(int trace_location) {
    sim_core_value value = 0;
    // Starts from the most significant byte. For a write this rebuilds the value from the stored
    // bytes, so the trace shows it cut to the access size.
    for (unsigned i = access_.nr_bytes; i-- > 0;) value = value << 8 | byte(i);
    if (cpu_.profile.flags[PROFILE_CORE_IDX]) ++cpu_.profile.core_count[access_.map];
    if (cpu_.trace.flags[TRACE_CORE_IDX]) trace(value, trace_location);
    return value;
  }

  void trace(sim_core_value value, int trace_location) {
    // Odd sizes are padded to the next power of two: 3 bytes print as 8 digits.
    const int digits = 2 * std::bit_ceil(access_.nr_bytes);
    const auto high = static_cast<std::uint64_t>(value >> 64);
    const auto low = static_cast<std::uint64_t>(value);
    const std::string text = access_.nr_bytes > sizeof low
                                 ? string_printf("%016lx%016lx", high, low)
                                 : string_printf("%0*lx", digits, low);
    if (cpu_.trace.flags[TRACE_DEBUG_IDX]) trace_printf(cpu_, "core-access:%d: ", trace_location);
    trace_printf(cpu_, "%s-%d %s:0x%08lx %s 0x%s\n", transfer_to_str(direction_), access_.nr_bytes,
                 map_to_str(access_.map).c_str(), access_.address, is_read() ? "->" : "<-",
                 text.c_str());
  }

  sim_cpu_base &cpu_;
  // A reference, so the access has to outlive the transfer; the functions below use each transfer
  // as a temporary within one statement.
  const sim_core_access &access_;
  const sim_transfer direction_;
  std::array<std::uint8_t, sizeof(sim_core_value)> bytes_ = {};
};

// Drops the mappings but not their buffers, which belong to the callers.
void sim_core_uninstall(sim_state &sd) {
  sd.core.maps = {};
  ++sd.core.generation;
}

}  // namespace

void sim_core_install(sim_state &sd) { sd.modules.uninstall.push_back(sim_core_uninstall); }

void sim_core_attach(sim_state &sd, unsigned mapmask, const sim_core_place &place,
                     std::uint64_t nr_bytes, std::uint32_t modulo, std::uint8_t *buffer) {
  if (modulo != 0 && (modulo < min_modulo || !std::has_single_bit(modulo))) {
    sim_io_error(&sd, "sim_core_attach - internal error - modulo %lx not power of two",
                 long{modulo});
  }
  if (nr_bytes == 0) sim_io_error(&sd, "called on sim_core_map_attach with size zero");

  // ~place.base is the distance to the top of the address space, so a mapping that would pass it
  // is cut there: base 0xfffffffffffff000 with 0x2000 bytes ends at 0xffffffffffffffff.
  const std::uint64_t bound = place.base + std::min(nr_bytes - 1, ~place.base);
  ++sd.core.generation;
  for (unsigned map = 0; map < nr_maps; ++map) {
    if (mapmask & (1u << map)) {
      // A modulo of 0 wraps to the mask 0xffffffff, which leaves offsets below 4 GiB unchanged.
      attach_to_map(sd, sd.core.maps[map], {place, bound, nr_bytes, modulo - 1, buffer});
    }
  }
}

void sim_core_detach(sim_state &sd, const sim_core_place &place) {
  for (auto &map : sd.core.maps) {
    // Taking the base type compares only level, space and base, so size and buffer play no part. A
    // place that matches nothing is ignored.
    std::erase_if(map, [&](const sim_core_place &each) { return each == place; });
  }
  ++sd.core.generation;
}

mutable_byte_span sim_core_find_run(const sim_core &core, sim_core_map_nr map,
                                    std::uint64_t address) {
  std::uint64_t last = UINT64_MAX;  // before the first mapping that would hide the one found
  for (const sim_core_mapping &mapping : core.maps[map]) {
    if (mapping.base > address) {
      // A mapping further up may have a lower level and hide the one found later. With level 0
      // from 0x2000 and level 1 over 0x1000..0x2fff, a lookup of 0x1800 stops at 0x1fff and
      // answers 0x800 bytes.
      last = std::min(last, mapping.base - 1);
    } else if (mapping.bound >= address) {
      return run_within(mapping, address, std::min(last, mapping.bound));
    }
  }
  return {};
}

std::size_t sim_core_read_buffer(const sim_core &core, sim_core_map_nr map, std::uint64_t address,
                                 mutable_byte_span buffer) {
  return for_each_run(core, map, address, buffer.size(), [&](byte_span run, std::size_t done) {
    std::ranges::copy(run, buffer.data() + done);
  });
}

std::size_t sim_core_write_buffer(sim_core &core, sim_core_map_nr map, std::uint64_t address,
                                  byte_span bytes) {
  return for_each_run(core, map, address, bytes.size(),
                      [&](mutable_byte_span run, std::size_t done) {
                        std::copy_n(bytes.data() + done, run.size(), run.data());
                        notify_write(core, run);
                      });
}

sim_core_value sim_core_read_aligned(sim_cpu_base &cpu, const sim_core_access &access) {
  // The 0 is a placeholder: encode ignores the value for reads.
  return core_transfer(cpu, access, sim_transfer::read).aligned(0);
}

sim_core_value sim_core_read_unaligned(sim_cpu_base &cpu, const sim_core_access &access) {
  return core_transfer(cpu, access, sim_transfer::read).unaligned(0);
}

sim_core_value sim_core_read_misaligned(sim_cpu_base &cpu, const sim_core_access &access) {
  return core_transfer(cpu, access, sim_transfer::read).misaligned(0);
}

void sim_core_write_aligned(sim_cpu_base &cpu, const sim_core_access &access,
                            sim_core_value value) {
  core_transfer(cpu, access, sim_transfer::write).aligned(value);
}

void sim_core_write_unaligned(sim_cpu_base &cpu, const sim_core_access &access,
                              sim_core_value value) {
  core_transfer(cpu, access, sim_transfer::write).unaligned(value);
}

void sim_core_write_misaligned(sim_cpu_base &cpu, const sim_core_access &access,
                               sim_core_value value) {
  core_transfer(cpu, access, sim_transfer::write).misaligned(value);
}

void sim_cpu_base::core_signal(const sim_core_fault &fault) {
  const bool unmapped = fault.cause == sim_core_signals::unmapped;
  sim_io_eprintf(sd,
                 unmapped ? "core: %d byte %s to unmapped address 0x%lx at 0x%lx\n"
                          : "core: %d byte misaligned %s to address 0x%lx at 0x%lx\n",
                 fault.nr_bytes, transfer_to_str(fault.transfer), fault.address, fault.cia);
  // Unmapped accesses end as a segmentation fault, unaligned ones as a bus error, both at the
  // instruction that made the access.
  sim_engine_halt(*this, fault.cia, unmapped ? sim_signal_segv : sim_signal_bus);
}

void sim_core_set_xor(sim_cpu_base &cpu, bool is_xor) {
  if (is_xor) {
    sim_engine_abort(cpu, cpu.pc(),
                     "Attempted to enable xor-endian mode when permenantly disabled.");
  }
}

std::string map_to_str(unsigned map) {
  return map < std::size(map_names) ? map_names[map] : string_printf("(%ld)", long{map});
}

std::string access_to_str(unsigned mapmask) {
  if (mapmask == 0) return "invalid";
  // A single bit beyond the named maps turns the whole mask into a number: 0x5 gives "read_exec",
  // but 0x11 gives "(17)".
  if (mapmask >> std::size(map_names)) return string_printf("(%ld)", long{mapmask});
  std::vector<const char *> names;
  for (unsigned map = 0; map < std::size(map_names); ++map) {
    if (mapmask & (1u << map)) names.push_back(map_names[map]);
  }
  return join(names, "_");
}

const char *transfer_to_str(sim_transfer transfer) {
  return transfer == sim_transfer::read ? "read" : "write";
}
