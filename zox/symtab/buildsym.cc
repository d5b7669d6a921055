// The symbol-table builder.

#include "zox/symtab/buildsym.h"

#include <algorithm>
#include <cstring>

#include "pallum/files.h"
#include "zox/base/errors.h"
#include "zox/base/number_text.h"
#include "zox/output/printing.h"
#include "zox/readers/complaints.h"
#include "zox/symtab/addrmap.h"
#include "zox/symtab/bcache.h"
#include "zox/symtab/block.h"
#include "zox/symtab/dictionary.h"
#include "zox/symtab/macro_table.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/symfile.h"
#include "zox/value/types/type.h"

pending *file_symbols;
pending *global_symbols;
pending *local_symbols;
pending *param_symbols;
using_directive *using_directives;
macro_table *pending_macros;
subfile *current_subfile;
const char *last_source_file;
CORE_ADDR last_source_start_addr;
bool within_function;
bool have_line_numbers;
int context_stack_depth;
int processing_yrc_compilation;

namespace {

pending *free_pendings;
pending_block *pending_blocks;
subfile *subfiles;
std::vector<context_stack> contexts;
std::vector<std::string> subfile_stack;
std::string last_source_file_storage;

/// The ranges of the blocks, in the order they were recorded. Most units give each block the
/// one range it already has, and then no map is made at all; so until a range differs from its
/// block's, only the block is kept, and a block's bounds are taken while they are still those
/// recorded.
struct pending_address_map {
  struct range {
    block *owner;
    CORE_ADDR start, end_inclusive;
  };
  std::vector<range> ranges;
  std::vector<block *> whole_blocks;  ///< Recorded after every one of `ranges`.

  void spell_out_whole_blocks() {
    ranges.reserve(whole_blocks.size() + 1);
    for (block *b : whole_blocks) ranges.push_back({b, b->start, b->end - 1});
    whole_blocks = {};
  }
};
std::unique_ptr<pending_address_map> pending_addrmap;
bool pending_addrmap_interesting;

pending *new_pending_chunk() {
  if (pending *reused = free_pendings) {
    free_pendings = reused->next;
    *reused = pending{};
    return reused;
  }
  return new pending;
}

}  // namespace

void add_free_pendings(pending *list) {
  if (!list) return;
  pending *last = list;
  while (last->next) last = last->next;
  last->next = free_pendings;
  free_pendings = list;
}

void add_symbol_to_list(symbol *sym, pending **list) {
  if (sym->ginfo.name && sym->ginfo.name[0] == '#') return;
  if (!*list || (*list)->nsyms == pending::chunk_size) {
    pending *chunk = new_pending_chunk();
    chunk->next = *list;
    *list = chunk;
  }
  (*list)->symbol[(*list)->nsyms++] = sym;
}

symbol *find_symbol_in_list(const pending *list, std::string_view name) {
  for (; list; list = list->next) {
    for (int j = list->nsyms - 1; j >= 0; --j) {
      const char *p = list->symbol[j]->ginfo.name;
      if (p && std::string_view(p) == name) return list->symbol[j];
    }
  }
  return nullptr;
}

void merge_symbol_lists(pending **source, pending **target) {
  for (pending *chunk = *source; chunk; chunk = chunk->next) {
    for (int i = 0; i < chunk->nsyms; ++i) add_symbol_to_list(chunk->symbol[i], target);
  }
  add_free_pendings(*source);
  *source = nullptr;
}

namespace {

/// The files of a symtab that was abandoned before `end_symtab`, which frees them otherwise.
void free_subfiles() {
  while (subfile *s = subfiles) {
    subfiles = s->next;
    delete s;
  }
  current_subfile = nullptr;
}

void free_pending_list(pending *&list) {
  while (pending *chunk = list) {
    list = chunk->next;
    delete chunk;
  }
}

/// Drops the scopes still open, with the symbols that waited in them for a block.
void free_open_contexts() {
  for (context_stack &entry : std::span(contexts).first(context_stack_depth)) {
    free_pending_list(entry.locals);
    free_pending_list(entry.params);
  }
  context_stack_depth = 0;
}

}  // namespace

void really_free_pendings() {
  free_subfiles();
  free_open_contexts();  // a read that failed inside a scope leaves those around it open
  for (pending **list :
       {&free_pendings, &file_symbols, &global_symbols, &local_symbols, &param_symbols}) {
    free_pending_list(*list);
  }
  pending_blocks = nullptr;
  using_directives = nullptr;
  if (pending_macros) free_macro_table(pending_macros);
  pending_macros = nullptr;
  pending_addrmap.reset();
}

