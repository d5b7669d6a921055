// The decoder, and the instructions that work on general registers and memory.

#include <random>

#include "sim/mips/decoder.h"
#include "sim/mips/memory.h"
#include "tests/sim/machine.h"

namespace {

// 32-bit results are kept sign-extended in 64-bit registers, so the smallest word has its upper
// half set.
constexpr uint64_t min32 = 0xffffffff80000000;
constexpr uint64_t min64 = uint64_t{1} << 63;

// The arguments of special are rs, rt, rd and the shift amount, so this computes t2 from t0 and
// t1. The shifts below take their value from rt, which is why t0 moves to second place there.
constexpr uint32_t three(unsigned function) { return special(function, t0, t1, t2); }
constexpr uint32_t shift(unsigned function, unsigned sa) {
  return special(function, zero, t0, t2, sa);
}
constexpr uint32_t shift_by_t1(unsigned function) { return special(function, t1, t0, t2); }
constexpr uint32_t with(unsigned op, int value) { return immediate(op, t0, t2, value); }

std::string name_of(uint32_t word) {
  // The decoder's tables must be set up before the first lookup; doing it here lets every test
  // call this helper without its own setup.
  mips_sim::init_decoder();
  const mips_sim::itable_info *entry = mips_sim::decode({word}).entry;
  return entry ? entry->name : "reserved";
}

TEST(decoder, finds_every_row_by_its_own_encoding) {
  ASSERT_EQ(mips_sim::nr_itable_entries, 180);
  for (const mips_sim::itable_info &entry : mips_sim::itable) {
    // Each row is encoded twice, with its free fields all zeros and then all ones, so a row that
    // wrongly depends on an operand field, or overlaps another, decodes under a different name.
    for (const uint32_t filler : {0u, ~0u}) {
      uint32_t word = 0;
      for (const auto &field : entry.fields()) {
        // The format field cannot take the filler, as not every format is valid for every row:
        // 0x46800000 in the next test is refused. Rows whose formats start with D use 1, the
        // others 0.
        const uint32_t format = entry.fp_formats.starts_with('D') ? 1 : 0;
        const uint32_t value = field.name == "ZZ"    ? 2
                               : field.name == "FMT" ? format
                                                     : field.constant.value_or(filler);
        word |= (value & low_bits_mask(field.width)) << field.shift;
      }
      EXPECT_EQ(name_of(word), entry.name);
      // A percent sign left in the text would be a placeholder that the trace formatter did not
      // expand.
      EXPECT_THAT(instruction_trace_text(entry, {word}), testing::Not(HasSubstr("%")));
    }
  }
}

TEST(decoder, refuses_reserved_fields_and_formats) {
  for (const uint32_t word :
       {0x00000060u, 0x0000000eu, 0x70000000u, 0xec000000u, 0x46800000u, 0x46c00003u, 0x4200001fu,
        0x1c010000u, 0x03e00808u, 0x46000020u, 0x4c000024u, 0x40200001u}) {
    EXPECT_EQ(name_of(word), "reserved") << std::hex << word;
  }
  // These two are near neighbours of refused words: ADD accepts the paired format in 0x46c00000,
  // while function 3 with the same format, 0x46c00003, is reserved.
  EXPECT_EQ(name_of(0x451fffff), "BC1b");
  EXPECT_EQ(name_of(0x46c00000), "ADD.fmt");
}

// The table pairs 32-bit and 64-bit forms to show where they part: function 33 turns 0x7fffffff +
// 1 into the sign-extended min32, function 44 gives plain 0x80000000. Variable shifts use the low
// five or six bits of the amount, so 33 shifts a word by 1 and 127 shifts a doubleword by 63.
TEST(integer, operations) {
  const struct {
    uint32_t word;
    uint64_t a, b, result;
  } cases[] = {
      {three(32), 5, all_ones, 4},
      {three(33), 0x7fffffff, 1, min32},
      {three(34), 5, 7, all_ones - 1},
      {three(35), min32, 1, 0x7fffffff},
      {three(36), min64 + 6, all_ones - 2, min64 + 4},
      {three(37), 6, 3, 7},
      {three(38), 6, 3, 5},
      {three(39), 6, 3, all_ones - 7},
      {three(42), all_ones, 0, 1},
      {three(43), all_ones, 0, 0},
      {three(44), 0x7fffffff, 1, 0x80000000},
      {three(45), min64 - 1, 1, min64},
      {three(46), 0, 1, all_ones},
      {three(47), min64, 1, min64 - 1},
      {three(10), 9, 0, 9},
      {three(10), 9, 1, 0},
      {three(11), 9, min64, 9},
      {shift(0, 31), 3, 0, min32},
      {shift(2, 4), min32, 0, 0x08000000},
      {shift(3, 4), 0x80000000, 0, 0xfffffffff8000000},
      {shift(56, 31), 3, 0, 0x180000000},
      {shift(58, 3), min64, 0, min64 >> 3},
      {shift(59, 3), min64, 0, 0xf000000000000000},
      {shift(60, 31), 1, 0, min64},
      {shift(62, 0), min64, 0, 0x80000000},
      {shift(63, 0), min64, 0, min32},
      {shift_by_t1(4), 1, 63, min32},
      {shift_by_t1(6), min32, 33, 0x40000000},
      {shift_by_t1(7), min32, 31, all_ones},
      {shift_by_t1(20), 1, 127, min64},
      {shift_by_t1(22), min64, 63, 1},
      {shift_by_t1(23), min64, 63, all_ones},
      {with(8, -2), 1, 0, all_ones},
      {with(9, 1), 0x7fffffff, 0, min32},
      {with(10, -1), 0, 0, 0},
      {with(11, -1), 0x10000, 0, 1},
      {with(12, -1), all_ones, 0, 0xffff},
      {with(13, 0x8000), 1, 0, 0x8001},
      {with(14, 0x8001), 1, 0, 0x8000},
      {immediate(15, zero, t2, 0x8000), 0, 0, min32},
      {with(24, -1), min32, 0, min32 - 1},
      {with(25, 1), min64 - 1, 0, min64},
  };
  machine m;
  for (const auto &[word, a, b, result] : cases) {
    // One machine serves all rows, so t2 is cleared first. A conditional move that does not happen
    // then shows as 0 rather than as the previous row's result.
    m[t0] = a, m[t1] = b, m[t2] = 0;
    EXPECT_EQ(m.run({word}), 0);
    EXPECT_EQ(m[t2], result) << name_of(word);
  }
}

TEST(integer, overflow_leaves_the_destination) {
  const std::pair<uint32_t, uint64_t> cases[] = {{three(32), 0x7fffffff},  {three(34), min32},
                                                 {with(8, 1), 0x7fffffff}, {three(44), min64 - 1},
                                                 {three(46), min64},       {with(24, -1), min64}};
  for (const auto &[word, a] : cases) {
    machine m;
    m[t0] = a, m[t1] = 1, m[t2] = 99;
    EXPECT_EQ(m.run({word}), sigfpe) << name_of(word);
    EXPECT_EQ(m[t2], 99);
    // The stop is reported at the overflowing instruction itself, not at the one after it.
    EXPECT_EQ(m.position(), 0);
  }
}

TEST(integer, register_zero_stays_zero) {
  machine m;
  // Even a value put straight into register 0 must not be seen by the first instruction. If any of
  // the 3 or the 5s leaked, t0 and t1 would add up to more than 2.
  m[zero] = 3;
  m.load({addiu(t0, zero, 1), addiu(zero, zero, 5), addiu(zero, zero, 5), addiu(t1, zero, 1)});
  m.step(), m.step();
  EXPECT_EQ(m[zero], 0);
  m.resume();
  EXPECT_EQ(m[t0] + m[t1], 2);
}

// Division by zero raises nothing: it leaves HI at 0 and LO at the smallest integer of the operand
// width. Dividing that smallest integer by -1 gives it back with remainder 0, a case that would
// overflow in the host's own division.
TEST(integer, multiply_and_divide) {
  const struct {
    unsigned function;
    uint64_t a, b, hi, lo;
  } cases[] = {
      {24, all_ones - 1, 0x7fffffff, all_ones, 2},
      {25, all_ones, all_ones, all_ones - 1, 1},
      {26, all_ones - 6, 2, all_ones, all_ones - 2},
      {26, min32, all_ones, 0, min32},
      {26, 1, 0, 0, min32},
      {27, min32, all_ones, min32, 0},
      {27, 1, 0, 0, min32},
      {28, min64, 2, all_ones, 0},
      {29, all_ones, all_ones, all_ones - 1, 1},
      {30, min64, all_ones, 0, min64},
      {30, all_ones - 6, 2, all_ones, all_ones - 2},
      {31, all_ones, 2, 1, min64 - 1},
      {31, 1, 0, 0, min64},
  };
  for (const auto &[function, a, b, hi, lo] : cases) {
    machine m;
    m[t0] = a, m[t1] = b;
    // HI is moved to t0 and LO to t1 after the operation has read its operands, so reusing the
    // operand registers is harmless.
    EXPECT_EQ(m.run({special(function, t0, t1, 0), special(16, 0, 0, t0), special(18, 0, 0, t1)}),
              0);
    EXPECT_EQ(std::pair(m[t0], m[t1]), std::pair(hi, lo)) << function;
  }
}

// A read of HI or LO must be followed by two other instructions before the same register is
// written: one nop is too few, two are enough, and a branch with its slot counts as two.
// Separately, writing LO after a multiplication spoils a HI that has not been read yet, but not
// one already read.
TEST(integer, hilo_hazards_abort_and_keep_the_registers) {
  constexpr uint32_t mult = special(24, t0, t0, 0), mfhi = special(16, 0, 0, t1),
                     mflo = special(18, 0, 0, t1), mthi = special(17, t0, 0, 0),
                     mtlo = special(19, t0, 0, 0);
  const std::pair<words, std::string> cases[] = {
      {{mflo, mult},
       "HILO: MULT: OP at 0xffffffff80001004 too close to MF at 0xffffffff80001000\n\n"},
      {{mfhi, nop, mthi},
       "HILO: MTHI: MT at 0xffffffff80001008 too close to MF at 0xffffffff80001000\n\n"},
      {{mult, mtlo, mfhi},
       "HILO: MFHI: MF at 0xffffffff80001008 following OP at 0xffffffff80001000 "
       "corrupted by MT at 0xffffffff80001004\n\n"},
      {{mfhi, nop, nop, mthi}, ""},
      {{mflo, branch_always(1), nop, mult}, ""},
      {{mult, mfhi, mtlo, mfhi}, ""},
      {{mtlo, mfhi}, ""},
  };
  for (const auto &[program, message] : cases) {
    machine m;
    m[t0] = 7;
    EXPECT_EQ(m.run(program), message.empty() ? 0 : sigabrt);
    EXPECT_EQ(m.output(), message);
    // In the failing programs the last instruction is the offender, so the position is one short
    // of the end; the others run to the end.
    EXPECT_EQ(m.position(), program.size() - !message.empty());
    EXPECT_EQ(m[t0], 7);
  }
}

// Each row is tried with -1, 0 and 1 in t0, and value + 1 indexes `taken`. Where op is 1, rt
// selects the condition; for the others it names the register compared, here register 0.
TEST(branches, conditions_links_and_delay_slots) {
  const struct {
    unsigned op, rt;
    std::string_view taken;  // for -1, 0 and 1
    bool likely, links;
  } cases[] = {
      {4, 0, "-T-"},
      {5, 0, "T-T"},
      {6, 0, "TT-"},
      {7, 0, "--T"},
      {1, 0, "T--"},
      {1, 1, "-TT"},
      {20, 0, "-T-", true},
      {21, 0, "T-T", true},
      {22, 0, "TT-", true},
      {23, 0, "--T", true},
      {1, 2, "T--", true},
      {1, 3, "-TT", true},
      {1, 16, "T--", false, true},
      {1, 17, "-TT", false, true},
      {1, 18, "T--", true, true},
      {1, 19, "-TT", true, true},
  };
  machine m;
  for (const auto &[op, rt, taken, likely, links] : cases) {
    for (const int value : {-1, 0, 1}) {
      m[t0] = value, m[t1] = 0, m[ra] = 0;
      // The branch target skips the second addition. Taken, only the slot runs and t1 is 1; not
      // taken, a plain branch runs both for 11, while a likely one cancels its slot and leaves 10.
      m.run({immediate(op, t0, rt, 2), addiu(t1, t1, 1), addiu(t1, t1, 10)});
      EXPECT_EQ(m[t1], taken[value + 1] == 'T' ? 1
                       : likely                ? 10
                                               : 11)
          << op << " " << rt << " " << value;
      // The linking forms set ra whether or not the branch is taken, to the address after the
      // delay slot.
      EXPECT_EQ(m[ra], links ? code_address + 8 : 0);
    }
  }
}

TEST(branches, jumps) {
  machine m;
  m[t0] = code_address + 12;
  // Target and link share a register, so the target must be read before the link overwrites it;
  // otherwise the jump would fall through and set t1.
  m.run({special(9, t0, 0, t0), nop, addiu(t1, zero, 1)});  // jalr t0,t0
  EXPECT_EQ(m[t0], code_address + 8);
  EXPECT_EQ(m[t1], 0);

  // The upper address bits come from the delay slot at 0x90000000, not from the jump at
  // 0x8ffffffc. With target field 1 that gives 0x90000004, which is also the return address, 8
  // past the jump.
  m.put(0x8ffffffc, {0x0c000001, nop});  // jal, into the region of its delay slot
  m[SIM_MIPS_PC] = 0xffffffff8ffffffc;
  m.step();
  EXPECT_EQ(m[SIM_MIPS_PC], 0xffffffff90000004);
  EXPECT_EQ(m[ra], 0xffffffff90000004);
}

TEST(branches, in_delay_slots) {
  machine m;
  // The inner branch runs its own slot, adding 1, but the outer branch decides where execution
  // goes on: past the end. Had the inner target won, 10 would have been added too.
  m.run({branch_always(3), branch_always(1), addiu(t0, t0, 1), addiu(t0, t0, 10)});
  EXPECT_EQ(m[t0], 1);

  // The eight bytes repeat throughout the region, so each delay slot holds another branch. Such
  // nesting has to end in an abort rather than use up the host's stack.
  m.command("memory-region 0x10000000,64m,8");
  m.put(0x10000000, {branch_always(0), branch_always(0)});
  m[SIM_MIPS_PC] = 0x10000000;
  EXPECT_EQ(m.resume(), sigabrt);
}

TEST(memory, loads_extend_and_stores_truncate) {
  const struct {
    unsigned op;
    uint64_t big, little;
  } loads[] = {
      {32, 0xffffffffffffff81, 0xffffffffffffff81}, {36, 0x81, 0x81},
      {33, 0xffffffffffff8182, 0xffffffffffff8281}, {37, 0x8182, 0x8281},
      {35, 0xffffffff81828384, 0xffffffff84838281}, {39, 0x81828384, 0x84838281},
      {55, 0x8182838485868788, 0x8887868584838281},
  };
  // Core profiling takes every access off the direct path.
  for (const std::string options : {"-E big", "-E little", "-E big -p", "-E little -p"}) {
    machine m(options);
    const bool is_big = contains(options, "big");
    m.put_text(data_address, "\x81\x82\x83\x84\x85\x86\x87\x88");
    // The base points 8 past the data, so the loads reach it with offset -8 and also check that
    // offsets are signed.
    m[t0] = data_address + 8;
    for (const auto &[op, big, little] : loads) {
      m.run({with(op, -8)});
      EXPECT_EQ(m[t2], is_big ? big : little) << options << op;
    }
    m[t2] = 0x6162636465666768;
    // The four stores of 8, 4, 2 and 1 bytes lie end to end, so one 15-byte string shows which
    // part of the register each one wrote and in which order.
    m.run({with(63, 0), with(43, 8), with(41, 12), with(40, 14)});
    EXPECT_EQ(m.get_text(data_address + 8, 15), is_big ? "abcdefghefghghh" : "hgfedcbahgfehgh");
  }
}

TEST(memory, left_and_right_pairs_move_unaligned_values) {
  const struct {
    int size;
    unsigned load_left, load_right, store_left, store_right;
  } widths[] = {{4, 34, 38, 42, 46}, {8, 26, 27, 44, 45}};
  const std::string text = "\x80ghijklmnopqrstu\xf0";
  for (const std::string options : {"-E big", "-E little", "-E big -p", "-E little -p"}) {
    machine m(options);
    const byte_order order = m.sd->config.target_order;
    for (const auto &[size, load_left, load_right, store_left, store_right] : widths) {
      for (int at = 0; at < 8; ++at) {
        // The left instruction addresses the most significant byte of the value and the right one
        // the least significant. With size 4 at 1, that is 1 and 4 in big-endian order, 4 and 1 in
        // little-endian.
        const int left = order == byte_order::big ? at : at + size - 1;
        const int right = order == byte_order::big ? at + size - 1 : at;
        m.put_text(data_address, text + std::string(31, '.'));
        // The pattern in t2 would show through in any byte that the pair failed to load.
        m[t0] = data_address, m[t2] = 0x5555555555555555;
        m.run({with(load_left, left), with(load_right, right), with(store_left, 24 + left),
               with(store_right, 24 + right)});
        EXPECT_EQ(m[t2], load_signed(bytes_of(text).subspan(at, size), order)) << options << at;
        // The dot on either side proves that the stores touched nothing beyond the value's own
        // bytes.
        EXPECT_EQ(m.get_text(data_address + 23 + at, size + 2), "." + text.substr(at, size) + ".");
      }
    }
  }
}

// Reversing the order flips addresses inside a doubleword: byte 0 reads as byte 7, 'h', and word 0
// as the word at 4. Code is affected too, so the pair after mtc0 runs swapped, and the instruction
// written after halt runs before it.
TEST(memory, reverse_endian_mode_takes_effect_at_once) {
  machine m;
  m.put_text(data_address, "abcdefgh");
  m[t0] = data_address, m[t1] = mips_sim::status_RE | mips_sim::status_KSU_user;
  // After the switch the two words of each doubleword are fetched in the other order.
  m.run({immediate(36, t0, a0, 0), mtc0(t1, 12), immediate(35, t0, a2, 0), immediate(36, t0, a1, 0),
         halt, immediate(38, t0, a3, 2)});
  EXPECT_EQ(m[a0], 'a');
  EXPECT_EQ(m[a1], 'h');
  EXPECT_EQ(m[a2], 0x65666768);
  EXPECT_EQ(m[a3], 0x6566);
  EXPECT_EQ(mips_sim::ifetch16(m.cpu(), data_address), 0x6768);
}

// The first conditional store has no link and fails, leaving zeros in memory. After the linked
// load both later ones succeed, though at other addresses: neither the address nor a successful
// store ends the link, but the exception from syscall does.
TEST(memory, only_an_exception_breaks_the_link) {
  machine m;
  m[t0] = data_address, m[a0] = m[a1] = m[a2] = 0x41414141;
  m.run(
      {immediate(56, t0, a0, 0), with(48, 0), immediate(56, t0, a1, 4), immediate(56, t0, a2, 8)});
  EXPECT_EQ(m.get_text(data_address, 12), std::string(4, '\0') + "AAAAAAAA");
  EXPECT_EQ(std::tuple(m[a0], m[a1], m[a2]), std::tuple(0, 1, 1));
  m.run({0x0000000c});  // syscall
  m.run({immediate(56, t0, a1, 4)});
  EXPECT_EQ(m[a1], 0);
}

TEST(memory, changes_to_code_and_maps_are_seen) {
  machine m("--memory-region 0x1000,8k");
  // The program overwrites its own next instruction, the nop, with one that sets a0 to 5. The new
  // word has to run even if the old one was already decoded.
  m[t0] = code_address, m[t1] = addiu(a0, zero, 5);
  m.run({immediate(43, t0, t1, 4), nop});
  EXPECT_EQ(m[a0], 5);

  EXPECT_EQ(m.run({immediate(35, zero, t2, 0x1000)}), 0);
  // The load just before has used this mapping, so a lookup remembered from it must be dropped, or
  // the second load would still succeed.
  m.command("memory-delete 0x1000");
  EXPECT_EQ(m.run({immediate(35, zero, t2, 0x1000)}), sigbus);
}

// The same machine goes through all the rounds, so memory and control registers altered by one
// program carry over into the next.
TEST(processor, survives_random_code) {
  std::mt19937 random(1);
  machine m("--firmware none --watch-cycles-breakpoint +50");
  for (int round = 0; round < 4000; ++round) {
    // Odd registers point near the data so that many accesses hit mapped memory; even ones,
    // register 0 included, get random values.
    for (unsigned reg = 0; reg < 32; ++reg)
      m[reg] = reg % 2 ? data_address + random() % 64 : random();
    words program(8);
    for (uint32_t &word : program) {
      // Combining two draws sets a bit one time in four, which favours small fields. Words that
      // decode to nothing or to RSVD are drawn again.
      do word = random() & random();
      while (name_of(word) == "reserved" || name_of(word) == "RSVD");
    }
    try {
      m.run(program);
    } catch (const fatal_error &) {
      // A fatal error is accepted only when the host's text names sim_monitor; with any other
      // cause the test fails.
      EXPECT_THAT(m.host.text, HasSubstr("sim_monitor"));
    }
    m.output();
  }
}

}  // namespace

