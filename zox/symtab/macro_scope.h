// Where macro names are looked up: a file of a unit's macro table and a line in it, for a
// source position, for the selected frame, or for the user's own macros.

#pragma once

#include <memory>
#include <string_view>

#include "zox/symtab/macro_table.h"
#include "zox/symtab/symtab.h"

struct macro_scope {
  macro_source_file *file = nullptr;
  int line = 0;
};

/// The macros that "macro define" makes, all at line -1 of "<user-defined>".
extern macro_table *macro_user_macros;

std::unique_ptr<macro_scope> sal_macro_scope(const symtab_and_line &sal);
std::unique_ptr<macro_scope> user_macro_scope();
/// The selected frame's position, else the current source position, else the user's macros.
std::unique_ptr<macro_scope> default_macro_scope();
/// The user's definition of the name, else the one in force in the scope.
const macro_definition *standard_macro_lookup(std::string_view name, const macro_scope &scope);
