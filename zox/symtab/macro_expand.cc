// Macro expansion over a tokenizer for C preprocessing tokens.

#include "zox/symtab/macro_expand.h"

#include <algorithm>
#include <vector>

#include "zox/base/errors.h"
#include "zox/symtab/macro_table.h"

namespace {

// Expands C macros in a piece of text, using a lookup callback to find definitions. scan copies
// the text token by token and offers each token to maybe_expand, which gathers arguments,
// substitutes them into the replacement and calls scan again on the result. That recursion carries
// a linked list of the names under expansion, which stops a macro from expanding inside itself.
// Tokens are offsets into the scanned text, so they mean nothing against another string. Output
// passes through a check that adds a space where two neighbouring tokens would otherwise be read
// as one.
struct token {
  size_t start = 0;  ///< In the text that was scanned.
  size_t end = 0;
  bool identifier = false;
  std::string_view text(std::string_view source) const { return source.substr(start, end - start); }
};

// lex_at takes the first entry that matches, so a longer punctuator must stand before its own
// prefixes. With "<" ahead of "<<=", the text "<<=" would be split into three tokens.
constexpr std::string_view punctuators[] = {
    "[",   "]",    "(",  ")",  "{",  "}",  "?",   ";",  ",",  "~",  "...", ".",  "->", "--",
    "-=",  "-",    "++", "+=", "+",  "*=", "*",   "!=", "!",  "&&", "&=",  "&",  "/=", "/",
    "%>",  "%:%:", "%:", "%=", "%",  "^=", "^",   "##", "#",  ":>", ":",   "||", "|=", "|",
    "<<=", "<<",   "<=", "<:", "<%", "<",  ">>=", ">>", ">=", ">",  "==",  "=",
};

/// Skips white space and comments from `at`; answers where the next token starts.
size_t skip_space(std::string_view text, size_t at) {
  for (;;) {
    while (at < text.size() && macro_is_whitespace(text[at])) ++at;
    if (text.substr(at).starts_with("/*")) {
      size_t close = text.find("*/", at + 2);
      if (close == std::string_view::npos) error(_("Unterminated comment in macro expansion."));
      at = close + 2;
    } else if (text.substr(at).starts_with("//")) {
      // The newline itself is not consumed here; the next round of the loop skips it as white
      // space. Without a newline the comment runs to the end of the text.
      size_t newline = text.find('\n', at);
      at = newline == std::string_view::npos ? text.size() : newline;
    } else {
      return at;
    }
  }
}

/// Where the escape sequence after a backslash at `at` - 1 ends.
size_t escape_end(std::string_view text, size_t at) {
  auto is_octal = [](char c) { return c >= '0' && c <= '7'; };
  auto is_hex = [](char c) {
    return macro_is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  };
  // A backslash as the last character returns the end of the text, so quoted_end leaves its loop
  // and reports the missing quote.
  if (at >= text.size()) return at;
  if (is_octal(text[at])) {
    // An octal escape takes at most three digits, so in "\1234" the 4 is an ordinary character. A
    // hex escape below has no such limit.
    size_t end = at;
    while (end < text.size() && end < at + 3 && is_octal(text[end])) ++end;
    return end;
  }
  if (text[at] == 'x') {
    size_t end = at + 1;
    while (end < text.size() && is_hex(text[end])) ++end;
    if (end == at + 1) error(_("\\x escape without a following hex digit"));
    return end;
  }
  // Other escapes are one character long. Stepping over that character is what keeps an escaped
  // quote or backslash from being taken for the end of the literal.
  return at + 1;
}

// Finds the end of a string or character literal and answers the position just past its closing
// quote. An empty string is accepted, but an empty character constant is an error.
size_t quoted_end(std::string_view text, size_t at, char quote) {
  // `at` is just after the opening quote.
  size_t first = at;
  while (at < text.size() && text[at] != quote) {
    if (text[at] == '\n' && quote == '"')
      error(_("Newline characters may not appear in string constants."));
    if (text[at] == '\\') {
      at = escape_end(text, at + 1);
      continue;
    }
    ++at;
  }
  if (at >= text.size())
    error(quote == '\'' ? _("Unmatched single quote.") : _("Unterminated string in expression."));
  if (quote == '\'' && at == first)
    error(_("A character constant must contain at least one character."));
  return at + 1;
}

/// The token that starts at `at`, which is not white space.
token lex_at(std::string_view text, size_t at) {
  token t{at, at, false};
  char c = text[at];
  // Reading past the end gives a null character, which matches none of the tests below. The loops
  // can therefore look ahead without checking the length each time.
  auto next = [&](size_t i) { return i < text.size() ? text[i] : '\0'; };
  // Follows the preprocessor's loose notion of a number: a digit, or a dot and a digit, then
  // letters, digits and dots in any mix. A sign belongs to it only right after e, E, p or P, so
  // "1e+5" is one token, while "1+5" is three.
  if (macro_is_digit(c) || (c == '.' && macro_is_digit(next(at + 1)))) {
    size_t i = at + 1;
    for (;;) {
      char d = next(i);
      if ((d == '+' || d == '-') &&
          (next(i - 1) == 'e' || next(i - 1) == 'E' || next(i - 1) == 'p' || next(i - 1) == 'P')) {
        ++i;
      } else if (macro_is_digit(d) || macro_is_identifier_nondigit(d) || d == '.') {
        ++i;
      } else {
        break;
      }
    }
    t.end = i;
    return t;
  }
  // The literal test has to come before the identifier test. Otherwise the L of L'a' would be
  // taken as a name and could be looked up as a macro. When no quote follows the letter, control
  // falls through and it is lexed as an ordinary identifier.
  size_t prefix = (c == 'L' || c == 'u' || c == 'U') ? 1 : 0;
  if (next(at + prefix) == '\'' || next(at + prefix) == '"') {
    char quote = next(at + prefix);
    t.end = quoted_end(text, at + prefix + 1, quote);
    return t;
  }
  if (macro_is_identifier_nondigit(c)) {
    size_t i = at + 1;
    while (macro_is_identifier_nondigit(next(i)) || macro_is_digit(next(i))) ++i;
    t.end = i;
    t.identifier = true;
    return t;
  }
  for (std::string_view p : punctuators) {
    if (text.substr(at).starts_with(p)) {
      t.end = at + p.size();
      return t;
    }
  }
  // A character that matches nothing above becomes a token of its own, so lexing always moves
  // forward by at least one character.
  t.end = at + 1;
  return t;
}

/// Where the last token of a text starts; npos when it ends in white space or has none.
size_t last_token_start(std::string_view text) {
  size_t at = 0, last = std::string_view::npos;
  for (;;) {
    at = skip_space(text, at);
    // The last token must reach the very end of the text to count. For "a+" the answer is 1, but
    // "a+ " gives npos, because the trailing space already separates whatever is appended next.
    if (at >= text.size())
      return at == text.size() && last != std::string_view::npos &&
                     lex_at(text, last).end == text.size()
                 ? last
                 : std::string_view::npos;
    last = at;
    at = lex_at(text, at).end;
  }
}

/// Appends tokens to the output, with a space where the last token and the new text would
/// otherwise merge.
void append_without_splicing(std::string &dest, std::string_view tokens) {
  size_t last = last_token_start(dest);
  size_t old_size = dest.size();
  // The text is first appended as it is, then the old last token is lexed again to see whether it
  // has grown. Adding "+" to "+" makes that token end at 2 instead of 1, so the append is undone
  // and redone as "+ +".
  dest += tokens;
  if (last == std::string_view::npos || tokens.empty()) return;
  if (lex_at(dest, last).end == old_size) return;
  dest.resize(old_size);
  dest += ' ';
  dest += tokens;
  if (lex_at(dest, last).end != old_size)
    internal_error(__FILE__, __LINE__, _("unable to avoid splicing tokens during macro expansion"));
}

/// The names being expanded, innermost first.
struct no_expand {
  std::string_view name;
  const no_expand *next;
  bool contains(std::string_view n) const {
    for (const no_expand *l = this; l; l = l->next)
      if (l->name == n) return true;
    return false;
  }
};

void scan(std::string &dest, std::string_view source, const no_expand *list,
          macro_lookup_ftype lookup);

struct macro_arguments {
  std::vector<std::string_view> arguments;
  size_t end;  ///< Just past the closing parenthesis.
};

/// Gathers the arguments of an invocation whose name ends at `at`; nothing when no "(" follows.
std::optional<macro_arguments> gather_arguments(std::string_view name, std::string_view text,
                                                size_t at, bool variadic, int parameters) {
  at = skip_space(text, at);
  // White space and comments may stand between the name and the parenthesis. Without a parenthesis
  // the name is not an invocation, and the caller leaves it as plain text.
  if (at >= text.size() || text[at] != '(') return std::nullopt;
  ++at;
  macro_arguments result;
  int depth = 0;
  // The start and end follow the first and last token of the current argument, so surrounding
  // white space is left out while space between tokens is kept. A start of npos means no token has
  // been seen yet, which finish turns into an empty argument.
  size_t argument_start = std::string_view::npos, argument_end = 0;
  auto finish = [&] {
    result.arguments.push_back(argument_start == std::string_view::npos
                                   ? std::string_view()
                                   : text.substr(argument_start, argument_end - argument_start));
    argument_start = std::string_view::npos;
  };
  for (;;) {
    at = skip_space(text, at);
    if (at >= text.size()) error(_("Malformed argument list for macro `%.*s'."), PRINTF_VIEW(name));
    token t = lex_at(text, at);
    std::string_view spelling = t.text(text);
    if (depth == 0 && spelling == ")") {
      finish();
      result.end = t.end;
      break;
    }
    // A comma inside nested parentheses does not separate arguments, nor does one in the variadic
    // slot. For parameters (a, ...) and the call f(1, 2, 3), one argument is complete when the
    // second comma arrives, so the results are "1" and "2, 3".
    if (depth == 0 && spelling == "," &&
        !(variadic && static_cast<int>(result.arguments.size()) == parameters - 1)) {
      finish();
      at = t.end;
      continue;
    }
    if (spelling == "(") ++depth;
    if (spelling == ")") --depth;
    if (argument_start == std::string_view::npos) argument_start = t.start;
    argument_end = t.end;
    at = t.end;
  }
  // Leaving out the variadic part altogether counts as passing it empty. With parameters (a, ...),
  // f(1) yields "1" and an empty argument, which satisfies the count check in maybe_expand.
  if (variadic && static_cast<int>(result.arguments.size()) == parameters - 1)
    result.arguments.emplace_back();
  return result;
}

std::string stringify(std::string_view argument) {
  std::string result = "\"";
  bool pending_space = false;
  for (char c : argument) {
    if (macro_is_whitespace(c)) {
      // Space is only noted here and written when another character follows. Leading and trailing
      // space therefore vanish, and a run of it between two characters becomes a single space.
      pending_space = result.size() > 1;
      continue;
    }
    if (pending_space) result += ' ';
    pending_space = false;
    if (c == '\\' || c == '"') result += '\\';
    result += c;
  }
  return result + "\"";
}

// What substitute_arguments needs to know about one invocation. It holds references, so the
// definition and the gathered arguments must outlive it. maybe_expand checks the argument count
// beforehand, which makes indexing arguments by parameter number valid.
struct expansion {
  const macro_definition &definition;
  const std::vector<std::string_view> &arguments;
  std::string_view variadic_name;
  bool variadic;

