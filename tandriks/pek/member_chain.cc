#include "tandriks/pek/member_chain.h"

#include <algorithm>

#include "quv/core/handle.h"

member_chain::iterator member_chain::insert(iterator place, quv *member) {
  const iterator added = members_.insert(place, member);
  std::vector<iterator> &namesakes = by_name_[member->filename];

  // Only a name that is taken costs a search, for the next member that has it.
  auto rank = namesakes.end();
  if (!namesakes.empty()) {
    const std::string_view name = member->filename;
    const iterator next =
        std::find_if(place, end(), [name](const quv *other) { return other->filename == name; });
    if (next != end()) rank = std::ranges::find(namesakes, next);
  }
  namesakes.insert(rank, added);
  return added;
}

void member_chain::erase(iterator place) {
  std::erase(by_name_.at((*place)->filename), place);
  members_.erase(place);
}

void member_chain::clear() {
  by_name_.clear();
  members_.clear();
}

std::vector<member_chain::iterator> member_chain::all_named(std::string_view name) {
  const auto found = by_name_.find(name);
  return found != by_name_.end() ? found->second : std::vector<iterator>();
}

member_chain::iterator member_chain::first_named(std::string_view name) {
  const auto found = by_name_.find(name);
  return found != by_name_.end() && !found->second.empty() ? found->second.front() : end();
}

quv *member_chain::link_handles() const {
  quv *head = nullptr;
  for (auto member = members_.rbegin(); member != members_.rend(); ++member) {
    (*member)->archive_next = std::exchange(head, *member);
  }
  return head;
}
