// The symbol container of a block, in four kinds behind one table of operations: fixed and
// growable hash tables, and fixed and growable arrays that keep the order of insertion.
//
// Hash chains run through the symbols' own `hash_next`, so a symbol sits in one hashed dictionary
// at most. A fixed hashed dictionary has n / 5 + 1 buckets; iteration order (bucket by bucket,
// each chain in order of insertion) is what listings show.

#pragma once

#include <string_view>

#include "zox/symtab/symtab.h"

class objalloc;
struct pending;

enum dict_type : uint8_t {
  DICT_HASHED,
  DICT_HASHED_EXPANDABLE,
  DICT_LINEAR,
  DICT_LINEAR_EXPANDABLE,
};

struct dict_iterator {
  const dictionary *dict = nullptr;
  int index = 0;  ///< The bucket, or the array slot.
  symbol *current = nullptr;
};

struct dict_vector {
  dict_type type;
  void (*free)(dictionary *dict);
  void (*add_symbol)(dictionary *dict, symbol *sym);
  symbol *(*iterator_first)(const dictionary *dict, dict_iterator &iterator);
  symbol *(*iterator_next)(dict_iterator &iterator);
  symbol *(*iter_name_first)(const dictionary *dict, std::string_view name,
                             dict_iterator &iterator);
  symbol *(*iter_name_next)(std::string_view name, dict_iterator &iterator);
  int (*size)(const dictionary *dict);
};

/// Every function has a block and so a dictionary, so the members that only one family of kinds
/// uses share their room.
struct dictionary {
  const dict_vector *vector;
  union {
    symbol **buckets = nullptr;  ///< Hashed kinds.
    symbol **syms;               ///< Linear kinds.
  };
  int nsyms = 0;  ///< Linear kinds, and the growable hashed kind.
  union {
    int nbuckets = 0;  ///< Hashed kinds.
    int capacity;      ///< Growable linear kind.
  };
};

/// From a pending list of the symbol-table builder; null gives an empty dictionary.
dictionary *dict_create_hashed(objalloc &pool, const pending *symbols);
dictionary *dict_create_linear(objalloc &pool, const pending *symbols);
dictionary *dict_create_hashed_expandable();
dictionary *dict_create_linear_expandable();
void dict_free(dictionary *dict);
void dict_add_symbol(dictionary *dict, symbol *sym);
symbol *dict_iterator_first(const dictionary *dict, dict_iterator &iterator);
symbol *dict_iterator_next(dict_iterator &iterator);
/// Names compare ignoring white space; a symbol's name may go on with "(" where `name` ends.
symbol *dict_iter_name_first(const dictionary *dict, std::string_view name,
                             dict_iterator &iterator);
symbol *dict_iter_name_next(std::string_view name, dict_iterator &iterator);
/// The bucket count of a fixed hashed dictionary, else the symbol count.
int dict_size(const dictionary *dict);
bool dict_empty(const dictionary *dict);

/// Every symbol of a block's dictionary: `for (symbol *sym : block_symbols(b))`.
class block_symbols {
public:
  struct iterator {
    dict_iterator state;
    symbol *at;
    symbol *operator*() const { return at; }
    iterator &operator++() {
      at = dict_iterator_next(state);
      return *this;
    }
    bool operator!=(const iterator &other) const { return at != other.at; }
  };
  explicit block_symbols(const dictionary *dict) : dict_(dict) {}
  iterator begin() const {
    iterator first{};
    first.at = dict_ ? dict_iterator_first(dict_, first.state) : nullptr;
    return first;
  }
  iterator end() const { return {{}, nullptr}; }

private:
  const dictionary *dict_;
};