namespace {

/// The registers and the stop of a random program run as chains, or one instruction at a time.
struct run_outcome {
  int signal;
  mips_sim::register_file registers;
  std::string output;

  bool operator==(const run_outcome &) const = default;
};

// One call runs the program one way, chosen by `options`: chains when empty, single instructions
// with --profile-insn. The caller compares two calls.
run_outcome run_both_ways(const std::string &options, const words &program,
                          const std::array<uint64_t, 8> &values) {
  machine m(options);
  for (unsigned reg = 1; reg < 8; ++reg) m[reg] = values[reg];
  const int signal = m.run(program);
  return {signal, m.cpu().registers, m.output()};
}

TEST(chains, give_what_single_instructions_give) {
  // Moves, branches against register 0, multiplication, division and the moves from HI and LO,
  // with the hazards between them, on registers 0 to 7.
  std::mt19937_64 random(7);
  const auto reg = [&] { return static_cast<unsigned>(random() % 8); };
  // C++ leaves the order of calls within an argument list open, so the seed may yield other
  // programs under another compiler. Both runs of a round still get the same program.
  const auto any = [&]() -> uint32_t {
    switch (random() % 9) {
    case 0: return special(0x21, reg(), zero, reg());                         // addu rd,rs,zero
    case 1: return special(0x2d, reg(), zero, reg());                         // daddu
    case 2: return special(0x25, reg(), random() % 2 ? zero : reg(), reg());  // or
    case 3:
      // Branches go forward by 1 to 3, so no program loops. From the last random instruction,
      // index 13, the farthest target is 14 + 3 = 17, exactly the end once the three nops are
      // added.
      return immediate(4 + random() % 2, reg(), random() % 2 ? zero : reg(), 1 + random() % 3);
    case 4: return special(0x18 + random() % 8, reg(), reg(), 0);     // mult to ddivu
    case 5: return special(random() % 2 ? 0x10 : 0x12, 0, 0, reg());  // mfhi, mflo
    case 6: return special(random() % 2 ? 0x11 : 0x13, reg(), 0, 0);  // mthi, mtlo
    case 7: return addiu(reg(), reg(), static_cast<int>(random() % 200) - 100);
    default: return nop;
    }
  };
  const uint64_t edges[] = {
      0, 1, all_ones, 0x7fffffff, 0x80000000, 0xffffffff80000000, 0x123456789abcdef0};
  for (int round = 0; round < 3000; ++round) {
    words program = {nop, nop};  // then the rest runs as a chain
    for (int i = 0; i < 12; ++i) program.push_back(any());
    program.insert(program.end(), {nop, nop, nop});
    std::array<uint64_t, 8> values;
    // Half the values are edges, since purely random ones would rarely give zero divisors,
    // overflowing quotients or equal operands.
    for (uint64_t &value : values) value = random() % 2 ? edges[random() % 7] : random();
    // The comparison includes the signal and the output, so when a program breaks a HI or LO rule,
    // both ways must abort with the same message and registers.
    ASSERT_EQ(run_both_ways("", program, values), run_both_ways("--profile-insn", program, values))
        << "round " << round;
  }
}

}  // namespace
