// Indexes of an objfile's symbol tables by name and by address, so that a lookup does not grow
// with the number of compilation units. They only narrow a search: the candidates they give are
// checked, in list order, exactly as a walk over every table would check them, so what a lookup
// finds and which partial table it expands do not change.

#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "zox/symtab/symtab.h"

/// The key under which names that match alike are filed: white space dropped, cut at '('.
std::string name_key(std::string_view name);

/// The primary symtabs whose block of that index (global or static) may hold the name, in list
/// order; nothing when the objfile cannot be indexed now (a unit is being built).
std::optional<std::vector<symtab *>> symtabs_naming(objfile *file, int block_index,
                                                    std::string_view name);
/// The partial symtabs whose global or static partial symbols may hold the name, in list order.
std::vector<partial_symtab *> psymtabs_naming(objfile *file, bool global, std::string_view name);

/// The primary symtabs whose global block covers `pc`, in list order; nothing when the objfile
/// cannot be indexed now.
std::optional<std::vector<symtab *>> symtabs_covering(objfile *file, CORE_ADDR pc);
/// The partial symtabs whose text range covers `pc`, in list order.
std::vector<partial_symtab *> psymtabs_covering(objfile *file, CORE_ADDR pc);
