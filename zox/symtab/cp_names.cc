// C++ name helpers.

#include "zox/symtab/cp_names.h"

#include <cctype>
#include <memory>
#include <vector>

#include "pallum/demangle/component.h"
#include "pallum/demangle/demangle.h"
#include "zox/base/errors.h"
#include "zox/symtab/cp_name_tree.h"

namespace {

// Answers questions about C++ names in two ways. The tree helpers parse a name, or take the
// demangler's own components for a physical name, walk to the node of interest and print it as a
// string; they give nothing when a step fails. The scanning helpers work on the raw text and
// return lengths, with no tree built. The component scan calls itself for template arguments and
// parameter lists, reports a malformed name as a complaint and then treats the whole name as one
// component, so loops that cut a name piece by piece still end.
bool is_identifier_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

// cp_validate_operator takes the first token that fits, so a token must stand before its own
// prefixes: "->*" before "->", "<<=" before "<<" and "<". With "<" first, "operator<<=" would be
// measured one character past the blanks instead of three.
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
  // A null tree gives null back, which cp_class_name_from_physname relies on, since it passes its
  // root in untested.
  return node;
}

/// The unqualified name within a tree, with the template arguments it carries.
std::optional<std::string> unqualified_name_from_comp(const demangle_component *node) {
  // The template node passed on the way down; its arguments are joined to the bare name again at
  // the end.
  const demangle_component *last_template = nullptr;
  for (;;) {
    if (!node) return std::nullopt;
    switch (node->kind) {
    case DCK_QUAL_NAME:
    // The right side is the inner part, so the scope on the left is dropped: "A::f" goes on with
    // "f".
    case DCK_LOCAL_NAME: node = node->right; continue;
    // The left side is the name and the right side its function type, which is how the parameters
    // fall away.
    case DCK_TYPED_NAME: node = node->left; continue;
    case DCK_TEMPLATE:
      // Templates of the enclosing scopes are not met here, because a qualified name is followed
      // to the right: in "A<int>::f<char>" the arguments of A are on the left branch.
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
      // Qualifiers wrap what they apply to on their left side.
      if (is_this_qualifier(node->kind) || is_cv_qualifier(node->kind)) {
        node = node->left;
        continue;
      }
      return std::nullopt;
    }
    break;
  }
  if (last_template) {
    // A shallow copy on the stack takes the bare name in place of the template's own, so the
    // caller's tree is unchanged. For a template over "A::f" with the argument int this prints
    // "f<int>", without the scope.
    demangle_component with_name = *last_template;
    with_name.left = const_cast<demangle_component *>(node);
    return cplus_demangle_print(print_options, &with_name);
  }
  return cplus_demangle_print(print_options, node);
}

// Lets cp_canonicalize_string skip the parser for the common simple name. "unsigned" and "signed"
// look like identifiers but are types with a longer spelling, so they must go through the parser,
// as does a name with '$'.
bool is_plain_identifier(std::string_view name) {
  if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_'))
    return false;
  for (char c : name)
    if (!is_identifier_char(c) || c == '$') return false;
  return name != "unsigned" && name != "signed";
}

/// The tree of a physical name: straight from a name in the current mangling, otherwise read
/// back from the text that the demangler makes of it.  Whichever holds the nodes is kept here.
struct physname_tree {
  // Afterwards `root` is null if neither route gave a tree. The object must stay alive while the
  // tree is walked or printed, because its members own the nodes.
  explicit physname_tree(std::string_view physname) {
    if (physname.starts_with("_Z")) {
      components = cplus_demangle_v3_components(physname, print_options);
      root = components.root;
    }
    // A name that starts with "_Z" but yields no components falls through to the textual route.
    if (root) return;
    if (std::optional<std::string> demangled = cplus_demangle(physname, DMO_ANSI)) {
      parsed = cp_demangled_name_to_comp(*demangled);
      if (parsed) root = parsed->root;
    }
  }

  // Points into `components` or `parsed`, whichever was filled; it owns nothing.
  demangle_component *root = nullptr;
  demangle_tree components;
  std::unique_ptr<cp_name_tree> parsed;
};

}  // namespace

// An empty result covers three cases alike: a plain identifier, a name that does not parse or
// print, and a name already canonical. In each the caller goes on using the name it has.
std::optional<std::string> cp_canonicalize_string(std::string_view name) {
  if (is_plain_identifier(name)) return std::nullopt;
  std::unique_ptr<cp_name_tree> tree = cp_demangled_name_to_comp(name);
  if (!tree || !tree->root) return std::nullopt;
  // The second argument is a size estimate for the printer; the result is not cut to it.
  std::optional<std::string> printed =
      cp_comp_to_string(tree->root, 2 * static_cast<int>(name.size()));
  if (!printed || *printed == name) return std::nullopt;
  return printed;
}

