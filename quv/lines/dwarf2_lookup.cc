// Lookups in DWARF 2 and 3. Units are read only until one answers; where several could, the one
// read last does.
#include "quv/lines/compilation_unit.h"
#include "quv/lines/line_lookup.h"

class dwarf2_stash {
public:
  using answer = std::optional<quv_source_location>;

  dwarf2_stash(quv *file, quv_symbol_table symbols)
      : context_{{file, symbols}}, unread_(context_.sections.info, context_.sections.order) {}

  answer find_address(const quv_section *section, quv_vma offset) {
    const quv_vma address = context_.sections.address_of(section) + offset;
    return search_units(address, [&](comp_unit &unit) {
      answer place = unit.lines().find(address);
      inline_chain_ = unit.find_function(address);
      if (inline_chain_ != nullptr) {
        place = place.value_or(quv_source_location{});
        place->function = inline_chain_->name;
      }
      return place;
    });
  }

  answer find_symbol(const quv_symbol *symbol) {
    const quv_vma address = context_.sections.address_of(symbol->section) + symbol->value;
    if ((symbol->flags & QSF_FUNCTION) == 0) return find_variable(symbol, address);
    return search_units(address, [&](comp_unit &unit) -> answer {
      unit_function *function = unit.find_function(address, symbol);
      if (function == nullptr) return std::nullopt;
      function->section = symbol->section;
      return function->declared;
    });
  }

  answer step_out_of_inlined_function() {
    if (inline_chain_ == nullptr || inline_chain_->caller == nullptr) return std::nullopt;
    quv_source_location call = inline_chain_->called;
    inline_chain_ = inline_chain_->caller;
    call.function = inline_chain_->name;
    return call;
  }

private:
  /// Asks the units that may hold the address, reading further ones as need be.
  template <typename Lookup>
  answer search_units(quv_vma address, Lookup lookup) {
    inline_chain_ = nullptr;
    const auto ask = [&](size_t number) {
      return prepare(number) ? lookup(units_[number]) : answer();
    };
    for (const address_index::entry &candidate : unit_ranges_.find(address)) {
      if (const answer found = ask(candidate.owner)) return found;
    }
    while (read_next_unit()) {
      const std::vector<address_range> &ranges = units_.back().ranges();
      const auto holds_address = [address](address_range range) { return range.holds(address); };
      if (!ranges.empty() && std::ranges::none_of(ranges, holds_address)) continue;
      if (const answer found = ask(units_.size() - 1)) return found;
    }
    return std::nullopt;
  }

  answer find_variable(const quv_symbol *symbol, quv_vma address) {
    inline_chain_ = nullptr;
    do {
      while (units_with_known_variables_ < units_.size()) prepare(units_with_known_variables_++);
      const auto [first, last] = variables_.equal_range({address, symbol->name});
      for (auto at = std::reverse_iterator(last); at != std::reverse_iterator(first); ++at) {
        unit_variable &variable = *at->second;
        if (variable.section != nullptr && variable.section != symbol->section) continue;
        variable.section = symbol->section;
        return variable.declared;
      }
    } while (read_next_unit());
    return std::nullopt;
  }

  bool prepare(size_t number) {
    comp_unit &unit = units_[number];
    const bool first_use = !unit.is_prepared();
    if (!unit.prepare()) return false;
    if (first_use) {
      for (const address_range range : unit.lines().covered()) unit_ranges_.add(range, number);
      for (unit_variable &variable : unit.variables()) {
        variables_.insert({{variable.address, variable.name}, &variable});
      }
    }
    return true;
  }

  /// A damaged header ends the reading for good.
  bool read_next_unit() {
    while (!unread_.at_end()) {
      const size_t start = unread_.position();
      const unit_length length = read_unit_length(unread_, true);
      if (length.length == 0) continue;
      const size_t header = unread_.position();
      unread_.skip(length.length);
      if (unread_.overran()) return false;

      const byte_reader in(unread_.all().first(unread_.position()), unread_.order(), header);
      comp_unit &unit = units_.emplace_back(context_, start, length.format, in);
      if (!unit.read_header()) {
        units_.pop_back();
        unread_.fail();
        return false;
      }
      context_.units.emplace(start, &unit);
      for (const address_range range : unit.ranges()) unit_ranges_.add(range, units_.size() - 1);
      return true;
    }
    return false;
  }

  unit_context context_;
  byte_reader unread_;
  std::deque<comp_unit> units_;
  address_index unit_ranges_;
  std::multimap<std::pair<quv_vma, std::string_view>, unit_variable *> variables_;
  size_t units_with_known_variables_ = 0;
  const unit_function *inline_chain_ = nullptr;
};

namespace {

dwarf2_stash &stash_of(quv *file, quv_symbol_table symbols, dwarf2_stash *&cache) {
  if (cache == nullptr) cache = quv_new<dwarf2_stash>(file, file, symbols);
  return *cache;
}

}  // namespace

std::optional<quv_source_location>
_quv_dwarf2_find_nearest_line(quv *file, const quv_section *section, quv_symbol_table symbols,
                              quv_vma offset, dwarf2_stash *&cache) {
  return stash_of(file, symbols, cache).find_address(section, offset);
}

std::optional<quv_source_location> _quv_dwarf2_find_line(quv *file, quv_symbol_table symbols,
                                                         const quv_symbol *symbol,
                                                         dwarf2_stash *&cache) {
  return stash_of(file, symbols, cache).find_symbol(symbol);
}

std::optional<quv_source_location> _quv_dwarf2_find_inliner_info(dwarf2_stash *cache) {
  return cache != nullptr ? cache->step_out_of_inlined_function() : std::nullopt;
}
