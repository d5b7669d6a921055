// System-call names and numbers, from an XML table of the target's operating system that is read
// from the data directory on first use.  No architecture of this system names a table, so the
// first lookup warns once and every lookup answers the unknown forms.

#pragma once

#include <vector>

#include "zox/base/defs.h"

struct syscall {
  int number = -1;             ///< -1 when not known.
  const char *name = nullptr;  ///< Null when not known.
};

/// The file, relative to the data directory, that later lookups read.
void set_xml_syscall_file_name(const char *name);
/// The name of a number, null when not known.
const char *get_syscall_by_number(int number, struct syscall *found);
/// The number of a name, -1 when not known.
int get_syscall_by_name(const char *name, struct syscall *found);
/// Every name in table order, ended by a null; empty without a table.
std::vector<const char *> get_syscall_names();
