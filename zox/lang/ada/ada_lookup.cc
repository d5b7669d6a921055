// Collecting the candidates of an Ada name, and the compiler's renaming encodings.
//
// The global search asks which partial symbol tables hold a match before expanding them, and
// large blocks are searched the same way: through an index of their names by every place a
// match may start, made once for each object file or block.  The candidates still come in the
// order of the tables and dictionaries, which decides which one is taken.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "pallum/demangle/demangle.h"
#include "zox/base/errors.h"
#include "zox/frame/function_of_pc.h"
#include "zox/lang/ada/ada_lang.h"
#include "zox/lang/ada/ada_lookup.h"
#include "zox/lang/ada/ada_types.h"
#include "zox/output/printing.h"
#include "zox/symtab/block.h"
#include "zox/symtab/dictionary.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/psymtab.h"
#include "zox/value/operations.h"
#include "zox/value/types/type.h"
#include "zox/value/value.h"

namespace {

/// How one lookup matches linkage names.
struct name_pattern {
  // The view borrows the caller's text, so a pattern must not outlive the string it was made from.
  std::string_view name;
  bool wild = false;

  // For a full match, whatever follows the name must pass `is_name_suffix`. With "pkg__proc", the
  // linkage name "pkg__proc__2" leaves "__2" to be judged, and "pkg__process" leaves "ess". The
  // prefix test comes first, which also keeps `substr` within the string.
  bool matches(std::string_view linkage_name) const {
    if (wild) return wild_match(name, linkage_name);
    return linkage_name.starts_with(name) && is_name_suffix(linkage_name.substr(name.size()));
  }
  /// The full form of the library-level main procedure: "_ada_" and the name.
  bool matches_main_form(std::string_view linkage_name) const {
    // The 5 is the length of "_ada_". For the name "main", "_ada_main" is cut at 9 and leaves an
    // empty suffix.
    return linkage_name.starts_with("_ada_") && linkage_name.substr(5).starts_with(name) &&
           is_name_suffix(linkage_name.substr(5 + name.size()));
  }
};

// `classify_name` fills this in; `pattern.name` may be a tail of the name that was asked for, not
// the whole of it.
struct lookup_kind {
  name_pattern pattern;
  bool search_locals = true;
};

lookup_kind classify_name(std::string_view name) {
  // The prefix is ten characters long and is cut off: "standard__integer" becomes a full match of
  // "integer". Block scopes are skipped, so a local entity called "integer" cannot hide the
  // predefined one. The match stays full although the remaining name has no "__".
  if (name.starts_with("standard__"))
    return {.pattern = {.name = name.substr(10), .wild = false}, .search_locals = false};
  // "proc" is matched wild and "pkg__proc" in full; the presence of "__" alone decides.
  return {.pattern = {.name = name, .wild = name.find("__") == std::string_view::npos}};
}

// A constant object of an enumeration type passes this test too, since only the class and the
// type's code are examined.
bool is_enumeration_literal(const symbol *sym) {
  return sym->aclass == LOC_CONST && sym->type &&
         check_typedef(sym->type)->code() == TYPE_CODE_ENUM;
}

/// Neither a function nor an enumeration literal.
bool is_nonfunction_symbol(const symbol *sym) {
  // A symbol without a type counts as a nonfunction, so it ends the outward search in
  // `ada_lookup_symbol_list` just as a variable does.
  if (!sym->type) return true;
  if (check_typedef(sym->type)->code() == TYPE_CODE_FUNC) return false;
  // Enumeration literals can be overloaded like functions in Ada, so finding one must not stop the
  // search of the outer blocks.
  return !is_enumeration_literal(sym);
}

// Two distinct type objects are taken as one type only when both are records or both are
// enumerations and their names agree. Two nulls are equal; a null and a type are not. Unnamed
// types are equivalent only to themselves.
bool equiv_types(type *a, type *b) {
  if (a == b) return true;
  if (!a || !b) return false;
  if (!((a->code() == TYPE_CODE_STRUCT && b->code() == TYPE_CODE_STRUCT) ||
        (a->code() == TYPE_CODE_ENUM && b->code() == TYPE_CODE_ENUM)))
    return false;
  const char *name_a = ada_type_name(a), *name_b = ada_type_name(b);
  return name_a && name_b && std::string_view(name_a) == name_b;
}

/// Whether `a` tells no more than `b`: the same symbol, or the same entity described again.
bool lesseq_defined_than(const symbol *a, const symbol *b) {
  if (a == b) return true;
  // Descriptions are only comparable within one domain and one class. `candidate_list` relies on
  // this when it groups its items by that pair.
  if (a->domain != b->domain || a->aclass != b->aclass) return false;
  switch (a->aclass) {
  case LOC_UNDEF: return true;
  case LOC_CONST:
    // Constants are the same entity when both the value and the type agree. Literals of value 2 in
    // two differently named enumerations therefore both stay as candidates.
    return a->ginfo.value.ivalue == b->ginfo.value.ivalue && equiv_types(a->type, b->type);
  case LOC_TYPEDEF: {
    if (!a->type || !b->type || a->type->code() != b->type->code()) return false;
    if (equiv_types(a->type, b->type)) return true;
    std::string_view name_a = a->ginfo.name ? a->ginfo.name : "";
    std::string_view name_b = b->ginfo.name ? b->ginfo.name : "";
    // The plain name gives way to its "___XV" form: "rec" tells no more than "rec___XVE", because
    // the longer name starts with "rec" and goes on with "___XV". The reverse is false, so the
    // order in which the two are found does not change which one is kept.
    return name_a.size() < name_b.size() && name_b.starts_with(name_a) &&
           name_b.substr(name_a.size()).starts_with("___XV");
  }
  default: return false;
  }
}

/// The candidates of one lookup.  A new symbol is compared with the collected ones from the
/// last to the first; only the same symbol, or one of the same domain and one of the classes that
/// can describe an entity twice, can decide, so only those are compared.
class candidate_list {
public:
  void add(symbol *sym, const block *blk) {
    // The set settles repeats of the very same symbol at once, for every class; the loop below
    // then only has to find different symbols that describe one entity.
    if (present_.contains(sym)) return;
    if (describes_twice(sym->aclass)) {
      std::vector<size_t> &same_kind = by_kind_[kind_of(sym)];
      // The count goes down from the last item, and `k-- > 0` tests before it decrements, so an
      // empty group is skipped without the unsigned index wrapping.
      for (size_t k = same_kind.size(); k-- > 0;) {
        ada_symbol_candidate &collected = items_[same_kind[k]];
        // The new symbol is tested first, so when both tell equally much the one collected earlier
        // stays, along with its block.
        if (lesseq_defined_than(sym, collected.sym)) return;
        if (lesseq_defined_than(collected.sym, sym)) {
          // The fuller symbol takes over the slot of the poorer one, which keeps its place in the
          // order of candidates. The slot's number in `same_kind` remains right because both
          // symbols have the same domain and class. The old symbol leaves `present_` so that the
          // set mirrors `items_`.
          present_.erase(collected.sym);
          collected = {sym, blk};
          present_.insert(sym);
          return;
        }
      }
      // The position is recorded before the push below, when `size()` is still the index the new
      // item will get.
      same_kind.push_back(items_.size());
    }
    present_.insert(sym);
    items_.push_back({sym, blk});
  }

