/*
 * Queues writes to processor words and carries them out tick by tick. `pending_schedule` checks a
 * request and fills the slot at `in`; `pending_tick` counts down the occupied slots from `out` on,
 * then frees finished ones at the old end. Only the destination's address is kept, so it must stay
 * valid until the write falls due.
 */
#include "sim/mips/delayed_writes.h"

#include <cstring>

#include "sim/mips/cpu.h"

namespace mips_sim {
namespace {

int next_slot(int slot) { return (slot + 1) % pending_write_queue::nr_slots; }

template <typename Word>
void write_slot(void *destination, int bit, std::uint64_t value) {
  // Copying through `memcpy` lets the destination have any type or alignment.
  Word word;
  std::memcpy(&word, destination, sizeof word);
  if (bit < 0) {
    word = static_cast<Word>(value);
  } else if (value != 0) {
    word |= Word{1} << bit;
  } else {
    word &= ~(Word{1} << bit);
  }
  std::memcpy(destination, &word, sizeof word);
}

void perform_write(const pending_write_queue &queue, int slot) {
  void *destination = queue.slot_dest[slot];
  const int bit = queue.slot_bit[slot];
  const std::uint64_t value = queue.slot_value[slot];
  if (queue.slot_size[slot] == 4) write_slot<std::uint32_t>(destination, bit, value);
  if (queue.slot_size[slot] == 8) write_slot<std::uint64_t>(destination, bit, value);
}

}  // namespace

bool pending_schedule(sim_cpu &cpu, void *destination, int size, int bit, std::uint64_t value,
                      int delay) {
  pending_write_queue &queue = cpu.pending;
  const int bits = 8 * size;
  // Bits run from 0 to 31 for size 4, so 32 is refused here before it could become an undefined
  // shift.
  if (queue.total == pending_write_queue::nr_slots || destination == nullptr || delay < 1 ||
      (size != 4 && size != 8) || bit >= bits) {
    return false;
  }
  const int slot = queue.in;
  queue.slot_dest[slot] = destination;
  queue.slot_size[slot] = size;
  queue.slot_bit[slot] = bit < 0 ? -1 : bit;
  queue.slot_value[slot] = value;
  queue.slot_delay[slot] = delay;
  queue.in = next_slot(slot);
  ++queue.total;
  cpu.pages.code_address = page_cache::no_page;  // the drain is on the general path of fetches
  return true;
}

void pending_tick(sim_cpu &cpu, std::uint64_t cia) {
  pending_write_queue &queue = cpu.pending;
  // Equal indices mean either empty or full; only `total` tells them apart.
  if (queue.out == queue.in && queue.total != pending_write_queue::nr_slots) return;
  if (queue.total == 0) {
    sim_engine_abort(cpu, cia, "PENDING_DRAIN - Mis-match on pending update pointers\n");
  }
  const int occupied = queue.total;
  // Writes due on the same tick happen in queue order, so the later one wins.
  for (int visited = 0, slot = queue.out; visited < occupied; ++visited, slot = next_slot(slot)) {
    // Delays 3 then 1: the second writes on tick 1, sinks to -2 without writing again, and both
    // are freed on tick 3.
    if (queue.slot_dest[slot] != nullptr && --queue.slot_delay[slot] == 0) {
      perform_write(queue, slot);
    }
  }
  // Slots are freed oldest first, so one that fell due early is freed when the ring reaches it.
  while (queue.total != 0 && queue.slot_delay[queue.out] <= 0) {
    queue.slot_dest[queue.out] = nullptr;
    queue.out = next_slot(queue.out);
    --queue.total;
  }
}

}  // namespace mips_sim
