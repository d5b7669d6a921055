// The Ada expression scanner.  Every rule is tried where it can start and the longest match
// wins, the earlier rule on a tie; so "iffy" is a name while "if" ends the expression, and
// "1.5e3" is the real 1.5 followed by the name "e3" (a real exponent needs its sign).

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>

#include "zox/base/errors.h"
#include "zox/base/number_text.h"
#include "zox/lang/ada/ada_expression.h"
#include "zox/lang/ada/ada_parse_context.h"
#include "zox/lang/language.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"

namespace {

using token = ada_grammar::parser::token;

/// The longest numeral whose canonical text is accepted.
constexpr size_t max_numeral_text = 255;

// A carriage return is not white here; scan_token rejects it as an invalid character.
bool is_white(char c) { return c == ' ' || c == '\t' || c == '\n'; }
// The casts matter in these tests: the <cctype> functions are undefined for a negative char, which
// a byte above 127 can be.
bool is_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)); }
bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)); }
bool is_hex(char c) { return std::isxdigit(static_cast<unsigned char>(c)); }
bool is_word(char c) { return is_letter(c) || is_digit(c) || c == '_'; }
/// Printable ASCII, space included, but not the double quote.
bool is_graphic(char c) { return c >= ' ' && c <= '~' && c != '"'; }

// The result can equal text.size(), so callers check it before they index.
size_t skip_white(std::string_view text, size_t at) {
  while (at < text.size() && is_white(text[at])) ++at;
  return at;
}

/// The length of a run of `accept` characters and underscores that starts with an `accept` one.
template <typename Accept>
size_t numeral_at(std::string_view text, size_t at, Accept accept) {
  // A leading underscore makes no numeral, while inner and trailing ones count in the length:
  // "1_000_" gives 6. The underscores are dropped later by canonical.
  if (at >= text.size() || !accept(text[at])) return 0;
  size_t end = at + 1;
  while (end < text.size() && (accept(text[end]) || text[end] == '_')) ++end;
  return end - at;
}

/// A letter or '_' and word characters, or the same between '<' and '>'; its length or 0.
size_t identifier_at(std::string_view text, size_t at) {
  if (at >= text.size()) return 0;
  size_t end = at;
  bool bracketed = text[at] == '<';
  if (bracketed) ++end;
  // A '<' with no letter or '_' right after it gives 0, which leaves "<=" and "< 5" to the
  // operator rules.
  if (end >= text.size() || !(is_letter(text[end]) || text[end] == '_')) return 0;
  while (end < text.size() && is_word(text[end])) ++end;
  if (bracketed) {
    // Without the closing '>' there is no bracketed name, so in "a<b" the '<' is still read as an
    // operator.
    if (end >= text.size() || text[end] != '>') return 0;
    ++end;
  }
  return end - at;
}

/// An operator symbol between double quotes, as a component of a name; its length or 0.
size_t operator_symbol_at(std::string_view text, size_t at) {
  // The whole text between the quotes has to equal one of these, so their order does not matter.
  // The length returned counts both quotes: 3 for "+" and 5 for "AND", which is folded first.
  // scan_name asks for this only after a dot; at the start of a token a double quote opens a
  // string literal.
  static constexpr std::string_view symbols[] = {"<=",  ">=",  "**",  "/=",  "+",  "-",   "*",
                                                 "/",   "=",   "<",   ">",   "&",  "and", "or",
                                                 "xor", "not", "mod", "rem", "abs"};
  if (at >= text.size() || text[at] != '"') return 0;
  size_t close = text.find('"', at + 1);
  if (close == std::string_view::npos) return 0;
  std::string inside(text.substr(at + 1, close - at - 1));
  for (char &c : inside) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::string_view symbol : symbols)
    if (inside == symbol) return close + 1 - at;
  return 0;
}

// Only `text` is folded, so `lower` must already be in lower case, as the words in the attribute
// and keyword tables are.
bool equals_folded(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != lower[i]) return false;
  return true;
}