  bool empty() const { return items_.empty(); }
  const std::vector<ada_symbol_candidate> &items() const { return items_; }
  // Only the items are moved out; the set and the groups still describe them, so nothing may be
  // added to the list afterwards.
  std::vector<ada_symbol_candidate> take() { return std::move(items_); }

private:
  static bool describes_twice(address_class aclass) {
    return aclass == LOC_UNDEF || aclass == LOC_CONST || aclass == LOC_TYPEDEF;
  }
  // Domain and class are packed into one key, which keeps pairs distinct as long as a class number
  // fits in eight bits.
  static unsigned kind_of(const symbol *sym) { return sym->domain << 8 | sym->aclass; }

  std::vector<ada_symbol_candidate> items_;
  std::unordered_set<const symbol *> present_;
  // Positions in `items_`, not pointers, since the vector may reallocate as it grows.
  std::unordered_map<unsigned, std::vector<size_t>> by_kind_;
};

/// Linkage names sorted by each place a match may start: the whole name for full matching,
/// and every component (after "__", after ".", after a leading "_ada_") for wild matching.  A
/// query gives the items whose names may match, in their original order; the caller applies
/// the exact test.
class name_index {
public:
  // `name_of` must return views that live as long as the index, because the entries keep views and
  // not copies. An empty view leaves the item out but still uses up its ordinal, so ordinals
  // continue to match the caller's own list.
  template <typename NameOf>
  void build(size_t count, NameOf name_of) {
    for (size_t item = 0; item < count; ++item) {
      std::string_view name = name_of(item);
      if (name.empty()) continue;
      const auto ordinal = static_cast<uint32_t>(item);
      full_.push_back({name, ordinal});
      wild_.push_back({name, ordinal});
      // Position 0 is entered above, so the scan starts at 1. For "pkg__proc" the only further key
      // is "proc", at 5, where the two characters before are underscores. In "_ada_main" the
      // single underscores do not count, and the third condition supplies "main" at 5.
      for (size_t at = 1; at < name.size(); ++at) {
        const bool component = name[at - 1] == '.' ||
                               (at >= 2 && name[at - 1] == '_' && name[at - 2] == '_') ||
                               (at == 5 && name.starts_with("_ada_"));
        if (component) wild_.push_back({name.substr(at), ordinal});
      }
    }
    auto by_key = [](const entry &a, const entry &b) { return a.key < b.key; };
    std::sort(full_.begin(), full_.end(), by_key);
    // Sorting by key loses the order of the items, which is why every entry carries its ordinal.
    std::sort(wild_.begin(), wild_.end(), by_key);
  }

