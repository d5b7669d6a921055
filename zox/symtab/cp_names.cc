// C++ name helpers.

#include "zox/symtab/cp_names.h"

#include <cctype>
#include <vector>

namespace {

bool is_identifier_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

constexpr std::string_view operator_tokens[] = {
    "++", "+=", "+",  "->*", "->",  "--", "-=",  "-",  "*=", "*", "/=",  "/",      "%=", "%",
    "!=", "==", "!",  "&&",  "<<=", "<<", ">>=", ">>", "<=", "<", ">=",  ">",      "~",  "&=",
    "&",  "|=", "||", "|",   "^=",  "^",  "=",   "()", "[]", ",", "new", "delete",
};

}  // namespace

std::optional<std::string> cp_canonicalize_string(std::string_view name) {
  std::string canonical;
  char last = 0;
  bool pending_blank = false;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c == ' ' || c == '\t') {
      pending_blank = true;
      continue;
    }
    if (pending_blank && is_identifier_char(last) && is_identifier_char(c)) canonical += ' ';
    // "> >" must not become ">>" inside a template argument list.
    if (pending_blank && last == '>' && c == '>') canonical += ' ';
    pending_blank = false;
    canonical += c;
    if (c == ',') canonical += ' ';
    last = c == ',' ? ' ' : c;
  }
  if (canonical == name) return std::nullopt;
  return canonical;
}

namespace {

void malformed_name(std::string_view name);

/// The first component, inside a list when `permissive`. A malformed name is one component,
/// and the scan never steps past the end of the name.
size_t find_first_component_aux(std::string_view name, bool permissive) {
  bool operator_possible = true;
  size_t i = 0;
  auto skip_list = [&](char closing) -> bool {
    // From just after the opening character: components, each ended by the closing
    // character (which ends the list) or by "::".
    for (;;) {
      i += find_first_component_aux(name.substr(i), true);
      if (i < name.size() && name[i] == closing) {
        ++i;
        return true;
      }
      if (i + 1 < name.size() && name[i] == ':' && name[i + 1] == ':') {
        i += 2;
        continue;
      }
      return false;
    }
  };
  while (i < name.size()) {
    char c = name[i];
    if (c == '<' || c == '(') {
      ++i;
      if (!skip_list(c == '<' ? '>' : ')')) {
        malformed_name(name);
        return name.size();
      }
      operator_possible = true;
      continue;
    }
    if (c == '>' || c == ')') {
      if (permissive) return i;
      malformed_name(name);
      return name.size();
    }
    if (c == ':') return i;
    if (c == 'o' && operator_possible && name.substr(i).starts_with("operator")) {
      i += 8;
      while (i < name.size() && name[i] == ' ') ++i;
      if (i >= name.size()) return i;
      std::string_view pair = name.substr(i, 2);
      if (pair == "<<" || pair == ">>" || pair == "->" || name[i] == '(')
        i += std::min<size_t>(2, name.size() - i);
      else
        ++i;
      operator_possible = false;
      continue;
    }
    operator_possible = c == ' ' || c == ',' || c == '.' || c == '&' || c == '*';
    ++i;
  }
  return i;
}

}  // namespace

void demangled_name_complaint(std::string_view name);

namespace {
void malformed_name(std::string_view name) { demangled_name_complaint(name); }
}  // namespace

size_t cp_find_first_component(std::string_view name) {
  return find_first_component_aux(name, false);
}

std::optional<std::string> cp_func_name(std::string_view name) {
  size_t paren = std::string_view::npos;
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c == '<')
      ++depth;
    else if (c == '>' && depth > 0)
      --depth;
    else if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      start = i + 2;
      ++i;
    } else if (depth == 0 && c == '(') {
      paren = i;
      break;
    }
  }
  std::string_view function =
      name.substr(start, paren == std::string_view::npos ? paren : paren - start);
  while (!function.empty() && function.back() == ' ') function.remove_suffix(1);
  if (function.empty()) return std::nullopt;
  return std::string(function);
}

size_t cp_validate_operator(std::string_view text) {
  if (!text.starts_with("operator")) return 0;
  size_t i = 8;
  if (i < text.size() && is_identifier_char(text[i])) return 0;  // "operatorx" is a name
  while (i < text.size() && text[i] == ' ') ++i;
  std::string_view rest = text.substr(i);
  for (std::string_view token : operator_tokens) {
    if (!rest.starts_with(token)) continue;
    size_t length = i + token.size();
    if (token == "new" || token == "delete") {
      size_t after = length;
      while (after < text.size() && text[after] == ' ') ++after;
      if (text.substr(after).starts_with("[]")) length = after + 2;
    }
    return length;
  }
  // A conversion operator: the type runs to the end or to a parameter list.
  size_t end = i;
  while (end < text.size() && text[end] != '(' && text[end] != ',') ++end;
  while (end > i && text[end - 1] == ' ') --end;
  return end > i ? end : 0;
}