/// Letters and digits in lower case, quoted and bracketed parts verbatim, blanks dropped.
std::string process_id(std::string_view text) {
  while (!text.empty() && is_white(text.back())) text.remove_suffix(1);
  std::string name;
  for (size_t i = 0; i < text.size();) {
    char c = text[i];
    // The opening apostrophe stays and the closing one is dropped, so 'Foo' becomes 'Foo with its
    // case kept, and the mark still tells later code that the name was quoted. An unclosed quote
    // runs to the end of the text.
    if (c == '\'') {
      size_t close = text.find('\'', i + 1);
      if (close == std::string_view::npos) close = text.size();
      name.append(text.substr(i, close - i));
      i = close + 1;
    } else if (c == '<') {
      // Both brackets are dropped here, unlike the apostrophe above: <Foo> becomes Foo, with its
      // case kept.
      size_t close = text.find('>', i + 1);
      if (close == std::string_view::npos) close = text.size();
      name.append(text.substr(i + 1, close - i - 1));
      i = close + 1;
    } else if (c == ' ' || c == '\t') {
      ++i;
    } else {
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      ++i;
    }
  }
  return name;
}

struct attribute_entry {
  const char *name;
  int code;
};

// Three spellings of access share one token. Names must be in lower case, since both ways of
// matching fold only what the user typed.
constexpr attribute_entry attributes[] = {
    {"address", token::TOKEN_TICK_ADDRESS},
    {"unchecked_access", token::TOKEN_TICK_ACCESS},
    {"unrestricted_access", token::TOKEN_TICK_ACCESS},
    {"access", token::TOKEN_TICK_ACCESS},
    {"first", token::TOKEN_TICK_FIRST},
    {"last", token::TOKEN_TICK_LAST},
    {"length", token::TOKEN_TICK_LENGTH},
    {"max", token::TOKEN_TICK_MAX},
    {"min", token::TOKEN_TICK_MIN},
    {"modulus", token::TOKEN_TICK_MODULUS},
    {"pos", token::TOKEN_TICK_POS},
    {"range", token::TOKEN_TICK_RANGE},
    {"size", token::TOKEN_TICK_SIZE},
    {"tag", token::TOKEN_TICK_TAG},
    {"val", token::TOKEN_TICK_VAL},
};

/// Whether `name` holds the characters of `typed` in order, ignoring case.
bool subsequence_match(std::string_view typed, std::string_view name) {
  // Taking each typed character at its first chance is enough to decide the match: "lgt" fits
  // "length" through l, g and t. An empty `typed` would match every name, but scan_quote passes on
  // words of two characters or more.
  size_t at = 0;
  for (char c : name)
    if (at < typed.size() && std::tolower(static_cast<unsigned char>(typed[at])) == c) ++at;
  return at == typed.size();
}

// Exact names are tried first because one name can be hidden in another: "access" is also a
// subsequence of "unchecked_access" and "unrestricted_access", and would otherwise be ambiguous.
// An abbreviation has to fit one entry only, even where entries share a token: "len" gives length,
// while "acc" fits all three access spellings and fails.
int attribute_token(std::string_view typed) {
  for (const attribute_entry &entry : attributes)
    if (equals_folded(typed, entry.name)) return entry.code;
  int found = -1;
  for (const attribute_entry &entry : attributes) {
    if (!subsequence_match(typed, entry.name)) continue;
    if (found != -1) error(_("ambiguous attribute name: `%s'"), std::string(typed).c_str());
    found = entry.code;
  }
  if (found == -1) error(_("unrecognized attribute: `%s'"), std::string(typed).c_str());
  return found;
}

/// Decimal digits without underscores, for a base or an exponent.
std::string canonical(std::string_view text) {
  // Lower case is what process_int counts on when it turns 'a' to 'f' into 10 to 15. The limit
  // applies once underscores are gone, and to real literals as well.
  std::string out;
  for (char c : text)
    if (c != '_') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (out.size() > max_numeral_text) error(_("Integer literal out of range"));
  return out;
}

