// Choosing the members of an archive that an ELF link needs.
//
// Members are taken in index order, in passes, until a pass leaves nothing newly undefined. Only
// the first pass reads the whole index; later ones visit the entries whose names have since come
// to be wanted, which takes the same members in the same order.

#include <algorithm>
#include <bit>
#include <set>

#include "pallum/text.h"
#include "quv/archive/archive.h"
#include "quv/elf/link/input/input.h"
#include "quv/link/generic_link.h"

namespace {

/// Whether the member gives a common symbol something better: a variable with a value.
bool defines_as_data(quv *member, std::string_view name) {
  if (member == nullptr || !quv_check_format(member, quv_object) || member->archive_pass != 0 ||
      !quv_is_elf(member)) {
    return false;
  }
  const auto globals = elf_read_global_symbols(member);
  if (!globals) return false;
  const elf_backend_data &backend = elf_backend(member);
  for (const elf_internal_sym &sym : globals->symbols) {
    const char *candidate = globals->name(sym);
    if (candidate == nullptr) return false;
    if (candidate != name) continue;
    const unsigned binding = elf_st_bind(sym.st_info);
    return (binding == STB_GLOBAL || binding >= STB_LOOS) &&
           !backend.is_function_type(elf_st_type(sym.st_info)) && sym.st_shndx != SHN_UNDEF &&
           !backend.common_definition(sym) &&
           !(sym.st_shndx >= SHN_LORESERVE && sym.st_shndx < SHN_ABS);
  }
  return false;
}

class archive_scan {
public:
  archive_scan(quv *archive, quv_link_info &info)
      : archive_(archive), info_(info), index_(quv_archive_symbol_map(archive)),
        settled_(index_.size()) {}

  bool run() {
    for (size_t i = 0; i < index_.size(); ++i) {
      if (!consider(i)) return false;
    }
    while (std::exchange(list_grew_, false)) {
      last_included_ = -1;
      for (auto i = next_candidate(0); i; i = next_candidate(*i + 1)) {
        if (!consider(*i)) return false;
      }
    }
    return true;
  }

private:
  using hashed_position = std::pair<unsigned long, size_t>;

  static unsigned long name_hash(const char *name) {
    return quv_hash_string(elf_unversioned_name(name));
  }

  bool consider(size_t i) {
    if (settled_[i]) return true;
    const armap_entry &symbol = index_[i];
    if (symbol.member_pos == last_included_) return settled_[i] = true;
    const quv_link_hash_entry *entry =
        elf_backend(archive_).archive_symbol_lookup(archive_, info_, symbol.name);
    if (entry == nullptr || entry->type == quv_link_hash_undefweak) return true;
    if (entry->type == quv_link_hash_common) {
      return !defines_as_data(_quv_get_elt_at_filepos(archive_, symbol.member_pos), symbol.name) ||
             include(i);
    }
    return entry->type == quv_link_hash_undefined ? include(i) : settled_[i] = true;
  }

  bool include(size_t i) {
    last_included_ = index_[i].member_pos;
    quv *member = _quv_get_elt_at_filepos(archive_, last_included_);
    if (member == nullptr) return false;
    quv_hold_member_bytes(member);
    if (!quv_check_format(member, quv_object)) return false;
    // The index promised a definition that the member, already linked, did not give.
    if (std::exchange(member->archive_pass, 1) != 0) return quv_fail(quv_error_bad_value);

    const quv_link_hash_entry *old_tail = info_.hash->undefs_tail;
    if (!info_.callbacks->add_archive_element(info_, member, index_[i].name) ||
        !member->xvec->_quv_link_add_symbols(member, info_)) {
      return false;
    }
    note_wanted_names(member, old_tail);
    while (i > 0 && index_[i - 1].member_pos == last_included_) --i;
    for (; i < index_.size() && index_[i].member_pos == last_included_; ++i) settled_[i] = true;
    return true;
  }

