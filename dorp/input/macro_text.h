// The syntax of the text that macros work on: names, arguments, and substitution in a body.
//
// There are three dialects. The standard one writes a parameter as \name; the alternate one
// (.altmacro) and MRI mode also replace bare names, and bracket strings as <text>.
// Each reader removes what it has read from the front of its `text`.

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dorp/diagnostics.h"

void skip_blanks(std::string_view &text);
/// Skips blanks, a comma if there is one, and blanks again.
void skip_comma(std::string_view &text);

/// Reads a name, which is empty if there is none.
std::string_view get_token(std::string_view &text);
/// Reads one argument, without the quotes or brackets that only delimit it.
std::string get_any_string(std::string_view &text);
/// Whether the next argument has the form "name=value".
bool is_keyword_argument(std::string_view text);

/// A parameter and what it stands for in one expansion.
struct macro_binding {
  static constexpr int qualifier_position = -1;

  std::string_view name;
  std::optional<int> position;  ///< by which MRI mode can refer to it
  std::string_view default_value;
  std::string value;
};

struct macro_expansion {
  std::vector<macro_binding> bindings;
  /// Where the macro was defined; absent for the body of .irp and .irpc.
  std::optional<source_position> definition;
  /// The value of \@.
  unsigned number = 0;
};

/// Appends `body` to `out` with the parameters replaced. Returns what is wrong with it, or null.
const char *macro_expand_body(std::string_view body, macro_expansion expansion, std::string &out);
