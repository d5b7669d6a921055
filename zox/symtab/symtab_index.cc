// The name and address indexes of symbol tables, kept with each objfile and brought up to date
// when its lists change. New symtabs are prepended as units are expanded, so the symtab indexes
// grow by the new ones alone; any other change rebuilds them.

#include "zox/symtab/symtab_index.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <map>
#include <unordered_map>

#include "zox/symtab/block.h"
#include "zox/symtab/dictionary.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/psymtab.h"

std::string name_key(std::string_view name) {
  std::string key;
  key.reserve(name.size());
  for (char c : name) {
    if (c == '\0' || c == '(') break;
    if (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r') continue;
    key += c;
  }
  return key;
}

namespace {

/// A symtab with its place in the list: later ones have higher numbers and come first.
struct numbered_symtab {
  uint64_t number;
  symtab *table;
};

template <typename Table>
struct address_range {
  CORE_ADDR end;
  uint64_t number;
  Table *table;
};

/// Ranges by their start, kept apart by the power of two of their length: a walk back from an
/// address can stop, in each class, where even that class's longest range would not reach it.
/// One index for all would walk back as far as its longest range reaches, which for a start-up
/// unit whose ranges lie at both ends of the text is the whole text.
template <typename Table>
class range_index {
public:
  void clear() {
    for (length_class &lengths : classes_) {
      lengths.ranges.clear();
      lengths.longest = 0;
    }
    used_.clear();
  }

  void add(CORE_ADDR start, CORE_ADDR end, uint64_t number, Table *table) {
    const CORE_ADDR length = end - start;
    const auto which = static_cast<std::size_t>(std::bit_width(length));
    length_class &lengths = classes_[which];
    if (lengths.ranges.empty() && std::find(used_.begin(), used_.end(), which) == used_.end())
      used_.push_back(which);
    lengths.ranges.emplace(start, address_range<Table>{end, number, table});
    lengths.longest = std::max(lengths.longest, length);
  }

  /// The tables whose ranges cover `pc`, in list order.
  std::vector<Table *> covering(CORE_ADDR pc, bool newest_first) const {
    std::vector<const address_range<Table> *> found;
    for (std::size_t which : used_) {
      const length_class &lengths = classes_[which];
      for (auto at = lengths.ranges.upper_bound(pc); at != lengths.ranges.begin();) {
        --at;
        if (pc - at->first > lengths.longest) break;  // nothing that starts earlier reaches `pc`
        if (pc < at->second.end) found.push_back(&at->second);
      }
    }
    std::sort(found.begin(), found.end(), [newest_first](const auto *a, const auto *b) {
      return newest_first ? a->number > b->number : a->number < b->number;
    });
    std::vector<Table *> tables;
    tables.reserve(found.size());
    for (const auto *range : found) tables.push_back(range->table);
    return tables;
  }

private:
  struct length_class {
    std::multimap<CORE_ADDR, address_range<Table>> ranges;
    CORE_ADDR longest = 0;
  };
  std::array<length_class, std::numeric_limits<CORE_ADDR>::digits + 1> classes_;
  std::vector<std::size_t> used_;  ///< The classes that hold ranges.
};

/// The names of the symbols of each primary symtab's global and static blocks.
struct symtab_names {
  std::unordered_map<std::string, std::vector<numbered_symtab>> names[2];

  void clear() {
    names[0].clear();
    names[1].clear();
  }
  void add(symtab *s, uint64_t number) {
    for (int index : {GLOBAL_BLOCK, STATIC_BLOCK}) {
      for (symbol *sym : block_symbols(s->blockvector->blocks[index]->dict)) {
        std::vector<numbered_symtab> &list = names[index][name_key(symbol_search_name(sym->ginfo))];
        if (list.empty() || list.back().table != s) list.push_back({number, s});
      }
    }
  }
};

/// The ranges of each primary symtab's global block.
struct symtab_ranges {
  range_index<symtab> ranges;

  void clear() { ranges.clear(); }
  void add(symtab *s, uint64_t number) {
    const block *global = s->blockvector->global_block();
    ranges.add(global->start, global->end, number, s);
  }
};

/// An index of an objfile's symtabs, kept apart for names and for addresses: a lookup by
/// address has no need of the names of every symbol the file's expanded units hold.
template <typename Contents>
struct symtab_index {
  unsigned generation = ~0u;
  symtab *indexed_head = nullptr;
  uint64_t next_number = 0;
  Contents contents;

  void clear() {
    indexed_head = nullptr;
    next_number = 0;
    contents.clear();
  }

  void add(symtab *s) {
    uint64_t number = next_number++;
    if (s->primary) contents.add(s, number);
  }

  /// Whether the index holds every symtab of the objfile now.
  bool update(objfile *file) {
    if (generation == file->symtabs_generation) return true;
    std::vector<symtab *> fresh;
    symtab *s = file->symtabs;
    for (; s && s != indexed_head; s = s->next) {
      if (!s->blockvector) return false;  // a unit is being built
      fresh.push_back(s);
    }
    if (s != indexed_head || fresh.empty()) {  // something other than a new unit changed
      clear();
      fresh.clear();
      for (s = file->symtabs; s; s = s->next) {
        if (!s->blockvector) return false;
        fresh.push_back(s);
      }
    }
    for (auto table = fresh.rbegin(); table != fresh.rend(); ++table) add(*table);
    indexed_head = file->symtabs;
    generation = file->symtabs_generation;
    return true;
  }
};

struct psymtab_names {
  unsigned generation = ~0u;
  std::unordered_map<std::string, std::vector<partial_symtab *>> names[2];

  void update(objfile *file) {
    if (generation == file->psymtabs_generation) return;
    names[0].clear();
    names[1].clear();
    for (partial_symtab *p = file->psymtabs; p; p = p->next) {
      for (bool global : {true, false}) {
        for (partial_symbol *psym : global ? p->global_symbols() : p->static_symbols()) {
          std::vector<partial_symtab *> &list =
              names[global][name_key(symbol_search_name(psym->ginfo))];
          if (list.empty() || list.back() != p) list.push_back(p);
        }
      }
    }
    generation = file->psymtabs_generation;
  }
};

struct psymtab_ranges {
  unsigned generation = ~0u;
  range_index<partial_symtab> ranges;

  void update(objfile *file) {
    if (generation == file->psymtabs_generation) return;
    ranges.clear();
    uint64_t number = 0;
    for (partial_symtab *p = file->psymtabs; p; p = p->next, ++number) {
      if (p->textlow < p->texthigh) ranges.add(p->textlow, p->texthigh, number, p);
    }
    generation = file->psymtabs_generation;
  }
};

}  // namespace

std::optional<std::vector<symtab *>> symtabs_naming(objfile *file, int block_index,
                                                    std::string_view name) {
  auto &index = objfile_data(file).obtain<symtab_index<symtab_names>>();
  if (!index.update(file)) return std::nullopt;
  std::vector<symtab *> tables;
  auto &names = index.contents.names[block_index];
  auto found = names.find(name_key(name));
  if (found == names.end()) return tables;
  for (auto entry = found->second.rbegin(); entry != found->second.rend(); ++entry)
    tables.push_back(entry->table);
  return tables;
}

std::vector<partial_symtab *> psymtabs_naming(objfile *file, bool global, std::string_view name) {
  psymtab_names &index = objfile_data(file).obtain<psymtab_names>();
  index.update(file);
  auto found = index.names[global].find(name_key(name));
  if (found == index.names[global].end()) return {};
  return found->second;
}

std::optional<std::vector<symtab *>> symtabs_covering(objfile *file, CORE_ADDR pc) {
  auto &index = objfile_data(file).obtain<symtab_index<symtab_ranges>>();
  if (!index.update(file)) return std::nullopt;
  return index.contents.ranges.covering(pc, true);
}

std::vector<partial_symtab *> psymtabs_covering(objfile *file, CORE_ADDR pc) {
  psymtab_ranges &index = objfile_data(file).obtain<psymtab_ranges>();
  index.update(file);
  return index.ranges.covering(pc, false);
}
