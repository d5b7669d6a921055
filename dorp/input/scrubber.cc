/*
 * Rewrites raw source text into a compact form for the statement reader: comments are dropped,
 * runs of blanks are cut to one or none, and character constants become decimal numbers.
 * scrub_lines works through rest_ and appends to `out`; at the start of a line it tries
 * copy_plain_line, and otherwise scrub_next picks a method by the class of the next character. The
 * methods depend on one another through place_, which tells how far into the statement the text
 * has come, and directive_, which is set from the statement's first word.
 */
#include "dorp/input/scrubber.h"

#include <algorithm>
#include <array>

#include "dorp/diagnostics.h"
#include "dorp/input/block_scan.h"
#include "dorp/target.h"
#include "pallum/text.h"

namespace {

// The order counts: ends_word takes everything after `symbol` as the end of a word, and a zeroed
// table means `ordinary`.
enum class character_class : uint8_t {
  ordinary,
  symbol,
  white_space,
  newline,
  line_separator,
  colon,
  string_quote,
  character_quote,
  comment,
  slash,
};

constexpr std::array<character_class, 256> character_classes = [] {
  using enum character_class;
  std::array<character_class, 256> classes{};
  for (int c = 0; c < 256; ++c) {
    if (is_identifier_char(c) || c == '$' || c == '.' || c >= 128) classes[c] = symbol;
  }
  // Later lines overwrite earlier ones, so the target's separator and comment characters win over
  // the symbol class, and the slash over both.
  classes[' '] = classes['\t'] = classes['\r'] = white_space;
  classes['\n'] = newline;
  classes[line_separator_char] = line_separator;
  classes[':'] = colon;
  classes['"'] = string_quote;
  classes['\''] = character_quote;
  classes[comment_char] = comment;
  classes['/'] = slash;
  return classes;
}();

character_class class_of(char c) { return character_classes[static_cast<unsigned char>(c)]; }

constexpr bool ends_word(character_class c) { return c > character_class::symbol; }

/// A test of many characters at once that holds for every one that ends a word, and for few
/// others: the control characters, the blank, '!', '"' and '#', then the quote and the slash,
/// which differ only in one bit, and the colon and the semicolon, which differ in another.
constexpr auto may_end_word = [](auto c) {
  // Setting bit 0x08 turns 0x27 into 0x2f and leaves 0x2f as it is; clearing bit 0x01 does the
  // same for 0x3b and 0x3a. The operators are bitwise because `c` may also stand for a block of
  // characters.
  return (c <= '#') | ((c | ('/' ^ '\'')) == '/') | ((c & ~(':' ^ ';')) == ':');
};

// A target whose comment or separator character escapes the quick test fails to compile here; its
// character would otherwise be copied as part of a word. A false alarm costs just time, as
// class_of decides afterwards.
static_assert([] {
  for (int c = 0; c < 256; ++c) {
    if (ends_word(character_classes[c]) && !may_end_word(static_cast<unsigned char>(c)))
      return false;
  }
  return true;
}());

void skip_white_space(std::string_view &text) {
  consume_while(text, [](char c) { return class_of(c) == character_class::white_space; });
}

}  // namespace

// Returns between lines once `out` has reached `wanted`, so `out` may grow beyond it; otherwise it
// goes on until the text runs out.
void scrubber::scrub_lines(std::string &out, size_t wanted) {
  while (!rest_.empty()) {
    if (rest_.front() != '\n') {
      const plain_line copied = place_ == place::line_start ? copy_plain_line(out) : plain_line::no;
      if (copied == plain_line::no) scrub_next(out);
      if (copied == plain_line::whole && out.size() >= wanted) return;
      continue;
    }
    take();
    end_line(out);
    if (out.size() >= wanted) return;
  }
}

char scrubber::take() {
  const char c = rest_.front();
  rest_.remove_prefix(1);
  return c;
}

