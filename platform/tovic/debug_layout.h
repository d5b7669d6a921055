// Whether the compiler's debugging sections are laid out as the location rewrite reads them.
//
// The rewrite finds entries, attributes and list entries by the comments that the compiler
// writes beside its data ("Length of Unit", "Abbrev [N] 0xOFFSET", "Loc expr size"), and moves
// references by the offsets in those comments.  Before it trusts them, each unit is walked
// byte by byte: every directive in .debug_info and .debug_loc must have a size known here, each
// unit must say DWARF 2 or 3, each entry must lie at the offset its comment gives, and each list
// entry must hold as many bytes as its size says.  A compiler that words or lays out its text
// otherwise is caught here, at the first line that does not read, rather than passed on.

#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

struct unreadable_debug_line {
  size_t line;  ///< Into the lines given.
  std::string reason;
};

/// The first line of the debugging sections that does not read as the rewrite expects, if any.
std::optional<unreadable_debug_line> check_debug_layout(std::span<const std::string_view> lines);
