// Variables that the optimised intermediate text describes by values the program never needs
// whole.
//
// The optimizer may compute the bits of a value that no instruction needs in any way it likes:
// `j = (p << 32) | (p >> 32)` whose high half nothing reads becomes `p >> 32`, a sign extension
// becomes a zero extension, a mask is dropped or shrunk.  The code stays right, but a variable
// that the text goes on describing by such a value would show bits that the source never gave
// it, and nothing in the text tells a rewritten value from one that the source computed so.
// The optimizer's rewrites leave a mark, which source that computes so leaves as well: the bits
// that nothing needs come out as zeros, from a shift (the operand that gave them replaced by zero
// and folded away), a zero extension (a signed one turned) or a mask that keeps none of them (a
// mask shrunk to the bits needed).  Where a variable is described by a value (or by something
// computed of it) some of whose bits no instruction of the function needs, and the value, or one
// that it is computed from, has such a mark on its own unneeded bits, the description is made
// undefined: the variable then has no location there rather than a wrong one.  A rewrite may also
// leave no operation behind
// (`r = x | (y << 16)` whose high half nothing reads becomes `x`): a variable described by an
// argument that is not its own, some of whose bits nothing needs, is made undefined too; so is a
// parameter described by its own argument again after the source has given it another value,
// which the text cannot tell from that argument.  A value whose every bit is needed, one computed
// from values without the mark (a sum of arguments returned narrowed), a parameter's own argument
// where it is first described, a load and a call's result are what the program holds whole;
// those descriptions stand.

#pragma once

#include <string>
#include <string_view>

/// The module's text with each such description's value replaced by `undef`; every other line is
/// kept as it stands.
std::string without_partly_needed_values(std::string_view module_text);
