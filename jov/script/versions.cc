/*
 * Turns the patterns of version scripts, dynamic lists and `.exports` sections into lists that
 * symbol names can be matched against. Patterns are made first, gathered into a node, and the node
 * is then registered, which finalizes its two lists, checks them against earlier nodes and adds it
 * to `lang_elf_version_info`. The dynamic list grows by appending instead and has a finalizing
 * call of its own. Matching and counting read tables that only finalizing fills, so before that
 * step a list finds nothing.
 */
#include "jov/script/versions.h"

#include <fnmatch.h>

#include <algorithm>
#include <map>
#include <unordered_map>

#include "jov/emulation/emulation.h"
#include "jov/inputs/input_files.h"
#include "jov/messages.h"
#include "pallum/demangle/demangle.h"
#include "pallum/text.h"

std::vector<version_node *> lang_elf_version_info;

namespace {

// `match` resumes by comparing kinds with `<=`, so this order must be that of the enumerators'
// values.
constexpr version_pattern_kind languages[] = {version_kind_c, version_kind_cxx, version_kind_java};

/// A symbol's name as the patterns of each language see it.
class symbol_spellings {
public:
  explicit symbol_spellings(const char *name) : name_(name) {}

  const char *in(version_pattern_kind language) {
    if (language == version_kind_c) return name_;
    const bool java = language == version_kind_java;
    std::optional<std::string> &spelling = java ? java_ : cxx_;
    // A name that cannot be demangled is stored as its own spelling, so each language is tried at
    // most once per symbol.
    if (!spelling)
      spelling = cplus_demangle(name_, java ? DMO_JAVA : DMO_PARAMS | DMO_ANSI).value_or(name_);
    return spelling->c_str();
  }

private:
  const char *name_;
  std::optional<std::string> cxx_, java_;
};

/// Exact names are tried first, by language; then the wildcard patterns, the last written first.
class pattern_list : public version_pattern_list {
public:
  // Reverses as it inserts: prepending {c, d} to a list holding b, a gives d, c, b, a, which keeps
  // the last written pattern first.
  void prepend(const version_patterns &patterns) {
    list.insert(list.begin(), patterns.rbegin(), patterns.rend());
  }

  // Must run once, after the last `prepend`. A second run would add every wildcard again and drop
  // the exact names from `list`, since their table entries already exist. Of equal exact names in
  // one language the first in `list`, the last written, survives. The table keys are views of the
  // patterns' text, which must therefore stay alive and unchanged.
  void finalize() {
    std::vector<version_pattern *> exact;
    for (version_pattern *pattern : list) {
      if (!pattern->literal) {
        wildcards_.push_back(pattern);
      } else if (exact_[pattern->kind].emplace(pattern->pattern, pattern).second) {
        exact.push_back(pattern);
      }
    }
    list = std::move(exact);
    list.insert(list.end(), wildcards_.begin(), wildcards_.end());
  }

  // A null `previous` starts the search; passing the last result continues it. After an exact C
  // name come the exact names of C++ and Java, then all the wildcards; after a wildcard, only the
  // wildcards behind it. `previous` must come from this list.
  version_pattern *match(const version_pattern *previous, const char *name) override {
    symbol_spellings spellings(name);
    const bool among_wildcards = previous != nullptr && !previous->literal;
    for (const version_pattern_kind language : languages) {
      if (among_wildcards || (previous != nullptr && language <= previous->kind)) continue;
      // Avoids demangling for a language in which the list has no exact names.
      if (!exact_.contains(language)) continue;
      if (version_pattern *pattern = find_exact(language, spellings.in(language))) return pattern;
    }
    const auto first =
        among_wildcards ? std::ranges::find(wildcards_, previous) + 1 : wildcards_.begin();
    const auto found = std::find_if(first, wildcards_.end(), [&](const version_pattern *pattern) {
      // "*" matches any name, so it is accepted without demangling or calling `fnmatch`.
      return pattern->pattern == "*" ||
             fnmatch(pattern->pattern.c_str(), spellings.in(pattern->kind), 0) == 0;
    });
    return found != wildcards_.end() ? *found : nullptr;
  }

  /// How often the list holds the very same pattern.
  size_t count(const version_pattern &other) const {
    // At most 1, as finalizing keeps one exact name per language. Wildcards are compared by text,
    // not by what they match: `a*` and `ab*` are different patterns.
    if (other.literal) return find_exact(other.kind, other.pattern) != nullptr;
    return std::ranges::count_if(wildcards_, [&](const version_pattern *pattern) {
      return pattern->kind == other.kind && pattern->pattern == other.pattern;
    });
  }

private:
  version_pattern *find_exact(version_pattern_kind language, std::string_view name) const {
    const auto table = exact_.find(language);
    if (table == exact_.end()) return nullptr;
    const auto found = table->second.find(name);
    return found != table->second.end() ? found->second : nullptr;
  }

