// The compiler's intermediate text, mended between the two steps that n32 and n64 code is
// compiled in: from the source to intermediate text, and from that text to assembly.
//
// For 64-bit targets the compiler's code generator stores the result of a floating-point to
// 64-bit integer conversion straight from the floating-point unit, and it does so even where
// the store keeps only the low 32 bits (`int m = (int)(long long)d`): it then writes all eight
// bytes, the upper half where the 32-bit object lies on a big-endian target and the four bytes
// after it in either byte order.  The intermediate text is correct; in it each such narrowing
// comes to read the conversion through a `freeze`, which passes a defined value through
// unchanged and which the store cannot look through.
//
// The text keeps the order of each value's uses, so that the code generator makes the same code
// from it as from the source.  The text's reader refuses that order for an inline assembly
// statement, whose uses the code generator takes in any order, so it is dropped there.

#pragma once

#include <string>
#include <string_view>

/// The module's text with every `trunc` of the i64 result of `fptosi` or `fptoui` reading it
/// through a `freeze` instead, and without the use orders of inline assembly.  Other lines are
/// kept as they are.
std::string prepared_for_code_generation(std::string_view module_text);
