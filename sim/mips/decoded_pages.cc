#include "sim/mips/decoded_pages.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>

#include "sim/mips/decoder.h"

namespace mips_sim {

constexpr std::size_t decoded_page_size = page_cache::page_size;
static_assert(decoded_pages::page_size == decoded_page_size);

namespace {

address_word leave_page(sim_cpu &cpu, const instruction &, address_word cia) {
  return issue_decoded(cpu, cia);
}

/// The run ends here, with the length 0: the countdown is the one after the tick of the
/// instruction before.
address_word leave_page_chained(sim_cpu &cpu, const instruction &insn, std::int64_t countdown) {
  return issue_chained(cpu, cia_of(cpu, insn), countdown);
}

template <slot_exit Exit>
address_word leave_page_in_slot(sim_cpu &cpu, slot_goal goal, std::int64_t countdown,
                                const instruction &insn) {
  return leave_in_slot<Exit>(cpu, countdown, goal, [&] { issue_decoded(cpu, cia_of(cpu, insn)); });
}

void forget_decoding(decoded_insn &entry) {
  entry.semantic = decode_entry;
  entry.chained = decode_entry_chained;
  entry.in_slot = decode_entry_in_slot;
}

}  // namespace

/// One entry for each word, and one after them, and the entries' runs, which the whole page is at
/// first.
struct decoded_page {
  decoded_page() {
    entries.fill({{0},
                  decode_entry,
                  decode_entry_chained,
                  decode_entry_in_slot,
                  {nullptr},
                  page_cache::no_page,
                  decoded_insn::forgotten_mask});
    entries.back().semantic = leave_page;
    entries.back().chained = leave_page_chained;
    entries.back().in_slot = {leave_page_in_slot<slot_exit::to_address>,
                              leave_page_in_slot<slot_exit::to_entry>};
    for (std::size_t index = 0; index < runs.size(); ++index)
      runs[index].length = static_cast<std::int64_t>(runs.size() - 1 - index);
  }

