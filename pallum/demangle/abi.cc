// The entry points for current-ABI names that combine the parser and the printer.

#include "pallum/demangle/component.h"

#include "pallum/text.h"

namespace {

constexpr int java_options = DMO_JAVA | DMO_PARAMS | DMO_RET_POSTFIX;

/// The kind of a name such as "_GLOBAL__I_main", whose key is then left in `text`.
std::optional<demangle_component_kind> consume_global_prefix(std::string_view &text) {
  // Works on a copy, so that `text` is unchanged when the prefix does not match. "_GLOBAL__I_main"
  // loses "_GLOBAL_", one separator and "I_", which leaves "main".
  std::string_view rest = text;
  if (!consume(rest, "_GLOBAL_") || !contains("._$", char_at(rest, 0))) return std::nullopt;
  rest.remove_prefix(1);
  bool constructors = consume(rest, "I_");
  if (!constructors && !consume(rest, "D_")) return std::nullopt;
  text = rest;
  return constructors ? DCK_GLOBAL_CONSTRUCTORS : DCK_GLOBAL_DESTRUCTORS;
}

// Hands the text over in pieces: 600 bytes arrive as 255, 255 and 90. The callback runs at least
// once, even for empty text, but not after a failure. Each piece points into `text`, so it must be
// used or copied during the call.
bool deliver(const std::optional<std::string> &text, demangle_print_callback callback) {
  constexpr size_t piece_size = 255;
  if (!text) return false;
  std::string_view rest = *text;
  for (; rest.size() > piece_size; rest.remove_prefix(piece_size))
    callback(rest.substr(0, piece_size));
  callback(rest);
  return true;
}

/// The variant of the constructor or destructor (whichever is `wanted`) that is named, or 0.
int special_member_variant(std::string_view mangled, demangle_component_kind wanted) {
  demangle_tree tree = cplus_demangle_v3_components(mangled, DMO_KRO_V3);
  // Walks down to the innermost declared name: the right side of a scope, the left side of a
  // wrapper. For "_ZN1AC1Ev" that is the constructor node, numbered 1. A failed parse has a null
  // root and gives 0.
  for (const demangle_component *node = tree.root; node;) {
    if (node->kind == DCK_QUAL_NAME || node->kind == DCK_LOCAL_NAME)
      node = node->right;
    else if (node->kind == DCK_TYPED_NAME || node->kind == DCK_TEMPLATE ||
             is_this_qualifier(node->kind))
      node = node->left;
    else
      return node->kind == wanted ? static_cast<int>(node->number) : 0;
  }
  return 0;
}

}  // namespace

std::optional<std::string> cplus_demangle_v3(std::string_view mangled, int options) {
  if (std::optional<demangle_component_kind> kind = consume_global_prefix(mangled)) {
    // Both nodes live on the stack, which suffices because they are printed before the function
    // returns.
    demangle_component key, keyed{.kind = *kind, .left = &key};
    if (!cplus_demangle_fill_name(&key, mangled)) return std::nullopt;
    return cplus_demangle_print(options, &keyed);
  }
  demangle_tree tree = cplus_demangle_v3_components(mangled, options);
  if (!tree.root) return std::nullopt;
  return cplus_demangle_print(options, tree.root);
}

std::optional<std::string> java_demangle_v3(std::string_view mangled) {
  return cplus_demangle_v3(mangled, java_options);
}

bool cplus_demangle_print_callback(int options, const demangle_component *tree,
                                   demangle_print_callback callback) {
  return deliver(cplus_demangle_print(options, tree), callback);
}

bool cplus_demangle_v3_callback(std::string_view mangled, int options,
                                demangle_print_callback callback) {
  return deliver(cplus_demangle_v3(mangled, options), callback);
}

bool java_demangle_v3_callback(std::string_view mangled, demangle_print_callback callback) {
  return cplus_demangle_v3_callback(mangled, java_options, callback);
}

// The cast relies on the enumerators having the numbers that the parser gives the variants, with 0
// for a name of another kind.
kro_v3_ctor_kind is_kro_v3_mangled_ctor(std::string_view mangled) {
  return static_cast<kro_v3_ctor_kind>(special_member_variant(mangled, DCK_CTOR));
}

kro_v3_dtor_kind is_kro_v3_mangled_dtor(std::string_view mangled) {
  return static_cast<kro_v3_dtor_kind>(special_member_variant(mangled, DCK_DTOR));
}
