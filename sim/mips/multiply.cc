// Multiplication, division and the moves of HI and LO.
//
// The hardware has no interlocks on these registers, so some sequences give undefined results. The
// model stops the run at those instead.

#include <limits>
#include <utility>

#include "sim/mips/alu_trace.h"
#include "sim/mips/decoder.h"
#include "sim/mips/itable.h"

namespace mips_sim {
namespace {

/// A register may be written no sooner than this many ticks after it was read.
constexpr std::int64_t hazard_distance = 3;

// Both halves are in register form. The functions below fill it by position, so the order of the
// fields matters: a division puts the remainder in `hi` and the quotient in `lo`.
struct hilo_pair {
  unsigned_word hi;
  unsigned_word lo;
};

// The time decides whether there is a hazard; the address only serves the message about it.
hilo_access access_now(const sim_cpu &cpu, address_word cia) {
  return {sim_events_time(cpu.sd.events), cia};
}

// After a read at tick 10, writes at ticks 10 to 12 are too close and one at tick 13 is accepted.
bool is_too_close_to_read(const hilo_history &history, std::int64_t now) {
  return history.mf.timestamp + hazard_distance > now;
}

// Looks only at the last read of the register, so it has to run before the write takes effect.
void check_write(sim_cpu &cpu, address_word cia, itable_index nr, const hilo_history &history,
                 const char *kind) {
  if (is_too_close_to_read(history, sim_events_time(cpu.sd.events))) {
    sim_engine_abort(cpu, cia, "HILO: %s: %s at 0x%08lx too close to MF at 0x%08lx\n",
                     itable[nr].name, kind, cia, history.mf.cia);
  }
}

/// Writing one half of a result that has not been read spoils the other half.
bool is_corrupted(const hilo_history &own, const hilo_history &peer) {
  // Both bounds are strict: the read must come after the operation and before the move into the
  // other register.
  const auto is_between = [&](const hilo_access &read) {
    return own.op.timestamp < read.timestamp && read.timestamp < peer.mt.timestamp;
  };
  // For example, MULT at tick 10 and MTLO at tick 14 spoil HI for a later MFHI. A read of either
  // register at tick 12 prevents that, and so does an MTHI after the MULT, since HI then no longer
  // holds part of the product.
  return peer.mt.timestamp > own.op.timestamp && own.mt.timestamp < own.op.timestamp &&
         !is_between(own.mf) && !is_between(peer.mf);
}

void check_read(sim_cpu &cpu, address_word cia, itable_index nr, const hilo_history &own,
                const hilo_history &peer) {
  if (is_corrupted(own, peer)) {
    sim_engine_abort(cpu, cia,
                     "HILO: %s: MF at 0x%08lx following OP at 0x%08lx corrupted by MT at 0x%08lx\n",
                     itable[nr].name, cia, own.op.cia, peer.mt.cia);
  }
}

// The check depends on the time of the previous read, which the new time stamp replaces, so it has
// to come first.
address_word move_from(sim_cpu &cpu, const instruction &insn, address_word cia, itable_index nr) {
  const bool is_hi = nr == itable_MFHI;
  hilo_history &own = is_hi ? cpu.hi_history : cpu.lo_history;
  check_read(cpu, cia, nr, own, is_hi ? cpu.lo_history : cpu.hi_history);
  own.mf = access_now(cpu, cia);
  const unsigned_word value = cpu.registers[is_hi ? SIM_MIPS_HI : SIM_MIPS_LO];
  return write_result(cpu, cia, insn.rd(), value, value);
}

// Checks and stamps only the register it writes. Damage to the other one is not reported here but
// when that one is read, where check_read() finds this stamp as the peer's.
address_word move_to(sim_cpu &cpu, const instruction &insn, address_word cia, itable_index nr) {
  const bool is_hi = nr == itable_MTHI;
  hilo_history &own = is_hi ? cpu.hi_history : cpu.lo_history;
  check_write(cpu, cia, nr, own, "MT");
  own.mt = access_now(cpu, cia);
  cpu.registers[is_hi ? SIM_MIPS_HI : SIM_MIPS_LO] = cpu.registers[insn.rs()];
  return cia + instruction_size;
}

/// Multiplies the operands as `Operand`s, which `Product` is twice as wide as.
template <typename Operand, typename Product>
hilo_pair multiply(unsigned_word a, unsigned_word b) {
  using half = std::make_signed_t<Operand>;
  // The first operand is widened before multiplying, so the product cannot overflow. The
  // signedness of `Operand` decides whether the upper bits of the product count as signed.
  const Product product = Product{static_cast<Operand>(a)} * static_cast<Operand>(b);
  // Each half is sign-extended to the register, even for unsigned operands: 0xffffffff *
  // 0xffffffff is 0xfffffffe00000001, which leaves 0xfffffffffffffffe in HI and 1 in LO.
  return {static_cast<unsigned_word>(static_cast<half>(product >> (8 * sizeof(Operand)))),
          static_cast<unsigned_word>(static_cast<half>(product))};
}

/// A division that has no result gives the most negative number and no remainder.
template <typename Operand>
hilo_pair divide(unsigned_word a, unsigned_word b) {
  using half = std::make_signed_t<Operand>;
  // Taken from the signed type for unsigned divisions too, so a 32-bit division by zero leaves
  // 0xffffffff80000000 in LO either way.
  constexpr half most_negative = std::numeric_limits<half>::min();
  const auto dividend = static_cast<Operand>(a);
  const auto divisor = static_cast<Operand>(b);
  // The most negative number divided by -1 has a quotient one above the largest positive one,
  // which is undefined in C++ and can trap on the host. In an unsigned division the same bits are
  // ordinary operands.
  const bool overflows = std::is_signed_v<Operand> && static_cast<half>(a) == most_negative &&
                         static_cast<half>(b) == -1;
  if (divisor == 0 || overflows) return {0, static_cast<unsigned_word>(most_negative)};
  // Signed division rounds towards zero and the remainder takes the sign of the dividend: -7 / 2
  // leaves -3 in LO and -1 in HI.
  return {static_cast<unsigned_word>(static_cast<half>(dividend % divisor)),
          static_cast<unsigned_word>(static_cast<half>(dividend / divisor))};
}

// The common body of multiplications and divisions. Both registers are checked before either is
// stamped, since the operation overwrites both, and they then share one stamp, against which
// is_corrupted() compares later moves.
template <hilo_pair (*Operation)(unsigned_word, unsigned_word)>
address_word operate(sim_cpu &cpu, const instruction &insn, address_word cia, itable_index nr) {
  check_write(cpu, cia, nr, cpu.hi_history, "OP");
  check_write(cpu, cia, nr, cpu.lo_history, "OP");
  cpu.hi_history.op = cpu.lo_history.op = access_now(cpu, cia);

  const unsigned_word a = cpu.registers[insn.rs()];
  const unsigned_word b = cpu.registers[insn.rt()];
  const auto [hi, lo] = Operation(a, b);
  cpu.registers[SIM_MIPS_HI] = hi;
  cpu.registers[SIM_MIPS_LO] = lo;
  if (cpu.is_tracing_alu()) [[unlikely]] {
    record_alu_inputs(cpu, a, b);
    trace_result(cpu, {hi, lo});
  }
  return cia + instruction_size;
}

}  // namespace

SEMANTIC(MFHI) { return move_from(cpu, insn, cia, itable_MFHI); }
SEMANTIC(MFLO) { return move_from(cpu, insn, cia, itable_MFLO); }
SEMANTIC(MTHI) { return move_to(cpu, insn, cia, itable_MTHI); }
SEMANTIC(MTLO) { return move_to(cpu, insn, cia, itable_MTLO); }

// Unlike the other multiplications here, this one also clears the product extension. Its
// counterpart in the chain table does so through `ClearsExtension`, and the two have to agree.
SEMANTIC(MULT) {
  const address_word next =
      operate<multiply<std::int32_t, std::int64_t>>(cpu, insn, cia, itable_MULT);
  cpu.registers[SIM_MIPS_PRODUCT_EXTENSION] = 0;
  return next;
}
SEMANTIC(MULTU) {
  return operate<multiply<std::uint32_t, std::uint64_t>>(cpu, insn, cia, itable_MULTU);
}
// The product of two 64-bit operands needs a 128-bit type, a compiler extension.
SEMANTIC(DMULT) { return operate<multiply<std::int64_t, __int128>>(cpu, insn, cia, itable_DMULT); }
SEMANTIC(DMULTU) {
  return operate<multiply<std::uint64_t, unsigned __int128>>(cpu, insn, cia, itable_DMULTU);
}

SEMANTIC(DIV) { return operate<divide<std::int32_t>>(cpu, insn, cia, itable_DIV); }
SEMANTIC(DIVU) { return operate<divide<std::uint32_t>>(cpu, insn, cia, itable_DIVU); }
SEMANTIC(DDIV) { return operate<divide<std::int64_t>>(cpu, insn, cia, itable_DDIV); }
SEMANTIC(DDIVU) { return operate<divide<std::uint64_t>>(cpu, insn, cia, itable_DDIVU); }

}  // namespace mips_sim

