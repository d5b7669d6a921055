#include "tandriks/vyn/selection.h"

#include <algorithm>
#include <clocale>
#include <tuple>

#include "quv/elf/elf.h"
#include "tandriks/common/symbol_names.h"

namespace {

bool is_wanted(const list_settings &settings, quv *file, const quv_symbol *symbol) {
  const bool is_undefined = quv_is_und_section(symbol->section);
  if (settings.undefined_only && !is_undefined) return false;
  if (settings.external_only && !(symbol->flags & (QSF_GLOBAL | QSF_WEAK | QSF_UNIQUE)) &&
      !is_undefined && !quv_is_com_section(symbol->section)) {
    return false;
  }
  if ((symbol->flags & QSF_DEBUGGING) && !settings.print_debug_syms) return false;
  if (settings.sort_by_size && (is_undefined || quv_is_abs_section(symbol->section))) return false;
  if (settings.defined_only && is_undefined) return false;
  return settings.allow_special_symbols || !quv_is_target_special_symbol(file, symbol);
}

/// The locale's order of names, which for the plain locales is the much cheaper order of bytes.
class name_order {
public:
  name_order() {
    const std::string_view locale = std::setlocale(LC_COLLATE, nullptr);
    const bool is_plain = locale == "C" || locale == "POSIX" || locale.starts_with("C.");
    compare_ = is_plain ? std::strcmp : std::strcoll;
  }

  bool operator()(const listed_symbol &first, const listed_symbol &second) const {
    return compare_(first.name, second.name) < 0;
  }

private:
  int (*compare_)(const char *, const char *);
};

/// Sorts by `key`, then by name.
template <class Key>
void sort_symbols(std::vector<listed_symbol> &symbols, bool reverse, Key key) {
  const name_order by_name;
  const auto precedes = [&](const listed_symbol &first, const listed_symbol &second) {
    const auto order = key(first) <=> key(second);
    return order != 0 ? order < 0 : by_name(first, second);
  };
  if (reverse) {
    std::stable_sort(symbols.rbegin(), symbols.rend(), precedes);
  } else {
    std::stable_sort(symbols.begin(), symbols.end(), precedes);
  }
}

/// For formats that record no sizes: a symbol reaches to the next, or to its section's end. Of
/// several at one address the last gets the size, so the poor names come first.
void measure_by_distance(std::vector<listed_symbol> &symbols) {
  sort_symbols(symbols, false, [](const listed_symbol &entry) {
    return std::tuple(entry.address, entry.symbol->section->vma, !is_compiler_mark(entry.symbol),
                      !names_a_file(entry.symbol));
  });
  for (size_t i = 0; i < symbols.size(); ++i) {
    const quv_symbol *symbol = symbols[i].symbol;
    const quv_symbol *next = i + 1 < symbols.size() ? symbols[i + 1].symbol : nullptr;
    if (quv_is_com_section(symbol->section)) {
      symbols[i].size = symbol->value;
    } else if (next != nullptr && next->section == symbol->section) {
      symbols[i].size = next->value - symbol->value;
    } else {
      symbols[i].size = symbol->section->size - symbol->value;
    }
  }
}

std::pair<bool, quv_vma> numeric_key(const listed_symbol &entry) {
  const bool is_defined = !quv_is_und_section(entry.symbol->section);
  return {is_defined, is_defined ? entry.address : 0};
}

}  // namespace

std::vector<listed_symbol> select_symbols(const list_settings &settings, quv *file,
                                          std::span<quv_symbol *const> symbols) {
  std::vector<listed_symbol> listed;
  listed.reserve(symbols.size());
  for (quv_symbol *symbol : symbols) {
    if (!is_wanted(settings, file, symbol)) continue;
    const elf_symbol_type *elf_symbol = elf_symbol_from(symbol);
    listed.push_back({symbol, symbol->name != nullptr ? symbol->name : "",
                      quv_asymbol_value(symbol),
                      elf_symbol != nullptr ? elf_symbol->elf_sym.st_size : 0});
  }
  if (settings.sort_by_size) {
    if (!quv_is_elf(file)) measure_by_distance(listed);
    std::erase_if(listed, [](const listed_symbol &entry) { return entry.size == 0; });
  }

  if (settings.no_sort) return listed;
  const bool reverse = settings.reverse_sort;
  if (settings.sort_by_size) {
    sort_symbols(listed, reverse, [](const listed_symbol &entry) { return entry.size; });
  } else if (settings.sort_numerically) {
    sort_symbols(listed, reverse, numeric_key);
  } else {
    sort_symbols(listed, reverse, [](const listed_symbol &) { return 0; });
  }
  return listed;
}
