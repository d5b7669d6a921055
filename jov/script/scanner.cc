/*
 * Turns script text into tokens for the parser, with rules that depend on a current state. Texts
 * lie on a stack, so that an included file or a redirected string is read to its end before the
 * outer text goes on. For each token, jovlex_next skips layout, tries the readings that the state
 * allows and takes the longest. The state changes through jovlex_pushstate and jovlex_popstate,
 * which must be paired, and through braces in version scripts. Positions for messages are kept in
 * jovlex_position as the text is consumed.
 */
#include "jov/script/scanner.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "jov/messages.h"
#include "jov/script/grammar.h"
#include "pallum/text.h"
#include "quv/core/quv.h"

script_position jovlex_position;

namespace {

using token = script_parser::token;

// Files and redirected strings count together, since both sit in `buffers`.
constexpr std::size_t max_include_depth = 10;

/// A set of characters, as a table.
class character_set {
public:
  constexpr character_set(std::string_view members) { add(members); }
  constexpr character_set with(std::string_view members) const {
    character_set wider = *this;
    wider.add(members);
    return wider;
  }
  // The cast keeps a byte above 127 from becoming a negative index where char is signed.
  constexpr bool has(char c) const { return members_[static_cast<unsigned char>(c)]; }

  /// The end of the run of members that begins at `from`.
  std::size_t span(std::string_view text, std::size_t from = 0) const {
    while (from < text.size() && has(text[from])) ++from;
    return from;
  }

private:
  constexpr void add(std::string_view members) {
    for (const unsigned char c : members) members_[c] = true;
  }
  std::array<bool, 256> members_{};
};

constexpr character_set digits{"0123456789"};
constexpr character_set hex_digits = digits.with("abcdefABCDEF");
constexpr character_set letters{"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"};
constexpr character_set alphanumerics = letters.with("0123456789");

/// Which characters begin and continue a name in one state.
struct name_syntax {
  character_set first;
  character_set rest;

