// The %{...} groups of specs, which copy switches ("%{O*&g*}") or choose among bodies
// ("%{c|S:this;!E:that;:otherwise}").

#include "yrc/interpreter.h"

#include <algorithm>

namespace {

/// One test, with the character that follows it.
struct member {
  enum { on_switch, on_suffix, on_language } subject = on_switch;
  bool negated = false;
  switch_pattern pattern;
  char connector = '\0';

  bool is_plain() const { return subject == on_switch && !negated; }
};

// From "!.c|" it reads a negated suffix test for "c" with the connector '|'. The connector is
// consumed too, so after a ':' the text begins with the body.
member consume_member(std::string_view &text) {
  member read;
  consume_while(text, is_blank);
  read.negated = consume(text, '!');
  consume_while(text, is_blank);
  read.subject = consume(text, '.')   ? member::on_suffix
                 : consume(text, ',') ? member::on_language
                                      : member::on_switch;
  read.pattern = consume_switch_pattern(text);
  consume_while(text, is_blank);
  read.connector = char_at(text, 0);
  consume(text, read.connector);
  return read;
}

// For "foo.c" the stem is "foo", and the rest, ".c", is compared with the pattern after a dot. A
// language is compared with the compiler's key without its first character. With no current input
// or compiler the test fails, so its negation holds.
bool holds(driver &run, const member &test) {
  bool found;
  if (test.subject == member::on_switch)
    found = run.switches.any_live(test.pattern);
  else if (test.subject == member::on_suffix)
    found = run.input &&
            input_basename(run).substr(input_stem(run).size()) == concat(".", test.pattern.text);
  else
    found = run.input_file_compiler && run.input_file_compiler->key.substr(1) == test.pattern.text;
  return found != test.negated;
}

struct body_text {
  std::string_view text;
  bool substitutes = false;  ///< It has a "%*" of its own.
};

/// Leaves the ';' or '}' that ends the body.
std::optional<body_text> consume_body(std::string_view &text) {
  body_text body;
  // Counts nested braces, so that a ';' or '}' of an inner group does not end this body, and a
  // "%*" inside one is left to that group.
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (depth == 0 && (text[i] == '}' || text[i] == ';')) {
      // Drops trailing blanks. If there is nothing else, the search gives npos, and adding 1 wraps
      // it to 0, an empty body.
      body.text = text.substr(0, text.substr(0, i).find_last_not_of(" \t") + 1);
      text.remove_prefix(i);
      return body;
    }
    depth += (text[i] == '{') - (text[i] == '}');
    body.substitutes |= depth == 0 && text.substr(i).starts_with("%*");
  }
  return std::nullopt;
}

}  // namespace

bool spec_interpreter::group(std::string_view &rest) {
  const std::string_view whole = rest;
  member current = consume_member(rest);
  auto expect = [&](bool well_formed) {
    if (!well_formed)
      fatal(_("braced spec '%.*s' is invalid at '%c'"), PRINTF_VIEW(whole), current.connector);
  };

  // The connector after the first member tells the two forms apart: '&' or '}' copies switches,
  // anything else must begin a choice.
  if (current.connector == '&' || current.connector == '}') {
    std::vector<size_t> chosen;
    for (;; current = consume_member(rest)) {
      expect(contains("&}", current.connector) && current.is_plain() &&
             !current.pattern.text.empty());
      std::ranges::copy(run_.switches.find_live(current.pattern), std::back_inserter(chosen));
      if (current.connector == '}') break;
    }
    // Indexes are sorted to restore the order of the switch table, and one that two patterns match
    // is given once. With "-g -O2", "%{O*&g*}" finds 1 and then 0, and gives -g before -O2.
    std::ranges::sort(chosen);
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    for (size_t index : chosen) give_switch(index, true);
    return true;
  }

  for (bool first_choice = true, any_taken = false;;
       first_choice = false, current = consume_member(rest)) {
    std::optional<switch_pattern> matched;
    bool all_starred = true, is_otherwise = false;
    for (;; current = consume_member(rest)) {
      expect(contains("|:", current.connector) &&
             (current.subject == member::on_switch || !current.pattern.starred));
      is_otherwise = current.pattern.text.empty();
      expect(!is_otherwise || (!first_choice && !matched && current.connector == ':' &&
                               current.is_plain() && !current.pattern.starred));
      all_starred &= current.pattern.starred;
      // The first choice that holds wins, and within it the first alternative that holds. Later
      // ones are still read, to check their form and to find the end of the group.
      if (!any_taken && !matched && (is_otherwise || holds(run_, current)))
        matched = current.pattern;
      if (current.connector == ':') break;
    }
    any_taken |= matched.has_value();
    if (!group_body(rest, matched, all_starred)) return false;
    if (consume(rest, '}')) return true;
    // A body ends at '}' or ';', so this must be ';'. It is stored as the connector so that the
    // message below shows it if another choice follows the otherwise.
    consume(rest, current.connector = ';');
    expect(!is_otherwise);
  }
}

bool spec_interpreter::group_body(std::string_view &rest, std::optional<switch_pattern> matched,
                                  bool all_starred) {
  const std::string_view start = rest;
  std::optional<body_text> body = consume_body(rest);
  if (!body || (body->substitutes && !all_starred))
    fatal(_("braced spec body '%.*s' is invalid"), PRINTF_VIEW(start));
  // The body has already been passed over in rest, so a choice not taken produces nothing and
  // still counts as success.
  if (!matched) return true;
  if (!body->substitutes) return interpret(body->text);

  // Interprets the body once for each live switch. For "%{D*:-U%*}" with -DX and -DY, the pattern
  // text "D" is cut off, and "%*" stands for "X" and then "Y". Only switches of the alternative
  // that matched are used.
  for (size_t index : run_.switches.find_live(*matched)) {
    if (!interpret(body->text, run_.switches.entries[index].text.substr(matched->text.size())))
      return false;
    give_switch(index, false);
    // A suffix set by the body applies to its own switch and must not carry over to the next.
    suffix_subst_.reset();
  }
  return true;
}

void spec_interpreter::give_switch(size_t index, bool with_name) {
  switch_entry &given = run_.switches.entries[index];
  if (given.removed) return;
  if (with_name) append("-" + given.text);
  if (given.argument) {
    separate_words();
    // With the substitute suffix ".o", the argument "dir/a.c" is given as "dir/a.o".
    append(suffix_subst_ ? concat(without_extension(*given.argument), *suffix_subst_)
                         : *given.argument);
    word_started_ = true;  // even if it is empty
  }
  separate_words();
  given.validated = true;
}
