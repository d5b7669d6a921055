/*
 * Schedules writes that take effect some cycles later and steps the simulator until they arrive.
 * The queue is first in, first out: an entry keeps its slot until the older ones are gone, even
 * when its own write is done. The second test checks the limit of eight entries and the abort when
 * the queue's pointers disagree.
 */
#include <algorithm>

#include "sim/mips/delayed_writes.h"
#include "tests/sim/machine.h"

namespace {

using mips_sim::pending_schedule;

TEST(delayed_writes, fall_due_in_their_cycle) {
  machine m;
  m.load({nop, nop, nop, nop});
  std::uint32_t word = 0xff;
  ASSERT_TRUE(pending_schedule(m.cpu(), &m[t0], 8, -1, 0x123456789, 2));
  ASSERT_TRUE(pending_schedule(m.cpu(), &word, 4, 0, 0, 1));
  // Bit 12 receives 1 in the third cycle, turning 0xfe into 0x10fe; a bit number of -1 writes the
  // whole value instead.
  ASSERT_TRUE(pending_schedule(m.cpu(), &word, 4, 12, 1, 3));
  m.step();  // the first cycle clears bit 0, but its slot waits behind the older one
  EXPECT_EQ(std::pair(m[t0], word), std::pair(uint64_t{0}, 0xfeu));
  EXPECT_EQ(m.cpu().pending.total, 3);
  m.step();
  EXPECT_EQ(m[t0], 0x123456789);
  EXPECT_EQ(m.cpu().pending.total, 1);
  m.step();
  EXPECT_EQ(word, 0x10feu);
  EXPECT_FALSE(mips_sim::has_pending_writes(m.cpu().pending));
}

TEST(delayed_writes, a_full_ring_drains_and_a_broken_one_aborts) {
  machine m;
  m.load({nop, nop});
  std::uint64_t words[9] = {};
  for (std::uint64_t &word : words) pending_schedule(m.cpu(), &word, 8, -1, 7, 1);
  EXPECT_EQ(m.cpu().pending.total, 8);  // the ninth is refused
  m.step();
  EXPECT_EQ(std::count(std::begin(words), std::end(words), 7), 8);
  EXPECT_EQ(m.cpu().pending.total, 0);

  m.cpu().pending.in = 3;
  EXPECT_EQ(m.step(), 6);
  EXPECT_EQ(m.output(), "PENDING_DRAIN - Mis-match on pending update pointers\n\n");
  sim_create_inferior(m.sd, nullptr);
  EXPECT_FALSE(mips_sim::has_pending_writes(m.cpu().pending));
}

}  // namespace