  // The result is a superset of the matches: a prefix is all that is compared here. "proc" also
  // brings in "pkg__process", which the exact test has to reject.
  std::vector<uint32_t> candidates(const name_pattern &pattern) const {
    std::vector<uint32_t> found;
    if (pattern.wild) {
      starting_with(wild_, pattern.name, found);
    } else {
      starting_with(full_, pattern.name, found);
      // The main procedure's form starts with "_ada_", so it lies elsewhere in the sorted names
      // and needs a second range. The temporary string lasts until the call returns, which is long
      // enough for the view made from it.
      starting_with(full_, "_ada_" + std::string(pattern.name), found);
    }
    // Sorting the ordinals restores the dictionary or table order that decides which candidate
    // comes first. One item can be found through several keys, as "proc__proc" is for "proc", so
    // repeats are dropped.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
  }

private:
  struct entry {
    std::string_view key;
    uint32_t item;
  };

  static void starting_with(const std::vector<entry> &entries, std::string_view prefix,
                            std::vector<uint32_t> &found) {
    // In sorted order all keys with a given prefix are neighbours, starting at the first key not
    // less than the prefix itself. The walk can therefore stop at the first key that does not
    // start with it.
    auto at =
        std::lower_bound(entries.begin(), entries.end(), prefix,
                         [](const entry &e, std::string_view wanted) { return e.key < wanted; });
    for (; at != entries.end() && at->key.starts_with(prefix); ++at) found.push_back(at->item);
  }

  std::vector<entry> full_;
  std::vector<entry> wild_;
};

/// Blocks with more symbols than this are searched through an index.
constexpr int indexed_block_size = 8;

/// The symbols of a large block, in dictionary order, with their index.
struct block_symbol_index {
  std::vector<symbol *> symbols;
  name_index names;
};

/// The indexes of an object file's large blocks, made when a block is first searched.
struct block_indexes {
  std::unordered_map<const block *, std::unique_ptr<block_symbol_index>> of_block;

