// Where in the source a symbol is defined or, if it is undefined, first used.
#pragma once

#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "quv/core/types.h"

class symbol_locator {
public:
  explicit symbol_locator(quv *file);

  /// A position that has a file name, or nothing.
  std::optional<quv_source_location> locate(quv_symbol *symbol);

private:
  struct reference {
    quv_section *section;
    const arelent *reloc;
  };

  void index_references();
  std::optional<quv_source_location> first_use(const quv_symbol *symbol);
  std::optional<quv_source_location> definition(quv_symbol *symbol);

  quv *file_;
  quv_symbol_table symbols_;
  /// The relocations against each undefined name, in section and then relocation order.
  std::optional<std::unordered_map<std::string_view, std::vector<reference>>> references_;
};
