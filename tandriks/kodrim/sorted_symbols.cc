/*
 * Builds an address-ordered index over symbols and answers which one should name an address. A
 * place is an index into both the sorted symbols and the parallel list of their addresses; the
 * per-section lists hold places too, in ascending order. The constructor sorts first and then
 * fills the lists, and the lookups are binary searches, so nothing may be added or reordered
 * afterwards. Symbols are pointed to, not copied, so the table's symbols and the synthetic ones
 * must outlive the index.
 */
#include "tandriks/kodrim/sorted_symbols.h"

#include <algorithm>
#include <tuple>

#include "tandriks/common/symbol_names.h"

namespace {

bool can_name_an_address(const quv_symbol *symbol) {
  return symbol->name != nullptr && *symbol->name != '\0' &&
         !(symbol->flags & (QSF_DEBUGGING | QSF_SECTION_SYM)) &&
         !quv_is_und_section(symbol->section) && !quv_is_com_section(symbol->section);
}

/// Orders symbols at one address: every `true` makes for a worse name.
auto preference(const quv_symbol *symbol) {
  const auto has = [symbol](flagword flag) { return (symbol->flags & flag) != 0; };
  // Tuples compare from the left, so an earlier test outweighs the later ones: a local function
  // beats a global data symbol, because the function test comes before the binding tests. The name
  // settles what is still equal.
  return std::tuple(is_compiler_mark(symbol), names_a_file(symbol), has(QSF_DEBUGGING),
                    !has(QSF_FUNCTION), has(QSF_LOCAL), !has(QSF_GLOBAL), symbol->name[0] == '.',
                    std::string_view(symbol->name));
}

bool compare_symbols(const quv_symbol *first, const quv_symbol *second) {
  const quv_vma first_address = quv_asymbol_value(first);
  const quv_vma second_address = quv_asymbol_value(second);
  if (first_address != second_address) return first_address < second_address;
  // At one address the symbols of a section stay together, whatever their names are worth.
  if (first->section != second->section) return first->section->id < second->section->id;
  return preference(first) < preference(second);
}

}  // namespace

sorted_symbols::sorted_symbols(quv_symbol_table symbols, std::span<quv_symbol> synthetic) {
  std::ranges::copy_if(symbols, std::back_inserter(symbols_), can_name_an_address);
  for (quv_symbol &symbol : synthetic) symbols_.push_back(&symbol);
  std::ranges::stable_sort(symbols_, compare_symbols);
  for (const quv_symbol *symbol : symbols_) {
    // The size is the place of the symbol about to be added, so it has to be read before the push
    // below.
    places_by_section_[symbol->section].push_back(addresses_.size());
    addresses_.push_back(quv_asymbol_value(symbol));
  }
}

std::span<const size_t> sorted_symbols::places_in(const quv_section *section) const {
  const auto found = places_by_section_.find(section);
  return found != places_by_section_.end() ? found->second : std::span<const size_t>();
}

namespace {

/// The first of the run of entries that `last` ends whose addresses are equal. Most runs are of one
/// entry, so the neighbour is looked at before the range is searched.
template <typename Iterator, typename Projection>
Iterator first_of_run(Iterator first, Iterator last, Projection address_at) {
  const quv_vma address = address_at(*last);
  // The entry at `last` belongs to the run. With addresses 0, 8, 8, 8 and `last` at the fourth,
  // the search covers the first three and finds the second.
  if (last == first || address_at(last[-1]) != address) return last;
  return std::ranges::lower_bound(first, last, address, {}, address_at);
}

}  // namespace

std::optional<size_t> sorted_symbols::find(quv_vma address, const quv_section *section,
                                           bool only_section) const {
  if (symbols_.empty()) return std::nullopt;
  const auto address_at = [this](size_t place) { return addresses_[place]; };
  const std::span<const size_t> local = places_in(section);
  const auto local_above = std::ranges::upper_bound(local, address, {}, address_at);
  std::optional<size_t> nearest_local;
  if (local_above != local.begin()) {
    nearest_local = *first_of_run(local.begin(), local_above - 1, address_at);
  }
  // With nothing at or below the address, the section's lowest symbol stands in; a section without
  // symbols gives nothing.
  if (only_section) return nearest_local || local.empty() ? nearest_local : local.front();

  const auto above = std::ranges::upper_bound(addresses_, address);
  if (above == addresses_.begin()) return 0;
  // Say places 0 to 2 are section A at 0, section B at 0 and section A at 16. For B, address 4
  // gives place 1, since both candidates lie at 0. Address 20 gives place 2, since 16 is nearer
  // than B's own 0.
  if (nearest_local && address_at(*nearest_local) == above[-1]) return nearest_local;
  return first_of_run(addresses_.begin(), above - 1, std::identity()) - addresses_.begin();
}

std::optional<size_t> sorted_symbols::next_in_section(size_t place) const {
  const std::span<const size_t> local = places_in(symbols_[place]->section);
  // Searching by address, instead of taking the next entry, passes over other names for the same
  // address.
  const auto next = std::ranges::upper_bound(local, addresses_[place], {},
                                             [this](size_t other) { return addresses_[other]; });
  if (next == local.end()) return std::nullopt;
  return *next;
}

std::span<quv_symbol *const> sorted_symbols::run_from(size_t place, quv_vma address) const {
  const auto first = addresses_.begin() + place;
  // An `address` below that of `place` gives an empty run.
  return all().subspan(place, std::upper_bound(first, addresses_.end(), address) - first);
}
