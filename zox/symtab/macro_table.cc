// Macro tables: the inclusion tree of a unit and its definitions, ordered by name and by the
// position where each takes effect.

#include "zox/symtab/macro_table.h"

#include <map>
#include <memory>
#include <set>

#include "zox/base/errors.h"
#include "zox/readers/complaints.h"
#include "zox/symtab/bcache.h"

namespace {

// Keeps one ordered map of macro definitions per table, keyed by name and then by starting
// position, beside the tree of source files that gives positions their order. A caller sets the
// main file, hangs inclusions under it with macro_include, and passes those files with line
// numbers to define, undefine and look up macros. Lookups go through find_definition, which takes
// the last definition starting at or before the position and then checks that it has not ended.
// Names, arguments and replacements are stored through save_string, so the caller's text need not
// outlive the call.
struct macro_key {
  std::string_view name;
  macro_source_file *start_file;
  int start_line;
  // Null until an #undef ends the definition. key_order ignores the end, so setting it does not
  // change the entry's place in the map.
  macro_source_file *end_file = nullptr;
  int end_line = 0;
};

int inclusion_depth(macro_source_file *file) {
  int depth = 0;
  for (; file->included_by; file = file->included_by) ++depth;
  return depth;
}

/// Orders two positions of one unit; a null file is the end of the unit.
int compare_locations(macro_source_file *file1, int line1, macro_source_file *file2, int line2) {
  if (!file1) return file2 ? 1 : 0;
  if (!file2) return -1;
  bool included1 = false, included2 = false;
  if (file1 != file2) {
    int depth1 = inclusion_depth(file1), depth2 = inclusion_depth(file2);
    while (depth1 > depth2) {
      line1 = file1->included_at_line;
      file1 = file1->included_by;
      included1 = true;
      --depth1;
    }
    while (depth2 > depth1) {
      line2 = file2->included_at_line;
      file2 = file2->included_by;
      included2 = true;
      --depth2;
    }
    // Different files at equal depth climb together to their nearest common includer. Positions
    // from two separate trees would run out of parents, and the assertion stops that.
    while (file1 != file2) {
      line1 = file1->included_at_line;
      file1 = file1->included_by;
      line2 = file2->included_at_line;
      file2 = file2->included_by;
      included1 = included2 = true;
      zox_assert(file1 && file2);
    }
  }
  if (line1 != line2) return line1 - line2;
  // Inclusions in one file have distinct lines, because macro_include moves a clashing one down,
  // so at equal lines at most one side has climbed. That side is inside the included file and
  // sorts after the #include line itself.
  zox_assert(!included1 || !included2);
  if (included1) return 1;
  if (included2) return -1;
  return 0;
}

struct key_order {
  bool operator()(const macro_key &a, const macro_key &b) const {
    if (int c = a.name.compare(b.name)) return c < 0;
    return compare_locations(a.start_file, a.start_line, b.start_file, b.start_line) < 0;
  }
};

}  // namespace

struct macro_table {
  objalloc *pool = nullptr;
  bcache *cache = nullptr;
  macro_source_file *main_source = nullptr;
  bool redefinitions_allowed = false;
  std::map<macro_key, macro_definition, key_order> definitions;
  /// What a table without a pool or cache owns.
  std::vector<std::unique_ptr<macro_source_file>> files;
  // Set nodes do not move as the set grows, so pointers from save_string hold until the table is
  // freed.
  std::set<std::string, std::less<>> strings;
  std::vector<std::unique_ptr<std::vector<const char *>>> argument_lists;
};

