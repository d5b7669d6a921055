// Printing a file's DWARF sections as text: what the dumper calls.
#pragma once

#include <string_view>

#include "quv/core/types.h"

// Each call adds to the sections that will be shown, and warns of what it does not know.
void dwarf_select_sections_by_letters(std::string_view letters);
void dwarf_select_sections_by_names(std::string_view names);
void dwarf_select_sections_all();

/// Prints the selected sections through `tool_output()`. False, after a message, when the run is
/// to end with a failure status.
bool dump_dwarf(quv *file, quv_symbol_table symbols, bool wide);