  void note_wanted_names(const quv *member, const quv_link_hash_entry *old_tail) {
    for (const auto *entry = old_tail != nullptr ? old_tail->next_undef : info_.hash->undefs;
         entry != nullptr; entry = entry->next_undef) {
      wanted_.push_back(entry);
      list_grew_ = true;
    }
    if (!elf_has_tdata(member)) return;
    // A weak reference that turns common does so without joining the undefined list.
    for (const elf_link_hash_entry *entry : elf_tdata(member)->sym_hashes) {
      if (entry != nullptr && entry->type == quv_link_hash_common) wanted_.push_back(entry);
    }
  }

  std::optional<size_t> next_candidate(size_t from) {
    // A name wanted and since defined, as most are by the members taken after it in the same
    // pass, settles every entry that bears it: the entries of its hash need not be looked for.
    std::erase_if(wanted_, [](const quv_link_hash_entry *entry) { return entry->is_defined(); });
    if (wanted_.empty() && candidates_.empty()) return std::nullopt;
    if (names_.first.empty()) index_names();
    for (const quv_link_hash_entry *entry : std::exchange(wanted_, {})) {
      const unsigned long hash = wanted_hash(*entry);
      for (size_t at = names_.first[hash & names_.mask]; at != no_entry; at = names_.next[at]) {
        if (names_.entries[at].first == hash) candidates_.insert(names_.entries[at].second);
      }
    }
    const auto found = candidates_.lower_bound(from);
    if (found == candidates_.end()) return std::nullopt;
    return candidates_.extract(found).value();
  }

  /// Buckets of the names still open after the first pass, by their hash: a name that comes to be
  /// wanted finds every entry of its hash, and any that does not match is considered in vain.
  void index_names() {
    names_.entries.reserve(std::ranges::count(settled_, false));
    for (size_t i = 0; i < index_.size(); ++i) {
      if (!settled_[i]) names_.entries.emplace_back(name_hash(index_[i].name), i);
    }
    const size_t buckets = std::bit_ceil(std::max<size_t>(names_.entries.size(), 1));
    names_.mask = buckets - 1;
    names_.first.assign(buckets, no_entry);
    names_.next.resize(names_.entries.size());
    for (size_t at = 0; at < names_.entries.size(); ++at) {
      size_t &first = names_.first[names_.entries[at].first & names_.mask];
      names_.next[at] = std::exchange(first, at);
    }
  }

  /// The hash of the name without its version. The symbol table keeps the hash of the whole name,
  /// which is the same for a name that has no version.
  static unsigned long wanted_hash(const quv_link_hash_entry &entry) {
    const std::string_view name = entry.string;
    return name.size() == entry.length && name.find(ELF_VER_CHR) == std::string_view::npos
               ? entry.hash
               : quv_hash_string(elf_unversioned_name(name));
  }

  quv *archive_;
  quv_link_info &info_;
  std::span<const armap_entry> index_;
  std::vector<bool> settled_;  ///< The name is defined, or its member has been taken.
  file_ptr last_included_ = -1;
  bool list_grew_ = false;
  std::vector<const quv_link_hash_entry *> wanted_;
  static constexpr size_t no_entry = SIZE_MAX;
  struct name_buckets {
    std::vector<hashed_position> entries;
    std::vector<size_t> first;  ///< The latest entry of each bucket.
    std::vector<size_t> next;   ///< The entry before each in its bucket.
    size_t mask = 0;
  } names_;
  std::set<size_t> candidates_;
};

}  // namespace

bool elf_link_add_archive_symbols(quv *archive, quv_link_info &info) {
  if (!archive->has_armap) return quv_link_accept_unindexed_archive(archive);
  return archive_scan(archive, info).run();
}

elf_link_hash_entry *_quv_elf_archive_symbol_lookup(quv *, quv_link_info &info, const char *name) {
  const auto find = [&](std::string_view text) {
    return elf_link_hash_lookup(info, text, false, false, true);
  };
  const std::string_view full = name;
  if (elf_link_hash_entry *entry = find(full)) return entry;

  // A default version also satisfies references that name it as any version, or as none.
  const std::string_view plain = elf_unversioned_name(full);
  if (char_at(full, plain.size() + 1) != ELF_VER_CHR) return nullptr;
  elf_link_hash_entry *entry = find(concat(plain, full.substr(plain.size() + 1)));
  return entry != nullptr ? entry : find(plain);
}
