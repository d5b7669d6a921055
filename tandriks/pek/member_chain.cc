#include "tandriks/pek/member_chain.h"

#include <algorithm>
#include <utility>

#include "quv/core/handle.h"

namespace {

using member_list = std::list<quv *>;

/// Where a new member goes among its namesakes, which are in chain order: before the first of them
/// at or after `place`. The chain is searched outwards from `place` and the search ends once every
/// namesake is known to lie behind, so a member put beside one of its name, as a replacement is,
/// costs a step or two.
auto rank_among(const std::vector<member_list::iterator> &namesakes, member_list &members,
                member_list::iterator place, std::string_view name) {
  if (namesakes.empty()) return namesakes.end();
  size_t behind = 0;
  for (auto ahead = place, back = place; ahead != members.end(); ++ahead) {
    if ((*ahead)->filename == name) return std::ranges::find(namesakes, ahead);
    if (back != members.begin() && (*--back)->filename == name && ++behind == namesakes.size())
      break;
  }
  return namesakes.end();
}

}  // namespace

member_chain::iterator member_chain::insert(iterator place, quv *member) {
  if (!indexed_) return members_.insert(place, member);
  std::vector<iterator> &namesakes = by_name_[member->filename];
  const auto rank = rank_among(namesakes, members_, place, member->filename);
  const iterator added = members_.insert(place, member);
  namesakes.insert(rank, added);
  return added;
}

void member_chain::erase(iterator place) {
  if (indexed_) std::erase(by_name_.at((*place)->filename), place);
  members_.erase(place);
}

void member_chain::clear() {
  by_name_.clear();
  members_.clear();
  indexed_ = false;
}

void member_chain::index_by_name() {
  if (std::exchange(indexed_, true)) return;
  for (iterator member = members_.begin(); member != members_.end(); ++member) {
    by_name_[(*member)->filename].push_back(member);
  }
}

std::vector<member_chain::iterator> member_chain::all_named(std::string_view name) {
  index_by_name();
  const auto found = by_name_.find(name);
  return found != by_name_.end() ? found->second : std::vector<iterator>();
}

member_chain::iterator member_chain::first_named(std::string_view name) {
  index_by_name();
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