  const block_symbol_index &obtain(const block *blk) {
    // `operator[]` makes a null slot for a block not seen before, and the null is what marks the
    // index as still to be built. It is built once, so the block's dictionary must be complete by
    // its first search.
    std::unique_ptr<block_symbol_index> &slot = of_block[blk];
    if (!slot) {
      slot = std::make_unique<block_symbol_index>();
      dict_iterator it;
      for (symbol *sym = dict_iterator_first(blk->dict, it); sym; sym = dict_iterator_next(it))
        slot->symbols.push_back(sym);
      slot->names.build(slot->symbols.size(), [&](size_t i) {
        // Nameless symbols keep their place in `symbols` and give an empty view, which the index
        // skips.
        const char *name = slot->symbols[i]->ginfo.name;
        return name ? std::string_view(name) : std::string_view();
      });
    }
    return *slot;
  }
};

/// One walk of a block: an argument is only taken when nothing else matched.
template <typename Symbols, typename Matches>
void collect_matching(candidate_list &candidates, const block *blk, const Symbols &symbols,
                      domain_enum domain, objfile *file, Matches matches) {
  // When several arguments match, the last one in the walk is the one remembered.
  symbol *argument = nullptr;
  bool found = false;
  for (symbol *sym : symbols) {
    if (!symbol_matches_domain(sym->ginfo.language, sym->domain, domain)) continue;
    if (!sym->ginfo.name || !matches(sym->ginfo.name) || sym->aclass == LOC_UNRESOLVED) continue;
    // A null `file` means the caller walks local scopes and wants no section fixed up;
    // `ada_lookup_encoded_symbol` does it later for the symbol it returns.
    if (file) fixup_symbol_section(sym, file);
    if (sym->is_argument) {
      argument = sym;
    } else {
      // Set even if `add` then drops the symbol as a duplicate: a match was seen, so the argument
      // still gives way.
      found = true;
      candidates.add(sym, blk);
    }
  }
  if (!found && argument) candidates.add(argument, blk);
}

void collect_in_block(candidate_list &candidates, const block *blk, const name_pattern &pattern,
                      domain_enum domain, objfile *file) {
  auto whole = [&](std::string_view linkage) { return pattern.matches(linkage); };
  auto main_form = [&](std::string_view linkage) { return pattern.matches_main_form(linkage); };
  // The index hangs on the object file that owns the block. With eight symbols or fewer, or when
  // no owner is found, `owner` is null and the dictionary is walked directly.
  objfile *owner =
      dict_size(blk->dict) > indexed_block_size ? lookup_objfile_from_block(blk) : nullptr;
  if (!owner) {
    std::vector<symbol *> symbols;
    dict_iterator it;
    for (symbol *sym = dict_iterator_first(blk->dict, it); sym; sym = dict_iterator_next(it))
      symbols.push_back(sym);
    collect_matching(candidates, blk, symbols, domain, file, whole);
    if (!pattern.wild) collect_matching(candidates, blk, symbols, domain, file, main_form);
    return;
  }
  // The index only narrows the list. `collect_matching` applies the same exact test as on the
  // direct path, over symbols in the same order, so both paths add the same candidates.
  const block_symbol_index &index = owner->data.obtain<block_indexes>().obtain(blk);
  std::vector<symbol *> matched;
  for (uint32_t item : index.names.candidates(pattern)) matched.push_back(index.symbols[item]);
  collect_matching(candidates, blk, matched, domain, file, whole);
  // The main-procedure form is a separate walk after the plain one, so its matches come later in
  // the order, and each walk decides on its own whether an argument is needed.
  if (!pattern.wild) collect_matching(candidates, blk, matched, domain, file, main_form);
}

// Accepts both forms that `collect_in_block` looks for; a form left out here would keep a table
// from being expanded for a symbol it holds.
bool matches_psymbol(const partial_symbol *psym, const name_pattern &pattern, domain_enum domain) {
  if (!psym->ginfo.name) return false;
  if (!symbol_matches_domain(psym->ginfo.language, psym->domain, domain)) return false;
  return pattern.matches(psym->ginfo.name) ||
         (!pattern.wild && pattern.matches_main_form(psym->ginfo.name));
}

/// An object file's partial symbols, indexed by name, for each of the two lists.
struct psymbol_index {
  struct item {
    const partial_symbol *psym;
    const partial_symtab *pst;
  };
  // Element 0 holds the static symbols and element 1 the global ones, so the `global` flag serves
  // as the index. An ordinal from `names[global]` is a position in `items[global]`.
  std::vector<item> items[2];
  name_index names[2];
  bool built = false;

  void build(objfile *file) {
    for (int global = 0; global < 2; ++global) {
      for (partial_symtab *pst = file->psymtabs; pst; pst = pst->next)
        for (const partial_symbol *psym : global ? pst->global_symbols() : pst->static_symbols())
          items[global].push_back({psym, pst});
      names[global].build(items[global].size(), [&](size_t i) {
        const char *name = items[global][i].psym->ginfo.name;
        return name ? std::string_view(name) : std::string_view();
      });
    }
    // Nothing resets the flag, so the file's list of partial tables must be complete when the
    // first lookup reaches it.
    built = true;
  }