  /// The argument of a parameter name, if it is one.
  std::optional<std::string_view> argument_of(std::string_view name) const {
    for (int i = 0; i < definition.argc; ++i) {
      std::string_view parameter = definition.argv[i];
      // The stored spelling of a variadic parameter has dots, but the replacement refers to it
      // without them: "args..." is matched as "args", and a bare "..." as "__VA_ARGS__".
      if (variadic && i == definition.argc - 1) parameter = variadic_name;
      if (parameter == name) return arguments[i];
    }
    return std::nullopt;
  }
};

// Builds the replacement text with the arguments put in, but does not expand the replacement
// itself; maybe_expand rescans the result for that. Operands of # and ## are used as written,
// whereas other uses of a parameter are expanded first.
std::string substitute_arguments(const expansion &e, const no_expand *outer,
                                 macro_lookup_ftype lookup) {
  std::string_view text = e.definition.replacement;
  std::string result;
  std::vector<token> tokens;
  std::vector<size_t> spaces_before;
  for (size_t at = 0;;) {
    size_t next = skip_space(text, at);
    // This list ends up one entry longer than tokens. The extra entry marks where the space after
    // the last token begins, which the final copy_space_before call relies on.
    spaces_before.push_back(at);
    if (next >= text.size()) break;
    tokens.push_back(lex_at(text, next));
    at = tokens.back().end;
  }
  auto copy_space_before = [&](size_t i) {
    size_t from = spaces_before[i];
    size_t to = i < tokens.size() ? tokens[i].start : text.size();
    result += text.substr(from, to - from);
  };
  for (size_t i = 0; i < tokens.size(); ++i) {
    std::string_view spelling = tokens[i].text(text);
    copy_space_before(i);
    if (spelling == "#") {
      if (i + 1 >= tokens.size()) error(_("Stringification operator requires an argument."));
      auto argument =
          tokens[i + 1].identifier ? e.argument_of(tokens[i + 1].text(text)) : std::nullopt;
      if (!argument) error(_("Argument to stringification operator must name a macro parameter."));
      append_without_splicing(result, stringify(*argument));
      // Skips the parameter that was just turned into a string, so that it is not substituted a
      // second time.
      ++i;
      continue;
    }
    if (spelling == "##") error(_("Stray splicing operator"));
    // Handles a whole chain such as a ## b ## c in one go. Each round adds the right-hand operand
    // and moves two tokens ahead, leaving i on the last operand. The space around ## is never
    // copied, so with x given as foo, "x ## 1" becomes "foo1".
    if (i + 1 < tokens.size() && tokens[i + 1].text(text) == "##") {
      std::string pasted;
      std::optional<std::string_view> held_comma;
      auto operand = [&](const token &t) -> std::string {
        std::string_view s = t.text(text);
        if (t.identifier)
          if (auto argument = e.argument_of(s)) return std::string(*argument);
        return std::string(s);
      };
      // A comma on the left is held back until the right operand is known, because it may have to
      // disappear.
      if (spelling == ",")
        held_comma = spelling;
      else
        pasted = operand(tokens[i]);
      while (i + 1 < tokens.size() && tokens[i + 1].text(text) == "##") {
        if (i + 2 >= tokens.size()) error(_("Splicing operator at end of macro"));
        const token &right = tokens[i + 2];
        if (held_comma) {
          // The comma is dropped when an empty variadic argument follows it. With g(fmt, ...)
          // defined as printf(fmt, ##__VA_ARGS__), the call g("x") becomes printf("x") rather than
          // ending in a stray comma.
          bool vanishes = e.variadic && right.identifier && right.text(text) == e.variadic_name &&
                          e.arguments.back().empty();
          if (!vanishes) pasted += ",";
          held_comma.reset();
        }
        pasted += operand(right);
        i += 2;
      }
      if (held_comma) pasted += ",";
      append_without_splicing(result, pasted);
      continue;
    }
    if (tokens[i].identifier) {
      if (auto argument = e.argument_of(spelling)) {
        std::string expanded;
        // The argument is expanded under the outer list, which does not yet contain the macro
        // being invoked. This is what lets f(f(1)) expand its inner call; passing the extended
        // list would leave the inner f untouched.
        scan(expanded, *argument, outer, lookup);
        append_without_splicing(result, expanded);
        continue;
      }
    }
    append_without_splicing(result, spelling);
  }
  if (!tokens.empty()) copy_space_before(tokens.size());
  return result;
}

/// Expands the identifier `t` of `text` when it names a macro; answers where the invocation
/// ends, or nothing when it did not expand.
std::optional<size_t> maybe_expand(std::string &dest, std::string_view text, const token &t,
                                   const no_expand *list, macro_lookup_ftype lookup) {
  if (!t.identifier) return std::nullopt;
  std::string_view name = t.text(text);
  // A name already under expansion stays as it is. With x defined as x+1, expanding x gives x+1
  // and stops there instead of recursing without end.
  if (list && list->contains(name)) return std::nullopt;
  const macro_definition *definition = lookup(name);
  if (!definition) return std::nullopt;
  no_expand extended{name, list};
  if (definition->kind == macro_object_like) {
    scan(dest, definition->replacement, &extended, lookup);
    return t.end;
  }
  bool variadic = false;
  std::string_view variadic_name;
  if (definition->argc > 0) {
    std::string_view last = definition->argv[definition->argc - 1];
    if (last == "...") {
      variadic = true;
      variadic_name = "__VA_ARGS__";
    } else if (last.size() > 3 && last.ends_with("...")) {
      variadic = true;
      variadic_name = last.substr(0, last.size() - 3);
    }
  }
  auto gathered = gather_arguments(name, text, t.end, variadic, definition->argc);
  // Nothing has been added to dest at this point. An empty result tells scan to write the name
  // itself, so output written before this return would appear in addition to it.
  if (!gathered) return std::nullopt;
  int got = static_cast<int>(gathered->arguments.size());
  // gather_arguments reports at least one argument even for "f()". For a macro without parameters,
  // a single empty argument therefore counts as none.
  bool fits = got == definition->argc ||
              (definition->argc == 0 && got == 1 && gathered->arguments[0].empty());
  if (!fits)
    error(_("Wrong number of arguments to macro `%.*s' (expected %d, got %d)."), PRINTF_VIEW(name),
          definition->argc, got);
  expansion e{*definition, gathered->arguments, variadic_name, variadic};
  std::string substituted = substitute_arguments(e, list, lookup);
  // The rescan finds macros that the substitution brought in. It uses the extended list, so the
  // macro's own name is now blocked. The result goes straight to dest, where the splicing check
  // sees the text already written.
  scan(dest, substituted, &extended, lookup);
  return gathered->end;
}

void scan(std::string &dest, std::string_view source, const no_expand *list,
          macro_lookup_ftype lookup) {
  size_t at = 0;
  for (;;) {
    size_t next = skip_space(source, at);
    // White space and comments between tokens are copied unchanged, so the output keeps the layout
    // of the source.
    dest += source.substr(at, next - at);
    if (next >= source.size()) return;
    token t = lex_at(source, next);
    if (auto end = maybe_expand(dest, source, t, list, lookup)) {
      // Continues after the whole invocation, including its arguments. The expanded text has
      // already been rescanned by maybe_expand and is not read again here.
      at = *end;
      continue;
    }
    append_without_splicing(dest, t.text(source));
    at = t.end;
  }
}

}  // namespace

std::string macro_expand(std::string_view text, macro_lookup_ftype lookup) {
  std::string result;
  scan(result, text, nullptr, lookup);
  return result;
}

// Tries to expand just the first token of the text. On success the text is advanced past the
// invocation, along with any space before it, and the expansion is returned. When the text is
// blank or the token does not expand, the result is empty and the text is left where it was, so
// the caller can lex that token itself.
std::optional<std::string> macro_expand_next(std::string_view &text, macro_lookup_ftype lookup) {
  size_t at = skip_space(text, 0);
  if (at >= text.size()) return std::nullopt;
  token t = lex_at(text, at);
  std::string result;
  auto end = maybe_expand(result, text, t, nullptr, lookup);
  if (!end) return std::nullopt;
  text.remove_prefix(*end);
  return result;
}

void macro_expand_once(std::string_view, macro_lookup_ftype) {
  error(_("Expand-once not implemented yet."));
}
