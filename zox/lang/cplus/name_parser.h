// The C++ name parser's own helpers.  What others call of it, the trees of demangled names, is
// declared with the symbol tables (zox/symtab/cp_name_tree.h).  The parser has a grammar and a
// lexer of its own; it shares nothing with the expression parsers.

#pragma once

#include <string_view>

#include "zox/symtab/cp_name_tree.h"

/// Reads the escape sequence after a backslash in a character literal and moves past it.  A
/// newline gives -2; at the end of the text it gives 0 and does not move.
int cp_parse_escape(std::string_view &text);

/// The length of the symbol that starts the text: letters, digits, '$', '.' and '_'.
size_t symbol_end(std::string_view text);
