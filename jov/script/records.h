// Storage for the records of the statement tree, which all live until the program ends.
#pragma once

#include "pallum/objalloc.h"

/// It is never destroyed: taking the tree apart would only delay the exit.
inline objalloc &statement_pool() {
  static objalloc &pool = *std::make_unique<objalloc>().release();
  return pool;
}

template <typename Record, typename... Arguments>
Record *stat_alloc(Arguments &&...arguments) {
  return statement_pool().make<Record>(std::forward<Arguments>(arguments)...);
}

inline const char *stat_strdup(std::string_view text) { return statement_pool().copy_string(text); }
