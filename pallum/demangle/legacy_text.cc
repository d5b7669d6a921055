// The small things that the older schemes are written with: operators, counts and qualifiers.

#include "pallum/demangle/legacy.h"

#include <algorithm>
#include <climits>

namespace {

// Both directions search this table from the top, so where a spelling occurs twice under the same
// flag the earlier row decides. With DMO_ANSI "*=" gives "amu" and not "aml", and "->" gives "pt"
// and not "rf". Put a new synonym below the row that should win. Word operators carry a leading
// space so that "operator" can be joined straight to them.
constexpr legacy_operator operators[] = {
    {"nw", " new", true},
    {"dl", " delete", true},
    {"new", " new", false},
    {"delete", " delete", false},
    {"vn", " new []", true},
    {"vd", " delete []", true},
    {"as", "=", true},
    {"ne", "!=", true},
    {"eq", "==", true},
    {"ge", ">=", true},
    {"gt", ">", true},
    {"le", "<=", true},
    {"lt", "<", true},
    {"plus", "+", false},
    {"pl", "+", true},
    {"apl", "+=", true},
    {"minus", "-", false},
    {"mi", "-", true},
    {"ami", "-=", true},
    {"mult", "*", false},
    {"ml", "*", true},
    {"amu", "*=", true},
    {"aml", "*=", true},
    {"convert", "+", false},
    {"negate", "-", false},
    {"trunc_mod", "%", false},
    {"md", "%", true},
    {"amd", "%=", true},
    {"trunc_div", "/", false},
    {"dv", "/", true},
    {"adv", "/=", true},
    {"truth_andif", "&&", false},
    {"aa", "&&", true},
    {"truth_orif", "||", false},
    {"oo", "||", true},
    {"truth_not", "!", false},
    {"nt", "!", true},
    {"postincrement", "++", false},
    {"pp", "++", true},
    {"postdecrement", "--", false},
    {"mm", "--", true},
    {"bit_ior", "|", false},
    {"or", "|", true},
    {"aor", "|=", true},
    {"bit_xor", "^", false},
    {"er", "^", true},
    {"aer", "^=", true},
    {"bit_and", "&", false},
    {"ad", "&", true},
    {"aad", "&=", true},
    {"bit_not", "~", false},
    {"co", "~", true},
    {"call", "()", false},
    {"cl", "()", true},
    {"alshift", "<<", false},
    {"ls", "<<", true},
    {"als", "<<=", true},
    {"arshift", ">>", false},
    {"rs", ">>", true},
    {"ars", ">>=", true},
    {"component", "->", false},
    {"pt", "->", true},
    {"rf", "->", true},
    {"indirect", "*", false},
    {"method_call", "->()", false},
    {"addr", "&", false},
    {"array", "[]", false},
    {"vc", "[]", true},
    {"compound", ", ", false},
    {"cm", ", ", true},
    {"cond", "?:", false},
    {"cn", "?:", true},
    {"max", ">?", false},
    {"mx", ">?", true},
    {"min", "<?", false},
    {"mn", "<?", true},
    {"nop", "", false},
    {"rm", "->*", true},
    {"sz", "sizeof ", true},
};

char chosen_marker = '$';

// Takes the first row with this code, whatever its ansi flag, and adds the suffix after the
// spelling. An unknown code gives nothing.
std::optional<std::string> spelled_operator(std::string_view code, std::string_view suffix = "") {
  auto row = std::ranges::find(operators, code, &legacy_operator::code);
  if (row == std::end(operators)) return std::nullopt;
  return concat("operator", row->spelling, suffix);
}

// Takes the word and the marker after it together or leaves the text as it was, so a caller can go
// on to try another prefix on the same text.
bool consume_marked(std::string_view &text, std::string_view word) {
  if (!text.starts_with(word) || !is_cplus_marker(char_at(text, word.size()))) return false;
  text.remove_prefix(word.size() + 1);
  return true;
}

}  // namespace

const std::span<const legacy_operator> optable = operators;

void set_cplus_marker_for_demangling(char marker) { chosen_marker = marker; }

// The chosen marker adds to '.' and '$' and does not replace them. A null character is refused
// first, so it does not count even if it was set as the marker.
bool is_cplus_marker(char c) { return c != '\0' && (c == chosen_marker || c == '.' || c == '$'); }

const char *cplus_mangle_opname(std::string_view spelling, int options) {
  // The flag has to agree as well as the spelling: "+" gives "pl" with DMO_ANSI and "plus" without
  // it, while "+=" has no row without it and gives null. The codes come from string literals, so
  // the pointer returned stays valid and is terminated.
  for (const legacy_operator &row : operators)
    if (row.spelling == spelling && row.ansi == ((options & DMO_ANSI) != 0)) return row.code.data();
  return nullptr;
}

std::optional<std::string> cplus_demangle_opname(std::string_view opname, int options) {
  return legacy_demangler::demangle_operator(opname, options);
}

