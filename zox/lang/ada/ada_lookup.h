// Finding what an Ada name may denote.
//
// Ada names are overloaded and usually typed without their package: "proc" must find
// "pkg__proc" and "pkg__proc__2" alike.  So a lookup collects every candidate, from the block
// outwards and then in every object file, drops the duplicates that the compiler's encodings
// make (a type and its "___XV" form, a stub and its definition, a renaming and what it renames),
// and leaves the choice among the rest to overload resolution or to the user's menu.
//
// A name without "__" is matched wild (by its last components); one with "__" fully.  The order
// of the candidates is observable: where one symbol must be taken, it is the first.

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zox/symtab/symtab.h"

struct minimal_symbol;

struct ada_symbol_candidate {
  symbol *sym = nullptr;
  const block *blk = nullptr;  ///< Where it was found; null when not known.
};

enum ada_renaming_kind {
  ADA_RENAMING_NONE,
  ADA_RENAMING_OBJECT,
  ADA_RENAMING_EXCEPTION,
  ADA_RENAMING_PACKAGE,
  ADA_RENAMING_SUBPROGRAM,
};

struct ada_renaming {
  ada_renaming_kind kind = ADA_RENAMING_NONE;
  std::string_view entity;      ///< The encoded name of what is renamed.
  std::string_view expression;  ///< How the renamed object is reached from it ("XA", "XS"...).
};

/// A symbol's source name: an Ada symbol's linkage name decoded.
std::string ada_natural_name(const symbol *sym);
/// The natural name when "print demangle" is on, else the linkage name.
std::string ada_print_name(const symbol *sym);

/// Every candidate for an encoded, folded name, seen from `scope` (null: globals only).
std::vector<ada_symbol_candidate> ada_lookup_symbol_list(std::string_view name, const block *scope,
                                                         domain_enum domain);
/// The first candidate, or null; its block in `*found` when asked.
symbol *ada_lookup_encoded_symbol(std::string_view name, const block *scope, domain_enum domain,
                                  const block **found = nullptr);
/// A name as the user typed it.
symbol *ada_lookup_symbol(std::string_view name, const block *scope, domain_enum domain,
                          int *is_a_field_of_this);
/// The language's lookup of names not local to `scope`.
symbol *ada_lookup_symbol_nonlocal(std::string_view name, const char *linkage_name,
                                   const block *scope, domain_enum domain);
/// An exact linkage name, by C's rules: for names of the run time and of encodings.
symbol *standard_lookup(std::string_view name, const block *scope, domain_enum domain);
/// The type symbol of exactly that name, or null.
symbol *ada_find_any_symbol(std::string_view name);
type *ada_find_any_type(std::string_view name);
/// A minimal symbol whose linkage name matches `name` as a lookup would; null when none.
minimal_symbol *ada_lookup_simple_minsym(std::string_view name);
/// The integer value of the one variable the name denotes; nothing when it denotes none, or
/// several.
std::optional<LONGEST> get_int_var_value(std::string_view name);

ada_renaming ada_parse_renaming(const symbol *sym);
/// The symbol that renames `name` as seen from `scope`, or null.
symbol *ada_find_renaming_symbol(std::string_view name, const block *scope);

/// The language's completion: the source names that complete `text`, fitted to `word`.
std::vector<std::string> ada_make_symbol_completion_list(std::string_view text,
                                                         std::string_view word);

/// Lets the user choose up to `max_results` of the candidates (with "all" when more than one is
/// allowed); moves the chosen ones to the front and answers how many they are.
int user_select_syms(std::vector<ada_symbol_candidate> &candidates, int max_results);
