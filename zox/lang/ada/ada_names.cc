// Between the names users type and the names the Ada compiler writes: scopes joined by "__"
// instead of ".", operators by an "O" word instead of their quoted symbol.

#include <cctype>
#include <cstdio>
#include <optional>

#include "zox/base/errors.h"
#include "zox/lang/ada/ada_lang.h"

namespace {

struct operator_name {
  const char *encoded;
  const char *decoded;
  exp_opcode op;
};

/// Binary and unary "+" and "-" share their names; a search stops at the first match.
constexpr operator_name operator_names[] = {
    {"Oadd", "\"+\"", BINOP_ADD},          {"Osubtract", "\"-\"", BINOP_SUB},
    {"Omultiply", "\"*\"", BINOP_MUL},     {"Odivide", "\"/\"", BINOP_DIV},
    {"Omod", "\"mod\"", BINOP_MOD},        {"Orem", "\"rem\"", BINOP_REM},
    {"Oexpon", "\"**\"", BINOP_EXP},       {"Olt", "\"<\"", BINOP_LESS},
    {"Ole", "\"<=\"", BINOP_LEQ},          {"Ogt", "\">\"", BINOP_GTR},
    {"Oge", "\">=\"", BINOP_GEQ},          {"Oeq", "\"=\"", BINOP_EQUAL},
    {"One", "\"/=\"", BINOP_NOTEQUAL},     {"Oand", "\"and\"", BINOP_BITWISE_AND},
    {"Oor", "\"or\"", BINOP_BITWISE_IOR},  {"Oxor", "\"xor\"", BINOP_BITWISE_XOR},
    {"Oconcat", "\"&\"", BINOP_CONCAT},    {"Oabs", "\"abs\"", UNOP_ABS},
    {"Onot", "\"not\"", UNOP_LOGICAL_NOT}, {"Oadd", "\"+\"", UNOP_PLUS},
    {"Osubtract", "\"-\"", UNOP_NEG},
};

}  // namespace

std::string ada_encode(std::string_view name) {
  std::string encoded;
  encoded.reserve(2 * name.size() + 10);
  for (size_t at = 0; at < name.size(); ++at) {
    char c = name[at];
    if (c == '.') {
      encoded += "__";
    } else if (c == '"') {
      std::string_view rest = name.substr(at);
      for (const operator_name &row : operator_names)
        if (rest.starts_with(row.decoded)) return encoded + row.encoded;
      error(_("invalid Ada operator name: %s"), std::string(rest).c_str());
    } else {
      encoded += c;
    }
  }
  return encoded;
}

std::string ada_enum_name(std::string_view name) {
  if (size_t dot = name.rfind('.'); dot != std::string_view::npos) {
    name.remove_prefix(dot + 1);
  } else {
    // "__" then a digit starts an overloading suffix, which stays.
    for (size_t scope = name.find("__"); scope != std::string_view::npos; scope = name.find("__")) {
      if (scope + 2 < name.size() && std::isdigit(static_cast<unsigned char>(name[scope + 2])))
        break;
      name.remove_prefix(scope + 2);
    }
  }
  if (name.size() > 2 && name[0] == 'Q' && (name[1] == 'U' || name[1] == 'W')) {
    unsigned code = 0;
    std::string digits(name.substr(2));
    if (std::sscanf(digits.c_str(), "%x", &code) != 1) return std::string(name);
    char text[16];
    if (code >= 0x20 && code < 0x7f) {
      std::snprintf(text, sizeof text, "'%c'", static_cast<char>(code));
    } else {
      std::snprintf(text, sizeof text, name[1] == 'U' ? "[\"%02x\"]" : "[\"%04x\"]", code);
    }
    return text;
  }
  size_t cut = name.find("__");
  if (cut == std::string_view::npos) cut = name.find('$');
  return std::string(name.substr(0, cut));
}

namespace {

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)); }

bool all_digits(std::string_view text) {
  for (char c : text)
    if (!is_digit(c)) return false;
  return true;
}

bool all_digits_or_underscores(std::string_view text) {
  for (char c : text)
    if (!is_digit(c) && c != '_') return false;
  return true;
}

/// A "___" suffix that some encoding of the matched entity ends with.
bool is_triple_underscore_suffix(std::string_view rest) {
  if (rest == "JM" || rest == "LJM") return true;
  if (rest.size() >= 2 && rest[0] == 'X') {
    const char kind = rest[1];
    if (kind == 'F' || kind == 'D' || kind == 'B' || kind == 'U' || kind == 'P') return true;
    if (kind == 'R') return rest.size() < 3 || rest[2] != 'T';
  }
  return false;
}

}  // namespace