/// Most lines are blanks, a mnemonic and perhaps blanks and operands without blanks in them. Such
/// a line is copied in one go, up to its newline, to the text that the character-by-character
/// path would give. Any other line is left alone.
scrubber::plain_line scrubber::copy_plain_line(std::string &out) {
  const char *at = rest_.data();
  const char *const end = at + rest_.size();
  const auto skip = [&](auto wanted) {
    const char *const from = at;
    while (at != end && wanted(class_of(*at))) ++at;
    return std::string_view(from, at - from);
  };
  const auto is_blank = [](character_class c) { return c == character_class::white_space; };
  const auto skip_word = [&] {
    const char *const from = at;
    at = skip_blocks_without(at, end, may_end_word);
    while (at != end && !ends_word(class_of(*at))) ++at;
    return std::string_view(from, at - from);
  };

  if (skip(is_blank).empty()) return plain_line::no;
  const std::string_view mnemonic = skip_word();
  if (mnemonic.empty()) return plain_line::no;
  std::string_view operands;
  bool blank_after_operands = false;
  if (!skip(is_blank).empty()) {
    operands = skip_word();
    if (operands.empty()) return plain_line::no;
    blank_after_operands = !skip(is_blank).empty();
  }
  // Up to here just `at` has moved, so giving up leaves rest_ and `out` as they were.
  if (at == end || *at != '\n') return plain_line::no;

  const char *const mnemonic_end = mnemonic.data() + mnemonic.size();
  const char *const words_end = operands.empty() ? mnemonic_end : operands.data() + operands.size();
  if (words_end == at && (operands.empty() || operands.data() == mnemonic_end + 1)) {
    // Copied whole, from the blank before the mnemonic to the newline; only its blanks change.
    const size_t start = out.size();
    // The blank before the mnemonic exists, because skip found at least one. For `\tadd\tr1,r2`
    // the blanks are set at start and start + 4, giving ` add r1,r2`.
    out.append(mnemonic.data() - 1, at + 1 - (mnemonic.data() - 1));
    out[start] = ' ';
    if (!operands.empty()) out[start + 1 + mnemonic.size()] = ' ';
    rest_.remove_prefix(at + 1 - rest_.data());
    finish_line(out);
    return plain_line::whole;
  }

  out += ' ';
  if (operands.empty()) {
    out += mnemonic;
    place_ = place::first_word;
  } else {
    // Mostly one blank parts the two words, and they are copied together with it.
    const char *const after_mnemonic = mnemonic.data() + mnemonic.size();
    if (operands.data() == after_mnemonic + 1) {
      const size_t blank = out.size() + mnemonic.size();
      out.append(mnemonic.data(), operands.data() + operands.size() - mnemonic.data());
      out[blank] = ' ';
    } else {
      out += mnemonic;
      out += ' ';
      out += operands;
    }
    // The state must match what copy_word and scrub_white_space would have left, including a blank
    // held back after a symbol.
    const bool ends_in_symbol = class_of(operands.back()) == character_class::symbol;
    place_ = !ends_in_symbol        ? place::operands
             : blank_after_operands ? place::operand_symbol_blank
                                    : place::operand_symbol;
  }
  rest_.remove_prefix(at - rest_.data());
  return plain_line::words;
}

// Needs text that does not start with a newline: the default case would find an empty word there,
// and copy_word may look at the word's last character.
void scrubber::scrub_next(std::string &out) {
  switch (class_of(rest_.front())) {
  case character_class::white_space: return scrub_white_space(out);
  case character_class::line_separator:
    out += take();
    place_ = place::line_start;
    directive_ = directive::other;
    return;
  case character_class::colon: return scrub_colon(out);
  case character_class::string_quote:
    separate_from_symbol(out);
    if (after_operand_symbol()) place_ = place::operands;
    return copy_string(out);
  case character_class::character_quote: return scrub_character_constant(out);
  case character_class::comment: return scrub_comment(out);
  case character_class::slash: return scrub_slash(out);
  default: return copy_word(out);
  }
}

