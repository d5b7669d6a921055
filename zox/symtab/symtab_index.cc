// The name and address indexes of symbol tables, kept with each objfile and brought up to date
// when its lists change. New symtabs are prepended as units are expanded, so the symtab indexes
// grow by the new ones alone; any other change rebuilds them.

#include "zox/symtab/symtab_index.h"

#include <algorithm>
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

struct symtab_index {
  unsigned generation = ~0u;
  symtab *indexed_head = nullptr;
  uint64_t next_number = 0;
  std::unordered_map<std::string, std::vector<numbered_symtab>> names[2];
  std::multimap<CORE_ADDR, address_range<symtab>> ranges;
  CORE_ADDR longest = 0;

  void clear() {
    indexed_head = nullptr;
    next_number = 0;
    names[0].clear();
    names[1].clear();
    ranges.clear();
    longest = 0;
  }

  void add(symtab *s) {
    uint64_t number = next_number++;
    if (!s->primary) return;
    const blockvector *bv = s->blockvector;
    for (int index : {GLOBAL_BLOCK, STATIC_BLOCK}) {
      for (symbol *sym : block_symbols(bv->blocks[index]->dict)) {
        std::vector<numbered_symtab> &list = names[index][name_key(symbol_search_name(sym->ginfo))];
        if (list.empty() || list.back().table != s) list.push_back({number, s});
      }
    }
    const block *global = bv->global_block();
    ranges.emplace(global->start, address_range<symtab>{global->end, number, s});
    longest = std::max(longest, global->end - global->start);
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

struct psymtab_index {
  unsigned generation = ~0u;
  std::unordered_map<std::string, std::vector<partial_symtab *>> names[2];
  std::multimap<CORE_ADDR, address_range<partial_symtab>> ranges;
  CORE_ADDR longest = 0;

  void update(objfile *file) {
    if (generation == file->psymtabs_generation) return;
    names[0].clear();
    names[1].clear();
    ranges.clear();
    longest = 0;
    uint64_t number = 0;
    for (partial_symtab *p = file->psymtabs; p; p = p->next, ++number) {
      for (bool global : {true, false}) {
        for (partial_symbol *psym : global ? p->global_symbols() : p->static_symbols()) {
          std::vector<partial_symtab *> &list =
              names[global][name_key(symbol_search_name(psym->ginfo))];
          if (list.empty() || list.back() != p) list.push_back(p);
        }
      }
      if (p->textlow < p->texthigh) {
        ranges.emplace(p->textlow, address_range<partial_symtab>{p->texthigh, number, p});
        longest = std::max(longest, p->texthigh - p->textlow);
      }
    }
    generation = file->psymtabs_generation;
  }
};

/// The tables whose ranges cover `pc`, in list order.
template <typename Table>
std::vector<Table *> covering(const std::multimap<CORE_ADDR, address_range<Table>> &ranges,
                              CORE_ADDR longest, CORE_ADDR pc, bool newest_first) {
  std::vector<const address_range<Table> *> found;
  for (auto at = ranges.upper_bound(pc); at != ranges.begin();) {
    --at;
    if (pc - at->first > longest) break;  // nothing that starts earlier reaches `pc`
    if (pc < at->second.end) found.push_back(&at->second);
  }
  std::sort(found.begin(), found.end(), [newest_first](const auto *a, const auto *b) {
    return newest_first ? a->number > b->number : a->number < b->number;
  });
  std::vector<Table *> tables;
  for (const auto *range : found) tables.push_back(range->table);
  return tables;
}

}  // namespace

std::optional<std::vector<symtab *>> symtabs_naming(objfile *file, int block_index,
                                                    std::string_view name) {
  symtab_index &index = objfile_data(file).obtain<symtab_index>();
  if (!index.update(file)) return std::nullopt;
  std::vector<symtab *> tables;
  auto found = index.names[block_index].find(name_key(name));
  if (found == index.names[block_index].end()) return tables;
  for (auto entry = found->second.rbegin(); entry != found->second.rend(); ++entry)
    tables.push_back(entry->table);
  return tables;
}

std::vector<partial_symtab *> psymtabs_naming(objfile *file, bool global, std::string_view name) {
  psymtab_index &index = objfile_data(file).obtain<psymtab_index>();
  index.update(file);
  auto found = index.names[global].find(name_key(name));
  if (found == index.names[global].end()) return {};
  return found->second;
}

std::optional<std::vector<symtab *>> symtabs_covering(objfile *file, CORE_ADDR pc) {
  symtab_index &index = objfile_data(file).obtain<symtab_index>();
  if (!index.update(file)) return std::nullopt;
  return covering(index.ranges, index.longest, pc, true);
}

std::vector<partial_symtab *> psymtabs_covering(objfile *file, CORE_ADDR pc) {
  psymtab_index &index = objfile_data(file).obtain<psymtab_index>();
  index.update(file);
  return covering(index.ranges, index.longest, pc, false);
}
