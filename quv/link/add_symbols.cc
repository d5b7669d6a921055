// The generic linker's table, and how objects and archives of any format enter it.

#include <algorithm>
#include <unordered_map>

#include "pallum/text.h"
#include "quv/archive/archive.h"
#include "quv/core/target.h"
#include "quv/link/generic_link.h"

namespace {

/// The `archive_pass` of a member that is never to be looked at again.
constexpr int member_settled = -1;

struct generic_link_hash_table final : quv_link_hash_table {
  quv_link_hash_entry *new_entry() override { return memory.make<quv_generic_link_hash_entry>(); }
  size_t entry_size() const override { return sizeof(quv_generic_link_hash_entry); }
};

/// Keeps the most informative of the symbols that share an entry, to be written for all of them.
void offer_output_symbol(quv_generic_link_hash_entry *entry, quv_symbol *symbol) {
  const bool is_common = quv_is_com_section(symbol->section);
  if (entry->sym != nullptr && (quv_is_und_section(symbol->section) ||
                                (is_common && !quv_is_und_section(entry->sym->section)))) {
    return;
  }
  entry->sym = symbol;
  if (is_common) symbol->flags |= QSF_OLD_COMMON;
}

bool add_object_symbols(quv *input, quv_link_info &info, bool collect) {
  if (!quv_generic_link_read_symbols(input)) return false;
  const quv_symbol_table symbols = quv_outsymbols(input);
  for (size_t i = 0; i < symbols.size(); ++i) {
    quv_symbol *symbol = symbols[i];
    if (!quv_link_is_external(symbol)) continue;

    const char *name = symbol->name;
    const char *string = symbol->name;
    if (i + 1 < symbols.size()) {
      if ((symbol->flags & QSF_INDIRECT) || quv_is_ind_section(symbol->section)) {
        string = symbols[++i]->name;
      } else if (symbol->flags & QSF_WARNING) {
        name = symbols[++i]->name;
      }
    }
    quv_link_hash_entry *entry = nullptr;
    if (!_quv_generic_link_add_one_symbol(info, input, name, symbol->flags, symbol->section,
                                          symbol->value, string, false, collect, &entry)) {
      return false;
    }
    if ((symbol->flags & QSF_CONSTRUCTOR) && entry->type == quv_link_hash_new) {
      symbol->udata.p = nullptr;
      continue;
    }
    if (info.output_quv->xvec == input->xvec && info.hash->type == quv_link_generic_hash_table) {
      offer_output_symbol(static_cast<quv_generic_link_hash_entry *>(entry), symbol);
    }
    symbol->udata.p = entry;
  }
  return true;
}

bool wants_definition(const quv_link_hash_entry *entry) {
  return entry->type == quv_link_hash_undefined || entry->type == quv_link_hash_common;
}

/// One search of an archive for the members that define what is undefined.
class archive_scan {
public:
  archive_scan(quv *archive, quv_link_info &info, bool collect)
      : archive_(archive), info_(info), collect_(collect), pass_(archive->archive_pass + 1) {
    symindex index = 0;
    for (const armap_entry &symbol : quv_archive_symbol_map(archive)) {
      definers_[symbol.name].push_back(index++);
    }
  }

  bool run() {
    for (quv_link_hash_entry **link = &info_.hash->undefs; *link != nullptr;) {
      quv_link_hash_entry *entry = *link;
      if (wants_definition(entry)) {
        if (!offer_members(entry)) return false;
      } else if (entry != info_.hash->undefs_tail) {
        *link = std::exchange(entry->next_undef, entry);
        continue;
      }
      link = &entry->next_undef;
    }
    archive_->archive_pass = pass_;
    return true;
  }

private:
  enum class verdict { failed, unneeded, needed };