/// Copies a run of symbol characters and ordinary ones.
void scrubber::copy_word(std::string &out) {
  // A backslash starts a macro parameter, which will be replaced by a word.
  const char first = rest_.front();
  if (class_of(first) == character_class::symbol || first == '\\') separate_from_symbol(out);

  const char *const from = rest_.data();
  const char *const end = from + rest_.size();
  const char *at = skip_blocks_without(from, end, may_end_word);
  while (at != end && !ends_word(class_of(*at))) ++at;
  const std::string_view word(from, at - from);
  rest_.remove_prefix(word.size());
  out += word;
  // A colon sets the place back to before_word, so in `foo: .float 1` the directive still counts
  // as a first word.
  if (place_ <= place::first_word) {
    place_ = place::first_word;
    note_first_word(word);
  } else {
    const bool ends_in_symbol = class_of(word.back()) == character_class::symbol;
    place_ = ends_in_symbol ? place::operand_symbol : place::operands;
  }
}

// Among operands a blank after a symbol is held back until the next token shows whether it
// matters: `a b` keeps it, while `a + b` becomes `a+b`.
void scrubber::scrub_white_space(std::string &out) {
  skip_white_space(rest_);
  if (rest_.empty()) return;
  if (place_ == place::line_start) {
    out += ' ';
    place_ = place::before_word;
    return;
  }

  const character_class next = class_of(rest_.front());
  // The slash may open a comment, which itself counts as white space; scrub_slash calls this
  // method again behind it, so the blank is written once.
  if (next == character_class::comment || next == character_class::slash ||
      next == character_class::line_separator) {
    return;
  }
  // `foo :` loses its blank, so that the reader finds the colon right after the name. Behind a
  // floating directive the blank stays and the colon is scrubbed as part of the operands.
  if (place_ == place::first_word &&
      (next != character_class::colon || directive_ == directive::floating)) {
    out += ' ';
    place_ = place::operands;
  } else if (place_ == place::operand_symbol) {
    place_ = place::operand_symbol_blank;
  }
}

void scrubber::scrub_slash(std::string &out) {
  if (!consume(rest_, "/*")) {
    out += take();
    if (after_operand_symbol()) place_ = place::operands;
    return;
  }
  // Without an end mark the comment is all the remaining text. Its newlines are counted instead of
  // copied.
  const std::string_view comment = rest_.substr(0, rest_.find("*/"));
  swallowed_newlines_ += std::ranges::count(comment, '\n');
  rest_.remove_prefix(comment.size());
  if (!consume(rest_, "*/")) as_warn(_("end of file in multiline comment"));
  scrub_white_space(out);
}

void scrubber::scrub_colon(std::string &out) {
  out += take();
  place_ = place_ <= place::first_word ? place::before_word : place::operands;
}

void scrubber::scrub_comment(std::string &out) {
  const char after = char_at(rest_, 1);
  // Where `#` is the comment character, it starts a word in `.section x,#alloc`. Blanks after the
  // comma are not written, so `out` still ends in the comma for `x, #alloc`.
  if (directive_ == directive::hash_words && place_ == place::operands && out.ends_with(',') &&
      (is_identifier_char(after) || after == '.')) {
    out += take();
    return;
  }
  take();
  skip_white_space(rest_);
  if (place_ == place::line_start && is_digit(char_at(rest_, 0))) return scrub_line_marker(out);

  skip_rest_of_line();
  // The newline after a comment is left for scrub_lines to end the line with; at the end of the
  // file there may be none, so the line is ended here.
  if (rest_.empty()) {
    as_warn(_("end of file in comment; newline inserted"));
    end_line(out);
  }
}

// `# 12 "a.c"` becomes a .linefile directive followed by `12"a.c"`. A blank before the mark makes
// it an ordinary comment, as place_ has then left line_start.
void scrubber::scrub_line_marker(std::string &out) {
  out += "\t.linefile ";
  out += consume_while(rest_, is_digit);
  skip_white_space(rest_);
  place_ = place::operands;
  if (rest_.starts_with('"')) {
    copy_string(out);
  } else {
    skip_rest_of_line();
  }
}

