#include "jov/output/cross_references.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "jov/inputs/input_files.h"
#include "jov/messages.h"
#include "jov/script/commands.h"
#include "quv/link/link_hash.h"

namespace {

constexpr size_t file_column = 50;

struct cref_ref {
  quv *file;
  bool defines;
};

struct cref_hash_entry : quv_hash_entry {
  std::vector<cref_ref> refs;  ///< The latest file last.
};

quv_typed_hash_table<cref_hash_entry> &cref_table() {
  static auto &table = *stat_alloc<quv_typed_hash_table<cref_hash_entry>>();
  return table;
}

/// The mentions of the as-needed library that is being tried, while one is.
struct held_back_mentions {
  bool active = false;
  std::vector<std::pair<std::string, cref_ref>> mentions;
} held_back;

/// Nearly every file has all its say in one run of notices. Within its first run a symbol can only
/// know it as the latest of its files, which spares searching them.
bool is_in_first_run(const quv *file) {
  static std::unordered_set<const quv *> seen;
  static const quv *current = nullptr;
  static bool first_run = false;
  if (std::exchange(current, file) != file) first_run = seen.insert(file).second;
  return first_run;
}

void record(std::string_view name, cref_ref mention) {
  std::vector<cref_ref> &refs = cref_table().lookup(name, true, true)->refs;
  const auto first = is_in_first_run(mention.file) && !refs.empty() ? refs.end() - 1 : refs.begin();
  const auto known = std::ranges::find(first, refs.end(), mention.file, &cref_ref::file);
  if (known == refs.end()) return refs.push_back(mention);
  known->defines |= mention.defines;
}

const quv_link_hash_entry *symbol_of(const cref_hash_entry &entry) {
  const quv_link_hash_entry *symbol =
      quv_link_hash_lookup(link_info.hash, entry.string, false, false, true);
  if (symbol == nullptr) einfo(_("%P: symbol `%T' missing from main hash table\n"), entry.string);
  return symbol;
}

bool is_shared_object(const quv *file) { return file != nullptr && (file->flags & DYNAMIC) != 0; }

/// What only shared objects have to do with is left out.
bool is_listed(const cref_hash_entry &entry) {
  const quv_link_hash_entry *symbol = symbol_of(entry);
  if (symbol == nullptr || symbol->type != quv_link_hash_defined) return true;
  if (!is_shared_object(symbol->def.section->owner))
    return symbol->def.section->output_section != nullptr;
  return !std::ranges::all_of(entry.refs, is_shared_object, &cref_ref::file);
}

void print_entry(std::FILE *stream, std::string label, const cref_hash_entry &entry) {
  label += ' ';
  for (const bool definitions : {true, false}) {
    for (auto ref = entry.refs.rbegin(); ref != entry.refs.rend(); ++ref) {
      if (ref->defines != definitions) continue;
      label.resize(std::max(label.size(), file_column), ' ');
      lfinfo(stream, "%s%B\n", label, ref->file);
      label.clear();
    }
  }
}

class nocrossrefs_checker {
public:
  nocrossrefs_checker() {
    for (auto group = script_commands.nocrossrefs.rbegin();
         group != script_commands.nocrossrefs.rend(); ++group) {
      for (const std::string &name : *group) groups_of_section_[name].push_back(&*group);
    }
  }

  void check_global(const cref_hash_entry &entry) {
    const quv_link_hash_entry *symbol = symbol_of(entry);
    if (symbol == nullptr || !symbol->is_defined()) return;
    for (const section_group *group : groups_of(symbol->def.section)) {
      for (auto ref = entry.refs.rbegin(); ref != entry.refs.rend(); ++ref) {
        for (const reference &use : references_in(ref->file)[{nullptr, symbol->string}])
          check(use, symbol->def.section, *group);
      }
    }
  }