// Picks the first type that holds the number. With a 32-bit int and a 64-bit long, 2147483647 is
// an int, 2147483648 a long, and anything from 2 to the 63rd up an unsigned long.
type *integer_literal_type(ada_parse_context &context, ULONGEST number) {
  const builtin_type_set &types = *builtin_type(context.ps.arch());
  const unsigned int_bits = types.bt_int->length * 8, long_bits = types.bt_long->length * 8;
  if ((number >> (int_bits - 1)) == 0) return types.bt_int;
  if ((number >> (long_bits - 1)) == 0) return types.bt_long;
  // The width is tested before the shift because shifting a 64-bit number by 64 is undefined.
  if (long_bits >= 64 || (number >> long_bits) == 0) return types.bt_unsigned_long;
  return types.bt_long_long;
}

/// The value of an integer literal of the given base, digits and exponent texts.
void process_int(ada_parse_context &context, std::string_view base_text, std::string_view digits,
                 std::string_view exponent_text, ada_token_value &value) {
  int base = 10;
  if (!base_text.empty()) {
    std::string text = canonical(base_text);
    // On overflow strtoul returns its largest value, so an absurdly long base still fails the
    // range test without a look at errno.
    unsigned long parsed = std::strtoul(text.c_str(), nullptr, 10);
    if (parsed < 2 || parsed > 16)
      error(_("Invalid base: %d."),
            static_cast<int>(std::min<unsigned long>(parsed, std::numeric_limits<int>::max())));
    base = static_cast<int>(parsed);
  }
  ULONGEST exponent = 0;
  if (!exponent_text.empty()) {
    std::string text = canonical(exponent_text);
    // strtoull sets errno on failure but never clears it, so an old ERANGE would otherwise be
    // taken for this call's.
    errno = 0;
    exponent = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE) error(_("Integer literal out of range"));
  }
  std::string text = canonical(digits);
  ULONGEST number = 0;
  for (char c : text) {
    int digit = is_digit(c) ? c - '0' : c - 'a' + 10;
    // The scanner accepts any hexadecimal digit between the '#' marks, so the base is enforced
    // here: 8#19# fails on the 9.
    if (digit >= base) error(_("Invalid digit `%c' in based literal"), c);
    // Tested before multiplying, since unsigned arithmetic would wrap silently. With a 64-bit
    // maximum of 18446744073709551615 and 1844674407370955161 read so far, a next digit of 5 still
    // fits, while 6 lowers the limit to 1844674407370955160 and is refused.
    if (number > (std::numeric_limits<ULONGEST>::max() - digit) / base)
      error(_("Integer literal out of range"));
    number = number * base + digit;
  }
  // The exponent is a power of the literal's own base: 16#F#e2 goes from 15 to 240 to 3840.
  // Stopping at zero lets "0e999999999" finish at once, and any other number overflows within 64
  // rounds because the base is at least 2.
  for (ULONGEST i = 0; i < exponent && number != 0; ++i) {
    if (number > std::numeric_limits<ULONGEST>::max() / base)
      error(_("Integer literal out of range"));
    number *= base;
  }
  // The bits go into a signed LONGEST, so a number with the top bit set looks negative there; with
  // a 64-bit long, its unsigned type tells how to read it.
  value.integer = {static_cast<LONGEST>(number), integer_literal_type(context, number)};
}

// Underscores go first because strtold would stop at one. The literal gets the widest of the three
// types, long double if it takes at most 16 bytes, then double, then float.
void process_real(ada_parse_context &context, std::string_view text, ada_token_value &value) {
  std::string canonical_text = canonical(text);
  const builtin_type_set &types = *builtin_type(context.ps.arch());
  type *of = types.bt_long_double->length <= 16 ? types.bt_long_double
             : types.bt_double->length <= 16    ? types.bt_double
                                                : types.bt_float;
  value.floating = {std::strtold(canonical_text.c_str(), nullptr), of};
}

