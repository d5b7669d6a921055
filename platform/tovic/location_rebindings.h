// Where the compiler goes on naming a register for a variable after an instruction has given the
// register another value.
//
// The compiler's code generator sometimes binds a variable again to a register right after an
// instruction that computes a new value into that register from its old one (after
// `xor $9,$4,$9` comes `w1 <- $t1`, and `w1` would show `w0^w1`), though its intermediate text
// binds the variable only once.  A variable given one value cannot hold both the old value, which
// it was bound to up to there, and the new one; it held the old.  Bound before means since the
// last label that code may branch to, on the one way into the instruction that the text runs.  A
// location in the register that runs across such an instruction ends after it.
//
// Nothing ends where any variable bound again to the register there is bound more than once in
// the intermediate text (the instruction may compute its new value: `x ^= y`), nor where the
// instruction leaves the value as it was for all a variable's type shows: a copy, an operation
// with zero, an extension (`andi`, `sll $2,$2,0`, the two shifts that extend a register, the
// 64-bit shifts by 32 or more), or a conditional move, which may keep the register.  A write in
// a delay slot that the text fills is judged elsewhere (`function_code.h`).

#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

/// By "function:variable", as the compiler's assembly comments name a variable (the function is
/// the one whose source declares it, an inlined one too), how many times the intermediate text
/// gives it a value.
using variable_bindings = std::map<std::string, unsigned, std::less<>>;

/// An instruction after which a location in a general register ends.
struct overwritten_register {
  unsigned reg;  ///< Its DWARF number.
  /// Every variable bound to it right after the instruction was bound to it before, so that a
  /// location that begins there names the new value throughout.
  bool only_bound_again;
};

struct overwritten_bindings {
  /// By the line of each such instruction.
  std::map<size_t, overwritten_register> instructions;
  /// By line, the general registers that a variable is bound to there for the first time in its
  /// function.  The compiler gives a variable that has one location over its scope that location
  /// from the scope's beginning, though it may bind it only later, past such an instruction.
  std::multimap<size_t, unsigned> first_bindings;
};

overwritten_bindings bindings_overwritten(std::span<const std::string_view> lines,
                                          const variable_bindings &bindings);
