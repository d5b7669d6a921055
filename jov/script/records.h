// Storage for the records of the statement tree, which all live until the program ends.
#pragma once

#include "pallum/objalloc.h"

#include <new>
#include <type_traits>
#include <utility>

/// It is never destroyed: taking the tree apart would only delay the exit.
inline objalloc &statement_pool() {
  static objalloc &pool = *std::make_unique<objalloc>().release();
  return pool;
}

/// Since the pool is never destroyed, a record is made without the finaliser that the pool would
/// keep for it: a link of many inputs would hold one for each input statement.
template <typename Record, typename... Arguments>
Record *stat_alloc(Arguments &&...arguments) {
  static_assert(alignof(Record) <= objalloc::alignment);
  void *place = statement_pool().allocate(sizeof(Record));
  if constexpr (std::is_constructible_v<Record, Arguments...>)
    return new (place) Record(std::forward<Arguments>(arguments)...);
  else
    return new (place) Record{std::forward<Arguments>(arguments)...};
}

inline const char *stat_strdup(std::string_view text) { return statement_pool().copy_string(text); }
