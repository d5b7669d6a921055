// The instruction loop.

#include "sim/mips/decoder.h"

namespace mips_sim {
namespace {

/// Starts a chain at `cia`, given the countdown before its tick, if the countdown lasts the run
/// from there; else issues the instruction alone.
address_word start_chain(sim_cpu &cpu, address_word cia, std::int64_t countdown) {
  if (page_tag<std::uint32_t>(cia) != cpu.pages.code_address) [[unlikely]]
    return issue_from_new_page(cpu, cia);
  const decoded_insn *const entry = entry_at(cpu, cia);
  const std::int64_t rest = countdown - run_of(*entry).length;
  if (rest < 0) [[unlikely]]
    return issue_entry(cpu, entry, cia);
  return issue_entry_chained(cpu, entry, rest);
}

/// Runs instructions up to the one whose tick finds the countdown at zero, leaving that tick to the
/// caller. Nothing else is looked at meanwhile: watches are only armed between such stretches, and
/// a stop request can wait, since the poll event keeps the countdown short. The pc is stored only
/// at the end, since whatever stops an instruction stores its own. Most of the stretch is chains,
/// each of which leaves the tick of its last instruction to this loop; the instructions of a run
/// that the countdown does not last run alone.
void run_until_event(sim_cpu &cpu) {
  std::int64_t &countdown = event_countdown(cpu);
  address_word cia = cpu.pc();
  cpu.registers[reg_zero] = 0;
  do {
    cia = countdown >= 0 ? start_chain(cpu, cia, countdown) : issue_decoded(cpu, cia);
  } while (--countdown >= 0);
  cpu.pc() = cia;
  cpu.registers[reg_zero] = 0;
  ++countdown;
}

void run_one_instruction(sim_cpu &cpu) {
  cpu.pc() = issue_at(cpu, cpu.pc());
  cpu.registers[reg_zero] = 0;
}

}  // namespace

void sim_cpu::engine_run() {
  delay_slot_depth = 0;
  memory_order = sd.config.target_order;
  is_observed = trace.any || profile.flags[PROFILE_INSN_IDX];
  refresh_page_cache(*this);

  do {
    if (is_observed || sd.events.work_pending) {
      run_one_instruction(*this);
    } else {
      run_until_event(*this);
    }
  } while (!sim_events_tick(sd.events) || sim_events_process(sd));
}

}  // namespace mips_sim