/// Reads a numeric literal at the start of `text`; answers its token and length.
std::pair<int, size_t> scan_number(ada_parse_context &context, std::string_view text,
                                   ada_token_value &value) {
  // A C-style hexadecimal number such as 0x1F, which is 31. It takes no underscores or exponent,
  // and without a digit after the 'x' the text is read as a plain 0 with a name behind it.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && is_hex(text[2])) {
    size_t end = 2;
    while (end < text.size() && is_hex(text[end])) ++end;
    process_int(context, "16", text.substr(2, end - 2), {}, value);
    return {token::TOKEN_INT, end};
  }
  auto decimal = [](char c) { return is_digit(c); };
  auto hexadecimal = [](char c) { return is_hex(c); };
  // scan_token calls this only on a digit, so `whole` is at least 1.
  const size_t whole = numeral_at(text, 0, decimal);
  // A signed exponent for reals, an optional '+' for integers.
  auto exponent_at = [&](size_t at, bool sign_required) -> std::pair<size_t, size_t> {
    // Answers where the exponent's digits start and end, past any sign. An end of 0 means there is
    // no exponent, which is unambiguous because a real one ends after the numeral.
    if (at >= text.size() || (text[at] != 'e' && text[at] != 'E')) return {0, 0};
    size_t digits = at + 1;
    // An integer takes no '-', so "1e-3" is the integer 1, then the name "e", a minus and 3.
    if (digits < text.size() && (text[digits] == '+' || (sign_required && text[digits] == '-')))
      ++digits;
    else if (sign_required)
      return {0, 0};
    size_t length = numeral_at(text, digits, decimal);
    if (length == 0) return {0, 0};
    return {digits, digits + length};
  };
  if (whole < text.size() && text[whole] == '#') {
    const size_t digits = whole + 1;
    const size_t length = numeral_at(text, digits, hexadecimal);
    size_t after = digits + length;
    // A based real such as 16#1.8# is recognized only so that it can be refused with a clear
    // message.
    if (length > 0 && after < text.size() && text[after] == '.' &&
        numeral_at(text, after + 1, hexadecimal) > 0) {
      size_t close = after + 1 + numeral_at(text, after + 1, hexadecimal);
      if (close < text.size() && text[close] == '#')
        error(_("Based real literals not implemented yet."));
    }
    // Without the closing '#' the literal is not based: "16#ff" falls through to the plain integer
    // 16, and the '#' is then rejected as the next token.
    if (length > 0 && after < text.size() && text[after] == '#') {
      auto [exp_start, exp_end] = exponent_at(after + 1, false);
      std::string_view exponent =
          exp_end ? text.substr(exp_start, exp_end - exp_start) : std::string_view{};
      process_int(context, text.substr(0, whole), text.substr(digits, length), exponent, value);
      return {token::TOKEN_INT, exp_end ? exp_end : after + 1};
    }
  }
  if (whole < text.size() && text[whole] == '.') {
    // A digit must follow the point, so "1..5" is the integer 1 and its ".." is left for the range
    // token.
    const size_t fraction = numeral_at(text, whole + 1, decimal);
    if (fraction > 0) {
      size_t end = whole + 1 + fraction;
      if (auto [exp_start, exp_end] = exponent_at(end, true); exp_end) end = exp_end;
      process_real(context, text.substr(0, end), value);
      return {token::TOKEN_FLOAT, end};
    }
  }
  auto [exp_start, exp_end] = exponent_at(whole, false);
  std::string_view exponent =
      exp_end ? text.substr(exp_start, exp_end - exp_start) : std::string_view{};
  process_int(context, {}, text.substr(0, whole), exponent, value);
  return {token::TOKEN_INT, exp_end ? exp_end : whole};
}

