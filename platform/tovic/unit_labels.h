// Keeping the compiler's private labels apart when several compilations share one assembly file.
//
// Every compilation numbers its labels from zero (.Ltmp0, $BB0_1), so those of every unit after
// the first get a suffix naming the unit.  The suffix keeps the prefix that makes them local.

#pragma once

#include <string>
#include <string_view>

/// The line with each private label of unit `unit` renamed; in o32 code private labels begin
/// with "$", otherwise with ".L".
std::string with_unit_labels(std::string_view line, unsigned unit, bool dollar_labels);

/// The label that unit `unit` puts at the start of its own abbreviations.
std::string unit_abbreviations_label(unsigned unit);
