// Macros and repetition.
//
// Both are text substitution: a call yields text that is read as if it stood in the source.

#pragma once

#include <string_view>

void s_macro(int);
void s_purgem(int);
void s_rept(int);
void s_irp(int is_irpc);
void s_mexit(int);
void s_bad_end(int is_endr);
void s_altmacro(int on);

/// If `statement` calls a macro, moves past it and continues reading with the expansion.
/// `statement` must reach to the character that ends it in the input.
bool try_macro(std::string_view statement);
