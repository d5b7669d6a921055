#include "pallum/demangle/demangle.h"

#include "pallum/text.h"

namespace {

constexpr std::pair<std::string_view, std::string_view> ada_operators[] = {
    {"Oabs", "abs"},  {"Oand", "and"},    {"Omod", "mod"},  {"Onot", "not"},  {"Oor", "or"},
    {"Orem", "rem"},  {"Oxor", "xor"},    {"Oeq", "="},     {"One", "/="},    {"Olt", "<"},
    {"Ole", "<="},    {"Ogt", ">"},       {"Oge", ">="},    {"Oadd", "+"},    {"Osubtract", "-"},
    {"Oconcat", "&"}, {"Omultiply", "*"}, {"Odivide", "/"}, {"Oexpon", "**"},
};

bool is_unit_char(int c) { return is_lower(c) || is_digit(c); }

/// A run of characters of one class, which single underscores may divide.
std::string_view consume_word(std::string_view &text, bool (*in_class)(int)) {
  size_t length = 0;
  while (in_class(char_at(text, length)) ||
         (char_at(text, length) == '_' && in_class(char_at(text, length + 1))))
    ++length;
  std::string_view word = text.substr(0, length);
  text.remove_prefix(length);
  return word;
}

bool decode_unit(std::string_view &text, std::string &out) {
  if (is_lower(char_at(text, 0))) {
    out += consume_word(text, is_unit_char);
    return true;
  }
  for (auto [code, symbol] : ada_operators) {
    if (!consume(text, code)) continue;
    out += concat("\"", symbol, "\"");
    return true;
  }
  return false;
}

/// Whether the text is nothing but marks that the compiler adds after a complete name.
bool is_closing_suffix(std::string_view text) {
  if (text == "TKB" || text == "P" || text == "N") return true;
  if (consume(text, "_B") || consume(text, "_E")) {
    consume_while(text, is_digit);
    return text == "s";
  }
  if (consume(text, 'X')) consume_while(text, [](char c) { return c == 'b' || c == 'n'; });
  if (is_digit(char_at(text, 1)) && consume(text, '.')) consume_while(text, is_digit);
  return text.empty();
}

std::optional<std::string> decode(std::string_view text) {
  if (!is_lower(char_at(text, 0))) return std::nullopt;
  for (std::string out; decode_unit(text, out); out += '.') {
    if (text.starts_with("___elabb")) return out + "'Elab_Body";
    if (text.starts_with("___elabs")) return out + "'Elab_Spec";
    bool overloaded = is_digit(char_at(text, 2)) && consume(text, "__");
    if (overloaded) consume_word(text, is_digit);
    if (is_closing_suffix(text)) return out;
    if (!consume(text, "TK__") && (overloaded || !consume(text, "__"))) break;
  }
  return std::nullopt;
}

}  // namespace

std::string ada_demangle(std::string_view mangled) {
  consume(mangled, "_ada_");
  if (std::optional<std::string> decoded = decode(mangled)) return *decoded;
  return mangled.starts_with('<') ? std::string(mangled) : concat("<", mangled, ">");
}
