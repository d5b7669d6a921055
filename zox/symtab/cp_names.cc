// C++ name helpers.

#include "zox/symtab/cp_names.h"

#include <cctype>
#include <memory>
#include <vector>

#include "pallum/demangle/component.h"
#include "pallum/demangle/demangle.h"
#include "zox/base/errors.h"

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

namespace {

constexpr int print_options = DMO_PARAMS | DMO_ANSI;

/// Descends through qualifiers of a function to the name they qualify.
const demangle_component *strip_function_qualifiers(const demangle_component *node) {
  while (node && is_this_qualifier(node->kind)) node = node->left;
  return node;
}

/// The unqualified name within a tree, with the template arguments it carries.
std::optional<std::string> unqualified_name_from_comp(const demangle_component *node) {
  const demangle_component *last_template = nullptr;
  for (;;) {
    if (!node) return std::nullopt;
    switch (node->kind) {
    case DCK_QUAL_NAME:
    case DCK_LOCAL_NAME: node = node->right; continue;
    case DCK_TYPED_NAME: node = node->left; continue;
    case DCK_TEMPLATE:
      zox_assert(last_template == nullptr);
      last_template = node;
      node = node->left;
      continue;
    case DCK_NAME:
    case DCK_CTOR:
    case DCK_DTOR:
    case DCK_OPERATOR:
    case DCK_EXTENDED_OPERATOR: break;
    default:
      if (is_this_qualifier(node->kind) || is_cv_qualifier(node->kind)) {
        node = node->left;
        continue;
      }
      return std::nullopt;
    }
    break;
  }
  if (last_template) {
    demangle_component with_name = *last_template;
    with_name.left = const_cast<demangle_component *>(node);
    return cplus_demangle_print(print_options, &with_name);
  }
  return cplus_demangle_print(print_options, node);
}

/// The demangler's tree of a physical name.
demangle_tree physname_tree(std::string_view physname) {
  return cplus_demangle_v3_components(physname, DMO_PARAMS | DMO_ANSI);
}

/// Where a trailing parameter list begins, after the qualifiers that follow it are set aside;
/// npos when the name ends in none.
size_t parameter_list_start(std::string_view name) {
  while (true) {
    size_t end = name.size();
    while (end > 0 && name[end - 1] == ' ') --end;
    name = name.substr(0, end);
    bool stripped = false;
    for (std::string_view qualifier : {"const", "volatile", "restrict"}) {
      if (name.ends_with(qualifier) && name.size() > qualifier.size() &&
          !is_identifier_char(name[name.size() - qualifier.size() - 1])) {
        name.remove_suffix(qualifier.size());
        stripped = true;
      }
    }
    if (!stripped) break;
  }
  if (!name.ends_with(')')) return std::string_view::npos;
  int depth = 0;
  for (size_t i = name.size(); i-- > 0;) {
    if (name[i] == ')') ++depth;
    if (name[i] == '(' && --depth == 0) return i;
  }
  return std::string_view::npos;
}

}  // namespace

std::optional<std::string> cp_canonicalize_string(std::string_view name) {
  std::string canonical;
  char last = 0;
  bool pending_blank = false;
  for (char c : name) {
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

std::optional<std::string> cp_remove_params(std::string_view demangled_name) {
  size_t start = parameter_list_start(demangled_name);
  if (start == std::string_view::npos || start == 0) return std::nullopt;
  std::string_view function = demangled_name.substr(0, start);
  while (!function.empty() && function.back() == ' ') function.remove_suffix(1);
  return std::string(function);
}

std::optional<std::string> method_name_from_physname(std::string_view physname) {
  demangle_tree tree = physname_tree(physname);
  if (!tree.root) return std::nullopt;
  return unqualified_name_from_comp(tree.root);
}

std::optional<std::string> cp_class_name_from_physname(std::string_view physname) {
  demangle_tree tree = physname_tree(physname);
  const demangle_component *node = strip_function_qualifiers(tree.root);
  if (node && node->kind == DCK_TYPED_NAME) node = node->left;
  if (node && node->kind == DCK_TEMPLATE) node = node->left;
  const demangle_component *top = node;
  demangle_component *prev = nullptr;
  while (node && (node->kind == DCK_QUAL_NAME || node->kind == DCK_LOCAL_NAME)) {
    prev = const_cast<demangle_component *>(node);
    node = node->right;
  }
  if (!node || !prev) return std::nullopt;
  switch (node->kind) {
  case DCK_TEMPLATE:
  case DCK_NAME:
  case DCK_CTOR:
  case DCK_DTOR:
  case DCK_OPERATOR:
  case DCK_EXTENDED_OPERATOR: break;
  default: return std::nullopt;
  }
  // The last qualified part gives way to its scope, which leaves the class.
  *prev = *prev->left;
  return cplus_demangle_print(print_options, top);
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
size_t cp_entire_prefix_len(std::string_view name);

namespace {
void malformed_name(std::string_view name) { demangled_name_complaint(name); }
}  // namespace

size_t cp_find_first_component(std::string_view name) {
  return find_first_component_aux(name, false);
}

std::optional<std::string> cp_func_name(std::string_view name) {
  size_t start = parameter_list_start(name);
  std::string_view function = start == std::string_view::npos ? name : name.substr(0, start);
  while (!function.empty() && function.back() == ' ') function.remove_suffix(1);
  size_t last = cp_entire_prefix_len(function);
  if (last > 0) function.remove_prefix(last + 2);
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