/// The body of a string literal that starts at the opening quote; its length, or 0 if the
/// literal is ill-formed.
size_t scan_string(std::string_view text, std::string &body) {
  // Plain characters stand for themselves. A double quote inside the body has to be written ["""]
  // or by its code, ["22"], since a bare one ends the literal. The bracket forms are tested before
  // is_graphic, which would accept their '[' as an ordinary character.
  for (size_t at = 1; at < text.size();) {
    char c = text[at];
    if (c == '"') return at + 1;
    if (c == '[' && text.substr(at, 5) == "[\"\"\"]") {
      body += '"';
      at += 5;
    } else if (c == '[' && at + 5 < text.size() && text.substr(at, 2) == "[\"" &&
               is_hex(text[at + 2]) && is_hex(text[at + 3]) && text.substr(at + 4, 2) == "\"]") {
      // Two hexadecimal digits give one byte: ["41"] is 'A'. A zero byte is possible, so the
      // body's length cannot be found by looking for a terminator.
      body += static_cast<char>(std::stoi(std::string(text.substr(at + 2, 2)), nullptr, 16));
      at += 6;
    } else if (is_graphic(c)) {
      body += c;
      ++at;
    } else {
      // A control character, a tab included, or a byte outside ASCII makes the literal ill-formed;
      // scan_token turns the 0 into an error.
      return 0;
    }
  }
  return 0;
}

/// The extent of a dotted name at the start of `text` (rule of the longest match), and whether
/// it ends with a quote that the next token takes.
struct name_extent {
  size_t length;
  bool before_quote;
};

// Joins a whole dotted name, blanks around its dots included, into one token. `end` moves only
// after a complete component has been read, so a dot that leads nowhere stays unread: "a..b" gives
// "a" and leaves "..".
name_extent scan_name(std::string_view text) {
  size_t end = identifier_at(text, 0);
  for (;;) {
    size_t dot = skip_white(text, end);
    if (dot >= text.size() || text[dot] != '.') break;
    size_t component = skip_white(text, dot + 1);
    size_t length = identifier_at(text, component);
    if (length == 0) length = operator_symbol_at(text, component);
    if (length == 0) break;
    std::string_view word = text.substr(component, length);
    // A dereference is not a component, so "ptr.all" stops after "ptr" and scan_token reads ".all"
    // as a token of its own.
    if (equals_folded(word, "all") &&
        (component + length >= text.size() || !is_word(text[component + length])))
      return {end, false};
    end = component + length;
  }
  size_t quote = end;
  while (quote < text.size() && text[quote] == ' ') ++quote;
  // The length takes in the spaces before the quote but not the quote: 2 for "x 'first".
  if (quote < text.size() && text[quote] == '\'') return {quote, true};
  return {end, false};
}

struct keyword_entry {
  std::string_view word;
  int code;
};

constexpr keyword_entry keywords[] = {
    {"abs", token::TOKEN_ABS},
    {"and", token::TOKEN__AND_},
    {"else", token::TOKEN_ELSE},
    {"in", token::TOKEN_IN},
    {"mod", token::TOKEN_MOD},
    {"new", token::TOKEN_NEW},
    {"not", token::TOKEN_NOT},
    {"null", token::TOKEN_NULL_PTR},
    {"or", token::TOKEN_OR},
    {"others", token::TOKEN_OTHERS},
    {"rem", token::TOKEN_REM},
    {"then", token::TOKEN_THEN},
    {"xor", token::TOKEN_XOR},
    {"true", token::TOKEN_TRUEKEYWORD},
    {"false", token::TOKEN_FALSEKEYWORD},
};