void free_pending_blocks() { pending_blocks = nullptr; }

void buildsym_init() {
  free_pendings = nullptr;
  file_symbols = nullptr;
  global_symbols = nullptr;
  pending_blocks = nullptr;
  pending_macros = nullptr;
  zox_assert(!pending_addrmap);
  pending_addrmap_interesting = false;
}
void buildsym_new_init() { buildsym_init(); }

void start_symtab(std::string_view name, const char *dirname, CORE_ADDR start_addr) {
  last_source_file_storage = name;
  last_source_file = last_source_file_storage.c_str();
  last_source_start_addr = start_addr;
  file_symbols = nullptr;
  global_symbols = nullptr;
  using_directives = nullptr;  // those of the last file belong to its blocks
  within_function = false;
  have_line_numbers = false;
  contexts.clear();
  context_stack_depth = 0;
  zox_assert(!pending_addrmap);
  free_subfiles();
  start_subfile(name, dirname);
}

static bool c_family_takes_language(enum language lang) {
  return lang == language_cplus || lang == language_fortran;
}

void start_subfile(std::string_view name, const char *dirname) {
  for (subfile *s = subfiles; s; s = s->next) {
    std::string compared = s->name;
    if (name.starts_with('/') && !s->name.starts_with('/') && !s->dirname.empty())
      compared = s->dirname + "/" + s->name;
    if (filename_cmp(compared, name) == 0) {
      current_subfile = s;
      return;
    }
  }
  auto *s = new subfile;
  s->next = subfiles;
  subfiles = s;
  current_subfile = s;
  s->name = name;
  if (dirname) s->dirname = dirname;
  s->language = deduce_language_from_filename(s->name);
  if (s->language == language_unknown && s->next) s->language = s->next->language;
  if (c_family_takes_language(deduce_language_from_filename(s->name))) {
    for (subfile *other = subfiles; other; other = other->next)
      if (other->language == language_c) other->language = s->language;
  }
  if (s->language == language_c && s->next && c_family_takes_language(s->next->language))
    s->language = s->next->language;
}

void patch_subfile_names(subfile *file, std::string_view name) {
  if (!file || !file->dirname.empty() || !file->name.ends_with('/')) return;
  file->dirname = file->name;
  file->name = name;
  last_source_file_storage = name;
  last_source_file = last_source_file_storage.c_str();
  file->language = deduce_language_from_filename(file->name);
  if (file->language == language_unknown && file->next) file->language = file->next->language;
}

const char *push_subfile() {
  if (!current_subfile || current_subfile->name.empty())
    internal_error(__FILE__, __LINE__, _("failed internal consistency check"));
  subfile_stack.push_back(current_subfile->name);
  return subfile_stack.back().c_str();
}

const char *pop_subfile() {
  if (subfile_stack.empty())
    internal_error(__FILE__, __LINE__, _("failed internal consistency check"));
  static std::string popped;
  popped = std::move(subfile_stack.back());
  subfile_stack.pop_back();
  return popped.c_str();
}

void record_line(subfile *file, int line, CORE_ADDR pc, bool is_stmt) {
  if (line == 0xffff) return;
  if (file->line_vector.empty()) {
    file->line_vector.reserve(1000);
    have_line_numbers = true;
  }
  if (line == 0) {
    while (!file->line_vector.empty() && file->line_vector.back().pc == pc)
      file->line_vector.pop_back();
  }
  file->line_vector.push_back({.line = line, .is_stmt = is_stmt, .pc = pc});
}

namespace {

/// A table of this many entries or more is handed to its object file's pool as it stands,
/// rather than copied while it is still held; it dies with the symbols that point into it.
constexpr size_t kept_line_table_entries = 4096;

/// The entries of a finished subfile's table, where its symtab will find them.
std::span<linetable_entry> keep_line_table(std::vector<linetable_entry> &entries, objfile *file) {
  if (entries.size() >= kept_line_table_entries) {
    if (entries.capacity() > entries.size()) entries.shrink_to_fit();
    return *file->objfile_obstack.make<std::vector<linetable_entry>>(std::move(entries));
  }
  auto *items = static_cast<linetable_entry *>(
      file->objfile_obstack.allocate(sizeof(linetable_entry) * entries.size()));
  std::copy(entries.begin(), entries.end(), items);
  return {items, entries.size()};
}

}  // namespace

void settle_line_tables() {
  for (subfile *s = subfiles; s; s = s->next)
    if (s->line_vector.size() >= kept_line_table_entries) s->line_vector.shrink_to_fit();
}

