// Stepping, stopping, exceptions, events and watchpoints.

#include "tests/sim/machine.h"

namespace {

// Drives the simulator through a machine fixture: a test puts instruction words at the code
// address, steps or resumes, then compares the returned signal, the position in words, the
// registers and the printed text with what is expected. A stop leaves the machine as it is, so
// later steps and resumes in the same test go on from there, and their order matters. Taking the
// output also empties it, so the next comparison sees just newer text. Handlers that a test
// supplies go to the general exception vector, which the processor uses once the program has
// cleared Status.
constexpr uint32_t system_call = 0x0000000c;
constexpr uint32_t debugger_break = 0x0005000d;
constexpr uint32_t eret = 0x42000018;
constexpr uint64_t handler_address = 0xffffffff80000180;

// The branch is word 3 and its offset counts from the slot, word 4, so -4 leads back to word 0. A
// round is five instructions but four steps, because a step takes a branch and its slot together.
const words counting_loop = {addiu(t0, t0, 1), nop, nop, branch_always(-4), nop};

TEST(run_control, a_step_is_one_instruction_with_its_delay_slot) {
  machine m;
  m.load({nop, branch_always(2), nop, nop, immediate(21, zero, zero, 5), nop, debugger_break, nop,
          nop});
  // The nop leads to 1. The branch at 1 runs its slot and lands on 2 + 2 = 4. Word 4 is a
  // branch-likely on zero differing from zero: it is not taken and skips its slot, giving 6. The
  // breakpoint there does not advance, so a second step reports 6 again.
  for (const int position : {1, 4, 6, 6}) {
    EXPECT_EQ(m.step(), sigtrap);
    EXPECT_EQ(m.position(), position);
  }
  m.put(code_address + 24, {nop});
  m.step();
  EXPECT_EQ(m.position(), 7);
  // The exit status comes from a0 without its upper half: 0x100000003 gives 3.
  m[a0] = 0x100000003;
  EXPECT_EQ(m.resume(), 0);
  EXPECT_EQ(sim_stop_reason(m.sd).sigrc, 3);
  EXPECT_EQ(m.output(), "");
}

TEST(run_control, steps_stay_exact_across_polls) {
  machine m;
  m.load(counting_loop);
  // 8000 steps are 2000 rounds. The event clock counts the slots too, so it reads 10000, which is
  // beyond two multiples of the 4096 ticks between polls.
  for (int i = 0; i < 4 * 2000; ++i) m.step();
  EXPECT_EQ(m[t0], 2000);
  EXPECT_EQ(sim_events_time(m.sd->events), 5 * 2000);
}

/// Interrupts that arrive while the program runs, as a signal handler would make them.
void interrupt_twice(sim_state &sd, std::uint64_t) {
  sim_stop(&sd);
  sim_stop(&sd);
}
// The halt with a trap signal wins over the interrupt, whichever of the two is asked for first;
// break_and_interrupt has the opposite order.
void interrupt_and_break(sim_state &sd, std::uint64_t) {
  sim_stop(&sd);
  sim_engine_halt_after_event(sd, sim_signal_trap);
}
void break_and_interrupt(sim_state &sd, std::uint64_t) {
  sim_engine_halt_after_event(sd, sim_signal_trap);
  sim_stop(&sd);
  sim_stop(&sd);
}

/// Each run that stops stops once, and a request never outlives the run that it was for.
TEST(run_control, stop_requests) {
  machine m;
  m.load(counting_loop);
  // Requests made before a run stop it before its first instruction, hence t0 stays 0. The three
  // of them count as one, or the runs below would stop early as well.
  for (int i = 0; i < 3; ++i) sim_stop(m.sd);
  EXPECT_EQ(m.resume(), sigint);
  EXPECT_EQ(m[t0], 0);
  for (const auto interrupt : {interrupt_twice, interrupt_and_break, break_and_interrupt}) {
    sim_events_schedule(*m.sd, 40, interrupt);
    EXPECT_EQ(m.resume(), interrupt == interrupt_twice ? sigint : sigtrap);
    const uint64_t count = m[t0];
    // A step normally ends with sigtrap. A request left over from the run before would show here
    // as sigint.
    EXPECT_EQ(m.step(), sigtrap);
    sim_events_schedule(*m.sd, 40, interrupt_and_break);
    EXPECT_EQ(m.resume(), sigtrap);
    EXPECT_GT(m[t0], count);
  }

  // The host's wish to quit is noticed at a poll, not at once, so the loop runs on for a while.
  // The division accepts any time from 69632 to 73727.
  m.host.wants_quit = true;
  EXPECT_EQ(m.resume(), sigint);
  EXPECT_EQ(sim_events_time(m.sd->events) / 4096, 17);  // the 18th poll
}

/// A request for a numbered run stops that run only: made once the run is over, it stops nothing.
TEST(run_control, stop_requests_for_a_numbered_run) {
  machine m;
  m.load(counting_loop);
  // Between runs the number is that of the run to come. The step uses it up, so the request for it
  // below comes too late and the second step still moves from word 1 to word 2.
  const unsigned first = sim_run_number(m.sd);
  EXPECT_EQ(m.step(), sigtrap);
  EXPECT_NE(sim_run_number(m.sd), first);
  EXPECT_TRUE(sim_stop_run(m.sd, first));
  EXPECT_EQ(m.step(), sigtrap);
  EXPECT_EQ(m.position(), 2);
  EXPECT_TRUE(sim_stop_run(m.sd, sim_run_number(m.sd)));
  EXPECT_EQ(m.resume(), sigint);
  EXPECT_EQ(m.position(), 2);
}

TEST(run_control, a_fatal_error_leaves_the_instance_usable) {
  machine m;
  // The word asks for a monitor service whose number sits above the low six bits: 0x4fc5 >> 6 is
  // 319. It is word 1, hence the pc ending in 1004.
  EXPECT_THROW(m.run({nop, 0x00004fc5}), fatal_error);
  EXPECT_EQ(m.output(), "sim_monitor: unhandled reason = 319, pc = 0x80001004\n");
  // The exception leaves the run without a normal stop, and the wall clock mark of that run must
  // be gone all the same before the next one starts.
  EXPECT_FALSE(m.sd->events.resume_wallclock);
  m.load({nop, nop});
  m.step();
  EXPECT_EQ(m.position(), 1);
  EXPECT_THROW(sim_engine_abort(m.cpu(), 0, "outside"), fatal_error);
  EXPECT_EQ(m.output(), "outside\nQuit Simulator\n");
}

TEST(run_control, host_and_debugger_number_signals_alike) {
  machine m;
  for (const auto &[signal, number] : {std::pair{sim_signal_bus, 10}, {sim_signal_xcpu, 24}}) {
    EXPECT_EQ(sim_signal_to_host(*m.sd, signal), number);
    EXPECT_EQ(sim_signal_to_target(*m.sd, signal), number);
  }
  // A number without a counterpart becomes 1 and prints a line, in both directions.
  EXPECT_EQ(sim_signal_to_host(*m.sd, 63), 1);
  EXPECT_EQ(sim_signal_to_target(*m.sd, 73), 1);
  EXPECT_EQ(m.output(),
            "sim_signal_to_host: unknown signal: 63\nsim_signal_to_target: unknown signal: 73\n");
}

TEST(exceptions, stops_and_their_messages) {
  const struct {
    uint32_t word;
    int signal;
    const char *message;
  } cases[] = {
      {immediate(33, t0, t1, 1), sigbus,
       "mips-core: 2 byte read to unaligned address 0xffffffff80100001 at 0xffffffff80001000\n"},
      {immediate(63, t0, t1, 4), sigbus,
       "mips-core: 8 byte write to unaligned address 0xffffffff80100004 at 0xffffffff80001000\n"},
      {immediate(43, zero, t1, 16), sigbus,
       "mips-core: 4 byte write to unmapped address 0x10 at 0xffffffff80001000\n"},
      {0x0000000e, sigill, "ReservedInstruction at PC = 0x80001000\n"},
      {immediate(47, t0, 0x0c, 0), sigill, "ReservedInstruction at PC = 0x80001000\n"},
      {0x46c00000, sigill, "ReservedInstruction at PC = 0x80001000\n"},
      {0x0001000d, sigtrap, ""},
      {0x42000008, sigabrt, "mips:5897:0xffffffff80001000:TLBP unimplemented\n\n"},
      {0x48000000, 0, "COP2 instruction 0x48000000 at PC = 0x80001000 : No handler present\n"},
      {mtc0(t0, 16) | 1, 0,
       "Unrecognised COP0 instruction 0x40888001 at PC = 0x80001000 : No handler present\n"},
      {immediate(47, t0, 0x0f, 0), 0, ""},
  };
  for (const auto &[word, signal, message] : cases) {
    machine m;
    m[t0] = data_address;
    EXPECT_EQ(m.run({word}), signal);
    EXPECT_EQ(m.output(), message);
    // A signal leaves the pc on the instruction that caused it. Without one the program runs off
    // its end and the position is just past its single word.
    EXPECT_EQ(m.position(), signal ? 0 : 1);
    // Cause stays 0 because the debugger hears of the exception first; the processor takes it when
    // the run is resumed with that signal, as the next test shows.
    EXPECT_EQ(m[SIM_MIPS_CAUSE], 0);
  }
}

TEST(exceptions, resuming_with_the_same_another_or_no_signal) {
  machine m;
  EXPECT_EQ(m.run({immediate(35, zero, t0, 0)}), sigbus);
  m.output();
  // Resuming without the signal drops the pending exception and runs the same load again, which
  // faults again.
  EXPECT_EQ(m.resume(), sigbus);
  EXPECT_THAT(m.output(), testing::StartsWith(
                              "Warning, resuming but ignoring pending exception signal (10)\n"));
  // The same signal delivers the exception: Cause gets code 7, a bus error on data, in its field
  // from bit 2, and EPC the address of the load. Exit status 47 shows that the vector was reached
  // with no handler from the test there.
  EXPECT_EQ(m.resume(sigbus), 0);
  EXPECT_EQ(sim_stop_reason(m.sd).sigrc, 47);
  EXPECT_EQ(m[SIM_MIPS_CAUSE], 7 << 2);
  EXPECT_EQ(m[SIM_MIPS_EPC], code_address);
  EXPECT_EQ(m.output(), "");

  m.run({debugger_break});
  m.resume(sigill);
  EXPECT_EQ(m.output(), "Warning, resuming with mismatched exception signal (5 vs 4)\n");
  // The mismatched resume above has used up the pending exception, so this signal has nothing to
  // match and gets the other warning.
  m.resume(sigill);
  EXPECT_EQ(m.output(), "Warning, ignoring spontanous exception signal (4)\n");
}

TEST(exceptions, a_handler_sees_the_branch_of_a_delay_slot) {
  machine m;
  // The handler saves EPC and Cause, then returns to EPC + 8, past both the branch and its slot.
  // Returning to EPC itself would run the system call again.
  m.put(handler_address,
        {mfc0(a1, 14), mfc0(a2, 13), immediate(25, a1, t0, 8), mtc0(t0, 14), eret});
  // Clearing Status turns off BEV and ERL, which a reset sets. With BEV on, the exception would go
  // to the boot vector instead of handler_address, and with ERL on, eret would not return through
  // EPC.
  EXPECT_EQ(m.run({mtc0(zero, 12), branch_always(5), system_call}), 0);
  EXPECT_EQ(m[a1], code_address + 4);
  // Bit 31 says that the exception came from a delay slot; 0x20 is code 8, a system call, shifted
  // left by 2.
  EXPECT_EQ(m[a2], 0x80000020);
  EXPECT_EQ(m[SIM_MIPS_STATUS], 0);
  // The return goes to word 3. The branch itself would have led to 3 + 5 - 1 = 7.
  EXPECT_EQ(m.position(), 3);
}

TEST(exceptions, a_trap_in_the_slot_of_a_loop_that_has_run_shows_its_branch) {
  // The loop goes round many times, its slot as fast as any, before the trap in the slot.
  machine m;
  m.put(handler_address, {mfc0(a2, 14), mfc0(a3, 13), halt});
  m[a1] = 1000, m[t1] = 3;
  // The slot traps when a1 equals t1. With a1 counting down from 1000 that happens in round 997,
  // when a1 is 3.
  const uint32_t trap_if_equal = special(52, a1, t1, 0);
  EXPECT_EQ(m.run({mtc0(zero, 12), addiu(a1, a1, -1), immediate(5, a1, zero, -2), trap_if_equal}),
            0);
  EXPECT_EQ(m[a1], 3);
  EXPECT_EQ(m[a2], code_address + 8);
  EXPECT_EQ(m[a3], 0x80000000 | 13 << 2);
}

TEST(exceptions, an_address_error_in_the_slot_of_a_loop_that_has_run) {
  // The access in the slot is aligned until the last rounds, in either byte order.
  const struct {
    const char *what;
    uint32_t access;
    unsigned code;
  } cases[] = {{"load", immediate(35, a0, t0, 0), 4}, {"store", immediate(43, a0, t0, 0), 5}};
  for (const auto &each : cases) {
    for (const std::string order : {"-E big", "-E little"}) {
      SCOPED_TRACE(std::string(each.what) + " " + order);
      machine m(order);
      m.put(handler_address, {mfc0(a2, 14), mfc0(a3, 13), mfc0(v0, 8), halt});
      m[a1] = 1000, m[t2] = data_address;
      // This sets t1 to 1 once a1 is below 4, and the addition after it makes a0 the data address
      // plus t1. The access is therefore aligned for 996 rounds and off by one in the next, with
      // a1 at 3.
      const uint32_t is_near_the_end = immediate(11, a1, t1, 4);
      EXPECT_EQ(m.run({mtc0(zero, 12), addiu(a1, a1, -1), is_near_the_end, special(33, t2, t1, a0),
                       immediate(5, a1, zero, -4), each.access}),
                sigbus);
      EXPECT_EQ(m[a1], 3);
      EXPECT_EQ(m.resume(sigbus), 0);
      // The branch is word 4, so EPC is 16 bytes in, although the access is at word 5. BadVAddr,
      // read into v0, holds the address of the access.
      EXPECT_EQ(m[a2], code_address + 16);
      EXPECT_EQ(m[a3], 0x80000000 | each.code << 2);
      EXPECT_EQ(m[v0], data_address + 1);
    }
  }
}

TEST(exceptions, a_breakpoint_in_a_delay_slot_shows_the_branch) {
  machine m;
  EXPECT_EQ(m.run({branch_always(2), debugger_break, addiu(t0, zero, 1)}), sigtrap);
  EXPECT_EQ(m.position(), 0);
  // The pc is on the branch, so resuming runs it again with a harmless slot and jumps to word 3.
  // Going on from the slot alone would reach the addition and set t0 to 1.
  m.put(code_address + 4, {nop});
  EXPECT_EQ(m.resume(), 0);
  EXPECT_EQ(m[t0], 0);
}

TEST(exceptions, traps_go_to_the_handler) {
  // -1 against 0, as a register and as an immediate: ge, geu, lt, ltu, eq, ne.
  const std::pair<unsigned, bool> cases[] = {{0, false}, {1, true},  {2, true},
                                             {3, false}, {4, false}, {6, true}};
  for (const auto &[relation, traps] : cases) {
    for (const uint32_t word :
         {special(48 + relation, t0, zero, 0), immediate(1, t0, 8 + relation, 0)}) {
      machine m;
      m[t0] = all_ones;
      // Unlike a breakpoint, a trap goes straight to the processor's vector, so the run returns 0
      // whether it traps or not, and Cause tells the cases apart.
      EXPECT_EQ(m.run({word}), 0);
      EXPECT_EQ(m[SIM_MIPS_CAUSE], traps ? 13 << 2 : 0) << relation;
    }
  }
}

TEST(exceptions, a_misaligned_jump_faults_at_its_target) {
  machine m;
  m[t0] = code_address + 2;
  EXPECT_EQ(m.run({special(8, t0, 0, 0), nop}), sigbus);
  // The jump and its slot complete first; the fault belongs to the fetch, so the pc already holds
  // the odd target.
  EXPECT_EQ(m[SIM_MIPS_PC], code_address + 2);
}

TEST(coprocessor_0, registers) {
  machine m;
  m[t0] = 0x1234567ff;
  m.run(
      {mtc0(t0, 16), mfc0(a0, 16), mfc0(a1, 16) | 1, mtc0(t0, 9) | 1 << 21, mfc0(a2, 9) | 1 << 21});
  // A write to Config changes the low three bits alone: 0x8000a002 becomes 0x8000a007. Register 9
  // keeps 32 bits even when moved as a doubleword, so the leading 1 is lost.
  EXPECT_EQ(m[a0], 0x8000a007);
  EXPECT_EQ(m[a1], 0xffffffff80000025);
  EXPECT_EQ(m[a2], 0x234567ff);
}

TEST(watchpoints, cycles) {
  // A period of 0 behaves like 1 and stops after each instruction.
  for (const auto &[period, instructions] : {std::pair("+10", 10), {"+0", 1}}) {
    machine m;
    m.command(concat("watch cycles breakpoint ", period));
    m.load(words(100, nop));
    for (int stop = 1; stop <= 3; ++stop) {
      EXPECT_EQ(m.resume(), sigint);
      EXPECT_EQ(m.position(), stop * instructions);
    }
  }
}

/// The stops of a program under a cycle watch of the period, run in chains and again counted, which
/// takes each instruction through the general way, one at a time: `prepare` sets the machine up and
/// `record` gives what a stop shows.
template <typename Prepare, typename Record>
auto stops_chained_and_counted(int period, Prepare prepare, Record record) {
  // Index 0 holds the stops of the chained machine and index 1 those of the counted one.
  std::array<std::vector<decltype(record(std::declval<machine &>(), 0))>, 2> stops;
  for (const bool counted : {false, true}) {
    machine m(counted ? "--profile-insn" : "");
    m.command(concat("watch cycles breakpoint +", std::to_string(period)));
    prepare(m);
    // The loop ends when the program exits, so the program given must end by itself. The exit is
    // recorded as the last stop.
    for (int signal = -1; signal != 0;) {
      signal = m.resume();
      stops[counted].push_back(record(m, signal));
    }
  }
  return stops;
}

TEST(watchpoints, cycles_stop_a_loop_where_they_stop_it_counted) {
  // Loads, stores, arithmetic and a taken branch whose delay slot adds to t2.
  const words loop = {immediate(35, t0, t1, 0),   addiu(t1, t1, 1),
                      immediate(43, t0, t1, 0),   addiu(a1, a1, -1),
                      immediate(5, a1, zero, -5), addiu(t2, t2, 3)};
  using stop = std::tuple<int, std::int64_t, uint64_t, uint64_t, uint64_t>;
  for (int period = 1; period <= 20; ++period) {
    SCOPED_TRACE(period);
    const auto stops = stops_chained_and_counted(
        period,
        [&](machine &m) {
          m[t0] = data_address, m[a1] = 5;
          m.load(loop);
        },
        [](machine &m, int signal) { return stop(signal, m.position(), m[t1], m[t2], m[a1]); });
    EXPECT_EQ(stops[0], stops[1]);
    EXPECT_GT(stops[0].size(), 1u);
    // Five rounds add 1 to t1 and 3 to t2 each, giving 5 and 15. They make 30 instructions, so
    // even a period of 20 stops once before the exit.
    EXPECT_EQ(stops[0].back(), stop(0, 6, 5, 15, 0));
  }
}

TEST(watchpoints, cycles_stop_every_kind_of_run_where_they_stop_it_counted) {
  // A chain takes the ticks of a straight run at once. Runs end at branches taken and not taken,
  // likely ones that skip their slot, a call and a return, the end of the page, and at a branch
  // that the loop writes over each round, alternately with an addition, before it runs; one delay
  // slot leaves the chain.
  enum : unsigned { t4 = 12, t5, t6 };
  constexpr uint64_t page_end = code_address + 0x1000;
  // A call holds bits 2 to 27 of its target: 0x80001fc0 becomes 0x1fc0 / 4 = 0x7f0, and the word
  // is 0x0c0007f0.
  constexpr uint32_t call = 3u << 26 | (page_end - 64) % (1 << 28) / 4;
  constexpr uint32_t branch_likely = immediate(20, a1, a2, 1);
  constexpr uint32_t addition = addiu(t1, t1, 4);
  const words loop = {
      addiu(t0, t0, 1),
      special(0x26, t4, t6, t4),     // t4 ^= t6: the branch, then the addition
      immediate(43, t5, t4, 4 * 7),  // over the word at 7
      addiu(t0, t0, 3),
      immediate(4, a1, a2, 1),  // to 6 once
      addiu(t1, t1, 1),
      addiu(t1, t1, 4),
      branch_likely,  // rewritten
      addiu(t2, t2, 1),
      call,
      addiu(t2, t2, 2),
      addiu(a1, a1, -1),
      immediate(5, a1, zero, -13),
      addiu(zero, t0, 1),  // which goes the general way
  };
  // At the end of the page, and into the next: a move from LO as close to the next multiplication
  // as it may be.
  const words function = {special(0x12, zero, zero, a3),
                          special(0x21, a3, t0, a3),
                          nop,
                          special(0x18, t0, t1, zero),
                          addiu(t2, t2, 5),
                          addiu(t2, t2, 6),
                          addiu(t2, t2, 7),
                          addiu(t2, t2, 8),
                          addiu(t2, t2, 9),
                          addiu(t2, t2, 10),
                          addiu(t2, t2, 11),
                          addiu(t2, t2, 12),
                          addiu(t2, t2, 13),
                          addiu(t2, t2, 14),
                          addiu(t2, t2, 15),
                          addiu(t2, t2, 16),
                          addiu(t2, t2, 17),
                          addiu(t2, t2, 18),
                          special(8, ra, zero, zero),
                          special(0x21, t2, t0, t2)};
  using stop = std::tuple<int, std::int64_t, uint64_t, uint64_t, uint64_t, uint64_t, std::string>;
  for (int period = 1; period <= 45; ++period) {
    SCOPED_TRACE(period);
    const auto stops = stops_chained_and_counted(
        period,
        [&](machine &m) {
          m[a1] = 6, m[a2] = 3, m[t4] = addition;
          // Each exclusive or with t6 turns one of the two words into the other. As t4 starts as
          // the addition, rounds with a1 at 6, 4 and 2 get the branch, which is never taken
          // because a2 is 3.
          m[t6] = branch_likely ^ addition, m[t5] = code_address;
          // Sixteen words fit before the page ends, so the last two additions, the return and its
          // slot lie in the next page.
          m.put(page_end - 64, function);
          m.load(loop);
        },
        [](machine &m, int signal) {
          // The output belongs to the stop, so a message printed in one way of running and not in
          // the other fails the comparison.
          return stop(signal, m.position(), m[t0], m[t1], m[t2], m[a3], m.output());
        });
    EXPECT_EQ(stops[0], stops[1]);
    EXPECT_GT(stops[0].size(), 2u);
    EXPECT_EQ(std::get<0>(stops[0].back()), 0);
  }
}

TEST(watchpoints, cycles_stop_runs_that_a_branch_decoded_later_has_shortened) {
  // The first round decodes the additions while all after them is still to be decoded, so their
  // runs at first reach the end of the page; decoding the branch cuts them short. The periods are
  // long enough for a chain to take such a run.
  const words loop = {addiu(t0, t0, 1), addiu(t1, t1, 2), addiu(t2, t2, 3),
                      immediate(5, a1, zero, -4), addiu(a1, a1, -1)};
  using stop = std::tuple<int, std::int64_t, uint64_t, uint64_t, uint64_t>;
  // A page holds 1024 instructions, fewer than the shortest period here. The loop takes 3001
  // rounds of five, since the branch tests a1 before the slot lowers it.
  for (const int period : {1100, 1500, 2047}) {
    SCOPED_TRACE(period);
    const auto stops = stops_chained_and_counted(
        period,
        [&](machine &m) {
          m[a1] = 3000;
          m.load(loop);
        },
        [](machine &m, int signal) { return stop(signal, m.position(), m[t0], m[t1], m[a1]); });
    EXPECT_EQ(stops[0], stops[1]);
    EXPECT_GT(stops[0].size(), 5u);
  }
}

TEST(watchpoints, a_periodic_pc_watch_lets_the_program_go_on) {
  machine m("--watch-pc-breakpoint +0xffffffff80001004");
  m.load(counting_loop);
  for (unsigned round = 1; round <= 3; ++round) {
    EXPECT_EQ(m.resume(), sigint);
    // The watch stops before word 1 runs, when t0 has just been raised. The next resume has to get
    // past that word rather than stop on it again.
    EXPECT_EQ(std::pair(m.position(), m[t0]), std::pair(1L, uint64_t{round}));
  }
}

TEST(watchpoints, an_interrupt_waits_until_it_is_enabled) {
  // The exclamation mark inverts the range, so a pc outside 0 to 5 matches from the start. The
  // interrupt stays pending until word 2 sets IE, and EPC is then word 3.
  machine m("--watch-pc-int !0,5");
  m[t0] = mips_sim::status_IE;
  m.run({nop, nop, mtc0(t0, 12), nop, nop});
  EXPECT_EQ(sim_stop_reason(m.sd).sigrc, 47);
  EXPECT_EQ(m[SIM_MIPS_EPC], code_address + 12);
}

TEST(watchpoints, the_clock_stops_an_endless_loop) {
  machine m("--watch-clock-breakpoint 5");
  EXPECT_EQ(m.run(counting_loop), sigint);
  // A watch without a plus sign is gone once it has fired.
  EXPECT_EQ(m.command("watch-info"), "Watchpoints:\n");
}

TEST(watchpoints, listing_and_deleting) {
  machine m("--watch-cycles-breakpoint +100 --watch-pc-int !+0x10,0x20 --watch-clock-int 9");
  // Types match in either case. The clock watch was number 3, which is why deleting 3 fails below;
  // the others keep their numbers.
  EXPECT_EQ(m.command("watch-delete CLOCK"), "");
  EXPECT_EQ(m.command("watch-delete clock"), "No CLOCK watchpoints found\n");
  EXPECT_EQ(m.command("watch-delete 3"), "Watchpoint 3 not found\n");
  EXPECT_EQ(m.command("watch-delete x"), "Unknown watchpoint type `x'\n");
  EXPECT_EQ(m.command("watch info"),
            "Watchpoints:\n  1: watch cycles breakpoint +0x64\n  2: watch pc int +!0x10,0x20\n");
  m.command("watch-delete all");
  // With the cycle watch still in place this would stop after 100 instructions.
  EXPECT_EQ(m.run(words(200, nop)), 0);
}

void note_event(sim_state &sd, uint64_t data) {
  sim_io_printf(sd, "%c%ld ", static_cast<char>(data), sim_events_time(sd.events));
  // A delay of 0 makes the new event due at the present time, but behind those already waiting for
  // it: n5 comes after b5.
  if (data == 'a') sim_events_schedule(sd, 0, note_event, 'n');
}

TEST(events, fire_in_order_at_their_time) {
  machine m;
  sim_events_schedule(*m.sd, 7, note_event, 'c');
  sim_events_schedule(*m.sd, 5, note_event, 'a');
  sim_events_schedule(*m.sd, 5, note_event, 'b');
  sim_events_deschedule(*m.sd, sim_events_schedule(*m.sd, 6, note_event, 'x'));
  const sim_event_tag late = sim_events_schedule(*m.sd, 30, note_event, 'z');
  m.run(words(10, nop));
  EXPECT_EQ(m.output(), "a5 b5 n5 c7 ");
  // Ten nops and the halt take 11 ticks, and 30 - 11 is 19.
  EXPECT_EQ(sim_events_remain_time(m.sd->events, late), 19);
  // Reaching the due time is not enough; the event is reported once time has moved beyond it. The
  // handler still sees 30, its own time, not that of the late processing.
  EXPECT_FALSE(sim_events_tickn(m.sd->events, 19));
  EXPECT_TRUE(sim_events_tickn(m.sd->events, 3) && sim_events_process(*m.sd));
  EXPECT_EQ(m.output(), "z30 ");
  EXPECT_THROW(sim_events_schedule(*m.sd, -1, note_event), fatal_error);
}

TEST(events, watches_on_simulated_memory) {
  machine m;
  const auto watch = [&](uint32_t address, const sim_value_test &test, char name) {
    sim_events_watch(*m.sd, sim_core_watch{read_map, address, test}, note_event, name);
  };
  watch(0x80100000, {2, std::nullopt, true, 0x1234, 0x1234}, 't');
  // The machine is big-endian by default. Storing 0x3412 leaves the bytes 34 12, which read as
  // 0x1234 in little order, so this watch fires at the second store and the one above at the
  // first.
  watch(0x80100000, {2, byte_order::little, true, 0x1234, 0x1234}, 'l');
  watch(0x10, {4, std::nullopt, false, 1, 1}, 'u');
  m[t0] = data_address, m[t1] = 0x1234, m[t2] = 0x3412;
  m.run({nop, immediate(41, t0, t1, 0), nop, immediate(41, t0, t2, 0)});
  EXPECT_EQ(m.output(), "t2 l4 ");
  EXPECT_THROW(watch(0, {3}, 'x'), fatal_error);
}

TEST(run_control, a_restart_resets_the_processor_but_not_the_registers) {
  for (const auto &[options, config] :
       {std::pair{"-E big", 0x8000a002ull}, std::pair{"-E little", 0x80002002ull}}) {
    machine m(options);
    m.run({addiu(t0, zero, 42)});
    // The three fields get values that a reset must replace: here SR, TS and RP are set, which the
    // status expected below has clear.
    m.cpu().status() = 0x08300000;
    m.cpu().fpr_state.fill(mips_sim::fmt_uninterpreted_64);
    m.cpu().c0_config_reg = 0;
    sim_create_inferior(m.sd, nullptr);
    EXPECT_EQ(m.cpu().pc(), 0xffffffffbfc00000) << options;
    EXPECT_EQ(m.cpu().status(), 0x04400004u) << options;  // ERL, BEV and FR; SR, TS and RP off
    // The two values differ in bit 15, which tells the byte order.
    EXPECT_EQ(m.cpu().c0_config_reg, config) << options;
    EXPECT_EQ(m.cpu().fpr_state[0], mips_sim::fmt_uninterpreted) << options;
    EXPECT_EQ(m[t0], 42u) << options;  // kept from the run before
  }
}

}  // namespace