/// The token of a quote in the normal state: a character literal, an attribute, a quoted
/// block name before "::", or the quote alone.
int scan_quote(ada_parse_context &context, std::string_view text, size_t &length,
               ada_token_value &value) {
  // Each candidate below is the offset at which its reading would end, or 0 if it does not apply,
  // and the largest one wins.
  type *character = language_string_char_type(context.ps.language(), context.ps.arch());
  // A quoted name before "::".
  size_t close = text.find('\'', 1);
  size_t quoted = 0;
  if (close != std::string_view::npos && close > 1) {
    size_t colons = skip_white(text, close + 1);
    // The offset of the "::" is used only for comparing; the token taken ends at the closing
    // quote, so the "::" is read next. In 'foo.c'::x this gives 7, against 4 for the attribute
    // reading "foo".
    if (text.substr(colons, 2) == "::") quoted = colons;
  }
  size_t attribute = 0, word = skip_white(text, 1);
  if (word < text.size() && is_letter(text[word])) {
    size_t end = word + 1;
    while (end < text.size() && (is_letter(text[end]) || text[end] == '_')) ++end;
    // One letter is not enough for an attribute; two characters is the shortest abbreviation.
    if (end > word + 1) attribute = end;
  }
  size_t literal = 0;
  // After a name a quote cannot open a character literal. In t'('a') the first quote would
  // otherwise be read as the literal '(' ; instead it comes back alone, which clears after_name,
  // and 'a' is then read as a literal.
  if (!context.after_name) {
    if (text.size() >= 3 && (is_graphic(text[1]) || text[1] == '"') && text[2] == '\'')
      literal = 3;
    else if (text.size() >= 8 && text.substr(1, 2) == "[\"" && is_hex(text[3]) && is_hex(text[4]) &&
             text.substr(5, 3) == "\"]'")
      literal = 8;
  }
  size_t best = std::max({quoted, attribute, literal});
  if (best == 0) {
    if (!context.after_name) error(_("Invalid character '%s' in expression."), "'");
    context.after_name = false;
    length = 1;
    return '\'';
  }
  length = best;
  // `best` is not 0 here, so a reading that does not apply cannot be chosen. The literal wins a
  // tie: the 'a' in 'a'::b is a character.
  if (best == literal) {
    LONGEST code = literal == 3 ? static_cast<unsigned char>(text[1])
                                : std::stoi(std::string(text.substr(3, 2)), nullptr, 16);
    value.integer = {code, character};
    return token::TOKEN_CHARLIT;
  }
  if (best == attribute) {
    // The quote after a name is taken; what follows may be a character literal again.
    context.after_name = false;
    return attribute_token(text.substr(word, attribute - word));
  }
  value.text = context.keep(process_id(text.substr(0, close + 1)));
  length = close + 1;
  return token::TOKEN_NAME;
}

