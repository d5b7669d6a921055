// The read position in the current statement, and the helpers with which every parser moves it.
//
// The text has been through the scrubber, so there are no comments and at most one blank between
// two tokens. It is writable, and always ends in a newline followed by a NUL. A directive's handler
// leaves the position just past the character that ends its statement.

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline char *input_line_pointer = nullptr;
/// The end of the run of lines being read.
inline char *buffer_limit = nullptr;

/// `LEX_QUOTE_OR_ESCAPE` marks '"' and '\\', and `LEX_GENERATED_NAME` the character that only the
/// names of the assembler's own labels hold, so that a scan tests one bit for each character.
enum lexical_class : uint8_t {
  LEX_NAME_PART = 1,
  LEX_NAME_BEGIN = 2,
  LEX_END_OF_STATEMENT = 4,
  LEX_QUOTE_OR_ESCAPE = 8,
  LEX_GENERATED_NAME = 16,
};

/// The `lexical_class` bits of each character.
extern std::array<uint8_t, 256> lex_type;

inline bool has_lexical_class(char c, lexical_class wanted) {
  return lex_type[static_cast<unsigned char>(c)] & wanted;
}
inline bool is_name_beginner(char c) { return has_lexical_class(c, LEX_NAME_BEGIN); }
inline bool is_part_of_name(char c) { return has_lexical_class(c, LEX_NAME_PART); }
/// Whether `c` ends a statement: a newline, the line separator or NUL.
inline bool is_end_of_line(char c) { return has_lexical_class(c, LEX_END_OF_STATEMENT); }

/// The first character from `at` on that has none of the classes `wanted`; the NUL that ends the
/// text is one at the latest. Four are tested a round, each before the next is read.
inline char *skip_lexical_classes(char *at, uint8_t wanted) {
  const auto has = [wanted](char c) { return lex_type[static_cast<unsigned char>(c)] & wanted; };
  for (;; at += 4) {
    if (!has(at[0])) return at;
    if (!has(at[1])) return at + 1;
    if (!has(at[2])) return at + 2;
    if (!has(at[3])) return at + 3;
  }
}

/// Moves past the next character if it is `c`.
inline bool accept_char(char c) {
  if (*input_line_pointer != c) return false;
  ++input_line_pointer;
  return true;
}

inline void skip_blank() { accept_char(' '); }

/// Moves past a comma, if one follows, and the blank on either side of it.
bool accept_comma();

/// Moves past the name at the read position and returns it; it is empty if none starts there.
/// The view is valid for the current statement.
std::string_view read_name();
/// The same after an optional blank. If there is no name, complains and skips the statement.
std::optional<std::string_view> demand_name();

/// Skips a blank and tells whether the statement ends there.
bool is_it_end_of_statement();
/// Moves to the character that ends the statement, and returns the text passed.
std::string_view skip_to_end_of_statement();
/// Moves past the end of the statement.
void ignore_rest_of_line();
/// The same, complaining if anything is left in it.
void demand_empty_rest_of_line();

/// The end of the statement that starts at `position`, not counting separators within strings.
/// Where the text is known to run on to `limit`, it is read in blocks up to there.
char *find_end_of_line(char *position, const char *limit = nullptr);

/// The next character of a string whose opening quote has been read, with escapes translated, or
/// nothing at the closing quote.
std::optional<uint8_t> next_char_of_string();
/// Reads a quoted string. If there is none, complains and skips the statement.
std::optional<std::string> demand_copy_string();
/// The same for a string that must not contain NUL.
std::optional<std::string> demand_copy_C_string();

/// Reads from other text while in scope. The text must be NUL-terminated.
class scoped_input {
public:
  explicit scoped_input(std::string &text) {
    input_line_pointer = text.data();
    buffer_limit = text.data() + text.size();
  }
  scoped_input(const scoped_input &) = delete;
  scoped_input &operator=(const scoped_input &) = delete;
  ~scoped_input() {
    input_line_pointer = position_;
    buffer_limit = limit_;
  }

private:
  char *position_ = input_line_pointer;
  char *limit_ = buffer_limit;
};
