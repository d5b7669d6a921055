/*
 * Reads macro arguments and replaces parameters in macro bodies, in a syntax that
 * flag_macro_alternate and flag_mri select. The readers take a view by reference and cut off what
 * they have consumed, so the view itself carries the position from one to the next. get_any_string
 * picks the reader for an argument. macro_expand_body runs a body_expander, which copies plain
 * text in runs and hands what may need replacing to expand_next. The counter for local labels
 * outlives an expansion, so labels from separate expansions differ.
 */
#include "dorp/input/macro_text.h"

#include <algorithm>

#include "dorp/expr/expression.h"
#include "dorp/input/cursor.h"
#include "dorp/settings.h"
#include "pallum/text.h"

namespace {

unsigned local_label_count = 0;

/// Whether bare names are parameters, and angle brackets delimit strings.
bool extended_syntax() { return flag_macro_alternate || flag_mri; }

char take(std::string_view &text) {
  const char c = text.front();
  text.remove_prefix(1);
  return c;
}

bool is_separator(char c) {
  return contains(" \t,\";()", c) || (extended_syntax() && (c == '<' || c == '>'));
}

bool opens_string(std::string_view text) {
  return text.starts_with('"') || (extended_syntax() && text.starts_with('<')) ||
         (flag_macro_alternate && text.starts_with('\''));
}

// Expects the opening bracket to be taken already. Inner brackets are kept and counted, and `!`
// makes the next character literal: `a<b>!>c>` yields `a<b>>c`.
void read_bracketed(std::string_view &text, std::string &out) {
  for (int depth = 0; !text.empty();) {
    char c = take(text);
    if (c == '!' && !text.empty()) {
      c = take(text);
    } else if (c == '<') {
      ++depth;
    } else if (c == '>' && depth-- == 0) {
      return;
    }
    out += c;
  }
}

// A doubled quote stands for one, while a quote after a backslash is kept along with the backslash
// and does not end the string.
void read_quoted(std::string_view &text, char quote, std::string &out) {
  for (bool escaped = false; !text.empty();) {
    char c = take(text);
    if (flag_macro_alternate && c == '!' && !text.empty()) {
      c = take(text);
    } else if (c == quote && !escaped && !consume(text, quote)) {
      return;
    }
    escaped = c == '\\' && !escaped;
    out += c;
  }
}

std::string read_delimited(std::string_view &text) {
  // Alternate syntax puts quoted text back in double quotes whatever the opener was: `'ab'` comes
  // back as `"ab"`, but `<ab>` as `ab`.
  const bool keeps_quotes = flag_macro_alternate && !text.starts_with('<');
  std::string out;
  while (opens_string(text)) {
    const char opener = take(text);
    opener == '<' ? read_bracketed(text, out) : read_quoted(text, opener, out);
  }
  return keeps_quotes ? concat("\"", out, "\"") : out;
}

std::string read_evaluated(std::string_view &text) {
  std::string source(text);
  const scoped_input input(source);
  as_expression value;
  expression(value, expr_mode::evaluate);
  if (value.X_op != as_operator::constant) as_bad("%s", _("% operator needs absolute expression"));
  // The pointer's distance into the copy tells how much of `text` was used; the minimum keeps a
  // pointer past the end from cutting too much.
  text.remove_prefix(std::min<size_t>(input_line_pointer - source.data(), text.size()));
  return std::to_string(value.X_add_number);
}

// A comma ends the argument even inside brackets, a blank just outside them: `(a b) c` gives `(a
// b)`. An unclosed quote runs to the end of the text, as the index is set to the last character
// and the loop steps past it.
std::string read_plain(std::string_view &text) {
  std::string closers;
  size_t length = 0;
  for (; length < text.size(); ++length) {
    const char c = text[length];
    if (c == ',' || (is_blank(c) && closers.empty()) || (c == '<' && extended_syntax())) break;
    if (c == '"' || c == '\'') {
      length = std::min(text.find(c, length + 1), text.size() - 1);
    } else if (c == '(' || c == '[') {
      closers += c == '(' ? ')' : ']';
    } else if (closers.ends_with(c)) {
      closers.pop_back();
    }
  }
  const std::string_view argument = text.substr(0, length);
  text.remove_prefix(length);
  return std::string(argument);
}

class body_expander {
public:
  body_expander(std::string_view body, macro_expansion expansion, std::string &out)
      : body_(body), rest_(body), expansion_(std::move(expansion)), out_(out) {}

