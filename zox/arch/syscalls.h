// System-call names and numbers, from an XML table of the target.

#pragma once

#include <vector>

#include "zox/base/defs.h"

struct syscall {
  int number = -1;              ///< -1 when not known.
  const char *name = nullptr;  ///< Null when not known.
};

struct syscall get_syscall_by_number(int number);
struct syscall get_syscall_by_name(const char *name);
/// Null when there is no table.
std::vector<const char *> get_syscall_names();
