#include "quv/core/section.h"

#include "pallum/text.h"
#include "quv/core/section_index.h"
#include "quv/core/target.h"

namespace {

constexpr int first_section_id = 16;
constexpr int largest_unique_suffix = 999999;

int next_section_id = first_section_id;
uint64_t section_list_changes = 0;

constinit quv_symbol global_syms[] = {
    {.name = "*COM*", .flags = QSF_SECTION_SYM, .section = &quv_com_section},
    {.name = "*UND*", .flags = QSF_SECTION_SYM, .section = &quv_und_section},
    {.name = "*ABS*", .flags = QSF_SECTION_SYM, .section = &quv_abs_section},
    {.name = "*IND*", .flags = QSF_SECTION_SYM, .section = &quv_ind_section},
};

constexpr quv_section standard_section(quv_section &self, const char *name, int id,
                                       flagword flags) {
  return {.name = name,
          .id = id,
          .flags = flags,
          .gc_mark = true,
          .output_section = &self,
          .symbol = &global_syms[id]};
}

quv_section *find_standard_section(std::string_view name) {
  if (!name.starts_with('*')) return nullptr;
  for (const quv_symbol &symbol : global_syms) {
    if (name == symbol.name) return symbol.section;
  }
  return nullptr;
}

bool can_add_sections(const quv *file) {
  return !file->output_has_begun || quv_fail(quv_error_invalid_operation);
}

/// A link reads thousands of handles of a few sections each, and asks each for a name or two: a
/// scan of so few costs less than an index. So a handle being read gets its index only when it
/// grows past this, when its list is edited, or when the sections of one name are walked; until
/// then its list holds every section in the order made, and the first of a name is the oldest.
constexpr unsigned largest_unindexed = 16;

bool may_go_unindexed(const quv *file) {
  return file->direction == read_direction && file->section_count <= largest_unindexed;
}

/// Most names differ from the one sought within a character or two, which this sees without
/// measuring the section's name first.
bool is_named(const quv_section *section, std::string_view name) {
  const char *own = section->name;
  for (const char c : name) {
    if (*own != c || c == '\0') return false;
    ++own;
  }
  return *own == '\0';
}

void enter_in_index(quv_section_index &index, quv_section *section) {
  section_hash_entry *entry = index.lookup(section->name, true);
  if (entry->oldest == nullptr) {
    entry->oldest = section;
  } else {
    section->next_with_same_name = std::exchange(entry->oldest->next_with_same_name, section);
  }
}

/// The index, made from the list when the handle has none yet.
quv_section_index &index_of(const quv *reading) {
  quv *file = const_cast<quv *>(reading);  // The index is a cache of what the list holds.
  if (!file->section_htab) {
    file->section_htab = std::make_unique<quv_section_index>(file->memory);
    for (quv_section *section : quv_sections(file)) enter_in_index(*file->section_htab, section);
  }
  return *file->section_htab;
}

void add_to_index(quv *file, quv_section *section) {
  if (!file->section_htab && may_go_unindexed(file)) return;
  enter_in_index(index_of(file), section);
}

/// Called before the list changes other than by a new section at its end.
void index_before_editing(quv *file) { index_of(file); }

void link_between(quv *file, quv_section *before, quv_section *section, quv_section *after) {
  section->prev = before;
  section->next = after;
  (before != nullptr ? before->next : file->sections) = section;
  (after != nullptr ? after->prev : file->section_last) = section;
}

/// Puts a section whose id and index are set last in its handle.
void enter_section(quv *file, quv_section *section) {
  ++next_section_id;
  ++section_list_changes;
  ++file->section_count;
  add_to_index(file, section);
  link_between(file, file->section_last, section, nullptr);
}

/// The oldest section of that name in a list that holds every section. Names sought are most often
/// missing, and differ from those present in their first two characters.
quv_section *find_in_list(const quv *file, std::string_view name) {
  if (name.size() < 2 || name[0] == '\0') {
    return quv_sections_find_if(
        file, [name](const quv_section *section) { return is_named(section, name); });
  }
  const char first = name[0];
  const char second = name[1];
  for (quv_section *section : quv_sections(file)) {
    // The second character is there to be read once the first matched, being no terminator.
    const char *own = section->name;
    if (own[0] == first && own[1] == second && is_named(section, name)) return section;
  }
  return nullptr;
}

}  // namespace

constinit quv_section quv_com_section =
    standard_section(quv_com_section, "*COM*", 0, SEC_IS_COMMON);
constinit quv_section quv_und_section = standard_section(quv_und_section, "*UND*", 1, 0);
constinit quv_section quv_abs_section = standard_section(quv_abs_section, "*ABS*", 2, 0);
constinit quv_section quv_ind_section = standard_section(quv_ind_section, "*IND*", 3, 0);

quv_section *quv_get_section_by_name(const quv *file, std::string_view name) {
  if (!file->section_htab && may_go_unindexed(file)) return find_in_list(file, name);
  return quv_get_section_chain_by_name(file, name);
}