  // Gives the length of the name at the start of `text`, or 0 if the first character cannot begin
  // one. `text` must not be empty.
  std::size_t match(std::string_view text) const {
    return first.has(text[0]) ? rest.span(text, 1) : 0;
  }
};

constexpr character_set wildcard_characters = alphanumerics.with("_.$/\\-+=:[],~?*");
// Names here may begin with a digit or a wildcard, so "*.o" and "2nd.o" are each one name.
constexpr name_syntax script_names{wildcard_characters, wildcard_characters};
constexpr name_syntax expression_names{letters.with("$.\\_"), alphanumerics.with("$+-./:[\\]_~")};
// With "=" and "," allowed inside, "a=b" is a single name in this state; blanks are needed to get
// three tokens.
constexpr name_syntax top_level_names{expression_names.first.with("/"),
                                      expression_names.rest.with(",=")};
// "+", "-" and "=" are left out, so "a=b+4" splits into a, =, b, + and 4 without blanks.
constexpr name_syntax defsym_names{letters.with("$./\\_~"), alphanumerics.with("$./\\_~")};
constexpr name_syntax version_tags{letters.with(".$_"), alphanumerics.with("._")};
constexpr name_syntax version_patterns{letters.with("*?.$_[]-!^\\"),
                                       alphanumerics.with("*?.$_[]-!^\\")};

struct keyword {
  std::string_view spelling;
  int code;
  // Holds one letter for each state in which the word is a keyword; keyword_or_name picks the
  // letter.
  std::string_view states;
};

constexpr keyword keywords[] = {
#define KEYWORD(spelling, name, states) {spelling, token::TOKEN_##name, states},
#include "jov/script/keywords.def"
#undef KEYWORD
};

/// The operators of more than one character, longest first.
constexpr std::pair<std::string_view, int> long_operators[] = {
    {"<<=", token::TOKEN_LSHIFTEQ}, {">>=", token::TOKEN_RSHIFTEQ}, {"||", token::TOKEN_OROR},
    {"==", token::TOKEN_EQ},        {"!=", token::TOKEN_NE},        {">=", token::TOKEN_GE},
    {"<=", token::TOKEN_LE},        {"<<", token::TOKEN_LSHIFT},    {">>", token::TOKEN_RSHIFT},
    {"+=", token::TOKEN_PLUSEQ},    {"-=", token::TOKEN_MINUSEQ},   {"*=", token::TOKEN_MULTEQ},
    {"/=", token::TOKEN_DIVEQ},     {"&=", token::TOKEN_ANDEQ},     {"|=", token::TOKEN_OREQ},
    {"&&", token::TOKEN_ANDAND},
};
constexpr character_set short_operators{"][>,&|^~!?*+-/%<=}{)(:;"};
constexpr character_set defsym_operators{"-+="};
constexpr character_set version_operators{",:;{}"};

/// One way of reading the text at the scanner's position; of length 0 when it does not apply.
struct candidate {
  std::size_t length = 0;
  script_token token;
};

struct input_buffer {
  std::string text;
  std::size_t offset = 0;
  std::string outer_file_name;  ///< the position to return to
  unsigned outer_line = 0;
};

// The last element is the text being read; those before it wait for it to end.
std::vector<input_buffer> buffers;
std::vector<scanner_state> saved_states;
scanner_state state = scanner_state::both;
int version_node_nesting = 0;
// Where the last token began, if it began like a word; jovlex_unread_word goes back to it. It is
// an offset into the innermost buffer.
std::optional<std::size_t> last_word_offset;

bool in_version_state() {
  return state == scanner_state::version_start || state == scanner_state::version_script ||
         state == scanner_state::version_node;
}

// The view points into the innermost buffer and must not be kept once a buffer is pushed or
// popped.
std::string_view remaining() {
  return std::string_view(buffers.back().text).substr(buffers.back().offset);
}

void advance(std::size_t count) { buffers.back().offset += count; }

std::size_t line_length(std::string_view text) { return std::min(text.find('\n'), text.size()); }

void skip_block_comment(std::string_view text) {
  const std::size_t end = text.find("*/", 2);
  // Lines are counted before the check, so on an unclosed comment the position has moved to the
  // end of the text.
  jovlex_position.line += std::ranges::count(text.substr(0, end), '\n');
  if (end == text.npos) fatal_error(_("%F%P: EOF in comment\n"));
  advance(end + 2);
}

/// Skips one blank, newline or comment; false when a token comes next.
bool skip_layout(std::string_view text) {
  // Nothing counts as layout in this state, so a blank is treated as an invalid character.
  if (state == scanner_state::defsym) return false;
  const bool mri = state == scanner_state::mri;
  const char c = text[0];
  if (c == ' ' || c == '\t' || c == '\r') {
    advance(1);
  } else if (c == '\n' && !mri) {
    advance(1);
    ++jovlex_position.line;
  } else if (c == '#' && (mri || in_version_state())) {
    // The newline goes with the comment, so under MRI rules such a line gives no TOKEN_NEWLINE.
    // The minimum keeps the offset within the text when the last line has no newline.
    advance(std::min(line_length(text) + 1, text.size()));
    // `text` is still the view from before the advance, so this asks whether a newline was
    // consumed.
    if (line_length(text) < text.size()) ++jovlex_position.line;
  } else if (mri && (c == '*' || c == ';') && line_length(text) > 1) {
    // Stops before the newline, which then becomes a TOKEN_NEWLINE. A "*" or ";" that is the last
    // character of its line is not a comment but an operator.
    advance(line_length(text));
  } else if (!mri && text.starts_with("/*")) {
    skip_block_comment(text);
  } else {
    return false;
  }
  return true;
}

void skip_invalid_character(unsigned char c) {
  if (jovlex_position.assumed_script) {
    quv_set_error(quv_error_file_not_recognized);
    fatal_error(_("%F%s: file not recognized: %E\n"), jovlex_position.file_name);
  }
  const bool in_expression = state == scanner_state::expression || state == scanner_state::both ||
                             state == scanner_state::defsym;
  const std::string shown = printable_character(c);
  einfo(_("%P:%S: ignoring invalid character `%s'%s\n"), shown,
        in_expression ? " in expression" : " in script");
  advance(1);
}

candidate match_operator(std::string_view text) {
  const character_set *single = &short_operators;
  if (state == scanner_state::defsym) {
    single = &defsym_operators;
  } else if (in_version_state()) {
    single = &version_operators;
  }
  if (!single->has(text[0])) return {};
  if (single == &short_operators) {
    // The first prefix that fits is taken, so "<<=" has to stand before "<<". The defsym and
    // version states have one-character operators only: "+=" is read there as "+" and "=" in
    // defsym.
    for (const auto &[spelling, code] : long_operators) {
      if (text.starts_with(spelling)) return {spelling.size(), {.code = code}};
    }
  }
  // A one-character operator has its own character as its token code.
  return {1, {.code = text[0]}};
}

std::uint64_t number_value(std::string_view number, int radix) {
  return std::strtoull(std::string(number).c_str(), nullptr, radix);
}

/// "$" or "0x" and hexadecimal digits, or decimal digits; then an optional K or M.
candidate match_number(std::string_view text) {
  std::size_t prefix = text[0] == '$' ? 1 : 0;
  if (text.starts_with("0x") || text.starts_with("0X")) prefix = 2;
  // A prefix without digits is no prefix: "0x" followed by "g" is read as the number 0, and a lone
  // "$" is left for the names.
  if (hex_digits.span(text, prefix) == prefix) prefix = 0;
  const std::size_t end = (prefix != 0 ? hex_digits : digits).span(text, prefix);
  if (end == 0) return {};

  const std::string_view number = text.substr(prefix, end - prefix);
  // Radix 0 lets strtoull treat a leading zero as octal, so "010" is 8. A number too large for
  // strtoull becomes its greatest value.
  candidate result{end, {.code = token::TOKEN_INT, .value = number_value(number, prefix ? 16 : 0)}};
  const char suffix = end < text.size() ? to_upper(text[end]) : 0;
  if (suffix == 'K' || suffix == 'M') {
    // "0x10K" is 16 * 1024 = 16384 with a length of 5.
    result.token.value *= suffix == 'K' ? 1024 : 1024 * 1024;
    ++result.length;
  } else if (prefix == 2) {
    // A number written with "0x" and no suffix also keeps its digits as text, without the prefix.
    result.token.text = number;
  }
  return result;
}

int radix_of_letter(char letter) {
  switch (to_lower(letter)) {
  case 'h':
  case 'x': return 16;
  case 'd': return 10;
  case 'o': return 8;
  case 'b': return 2;
  default: return 0;
  }
}

/// Hexadecimal digits and a radix letter, which may itself be a hexadecimal digit.
candidate match_number_with_radix(std::string_view text) {
  if (state != scanner_state::expression && state != scanner_state::mri) return {};
  // Starts at the end of the hexadecimal digits and steps back until a radix letter follows the
  // digits. "10h" finds h at once and gives 16; "1010b" finds b, itself a hexadecimal digit, at
  // index 4 and gives 10. The minimum keeps text[end] within the text.
  for (std::size_t end = std::min(hex_digits.span(text), text.size() - 1); end > 0; --end) {
    if (const int radix = radix_of_letter(text[end])) {
      return {end + 1,
              {.code = token::TOKEN_INT, .value = number_value(text.substr(0, end), radix)}};
    }
  }
  return {};
}

bool is_lower_case_of(std::string_view word, std::string_view upper) {
  return std::ranges::equal(word, upper, [](char a, char b) { return a == to_lower(b); });
}

int keyword_or_name(std::string_view word) {
  // Only match_word calls this, and only in four states, so "M" stands for the MRI state.
  const char state_letter = state == scanner_state::script       ? 'S'
                            : state == scanner_state::expression ? 'E'
                            : state == scanner_state::both       ? 'B'
                                                                 : 'M';
  for (const keyword &row : keywords) {
    // MRI keywords are accepted as spelled in the table or wholly in lower case, but not in mixed
    // case.
    const bool same =
        word == row.spelling || (state_letter == 'M' && is_lower_case_of(word, row.spelling));
    if (same && row.states.find(state_letter) != row.states.npos) return row.code;
  }
  return token::TOKEN_NAME;
}

candidate make_word(std::string_view word, int code) {
  return {word.size(), {.code = code, .text = std::string(word)}};
}

candidate match_word(std::string_view text, const name_syntax &syntax) {
  const std::string_view word = text.substr(0, syntax.match(text));
  return word.empty() ? candidate{} : make_word(word, keyword_or_name(word));
}

candidate match_library_or_word(std::string_view text, const name_syntax &syntax) {
  if (text.starts_with("-l")) {
    // "-lfoo" gives the text "foo" but a length of 5. A bare "-l" is not a library and falls
    // through to the ordinary word rules.
    const std::size_t end = syntax.rest.span(text, 2);
    if (end > 2)
      return {end, {.code = token::TOKEN_LNAME, .text = std::string(text.substr(2, end - 2))}};
  }
  return match_word(text, syntax);
}

candidate match_version_pattern(std::string_view text) {
  std::size_t end = version_patterns.match(text);
  // Only a double colon continues a pattern: "std::foo*" is one token, while "global:" ends before
  // its colon and is recognized as the keyword below.
  while (end != 0 && text.substr(end).starts_with("::"))
    end = version_patterns.rest.span(text, end + 2);
  const std::string_view word = text.substr(0, end);
  if (word == "global") return make_word(word, token::TOKEN_GLOBAL);
  if (word == "local") return make_word(word, token::TOKEN_LOCAL);
  if (word == "extern") return make_word(word, token::TOKEN_EXTERN);
  return make_word(word, token::TOKEN_VERS_IDENTIFIER);
}

candidate match_name(std::string_view text) {
  switch (state) {
  case scanner_state::script: return match_word(text, script_names);
  case scanner_state::both: return match_library_or_word(text, top_level_names);
  case scanner_state::expression: {
    // This section may follow a fill expression, which must not take it for a division.
    constexpr std::string_view discard = "/DISCARD/";
    if (text.starts_with(discard)) return make_word(discard, token::TOKEN_NAME);
    return match_library_or_word(text, expression_names);
  }
  case scanner_state::mri: return match_word(text, expression_names);
  case scanner_state::defsym:
    return make_word(text.substr(0, defsym_names.match(text)), token::TOKEN_NAME);
  // Only operators are read in this state, until "{" leads on to the next.
  case scanner_state::version_start: return {};
  case scanner_state::version_script:
    return make_word(text.substr(0, version_tags.match(text)), token::TOKEN_VERS_TAG);
  case scanner_state::version_node: return match_version_pattern(text);
  }
  return {};
}

candidate match_quoted_name(std::string_view text) {
  const bool allowed = state == scanner_state::script || state == scanner_state::expression ||
                       state == scanner_state::both || state == scanner_state::version_node;
  const std::size_t close = allowed ? text.find('"', 1) : text.npos;
  // A quote without a partner gives length 0, so jovlex_next reports the quote character and reads
  // on behind it.
  if (close == text.npos) return {};
  return {close + 1, {.code = token::TOKEN_NAME, .text = std::string(text.substr(1, close - 1))}};
}

/// The longest reading; among equally long ones, the first tried.
candidate match_longest(std::string_view text) {
  // The order decides ties. In script state "123" is both a number and a name, and the number is
  // tried first. In expression state "add" is a name but also the digits "ad" with radix letter d,
  // so names come before radix numbers. A lone "*" stays an operator, while "*.o" is longer and
  // becomes a name.
  candidate best = match_operator(text);
  const auto consider = [&best](candidate other) {
    if (other.length > best.length) best = std::move(other);
  };
  if (!in_version_state()) consider(match_number(text));
  consider(match_name(text));
  consider(match_number_with_radix(text));
  return best;
}

/// Braces move between the three version states.
void follow_version_brace(int code) {
  if (code == '{' && state == scanner_state::version_start) {
    state = scanner_state::version_script;
  } else if (code == '{' && state == scanner_state::version_script) {
    state = scanner_state::version_node;
    version_node_nesting = 0;
  } else if (code == '{' && state == scanner_state::version_node) {
    // Counts inner blocks such as extern "C" { }. From 0 the inner "{" gives 1 and its "}" gives
    // 0; the next "}" gives -1 and leaves the node.
    ++version_node_nesting;
  } else if (code == '}' && state == scanner_state::version_node && --version_node_nesting < 0) {
    state = scanner_state::version_script;
  }
}

script_token end_buffer() {
  const input_buffer ended = std::move(buffers.back());
  buffers.pop_back();
  // The end of the outermost text gives an empty token, whose code 0 means the end of input, and
  // leaves the position as it is. An inner text ends with TOKEN_END instead.
  if (buffers.empty()) return {};
  jovlex_position.file_name = ended.outer_file_name;
  jovlex_position.line = ended.outer_line;
  return {.code = token::TOKEN_END};
}

void push_buffer(std::string text) {
  // The outer position is saved before the line is reset here and before lex_push_file changes the
  // file name.
  buffers.push_back({.text = std::move(text),
                     .outer_file_name = jovlex_position.file_name,
                     .outer_line = jovlex_position.line});
  jovlex_position.line = 1;
}

}  // namespace