  bool offer_members(const quv_link_hash_entry *entry) {
    auto found = definers_.find(entry->string);
    if (found == definers_.end() && info_.auto_import != 0) {
      found = definers_.find(concat("__imp_", entry->string));
    }
    if (found == definers_.end()) return true;

    for (const symindex index : found->second) {
      if (!wants_definition(entry)) break;
      quv *member = quv_get_elt_at_index(archive_, index);
      if (member == nullptr) return false;
      if (member->archive_pass == member_settled || member->archive_pass == pass_) continue;
      if (!quv_check_format(member, quv_object)) {
        member->archive_pass = member_settled;
        continue;
      }
      const verdict outcome = examine(member);
      if (outcome == verdict::failed) return false;
      member->archive_pass = outcome == verdict::needed ? member_settled : pass_;
      // A new member may need those that were found unneeded before.
      if (outcome == verdict::needed) ++pass_;
    }
    return true;
  }

  verdict examine(quv *member) {
    if (!quv_generic_link_read_symbols(member)) return verdict::failed;
    for (quv_symbol *symbol : quv_outsymbols(member)) {
      const bool is_common = quv_is_com_section(symbol->section);
      if (!is_common && !(symbol->flags & (QSF_GLOBAL | QSF_WEAK | QSF_INDIRECT))) continue;
      quv_link_hash_entry *entry =
          quv_link_hash_lookup(info_.hash, symbol->name, false, false, true);
      if (entry == nullptr || !wants_definition(entry)) continue;

      if (!is_common || (entry->is_undefined() && entry->undef.owner == nullptr)) {
        const bool added = info_.callbacks->add_archive_element(info_, member, symbol->name) &&
                           (is_common || add_object_symbols(member, info_, collect_));
        return added ? verdict::needed : verdict::failed;
      }
      // A common symbol lends its size without bringing its member in.
      const quv_size_type size = quv_asymbol_value(symbol);
      if (entry->is_undefined()) {
        quv_link_make_common(entry, entry->undef.owner, symbol->section, size);
      } else {
        entry->common.size = std::max(entry->common.size, size);
      }
    }
    return verdict::unneeded;
  }

  quv *archive_;
  quv_link_info &info_;
  bool collect_;
  int pass_;
  std::unordered_map<std::string_view, std::vector<symindex>> definers_;
};

bool add_symbols(quv *input, quv_link_info &info, bool collect) {
  if (input->format == quv_object) return add_object_symbols(input, info, collect);
  if (input->format != quv_archive) return quv_fail(quv_error_wrong_format);
  if (!input->has_armap) return quv_link_accept_unindexed_archive(input);
  return archive_scan(input, info, collect).run();
}

}  // namespace

quv_link_hash_table *_quv_generic_link_hash_table_create(quv *) {
  return new generic_link_hash_table;
}

bool quv_generic_link_read_symbols(quv *input) {
  if (input->outsymbols != nullptr) return true;
  const std::optional<quv_symbol_table> symbols = quv_canonicalize_symtab(input);
  if (!symbols) return false;
  input->outsymbols = symbols->data();
  input->symcount = symbols->size();
  return true;
}

bool quv_link_is_external(const quv_symbol *symbol) {
  constexpr flagword external_flags =
      QSF_GLOBAL | QSF_WEAK | QSF_UNIQUE | QSF_CONSTRUCTOR | QSF_WARNING | QSF_INDIRECT;
  return (symbol->flags & external_flags) || quv_is_und_section(symbol->section) ||
         quv_is_com_section(symbol->section) || quv_is_ind_section(symbol->section);
}

bool quv_link_accept_unindexed_archive(quv *archive) {
  if (quv_openr_next_archived_file(archive, nullptr) != nullptr)
    return quv_fail(quv_error_no_armap);
  // Only an archive that ends where its first member would begin is empty.
  return quv_get_error() == quv_error_no_more_archived_files;
}

bool _quv_generic_link_add_symbols(quv *input, quv_link_info &info) {
  return add_symbols(input, info, false);
}

bool _quv_generic_link_add_symbols_collect(quv *input, quv_link_info &info) {
  return add_symbols(input, info, true);
}