void record_producer(const char *producer) {
  if (producer) current_subfile->producer = producer;
}
void record_debugformat(const char *format) { current_subfile->debugformat = format; }

context_stack *push_context(int depth, CORE_ADDR start_addr) {
  context_stack entry;
  entry.locals = local_symbols;
  entry.params = param_symbols;
  entry.old_blocks = pending_blocks;
  entry.using_directives = using_directives;
  entry.start_addr = start_addr;
  entry.depth = depth;
  if (static_cast<int>(contexts.size()) <= context_stack_depth)
    contexts.resize(context_stack_depth + 1);
  contexts[context_stack_depth++] = entry;
  local_symbols = nullptr;
  param_symbols = nullptr;
  using_directives = nullptr;
  return &contexts[context_stack_depth - 1];
}

context_stack *pop_context() {
  zox_assert(context_stack_depth > 0);
  return &contexts[--context_stack_depth];
}

void record_block_range(block *b, CORE_ADDR start, CORE_ADDR end_inclusive) {
  if (!pending_addrmap) pending_addrmap = std::make_unique<pending_address_map>();
  if (!pending_addrmap_interesting && start == b->start && end_inclusive + 1 == b->end) {
    pending_addrmap->whole_blocks.push_back(b);
    return;
  }
  if (!pending_addrmap_interesting) pending_addrmap->spell_out_whole_blocks();
  pending_addrmap_interesting = true;
  pending_addrmap->ranges.push_back({b, start, end_inclusive});
}

void record_pending_block(objfile *file, block *b, pending_block *after) {
  auto *entry = file->objfile_obstack.make<pending_block>(nullptr, b);
  if (after) {
    entry->next = after->next;
    after->next = entry;
  } else {
    entry->next = pending_blocks;
    pending_blocks = entry;
  }
}

static const char *function_print_name(const symbol *function) {
  return symbol_print_name(function->ginfo);
}

/// Gives a prototype without recorded parameters the types of the block's arguments.
static void fill_in_parameter_types(symbol *function, block *b) {
  type *ftype = function->type;
  if (!ftype || ftype->nfields() > 0) return;
  int count = 0;
  for (symbol *sym : block_symbols(b->dict)) count += sym->is_argument;
  if (count == 0) return;
  field *fields;
  if (ftype->main->owner_objfile())
    fields = static_cast<field *>(
        ftype->main->owner_objfile()->objfile_obstack.allocate(sizeof(field) * count));
  else
    fields = new field[count];
  int i = 0;
  for (symbol *sym : block_symbols(b->dict)) {
    if (!sym->is_argument) continue;
    new (&fields[i]) field{};
    fields[i].type = sym->type;
    fields[i].artificial = false;
    ++i;
  }
  ftype->main->set_fields(std::span<field>(fields, count));
}

namespace {

/// A block of the symbols in `list`, which it empties, with its bounds patched into order.
block *new_finished_block(symbol *function, pending **list, CORE_ADDR start, CORE_ADDR end,
                          objfile *file) {
  block *b = allocate_block(file->objfile_obstack);
  if (function) {
    b->dict = dict_create_linear(file->objfile_obstack, *list);
    b->start = start;
    b->end = end;
    b->function = function;
    function->ginfo.value.block = b;
    fill_in_parameter_types(function, b);
  } else {
    b->dict = dict_create_hashed(file->objfile_obstack, *list);
    b->start = start;
    b->end = end;
  }
  add_free_pendings(*list);
  *list = nullptr;

  if (b->end < b->start) {
    if (function)
      complaint(&symfile_complaints,
                _("block end address less than block start address in %s (patched it)"),
                function_print_name(function));
    else
      complaint(&symfile_complaints,
                _("block end address %s less than block start address %s (patched it)"),
                paddress(get_objfile_arch(file), b->end),
                paddress(get_objfile_arch(file), b->start));
    b->end = b->start;
  }
  return b;
}

/// Makes `b` the superblock of `inner` if it has none yet, clipping an inner lexical block to it.
void adopt_inner_block(block *b, block *inner, objfile *file) {
  if (inner->superblock) return;
  if (!inner->function && (inner->start < b->start || inner->end > b->end)) {
    if (b->function)
      complaint(&symfile_complaints, _("inner block not inside outer block in %s"),
                function_print_name(b->function));
    else
      complaint(&symfile_complaints, _("inner block (%s-%s) not inside outer block (%s-%s)"),
                paddress(get_objfile_arch(file), inner->start),
                paddress(get_objfile_arch(file), inner->end),
                paddress(get_objfile_arch(file), b->start),
                paddress(get_objfile_arch(file), b->end));
    if (pending_addrmap && !pending_addrmap_interesting) pending_addrmap->spell_out_whole_blocks();
    inner->start = std::max(inner->start, b->start);
    inner->end = std::min(inner->end, b->end);
  }
  inner->superblock = b;
}

}  // namespace

