// Floating-point instructions run in a chain, partly on the host's unit, against the same
// instructions run one at a time in software, with operands chosen to meet every edge.

#include <random>

#include "sim/common/fpu_host.h"
#include "sim/mips/fp_registers.h"
#include "tests/sim/machine.h"

namespace {

using namespace mips_sim;

constexpr uint64_t d(double value) { return std::bit_cast<uint64_t>(value); }
constexpr uint32_t f(float value) { return std::bit_cast<uint32_t>(value); }

const uint64_t double_edges[] = {
    0,
    d(-0.0),
    1,                   // the smallest denormal
    0x000fffffffffffff,  // the largest
    0x0010000000000000,  // the smallest normal
    0x0010000000000001,  //
    0x0020000000000000,  // twice that
    0x7fefffffffffffff,  // the largest
    0x7fe0000000000000,  //
    0x7ff0000000000000,  // infinity
    0x7ff0000000000001,  // a quiet NaN of this processor
    0x7ff7ffffffffffff,  // its default NaN
    0x7ff8000000000000,  // a signalling one
    d(1),
    d(-1),
    d(0.5),
    d(3),
    d(1.0 / 3),
    d(2.5),
    d(-2.5),
    d(0x1p31 - 0.5),
    d(0x1p31 - 1),
    d(0x1p31),
    d(-0x1p31),
    d(-0x1p31 - 1),
    d(0x1p30),
    d(0x1p63),
    d(-0x1p63),
    d(0x1p62 + 0x1p10),
    d(0x1p52 + 1),
    d(0x1p-1022 * 3),
    d(0x1p-1000),
    d(0x1p1000),
    d(0x1p127),
    d(0x1p-126),
    d(0x1p-150),
    0x47efffffe0000000,  // rounds to single as the largest or to infinity
    0x36a0000000000000,  // half the smallest single denormal
};

const uint32_t single_edges[] = {
    0,           0x80000000, 1,          0x007fffff, 0x00800000, 0x00800001,
    0x01000000,  0x7f7fffff, 0x7f000000, 0x7f800000, 0x7f800001, 0x7fbfffff,
    0x7fc00000,  f(1),       f(-1),      f(0.5),     f(3),       f(1.0f / 3),
    f(2.5),      f(-2.5),    f(0x1p31),  f(-0x1p31), f(0x1p30),  f(0x1p24 + 2),
    f(0x1p-100), f(0x1p100), f(0x1p63),  f(-0x1p62),
};

const uint64_t integer_edges[] = {
    0,
    1,
    all_ones,
    0x7fffffff,
    0x80000000,
    0xffffffff80000000,
    0x1000001,
    0x7fffffffffffffff,
    0x8000000000000000,
    0x20000000000001,
    0xfffffffffffffffe,
};

struct operand_source {
  std::mt19937_64 random{20261229};

  uint64_t pick(std::size_t n) { return random() % n; }

  /// A random double: of any exponent, of one near 1, or with few bits, so that some results are
  /// exact.
  uint64_t any_double() {
    switch (pick(5)) {
    case 0: return double_edges[pick(std::size(double_edges))];
    case 1: return random();
    case 2: return (random() & 0x800fffffffffffff) | (1023 - 70 + pick(140)) << 52;
    case 3: return d(static_cast<double>(static_cast<int>(pick(2001)) - 1000) / (1 << pick(12)));
    default:
      return (random() & 0x800fffffffffffff) | (pick(4) == 0 ? pick(3) : 2045 + pick(3)) << 52;
    }
  }

  uint32_t any_single() {
    switch (pick(5)) {
    case 0: return single_edges[pick(std::size(single_edges))];
    case 1: return static_cast<uint32_t>(random());
    case 2: return (static_cast<uint32_t>(random()) & 0x807fffff) | (127 - 30 + pick(60)) << 23;
    case 3: return f(static_cast<float>(static_cast<int>(pick(2001)) - 1000) / (1 << pick(12)));
    default:
      return (static_cast<uint32_t>(random()) & 0x807fffff) |
             (pick(4) == 0 ? pick(3) : 253 + pick(3)) << 23;
    }
  }

