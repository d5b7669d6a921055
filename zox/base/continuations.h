// Actions that outlive the scope that asks for them: the continuations that a thread or an
// inferior runs when an execution command completes, and the cleanups run when the debugger exits.
//
// Whatever an action captures is released when it has run or is discarded.

#pragma once

#include <functional>
#include <vector>

using continuation = std::function<void()>;

class cleanup_chain {
public:
  void add(continuation action) { actions_.push_back(std::move(action)); }
  bool empty() const { return actions_.empty(); }

  /// Empties the chain, then runs what it held, newest first. An action added meanwhile waits for
  /// the next run; if one throws, the older ones are dropped.
  void run();

  void discard() { actions_.clear(); }

private:
  std::vector<continuation> actions_;
};

/// Has `action` run when the debugger quits.
void make_final_cleanup(continuation action);

/// Runs the final cleanups, newest first. An error in one is printed and the rest still run.
void do_final_cleanups();