  /// The tables that hold a match.
  std::vector<const partial_symtab *> matching(objfile *file, const name_pattern &pattern,
                                               domain_enum domain, bool global) {
    if (!built) build(file);
    std::vector<const partial_symtab *> matched;
    for (uint32_t i : names[global].candidates(pattern)) {
      const item &found = items[global][i];
      if (matches_psymbol(found.psym, pattern, domain)) matched.push_back(found.pst);
    }
    // Sorted by address for the binary search in `collect_in_objfiles`, and free of repeats when
    // one table holds several matches. This is not the order of the tables.
    std::sort(matched.begin(), matched.end());
    matched.erase(std::unique(matched.begin(), matched.end()), matched.end());
    return matched;
  }
};

void collect_in_objfiles(candidate_list &candidates, const name_pattern &pattern,
                         domain_enum domain, bool global) {
  const int which = global ? GLOBAL_BLOCK : STATIC_BLOCK;
  for (objfile *file : all_objfiles()) {
    // Without partial symbols there is nothing to ask beforehand, so the full tables are searched
    // directly.
    if (!file->psymtabs) {
      for (symtab *s = file->symtabs; s; s = s->next)
        if (s->primary && s->blockvector)
          collect_in_block(candidates, s->blockvector->blocks[which], pattern, domain, file);
      continue;
    }
    poll_quit();
    const std::vector<const partial_symtab *> matched =
        file->data.obtain<psymbol_index>().matching(file, pattern, domain, global);
    // The walk follows the file's own list and not `matched`, whose order by address would change
    // which candidate comes first. A table that was already read in is searched whether or not its
    // partial symbols matched; the others are expanded only on a match.
    for (partial_symtab *pst = file->psymtabs; pst; pst = pst->next) {
      if (!pst->readin && !std::binary_search(matched.begin(), matched.end(), pst)) continue;
      poll_quit();
      symtab *expanded = psymtab_to_symtab(pst);
      // Several symbol tables can share one block vector, and only the primary one is searched.
      if (!expanded || !expanded->primary || !expanded->blockvector) continue;
      collect_in_block(candidates, expanded->blockvector->blocks[which], pattern, domain, file);
    }
  }
}

bool is_stub_type(type *of) { return of && of->has(TYPE_FLAG_STUB); }

bool is_no_debug_info_type(type *of) {
  return of && of->name() && std::string_view(of->name()) == "<variable, no debug info>";
}

/// Stubs beside a complete type of the same name, and variables without debugging information
/// beside the same variable with it.
void remove_extra_symbols(std::vector<ada_symbol_candidate> &candidates) {
  // Only candidates of the same name can displace one another, so grouping them avoids comparing
  // every pair.
  std::unordered_map<std::string_view, std::vector<size_t>> by_name;
  for (size_t i = 0; i < candidates.size(); ++i)
    if (candidates[i].sym->ginfo.name) by_name[candidates[i].sym->ginfo.name].push_back(i);
  std::vector<bool> removed(candidates.size());
  for (size_t i = 0; i < candidates.size(); ++i) {
    const symbol *sym = candidates[i].sym;
    if (!sym->ginfo.name) continue;
    const std::vector<size_t> &same_name = by_name[sym->ginfo.name];
    auto other = [&](auto test) {
      return std::any_of(same_name.begin(), same_name.end(), [&](size_t j) {
        // Removed candidates no longer count as rivals, so a group cannot erase itself. Of two
        // same-named variables without debugging information at one address, the first is removed
        // because of the second, and the second then finds no rival and stays.
        return j != i && !removed[j] && test(candidates[j].sym);
      });
    };
    if (is_stub_type(sym->type) &&
        other([](const symbol *o) { return o->type && !is_stub_type(o->type); }))
      removed[i] = true;
    else if (sym->aclass == LOC_STATIC && is_no_debug_info_type(sym->type) &&
             other([&](const symbol *o) {
               return o->aclass == LOC_STATIC && o->ginfo.value.address == sym->ginfo.value.address;
             }))
      removed[i] = true;
  }
  // Survivors are moved forward in place, which keeps their order.
  size_t kept = 0;
  for (size_t i = 0; i < candidates.size(); ++i)
    if (!removed[i]) candidates[kept++] = candidates[i];
  candidates.resize(kept);
}

/// The scope an old-style object renaming was declared in, from its type's name.
std::string_view old_renaming_scope(std::string_view type_name) {
  size_t marker = type_name.find("___XR");
  if (marker == std::string_view::npos || marker < 3) return {};
  // The search for the separator starts three before the marker, leaving at least one character
  // for the renaming's own name. In "pkg__proc__r___XR" the marker is at 12, the last "__" from 9
  // backwards is at 9, and the scope is "pkg__proc". An empty result means that no scope was
  // found.
  size_t scope_end = type_name.rfind("__", marker - 3);
  if (scope_end == std::string_view::npos || scope_end == 0) return {};
  return type_name.substr(0, scope_end);
}

bool renaming_visible_from(std::string_view scope, std::string_view function_name) {
  if (scope.empty()) return true;
  std::string scope_text(scope);
  // There is no direct test for a package, so it is told by exclusion: the scope is not a known
  // symbol, has no "__", and is not a library-level procedure under its "_ada_" name. Renamings
  // declared in a package are visible from everywhere.
  const bool package = !standard_lookup(scope_text, nullptr, VAR_DOMAIN) &&
                       scope.find("__") == std::string_view::npos &&
                       !standard_lookup("_ada_" + scope_text, nullptr, VAR_DOMAIN);
  if (package) return true;
  // The scope in a renaming's type name is compared without "_ada_", so the prefix has to come off
  // the function's name first.
  if (function_name.starts_with("_ada_")) function_name.remove_prefix(5);
  return function_name.starts_with(scope);
}

void remove_irrelevant_renamings(std::vector<ada_symbol_candidate> &candidates,
                                 const block *scope) {
  std::vector<bool> removed(candidates.size());
  bool any_renaming = false;
  for (size_t i = 0; i < candidates.size(); ++i) {
    const symbol *sym = candidates[i].sym;
    // Typedefs carry the older encoding, in their type's name, and are left to the second half.
    if (sym->aclass == LOC_TYPEDEF || !sym->ginfo.name) continue;
    std::string_view name = sym->ginfo.name;
    size_t marker = name.find("___XR");
    if (marker == std::string_view::npos) continue;
    any_renaming = true;
    // For "r___XR_x___XE" this is "r", so a plain "r" found in the same block gives way to the
    // renaming. Symbols from other blocks are left alone.
    std::string_view renamed = name.substr(0, marker);
    for (size_t j = 0; j < candidates.size(); ++j)
      if (j != i && candidates[j].blk == candidates[i].blk && candidates[j].sym->ginfo.name &&
          std::string_view(candidates[j].sym->ginfo.name).starts_with(renamed))
        removed[j] = true;
  }
  // The older encoding is considered only when no symbol name carried a marker, and only with a
  // scope, since visibility is judged from the function around it.
  if (!any_renaming && scope) {
    const symbol *function = block_linkage_function(scope);
    if (function && function->ginfo.name) {
      for (size_t i = 0; i < candidates.size(); ++i) {
        const symbol *sym = candidates[i].sym;
        if (ada_parse_renaming(sym).kind != ADA_RENAMING_OBJECT || sym->aclass != LOC_TYPEDEF)
          continue;
        const char *type_name = sym->type ? type_name_no_tag(sym->type) : nullptr;
        if (!renaming_visible_from(old_renaming_scope(type_name ? type_name : ""),
                                   function->ginfo.name))
          removed[i] = true;
      }
    }
  }
  size_t kept = 0;
  for (size_t i = 0; i < candidates.size(); ++i)
    if (!removed[i]) candidates[kept++] = candidates[i];
  candidates.resize(kept);
}

}  // namespace

