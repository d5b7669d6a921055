// The four kinds of dictionary.

#include "zox/symtab/dictionary.h"

#include <cstring>

#include "pallum/objalloc.h"
#include "zox/base/errors.h"
#include "zox/base/scanning.h"
#include "zox/symtab/buildsym.h"
#include "zox/symtab/minsyms.h"

namespace {

// Keeps a block's symbols in hash chains or in an array, with one table of function pointers for
// each kind. The dict_ functions at the end dispatch through the dictionary's vector, and the
// "next" calls reach it through the iterator, so a walk has to begin with a "first" call. The two
// hashed kinds share their iteration functions, and so do the two linear kinds. Fixed kinds take
// their memory from a pool at creation and refuse additions, while growable kinds own heap arrays
// that dict_free releases. Adding during a walk is not allowed for, since growth relinks chains or
// replaces the array.
unsigned bucket_of(const symbol *sym, int nbuckets) {
  return msymbol_hash_iw(symbol_search_name(sym->ginfo)) % nbuckets;
}

// Links at the head of the chain, so a chain lists the last inserted symbol first. It overwrites
// hash_next, so a caller that walks a chain must save the link beforehand.
void insert_symbol_hashed(dictionary *dict, symbol *sym) {
  symbol *&head = dict->buckets[bucket_of(sym, dict->nbuckets)];
  sym->hash_next = head;
  head = sym;
}

int count_pending(const pending *list) {
  int count = 0;
  for (; list; list = list->next) count += list->nsyms;
  return count;
}

// Hashed kinds.

symbol *iterator_hashed_advance(dict_iterator &it) {
  // Starts one past the iterator's bucket, which is why a new walk begins with index -1: the first
  // bucket examined is then 0.
  for (int i = it.index + 1; i < it.dict->nbuckets; ++i) {
    if (symbol *sym = it.dict->buckets[i]) {
      it.index = i;
      return it.current = sym;
    }
  }
  return it.current = nullptr;
}

symbol *iterator_first_hashed(const dictionary *dict, dict_iterator &it) {
  it = {dict, -1, nullptr};
  return iterator_hashed_advance(it);
}

symbol *iterator_next_hashed(dict_iterator &it) {
  // A finished walk has a null current, so further calls keep returning null instead of following
  // a chain.
  if (!it.current) return nullptr;
  if (symbol *next = it.current->hash_next) return it.current = next;
  return iterator_hashed_advance(it);
}

symbol *iter_match_from(symbol *sym, std::string_view name, dict_iterator &it) {
  for (; sym; sym = sym->hash_next) {
    // A bucket also holds symbols with other names that share its remainder, so the name has to be
    // compared as well.
    if (strcmp_iw(symbol_search_name(sym->ginfo), name) == 0) break;
  }
  return it.current = sym;
}

symbol *iter_name_first_hashed(const dictionary *dict, std::string_view name, dict_iterator &it) {
  // Uses the same hash and modulus as bucket_of; if either differed, lookups would search the
  // wrong chain.
  it = {dict, static_cast<int>(msymbol_hash_iw(name) % dict->nbuckets), nullptr};
  return iter_match_from(dict->buckets[it.index], name, it);
}

symbol *iter_name_next_hashed(std::string_view name, dict_iterator &it) {
  if (!it.current) return nullptr;
  return iter_match_from(it.current->hash_next, name, it);
}

int size_hashed(const dictionary *dict) { return dict->nbuckets; }
int size_hashed_expandable(const dictionary *dict) { return dict->nsyms; }

void add_symbol_nonexpandable(dictionary *, symbol *) {
  internal_error(__FILE__, __LINE__, _("dict_add_symbol: non-expandable dictionary"));
}

void add_symbol_hashed_expandable(dictionary *dict, symbol *sym) {
  ++dict->nsyms;
  // Growth keeps the average chain near five symbols. With 10 buckets, the 49th symbol gives 49 /
  // 5 + 1 = 10 and nothing happens; the 50th gives 11, and the table grows to 21 buckets.
  if (dict->nsyms / 5 + 1 > dict->nbuckets) {
    int old_count = dict->nbuckets;
    symbol **old_buckets = dict->buckets;
    dict->nbuckets = 2 * old_count + 1;
    dict->buckets = new symbol *[dict->nbuckets]();
    for (int i = 0; i < old_count; ++i) {
      for (symbol *s = old_buckets[i]; s;) {
        // The link is read first because insert_symbol_hashed redirects it into the new table.
        symbol *next = s->hash_next;
        insert_symbol_hashed(dict, s);
        s = next;
      }
    }
    delete[] old_buckets;
  }
  insert_symbol_hashed(dict, sym);
}

// The dictionary and its array live in the pool they were created from, so there is nothing to
// release one by one.
void free_obstack(dictionary *) {}

void free_hashed_expandable(dictionary *dict) {
  delete[] dict->buckets;
  delete dict;
}

// Linear kinds.

symbol *iterator_first_linear(const dictionary *dict, dict_iterator &it) {
  it = {dict, 0, nullptr};
  return dict->nsyms > 0 ? dict->syms[0] : nullptr;
}

symbol *iterator_next_linear(dict_iterator &it) {
  if (it.index + 1 >= it.dict->nsyms) {
    // Parks the index at the end, so another call returns null again.
    it.index = it.dict->nsyms;
    return nullptr;
  }
  return it.dict->syms[++it.index];
}

symbol *iter_linear_from(int index, std::string_view name, dict_iterator &it) {
  for (; index < it.dict->nsyms; ++index) {
    if (strcmp_iw(symbol_search_name(it.dict->syms[index]->ginfo), name) == 0) {
      it.index = index;
      return it.dict->syms[index];
    }
  }
  it.index = it.dict->nsyms;
  return nullptr;
}

symbol *iter_name_first_linear(const dictionary *dict, std::string_view name, dict_iterator &it) {
  it = {dict, 0, nullptr};
  return iter_linear_from(0, name, it);
}

symbol *iter_name_next_linear(std::string_view name, dict_iterator &it) {
  // Resumes one slot after the last match. After a failed search the index is nsyms, so the loop
  // does not run and the result is null again.
  return iter_linear_from(it.index + 1, name, it);
}

int size_linear(const dictionary *dict) { return dict->nsyms; }

void add_symbol_linear_expandable(dictionary *dict, symbol *sym) {
  ++dict->nsyms;
  if (dict->nsyms > dict->capacity) {
    int capacity = dict->capacity * 2;
    auto **grown = new symbol *[capacity];
    // The count already includes the new symbol, so one slot fewer is copied. Adding the 11th
    // symbol to a capacity of 10 moves 10 pointers into an array of 20.
    std::copy(dict->syms, dict->syms + dict->nsyms - 1, grown);
    delete[] dict->syms;
    dict->syms = grown;
    dict->capacity = capacity;
  }
  dict->syms[dict->nsyms - 1] = sym;
}

void free_linear_expandable(dictionary *dict) {
  delete[] dict->syms;
  delete dict;
}

const dict_vector dict_hashed_vector = {
    .type = DICT_HASHED,
    .free = free_obstack,
    .add_symbol = add_symbol_nonexpandable,
    .iterator_first = iterator_first_hashed,
    .iterator_next = iterator_next_hashed,
    .iter_name_first = iter_name_first_hashed,
    .iter_name_next = iter_name_next_hashed,
    .size = size_hashed,
};
const dict_vector dict_hashed_expandable_vector = {
    .type = DICT_HASHED_EXPANDABLE,
    .free = free_hashed_expandable,
    .add_symbol = add_symbol_hashed_expandable,
    .iterator_first = iterator_first_hashed,
    .iterator_next = iterator_next_hashed,
    .iter_name_first = iter_name_first_hashed,
    .iter_name_next = iter_name_next_hashed,
    .size = size_hashed_expandable,
};
const dict_vector dict_linear_vector = {
    .type = DICT_LINEAR,
    .free = free_obstack,
    .add_symbol = add_symbol_nonexpandable,
    .iterator_first = iterator_first_linear,
    .iterator_next = iterator_next_linear,
    .iter_name_first = iter_name_first_linear,
    .iter_name_next = iter_name_next_linear,
    .size = size_linear,
};
const dict_vector dict_linear_expandable_vector = {
    .type = DICT_LINEAR_EXPANDABLE,
    .free = free_linear_expandable,
    .add_symbol = add_symbol_linear_expandable,
    .iterator_first = iterator_first_linear,
    .iterator_next = iterator_next_linear,
    .iter_name_first = iter_name_first_linear,
    .iter_name_next = iter_name_next_linear,
    .size = size_linear,
};

}  // namespace

