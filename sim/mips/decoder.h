// From an instruction word to its semantic function.
//
// The major opcode and the function field select a short list of patterns, of which the first
// nearly always matches. A pattern covers all the fixed fields of an encoding, so a word with a
// reserved bit set matches none. Unless instructions are traced or counted, what is decoded is
// kept (decoded_pages.h), and issued from there.
//
// Between events, decoded instructions run as a chain: the short ones go on to the next entry
// themselves, by a call in tail position, holding the event countdown in a register meanwhile.
// Any other instruction hands the countdown back and returns to the run loop.
#pragma once

#include <bit>

#include "sim/mips/itable.h"
#include "sim/mips/memory.h"

namespace mips_sim {

struct decode_pattern {
  std::uint32_t mask;
  std::uint32_t match;
  semantic_fn *semantic;
  const itable_info *entry;  ///< Null in the pattern that ends a list and matches every word.
};

constexpr unsigned nr_decode_keys = 1 << 12;

/// The function field above the major opcode.
constexpr unsigned decode_key(std::uint32_t word) { return std::rotl(word, 6) % nr_decode_keys; }

// Filled by `init_decoder`.
extern std::array<const decode_pattern *, nr_decode_keys> decode_lists;
/// By byte order and instruction, the forms of the semantic functions that decoded entries run.
extern std::array<std::array<semantic_fn *, nr_itable_entries>, 2> entry_forms;
/// The same for entries that may write register 0, whose branches issue their delay slots as
/// instructions apart, after clearing it.
extern std::array<std::array<semantic_fn *, nr_itable_entries>, 2> clearing_forms;

void init_decoder();

inline const decode_pattern &decode(const instruction &insn) {
  const decode_pattern *pattern = decode_lists[decode_key(insn.word)];
  while ((insn.word & pattern->mask) != pattern->match) [[unlikely]]++ pattern;
  return *pattern;
}

/// The form of a decoded instruction that goes on to the next by itself. A chain takes the ticks of
/// a whole run at once (see `run_of_entry`): an instruction is given the event countdown as it
/// stands before its own tick less the length of the run from it on, never negative, and the copy
/// in the event queue is stale meanwhile. So the instructions of a run pass the countdown on as
/// they were given it, and only the branch that ends a run looks at it. A chained form answers the
/// address after the last instruction that it ran, once it has stored the countdown back as it
/// stands before that one's tick, which is the run loop's to take. The instruction's address
/// follows from its entry's (`cia_of`), and is worked out only where it is needed.
///
/// In a delay slot the branch has taken the ticks of both: the slot is given the countdown as it
/// stands after its own tick.
using chained_fn = address_word(sim_cpu &cpu, const instruction &insn, std::int64_t countdown);

/// How an instruction in the delay slot of a branch that runs in a chain goes on to the branch's
/// target: by its address, or, when the target is in the same page, straight to its entry.
enum class slot_exit : std::uint8_t { to_address, to_entry };
constexpr std::size_t nr_slot_exits = 2;
/// Where the branch goes on: the target's address, or its entry. As wide as an address, which
/// may be wider than a host pointer.
using slot_goal = address_word;
/// The form of an instruction in a delay slot there, given the countdown as a chained form is, and
/// the branch's goal, which it goes on to. The goal comes where the next entry is passed, so that
/// it need not move.
using slot_fn = address_word(sim_cpu &cpu, slot_goal goal, std::int64_t countdown,
                             const instruction &insn);
using slot_forms_of = std::array<slot_fn *, nr_slot_exits>;

/// By byte order and instruction, what decoded entries run in a chain, and in a delay slot there.
extern std::array<std::array<chained_fn *, nr_itable_entries>, 2> chained_forms;
extern std::array<std::array<slot_forms_of, nr_itable_entries>, 2> slot_forms;
/// By instruction, for a branch whose target lies in its own page, or null.
extern std::array<chained_fn *, nr_itable_entries> near_branch_forms;
/// By instruction, whether its chained forms are a branch's or jump's, which end their runs.
extern std::array<bool, nr_itable_entries> run_ending_branches;

/// Executes an instruction that is neither traced nor counted.
inline address_word issue_unobserved(sim_cpu &cpu, const instruction &insn, address_word cia) {
  cpu.registers[reg_zero] = 0;
  return decode(insn).semantic(cpu, insn, cia);
}

address_word issue_observed(sim_cpu &cpu, const instruction &insn, address_word cia);

/// An instruction ready to issue, or one whose `semantic` decodes it first. The instruction comes
/// first, so that an entry can be found from the instruction that it gives its semantic function.
///
/// Register 0 is zero before every decoded instruction: one that can write it, which the decoder
/// tells by its register fields, issues `then_clear_zero`, which runs `clearing` and clears the
/// register after it.
///
/// A load or store of a general or floating-point register keeps the page of its last access that
/// hit the page cache: `page_key`, the tag of the virtual address, and `page_bytes`, what to add to
/// an address in that page to get the host's. Decoding, and any change of the page cache, set the
/// key to `page_cache::no_page`, which no access matches, or, while the page cache lists the entry
/// among those that remember, to `forgotten_listed_page`, which none matches either.
///
/// The entry keeps, in `page_mask`, what its address is masked with to be set beside the key: that
/// of a page's tag; or that of a naturally aligned block of a few pages, each of which the page
/// cache holds in one run of the host's bytes, when the access has moved between them, so that
/// data that straddles pages costs no look-up; or, for a store in a page that holds decoded
/// instructions, that of a smaller naturally aligned run of the page that holds none, so that
/// stores beside code go as fast as others.
struct alignas(8 * sizeof(void *)) decoded_insn {
  /// Matches no key once the key is forgotten: it clears the bit that `page_cache::no_page` sets.
  static constexpr std::uint64_t forgotten_mask = ~std::uint64_t{page_cache::page_size - 1};
  static constexpr std::uint64_t forgotten_listed_page = page_cache::no_page | 1;

