// Symbols with several names: the shorter forms of versioned names, and weak data in libraries.

#include <algorithm>
#include <ranges>

#include "pallum/text.h"
#include "quv/core/intl.h"
#include "quv/elf/link/dynamic.h"
#include "quv/elf/link/input/input.h"
#include "quv/link/generic_link.h"

namespace {

/// Gives one definition of a default version its other names.
struct alias_maker {
  quv_link_info &info;
  const elf_incoming_symbol &symbol;
  elf_link_hash_entry *versioned;
  bool &make_dynamic;

  bool add_plain_name(std::string_view name) {
    elf_incoming_symbol alias = alias_named(name);
    if (!_quv_elf_merge_symbol(info, alias)) return false;
    if (alias.skip) return true;
    return alias.override ? yield_to(quv_link_follow(alias.entry)) : point_at_versioned(alias);
  }

  bool add_non_default_name(std::string_view name) {
    elf_incoming_symbol alias = alias_named(name);
    if (!_quv_elf_merge_symbol(info, alias)) return false;
    if (alias.skip) return true;
    if (!alias.override) return point_at_versioned(alias);
    if (!alias.entry->is_defined()) {
      _quv_error_handler(_("%B: unexpected redefinition of indirect versioned symbol `%s'"),
                         symbol.input, alias.name);
    }
    return true;
  }

  elf_incoming_symbol alias_named(std::string_view name) const {
    return {symbol.input,   symbol.sym,   info.hash->memory.copy_string(name),
            symbol.section, symbol.value, true};
  }

  bool point_at_versioned(const elf_incoming_symbol &alias) {
    quv_link_hash_entry *entry = alias.entry;
    if (!_quv_generic_link_add_one_symbol(info, symbol.input, alias.name, QSF_INDIRECT,
                                          &quv_ind_section, 0, symbol.name, false,
                                          elf_backend(symbol.input).collect, &entry)) {
      return false;
    }
    hand_on_references(quv_link_skip_warning(elf_entry(entry)));
    return true;
  }

  /// The plain name is already defined, so the versioned one becomes the alias.
  bool yield_to(elf_link_hash_entry *plain) {
    if (quv_link_leads_to(plain, versioned)) return true;
    versioned->make_indirect(plain);
    if (versioned->defined_dynamic) {
      versioned->defined_dynamic = false;
      plain->referenced_dynamic = true;
      if ((plain->referenced_regular || plain->defined_regular) &&
          !quv_elf_link_record_dynamic_symbol(info, plain)) {
        return false;
      }
    }
    hand_on_references(versioned);
    return true;
  }

  void hand_on_references(elf_link_hash_entry *alias) {
    if (alias->type != quv_link_hash_indirect) return;
    elf_backend(symbol.input).copy_indirect_symbol(info, quv_link_follow(alias), alias);
    make_dynamic |= elf_is_shared_object(symbol.input) ? alias->referenced_regular
                                                       : info.shared || alias->referenced_dynamic;
  }
};

}  // namespace

bool elf_add_default_version_aliases(quv_link_info &info, const elf_incoming_symbol &symbol,
                                     elf_link_hash_entry *entry, bool &make_dynamic) {
  const std::string_view name = symbol.name;
  if (symbol.override &&
      quv_link_leads_to(elf_link_hash_lookup(info, name, true, false, false), entry)) {
    return true;
  }
  const std::string_view plain = elf_unversioned_name(name);
  alias_maker maker{info, symbol, entry, make_dynamic};
  return maker.add_plain_name(plain) &&
         maker.add_non_default_name(concat(plain, name.substr(plain.size() + 1)));
}

void elf_adopt_unversioned_twin(quv_link_info &info, const quv *input, elf_link_hash_entry *entry) {
  if (!entry->is_defined()) return;
  elf_link_hash_entry *twin =
      elf_link_hash_lookup(info, elf_unversioned_name(entry->string), false, false, false);
  if (twin == nullptr || twin == entry || twin->type != entry->type ||
      twin->def.section != entry->def.section || twin->def.value != entry->def.value) {
    return;
  }
  const elf_backend_data &backend = elf_backend(input);
  backend.hide_symbol(info, twin, true);
  twin->make_indirect(entry);
  backend.copy_indirect_symbol(info, entry, twin);
}

// If the program copies a library's weak variable, the library's own uses of the strong name must
// find that copy too; so the two are dynamic together or not at all.
bool elf_find_weak_aliases(quv_link_info &info, const quv *input,
                           std::span<elf_link_hash_entry *const> weak_definitions) {
  if (weak_definitions.empty()) return true;
  std::vector<elf_link_hash_entry *> strong = elf_sorted_definitions(input);
  std::erase_if(strong, [&](const elf_link_hash_entry *entry) {
    return entry->type != quv_link_hash_defined ||
           elf_backend(input).is_function_type(entry->symbol_type);
  });
  for (elf_link_hash_entry *weak : std::views::reverse(weak_definitions)) {
    if (!weak->is_defined()) continue;
    elf_link_hash_entry *alias = nullptr;
    for (elf_link_hash_entry *candidate :
         elf_definitions_at(strong, weak->def.section, weak->def.value)) {
      if (candidate == weak) continue;
      if (alias == nullptr) alias = candidate;
      // An untyped marker such as `_fdata' may share the variable's place. The program defines
      // such markers itself, which would part the weak name from its data: the alias is the name
      // that has a type, where there is one.
      if (candidate->symbol_type != STT_NOTYPE) {
        alias = candidate;
        break;
      }
    }
    if (alias == nullptr) continue;
    weak->weak_alias = alias;
    if ((weak->has_dynamic_index() || alias->has_dynamic_index()) &&
        !(quv_elf_link_record_dynamic_symbol(info, alias) &&
          quv_elf_link_record_dynamic_symbol(info, weak))) {
      return false;
    }
  }
  return true;
}
