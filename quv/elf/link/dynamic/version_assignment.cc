// Which version each symbol has.

#include <algorithm>

#include "pallum/text.h"
#include "quv/core/intl.h"
#include "quv/elf/link/dynamic.h"
#include "quv/elf/link/dynamic/versions.h"
#include "quv/elf/link/input/input.h"

namespace {

/// The version index of a library's first named version.
constexpr unsigned first_version_index = VER_NDX_GLOBAL + 1;

// Patterns that are not literal are passed over, because their text is not the name of one symbol
// that could be looked up or reported.
template <class Visitor>
void for_each_exact_global(const version_node_list &nodes, Visitor visit) {
  for (const version_node *node : nodes) {
    if (node->globals == nullptr) continue;
    for (version_pattern *pattern : node->globals->list) {
      if (pattern->literal) visit(*node, *pattern);
    }
  }
}

// For the pattern foo in node V1 this looks up foo@V1 and then foo@@V1, and the first spelling
// that is defined settles the matter.
void note_versioned_definitions(quv_link_info &info, const version_node_list &nodes) {
  for_each_exact_global(nodes, [&](const version_node &node, version_pattern &pattern) {
    for (const char *separator : {"@", "@@"}) {
      const elf_link_hash_entry *entry = elf_link_hash_lookup(
          info, concat(pattern.pattern, separator, node.name), false, false, false);
      if (entry == nullptr || !entry->is_defined()) continue;
      // A definition that came from a shared object is not the output's own, so it leaves the mark
      // unchanged.
      pattern.symver |= !entry->defined_dynamic;
      break;
    }
  });
}

// The walk goes on after a failure, so one link reports all the missing names. `symver` must
// already have been set by note_versioned_definitions.
bool check_all_names_defined(const version_node_list &nodes) {
  bool complete = true;
  for_each_exact_global(nodes, [&](const version_node &node, const version_pattern &pattern) {
    if (pattern.symver || pattern.script) return;
    _quv_error_handler(_("%s: undefined version: %s"), pattern.pattern.c_str(), node.name);
    complete = quv_fail(quv_error_bad_value);
  });
  return complete;
}

bool matches(version_pattern_list *patterns, const std::string &name) {
  return patterns != nullptr && !patterns->list.empty() &&
         patterns->match(nullptr, name.c_str()) != nullptr;
}

struct version_assigner {
  quv *output;
  quv_link_info &info;
  version_node_list &nodes;

  bool assign(elf_link_hash_entry *entry) {
    if (!_quv_elf_fix_symbol_flags(entry, info)) return false;
    if (!entry->defined_regular || entry->script_version != nullptr) return true;
    const std::string_view name = entry->string;
    const std::string_view plain = elf_unversioned_name(name);
    // For foo@@V1 the plain name is foo, and skipping one separator leaves @V1; for foo@V1 it
    // leaves V1.
    if (plain.size() != name.size())
      return assign_named(entry, plain, name.substr(plain.size() + 1));

    const version_choice choice = quv_find_version_for_sym(nodes, entry->string);
    entry->script_version = choice.node;
    if (choice.hide) elf_backend(output).hide_symbol(info, entry, true);
    return true;
  }

  /// The symbol's own name says which version it is of.
  bool assign_named(elf_link_hash_entry *entry, std::string_view plain, std::string_view version) {
    // A second separator marks the default version, so foo@@V1 is not hidden and foo@V1 is. A bare
    // foo@ leaves an empty version: no node is sought and only the hidden flag is set.
    const bool hidden = !consume(version, ELF_VER_CHR);
    if (!version.empty()) {
      const auto found = std::ranges::find(nodes, version, &version_node::name);
      if (found != nodes.end()) {
        join_version(entry, *found, std::string(plain));
      } else if (!info.executable) {
        _quv_error_handler(_("%B: version node not found for symbol %s"), output, entry->string);
        return quv_fail(quv_error_bad_value);
      } else if (entry->has_dynamic_index()) {
        // Only an executable gets here, with a version that is not in the list. Without a dynamic
        // index the symbol gets no version and its hidden flag is not touched.
        entry->script_version = add_version(version);
      } else {
        return true;
      }
    }
    entry->version_hidden |= hidden;
    return true;
  }