std::optional<std::string> cp_remove_params(std::string_view demangled_name) {
  std::unique_ptr<cp_name_tree> tree = cp_demangled_name_to_comp(demangled_name);
  if (!tree || !tree->root) return std::nullopt;
  const demangle_component *node = strip_function_qualifiers(tree->root);
  // Names without a parameter list, such as those of variables and types, give nothing instead of
  // coming back unchanged. The overload search uses this to pass over symbols that are not
  // functions.
  if (!node || node->kind != DCK_TYPED_NAME) return std::nullopt;
  // The scope stays, unlike in cp_func_name: "A::f(int) const" loses its qualifier, then its
  // parameters, and prints as "A::f".
  return cp_comp_to_string(node->left, 10);
}

std::optional<std::string> method_name_from_physname(std::string_view physname) {
  physname_tree tree(physname);
  if (!tree.root) return std::nullopt;
  return unqualified_name_from_comp(tree.root);
}

std::optional<std::string> cp_class_name_from_physname(std::string_view physname) {
  physname_tree tree(physname);
  // The method's qualifiers, parameters and template arguments are peeled off in this order, from
  // the outside inwards, to reach the qualified name.
  const demangle_component *node = strip_function_qualifiers(tree.root);
  if (node && node->kind == DCK_TYPED_NAME) node = node->left;
  if (node && node->kind == DCK_TEMPLATE) node = node->left;
  // Printing starts from here later, while `prev` ends at the innermost qualified node, the one
  // whose right side is the method.
  const demangle_component *top = node;
  demangle_component *prev = nullptr;
  while (node && (node->kind == DCK_QUAL_NAME || node->kind == DCK_LOCAL_NAME)) {
    prev = const_cast<demangle_component *>(node);
    node = node->right;
  }
  // Without a qualified node there is no scope, hence no class: a plain "f(int)" ends here.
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
  // The node was overwritten in place, so `top` is valid even when it is that very node: "A::f" is
  // now "A", and "A::B::f" prints as "A::B". The tree is spoilt by this, which is harmless since
  // it was built for this call.
  return cplus_demangle_print(print_options, top);
}

namespace {

void malformed_name(std::string_view name);

/// The first component, inside a list when `permissive`. A malformed name is one component,
/// and the scan never steps past the end of the name.
size_t find_first_component_aux(std::string_view name, bool permissive) {
  // True where a new word may begin, so that "operator" is recognised there but not at the end of
  // "myoperator".
  bool operator_possible = true;
  size_t i = 0;
  auto skip_list = [&](char closing) -> bool {
    // From just after the opening character: components, each ended by the closing
    // character (which ends the list) or by "::".
    for (;;) {
      // The recursive result is relative to the substring and is therefore added. In "A<B::C>" the
      // list starts at 2, "B" ends at 3, "::" moves to 5, "C" ends at 6, and the closing character
      // leaves 7.
      i += find_first_component_aux(name.substr(i), true);
      if (i < name.size() && name[i] == closing) {
        ++i;
        return true;
      }
      if (i + 1 < name.size() && name[i] == ':' && name[i + 1] == ':') {
        i += 2;
        continue;
      }
      // The end of the name, a single ':' or the wrong closing character all mean that the list is
      // broken.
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
      // Inside a list the closing character belongs to skip_list, which checks that it is the
      // expected one.
      if (permissive) return i;
      malformed_name(name);
      return name.size();
    }
    if (c == ':') return i;
    if (c == 'o' && operator_possible && name.substr(i).starts_with("operator")) {
      i += 8;
      while (i < name.size() && name[i] == ' ') ++i;
      if (i >= name.size()) return i;
      // The token is stepped over here, since its '<', '>' or '(' would otherwise be taken as the
      // start or end of a list. For other operators one character is enough: after the '<' of
      // "operator<=", the '=' is ordinary text.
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

// The result is either the size of the name or the index of a ':'; cp_entire_prefix_len asserts
// this.
size_t cp_find_first_component(std::string_view name) {
  return find_first_component_aux(name, false);
}

std::optional<std::string> cp_func_name(std::string_view name) {
  std::unique_ptr<cp_name_tree> tree = cp_demangled_name_to_comp(name);
  if (!tree || !tree->root) return std::nullopt;
  return unqualified_name_from_comp(tree->root);
}

size_t cp_validate_operator(std::string_view text) {
  if (!text.starts_with("operator")) return 0;
  size_t i = 8;
  if (i < text.size() && is_identifier_char(text[i])) return 0;  // "operatorx" is a name
  while (i < text.size() && text[i] == ' ') ++i;
  std::string_view rest = text.substr(i);
  for (std::string_view token : operator_tokens) {
    if (!rest.starts_with(token)) continue;
    // Lengths count from the front of `text`, blanks included: "operator ++" gives 11.
    size_t length = i + token.size();
    // The array forms may have blanks before the brackets: "operator new []" gives 15.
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
  // For "operator int (" the scan stops at the parenthesis and trims the blank, giving 12. A bare
  // "operator" with nothing after it gives 0.
  return end > i ? end : 0;
}