std::string ada_natural_name(const symbol *sym) {
  const char *natural = symbol_natural_name(sym);
  return natural ? natural : std::string();
}

std::string ada_print_name(const symbol *sym) {
  if (demangle) return ada_natural_name(sym);
  return sym->ginfo.name ? sym->ginfo.name : "";
}

std::vector<ada_symbol_candidate> ada_lookup_symbol_list(std::string_view name, const block *scope,
                                                         domain_enum domain) {
  const lookup_kind kind = classify_name(name);
  candidate_list collected;
  // The walk goes outwards and stops after the first block that leaves a nonfunction among the
  // candidates, since that hides what lies further out. Functions and enumeration literals are
  // overloadable, so they keep the walk going.
  if (kind.search_locals) {
    for (const block *blk = scope; blk; blk = blk->superblock) {
      collect_in_block(collected, blk, kind.pattern, domain, nullptr);
      const std::vector<ada_symbol_candidate> &so_far = collected.items();
      if (std::any_of(so_far.begin(), so_far.end(),
                      [](const ada_symbol_candidate &c) { return is_nonfunction_symbol(c.sym); }))
        break;
    }
  }
  // Object files are searched only when the blocks gave nothing, and their static symbols only
  // when no global one matched. The filters run afterwards, so a list they empty does not start a
  // wider search.
  if (collected.empty()) {
    collect_in_objfiles(collected, kind.pattern, domain, true);
    if (collected.empty()) collect_in_objfiles(collected, kind.pattern, domain, false);
  }
  std::vector<ada_symbol_candidate> candidates = collected.take();
  remove_extra_symbols(candidates);
  remove_irrelevant_renamings(candidates, scope);
  return candidates;
}

