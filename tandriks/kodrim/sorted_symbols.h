// The symbols that can name addresses in a disassembly.
//
// They are sorted by address, and at one address from the best name to the worst. In a relocatable
// file every section starts at 0, so each section has a list of its own as well.
#pragma once

#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "quv/core/symbol.h"

class sorted_symbols {
public:
  sorted_symbols(quv_symbol_table symbols, std::span<quv_symbol> synthetic);

  std::span<quv_symbol *const> all() const { return symbols_; }
  quv_symbol *at(size_t place) const { return symbols_[place]; }

  /// The place of the symbol to name `address` by: the nearest at or below it, else the first
  /// above. One of `section` is preferred among equals, and with `only_section` required.
  std::optional<size_t> find(quv_vma address, const quv_section *section, bool only_section) const;

  /// The next symbol of the same section that lies higher.
  std::optional<size_t> next_in_section(size_t place) const;

  /// The symbols from `place` on that are not above `address`.
  std::span<quv_symbol *const> run_from(size_t place, quv_vma address) const;

private:
  std::span<const size_t> places_in(const quv_section *section) const;

  std::vector<quv_symbol *> symbols_;
  std::vector<quv_vma> addresses_;
  std::unordered_map<const quv_section *, std::vector<size_t>> places_by_section_;
};
