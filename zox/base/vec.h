// The debugger's growable vectors are `std::vector`; these are the checked removals it lacks.

#pragma once

#include <utility>
#include <vector>

#include "zox/base/errors.h"

/// Removes an element, closing the gap.
template <typename T>
void ordered_remove(std::vector<T> &elements, std::size_t index) {
  zox_assert(index < elements.size());
  elements.erase(elements.begin() + index);
}

/// Removes an element in constant time; the last one takes its place.
template <typename T>
void unordered_remove(std::vector<T> &elements, std::size_t index) {
  zox_assert(index < elements.size());
  std::swap(elements[index], elements.back());
  elements.pop_back();
}