  const char *expand() {
    const bool bare_names = extended_syntax();
    while (!rest_.empty() && !error_) {
      out_ += consume_while(rest_, [=](char c) {
        return c != '\\' && c != '&' && !(bare_names && (c == '=' || is_name_beginner(c)));
      });
      if (!rest_.empty()) expand_next();
    }
    return error_;
  }

private:
  void expand_next();
  void expand_escape();
  void copy_literal();
  void expand_by_position(int position);
  void expand_presence_test();
  void declare_locals();
  void substitute(char closer, std::string_view prefix_if_unknown);

  const macro_binding *find(std::string_view name) const {
    const auto found = std::ranges::find(expansion_.bindings, name, &macro_binding::name);
    return name.empty() || found == expansion_.bindings.end() ? nullptr : &*found;
  }

  // An empty value counts as not given, so the default takes its place.
  void append_value(const macro_binding &binding) {
    out_ += binding.value.empty() ? binding.default_value : binding.value;
  }

  /// The line of the macro's definition that is being expanded.
  source_position position() const {
    // Newlines already consumed are added to the line of the definition, which must be present.
    const std::string_view done = body_.substr(0, body_.size() - rest_.size());
    return {expansion_.definition->file,
            expansion_.definition->line + static_cast<unsigned>(std::ranges::count(done, '\n'))};
  }