block *finish_block(symbol *function, pending **list, pending_block *old_blocks, CORE_ADDR start,
                    CORE_ADDR end, objfile *file) {
  block *b = new_finished_block(function, list, start, end, file);
  pending_block *opblock = nullptr;
  for (pending_block *p = pending_blocks; p && p != old_blocks; p = p->next) {
    adopt_inner_block(b, p->block, file);
    opblock = p;
  }
  block_set_using(b, using_directives, file->objfile_obstack);
  record_pending_block(file, b, opblock);
  return b;
}

namespace {

/// Makes the blockvector of the `count` pending blocks, global block first.
blockvector *make_blockvector(objfile *file, int count) {
  auto *bv = file->objfile_obstack.make<blockvector>();
  auto **blocks = static_cast<block **>(file->objfile_obstack.allocate(sizeof(block *) * count));
  int i = count;
  for (pending_block *p = pending_blocks; p; p = p->next) blocks[--i] = p->block;
  bv->blocks = std::span<block *>(blocks, count);
  free_pending_blocks();
  if (pending_addrmap && pending_addrmap_interesting) {
    objalloc pool;
    addrmap *map = addrmap_create_mutable(pool);
    for (const auto &range : pending_addrmap->ranges)
      addrmap_set_empty(map, range.start, range.end_inclusive, range.owner);
    bv->map = addrmap_create_fixed(map, file->objfile_obstack);
  }
  for (int j = 1; j < count; ++j) {
    if (blocks[j - 1]->start > blocks[j]->start)
      complaint(&symfile_complaints, _("block at %s out of order"), hex_string(blocks[j]->start));
  }
  return bv;
}

/// A unit whose main file is named by two paths: the one alias with lines moves into it.
void merge_main_subfile_alias() {
  subfile *mainsub = subfiles;
  while (mainsub && mainsub->next) mainsub = mainsub->next;
  if (!mainsub || !mainsub->line_vector.empty() || mainsub->symtab) return;
  std::string_view main_base = lbasename(mainsub->name);
  subfile *alias = nullptr, *prev_alias = nullptr;
  int matches = 0;
  for (subfile *s = subfiles, *prev = nullptr; s; prev = s, s = s->next) {
    if (s == mainsub || lbasename(s->name) != main_base) continue;
    ++matches;
    alias = s;
    prev_alias = prev;
  }
  if (matches != 1) return;
  zox_assert(alias != nullptr && alias != mainsub);
  mainsub->line_vector = std::move(alias->line_vector);
  mainsub->symtab = alias->symtab;
  if (prev_alias)
    prev_alias->next = alias->next;
  else
    subfiles = alias->next;
  delete alias;
}

const char *save_on(objfile *file, const std::string &text) {
  return text.empty() ? nullptr : file->objfile_obstack.copy_string(text);
}

void unlink_symtab(objfile *file, symtab *s) {
  for (symtab **link = &file->symtabs; *link; link = &(*link)->next) {
    if (*link == s) {
      *link = s->next;
      ++file->symtabs_generation;
      return;
    }
  }
}

/// What one walk of the pending list finds.
struct pending_walk {
  int count = 0;
  pending_block *last = nullptr;
  bool in_start_order = true;  ///< Highest start first; checked only when asked for.
};

/// Counts the pending list and finds its last entry; with `check_start_order`, sees too whether it
/// is in the order the blockvector needs.
pending_walk walk_pending_blocks(bool check_start_order) {
  pending_walk walk;
  for (pending_block *p = pending_blocks; p; p = p->next) {
    if (check_start_order && walk.last && p->block->start > walk.last->block->start)
      walk.in_start_order = false;
    ++walk.count;
    walk.last = p;
  }
  return walk;
}

/// Puts the `count` entries of the pending list in the order of highest start first, and returns
/// the new last entry. The list has every block after the blocks inside it, and a stable sort
/// keeps that among equal starts, so an enclosing block stays before them in the blockvector.
pending_block *sort_pending_blocks(int count) {
  std::vector<pending_block *> order;
  order.reserve(count);
  for (pending_block *p = pending_blocks; p; p = p->next) order.push_back(p);
  std::stable_sort(order.begin(), order.end(), [](pending_block *a, pending_block *b) {
    return a->block->start > b->block->start;
  });
  for (size_t i = 0; i < order.size(); ++i)
    order[i]->next = i + 1 < order.size() ? order[i + 1] : nullptr;
  pending_blocks = order.front();
  return order.back();
}

/// By address; at one address an end of sequence comes first, and lines keep the order the
/// compiler gave them, since the last of them is the one whose code starts there (the others
/// cover no code: a function's opening line, say, before the line inlined at its start).
bool compare_line_numbers(const linetable_entry &a, const linetable_entry &b) {
  if (a.pc != b.pc) return a.pc < b.pc;
  return a.line == 0 && b.line != 0;
}

}  // namespace

