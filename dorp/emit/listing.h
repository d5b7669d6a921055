// The listing that -a asks for.
//
// While assembling, each source line only gets an entry and frags of its own. The listing is
// printed at the end, when the bytes are final, by reading the source files again.
// Everything here does nothing unless a listing is being made.

#pragma once

#include <span>
#include <string>
#include <string_view>

struct listing_entry;

/// The entry of the line being assembled, or null.
inline listing_entry *listing_tail = nullptr;

/// Names the input in the page headers.
void listing_file(std::string_view name);
/// Starts an entry, unless the current source line already has one.
void listing_newline();
/// Starts an entry that shows `text`, which is not a line of any file.
void listing_newline(std::string text);
/// Gives the bytes of the current line so far to the line before.
void listing_prev_line();

/// The place in the high-level source that the current line came from.
void listing_source_file(std::string_view name);
void listing_source_line(unsigned line);

void listing_error(std::string_view message);
void listing_warning(std::string_view message);

enum listing_switch { LISTING_OFF, LISTING_ON, LISTING_OFF_AFTER_THIS_LINE };

// Directives.
void listing_list(int how);
void listing_title(int is_subtitle);
void listing_eject(int);
void listing_nopage(int);
void listing_psize(int width_only);

/// Writes the listing. `arguments` is the command line, without the program's name.
void listing_print(std::span<const std::string> arguments);