symbol *ada_lookup_encoded_symbol(std::string_view name, const block *scope, domain_enum domain,
                                  const block **found) {
  std::vector<ada_symbol_candidate> candidates = ada_lookup_symbol_list(name, scope, domain);
  // `*found` is left untouched when there is no candidate, so callers must test the returned
  // symbol first.
  if (candidates.empty()) return nullptr;
  if (found) *found = candidates.front().blk;
  symbol *sym = candidates.front().sym;
  if (sym->symtab && sym->symtab->objfile) fixup_symbol_section(sym, sym->symtab->objfile);
  return sym;
}

symbol *ada_lookup_symbol(std::string_view name, const block *scope, domain_enum domain,
                          int *is_a_field_of_this) {
  if (is_a_field_of_this) *is_a_field_of_this = 0;
  // Symbols are stored under encoded names, so what the user typed is folded and then encoded
  // before the search.
  return ada_lookup_encoded_symbol(ada_encode(ada_fold_name(name)), scope, domain);
}

symbol *ada_lookup_symbol_nonlocal(std::string_view name, const char *linkage_name,
                                   const block *scope, domain_enum domain) {
  // Starting at the static block leaves out the function-level scopes. The linkage name is
  // preferred when there is one.
  return ada_lookup_symbol(linkage_name ? std::string_view(linkage_name) : name,
                           scope ? block_static_block(scope) : nullptr, domain, nullptr);
}

symbol *standard_lookup(std::string_view name, const block *scope, domain_enum domain) {
  return lookup_symbol_in_language(name, scope, domain, language_c, nullptr);
}

symbol *ada_find_any_symbol(std::string_view name) {
  symbol *sym = standard_lookup(name, get_selected_block(nullptr), VAR_DOMAIN);
  // A variable or function of that name is not a type, so it is passed over and the tag domain is
  // tried instead.
  if (sym && sym->aclass == LOC_TYPEDEF) return sym;
  return standard_lookup(name, nullptr, STRUCT_DOMAIN);
}

type *ada_find_any_type(std::string_view name) {
  symbol *sym = ada_find_any_symbol(name);
  return sym ? sym->type : nullptr;
}

minimal_symbol *ada_lookup_simple_minsym(std::string_view name) {
  // Only the pattern is used: minimal symbols have no scopes, so `search_locals` does not matter.
  const name_pattern pattern = classify_name(name).pattern;
  for (objfile *file : all_objfiles()) {
    for (minimal_symbol &msymbol : objfile_msymbols(file)) {
      // A trampoline only leads to a function in a shared library, so it must not be taken for the
      // function itself.
      if (!msymbol.ginfo.name || msymbol.type == mst_solib_trampoline) continue;
      std::string_view linkage = msymbol.ginfo.name;
      if (pattern.wild ? wild_match(pattern.name, linkage) : ada_full_match(linkage, pattern.name))
        return &msymbol;
    }
  }
  return nullptr;
}

std::optional<LONGEST> get_int_var_value(std::string_view name) {
  std::vector<ada_symbol_candidate> candidates =
      ada_lookup_symbol_list(name, get_selected_block(nullptr), VAR_DOMAIN);
  // An ambiguous name yields nothing, as no rule here could choose between the candidates.
  if (candidates.size() != 1) return std::nullopt;
  value *found = value_of_variable(candidates[0].sym, candidates[0].blk);
  if (!found) return std::nullopt;
  return value_as_long(found);
}