  uint64_t any_integer() {
    switch (pick(3)) {
    case 0: return integer_edges[pick(std::size(integer_edges))];
    case 1: return random() >> pick(64);
    default: return static_cast<uint64_t>(static_cast<std::int64_t>(pick(4001)) - 2000);
    }
  }

  /// A register's bits for `format`; the upper half of a single is whatever was there.
  uint64_t value(FP_formats format) {
    if (format == fmt_double) return any_double();
    if (format == fmt_single) return random() << 32 | any_single();
    return any_integer();
  }

  /// Mostly the format itself, which runs on the host where it can.
  FP_formats state(FP_formats format) {
    constexpr FP_formats others[] = {fmt_uninterpreted, fmt_single, fmt_double,
                                     fmt_word,          fmt_long,   fmt_unknown};
    return pick(3) != 0 ? format : others[pick(std::size(others))];
  }

  /// Mostly rounding to nearest with nothing enabled, which runs on the host.
  uint32_t control() {
    constexpr uint32_t others[] = {1,     2,     3,    1 << 24, 0x80,       0x800, 0x100,
                                   0x200, 0xf80, 0x7c, 0x3f000, 0x83f8307c, 0x880, 0x400};
    return pick(2) == 0 ? 0 : others[pick(std::size(others))];
  }
};

struct fp_case {
  uint32_t word;
  FP_formats from;  ///< Of the operands.
};

constexpr uint32_t cop1(unsigned format_field, unsigned function) {
  return 0x46000000 | format_field << 21 | 4 << 16 | 2 << 11 | function;  // f0 from f2 and f4
}

std::vector<fp_case> instructions() {
  std::vector<fp_case> cases;
  for (const FP_formats format : {fmt_single, fmt_double}) {
    // add, sub, mul, div, sqrt, abs, mov, neg, round.l, trunc.l, ceil.l, floor.l, round.w, trunc.w,
    // ceil.w, floor.w, cvt.w, cvt.l
    for (const unsigned function : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 36, 37})
      cases.push_back({cop1(16 + format, function), format});
    for (unsigned condition = 0; condition < 16; ++condition)
      cases.push_back({cop1(16 + format, 48 + condition) | condition % 8 << 8, format});
  }
  for (const FP_formats from : {fmt_double, fmt_word, fmt_long})
    cases.push_back({cop1(16 + from, 32), from});  // cvt.s
  for (const FP_formats from : {fmt_single, fmt_word, fmt_long})
    cases.push_back({cop1(16 + from, 33), from});  // cvt.d
  return cases;
}

struct outcome {
  int signal;
  std::array<uint64_t, 32> fgr;
  std::array<FP_formats, 32> states;
  uint64_t control;
  std::string output;

  bool operator==(const outcome &) const = default;
};

outcome run(const std::string &options, uint32_t word, const std::array<uint64_t, 3> &values,
            const std::array<FP_formats, 3> &states, uint32_t control) {
  machine m(options);
  for (unsigned i = 0; i < 3; ++i) {
    m.cpu().fgr[2 * i] = values[i];
    m.cpu().fpr_state[2 * i] = states[i];
  }
  m[SIM_MIPS_FCR31] = control;
  const int signal = m.run({nop, nop, word});  // by then the instructions run as a chain
  return {signal, m.cpu().fgr, m.cpu().fpr_state, m[SIM_MIPS_FCR31], m.output()};
}

