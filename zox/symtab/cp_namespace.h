// C++ namespaces: the namespace scope of blocks, the using-directives that readers find, and the
// rule for names that are not local in C++: enclosing namespaces innermost first, then the
// namespaces that using-directives import, then the possible namespaces of each objfile.

#pragma once

#include <string>
#include <string_view>

#include "zox/symtab/symtab.h"

class objalloc;

/// One using-directive: the names of `import_src` become visible in `import_dest` ("" for the
/// global namespace).
struct using_directive {
  std::string import_src;
  std::string import_dest;
  using_directive *next = nullptr;
  bool searched = false;  ///< Being followed by a lookup, so a cycle is followed once.
};

/// The length of the prefix before the last component: 4 for "A::B::c", 0 for "c".
size_t cp_entire_prefix_len(std::string_view name);
bool cp_is_anonymous(std::string_view name);
void demangled_name_complaint(std::string_view name);

/// Directives live in the pool of the object file whose blocks they belong to.
using_directive *cp_add_using(objalloc &pool, std::string_view importing, std::string_view imported,
                              using_directive *next);
/// Adds a directive to the symbol-table builder's current list, once.
void cp_add_using_directive(objalloc &pool, std::string_view importing, std::string_view imported);
void cp_set_block_scope(const symbol *function, block *b, objalloc &pool,
                        const char *current_prefix, bool has_namespace_info);
void cp_scan_for_anonymous_namespaces(const symbol *sym, objalloc &pool);
void cp_check_possible_namespace_symbols(std::string_view name, objfile *file);

symbol *cp_lookup_symbol_nonlocal(std::string_view name, const char *linkage_name,
                                  const block *scope, domain_enum domain);
symbol *cp_lookup_symbol_namespace(std::string_view namespace_name, std::string_view name,
                                   const char *linkage_name, const block *scope, domain_enum domain,
                                   bool search_parents);
/// The type that a class or namespace declares under `name`, or null.
type *cp_lookup_nested_type(type *parent, std::string_view name, const block *scope);
type *cp_lookup_transparent_type(std::string_view name);