  std::map<version_pattern_kind, std::unordered_map<std::string_view, version_pattern *>> exact_;
  std::vector<version_pattern *> wildcards_;
};

// The cast holds only for lists created in this file as `pattern_list`.
pattern_list &own(version_pattern_list *list) { return *static_cast<pattern_list *>(list); }

/// The name that a text without wildcards stands for once its escapes are removed.
std::optional<std::string> exact_name_of(std::string_view text) {
  std::string name;
  for (size_t i = 0; i < text.size(); ++i) {
    if (contains("?*[", text[i])) return std::nullopt;
    // Stepping past the backslash also spares the next character the wildcard test: `a\*b` becomes
    // the exact name `a*b`. A backslash at the end stands for itself.
    if (text[i] == '\\' && i + 1 < text.size()) ++i;
    name += text[i];
  }
  return name;
}

version_pattern_kind kind_of_language(const std::optional<std::string> &language) {
  if (!language || equal_ignoring_case(*language, "C")) return version_kind_c;
  if (equal_ignoring_case(*language, "C++")) return version_kind_cxx;
  if (equal_ignoring_case(*language, "Java")) return version_kind_java;
  einfo(_("%X%P: unknown language `%s' in version information\n"), *language);
  return version_kind_c;
}

version_node *find_node(std::string_view name) {
  const auto found = std::ranges::find(lang_elf_version_info, name, &version_node::name);
  return found != lang_elf_version_info.end() ? *found : nullptr;
}

/// A pattern must not be global in one node and local in another.
void report_conflicts(const version_pattern_list &added,
                      version_pattern_list *version_node::*opposite) {
  for (const version_pattern *pattern : added.list) {
    // The node being registered is not in this list yet, so it is compared with earlier nodes
    // only.
    for (const version_node *node : lang_elf_version_info) {
      for (size_t left = own(node->*opposite).count(*pattern); left > 0; --left) {
        einfo(_("%X%P: duplicate expression `%s' in version information\n"), pattern->pattern);
      }
    }
  }
}

void append_cxx_patterns(std::string_view first, std::string_view second) {
  lang_append_dynamic_list(
      {lang_new_vers_pattern(first, "C++", false), lang_new_vers_pattern(second, "C++", false)});
}

}  // namespace

version_pattern *lang_new_vers_pattern(std::string_view text,
                                       const std::optional<std::string> &language, bool literal) {
  // Without `literal`, `foo\*` becomes the exact name `foo*`, while `foo*` stays a wildcard. A
  // wildcard keeps its text with the escapes in place, because `fnmatch` interprets them itself.
  const std::optional<std::string> exact = literal ? std::string(text) : exact_name_of(text);
  return jov_emulation->new_vers_pattern(stat_alloc<version_pattern>(
      exact.value_or(std::string(text)), kind_of_language(language), exact.has_value()));
}

version_node *lang_new_vers_node(const version_patterns &globals, const version_patterns &locals) {
  auto *node =
      stat_alloc<version_node>("", 0u, stat_alloc<pattern_list>(), stat_alloc<pattern_list>());
  own(node->globals).prepend(globals);
  own(node->locals).prepend(locals);
  return node;
}

version_node *lang_find_vers_dependency(std::string_view name) {
  version_node *node = find_node(name);
  if (node == nullptr) einfo(_("%X%P: unable to find version dependency `%s'\n"), name);
  return node;
}

void lang_register_vers_node(std::string_view name, version_node *node,
                             const std::vector<version_node *> &dependencies) {
  // An anonymous node can only be alone, so looking at the front is enough. A refused node is
  // neither finalized nor added.
  if (!lang_elf_version_info.empty() &&
      (name.empty() || *lang_elf_version_info.front()->name == '\0')) {
    return einfo(_("%X%P: anonymous version tag cannot be combined with other version tags\n"));
  }
  // A duplicate is reported but still registered; `find_node` goes on returning the earlier node.
  if (find_node(name) != nullptr) einfo(_("%X%P: duplicate version tag `%s'\n"), name);
  own(node->globals).finalize();
  own(node->locals).finalize();
  report_conflicts(*node->globals, &version_node::locals);
  report_conflicts(*node->locals, &version_node::globals);

  lang_elf_version_info.push_back(node);
  node->name = stat_strdup(name);
  // The node is already in the list, so the first named one gets 1 and the third gets 3; 0 is for
  // the anonymous node.
  node->version_number = name.empty() ? 0 : lang_elf_version_info.size();
  node->dependencies.assign(dependencies.rbegin(), dependencies.rend());
}

void lang_append_dynamic_list(const version_patterns &patterns) {
  if (link_info.dynamic_list == nullptr) link_info.dynamic_list = stat_alloc<pattern_list>();
  own(link_info.dynamic_list).prepend(patterns);
}

void lang_append_dynamic_list_cpp_new() {
  append_cxx_patterns("operator new*", "operator delete*");
}

void lang_append_dynamic_list_cpp_typeinfo() {
  append_cxx_patterns("typeinfo name for*", "typeinfo for*");
}

void lang_finalize_dynamic_list() {
  if (link_info.dynamic_list != nullptr) own(link_info.dynamic_list).finalize();
}

void lang_do_version_exports_section(std::string_view version_name) {
  version_patterns exported;
  for (const lang_input_statement *input : file_chain) {
    quv_section *section = quv_get_section_by_name(input->handle, ".exports");
    if (section == nullptr) continue;
    const std::optional<byte_vector> contents = quv_malloc_and_get_section(input->handle, section);
    // After a failed read the loop runs over an empty text, so this input exports nothing and the
    // work goes on.
    if (!contents) einfo(_("%X%P: unable to read .exports section contents\n"));
    for (const std::string_view name : split(contents ? text_of(*contents) : "", '\0')) {
      if (!name.empty()) exported.push_back(lang_new_vers_pattern(name, std::nullopt, false));
    }
    section->flags |= SEC_EXCLUDE | SEC_KEEP;
  }
  // Names not exported fall to the local "*". The node is registered even if no input had an
  // `.exports` section.
  version_node *node =
      lang_new_vers_node(exported, {lang_new_vers_pattern("*", std::nullopt, false)});
  lang_register_vers_node(version_name, node, {});
}
