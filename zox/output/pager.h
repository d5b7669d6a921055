// The size of the screen and the position on it, as the `_filtered` functions know them.

#pragma once

#include <climits>

/// The height or width that turns paging or wrapping off.
inline constexpr unsigned unlimited_size = UINT_MAX;

extern unsigned lines_per_page;
extern unsigned chars_per_line;
extern bool pagination_enabled;

/// Starts counting a new screenful.
void reinitialize_more_filter();

/// Takes the size from the terminal. Output that does not go to one is wrapped but not paged.
void init_page_info();

/// Tells the line editor the size.
void set_screen_size();
