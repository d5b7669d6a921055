// Expanding C preprocessor macro invocations in a text as the preprocessor would: arguments,
// "#", "##", variadic macros, and no macro expanded again inside its own expansion. Tokens are
// never joined by accident: a space goes between two that would merge.

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pallum/function_ref.h"

struct macro_definition;

/// The definition in force for a name, or null.
using macro_lookup_ftype = function_ref<const macro_definition *(std::string_view name)>;

std::string macro_expand(std::string_view text, macro_lookup_ftype lookup);
/// The expansion of the invocation at the front of `text`, which moves past it; nothing when
/// the first token is not a macro that expands.
std::optional<std::string> macro_expand_next(std::string_view &text, macro_lookup_ftype lookup);
[[noreturn]] void macro_expand_once(std::string_view text, macro_lookup_ftype lookup);

constexpr bool macro_is_whitespace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f';
}
constexpr bool macro_is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool macro_is_identifier_nondigit(char c) {
  return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