namespace mips_sim {
namespace {

// In a chain, the same with the time worked out from the countdown. A hazard, which stops the run,
// is left to the general path.

template <bool IsHi>
[[gnu::always_inline]] inline bool attempt_move_from(sim_cpu &cpu, const instruction &insn,
                                                     std::int64_t countdown) {
  // Returning false must leave the state untouched, because the general path then carries out the
  // instruction from the start and reports the hazard. That is why the test precedes the stamp and
  // the register write.
  hilo_history &own = IsHi ? cpu.hi_history : cpu.lo_history;
  if (is_corrupted(own, IsHi ? cpu.lo_history : cpu.hi_history)) return false;
  own.mf = {time_in_chain(cpu, countdown), cia_of(cpu, insn)};
  cpu.registers[insn.rd()] = cpu.registers[IsHi ? SIM_MIPS_HI : SIM_MIPS_LO];
  return true;
}

template <hilo_pair (*Operation)(unsigned_word, unsigned_word), bool ClearsExtension = false>
[[gnu::always_inline]] inline bool attempt_operation(sim_cpu &cpu, const instruction &insn,
                                                     std::int64_t countdown) {
  // One time serves both the check and the stamp. The test covers both registers and is the one
  // check_write() makes, but it declines instead of stopping the run.
  const std::int64_t now = time_in_chain(cpu, countdown);
  if (is_too_close_to_read(cpu.hi_history, now) || is_too_close_to_read(cpu.lo_history, now))
    return false;
  cpu.hi_history.op = cpu.lo_history.op = {now, cia_of(cpu, insn)};
  const auto [hi, lo] = Operation(cpu.registers[insn.rs()], cpu.registers[insn.rt()]);
  cpu.registers[SIM_MIPS_HI] = hi;
  cpu.registers[SIM_MIPS_LO] = lo;
  if constexpr (ClearsExtension) cpu.registers[SIM_MIPS_PRODUCT_EXTENSION] = 0;
  return true;
}

// Pairs each general form with its counterpart for chains. The operand types must match those in
// the SEMANTIC definitions above, or an instruction would give different results inside and
// outside a chain. MTHI and MTLO have no entry.
const std::pair<semantic_fn *, chain_forms> hilo_chains[] = {
    {semantic_MFHI, attempt_forms<attempt_move_from<true>>},
    {semantic_MFLO, attempt_forms<attempt_move_from<false>>},
    {semantic_MULT, attempt_forms<attempt_operation<multiply<std::int32_t, std::int64_t>, true>>},
    {semantic_MULTU, attempt_forms<attempt_operation<multiply<std::uint32_t, std::uint64_t>>>},
    {semantic_DMULT, attempt_forms<attempt_operation<multiply<std::int64_t, __int128>>>},
    {semantic_DMULTU, attempt_forms<attempt_operation<multiply<std::uint64_t, unsigned __int128>>>},
    {semantic_DIV, attempt_forms<attempt_operation<divide<std::int32_t>>>},
    {semantic_DIVU, attempt_forms<attempt_operation<divide<std::uint32_t>>>},
    {semantic_DDIV, attempt_forms<attempt_operation<divide<std::int64_t>>>},
    {semantic_DDIVU, attempt_forms<attempt_operation<divide<std::uint64_t>>>},
};

}  // namespace

// Finds the forms by the address of the general function. One that is not in the table gets an
// empty `chain_forms`.
chain_forms hilo_chain(semantic_fn *entry_form) {
  for (const auto &[semantic, forms] : hilo_chains) {
    if (semantic == entry_form) return forms;
  }
  return {};
}

}  // namespace mips_sim
