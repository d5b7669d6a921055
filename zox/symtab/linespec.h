// Line specifications: the text by which a user names a place in the program (an address, a
// line, an offset from the current line, FILE:LINE, a function, FILE:FUNCTION, a C++ method, an
// Objective-C method, or a history or convenience variable) turned into source positions.

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zox/symtab/symtab.h"

struct minimal_symbol;

/// The functions that implement an Objective-C method specification or a selector: those with
/// debugging symbols first, each list sorted by class.
struct objc_implementations {
  std::vector<symbol *> debug;
  std::vector<minimal_symbol *> minimal;
  size_t end = 0;  ///< Where the text after the method's name starts; 0 when nothing matched.
};
/// Set by the Objective-C support: nothing when the text is no method specification or
/// selector. Null without that support, when such texts name nothing.
extern std::optional<objc_implementations> (*linespec_find_imps)(symtab *file, const block *scope,
                                                                 std::string_view text);

/// One text per position that re-resolves to it, or none for positions that need none.
using linespec_canonical = std::vector<std::optional<std::string>>;

/// Decodes the location at the front of `argptr` and leaves it at what follows (a comma of
/// a range, the "if" of a condition). With `funfirstline`, functions give the position after
/// their prologue and other names are refused. `*not_found` is set when a file or name does not
/// exist; those errors are thrown as ERR_NOT_FOUND.
symtabs_and_lines decode_line_1(std::string_view &argptr, bool funfirstline, symtab *default_symtab,
                                int default_line, linespec_canonical *canonical, bool *not_found);
/// The whole text, with the current source position as the default.
symtabs_and_lines decode_line_spec(std::string_view text, bool funfirstline);

// The "multiple-symbols" setting; compare by identity.
extern const char multiple_symbols_ask[];
extern const char multiple_symbols_all[];
extern const char multiple_symbols_cancel[];
/// One of the three above; the setting is registered with the symbol search commands.
extern const char *multiple_symbols_mode;
const char *multiple_symbols_select_mode();