// Returns views into the symbol's, type's or field's own name, so the result is valid only as long
// as those strings are. A default result, of kind `ADA_RENAMING_NONE`, means that the symbol is no
// renaming.
ada_renaming ada_parse_renaming(const symbol *sym) {
  if (!sym) return {};
  std::string_view info;
  std::string_view entity;
  size_t entity_offset = 0;
  switch (sym->aclass) {
  case LOC_LOCAL:
  case LOC_STATIC:
  case LOC_COMPUTED:
  case LOC_OPTIMIZED_OUT: {
    if (!sym->ginfo.name) return {};
    info = sym->ginfo.name;
    size_t marker = info.find("___XR");
    if (marker == std::string_view::npos) return {};
    info = info.substr(marker);
    // An object's marker is "___XR_", six characters; the other kinds put a letter before the
    // underscore, as in "___XRP_", which makes seven. The check below rejects a name that ends
    // inside the marker.
    entity_offset = info.size() > 5 && info[5] == '_' ? 6 : 7;
    if (entity_offset > info.size()) return {};
    entity = info.substr(entity_offset);
    break;
  }
  case LOC_TYPEDEF: {
    // The name may be the typedef's that stands for the enumeration.
    type *enumeration = sym->type ? check_typedef(sym->type) : nullptr;
    // The older encoding is an enumeration with a single literal: the type's name holds the marker
    // and the kind, and the literal's name holds the entity and the expression.
    if (!enumeration || enumeration->code() != TYPE_CODE_ENUM || enumeration->nfields() != 1)
      return {};
    const char *type_name = type_name_no_tag(sym->type);
    if (!type_name) type_name = type_name_no_tag(enumeration);
    if (!type_name) return {};
    info = type_name;
    size_t marker = info.find("___XR");
    if (marker == std::string_view::npos) return {};
    info = info.substr(marker);
    const char *field_name = enumeration->fields()[0].name;
    if (!field_name) return {};
    entity = field_name;
    break;
  }
  default: return {};
  }
  ada_renaming_kind kind;
  const char letter = info.size() > 5 ? info[5] : '\0';
  switch (letter) {
  case '\0':
    // A marker with nothing after it is valid only in the older encoding, where the entity stands
    // in the field name.
    if (sym->aclass != LOC_TYPEDEF) return {};
    kind = ADA_RENAMING_OBJECT;
    break;
  case '_': kind = ADA_RENAMING_OBJECT; break;
  case 'E': kind = ADA_RENAMING_EXCEPTION; break;
  case 'P': kind = ADA_RENAMING_PACKAGE; break;
  case 'S': kind = ADA_RENAMING_SUBPROGRAM; break;
  default: return {};
  }
  // For "r___XR_pkg__obj___XEXA" the entity text is "pkg__obj___XEXA": the marker is at 8, so the
  // entity is "pkg__obj" and the expression, five characters further on, is "XA". A missing marker
  // or an empty entity means no renaming.
  size_t expression_marker = entity.find("___XE");
  if (expression_marker == std::string_view::npos || expression_marker == 0) return {};
  return {.kind = kind,
          .entity = entity.substr(0, expression_marker),
          .expression = entity.substr(expression_marker + 5)};
}

symbol *ada_find_renaming_symbol(std::string_view name, const block *scope) {
  const symbol *function = scope ? block_linkage_function(scope) : nullptr;
  std::string wanted;
  if (function && function->ginfo.name) {
    std::string_view prefix = function->ginfo.name;
    // Suffixes are peeled off the function's name from the end, each step working on the length
    // the previous one left, so their order matters.
    size_t length = ada_name_prefix_len(prefix);
    length = ada_remove_trailing_digits(prefix, length);
    length = ada_remove_po_subprogram_suffix(prefix, length);
    // A body-nesting suffix: "X" after a letter or digit, then 'b' and 'n' letters.
    size_t letters = length;
    while (letters > 0 && (prefix[letters - 1] == 'b' || prefix[letters - 1] == 'n')) --letters;
    // "pkg__procXb" has its "b" skipped and its "X" found after the letter "c", so the length
    // becomes 9 and "pkg__proc" remains. Without an "X" there, trailing "b" and "n" letters belong
    // to the name and are kept.
    if (letters >= 2 && prefix[letters - 1] == 'X' &&
        std::isalnum(static_cast<unsigned char>(prefix[letters - 2])))
      length = letters - 1;
    prefix = prefix.substr(0, length);
    if (prefix.size() > 5 && prefix.starts_with("_ada_")) prefix.remove_prefix(5);
    wanted = std::string(prefix) + "__" + std::string(name) + "___XR";
  } else {
    wanted = std::string(name) + "___XR";
  }
  // The scoped, encoded name is tried first; the bare name counts only if the symbol found carries
  // the marker itself.
  if (symbol *renaming = ada_find_any_symbol(wanted)) return renaming;
  symbol *sym = ada_find_any_symbol(name);
  if (sym && sym->ginfo.name &&
      std::string_view(sym->ginfo.name).find("___XR") != std::string_view::npos)
    return sym;
  return nullptr;
}