quv_section *quv_get_section_chain_by_name(const quv *file, std::string_view name) {
  if (file->sections == nullptr && !file->section_htab) return nullptr;
  const section_hash_entry *entry = index_of(file).lookup(name);
  return entry != nullptr ? entry->oldest : nullptr;
}

const char *quv_get_unique_section_name(quv *file, std::string_view stem, int *count) {
  int number = count != nullptr ? *count : 1;
  std::string name;
  do {
    if (number > largest_unique_suffix) _quv_abort();
    name = concat(stem, ".", std::to_string(number++));
  } while (quv_get_section_by_name(file, name) != nullptr);
  if (count != nullptr) *count = number;
  return quv_strdup(file, name);
}

quv_section *quv_make_section_anyway_with_flags(quv *file, const char *name, flagword flags) {
  if (!can_add_sections(file)) return nullptr;
  quv_section *section = quv_new<quv_section>(file);
  section->name = name;
  section->flags = flags;
  section->id = next_section_id;
  section->index = file->section_count;
  section->owner = file;
  if (!file->xvec->_new_section_hook(file, section)) return nullptr;
  enter_section(file, section);
  return section;
}

bool quv_enter_made_section(quv *file, quv_section *section) {
  if (!can_add_sections(file)) return false;
  section->id = next_section_id;
  section->index = file->section_count;
  section->owner = file;
  enter_section(file, section);
  return true;
}

quv_section *quv_make_section_anyway(quv *file, const char *name) {
  return quv_make_section_anyway_with_flags(file, name, SEC_NO_FLAGS);
}

quv_section *quv_make_section_with_flags(quv *file, const char *name, flagword flags) {
  if (!can_add_sections(file) || find_standard_section(name) != nullptr ||
      quv_get_section_by_name(file, name) != nullptr) {
    return nullptr;
  }
  return quv_make_section_anyway_with_flags(file, name, flags);
}

quv_section *quv_make_section(quv *file, const char *name) {
  return quv_make_section_with_flags(file, name, SEC_NO_FLAGS);
}

quv_section *quv_make_section_old_way(quv *file, const char *name) {
  if (!can_add_sections(file)) return nullptr;
  if (quv_section *standard = find_standard_section(name)) {
    // The hook hangs records from this handle's pool on a section that outlives the handle.
    struct restorer {
      explicit restorer(quv_section *section) : section(section) {}
      ~restorer() {
        section->symbol = &global_syms[section->id];
        section->used_by_quv = nullptr;
      }
      quv_section *section;
    };
    quv_new<restorer>(file, standard);
    return file->xvec->_new_section_hook(file, standard) ? standard : nullptr;
  }
  quv_section *existing = quv_get_section_by_name(file, name);
  return existing != nullptr ? existing : quv_make_section_anyway(file, name);
}

namespace {

quv_symbol *give_section_symbol(quv *file, quv_section *section) {
  quv_symbol *symbol = quv_make_empty_symbol(file);
  if (symbol == nullptr) return nullptr;
  symbol->name = section->name;
  symbol->flags = QSF_SECTION_SYM;
  symbol->section = section;
  return section->symbol = symbol;
}

}  // namespace

quv_symbol *quv_make_section_symbol(quv_section *section) {
  return give_section_symbol(section->owner, section);
}

quv_section_rare &quv_make_section_rare_data(quv_section *section) {
  return *(section->rare = quv_new<quv_section_rare>(section->owner));
}

bool _quv_generic_new_section_hook(quv *file, quv_section *section) {
  // The sections being read keep their names, so their symbols can wait for their first use;
  // those being written may be renamed, and the shared ones are lent to the handle for its life.
  if (file->direction == read_direction && !quv_is_const_section(section)) return true;
  return give_section_symbol(file, section) != nullptr;
}

void quv_section_list_remove(quv *file, quv_section *section) {
  index_before_editing(file);
  (section->prev != nullptr ? section->prev->next : file->sections) = section->next;
  (section->next != nullptr ? section->next->prev : file->section_last) = section->prev;
}

void quv_section_list_append(quv *file, quv_section *section) {
  index_before_editing(file);
  link_between(file, file->section_last, section, nullptr);
}

void quv_section_list_prepend(quv *file, quv_section *section) {
  index_before_editing(file);
  link_between(file, nullptr, section, file->sections);
}

void quv_section_list_insert_after(quv *file, quv_section *anchor, quv_section *section) {
  index_before_editing(file);
  link_between(file, anchor, section, anchor->next);
}

void quv_section_list_insert_before(quv *file, quv_section *anchor, quv_section *section) {
  index_before_editing(file);
  link_between(file, anchor->prev, section, anchor);
}

void quv_section_list_clear(quv *file) {
  file->sections = nullptr;
  file->section_last = nullptr;
  file->section_count = 0;
  ++section_list_changes;
  file->section_htab.reset();
}

uint64_t quv_section_list_changes() { return section_list_changes; }

bool quv_set_section_size(quv *file, quv_section *section, quv_size_type size) {
  if (file->output_has_begun) return quv_fail(quv_error_invalid_operation);
  section->size = size;
  return true;
}
