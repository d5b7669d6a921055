// Conditional assembly.
//
// While a condition is false the reader skips every statement but the conditional directives
// themselves, so that nesting stays balanced in the text that is skipped.

#pragma once

/// Whether the statement at `statement` is to be skipped.
bool ignore_input(const char *statement);

/// Complains about a conditional still open from macro nesting level `nest` or deeper.
/// A negative level stands for the end of the source.
void cond_finish_check(int nest);
/// Forgets the conditionals opened at level `nest` or deeper.
void cond_exit_macro(int nest);

/// The argument is the `as_operator` with which the operand is compared to zero.
void s_if(int comparison);
void s_elseif(int comparison);
void s_ifdef(int negate);
void s_ifc(int negate);
void s_ifeqs(int negate);
void s_ifb(int wants_blank);
void s_else(int);
void s_endif(int);
