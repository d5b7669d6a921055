// The compiler's intermediate text, mended between the two steps that n32 and n64 code is
// compiled in (and optimised big-endian code with debugging information, whose parameters it
// tells about): from the source to intermediate text, and from that text to assembly.
//
// For 64-bit targets the compiler's code generator stores the result of a floating-point to
// 64-bit integer conversion straight from the floating-point unit, and it does so even where
// the store keeps only the low 32 bits (`int m = (int)(long long)d`): it then writes all eight
// bytes, the upper half where the 32-bit object lies on a big-endian target and the four bytes
// after it in either byte order.  The narrowing need not be in the text: the code generator makes
// its own of a whole-word store of a bit-field or of a vector's elements.  The intermediate text is
// correct; in it each such conversion that is used otherwise than by a store of the whole value
// comes to be read through a `freeze`, which passes a defined value through unchanged and which
// the store cannot look through.
//
// The text keeps the order of each value's uses, so that the code generator makes the same code
// from it as from the source.  The text's reader refuses that order for an inline assembly
// statement, whose uses the code generator takes in any order, so it is dropped there.  Nor does
// the reader always count a value's uses as the writer did: the writer orders only the uses that
// it numbers itself, and leaves out one by a constant expression that only a description for the
// debugger reaches (`!DIArgList(i32 zext (i1 icmp eq (i32* @a, i32* @b)))`), which the reader
// makes all the same.  An order is only a hint for the code generator, so one that the reader
// refuses is dropped, and the code generator given the text again.

#pragma once

#include "platform/tovic/debug_locations.h"
#include "platform/tovic/location_rebindings.h"

#include <optional>
#include <string>
#include <string_view>

/// The module's text with every `fptosi` or `fptoui` to 64-bit integers (one or a vector) read
/// through a `freeze`, but where each use stores the whole value or `freeze_conversions` is
/// false, and without the use orders of inline assembly.  Other lines are kept as they are.
std::string prepared_for_code_generation(std::string_view module_text,
                                         bool freeze_conversions = true);

/// The first function whose code converts a constant to 64-bit integers otherwise than to store
/// the whole value (`p.low = (int)(long long)(double)(long)&g`): a constant expression cannot be
/// read through a `freeze`, so such a function cannot be compiled right.  Nothing when there is
/// none.
std::optional<std::string> unfreezable_conversion(std::string_view module_text);

/// The module's text without the use orders that the reader refused, which its `messages` about
/// the text's `file` name by line ("FILE:LINE:COLUMN: error: ..."); other lines are kept as they
/// are.  Nothing when the messages name no such line: the text was refused for another reason.
std::optional<std::string> without_refused_use_orders(std::string_view module_text,
                                                      std::string_view messages,
                                                      std::string_view file);

/// The parameters that the module's functions give other values than their own arguments:
/// any value before the function's first instruction, where the code generator may go on
/// describing the parameter by its own argument's registers (two parameters swapped), and
/// anywhere a value made of the arguments by only moving bits about (`x = (x << 32) | (x >>
/// 32)`), which the code generator may keep in the argument registers themselves and describe
/// as it describes the parameter's value at the entry.
reassigned_parameters parameters_given_other_values(std::string_view module_text);

/// How many times the module gives each variable a value (`llvm.dbg.value`, and its address by
/// `llvm.dbg.declare` or `llvm.dbg.addr`), by the names that the assembly text's comments give
/// it.  Variables of one name in one function (in blocks of their own, or inlined in several
/// places) are counted together.
variable_bindings variables_given_values(std::string_view module_text);