void scrubber::scrub_character_constant(std::string &out) {
  separate_from_symbol(out);
  take();
  // The cast keeps bytes above 127 positive: 0xe9 becomes 233, not -23. The closing quote is
  // optional, so `'a'` and `'a` both give 97.
  const std::string number = std::to_string(static_cast<unsigned char>(take_quoted_character()));
  consume(rest_, '\'');
  out += number;
  if (number.size() > 1 && place_ == place::operand_symbol) place_ = place::operands;
}

char scrubber::take_quoted_character() {
  if (rest_.empty()) {
    as_warn(_("end of file after a one-character quote; \\0 inserted"));
    return '\0';
  }
  if (!consume(rest_, '\\')) return take();
  if (rest_.empty()) {
    as_warn(_("end of file in escape character"));
    return '\\';
  }
  switch (const char escape = take()) {
  case 'b': return '\b';
  case 'f': return '\f';
  case 'n': return '\n';
  case 'r': return '\r';
  case 't': return '\t';
  // Other characters stand for themselves, so `'\''` gives 39.
  default: return escape;
  }
}

void scrubber::copy_string(std::string &out) {
  out += take();
  for (;;) {
    out += consume_while(rest_, [](char c) { return c != '"' && c != '\\'; });
    if (rest_.empty()) break;
    const char c = take();
    out += c;
    if (c == '"') return;
    if (rest_.empty()) {
      // Doubles a last backslash, which would otherwise escape the closing quote added below.
      out += '\\';
    } else if (consume(rest_, '\n')) {
      out += "\\n";
      ++swallowed_newlines_;
    } else {
      out += take();
    }
  }
  as_warn(_("end of file in string; '%c' inserted"), '"');
  out += '"';
  end_line(out);
}

/// Puts back the blank after a symbol, because what comes next would otherwise run into it.
void scrubber::separate_from_symbol(std::string &out) {
  if (place_ != place::operand_symbol_blank) return;
  out += ' ';
  place_ = place::operands;
}

void scrubber::skip_rest_of_line() {
  // On a last line without a newline, find gives npos, and the minimum cuts that to what is left.
  rest_.remove_prefix(std::min(rest_.find('\n'), rest_.size()));
}

void scrubber::end_line(std::string &out) {
  out += '\n';
  finish_line(out);
}

bool scrubber::after_operand_symbol() const { return place_ >= place::operand_symbol; }

void scrubber::note_first_word(std::string_view word) {
  static constexpr std::pair<std::string_view, directive> directives[] = {
      {".float", directive::floating},          {".single", directive::floating},
      {".double", directive::floating},         {".dc.s", directive::floating},
      {".dc.d", directive::floating},           {".dc.x", directive::floating},
      {".section", directive::hash_words},      {".pushsection", directive::hash_words},
      {".type", directive::hash_words},         {".vtable_inherit", directive::hash_words},
      {".vtable_entry", directive::hash_words},
  };
  // Most first words are turned away by their length or the letter after the dot.
  struct outline {
    size_t shortest = SIZE_MAX, longest = 0;
    uint32_t letters = 0;  ///< a bit for each letter that follows a dot, from 'a'
  };
  static constexpr outline known = [] {
    outline found;
    for (const auto &[name, kind] : directives) {
      found.shortest = std::min(found.shortest, name.size());
      found.longest = std::max(found.longest, name.size());
      // Needs each name in the table to start with a dot and a lower-case letter, or the shift
      // misses the 26 bits.
      found.letters |= uint32_t{1} << (name[1] - 'a');
    }
    return found;
  }();
  directive_ = directive::other;
  // The names are 5 to 15 characters long, so `mov` is turned away here, and word[1] is there to
  // be read below. `.align` fails the letter test, as no name has an `a` after its dot; `.text`
  // passes both and then matches nothing.
  if (word.size() < known.shortest || word.size() > known.longest || word[0] != '.') return;
  const char letter = to_lower(static_cast<unsigned char>(word[1]));
  if (letter < 'a' || letter > 'z' || !(known.letters >> (letter - 'a') & 1)) return;
  for (const auto &[name, kind] : directives) {
    if (equal_ignoring_case(word, name)) directive_ = kind;
  }
}
