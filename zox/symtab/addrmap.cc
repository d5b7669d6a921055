// Address maps as sorted lists of transitions: each entry gives the object of the addresses from
// its start up to the next entry's start.

#include "zox/symtab/addrmap.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

#include "pallum/objalloc.h"

struct addrmap {
  bool fixed = false;
  std::map<CORE_ADDR, void *> transitions;           ///< While mutable.
  std::vector<std::pair<CORE_ADDR, void *>> sorted;  ///< Once fixed.
};

addrmap *addrmap_create_mutable(objalloc &pool) {
  addrmap *map = pool.make<addrmap>();
  map->transitions[0] = nullptr;
  return map;
}

namespace {

/// Makes `address` start a transition, keeping the object that covered it.
void split_at(addrmap *map, CORE_ADDR address) {
  auto at = map->transitions.upper_bound(address);
  void *covering = std::prev(at)->second;
  map->transitions.emplace(address, covering);
}

}  // namespace

void addrmap_set_empty(addrmap *map, CORE_ADDR start, CORE_ADDR end_inclusive, void *object) {
  if (map->fixed || end_inclusive < start) return;
  // Readers mostly give ranges in ascending order, each above all before it.
  if (auto last = std::prev(map->transitions.end()); last->first <= start && !last->second) {
    if (last->first == start)
      last->second = object;
    else
      map->transitions.emplace_hint(map->transitions.end(), start, object);
    if (end_inclusive + 1 != 0)
      map->transitions.emplace_hint(map->transitions.end(), end_inclusive + 1, nullptr);
    return;
  }
  split_at(map, start);
  if (end_inclusive + 1 != 0) split_at(map, end_inclusive + 1);
  for (auto at = map->transitions.find(start);
       at != map->transitions.end() && at->first <= end_inclusive; ++at) {
    if (!at->second) at->second = object;
    if (at->first == end_inclusive) break;
  }
}

void *addrmap_find(const addrmap *map, CORE_ADDR address) {
  if (map->fixed) {
    auto at = std::upper_bound(map->sorted.begin(), map->sorted.end(), address,
                               [](CORE_ADDR a, const auto &t) { return a < t.first; });
    return at == map->sorted.begin() ? nullptr : std::prev(at)->second;
  }
  auto at = map->transitions.upper_bound(address);
  return at == map->transitions.begin() ? nullptr : std::prev(at)->second;
}

addrmap *addrmap_create_fixed(const addrmap *mutable_map, objalloc &pool) {
  addrmap *map = pool.make<addrmap>();
  map->fixed = true;
  void *previous = &map;  // matches no object, so the first transition is kept
  if (mutable_map->fixed) {
    map->sorted = mutable_map->sorted;
    return map;
  }
  for (const auto &[start, object] : mutable_map->transitions) {
    if (object == previous) continue;
    map->sorted.emplace_back(start, object);
    previous = object;
  }
  return map;
}

void addrmap_relocate(addrmap *map, CORE_ADDR offset) {
  if (map->fixed) {
    // The first transition covers the bottom of the address space and stays there.
    for (size_t i = 1; i < map->sorted.size(); ++i) map->sorted[i].first += offset;
    return;
  }
  std::map<CORE_ADDR, void *> moved;
  for (const auto &[start, object] : map->transitions) moved[start ? start + offset : 0] = object;
  map->transitions = std::move(moved);
}