namespace {

const char *save_string(macro_table *t, std::string_view text) {
  if (t->cache) return bcache_string(text, *t->cache);
  return t->strings.emplace(text).first->c_str();
}

macro_source_file *new_source_file(macro_table *t, std::string_view name) {
  auto file = std::make_unique<macro_source_file>();
  file->table = t;
  file->filename = save_string(t, name);
  macro_source_file *made = file.get();
  t->files.push_back(std::move(file));
  return made;
}

/// The definition in force at the position, with its key.
std::map<macro_key, macro_definition, key_order>::iterator
find_definition(macro_table *t, std::string_view name, macro_source_file *file, int line) {
  macro_key probe{name, file, line};
  auto at = t->definitions.upper_bound(probe);
  if (at == t->definitions.begin()) return t->definitions.end();
  --at;
  if (at->first.name != name) return t->definitions.end();
  // The line of the #undef is already outside the range. An ended definition yields nothing;
  // earlier ones of the same name are not tried.
  if (at->first.end_file &&
      compare_locations(file, line, at->first.end_file, at->first.end_line) >= 0)
    return t->definitions.end();
  return at;
}

void define(macro_source_file *source, int line, std::string_view name,
            macro_definition definition) {
  macro_table *t = source->table;
  if (!t->redefinitions_allowed) {
    auto existing = find_definition(t, name, source, line);
    if (existing != t->definitions.end()) {
      const macro_definition &old = existing->second;
      bool same = old.kind == definition.kind &&
                  std::string_view(old.replacement) == definition.replacement &&
                  old.argc == definition.argc;
      for (int i = 0; same && i < old.argc; ++i)
        same = std::string_view(old.argv[i]) == definition.argv[i];
      if (!same)
        complaint(&symfile_complaints,
                  _("macro `%.*s' redefined at %s:%d; original definition at %s:%d"),
                  PRINTF_VIEW(name), source->filename, line, existing->first.start_file->filename,
                  existing->first.start_line);
      // A second definition at the very same position is dropped, whether or not it matched, and
      // the first one stays.
      if (existing->first.start_file == source && existing->first.start_line == line) return;
    }
  }
  // The key outlives this call, so its name must view the stored copy and not the caller's text.
  macro_key key{save_string(t, name), source, line};
  t->definitions.insert_or_assign(key, definition);
}

}  // namespace

macro_table *new_macro_table(objalloc *pool, bcache *cache) {
  auto *t = new macro_table;
  t->pool = pool;
  t->cache = cache;
  return t;
}

void free_macro_table(macro_table *table) { delete table; }

macro_source_file *macro_set_main(macro_table *table, std::string_view filename) {
  zox_assert(!table->main_source);
  table->main_source = new_source_file(table, filename);
  return table->main_source;
}

macro_source_file *macro_main(macro_table *table) {
  zox_assert(table->main_source);
  return table->main_source;
}

void macro_allow_redefinitions(macro_table *table) {
  // After this call define() skips its checks, and a new definition at an occupied position
  // replaces the old one.
  zox_assert(!table->pool);
  table->redefinitions_allowed = true;
}

macro_source_file *macro_include(macro_source_file *source, int line, std::string_view included) {
  macro_source_file **link = &source->includes;
  while (*link && (*link)->included_at_line < line) link = &(*link)->next_included;
  if (*link && (*link)->included_at_line == line) {
    complaint(&symfile_complaints, _("both `%.*s' and `%s' allegedly #included at %s:%d"),
              PRINTF_VIEW(included), (*link)->filename, source->filename, line);
    // Takes the first free line from the clash on: with inclusions at 3, 4 and 6, another at 3 is
    // recorded at 5. The list stays sorted and lines stay unique, as compare_locations requires,
    // so the returned file's line can differ from the one asked for.
    while (*link && (*link)->included_at_line == line) {
      ++line;
      link = &(*link)->next_included;
    }
  }
  macro_source_file *file = new_source_file(source->table, included);
  file->included_by = source;
  file->included_at_line = line;
  file->next_included = *link;
  *link = file;
  return file;
}

