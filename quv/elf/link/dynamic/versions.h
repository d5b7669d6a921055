// Symbol versions of the output: those it defines, and those it needs from shared objects.
#pragma once

#include "quv/elf/link/elf_link.h"

/// The versions of a script. Linking an executable appends any others that its symbols name.
using version_node_list = std::vector<version_node *>;

/// Gives each regular definition its version, hiding those that the script makes local.
bool elf_assign_symbol_versions(quv *output, quv_link_info &info, version_node_list &nodes);

/// Fills .gnu.version_d and adds its tags, or excludes it.
bool elf_build_version_definitions(quv *output, quv_link_info &info, const char *soname,
                                   std::span<version_node *const> nodes);

/// The same for .gnu.version_r.
bool elf_build_version_needs(quv *output, quv_link_info &info);

/// Whether the loader will satisfy a shared object's reference with the oldest version, hidden from
/// this link, of some other library's symbol.
bool elf_link_check_versioned_symbol(quv_link_info &info, const elf_link_hash_entry *entry);
