// Writes into processor state that take effect a number of cycles later.
//
// The ring is drained after each fetch, on the general path of instruction fetches, to which a
// scheduled write diverts them until the ring is empty again: no instruction of this instruction
// set schedules one, and the engine's loop then tests nothing for it. Every slot counts down at
// each cycle and writes when it reaches zero, but slots are freed in the order they were taken.
#pragma once

#include <array>
#include <cstdint>

namespace mips_sim {

struct sim_cpu;

struct pending_write_queue {
  static constexpr int nr_slots = 8;

  int in = 0;                                           ///< The next free slot.
  int out = 0;                                          ///< The oldest slot.
  int total = 0;                                        ///< Occupied slots.
  std::array<int, nr_slots> slot_delay = {};            ///< Cycles left before the write.
  std::array<int, nr_slots> slot_size = {};             ///< The destination's width, 4 or 8 bytes.
  std::array<int, nr_slots> slot_bit = {};              ///< Negative to write the whole value.
  std::array<void *, nr_slots> slot_dest = {};          ///< Null in a free slot.
  std::array<std::uint64_t, nr_slots> slot_value = {};  ///< For a bit, whether to set it.
};

/// Queues a write of `value` (or, when `bit` is not negative, of that one bit) into the 4- or
/// 8-byte word at `destination`, `delay` cycles from now. False when the ring is full.
bool pending_schedule(sim_cpu &cpu, void *destination, int size, int bit, std::uint64_t value,
                      int delay);

/// One cycle of the ring, after an instruction is fetched and before it is executed.
void pending_tick(sim_cpu &cpu, std::uint64_t cia);

inline bool has_pending_writes(const pending_write_queue &queue) {
  return queue.total != 0 || queue.out != queue.in;
}

}  // namespace mips_sim