std::optional<std::string> legacy_demangler::demangle_operator(std::string_view opname,
                                                               int options) {
  budget funds;
  return legacy_demangler(options, funds).operator_name(opname);
}

std::optional<std::string> legacy_demangler::operator_name(std::string_view name) {
  // The conversion forms must be tried before the plain "__" below. "__opi" reads the type "i" and
  // gives "operator int"; had "__" been taken first, the remaining "opi" would fit neither length
  // rule and be refused.
  if (consume(name, "__op") || consume_marked(name, "type")) {
    std::string conversion = "operator ";
    if (type(name, conversion) == type_kind::none) return std::nullopt;
    return conversion;
  }
  // "op$assign_plus" looks up "plus" and adds "=", giving "operator+=". The assigning forms of the
  // long names therefore need no rows of their own.
  if (consume_marked(name, "op"))
    return consume(name, "assign_") ? spelled_operator(name, "=") : spelled_operator(name);
  // What follows "__" must be a two-letter code, or three letters beginning with 'a' for an
  // assignment: "__pl" is "operator+" and "__apl" is "operator+=".
  if (consume(name, "__") && (name.size() == 2 || (name.size() == 3 && name[0] == 'a')))
    return spelled_operator(name);
  return std::nullopt;
}

bool legacy_demangler::spend(size_t characters) {
  // The extra 1 makes even an empty step cost something, so a loop that spends on each round must
  // end. With 5 left, spend(3) leaves 1 and succeeds, and a second spend(3) leaves -3 and fails.
  // Too much depth uses up the budget as well, so later calls fail too.
  budget_->left -= static_cast<int64_t>(characters) + 1;
  if (budget_->depth > budget::depth_limit) budget_->left = -1;
  return budget_->left >= 0;
}

bool legacy_demangler::append(std::string &out, std::string_view text) {
  if (!spend(text.size())) return false;
  out += text;
  return true;
}

// The digits are taken from the text even if their value is above INT_MAX and refused. A caller
// that may want to read them differently must pass a copy, as short_count() does.
std::optional<int> legacy_demangler::count(cursor &text) {
  std::string_view digits = consume_while(text, is_digit);
  std::optional<uint64_t> value = consume_number(digits);
  if (!value || *value > INT_MAX) return std::nullopt;
  return static_cast<int>(*value);
}

std::optional<int> legacy_demangler::count_with_underscores(cursor &text) {
  if (consume(text, '_')) {
    std::optional<int> value = count(text);
    return consume(text, '_') ? value : std::nullopt;
  }
  // Without underscores just one digit is read, from a one-character copy: "12" gives 1 and leaves
  // "2", whereas "_12_" gives 12.
  cursor digit = text.substr(0, 1);
  std::optional<int> value = count(digit);
  if (value) text.remove_prefix(1);
  return value;
}

/// More than one digit counts only when an underscore ends them.
std::optional<int> legacy_demangler::short_count(cursor &text) {
  if (!is_digit(char_at(text, 0))) return std::nullopt;
  // The long reading is tried on a copy and adopted only if '_' follows: "12_3" gives 12 and
  // leaves "3", but "12" falls back to 1 and leaves "2".
  cursor rest = text;
  std::optional<int> whole = count(rest);
  if (!is_digit(char_at(text, 1)) || !consume(rest, '_')) return count_with_underscores(text);
  text = rest;
  return whole;
}

std::optional<std::string_view> legacy_demangler::counted_text(cursor &text) {
  std::optional<int> length = count(text);
  if (!length || static_cast<size_t>(*length) > text.size()) return std::nullopt;
  std::string_view counted = text.substr(0, *length);
  text.remove_prefix(*length);
  return counted;
}

std::string_view legacy_demangler::plain_class_name(std::string_view name) {
  std::string_view rest = name;
  // The same marker must stand on both sides of the 'N', so "_GLOBAL_$N$x" is anonymous and
  // "_GLOBAL_$N.x" is not. Whatever comes after is ignored.
  bool anonymous = consume(rest, "_GLOBAL_") && is_cplus_marker(char_at(rest, 0)) &&
                   char_at(rest, 1) == 'N' && char_at(rest, 2) == rest[0];
  return anonymous ? "{anonymous}" : name;
}

/// The qualifier's bit, or 0.
int legacy_demangler::consume_qualifier(cursor &text) {
  return consume(text, 'C') ? 1 : consume(text, 'V') ? 2 : consume(text, 'u') ? 4 : 0;
}

const char *legacy_demangler::qualifier_text(int qualifiers) {
  // Indexed by the sum of the bits from consume_qualifier(): 1 + 4 picks "const __restrict". The
  // index is not checked, so it must lie between 0 and 7.
  static constexpr const char *texts[] = {"",
                                          "const",
                                          "volatile",
                                          "const volatile",
                                          "__restrict",
                                          "const __restrict",
                                          "volatile __restrict",
                                          "const volatile __restrict"};
  return texts[qualifiers];
}