// The text must not be empty. A code of 0 with a length of 0 ends the expression and leaves the
// delimiter unread for the caller of the parser.
int scan_token(ada_parse_context &context, std::string_view text, size_t &length,
               ada_token_value &value) {
  char c = text[0];
  if (is_digit(c)) {
    auto [code, size] = scan_number(context, text, value);
    length = size;
    return code;
  }
  if (c == '"') {
    std::string body;
    length = scan_string(text, body);
    if (length == 0) error(_("ill-formed or non-terminated string literal"));
    value.text = context.keep(std::move(body));
    return token::TOKEN_STRING;
  }
  if (c == '\'') return scan_quote(context, text, length, value);
  if (is_letter(c) || c == '_' || (c == '<' && identifier_at(text, 0) > 0)) {
    name_extent name = scan_name(text);
    size_t word = identifier_at(text, 0);
    // A word counts as a keyword only when it is the entire name and no quote follows, so "mod.x"
    // is a name.
    if (name.length == word && !name.before_quote) {
      std::string_view spelled = text.substr(0, word);
      if (equals_folded(spelled, "if") || equals_folded(spelled, "task")) {
        length = 0;
        return 0;
      }
      for (const keyword_entry &keyword : keywords)
        if (equals_folded(spelled, keyword.word)) {
          length = word;
          // "null" carries a value like a literal does: 0, typed as int.
          if (keyword.code == token::TOKEN_NULL_PTR)
            value.integer = {0, builtin_type(context.ps.arch())->bt_int};
          return keyword.code;
        }
    }
    length = name.length;
    // Tells scan_quote that the coming quote belongs to this name.
    if (name.before_quote) context.after_name = true;
    value.text = context.keep(process_id(text.substr(0, name.length)));
    return token::TOKEN_NAME;
  }
  // These come before the single characters, or "/=" would be split into '/' and '='. None is a
  // prefix of another, so their order is free.
  static constexpr std::pair<std::string_view, int> pairs[] = {
      {"=>", token::TOKEN_ARROW},  {"..", token::TOKEN_DOTDOT},     {"**", token::TOKEN_STARSTAR},
      {":=", token::TOKEN_ASSIGN}, {"/=", token::TOKEN_NOTEQUAL},   {"<=", token::TOKEN_LEQ},
      {">=", token::TOKEN_GEQ},    {"::", token::TOKEN_COLONCOLON},
  };
  for (auto [spelled, code] : pairs)
    if (text.starts_with(spelled)) {
      length = 2;
      return code;
    }
  // scan_name takes the dots inside a name, so this serves a selection from something else, as in
  // f(x).y or f(x).all. With no identifier after it, the dot is returned alone further down.
  if (c == '.') {
    size_t word = skip_white(text, 1);
    size_t size = identifier_at(text, word);
    if (size > 0) {
      length = word + size;
      if (equals_folded(text.substr(word, size), "all")) return token::TOKEN_DOT_ALL;
      value.text = context.keep(process_id(text.substr(word, size)));
      return token::TOKEN_DOT_ID;
    }
  }
  length = 1;
  switch (c) {
  case ',':
    // Inside parentheses a comma separates arguments or elements; outside them it ends the
    // expression if the caller asked for that.
    if (context.ps.paren_depth == 0 && context.ps.comma_terminates) {
      length = 0;
      return 0;
    }
    return ',';
  case '(': ++context.ps.paren_depth; return '(';
  case ')':
    // A ')' that this expression did not open belongs to the surrounding text, so it ends the
    // expression unread. The depth therefore never drops below zero here.
    if (context.ps.paren_depth == 0) {
      length = 0;
      return 0;
    }
    --context.ps.paren_depth;
    return ')';
  case '$': {
    size_t end = 1;
    while (end < text.size() && (is_letter(text[end]) || is_digit(text[end]) || text[end] == '$'))
      ++end;
    length = end;
    // The '$' stays in the text and, unlike in names, case is not folded.
    value.text = context.keep(std::string(text.substr(0, end)));
    return token::TOKEN_SPECIAL_VARIABLE;
  }
  // A single-character operator is its own token code.
  case '-':
  case '&':
  case '*':
  case '+':
  case '.':
  case '/':
  case ':':
  case '<':
  case '>':
  case '=':
  case '|':
  case ';':
  case '[':
  case ']':
  case '{':
  case '}':
  case '@': return c;
  default: {
    const char spelled[2] = {c, '\0'};
    error(_("Invalid character '%s' in expression."), spelled);
  }
  }
}

}  // namespace

// The token points into the stored string, so `kept` must not move its elements as it grows; a
// short string can hold its characters inside the object itself. The size is passed along because
// the text may contain zero bytes.
string_token ada_parse_context::keep(std::string text) {
  const std::string &kept_text = kept.emplace_back(std::move(text));
  return {kept_text.c_str(), static_cast<int>(kept_text.size())};
}

int ada_lex(ada_parse_context &context, ada_token_value &value) {
  parser_state &ps = context.ps;
  while (is_white(*ps.lexptr)) ++ps.lexptr;
  // Set after the blanks are skipped, so it marks where the token itself starts.
  ps.prev_lexptr = ps.lexptr;
  if (*ps.lexptr == '\0') return 0;
  std::string_view text(ps.lexptr);
  // Tested ahead of the operators, so "1--2" is just 1; subtracting a negative number needs a
  // blank between the signs.
  if (text.starts_with("--")) {
    // A comment ends the expression with the rest of its line.
    size_t end = text.find('\n');
    ps.lexptr += end == std::string_view::npos ? text.size() : end;
    return 0;
  }
  size_t length = 0;
  int code = scan_token(context, text, length, value);
  // A length of 0 leaves lexptr on the delimiter, such as "if" or an unmatched ')'. When
  // scan_token throws, this line is not reached and lexptr still points at the bad token.
  ps.lexptr += length;
  return code;
}