void lex_push_file(std::string text, std::string_view file_name) {
  if (buffers.size() >= max_include_depth) fatal_error("%F:includes nested too deeply\n");
  push_buffer(std::move(text));
  jovlex_position.file_name = file_name;
}

// Leaves the file name alone, so messages about the string still name the file around it.
void lex_redirect(std::string text) {
  if (buffers.size() >= max_include_depth) fatal_error("%F: macros nested too deeply\n");
  push_buffer(std::move(text));
}

void jovlex_pushstate(scanner_state new_state) {
  saved_states.push_back(state);
  state = new_state;
}

void jovlex_popstate() {
  // Needs an earlier jovlex_pushstate. Any state that braces have led to since then is dropped.
  state = saved_states.back();
  saved_states.pop_back();
}

script_token jovlex_next() {
  last_word_offset.reset();
  while (!buffers.empty()) {
    const std::string_view text = remaining();
    // The checks below read text[0], so an empty text has to be handled first.
    if (text.empty()) return end_buffer();
    if (skip_layout(text)) continue;
    if (text[0] == '\n' && state == scanner_state::mri) {
      advance(1);
      ++jovlex_position.line;
      return {.code = token::TOKEN_NEWLINE};
    }

    candidate match = text[0] == '"' ? match_quoted_name(text) : match_longest(text);
    // Length 0 means that no reading applies. One character is dropped, so the loop always moves
    // on.
    if (match.length == 0) {
      skip_invalid_character(text[0]);
      continue;
    }
    if (alphanumerics.has(text[0]) || top_level_names.first.has(text[0])) {
      // Stored before the advance, while the offset still points at the word. A quoted name does
      // not begin like a word and cannot be unread.
      last_word_offset = buffers.back().offset;
    }
    // TOKEN_LIST takes the rest of its line along, up to the newline.
    advance(match.token.code == token::TOKEN_LIST ? line_length(text) : match.length);
    follow_version_brace(match.token.code);
    return std::move(match.token);
  }
  return {};
}

// Lets the caller change the state and have the same characters read by other rules. It works once
// for each token, and must come before another buffer is pushed, since the offset belongs to the
// innermost one. The state is not turned back.
bool jovlex_unread_word() {
  if (!last_word_offset) return false;
  buffers.back().offset = *last_word_offset;
  last_word_offset.reset();
  return true;
}
