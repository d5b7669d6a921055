// The numbers that symbols give their tables of operations.

#include <cstdint>

#include "zox/base/errors.h"
#include "zox/symtab/symtab.h"

const void *symbol_ops_tables[UINT8_MAX + 1];

namespace {
/// The tables numbered so far, from 1 up.
unsigned tables_numbered = 0;
}  // namespace

uint8_t symbol_ops_number(const void *table) {
  if (!table) return 0;
  for (unsigned number = 1; number <= tables_numbered; ++number) {
    if (symbol_ops_tables[number] == table) return static_cast<uint8_t>(number);
  }
  // The readers define a handful of tables, each once.
  zox_assert(tables_numbered < UINT8_MAX);
  symbol_ops_tables[++tables_numbered] = table;
  return static_cast<uint8_t>(tables_numbered);
}
