#include "quv/link/version_script.h"

namespace {

/// What one side of the script, global or local, has claimed so far.
struct claim {
  version_node *specific = nullptr;
  version_node *by_star = nullptr;

  void record(version_node *node, const version_pattern &pattern) {
    (pattern.literal || pattern.pattern != "*" ? specific : by_star) = node;
  }
};

/// Shows each match to `visit`, and answers whether an exact one ended the search.
template <class Visitor>
bool visit_matches(version_pattern_list *patterns, const char *name, Visitor visit) {
  if (patterns == nullptr || patterns->list.empty()) return false;
  for (version_pattern *found = nullptr; (found = patterns->match(found, name)) != nullptr;) {
    visit(*found);
    if (found->literal) return true;
  }
  return false;
}

}  // namespace

version_choice quv_find_version_for_sym(std::span<version_node *const> nodes, const char *name) {
  claim global;
  claim local;
  const version_node *already_versioned = nullptr;
  for (version_node *node : nodes) {
    const auto claim_global = [&](version_pattern &pattern) {
      global.record(node, pattern);
      if (pattern.symver) already_versioned = node;
      pattern.script = true;
    };
    if (visit_matches(node->globals, name, claim_global)) break;
    if (visit_matches(node->locals, name, [&](auto &pattern) { local.record(node, pattern); })) {
      global = {};
      break;
    }
  }
  if (global.specific == nullptr && local.specific == nullptr) global.specific = global.by_star;
  // An input that defines the versioned name itself makes the plain one redundant.
  if (global.specific != nullptr) return {global.specific, global.specific == already_versioned};
  version_node *node = local.specific != nullptr ? local.specific : local.by_star;
  return {node, node != nullptr};
}
