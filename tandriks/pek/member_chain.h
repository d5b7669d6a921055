// The members of an archive being edited, in order and by name. Nothing is written until the whole
// chain is. The handles belong to whoever opened them.
#pragma once

#include <list>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "quv/core/types.h"

class member_chain {
public:
  /// A member, or as the place of an insertion, the gap before it.
  using iterator = std::list<quv *>::iterator;

  iterator begin() { return members_.begin(); }
  iterator end() { return members_.end(); }
  bool empty() const { return members_.empty(); }

  iterator insert(iterator place, quv *member);
  void erase(iterator place);
  void clear();

  /// The members of exactly this name, in order.
  std::vector<iterator> all_named(std::string_view name);

  /// The first of them, or the end.
  iterator first_named(std::string_view name);

  /// Links the handles through `archive_next`, as the library wants them, and answers the first.
  quv *link_handles() const;

private:
  /// Made at the first search by name: listing, printing and extracting everything need none.
  void index_by_name();

  std::list<quv *> members_;
  std::unordered_map<std::string_view, std::vector<iterator>> by_name_;
  bool indexed_ = false;
};