  /// Whether the page cache lists the entry among those that remember a page.
  bool is_remembering() const { return page_key != page_cache::no_page; }
  /// Forgets the page, which the page cache may go on listing.
  void forget_page() {
    if (is_remembering()) page_key = forgotten_listed_page;
    page_mask = forgotten_mask;
  }

  instruction insn;
  semantic_fn *semantic;  ///< Issued alone: in a delay slot, or by a single step.
  chained_fn *chained;    ///< Issued in a chain.
  slot_forms_of in_slot;  ///< Issued in a chain, in a delay slot.
  union {
    semantic_fn *clearing = nullptr;
    std::uintptr_t page_bytes;  ///< In the forms that `remembering_form` gives, which never clear.
    /// In the forms of a branch whose target lies in its page, which never clear: the target's
    /// entry.
    const decoded_insn *near_target;
  };
  std::uint64_t page_key = page_cache::no_page;
  std::uint64_t page_mask = forgotten_mask;
};

/// The number of entries in a page of code: one for each word, and one after them that leaves it.
constexpr std::size_t entries_in_page = page_cache::page_size / instruction_size + 1;

/// Where an entry's run ends, kept beside the page's entries at a fixed distance from each, so that
/// an entry stays one cache line. A run is what a chain executes from an entry without looking at
/// the countdown: the instructions up to the next whose entry ends one, a branch or jump that goes
/// on in a chain and takes its delay slot with it, or up to the end of the page. `length` counts
/// them, the branch and its slot included; an entry that has not been decoded counts as one that
/// does not end a run. Each entry's length is thus one more than the next one's, or
/// `branch_run_length` where a branch ends the run; decoding an entry makes the entries before it
/// agree with it. The entry after the last of a page has the length 0.
struct alignas(sizeof(decoded_insn)) run_of_entry {
  std::int64_t length;
  bool ends_run = false;
};
constexpr std::int64_t branch_run_length = 2;

/// The entry that holds `insn`, for a semantic function issued from one.
inline decoded_insn &entry_of(const instruction &insn) {
  return const_cast<decoded_insn &>(reinterpret_cast<const decoded_insn &>(insn));
}

/// An entry takes this many times the room of its instruction.
constexpr std::uintptr_t decoded_scale = sizeof(decoded_insn) / instruction_size;
static_assert(sizeof(decoded_insn) == decoded_scale * instruction_size);

/// Decodes the word of its entry in the page of code, keeps it there and issues it.
semantic_fn decode_entry;
chained_fn decode_entry_chained;
/// Issues the entry's `semantic` after storing the countdown: what does not go on by itself.
chained_fn run_unchained;
/// Decode the entry in a slot, and issue what does not go on by itself there.
extern const slot_forms_of decode_entry_in_slot;
extern const slot_forms_of unchained_in_slot;
/// A nop in a delay slot, which only goes on to the target.
slot_fn nop_in_slot_to_address;
slot_fn nop_in_slot_to_entry;
/// Runs the entry's `clearing` form, then sets register 0 back to zero.
semantic_fn then_clear_zero;
/// Whether the word may write register 0: a field that can name a written register holds 0.
bool may_write_zero(const itable_info &entry, std::uint32_t word);

// Forms of some semantic functions for decoded instructions, which are never traced or counted;
// `entry_forms` holds the outcome.

/// For a processor whose `memory_order` is `order`: some do not look it up.
semantic_fn *for_byte_order(semantic_fn *semantic, byte_order order);
/// For an instruction that is not traced: some do not look whether it is.
semantic_fn *untraced_form(semantic_fn *semantic);
/// For a branch issued from its entry: it finds its delay slot in the next one.
semantic_fn *branch_form_for_entry(semantic_fn *semantic);
/// For a load or store of a general register, of a byte order's form, issued from its entry: it
/// goes straight to the page of its last access while that is still in the page cache.
semantic_fn *remembering_form(semantic_fn *semantic);

// The chained forms of what `entry_forms` holds, or null where there is none.
chained_fn *chained_operation(semantic_fn *entry_form);
chained_fn *chained_access(semantic_fn *entry_form);
chained_fn *chained_branch(semantic_fn *entry_form);
chained_fn *near_branch(semantic_fn *entry_form);
slot_forms_of operation_in_slot(semantic_fn *entry_form);
slot_forms_of access_in_slot(semantic_fn *entry_form);

/// Outside a page of code, the instruction is fetched and decoded for the occasion.
[[gnu::cold]] address_word issue_from_new_page(sim_cpu &cpu, address_word cia);

/// Issues the instruction of `entry`. The entry is held where the call passes its instruction, so
/// that finding it and calling through it take no copy between registers.
inline address_word issue_entry(sim_cpu &cpu, const decoded_insn *entry, address_word cia) {
#if defined(__x86_64__)
  asm("" : "+S"(entry));
#endif
  return entry->semantic(cpu, entry->insn, cia);
}

/// The entry of `cia`, which must be in the page of code.
inline const decoded_insn *entry_at(const sim_cpu &cpu, address_word cia) {
  return reinterpret_cast<const decoded_insn *>(cia * decoded_scale + cpu.pages.decoded_offset);
}

inline run_of_entry &run_of(const decoded_insn &entry) {
  return *reinterpret_cast<run_of_entry *>(reinterpret_cast<std::uintptr_t>(&entry) +
                                           entries_in_page * sizeof(decoded_insn));
}

/// The address of the instruction whose entry, in the page of code, holds `insn`.
inline address_word cia_of(const sim_cpu &cpu, const instruction &insn) {
  const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(&insn) - cpu.pages.decoded_page;
  return cpu.pages.code_address + offset / decoded_scale;
}

/// Executes the instruction at `cia`, which is neither traced nor counted, and answers the address
/// of the next. Register 0 must be zero, as every decoded instruction leaves it.
inline address_word issue_decoded(sim_cpu &cpu, address_word cia) {
  if (page_tag<std::uint32_t>(cia) != cpu.pages.code_address) [[unlikely]] {
    return issue_from_new_page(cpu, cia);
  }
  return issue_entry(cpu, entry_at(cpu, cia), cia);
}

inline std::int64_t &event_countdown(sim_cpu &cpu) { return cpu.sd.events.time_from_event; }

/// Ends a chain before the instruction at `next`.
inline address_word leave_chain(sim_cpu &cpu, address_word next, std::int64_t countdown) {
  event_countdown(cpu) = countdown;
  return next;
}

inline address_word issue_entry_chained(sim_cpu &cpu, const decoded_insn *entry,
                                        std::int64_t countdown) {
#if defined(__x86_64__)
  asm("" : "+S"(entry));
#endif
  return entry->chained(cpu, entry->insn, countdown);
}

/// The countdown before the tick of the instruction whose entry holds `insn`, from the one that
/// its chained form is given.
inline std::int64_t exact_countdown(const instruction &insn, std::int64_t countdown) {
  return countdown + run_of(entry_of(insn)).length;
}

/// Ends a chain before the instruction whose entry holds `insn`, which is then to run alone.
inline address_word leave_chain_before(sim_cpu &cpu, const instruction &insn,
                                       std::int64_t countdown) {
  return leave_chain(cpu, cia_of(cpu, insn), exact_countdown(insn, countdown));
}

/// Starts a run at `entry`, given the countdown before its tick: takes the ticks of the whole run
/// if the countdown lasts that long, or else ends the chain before it, so that the run loop issues
/// it alone.
inline address_word enter_run(sim_cpu &cpu, const decoded_insn *entry, std::int64_t countdown) {
  const std::int64_t &length = run_of(*entry).length;
  std::int64_t rest = countdown;
  bool is_short;
#if defined(__x86_64__) && defined(__GNUC__)
  // In place, where the countdown goes on to the run, and from memory, which the rare path reads
  // again: no copy of either.
  asm("subq %2, %0" : "+d"(rest), "=@ccl"(is_short) : "m"(length));
#else
  rest -= length;
  is_short = rest < 0;
#endif
  if (is_short) [[unlikely]]
    return leave_chain(cpu, cia_of(cpu, entry->insn), rest + length + 1);
  return issue_entry_chained(cpu, entry, rest);
}

/// Runs a chain from `cia`, given the countdown before its tick; see `chained_fn`. Outside the
/// page of code, one instruction runs alone.
inline address_word issue_chained(sim_cpu &cpu, address_word cia, std::int64_t countdown) {
  if (page_tag<std::uint32_t>(cia) != cpu.pages.code_address) [[unlikely]] {
    event_countdown(cpu) = countdown;
    return issue_from_new_page(cpu, cia);
  }
  return enter_run(cpu, entry_at(cpu, cia), countdown);
}

/// Ends the instruction whose entry holds `insn` by going on with the next entry, in the same run.
/// After the last of a page comes an entry that leaves the page.
inline address_word go_on(sim_cpu &cpu, const instruction &insn, std::int64_t countdown) {
#if defined(__x86_64__)
  asm("" : "+d"(countdown));  // where it came, so that it stays there
#endif
  return issue_entry_chained(cpu, reinterpret_cast<const decoded_insn *>(&insn) + 1, countdown);
}

/// Ends a branch that ends its run and is not taken, given the countdown that it was given: the
/// next entry starts a run.
inline address_word go_on_after_run(sim_cpu &cpu, const instruction &insn, std::int64_t countdown) {
  return enter_run(cpu, reinterpret_cast<const decoded_insn *>(&insn) + 1,
                   countdown + branch_run_length - 1);
}

/// Goes on at `target`, which may be in another page, at the end of a run, given the countdown
/// after its last tick.
inline address_word go_to(sim_cpu &cpu, address_word target, std::int64_t countdown) {
  return issue_chained(cpu, target, countdown);
}

/// The entry of the target of the branch whose delay slot is running in a chain, in the page.
inline const decoded_insn *goal_entry(slot_goal goal) {
  return reinterpret_cast<const decoded_insn *>(goal);
}

/// The address of the target of the branch whose delay slot is running in a chain.
template <slot_exit Exit>
address_word slot_target(const sim_cpu &cpu, slot_goal goal) {
  if constexpr (Exit == slot_exit::to_address) return goal;
  return cia_of(cpu, goal_entry(goal)->insn);
}

/// Ends an instruction in the delay slot of a branch that runs in a chain, given the countdown
/// after the slot's tick: goes on at the branch's target, which starts a run.
template <slot_exit Exit>
address_word go_on_after_slot(sim_cpu &cpu, std::int64_t countdown, slot_goal goal) {
  if constexpr (Exit == slot_exit::to_address) return go_to(cpu, goal, countdown);
  return enter_run(cpu, goal_entry(goal), countdown);
}

/// The same for an instruction in the slot that leaves the chain, which `run` does; the run loop
/// takes the slot's tick. The target is found first, since `run` may change the page of code.
/// Only here is the slot marked as one: what runs in a chain never looks whether it is in a slot,
/// so only the general way, which may raise an exception or call the monitor, needs to know.
template <slot_exit Exit, typename Run>
address_word leave_in_slot(sim_cpu &cpu, std::int64_t countdown, slot_goal goal, Run run) {
  const address_word target = slot_target<Exit>(cpu, goal);
  event_countdown(cpu) = countdown + 1;
  cpu.delay_slot_depth = 1;
  run();
  cpu.delay_slot_depth = 0;
  return target;
}

/// The simulated time of an instruction in a chain, given the countdown before its tick
/// (`exact_countdown`): what `sim_events_time` answers on the general path, where the event queue
/// holds that countdown.
inline std::int64_t time_in_chain(const sim_cpu &cpu, std::int64_t countdown) {
  return cpu.sd.events.time_of_event - countdown;
}

/// Does what an instruction does when that is short and changes nothing that the general path
/// would not, or answers false, having changed nothing, when the general path must run it: a check
/// that would report, stop or raise, an operand that only the general way can compute. It is given
/// the countdown before the instruction's tick.
using attempt_fn = bool(sim_cpu &cpu, const instruction &insn, std::int64_t countdown);

/// The chained forms of an attempt, which fall back on the entry's `semantic` out of the chain.
template <attempt_fn *Attempt>
address_word attempted(sim_cpu &cpu, const instruction &insn, std::int64_t countdown) {
  if (!Attempt(cpu, insn, exact_countdown(insn, countdown))) [[unlikely]]
    return run_unchained(cpu, insn, countdown);
  return go_on(cpu, insn, countdown);
}

template <attempt_fn *Attempt, slot_exit Exit>
address_word attempted_in_slot(sim_cpu &cpu, slot_goal goal, std::int64_t countdown,
                               const instruction &insn) {
  if (!Attempt(cpu, insn, countdown + 1)) [[unlikely]]
    return unchained_in_slot[static_cast<std::size_t>(Exit)](cpu, goal, countdown, insn);
  return go_on_after_slot<Exit>(cpu, countdown, goal);
}

struct chain_forms {
  chained_fn *chained = nullptr;
  slot_forms_of in_slot = {};
};

template <attempt_fn *Attempt>
constexpr chain_forms attempt_forms = {attempted<Attempt>,
                                       {attempted_in_slot<Attempt, slot_exit::to_address>,
                                        attempted_in_slot<Attempt, slot_exit::to_entry>}};

/// The chained forms of multiplication, division and the moves from HI and LO, by the entry form.
chain_forms hilo_chain(semantic_fn *entry_form);
/// Those of the floating-point instructions, which differ by format, or none.
chain_forms fp_chain(itable_index nr, const instruction &insn, byte_order order);
/// Shorter forms of a move, an addition or logical or with register 0, or none.
chain_forms move_chain(itable_index nr, const instruction &insn);
/// Shorter forms of a comparison of a register with register 0 by `beq` or `bne`, for a target in
/// its page or not, or null.
chained_fn *branch_on_zero(itable_index nr, const instruction &insn, bool is_near);

/// Executes the instruction at `next`, the one after the instruction whose entry holds `insn`.
/// After the last of a page comes an entry that leaves the page.
inline address_word issue_next_entry(sim_cpu &cpu, const instruction &insn, address_word next) {
  return issue_entry(cpu, reinterpret_cast<const decoded_insn *>(&insn) + 1, next);
}

/// Executes the instruction at `cia` and answers the address of the next.
inline address_word issue_at(sim_cpu &cpu, address_word cia) {
  if (cpu.is_observed) [[unlikely]]
    return issue_observed(cpu, ifetch32(cpu, cia, cpu.memory_order), cia);
  cpu.registers[reg_zero] = 0;
  return issue_decoded(cpu, cia);
}

}  // namespace mips_sim
