// Choosing the symbols to list, and their order.
#pragma once

#include <span>
#include <vector>

#include "quv/core/types.h"
#include "tandriks/vyn/settings.h"

struct listed_symbol {
  quv_symbol *symbol;
  const char *name;  ///< Never null.
  quv_vma address;
  quv_vma size;  ///< What the file says; in a list by size, else the distance to the next symbol.
};

std::vector<listed_symbol> select_symbols(const list_settings &settings, quv *file,
                                          std::span<quv_symbol *const> symbols);
