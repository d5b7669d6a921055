// The memory core: the simulated address space.
//
// Each kind of access has a map, an ordered list of mappings that place host buffers at target
// addresses. Mappings of one level never overlap; a lower level hides a higher one. A processor
// model may remember what `sim_core_find_run` answers for as long as `generation` is unchanged,
// and learns from its `write_observer` of every write that the core makes into those bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pallum/bytes.h"

struct sim_cpu_base;
struct sim_state;

enum sim_core_map_nr : unsigned { read_map, write_map, exec_map, io_map, nr_maps = 32 };

/// A set of maps: bit i stands for map i.
constexpr unsigned access_read_write_exec = 1 << read_map | 1 << write_map | 1 << exec_map;

enum class sim_transfer { read, write };

/// Where something is attached.
struct sim_core_place {
  int level = 0;
  int space = 0;  ///< Only a label: all spaces share one range of addresses.
  std::uint64_t base = 0;

  bool operator==(const sim_core_place &) const = default;
};

struct sim_core_mapping : sim_core_place {
  std::uint64_t bound;  ///< The last address.
  std::uint64_t nr_bytes;
  std::uint32_t mask;  ///< Applied to the offset from `base`, so that the buffer can repeat.
  std::uint8_t *buffer;
};

/// Told of the host bytes behind each write that goes through the core, after it is made.
class sim_core_write_observer {
public:
  virtual void bytes_written(const std::uint8_t *first, std::size_t size) = 0;

protected:
  ~sim_core_write_observer() = default;
};

struct sim_core {
  std::array<std::vector<sim_core_mapping>, nr_maps> maps;  ///< By level, then by address.
  unsigned generation = 0;                                  ///< Counts changes to the maps.
  sim_core_write_observer *write_observer = nullptr;
};

enum class sim_core_signals { unmapped, unaligned };

struct sim_core_access {
  std::uint64_t cia;  ///< The address of the instruction that makes the access.
  sim_core_map_nr map;
  std::uint64_t address;
  unsigned nr_bytes;
};

struct sim_core_fault : sim_core_access {
  sim_transfer transfer;
  sim_core_signals cause;
};

void sim_core_install(sim_state &sd);

/// Shows `buffer`, which the caller keeps alive, in the maps of `mapmask`. A `modulo` other than 0
/// is the size of the buffer, which then repeats. A bad size or an overlap is fatal.
void sim_core_attach(sim_state &sd, unsigned mapmask, const sim_core_place &place,
                     std::uint64_t nr_bytes, std::uint32_t modulo, std::uint8_t *buffer);
void sim_core_detach(sim_state &sd, const sim_core_place &place);

/// The host bytes that the addresses from `address` on stand for, as far as they are consecutive.
/// Empty when the address is unmapped.
mutable_byte_span sim_core_find_run(const sim_core &core, sim_core_map_nr map,
                                    std::uint64_t address);

/// Neither counted nor traced; the result is the count before the first unmapped byte.
std::size_t sim_core_read_buffer(const sim_core &core, sim_core_map_nr map, std::uint64_t address,
                                 mutable_byte_span buffer);
std::size_t sim_core_write_buffer(sim_core &core, sim_core_map_nr map, std::uint64_t address,
                                  byte_span bytes);

// A processor's accesses, in target byte order, counted and traced. A failure goes to the
// processor's `core_signal`. "Aligned" is for 1, 2, 4, 8 or 16 bytes at a multiple of their size,
// "unaligned" for those sizes at any address, "misaligned" for 3, 5, 6 or 7 bytes.

using sim_core_value = unsigned __int128;

sim_core_value sim_core_read_aligned(sim_cpu_base &cpu, const sim_core_access &access);
sim_core_value sim_core_read_unaligned(sim_cpu_base &cpu, const sim_core_access &access);
sim_core_value sim_core_read_misaligned(sim_cpu_base &cpu, const sim_core_access &access);
void sim_core_write_aligned(sim_cpu_base &cpu, const sim_core_access &access, sim_core_value value);
void sim_core_write_unaligned(sim_cpu_base &cpu, const sim_core_access &access,
                              sim_core_value value);
void sim_core_write_misaligned(sim_cpu_base &cpu, const sim_core_access &access,
                               sim_core_value value);

/// Byte-xor mode is not supported: asking for it aborts the run.
void sim_core_set_xor(sim_cpu_base &cpu, bool is_xor);

std::string map_to_str(unsigned map);
std::string access_to_str(unsigned mapmask);
const char *transfer_to_str(sim_transfer transfer);