  void join_version(elf_link_hash_entry *entry, version_node *node, const std::string &plain) {
    entry->script_version = node;
    node->used = true;
    // A local pattern counts only if no global pattern of the same node claims the name. Both are
    // matched against foo, not foo@V1.
    if (!matches(node->globals, plain) && matches(node->locals, plain) &&
        entry->has_dynamic_index() && !info.export_dynamic) {
      elf_backend(output).hide_symbol(info, entry, true);
    }
  }

  version_node *add_version(std::string_view name) {
    const bool first_is_anonymous = !nodes.empty() && nodes.front()->version_number == 0;
    auto *node = quv_new<version_node>(output);
    node->name = quv_strdup(output, name);
    // With V1 and V2 listed, the new node gets 2 + 1 = 3; after a lone anonymous node, numbered 0,
    // it gets 1. The index written to .gnu.version_d is derived from this number, so it has to
    // follow list order.
    node->version_number = nodes.size() + (first_is_anonymous ? 0 : 1);
    node->used = true;
    nodes.push_back(node);
    return node;
  }
};

bool has_oldest_hidden_version(quv *library, const elf_link_hash_entry *entry) {
  const auto globals = elf_read_global_symbols(library);
  const auto versions = globals ? elf_read_symbol_versions(*globals) : std::nullopt;
  if (!versions) return false;
  // Entry i of the version table belongs to symbol i, so one index walks both.
  for (size_t i = 0; i < versions->size(); ++i) {
    const elf_internal_sym &sym = globals->symbols[i];
    if (elf_st_bind(sym.st_info) == STB_LOCAL || sym.st_shndx == SHN_UNDEF) continue;
    const char *name = globals->name(sym);
    if (name == nullptr || std::string_view(name) != entry->string) continue;
    // A visible definition that did not resolve the symbol was rejected, and cannot help now.
    const uint16_t version = (*versions)[i];
    if (!(version & VERSYM_HIDDEN) && !(entry->defined_regular && entry->made_local)) continue;
    const unsigned index = version & VERSYM_VERSION;
    // The hidden flag is the top bit: 0x8002 has index 2, the first named version, and matches,
    // while 0x8003 has index 3 and the search goes on.
    if (index == VER_NDX_GLOBAL || index == first_version_index) return true;
  }
  return false;
}

}  // namespace

bool elf_assign_symbol_versions(quv *output, quv_link_info &info, version_node_list &nodes) {
  note_versioned_definitions(info, nodes);
  version_assigner assigner{output, info, nodes};
  return elf_link_hash_traverse(info, [&](auto *entry) { return assigner.assign(entry); }) &&
         (info.allow_undefined_version || check_all_names_defined(nodes));
}

bool elf_link_check_versioned_symbol(quv_link_info &info, const elf_link_hash_entry *entry) {
  if (!is_elf_hash_table(info)) return false;
  const quv *referrer = hash_entry_quv(entry);
  // An undefined symbol is pursued only if the reference comes from a shared object of the
  // `lib_dt_needed` class. A defined one goes straight to the search, which leaves out its own
  // library.
  if (entry->is_undefined() &&
      !(elf_is_shared_object(referrer) && (quv_elf_get_dyn_lib_class(referrer) & lib_dt_needed))) {
    return false;
  }
  return std::ranges::any_of(elf_hash_table(info).loaded_list, [&](quv *library) {
    return library != referrer && elf_is_shared_object(library) &&
           elf_tdata(library)->dynversym_section != 0 && has_oldest_hidden_version(library, entry);
  });
}