// Matches a whole name or a tail of whole path components: "defs.h" finds "include/defs.h" but not
// "mydefs.h". A match ends the search of that branch; otherwise the shallowest match below wins,
// and the earliest inclusion among equals.
macro_source_file *macro_lookup_inclusion(macro_source_file *source, std::string_view name) {
  std::string_view own = source->filename;
  if (own == name ||
      (own.size() > name.size() && own.ends_with(name) && own[own.size() - name.size() - 1] == '/'))
    return source;
  macro_source_file *best = nullptr;
  int best_depth = 0;
  for (macro_source_file *child = source->includes; child; child = child->next_included) {
    macro_source_file *found = macro_lookup_inclusion(child, name);
    if (!found) continue;
    int depth = inclusion_depth(found);
    if (!best || depth < best_depth) {
      best = found;
      best_depth = depth;
    }
  }
  return best;
}

void macro_define_object(macro_source_file *source, int line, std::string_view name,
                         std::string_view replacement) {
  macro_table *t = source->table;
  define(source, line, name,
         {.table = t,
          .kind = macro_object_like,
          .argc = 0,
          .argv = nullptr,
          .replacement = save_string(t, replacement)});
}

void macro_define_function(macro_source_file *source, int line, std::string_view name,
                           const std::vector<std::string> &arguments,
                           std::string_view replacement) {
  macro_table *t = source->table;
  auto argv = std::make_unique<std::vector<const char *>>();
  for (const std::string &a : arguments) argv->push_back(save_string(t, a));
  macro_definition definition{.table = t,
                              .kind = macro_function_like,
                              .argc = static_cast<int>(arguments.size()),
                              .argv = argv->data(),
                              .replacement = save_string(t, replacement)};
  // Moving the pointer leaves the vector where it is, so the argv taken above stays valid.
  t->argument_lists.push_back(std::move(argv));
  define(source, line, name, definition);
}

void macro_undef(macro_source_file *source, int line, std::string_view name) {
  macro_table *t = source->table;
  auto existing = find_definition(t, name, source, line);
  if (existing == t->definitions.end()) return;
  macro_key key = existing->first;
  // Defined and ended at one position, the macro would cover nothing, so the entry goes away
  // altogether.
  if (key.start_file == source && key.start_line == line) {
    t->definitions.erase(existing);
    return;
  }
  // The definition found is still in force here, so an end already set lies further on. Defined at
  // 1 and ended at 10, an #undef at 5 is reported and then shortens the range to 5.
  if (key.end_file)
    complaint(&symfile_complaints, _("macro '%.*s' is #undefined twice, at %s:%d and %s:%d"),
              PRINTF_VIEW(name), source->filename, line, key.end_file->filename, key.end_line);
  // Map keys are const in place; taking the node out allows the end to be changed without copying
  // the definition.
  auto node = t->definitions.extract(existing);
  node.key().end_file = source;
  node.key().end_line = line;
  t->definitions.insert(std::move(node));
}

const macro_definition *macro_lookup_definition(macro_source_file *source, int line,
                                                std::string_view name) {
  auto found = find_definition(source->table, name, source, line);
  return found == source->table->definitions.end() ? nullptr : &found->second;
}

macro_source_file *macro_definition_location(macro_source_file *source, int line,
                                             std::string_view name, int *definition_line) {
  auto found = find_definition(source->table, name, source, line);
  if (found == source->table->definitions.end()) return nullptr;
  *definition_line = found->first.start_line;
  return found->first.start_file;
}

void macro_for_each(macro_table *table,
                    function_ref<void(const char *name, const macro_definition &)> each) {
  // Passing data() as a C string relies on the key's name being a whole stored string with its
  // terminating nul.
  for (const auto &[key, definition] : table->definitions) each(key.name.data(), definition);
}

void macro_for_each_in_scope(macro_source_file *file, int line,
                             function_ref<void(const char *name, const macro_definition &)> each) {
  for (const auto &[key, definition] : file->table->definitions) {
    if (compare_locations(key.start_file, key.start_line, file, line) >= 0) continue;
    if (key.end_file && compare_locations(key.end_file, key.end_line, file, line) < 0) continue;
    each(key.name.data(), definition);
  }
}
