// Static variables whose memory the optimised code never reads or writes.
//
// The optimizer drops a store to a variable of the unit's own that nothing loads again, and
// folds a load of one whose value it knows; where the variable's address is still compared
// with another, the variable stays, holding its first value for good, and the text goes on
// describing it by its address.  A debugger would then show that first value however often the
// source has changed it.  Where every use of such a variable is a comparison of its address (or
// a description for the debugger), no instruction reaches its memory, and what it holds says
// nothing of the source's variable: the variable keeps its description but loses its address,
// as it would have done had the optimizer removed it.  A variable that is constant, that is
// seen outside the unit, or whose address goes anywhere else (stored, passed, offset, chosen) is
// left as it is.

#pragma once

#include <string>
#include <string_view>

/// The module's text with the debugger's attachment taken off each such variable's definition;
/// every other line is kept as it stands.
std::string without_unaccessed_globals(std::string_view module_text);