  const std::string_view body_;
  std::string_view rest_;
  macro_expansion expansion_;
  std::string &out_;
  const char *error_ = nullptr;
};

// Has to consume at least one character whatever it meets, since expand calls it until the text
// runs out. LOCAL is tested before the word would be looked up as a name.
void body_expander::expand_next() {
  constexpr std::string_view local_keyword = "LOCAL";
  if (consume(rest_, '\\')) {
    expand_escape();
  } else if (!flag_mri && consume(rest_, '&')) {
    substitute('&', "&");
  } else if (flag_mri && consume(rest_, "&&")) {
    substitute('\'', "");
  } else if (flag_mri && consume(rest_, "==")) {
    expand_presence_test();
  } else if (!is_name_beginner(rest_.front())) {
    out_ += take(rest_);
  } else if (expansion_.definition && starts_with_ignoring_case(rest_, local_keyword) &&
             is_blank(char_at(rest_, local_keyword.size()))) {
    rest_.remove_prefix(local_keyword.size());
    declare_locals();
  } else {
    substitute('\'', "");
  }
}

void body_expander::expand_escape() {
  if (consume(rest_, '(')) {
    copy_literal();
  } else if (consume(rest_, '@')) {
    out_ += std::to_string(expansion_.number);
  } else if (consume(rest_, '&')) {
    out_ += "\\&";
  } else if (flag_mri && is_alnum(char_at(rest_, 0))) {
    const char digit = to_lower(take(rest_));
    // `\0` gives position -1, the qualifier's, `\1` gives 0 and `\a` gives 9.
    expand_by_position((is_digit(digit) ? digit - '0' : digit - 'a' + 10) - 1);
  } else {
    substitute('\'', "\\");
  }
}

// `\()` copies nothing and so parts a parameter from the text after it, as in `\x\()b`. Without a
// closing bracket the rest of the body is copied; the error is reported at its line if the
// definition is known, else returned through error_.
void body_expander::copy_literal() {
  const size_t end = rest_.find(')');
  if (end == std::string_view::npos && expansion_.definition) {
    as_bad_where(position().file, position().line, _("missing `)'"));
  } else if (end == std::string_view::npos) {
    error_ = _("missing `)'");
  }
  out_ += consume_while(rest_, [](char c) { return c != ')'; });
  consume(rest_, ')');
}

void body_expander::expand_by_position(int position) {
  const auto found = std::ranges::find(expansion_.bindings, position, &macro_binding::position);
  if (found != expansion_.bindings.end()) append_value(*found);
}

// Tests the argument itself, not the default: a parameter left empty gives 0 even if append_value
// would write something for it.
void body_expander::expand_presence_test() {
  const std::string_view name = get_token(rest_);
  if (const macro_binding *binding = find(name)) {
    out_ += binding->value.empty() ? "0" : "-1";
  } else {
    out_ += concat("==", name);
  }
}

void body_expander::declare_locals() {
  for (skip_blanks(rest_); !is_end_of_line(char_at(rest_, 0)); skip_comma(rest_)) {
    const std::string_view name = get_token(rest_);
    if (name.empty()) {
      as_bad_where(position().file, position().line, _("expected symbol name"));
      // Skipping to the end of the line ends the loop; nothing else would move past the bad text.
      consume_while(rest_, [](char c) { return !is_end_of_line(c); });
    } else if (find(name)) {
      as_bad_where(position().file, position().line,
                   _("`%s' was already used as parameter (or another local) name"),
                   std::string(name).c_str());
    } else {
      // The name is a view into the body. The number is hexadecimal, so label 17 is `.LL0011`.
      expansion_.bindings.push_back(
          {.name = name, .value = string_printf(".LL%04x", ++local_label_count)});
    }
  }
}

/// Replaces the next name if it is a parameter, which a `closer` may separate from the next word.
void body_expander::substitute(char closer, std::string_view prefix_if_unknown) {
  const std::string_view name = get_token(rest_);
  if (const macro_binding *binding = find(name)) {
    append_value(*binding);
    // With `x` bound to 5, `\x'y` becomes `5y`; MRI mode leaves the quote in the text.
    if (!flag_mri) consume(rest_, closer);
  } else {
    out_.append(prefix_if_unknown).append(name);
  }
}

}  // namespace

void skip_blanks(std::string_view &text) { consume_while(text, is_blank); }

void skip_comma(std::string_view &text) {
  skip_blanks(text);
  if (consume(text, ',')) skip_blanks(text);
}

std::string_view get_token(std::string_view &text) {
  if (!is_name_beginner(char_at(text, 0))) return {};
  const std::string_view name = consume_while(text, is_part_of_name);
  if (flag_macro_alternate) consume(text, '&');
  return name;
}

std::string get_any_string(std::string_view &text) {
  skip_blanks(text);
  // Taken whole here because read_plain would treat the quote as the start of a string.
  if (text.size() > 2 && text[1] == '\'' && contains("bdhq", to_lower(text[0]))) {
    // A number with its radix, such as H'ff.
    return std::string(consume_while(text, [](char c) { return !is_separator(c); }));
  }
  if (flag_macro_alternate && consume(text, '%')) return read_evaluated(text);
  return opens_string(text) ? read_delimited(text) : read_plain(text);
}

// Works on its own copy of the view, so the caller's position stays. `a=1` qualifies; `a b=1` does
// not, as the blank stops the scan before the sign.
bool is_keyword_argument(std::string_view text) {
  if (flag_macro_alternate) return false;
  consume_while(text,
                [](char c) { return c != '=' && !is_separator(c) && !(flag_mri && c == '\''); });
  return text.starts_with('=');
}

const char *macro_expand_body(std::string_view body, macro_expansion expansion, std::string &out) {
  return body_expander(body, std::move(expansion), out).expand();
}