bool is_name_suffix(std::string_view text) {
  // An overloading number first.
  if (text.size() > 3 && text.starts_with("__") && is_digit(text[2])) {
    size_t end = 2;
    while (end < text.size() && is_digit(text[end])) ++end;
    text.remove_prefix(end);
  }
  if (!text.empty() && (text[0] == '.' || text[0] == '$') && all_digits(text.substr(1)))
    return true;
  if (text.size() > 3 && text.starts_with("___") && all_digits(text.substr(3))) return true;
  // A task entry: "_E", its number, and 'b' or 's'.
  if (text.size() > 3 && text.starts_with("_E") && is_digit(text[2]) &&
      (text.back() == 'b' || text.back() == 's') && all_digits(text.substr(2, text.size() - 3)))
    return true;
  // Body-nesting letters after "X".
  if (!text.empty() && text[0] == 'X') {
    size_t end = 1;
    while (end < text.size() && text[end] != '_') {
      if (text[end] != 'b' && text[end] != 'n') return false;
      ++end;
    }
    text.remove_prefix(end);
  }
  if (text.empty()) return true;
  if (text[0] == '_') {
    if (text.size() < 3 || text[1] != '_') return false;
    if (text[2] == '_') return is_triple_underscore_suffix(text.substr(3));
    if (is_digit(text[2])) return all_digits_or_underscores(text.substr(3));
    return false;
  }
  if (text.size() > 1 && text[0] == '$' && is_digit(text[1]))
    return all_digits_or_underscores(text.substr(2));
  return false;
}

bool ada_full_match(std::string_view linkage_name, std::string_view name) {
  if (linkage_name.starts_with(name) && is_name_suffix(linkage_name.substr(name.size())))
    return true;
  return linkage_name.starts_with("_ada_") && linkage_name.substr(5).starts_with(name) &&
         is_name_suffix(linkage_name.substr(5 + name.size()));
}