TEST(fp_chains, give_what_the_software_gives) {
  operand_source source;
  const std::vector<fp_case> cases = instructions();
  for (int round = 0; round < 20000; ++round) {
    const fp_case &each = cases[source.pick(cases.size())];
    const std::array<uint64_t, 3> values = {source.value(fmt_double), source.value(each.from),
                                            source.value(each.from)};
    const std::array<FP_formats, 3> states = {source.state(fmt_double), source.state(each.from),
                                              source.state(each.from)};
    const uint32_t control = source.control();
    const outcome chained = run("", each.word, values, states, control);
    const outcome alone = run("--profile-insn", each.word, values, states, control);
    ASSERT_EQ(chained, alone) << std::hex << "word " << each.word << " fs " << values[1] << " ft "
                              << values[2] << " fcsr " << control << " states " << states[1] << ","
                              << states[2];
  }
}

TEST(fp_chains, the_host_takes_ordinary_operands) {
#if !defined(__x86_64__)
  GTEST_SKIP() << "the host's unit is used on x86-64 only";
#endif
  using host_fpu::operation;
  const auto product = host_fpu::arithmetic<operation::mul, double>(d(1.5), d(1.0 / 3));
  ASSERT_TRUE(product);
  EXPECT_EQ(product->bits, d(1.5 * (1.0 / 3)));
  EXPECT_TRUE(product->inexact);
  const auto sum = host_fpu::arithmetic<operation::add, float>(f(1.5), f(2.25));
  ASSERT_TRUE(sum);
  EXPECT_EQ(sum->bits, f(3.75));
  EXPECT_FALSE(sum->inexact);
  EXPECT_TRUE((host_fpu::to_integer<double, std::int32_t, true>(d(-7.75))));
  // Left to the software: a denormal result, a NaN, an overflow.
  EXPECT_FALSE((host_fpu::arithmetic<operation::mul, double>(d(0x1p-1000), d(0x1p-30))));
  EXPECT_FALSE((host_fpu::arithmetic<operation::add, double>(0x7ff0000000000001, d(1))));
  EXPECT_FALSE((host_fpu::arithmetic<operation::mul, float>(f(0x1p100), f(0x1p100))));
}

}  // namespace

namespace {

struct transfer_outcome {
  int signal;
  std::array<uint64_t, 32> fgr;
  std::array<FP_formats, 32> states;
  std::string memory;
  std::string output;

  bool operator==(const transfer_outcome &) const = default;
};

/// Rounds of loads and stores of floating-point registers over a table, the later ones from a page
/// that the entries have kept.
transfer_outcome run_transfers(const std::string &options, const words &body) {
  machine m(options);
  for (unsigned i = 0; i < 64; ++i) m.put(data_address + 4 * i, {0x3ff00000u + i * 0x1001u});
  m[t0] = data_address, m[a1] = 6;
  m.cpu().fpr_state[6] = fmt_unknown;
  words program = body;
  program.insert(program.end(),
                 {addiu(a1, a1, -1), immediate(5, a1, zero, -static_cast<int>(body.size()) - 2),
                  addiu(t0, t0, 32)});
  const int signal = m.run(program);
  return {signal, m.cpu().fgr, m.cpu().fpr_state, m.get_text(data_address, 256), m.output()};
}

TEST(fp_chains, loads_and_stores_give_what_the_general_path_gives) {
  const uint32_t ldc1 = immediate(53, t0, 2, 0), lwc1 = immediate(49, t0, 4, 8),
                 sdc1 = immediate(61, t0, 4, 16), swc1 = immediate(57, t0, 2, 28),
                 spoilt = immediate(61, t0, 6, 16), misaligned = immediate(53, t0, 2, 4);
  const words programs[] = {
      {ldc1, lwc1, sdc1, swc1}, {lwc1, ldc1, swc1, sdc1, spoilt}, {ldc1, misaligned}};
  for (const words &program : programs) {
    for (const std::string options : {"", "--verbose"}) {
      SCOPED_TRACE(options);
      EXPECT_EQ(run_transfers(options, program),
                run_transfers(options + " --profile-insn", program));
    }
  }
}

}  // namespace