  std::array<decoded_insn, entries_in_page> entries;
  std::array<run_of_entry, entries_in_page> runs;
  /// A bit for each block of the page, set once an instruction in it has been decoded. Bits are
  /// never cleared: a block whose instructions are written goes on being treated as code.
  std::array<std::uint64_t, decoded_pages::blocks_in_page / 64> decoded_blocks{};
};

// The runs follow the entries directly, where `run_of` finds them.
static_assert(sizeof(decoded_page::entries) == entries_in_page * sizeof(decoded_insn) &&
              sizeof(decoded_page::entries) % alignof(run_of_entry) == 0);

namespace {

/// The page whose entries begin at `entries`, its first member.
const decoded_page &page_of(const decoded_insn *entries) {
  return *reinterpret_cast<const decoded_page *>(entries);
}

/// Whether the blocks from `first` on, `count` of them, all hold no decoded instruction; `count`
/// is a power of two and `first` a multiple of it.
bool blocks_are_clear(const decoded_page &page, std::size_t first, std::size_t count) {
  constexpr std::size_t bits = 64;
  if (count >= bits) {
    for (std::size_t word = first / bits; word < (first + count) / bits; ++word)
      if (page.decoded_blocks[word] != 0) return false;
    return true;
  }
  const std::uint64_t run = (std::uint64_t{1} << count) - 1;
  return (page.decoded_blocks[first / bits] >> (first % bits) & run) == 0;
}

}  // namespace

bool decoded_pages::note_decoded(decoded_insn *entries, std::size_t offset) {
  auto &page = const_cast<decoded_page &>(page_of(entries));
  const std::size_t block = offset / block_size;
  std::uint64_t &word = page.decoded_blocks[block / 64];
  const std::uint64_t bit = std::uint64_t{1} << (block % 64);
  if (word & bit) return false;
  word |= bit;
  return true;
}

std::size_t decoded_pages::clear_run(const decoded_insn *entries, std::size_t offset) {
  const decoded_page &page = page_of(entries);
  const std::size_t block = offset / block_size;
  if (!blocks_are_clear(page, block, 1)) return 0;
  std::size_t blocks = 1;
  while (blocks < blocks_in_page &&
         blocks_are_clear(page, block / (2 * blocks) * (2 * blocks), 2 * blocks))
    blocks *= 2;
  return blocks * block_size;
}

decoded_pages::decoded_pages() = default;
decoded_pages::~decoded_pages() = default;

decoded_page_entries decoded_pages::entries_at(const std::uint8_t *host) {
  if (decoded_insn *entries = find(host)) return {entries, false};
  if (overlaps(host, decoded_page_size)) has_overlapping_pages_ = true;
  auto page = std::make_unique<decoded_page>();
  decoded_insn *entries = page->entries.data();
  pages_.emplace(reinterpret_cast<std::uintptr_t>(host), std::move(page));
  return {entries, true};
}

decoded_insn *decoded_pages::find(const std::uint8_t *host) const {
  const auto page = pages_.find(reinterpret_cast<std::uintptr_t>(host));
  return page == pages_.end() ? nullptr : page->second->entries.data();
}

namespace {

/// Calls `visit(start, page)` for each page of `pages` whose bytes meet the range.
template <typename Pages, typename Visit>
void for_each_overlap(Pages &pages, const std::uint8_t *first, std::size_t size, Visit visit) {
  const auto start = reinterpret_cast<std::uintptr_t>(first);
  const std::uintptr_t lowest_start = start - std::min(start, decoded_page_size - 1);
  for (auto page = pages.lower_bound(lowest_start);
       page != pages.end() && page->first < start + size; ++page) {
    visit(page->first, *page->second);
  }
}

}  // namespace

bool decoded_pages::overlaps(const std::uint8_t *first, std::size_t size) const {
  bool found = false;
  for_each_overlap(pages_, first, size,
                   [&](std::uintptr_t, const decoded_page &) { found = true; });
  return found;
}

void decoded_pages::bytes_written(const std::uint8_t *first, std::size_t size) {
  if (pages_.empty() || size == 0) return;
  const auto start = reinterpret_cast<std::uintptr_t>(first);
  for_each_overlap(pages_, first, size, [&](std::uintptr_t page_start, decoded_page &page) {
    const std::uintptr_t low = std::max(start, page_start) - page_start;
    const std::uintptr_t high = std::min(start + size, page_start + decoded_page_size) - page_start;
    bytes_written(page.entries.data(), low, high - low);
  });
}

void decoded_pages::bytes_written(decoded_insn *entries, std::size_t offset, std::size_t size) {
  for (std::size_t word = offset / instruction_size; word <= (offset + size - 1) / instruction_size;
       ++word) {
    forget_decoding(entries[word]);
  }
}

void decoded_pages::clear() {
  pages_.clear();
  has_overlapping_pages_ = false;
}

namespace {

/// Whether the target of the branch at `cia` has an entry in its page, the one after the last
/// counted.
bool is_near_branch(address_word cia, const instruction &insn) {
  constexpr auto last = static_cast<std::int64_t>(decoded_page_size / instruction_size);
  const auto index = static_cast<std::int64_t>(cia % decoded_page_size / instruction_size) + 1 +
                     static_cast<std::int64_t>(insn.signed_immediate());
  return index >= 0 && index <= last;
}

/// A nop, which is a shift of register 0 into itself, does nothing but go on.
address_word chain_nop(sim_cpu &cpu, const instruction &insn, std::int64_t countdown) {
  return go_on(cpu, insn, countdown);
}

constexpr std::uint32_t nop_word = 0;

/// Gives the entry, just decoded, the length of its run, and makes the entries before it that go
/// on to it in their runs agree.
void measure_run(const sim_cpu &cpu, decoded_insn &entry, bool ends_run) {
  const auto *first = reinterpret_cast<const decoded_insn *>(cpu.pages.decoded_page);
  run_of_entry &run = run_of(entry);
  run.ends_run = ends_run;
  run.length = run.ends_run ? branch_run_length : run_of((&entry)[1]).length + 1;
  for (const decoded_insn *before = &entry; before != first; --before) {
    run_of_entry &earlier = run_of(before[-1]);
    const std::int64_t length = run_of(*before).length + 1;
    if (earlier.ends_run || earlier.length == length) break;
    earlier.length = length;
  }
}

/// Decodes the word at `cia` into its entry in the page of code.
decoded_insn &decode_in_place(sim_cpu &cpu, address_word cia) {
  auto &entry = const_cast<decoded_insn &>(*entry_at(cpu, cia));
  const auto *word = reinterpret_cast<const std::uint8_t *>(cia + cpu.pages.code_offset);
  const auto order = static_cast<std::size_t>(cpu.memory_order);
  entry.insn = load<std::uint32_t>(word, cpu.memory_order);
  entry.clearing = nullptr;
  entry.forget_page();
  // A store that keeps a run of this page without decoded instructions must look again.
  if (decoded_pages::note_decoded(reinterpret_cast<decoded_insn *>(cpu.pages.decoded_page),
                                  cia % decoded_page_size))
    cpu.pages.forget_pages();
  const decode_pattern &pattern = decode(entry.insn);
  entry.semantic = pattern.entry ? entry_forms[order][pattern.entry->nr] : pattern.semantic;
  entry.chained = pattern.entry ? chained_forms[order][pattern.entry->nr] : run_unchained;
  entry.in_slot = pattern.entry ? slot_forms[order][pattern.entry->nr] : unchained_in_slot;
  if (pattern.entry) {
    for (const chain_forms special : {fp_chain(pattern.entry->nr, entry.insn, cpu.memory_order),
                                      move_chain(pattern.entry->nr, entry.insn)}) {
      if (!special.chained) continue;
      entry.chained = special.chained;
      entry.in_slot = special.in_slot;
    }
  }
  if (entry.insn.word == nop_word) {
    entry.chained = chain_nop;
    entry.in_slot = {nop_in_slot_to_address, nop_in_slot_to_entry};
  }
  if (pattern.entry && near_branch_forms[pattern.entry->nr]) {
    const bool is_near = is_near_branch(cia, entry.insn);
    if (is_near) {
      entry.chained = near_branch_forms[pattern.entry->nr];
      entry.near_target = &entry + 1 + static_cast<std::ptrdiff_t>(entry.insn.signed_immediate());
    }
    if (chained_fn *on_zero = branch_on_zero(pattern.entry->nr, entry.insn, is_near))
      entry.chained = on_zero;
  }
  if (pattern.entry && may_write_zero(*pattern.entry, entry.insn.word)) {
    entry.clearing = clearing_forms[order][pattern.entry->nr];
    entry.semantic = then_clear_zero;
    entry.chained = run_unchained;
    entry.in_slot = unchained_in_slot;
  }
  measure_run(cpu, entry,
              pattern.entry && run_ending_branches[pattern.entry->nr] &&
                  entry.chained != run_unchained);
  return entry;
}

}  // namespace

address_word decode_entry(sim_cpu &cpu, const instruction &, address_word cia) {
  const decoded_insn &entry = decode_in_place(cpu, cia);
  return entry.semantic(cpu, entry.insn, cia);
}

/// Decoding may give the entry a run of another length, so the run starts again here.
address_word decode_entry_chained(sim_cpu &cpu, const instruction &insn, std::int64_t countdown) {
  const std::int64_t exact = exact_countdown(insn, countdown);
  return enter_run(cpu, &decode_in_place(cpu, cia_of(cpu, insn)), exact);
}

address_word run_unchained(sim_cpu &cpu, const instruction &insn, std::int64_t countdown) {
  event_countdown(cpu) = exact_countdown(insn, countdown);
  return entry_of(insn).semantic(cpu, insn, cia_of(cpu, insn));
}

namespace {

template <slot_exit Exit>
address_word decode_in_slot(sim_cpu &cpu, slot_goal goal, std::int64_t countdown,
                            const instruction &insn) {
  const decoded_insn &entry = decode_in_place(cpu, cia_of(cpu, insn));
  return entry.in_slot[static_cast<std::size_t>(Exit)](cpu, goal, countdown, entry.insn);
}

template <slot_exit Exit>
address_word run_in_slot_unchained(sim_cpu &cpu, slot_goal goal, std::int64_t countdown,
                                   const instruction &insn) {
  return leave_in_slot<Exit>(cpu, countdown, goal,
                             [&] { entry_of(insn).semantic(cpu, insn, cia_of(cpu, insn)); });
}

}  // namespace

const slot_forms_of decode_entry_in_slot = {decode_in_slot<slot_exit::to_address>,
                                            decode_in_slot<slot_exit::to_entry>};
const slot_forms_of unchained_in_slot = {run_in_slot_unchained<slot_exit::to_address>,
                                         run_in_slot_unchained<slot_exit::to_entry>};

address_word nop_in_slot_to_address(sim_cpu &cpu, slot_goal goal, std::int64_t countdown,
                                    const instruction &) {
  return go_on_after_slot<slot_exit::to_address>(cpu, countdown, goal);
}

address_word nop_in_slot_to_entry(sim_cpu &cpu, slot_goal goal, std::int64_t countdown,
                                  const instruction &) {
  return go_on_after_slot<slot_exit::to_entry>(cpu, countdown, goal);
}

address_word then_clear_zero(sim_cpu &cpu, const instruction &insn, address_word cia) {
  const address_word next = entry_of(insn).clearing(cpu, insn, cia);
  cpu.registers[reg_zero] = 0;
  return next;
}

address_word issue_from_new_page(sim_cpu &cpu, address_word cia) {
  if (enter_code_page(cpu, cia)) return issue_decoded(cpu, cia);
  const address_word next = issue_unobserved(cpu, fetch_uncached(cpu, cia), cia);
  cpu.registers[reg_zero] = 0;
  return next;
}

}  // namespace mips_sim