symtab *end_symtab(CORE_ADDR end_addr, objfile *file, int section) {
  if (context_stack_depth > 0) {
    context_stack *entry = pop_context();
    finish_block(entry->name, &local_symbols, entry->old_blocks, entry->start_addr, end_addr, file);
    // What the scope around it held never gets a block.
    free_pending_list(entry->locals);
    free_pending_list(entry->params);
    if (context_stack_depth > 0) {
      complaint(&symfile_complaints, _("Context stack not empty in end_symtab"));
      free_open_contexts();
    }
  }

  // A large unit has a block for each function, and the pending list's entries lie apart in the
  // pool: the list is counted, and its order checked, in one walk.
  const bool by_start = file->flags & OBJF_REORDERED;
  pending_walk walk = walk_pending_blocks(by_start);
  if (by_start && !walk.in_start_order) walk.last = sort_pending_blocks(walk.count);

  blockvector *bv = nullptr;
  if (pending_blocks || file_symbols || global_symbols || have_line_numbers || pending_macros) {
    block *static_block =
        finish_block(nullptr, &file_symbols, nullptr, last_source_start_addr, end_addr, file);
    // finish_block put the static block's entry after the last one it walked, the walk's last,
    // or first in a list that was empty.
    pending_block *static_entry = walk.last ? walk.last->next : pending_blocks;
    // The static block took every other block for its own, so it is the only one that the global
    // block adopts, and the list need not be walked again for it.
    block *global_block =
        new_finished_block(nullptr, &global_symbols, last_source_start_addr, end_addr, file);
    adopt_inner_block(global_block, static_block, file);
    block_set_using(global_block, using_directives, file->objfile_obstack);
    record_pending_block(file, global_block, static_entry);
    bv = make_blockvector(file, walk.count + 2);
  }

  if (file->sf && file->sf->sym_read_linetable) file->sf->sym_read_linetable();
  merge_main_subfile_alias();

  symtab *last = nullptr;
  for (subfile *s = subfiles; s;) {
    if (bv) {
      // Most tables come in order already.
      if ((file->flags & OBJF_REORDERED) &&
          !std::is_sorted(s->line_vector.begin(), s->line_vector.end(), compare_line_numbers))
        std::stable_sort(s->line_vector.begin(), s->line_vector.end(), compare_line_numbers);
      symtab *st = s->symtab ? s->symtab : allocate_symtab(s->name.c_str(), file);
      st->blockvector = bv;
      st->macro_table = pending_macros;
      if (!s->line_vector.empty()) {
        st->linetable =
            file->objfile_obstack.make<linetable>(keep_line_table(s->line_vector, file));
        st->linetable->sorted_by_pc =
            std::is_sorted(st->linetable->items.begin(), st->linetable->items.end(),
                           [](const auto &a, const auto &b) { return a.pc < b.pc; });
      } else {
        st->linetable = nullptr;
      }
      st->block_line_section = section;
      st->dirname = save_on(file, s->dirname);
      st->free_code = 1;
      st->free_func = nullptr;
      st->language = s->language;
      if (!s->debugformat.empty()) st->debugformat = save_on(file, s->debugformat);
      st->producer = save_on(file, s->producer);
      st->primary = false;
      last = st;
    } else if (s->symtab) {
      unlink_symtab(file, s->symtab);
    }
    subfile *next = s->next;
    delete s;
    s = next;
  }
  subfiles = nullptr;
  if (last) last->primary = true;

  if (bv) {
    for (block *b : bv->blocks) {
      if (b->function && !b->function->symtab) b->function->symtab = last;
      for (symbol *sym : block_symbols(b->dict))
        if (!sym->symtab) sym->symtab = last;
    }
  }

  last_source_file = nullptr;
  current_subfile = nullptr;
  pending_macros = nullptr;
  pending_addrmap.reset();
  return last;
}

int hashname(std::string_view name) {
  return static_cast<int>(bcache_hash(std::as_bytes(std::span(name.data(), name.size()))) % 127);
}
