// Branches and jumps.
//
// A taken branch executes its own delay slot, so a run never stops between the two. After a branch
// that is not taken, the slot is just the next instruction.

#include <utility>

#include "sim/mips/decoder.h"
#include "sim/mips/dinero.h"
#include "sim/mips/fp_registers.h"
#include "sim/mips/memory.h"

namespace mips_sim {
namespace {

/// Branches in delay slots nest on the host's stack, and memory could be full of them.
constexpr unsigned max_delay_slot_depth = 256;

constexpr address_word jump_region_size = 1 << 28;

constexpr address_word after_delay_slot(address_word cia) { return cia + 2 * instruction_size; }

/// A branch in the slot executes its own slot, but where it would go is ignored. `Decoded` is for
/// a branch issued from its entry in a page of decoded instructions, whose next entry is the slot.
template <bool Decoded>
address_word take_branch(sim_cpu &cpu, const instruction &insn, address_word cia,
                         address_word target) {
  const address_word slot = cia + instruction_size;
  if (++cpu.delay_slot_depth > max_delay_slot_depth) {
    sim_engine_abort(cpu, cia, "Too many branches in one another's delay slots at PC = 0x%08x",
                     low32(cia));
  }
  sim_events_slip(cpu.sd.events, 1);
  if constexpr (Decoded) {
    issue_next_entry(cpu, insn, slot);
  } else {
    issue_at(cpu, slot);
  }
  --cpu.delay_slot_depth;
  return target;
}

address_word branch_target(const instruction &insn, address_word cia) {
  return cia + instruction_size + insn.signed_immediate() * instruction_size;
}

address_word jump_target(const instruction &insn, address_word cia) {
  return align_down(cia + instruction_size, jump_region_size) +
         insn.instr_index() * instruction_size;
}

template <bool Decoded>
address_word branch(sim_cpu &cpu, const instruction &insn, address_word cia, bool taken) {
  return taken ? take_branch<Decoded>(cpu, insn, cia, branch_target(insn, cia))
               : cia + instruction_size;
}

/// When it is not taken, the slot is skipped but still takes its tick.
template <bool Decoded>
address_word branch_likely(sim_cpu &cpu, const instruction &insn, address_word cia, bool taken) {
  if (taken) return take_branch<Decoded>(cpu, insn, cia, branch_target(insn, cia));
  sim_events_slip(cpu.sd.events, 1);
  if (cpu.dinero_tracing) {
    dotrace(cpu, dinero_access::fetch, cia + instruction_size, instruction_size,
            "load instruction");
  }
  return after_delay_slot(cia);
}

/// In a chain, which never runs inside a delay slot, the slot goes on to the target itself. The
/// branch ends its run, whose ticks have been taken, its slot's among them: the slot is given the
/// countdown as it stands after its tick.
[[gnu::always_inline]] inline address_word take_branch_chained(sim_cpu &cpu,
                                                               const instruction &insn,
                                                               address_word target,
                                                               std::int64_t countdown) {
  const decoded_insn *slot = &entry_of(insn) + 1;
#if defined(__x86_64__)
  asm("" : "+c"(slot));  // where the slot form takes it, and whence it is called
#endif
  return slot->in_slot[static_cast<std::size_t>(slot_exit::to_address)](cpu, target, countdown,
                                                                        slot->insn);
}

/// For a branch whose target has an entry in its page.
[[gnu::always_inline]] inline address_word
take_near_branch_chained(sim_cpu &cpu, const instruction &insn, std::int64_t countdown) {
  const decoded_insn *slot = &entry_of(insn) + 1;
#if defined(__x86_64__)
  asm("" : "+c"(slot));  // where the slot form takes it, and whence it is called
#endif
  const decoded_insn *const target = entry_of(insn).near_target;
  return slot->in_slot[static_cast<std::size_t>(slot_exit::to_entry)](
      cpu, reinterpret_cast<slot_goal>(target), countdown, slot->insn);
}

[[gnu::always_inline]] inline address_word branch_chained(sim_cpu &cpu, const instruction &insn,
                                                          address_word cia, bool taken,
                                                          std::int64_t countdown) {
  if (taken) return take_branch_chained(cpu, insn, branch_target(insn, cia), countdown);
  return go_on_after_run(cpu, insn, countdown);
}

/// When it is not taken, the slot is skipped but still takes its tick.
[[gnu::always_inline]] inline address_word
skip_slot_chained(sim_cpu &cpu, const instruction &insn, address_word cia, std::int64_t countdown) {
  if (cpu.dinero_tracing)
    return branch_likely<true>(cpu, insn, leave_chain_before(cpu, insn, countdown), false);
  return go_to(cpu, after_delay_slot(cia), countdown);
}

[[gnu::always_inline]] inline address_word branch_likely_chained(sim_cpu &cpu,
                                                                 const instruction &insn,
                                                                 address_word cia, bool taken,
                                                                 std::int64_t countdown) {
  if (taken) return take_branch_chained(cpu, insn, branch_target(insn, cia), countdown);
  return skip_slot_chained(cpu, insn, cia, countdown);
}

[[gnu::always_inline]] inline address_word branch_near_chained(sim_cpu &cpu,
                                                               const instruction &insn,
                                                               address_word, bool taken,
                                                               std::int64_t countdown) {
  if (taken) return take_near_branch_chained(cpu, insn, countdown);
  return go_on_after_run(cpu, insn, countdown);
}

[[gnu::always_inline]] inline address_word branch_likely_near_chained(sim_cpu &cpu,
                                                                      const instruction &insn,
                                                                      address_word cia, bool taken,
                                                                      std::int64_t countdown) {
  if (taken) return take_near_branch_chained(cpu, insn, countdown);
  return skip_slot_chained(cpu, insn, cia, countdown);
}

signed_word rs(sim_cpu &cpu, const instruction &insn) { return cpu.registers[insn.rs()]; }
signed_word rt(sim_cpu &cpu, const instruction &insn) { return cpu.registers[insn.rt()]; }

/// Writes the return address first, so that a test of that register sees it.
signed_word link_then_rs(sim_cpu &cpu, const instruction &insn, address_word cia) {
  cpu.registers[reg_ra] = after_delay_slot(cia);
  return rs(cpu, insn);
}

}  // namespace

// Each branch has a form for its entry in a page of decoded instructions.

#define BRANCH(id, kind, condition)                                                                \
  template <bool Decoded>                                                                          \
  address_word branch_##id(sim_cpu &cpu, const instruction &insn, address_word cia) {              \
    return kind<Decoded>(cpu, insn, cia, condition);                                               \
  }                                                                                                \
  address_word chain_##id(sim_cpu &cpu, const instruction &insn, std::int64_t countdown) {         \
    const address_word cia = cia_of(cpu, insn);                                                    \
    return kind##_chained(cpu, insn, cia, condition, countdown);                                   \
  }                                                                                                \
  address_word chain_near_##id(sim_cpu &cpu, const instruction &insn, std::int64_t countdown) {    \
    const address_word cia = cia_of(cpu, insn);                                                    \
    return kind##_near_chained(cpu, insn, cia, condition, countdown);                              \
  }                                                                                                \
  SEMANTIC(id) { return branch_##id<false>(cpu, insn, cia); }
#include "sim/mips/branches.def"
#undef BRANCH

template <bool Decoded>
address_word branch_BC1(sim_cpu &cpu, const instruction &insn, address_word cia) {
  const bool taken = condition_code(cpu, insn.cc()) == insn.tf();
  return insn.nd() ? branch_likely<Decoded>(cpu, insn, cia, taken)
                   : branch<Decoded>(cpu, insn, cia, taken);
}
SEMANTIC(BC1) { return branch_BC1<false>(cpu, insn, cia); }

template <bool Decoded>
address_word branch_J(sim_cpu &cpu, const instruction &insn, address_word cia) {
  return take_branch<Decoded>(cpu, insn, cia, jump_target(insn, cia));
}
SEMANTIC(J) { return branch_J<false>(cpu, insn, cia); }

template <bool Decoded>
address_word branch_JAL(sim_cpu &cpu, const instruction &insn, address_word cia) {
  cpu.registers[reg_ra] = after_delay_slot(cia);
  return take_branch<Decoded>(cpu, insn, cia, jump_target(insn, cia));
}
SEMANTIC(JAL) { return branch_JAL<false>(cpu, insn, cia); }

template <bool Decoded>
address_word branch_JR(sim_cpu &cpu, const instruction &insn, address_word cia) {
  return take_branch<Decoded>(cpu, insn, cia, rs(cpu, insn));
}
SEMANTIC(JR) { return branch_JR<false>(cpu, insn, cia); }

template <bool Decoded>
address_word branch_JALR(sim_cpu &cpu, const instruction &insn, address_word cia) {
  const address_word target = rs(cpu, insn);
  cpu.registers[insn.rd()] = after_delay_slot(cia);
  return take_branch<Decoded>(cpu, insn, cia, target);
}
SEMANTIC(JALR) { return branch_JALR<false>(cpu, insn, cia); }

namespace {

address_word chain_J(sim_cpu &cpu, const instruction &insn, std::int64_t countdown) {
  return take_branch_chained(cpu, insn, jump_target(insn, cia_of(cpu, insn)), countdown);
}

address_word chain_JAL(sim_cpu &cpu, const instruction &insn, std::int64_t countdown) {
  const address_word cia = cia_of(cpu, insn);
  cpu.registers[reg_ra] = after_delay_slot(cia);
  return take_branch_chained(cpu, insn, jump_target(insn, cia), countdown);
}

address_word chain_JR(sim_cpu &cpu, const instruction &insn, std::int64_t countdown) {
  return take_branch_chained(cpu, insn, rs(cpu, insn), countdown);
}

/// The target is read before the link, which may overwrite it.
address_word chain_JALR(sim_cpu &cpu, const instruction &insn, std::int64_t countdown) {
  const address_word target = rs(cpu, insn);
  cpu.registers[insn.rd()] = after_delay_slot(cia_of(cpu, insn));
  return take_branch_chained(cpu, insn, target, countdown);
}

// Against register 0, the comparison needs one register.

template <bool IsEqual>
bool is_taken_on_zero(sim_cpu &cpu, const instruction &insn) {
  return (cpu.registers[insn.rs()] == 0) == IsEqual;
}

template <bool IsEqual>
address_word chain_on_zero(sim_cpu &cpu, const instruction &insn, std::int64_t countdown) {
  const address_word cia = cia_of(cpu, insn);
  return branch_chained(cpu, insn, cia, is_taken_on_zero<IsEqual>(cpu, insn), countdown);
}

template <bool IsEqual>
address_word chain_near_on_zero(sim_cpu &cpu, const instruction &insn, std::int64_t countdown) {
  return branch_near_chained(cpu, insn, 0, is_taken_on_zero<IsEqual>(cpu, insn), countdown);
}

struct branch_chain {
  semantic_fn *for_entry;
  chained_fn *chained;
  chained_fn *near = nullptr;  ///< Of a branch to an offset, whose target may be in its page.
};

constexpr branch_chain branch_chains[] = {
#define BRANCH(id, kind, condition) {branch_##id<true>, chain_##id, chain_near_##id},
#include "sim/mips/branches.def"
#undef BRANCH
    {branch_J<true>, chain_J},
    {branch_JAL<true>, chain_JAL},
    {branch_JR<true>, chain_JR},
    {branch_JALR<true>, chain_JALR},
};

constexpr std::pair<semantic_fn *, semantic_fn *> decoded_forms[] = {
#define BRANCH(id, kind, condition) {semantic_##id, branch_##id<true>},
#include "sim/mips/branches.def"
#undef BRANCH
    {semantic_BC1, branch_BC1<true>},   {semantic_J, branch_J<true>},
    {semantic_JAL, branch_JAL<true>},   {semantic_JR, branch_JR<true>},
    {semantic_JALR, branch_JALR<true>},
};

}  // namespace

chained_fn *branch_on_zero(itable_index nr, const instruction &insn, bool is_near) {
  if (insn.rt() != reg_zero || (nr != itable_BEQ && nr != itable_BNE)) return nullptr;
  if (nr == itable_BEQ) return is_near ? chain_near_on_zero<true> : chain_on_zero<true>;
  return is_near ? chain_near_on_zero<false> : chain_on_zero<false>;
}

semantic_fn *branch_form_for_entry(semantic_fn *semantic) {
  for (const auto &[general, for_entry] : decoded_forms) {
    if (general == semantic) return for_entry;
  }
  return semantic;
}

chained_fn *chained_branch(semantic_fn *entry_form) {
  for (const branch_chain &each : branch_chains) {
    if (each.for_entry == entry_form) return each.chained;
  }
  return nullptr;
}

chained_fn *near_branch(semantic_fn *entry_form) {
  for (const branch_chain &each : branch_chains) {
    if (each.for_entry == entry_form) return each.near;
  }
  return nullptr;
}

}  // namespace mips_sim
