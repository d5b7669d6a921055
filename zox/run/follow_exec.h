// When a process replaces its program image, and when a vfork child stops sharing its parent's
// memory.

#pragma once

#include <string_view>

/// Switches the current inferior to the program image at `path`: the old image's breakpoints go,
/// the new executable and its symbols are read, and with "follow-exec-mode new" the process moves
/// to a new inferior of its own.
void follow_exec(std::string_view path);

/// Ends a vfork's sharing of memory because the child exec'd (`exec` true) or exited. Does
/// nothing unless the current inferior is a vfork child.
void handle_vfork_child_exec_or_exit(bool exec);
