/*
 * Reads names, strings and statement ends at input_line_pointer, a global that callers share and
 * these functions move. The classes in lex_type decide where a name or statement ends, and the
 * newline and NUL that close the text stop the loops that have no limit of their own. When a
 * demand function fails, it has complained and skipped the statement already, so its caller must
 * not skip again. find_end_of_line works on a position passed to it and leaves the shared one
 * alone.
 */
#include "dorp/input/cursor.h"

#include <algorithm>

#include "dorp/diagnostics.h"
#include "dorp/input/block_scan.h"
#include "dorp/input/source.h"
#include "dorp/target.h"
#include "pallum/hex.h"
#include "pallum/text.h"

namespace {

constexpr std::array<uint8_t, 256> initial_lexical_classes = [] {
  std::array<uint8_t, 256> classes{};
  for (int c = 0; c < 256; ++c) {
    // A digit may continue a name but not begin one: read_name takes `f1` whole and returns an
    // empty name at `1f`.
    if (is_digit(c)) classes[c] = LEX_NAME_PART;
    if (is_identifier_start(c) || c == '$' || c == '.' || c >= 128) {
      classes[c] = LEX_NAME_BEGIN | LEX_NAME_PART;
    }
  }
  // Assigned rather than or-ed in, and after the loop, so these characters lose any name class
  // they got there.
  classes['\0'] = classes['\n'] = classes[line_separator_char] = LEX_END_OF_STATEMENT;
  classes['"'] = classes['\\'] = LEX_QUOTE_OR_ESCAPE;
  // Occurs in the names of the labels that the assembler makes, and in no other.
  classes['\001'] = LEX_GENERATED_NAME;
  return classes;
}();

/// What ends the scan of a statement: its end, and what starts a string or an escape in it. Only
/// the classes of name characters change at run time.
constexpr uint8_t statement_stops = LEX_END_OF_STATEMENT | LEX_QUOTE_OR_ESCAPE;
// Uses `|` instead of `||` because `c` may also be a block of sixteen characters, whose
// comparisons yield a mask for each lane.
constexpr auto stops_statement_scan = [](auto c) {
  return (c == '\0') | (c == '\n') | (c == line_separator_char) | (c == '"') | (c == '\\');
};

// If the two tests differed, the block scan in find_end_of_line could run past a character at
// which the byte loop stops.
static_assert([] {
  for (int c = 0; c < 256; ++c) {
    const bool stops = initial_lexical_classes[c] & statement_stops;
    if (stops != stops_statement_scan(static_cast<unsigned char>(c))) return false;
  }
  return true;
}());

}  // namespace

constinit std::array<uint8_t, 256> lex_type = initial_lexical_classes;

namespace {

/// Steps over the end of the statement, but never out of the run of lines.
void step_over_end_of_statement() {
  // A NUL before buffer_limit is part of the input and is passed; the one at the limit is not.
  if (*input_line_pointer != '\0' || input_line_pointer < buffer_limit) ++input_line_pointer;
}

uint8_t newline_in_string() {
  as_warn(_("unterminated string; newline inserted"));
  bump_line_counters();
  return '\n';
}

uint8_t read_octal_escape() {
  unsigned value = 0;
  // Takes three digits at most: `\101` goes through 1 and 8 to 65. The return type keeps the low
  // eight bits, so `\777`, which is 511, gives 255.
  for (int digits = 0; digits < 3 && is_digit(*input_line_pointer); ++digits) {
    value = value * 8 + (*input_line_pointer++ - '0');
  }
  return value;
}

uint8_t read_hexadecimal_escape() {
  // Takes every hexadecimal digit that follows and keeps the last eight bits, so `\x1234` gives
  // 0x34.
  unsigned value = 0;
  while (hex_p(*input_line_pointer)) value = value * 16 + hex_value(*input_line_pointer++);
  return value;
}

uint8_t read_escape() {
  // Tested before the position moves, since read_octal_escape reads the first digit itself.
  if (is_digit(*input_line_pointer)) return read_octal_escape();
  switch (const char c = *input_line_pointer++) {
  case 'b': return '\b';
  case 'f': return '\f';
  case 'n': return '\n';
  case 'r': return '\r';
  case 't': return '\t';
  case 'v': return '\v';
  case 'x':
  case 'X': return read_hexadecimal_escape();
  case '\n': return newline_in_string();
  default: return c;
  }
}

}  // namespace

