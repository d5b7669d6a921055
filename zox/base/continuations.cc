/*
 * Takes each action off its list before calling it, so one that throws is not run again.
 */
#include "zox/base/continuations.h"

#include <utility>

#include "zox/base/exceptions.h"

namespace {

std::vector<continuation> final_cleanups;

continuation take_newest(std::vector<continuation> &actions) {
  continuation newest = std::move(actions.back());
  actions.pop_back();
  return newest;
}

}  // namespace

void cleanup_chain::run() {
  std::vector<continuation> detached = std::exchange(actions_, {});
  while (!detached.empty()) take_newest(detached)();
}

void make_final_cleanup(continuation action) { final_cleanups.push_back(std::move(action)); }

void do_final_cleanups() {
  // The list is tested afresh each round, so a cleanup registered by a running cleanup runs too.
  while (!final_cleanups.empty()) {
    catch_errors([] { take_newest(final_cleanups)(); }, _("Quitting: "));
  }
}
