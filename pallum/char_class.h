// Character classes of the C locale, whatever locale the user has chosen.  Any `char` may be
// passed, and EOF, which is in no class.

#pragma once

// Classifies characters by comparing ASCII ranges, with no table and no call to the C library. The
// small range tests are the base, and the wider classes are built from them. Setting bit 0x20
// folds upper case onto lower, as 'A' (0x41) becomes 'a' (0x61), and leaves negative values
// negative, so EOF matches nothing.
constexpr bool is_digit(int c) { return c >= '0' && c <= '9'; }
constexpr bool is_octal_digit(int c) { return c >= '0' && c <= '7'; }
constexpr bool is_lower(int c) { return c >= 'a' && c <= 'z'; }
constexpr bool is_upper(int c) { return c >= 'A' && c <= 'Z'; }
constexpr bool is_alpha(int c) { return is_lower(c | 0x20); }
constexpr bool is_alnum(int c) { return is_alpha(c) || is_digit(c); }
constexpr bool is_xdigit(int c) { return is_digit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }
constexpr bool is_blank(int c) { return c == ' ' || c == '\t'; }
// The range from tab to carriage return also takes in newline, vertical tab and form feed.
constexpr bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool is_print(int c) { return c >= ' ' && c <= '~'; }
constexpr bool is_graph(int c) { return c > ' ' && c <= '~'; }
constexpr bool is_punct(int c) { return is_graph(c) && !is_alnum(c); }
constexpr bool is_cntrl(int c) { return (c >= 0 && c < ' ') || c == 0x7f; }
constexpr bool is_identifier_start(int c) { return is_alpha(c) || c == '_'; }
constexpr bool is_identifier_char(int c) { return is_alnum(c) || c == '_'; }

constexpr char to_lower(int c) { return static_cast<char>(is_upper(c) ? c + ('a' - 'A') : c); }
constexpr char to_upper(int c) { return static_cast<char>(is_lower(c) ? c - ('a' - 'A') : c); }
