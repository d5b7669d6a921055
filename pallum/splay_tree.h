// An ordered map that moves each key it is asked about to the root, so that runs of nearby
// searches are cheap.  Such a tree can be as deep as it is large, so nothing here recurses.

#pragma once

#include <array>
#include <compare>
#include <utility>
#include <vector>

/// `Compare(a, b)` answers something that compares with 0 as `a` does with `b`.
template <typename Key, typename Value, typename Compare = std::compare_three_way>
class splay_tree {
public:
  class node {
  public:
    const Key key;
    Value value;

  private:
    friend splay_tree;
    node(Key key, Value value) : key(std::move(key)), value(std::move(value)) {}
    std::array<node *, 2> child{};
  };

  splay_tree() = default;
  explicit splay_tree(Compare compare) : compare_(std::move(compare)) {}
  splay_tree(splay_tree &&other) noexcept
      : root_(std::exchange(other.root_, nullptr)), compare_(std::move(other.compare_)) {}
  ~splay_tree() { clear(); }

  bool empty() const { return !root_; }
  node *root() const { return root_; }

  void clear() {
    while (root_) {
      if (root_->child[left])
        rotate(root_, left);
      else
        delete std::exchange(root_, root_->child[right]);
    }
  }

  /// If the key is present only its value is replaced.
  node &insert(Key key, Value value) {
    if (node *present = lookup(key)) {
      present->value = std::move(value);
      return *present;
    }
    node *added = new node(std::move(key), std::move(value));
    if (root_) {
      side towards_key = side_of(added->key, *root_);
      added->child[opposite(towards_key)] = root_;
      added->child[towards_key] = std::exchange(root_->child[towards_key], nullptr);
    }
    return *(root_ = added);
  }

  template <typename Probe>
  void remove(const Probe &key) {
    if (!lookup(key)) return;
    auto [smaller, larger] = root_->child;
    delete std::exchange(root_, smaller ? smaller : larger);
    if (smaller) outermost(smaller, right)->child[right] = larger;
  }

  /// These answer null when there is no such node.  The key need not be present for its neighbours.
  template <typename Probe>
  node *lookup(const Probe &key) {
    return splay(key) == here ? root_ : nullptr;
  }
  template <typename Probe>
  node *predecessor(const Probe &key) {
    return neighbour(key, left);
  }
  template <typename Probe>
  node *successor(const Probe &key) {
    return neighbour(key, right);
  }
  node *min() const { return outermost(root_, left); }
  node *max() const { return outermost(root_, right); }

  /// Calls `visit(node)` in increasing order until it answers true, and answers whether it did.
  /// The visitor must not search or change the tree.
  template <typename Visit>
  bool for_each_until(Visit visit) const {
    std::vector<node *> pending;
    for (node *next = root_;;) {
      for (; next; next = next->child[left]) pending.push_back(next);
      if (pending.empty()) return false;
      if (visit(*pending.back())) return true;
      next = pending.back()->child[right];
      pending.pop_back();
    }
  }

private:
  enum side { left, right, here };

  static side opposite(side one) { return one == left ? right : left; }

  static node *outermost(node *from, side towards) {
    while (from && from->child[towards]) from = from->child[towards];
    return from;
  }

  /// Lifts the child on that side into its parent's place.
  static void rotate(node *&parent, side towards) {
    node *lifted = parent->child[towards];
    parent->child[towards] = std::exchange(lifted->child[opposite(towards)], parent);
    parent = lifted;
  }

  template <typename Probe>
  side side_of(const Probe &key, const node &at) const {
    auto order = compare_(key, at.key);
    return order == 0 ? here : order < 0 ? left : right;
  }

  /// Brings the key, or a neighbour, to the root; answers on which side of the root the key lies.
  template <typename Probe>
  side splay(const Probe &key) {
    if (!root_) return left;
    for (;;) {
      side first = side_of(key, *root_);
      if (first == here || !root_->child[first]) return first;
      node *&child = root_->child[first];
      side second = side_of(key, *child);
      bool last_step = second == here || !child->child[second];
      if (!last_step) rotate(child, second);
      rotate(root_, first);
      if (last_step) return second;
    }
  }

  template <typename Probe>
  node *neighbour(const Probe &key, side wanted) {
    if (!root_ || splay(key) == opposite(wanted)) return root_;
    return outermost(root_->child[wanted], opposite(wanted));
  }

  node *root_ = nullptr;
  [[no_unique_address]] Compare compare_;
};