dictionary *dict_create_hashed(objalloc &pool, const pending *symbols) {
  int count = count_pending(symbols);
  dictionary *dict = pool.make<dictionary>(&dict_hashed_vector);
  // The added one keeps the count above zero, so bucket_of never divides by zero: no symbols give
  // 1 bucket, 12 symbols give 3.
  dict->nbuckets = count / 5 + 1;
  dict->buckets = static_cast<symbol **>(pool.allocate(sizeof(symbol *) * dict->nbuckets));
  std::fill_n(dict->buckets, dict->nbuckets, nullptr);
  // Newest first, so that each chain ends up in the order the symbols were added.
  for (const pending *chunk = symbols; chunk; chunk = chunk->next) {
    for (int i = chunk->nsyms - 1; i >= 0; --i) insert_symbol_hashed(dict, chunk->symbol[i]);
  }
  return dict;
}

dictionary *dict_create_linear(objalloc &pool, const pending *symbols) {
  int count = count_pending(symbols);
  dictionary *dict = pool.make<dictionary>(&dict_linear_vector);
  dict->nsyms = count;
  // An empty list still gets room for one pointer, which avoids a request for zero bytes.
  dict->syms = static_cast<symbol **>(pool.allocate(sizeof(symbol *) * (count ? count : 1)));
  int at = count;
  for (const pending *chunk = symbols; chunk; chunk = chunk->next) {
    // The list is read newest first and the array filled from its end, so slot 0 receives the
    // oldest symbol. With three symbols, the newest goes to slot 2.
    for (int i = chunk->nsyms - 1; i >= 0; --i) dict->syms[--at] = chunk->symbol[i];
  }
  return dict;
}

