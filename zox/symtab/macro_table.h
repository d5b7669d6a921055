// Preprocessor macro tables: for each compilation unit, the tree of included source files and
// every definition with the source position where it starts and, after an #undef, where it ends.
// A definition is in force from the line of its #define (that line included) to its #undef.

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pallum/function_ref.h"
#include "zox/base/defs.h"

class objalloc;
struct bcache;
struct macro_table;

/// One source file of a unit's inclusion tree.
struct macro_source_file {
  struct macro_table *table = nullptr;
  const char *filename = nullptr;
  macro_source_file *included_by = nullptr;
  int included_at_line = 0;
  macro_source_file *includes = nullptr;  ///< Ordered by `included_at_line`.
  macro_source_file *next_included = nullptr;
};

enum macro_kind : uint8_t { macro_object_like, macro_function_like };

struct macro_definition {
  struct macro_table *table = nullptr;
  macro_kind kind = macro_object_like;
  int argc = 0;  ///< Of a function-like macro; the last may be "..." or end in it.
  const char *const *argv = nullptr;
  const char *replacement = nullptr;
};

/// Null pool and cache: the table's strings are its own.
macro_table *new_macro_table(objalloc *pool, bcache *cache);
void free_macro_table(macro_table *table);
macro_source_file *macro_set_main(macro_table *table, std::string_view filename);
macro_source_file *macro_main(macro_table *table);
void macro_allow_redefinitions(macro_table *table);
macro_source_file *macro_include(macro_source_file *source, int line, std::string_view included);
macro_source_file *macro_lookup_inclusion(macro_source_file *source, std::string_view name);
void macro_define_object(macro_source_file *source, int line, std::string_view name,
                         std::string_view replacement);
void macro_define_function(macro_source_file *source, int line, std::string_view name,
                           const std::vector<std::string> &arguments, std::string_view replacement);
void macro_undef(macro_source_file *source, int line, std::string_view name);
const macro_definition *macro_lookup_definition(macro_source_file *source, int line,
                                                std::string_view name);
macro_source_file *macro_definition_location(macro_source_file *source, int line,
                                             std::string_view name, int *definition_line);
/// Every definition, by name and then by position.
void macro_for_each(macro_table *table,
                    function_ref<void(const char *name, const macro_definition &)> each);
/// The definitions in scope at the position: started before it, not ended before it.
void macro_for_each_in_scope(macro_source_file *file, int line,
                             function_ref<void(const char *name, const macro_definition &)> each);