bool accept_comma() {
  skip_blank();
  // The blank before the missing comma has been passed even when this returns false.
  if (!accept_char(',')) return false;
  skip_blank();
  return true;
}

std::string_view read_name() {
  char *const start = input_line_pointer;
  char *end = start;
  if (has_lexical_class(*end, lexical_class(LEX_NAME_BEGIN | LEX_GENERATED_NAME))) {
    end = skip_lexical_classes(end, LEX_NAME_PART | LEX_GENERATED_NAME);
  }
  input_line_pointer = end;
  return {start, end};
}

std::optional<std::string_view> demand_name() {
  skip_blank();
  const std::string_view name = read_name();
  if (!name.empty()) return name;
  as_bad(_("expected symbol name"));
  ignore_rest_of_line();
  return std::nullopt;
}

bool is_it_end_of_statement() {
  skip_blank();
  return is_end_of_line(*input_line_pointer);
}

std::string_view skip_to_end_of_statement() {
  char *const start = input_line_pointer;
  char *end = start;
  while (!is_end_of_line(*end)) ++end;
  input_line_pointer = end;
  return {start, end};
}

void ignore_rest_of_line() {
  skip_to_end_of_statement();
  step_over_end_of_statement();
}

void demand_empty_rest_of_line() {
  if (is_it_end_of_statement()) return step_over_end_of_statement();

  const char junk = *input_line_pointer;
  if (is_print(junk)) {
    as_bad(_("junk at end of line, first unrecognized character is `%c'"), junk);
  } else {
    as_bad(_("junk at end of line, first unrecognized character valued 0x%x"), junk);
  }
  ignore_rest_of_line();
}

char *find_end_of_line(char *position, const char *limit) {
  bool in_string = false;
  for (;; ++position) {
    if (position < limit) {
      position = const_cast<char *>(skip_blocks_without(position, limit, stops_statement_scan));
    }
    while (!(lex_type[static_cast<unsigned char>(*position)] & statement_stops)) ++position;
    // Within a string the line separator is ordinary text, but a newline or NUL still ends the
    // statement.
    const auto ends_statement = [&](char c) {
      return is_end_of_line(c) && (!in_string || is_cntrl(c));
    };
    if (ends_statement(*position)) break;
    if (*position == '"') {
      // Stepping onto the escaped character keeps `\"` from closing the string, and the loop then
      // moves past it.
      in_string = !in_string;
    } else if (*position == '\\' && ends_statement(*++position)) {
      if (in_string) as_warn(_("missing closing `%c'"), '"');
      as_warn(_("stray `\\'"));
      return position;
    }
  }
  if (in_string) as_warn(_("missing closing `%c'"), '"');
  return position;
}

std::optional<uint8_t> next_char_of_string() {
  // A string that is still open at the end of the input ends with its line.
  const char *const next = input_line_pointer + (*input_line_pointer == '\\' ? 2 : 1);
  // The position is left on the final newline, after any backslash, so the caller still finds the
  // end of the statement.
  if (next >= buffer_limit && is_end_of_line(next[-1])) {
    as_warn(_("unterminated string; newline inserted"));
    if (*input_line_pointer == '\\') ++input_line_pointer;
    return std::nullopt;
  }
  switch (const char c = *input_line_pointer++) {
  case '"': return std::nullopt;
  case '\n': return newline_in_string();
  case '\\': return read_escape();
  default: return c;
  }
}

std::optional<std::string> demand_copy_string() {
  skip_blank();
  if (!accept_char('"')) {
    as_bad(_("missing string"));
    ignore_rest_of_line();
    return std::nullopt;
  }
  // The loop below tests whether a character came back, not its value, so `\0` is stored like any
  // other.
  std::string text;
  while (const std::optional<uint8_t> c = next_char_of_string()) text += static_cast<char>(*c);
  return text;
}

std::optional<std::string> demand_copy_C_string() {
  std::optional<std::string> text = demand_copy_string();
  // An empty result returns at once, because a second skip would swallow the next statement.
  if (!text || !contains(*text, '\0')) return text;
  as_bad(_("this string may not contain '\\0'"));
  ignore_rest_of_line();
  return std::nullopt;
}