  void check_locals(quv *file) {
    for (const quv_symbol *symbol : symbols_of(file)) {
      if (!is_local(symbol) || (symbol->flags & (QSF_WARNING | QSF_INDIRECT | QSF_FILE)) != 0)
        continue;
      for (const section_group *group : groups_of(symbol->section)) {
        for (const reference &use : references_in(file)[key_of(symbol)])
          check(use, symbol->section, *group);
      }
    }
  }

private:
  using section_group = std::vector<std::string>;
  struct reference {
    quv_section *section;
    const arelent *reloc;
  };
  /// A local symbol is known by its section and name, a global one by its name alone.
  using symbol_key = std::pair<const quv_section *, std::string_view>;
  using reference_index = std::map<symbol_key, std::vector<reference>>;

  static bool is_local(const quv_symbol *symbol) {
    return (symbol->flags & (QSF_LOCAL | QSF_SECTION_SYM)) != 0 &&
           (symbol->flags & QSF_GLOBAL) == 0;
  }
  static symbol_key key_of(const quv_symbol *symbol) {
    return {is_local(symbol) ? symbol->section : nullptr, symbol->name};
  }

  std::span<const section_group *const> groups_of(const quv_section *input) const {
    if (input->output_section == nullptr) return {};
    const auto found = groups_of_section_.find(input->output_section->name);
    if (found == groups_of_section_.end()) return {};
    return found->second;
  }

  /// The relocations of those of the file's sections that are in some group.
  reference_index &references_in(quv *file) {
    const auto [index, is_new] = references_.try_emplace(file);
    if (!is_new || statement_of(file) == nullptr) return index->second;
    for (quv_section *section : quv_sections(file)) {
      if (groups_of(section).empty()) continue;
      for (const arelent *reloc : relocations_of(section)) {
        if (reloc->sym_ptr_ptr != nullptr && *reloc->sym_ptr_ptr != nullptr) {
          index->second[key_of(*reloc->sym_ptr_ptr)].push_back({section, reloc});
        }
      }
    }
    return index->second;
  }

  static void check(const reference &use, const quv_section *definition,
                    const section_group &group) {
    const std::string_view from = use.section->output_section->name,
                           to = definition->output_section->name;
    if (from == to || std::ranges::count(group, from) == 0) return;
    einfo(_("%X%C: prohibited cross reference from %s to `%T' in %s\n"), use.section->owner,
          use.section, use.reloc->address, from, (*use.reloc->sym_ptr_ptr)->name, to);
  }

  std::unordered_map<std::string_view, std::vector<const section_group *>> groups_of_section_;
  std::unordered_map<const quv *, reference_index> references_;
};

}  // namespace

void add_cref(const char *name, quv *file, const quv_section *section) {
  const cref_ref mention{file, !quv_is_und_section(section) && !quv_is_com_section(section)};
  if (!held_back.active) return record(name, mention);
  held_back.mentions.emplace_back(name, mention);
}

void handle_asneeded_cref(quv_as_needed_event event) {
  if (event == notice_needed && held_back.active) {
    for (const auto &[name, mention] : held_back.mentions) record(name, mention);
  }
  held_back.mentions.clear();
  held_back.active = event == notice_as_needed;
}

void output_cref(std::FILE *stream) {
  lfinfo(stream, _("\nCross Reference Table\n\n"));
  lfinfo(stream, "%s%s", fill_to_column(_("Symbol"), file_column, file_column), _("File\n"));
  if (cref_table().count == 0) return lfinfo(stream, _("No symbols\n"));

  std::vector<std::pair<std::string, const cref_hash_entry *>> entries;
  cref_table().traverse([&](const cref_hash_entry *entry) {
    entries.emplace_back(demangled_or_plain(entry->string), entry);
    return true;
  });
  std::ranges::stable_sort(entries, [](const auto &a, const auto &b) { return a.first < b.first; });
  for (const auto &[name, entry] : entries) {
    if (is_listed(*entry)) print_entry(stream, name, *entry);
  }
}

void check_nocrossrefs() {
  if (script_commands.nocrossrefs.empty()) return;
  nocrossrefs_checker checker;
  cref_table().traverse([&](const cref_hash_entry *entry) {
    checker.check_global(*entry);
    return true;
  });
  for (const lang_input_statement *input : file_chain) checker.check_locals(input->handle);
}
