// Overload resolution of Ada expressions, after parsing.
//
// The parser cannot tell which of several same-named entities a name means, so it writes a
// placeholder symbol (domain UNDEF_DOMAIN, named by the encoded name) and leaves the choice to
// this pass.  It walks the prefix array once, bottom-up: the operands' types and the type the
// context expects pick the candidate, the user's menu decides what they do not; operators on
// operands the built-in operator does not take become calls of user-defined operator
// functions, and a parameterless function named in a value context becomes a call.

#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "zox/expr/expression.h"
#include "zox/lang/ada/ada_lookup.h"

/// The language's post-parser: resolves the whole expression in place.
void ada_resolve(expression_up &parsed, bool void_context);

/// The index of the candidate chosen among `candidates` for the operands (null where an operand
/// has no value), or -1 when none fits.  Fitting ones are moved to the front in their order.
int ada_resolve_function(std::vector<ada_symbol_candidate> &candidates,
                         std::span<value *const> operands, std::string_view name,
                         type *context_type);

/// Whether an actual of type `actual` may be passed for a formal of type `formal`.
bool ada_type_match(type *formal, type *actual, bool may_dereference);

/// Whether `type0` is preferred over `type1` when a name denotes both.
bool ada_prefer_type(type *type0, type *type1);

/// A placeholder for a name that overload resolution is to settle; it lives until the next
/// Ada parse.
symbol *ada_placeholder_symbol(std::string_view encoded_name);
/// Forgets the placeholders of the previous parse.
void ada_reset_placeholders();