dictionary *dict_create_hashed_expandable() {
  auto *dict = new dictionary{&dict_hashed_expandable_vector};
  dict->nbuckets = 10;
  // The parentheses zero the buckets, which the chain walks rely on to recognize an empty bucket.
  dict->buckets = new symbol *[10]();
  return dict;
}

dictionary *dict_create_linear_expandable() {
  auto *dict = new dictionary{&dict_linear_expandable_vector};
  // Must not be zero, as growth doubles it.
  dict->capacity = 10;
  dict->syms = new symbol *[10];
  return dict;
}

void dict_free(dictionary *dict) { dict->vector->free(dict); }
void dict_add_symbol(dictionary *dict, symbol *sym) { dict->vector->add_symbol(dict, sym); }
symbol *dict_iterator_first(const dictionary *dict, dict_iterator &iterator) {
  return dict->vector->iterator_first(dict, iterator);
}
symbol *dict_iterator_next(dict_iterator &iterator) {
  return iterator.dict->vector->iterator_next(iterator);
}
symbol *dict_iter_name_first(const dictionary *dict, std::string_view name,
                             dict_iterator &iterator) {
  return dict->vector->iter_name_first(dict, name, iterator);
}
symbol *dict_iter_name_next(std::string_view name, dict_iterator &iterator) {
  return iterator.dict->vector->iter_name_next(name, iterator);
}
int dict_size(const dictionary *dict) { return dict->vector->size(dict); }
bool dict_empty(const dictionary *dict) {
  // Asks for a first symbol rather than calling dict_size, which for a fixed hashed dictionary is
  // the bucket count and so at least 1 even when it holds nothing.
  dict_iterator iterator;
  return dict_iterator_first(dict, iterator) == nullptr;
}