namespace {

/// A name the user can reach without angle brackets: it decodes, and to lower case only.
bool is_valid_name_for_wild_match(std::string_view linkage_name) {
  std::string decoded = ada_decode(linkage_name);
  if (decoded.starts_with('<')) return false;
  for (char c : decoded)
    if (std::isupper(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

bool wild_match(std::string_view pattern, std::string_view linkage_name) {
  for (size_t at = linkage_name.find(pattern); at != std::string_view::npos;
       at = linkage_name.find(pattern, at + 1)) {
    const bool component_start = at == 0 || linkage_name[at - 1] == '.' ||
                                 (at >= 2 && linkage_name.substr(at - 2, 2) == "__") ||
                                 (at == 5 && linkage_name.starts_with("_ada_"));
    if (!component_start || !is_name_suffix(linkage_name.substr(at + pattern.size()))) continue;
    return at == 0 || is_valid_name_for_wild_match(linkage_name);
  }
  return false;
}

size_t ada_remove_trailing_digits(std::string_view name, size_t length) {
  if (length < 2 || !is_digit(name[length - 1])) return length;
  size_t at = length - 2;
  while (at > 0 && is_digit(name[at])) --at;
  if (name[at] == '.' || name[at] == '$') return at;
  if (at >= 2 && name.substr(at - 2, 3) == "___") return at - 2;
  if (at >= 1 && name.substr(at - 1, 2) == "__") return at - 1;
  return length;
}

size_t ada_remove_po_subprogram_suffix(std::string_view name, size_t length) {
  if (length >= 2 && name[length - 1] == 'N' &&
      (is_digit(name[length - 2]) || std::islower(static_cast<unsigned char>(name[length - 2]))))
    return length - 1;
  return length;
}

size_t ada_name_prefix_len(std::string_view name) {
  size_t cut = name.find("___");
  return cut == std::string_view::npos ? name.size() : cut;
}

std::string ada_fold_name(std::string_view name) {
  // A name in apostrophes is taken as it stands; a lone apostrophe leaves nothing.
  if (name.starts_with('\''))
    return std::string(name.size() >= 2 ? name.substr(1, name.size() - 2) : "");
  std::string folded(name);
  for (char &c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

bool field_name_match(std::string_view field_name, std::string_view target) {
  if (!field_name.starts_with(target)) return false;
  std::string_view rest = field_name.substr(target.size());
  return rest.empty() || (rest.starts_with("___") && !field_name.ends_with("___XVN"));
}

const char *ada_decoded_op_name(exp_opcode op) {
  for (const operator_name &row : operator_names)
    if (row.op == op) return row.decoded;
  error(_("Could not find operator name for opcode"));
}

namespace {

bool is_lower(char c) { return std::islower(static_cast<unsigned char>(c)); }
bool is_alnum(char c) { return std::isalnum(static_cast<unsigned char>(c)); }

std::string verbatim_form(std::string_view name) {
  if (name.starts_with('<')) return std::string(name);
  return "<" + std::string(name) + ">";
}

/// The length of the name without the suffixes that decoding drops before it reads the name.
std::optional<size_t> decoded_extent(std::string_view name) {
  size_t len = ada_remove_trailing_digits(name, name.size());
  len = ada_remove_po_subprogram_suffix(name, len);
  size_t triple = name.find("___");
  if (triple != std::string_view::npos && len >= 3 && triple < len - 3) {
    if (name[triple + 3] != 'X') return std::nullopt;
    len = triple;
  }
  auto ends_with = [&](std::string_view suffix) { return name.substr(0, len).ends_with(suffix); };
  if (len > 3 && ends_with("TKB")) len -= 3;
  if (len > 2 && ends_with("TB")) len -= 2;
  if (len > 1 && ends_with("B")) len -= 1;
  // An overloading number: "__" and digits, or "$" and digits.
  if (len > 1 && is_digit(name[len - 1])) {
    size_t i = len - 2;
    while (i > 0 && (is_digit(name[i]) || (name[i] == '_' && is_digit(name[i - 1])))) --i;
    if (i > 1 && name[i] == '_' && name[i - 1] == '_')
      len = i - 1;
    else if (name[i] == '$')
      len = i;
  }
  return len;
}

}  // namespace

std::string ada_decode(std::string_view encoded) {
  std::string_view name = encoded;
  if (name.starts_with("_ada_")) name.remove_prefix(5);
  if (name.starts_with('_') || name.starts_with('<')) return verbatim_form(name);
  std::optional<size_t> extent = decoded_extent(name);
  if (!extent) return verbatim_form(name);
  const size_t len = *extent;
  std::string out;
  out.reserve(2 * len + 1);
  size_t i = 0;
  while (i < len && !std::isalpha(static_cast<unsigned char>(name[i]))) out += name[i++];
  bool at_start_name = true;
  while (i < len) {
    if (at_start_name && name[i] == 'O') {
      bool matched = false;
      for (const operator_name &row : operator_names) {
        std::string_view word = std::string_view(row.encoded).substr(1);
        if (name.substr(i + 1, word.size()) == word &&
            (i + 1 + word.size() >= len || !is_alnum(name[i + 1 + word.size()]))) {
          out += row.decoded;
          i += 1 + word.size();
          matched = true;
          break;
        }
      }
      if (matched) {
        at_start_name = false;
        continue;
      }
    }
    at_start_name = false;
    if (len >= 4 && i < len - 4 && name.substr(i, 4) == "TK__") i += 2;
    // An anonymous block's marker and number disappear.
    if (len - i > 5 && name.substr(i, 4) == "__B_" && is_digit(name[i + 4])) {
      size_t k = i + 4;
      while (k < len && is_digit(name[k])) ++k;
      if (len - k > 2 && name.substr(k, 2) == "__") i = k;
    }
    // So does an entry's suffix.
    if (len - i > 3 && name.substr(i, 2) == "_E" && is_digit(name[i + 2])) {
      size_t k = i + 2;
      while (k < len && is_digit(name[k])) ++k;
      if (k < len && (name[k] == 'b' || name[k] == 's') && (k + 1 == len || name[k + 1] == '_'))
        i = k + 1;
    }
    if (i < len && name.substr(i, 3) == "N__") {
      size_t k = i;
      while (k > 0 && (is_digit(name[k - 1]) || is_lower(name[k - 1]))) --k;
      if (k == 0 || (k > 1 && name[k - 1] == '_' && name[k - 2] == '_')) ++i;
    }
    if (i >= len) break;
    if (name[i] == 'X' && i > 0 && is_alnum(name[i - 1])) {
      size_t k = i + 1;
      while (k < len && (name[k] == 'b' || name[k] == 'n')) ++k;
      if (k < len) return verbatim_form(name);
      break;
    }
    if (len >= 2 && i < len - 2 && name.substr(i, 2) == "__") {
      out += '.';
      at_start_name = true;
      i += 2;
    } else {
      out += name[i++];
    }
  }
  for (char c : out)
    if (std::isupper(static_cast<unsigned char>(c)) || c == ' ') return verbatim_form(name);
  return out;
}
