// Creating, listing, relocating and destroying objfiles, and the map from addresses to sections.

#include "zox/symtab/objfiles.h"

// Breakpoints need the program spaces first.
#include "zox/run/progspace.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "quv/core/quv.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/number_text.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/frame/function_of_pc.h"
#include "zox/readers/complaints.h"
#include "zox/symtab/addrmap.h"
#include "zox/symtab/bcache.h"
#include "zox/symtab/block.h"
#include "zox/symtab/dictionary.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/overlays.h"
#include "zox/symtab/psymtab.h"
#include "zox/symtab/section_addresses.h"
#include "zox/symtab/source.h"
#include "zox/symtab/symfile.h"
#include "zox/symtab/symtab.h"
#include "zox/target/exec.h"
#include "zox/value/convenience.h"
#include "zox/value/types/builtin_types.h"

// Keeps the list of objfiles of each program space, builds and tears down each record, and answers
// which section holds an address. Creating, reordering by `put_objfile_before`, relocating or
// freeing an objfile only marks the section map stale; `find_pc_section` rebuilds it at the next
// lookup, through a sort and two filters. Section addresses are not stored but computed from the
// objfile's current offsets, so relocation must finish its lookups at old addresses before it
// replaces the offsets. Separate debug objfiles form a tree under the objfile they serve, and
// freeing or relocating an owner carries its tree along.
objfile *&symfile_objfile() { return current_program_space->symfile_object_file; }
objfile *current_objfile;

namespace {

/// The sorted map of sections of each program space.
struct pspace_objfiles {
  // Sorted by address and free of overlaps once built. The pointers lead into the `sections`
  // vectors of the objfiles, so they dangle when an objfile goes or its section table is rebuilt;
  // the flag below must be raised then.
  std::vector<obj_section *> sections;
  bool objfiles_changed_p = true;
};

// The table is built at the first call, so it does not depend on the order in which static objects
// are initialized.
std::map<program_space *, pspace_objfiles> &pspace_table() {
  static std::map<program_space *, pspace_objfiles> table;
  return table;
}

// The first request for a program space creates its entry with the changed flag set, so its first
// lookup builds the map. References stay valid when other spaces are added, because a `std::map`
// does not move its entries.
pspace_objfiles &pspace_data(program_space *pspace) { return pspace_table()[pspace]; }

}  // namespace

// The constructor and destructor are defined here because the header only declares `bcache`, and a
// `unique_ptr` needs the complete type to destroy what it owns.
objfile::objfile()
    : psymbol_cache(std::make_unique<bcache>()), macro_cache(std::make_unique<bcache>()),
      filename_cache(std::make_unique<bcache>()) {}
objfile::~objfile() = default;

// For example, a section linked at 0x1000 in an objfile whose offset for it is 0x400000 runs at
// 0x401000. The offsets must have been filled in first: `at` throws when the index has no entry.
CORE_ADDR obj_section_addr(const obj_section *section) {
  const quv_section *s = section->the_quv_section;
  return s->vma + section->objfile->section_offsets.at(s->index);
}
CORE_ADDR obj_section_endaddr(const obj_section *section) {
  return obj_section_addr(section) + section->the_quv_section->size;
}
int obj_section_index(const obj_section *section) { return section->the_quv_section->index; }
const char *obj_section_name(const obj_section *section) { return section->the_quv_section->name; }

objfile *&object_files(program_space *pspace) { return pspace->objfiles; }
objfile_range all_objfiles() { return objfile_range(object_files(current_program_space)); }
objfile_range all_objfiles(program_space *pspace) { return objfile_range(object_files(pspace)); }

void objfiles_changed() { pspace_data(current_program_space).objfiles_changed_p = true; }

// Refilling the vector invalidates every `obj_section` pointer into it, so the section map must be
// marked changed afterwards. Leaving out empty sections means that each entry covers at least one
// address.
void build_objfile_section_table(objfile *file) {
  file->sections.clear();
  for (quv_section *section : quv_sections(file->oquv)) {
    if ((section->flags & SEC_ALLOC) && section->size != 0)
      file->sections.push_back({.the_quv_section = section, .objfile = file, .ovly_mapped = 0});
  }
}

// An objfile without symbols gets a one-entry array from its pool, so that `msymbols` is never
// null after this. An existing array must have room for one entry more than
// `minimal_symbol_count`.
void terminate_minimal_symbol_table(objfile *file) {
  if (!file->msymbols) file->msymbols = file->objfile_obstack.make<minimal_symbol>();
  minimal_symbol &terminator = file->msymbols[file->minimal_symbol_count];
  terminator = minimal_symbol{};
  terminator.type = mst_unknown;
  symbol_init_language_specific(terminator.ginfo, language_unknown);
}

// Appends the new objfile to the current program space, which keeps the list in load order. A null
// handle gives an anonymous objfile with no architecture and no sections. `section_offsets` is
// still empty on return, so the section addresses cannot be asked for until the caller fills it.
objfile *allocate_objfile(quv *handle, unsigned flags) {
  auto *file = new objfile;
  terminate_minimal_symbol_table(file);
  file->oquv = zox_quv_ref(handle);
  if (handle) {
    file->arch = zoxarch_from_quv(handle);
    file->name = handle->filename;
    file->mtime = quv_get_mtime(handle);
    build_objfile_section_table(file);
  } else {
    file->name = "<<anonymous objfile>>";
  }
  file->pspace = current_program_space;
  objfile **link = &object_files(file->pspace);
  while (*link) link = &(*link)->next;
  *link = file;
  file->flags |= flags;
  objfiles_changed();
  return file;
}

// Walks by the address of each link, so the first entry needs no special case. An objfile that is
// not in the list is left alone.
void objfile_to_front(objfile *file) {
  objfile **link = &object_files(file->pspace);
  for (; *link; link = &(*link)->next) {
    if (*link == file) {
      *link = file->next;
      file->next = object_files(file->pspace);
      object_files(file->pspace) = file;
      return;
    }
  }
}

void unlink_objfile(objfile *file) {
  for (objfile **link = &object_files(file->pspace); *link; link = &(*link)->next) {
    if (*link == file) {
      *link = file->next;
      file->next = nullptr;
      return;
    }
  }
  internal_error(__FILE__, __LINE__, _("unlink_objfile: objfile already unlinked"));
}

// `before` must be another objfile that is in its list: `file` is taken out first, so passing the
// same one twice ends in the internal error. `file->pspace` is not updated, so both should belong
// to the same program space.
void put_objfile_before(objfile *file, objfile *before) {
  unlink_objfile(file);
  for (objfile **link = &object_files(before->pspace); *link; link = &(*link)->next) {
    if (*link == before) {
      file->next = before;
      *link = file;
      objfiles_changed();
      return;
    }
  }
  internal_error(__FILE__, __LINE__, _("put_objfile_before: before objfile not in list"));
}

zoxarch *get_objfile_arch(const objfile *file) { return file->arch; }

bool objfile_has_partial_symbols(const objfile *file) { return file->psymtabs != nullptr; }
bool objfile_has_full_symbols(const objfile *file) { return file->symtabs != nullptr; }
// Symbols found only in a separate debug objfile count as the owner's, since the walk starts at
// `file` and goes on through its tree.
bool objfile_has_symbols(objfile *file) {
  for (const objfile *o = file; o; o = objfile_separate_debug_iterate(file, o)) {
    if (objfile_has_partial_symbols(o) || objfile_has_full_symbols(o)) return true;
  }
  return false;
}

template <typename Predicate>
static bool some_objfile(Predicate &&accept) {
  for (objfile *file : all_objfiles())
    if (accept(file)) return true;
  return false;
}
bool have_partial_symbols() { return some_objfile(objfile_has_partial_symbols); }
bool have_full_symbols() { return some_objfile(objfile_has_full_symbols); }
bool have_minimal_symbols() {
  return some_objfile([](objfile *o) { return o->minimal_symbol_count > 0; });
}

// The section alone decides; the name argument is ignored. An address in no known section is not
// in a PLT.
bool in_plt_section(CORE_ADDR pc, const char *) {
  obj_section *section = find_pc_section(pc);
  return section && std::string_view(obj_section_name(section)) == ".plt";
}

void init_entry_point_info(objfile *file) {
  quv *handle = file->oquv;
  file->entry_point_p = false;
  if (!handle) return;
  // An executable's start address is taken even when it is 0, but a shared library's only when it
  // is not 0, because there 0 means that the library has no entry point.
  if ((handle->flags & EXEC_P) || ((handle->flags & DYNAMIC) && handle->start_address != 0)) {
    file->entry_point = handle->start_address;
    file->entry_point_p = true;
  }
}

// `*address` is written only when the result is true.
bool entry_point_address_query(CORE_ADDR *address) {
  if (!symfile_objfile() || !symfile_objfile()->entry_point_p) return false;
  *address = symfile_objfile()->entry_point;
  return true;
}

CORE_ADDR entry_point_address() {
  CORE_ADDR address;
  if (!entry_point_address_query(&address)) error(_("Entry point address is not known."));
  return address;
}

// The new objfile becomes the head of the parent's chain but goes directly before the parent in
// the program space's list. If P already has D1 and D2 is added, the chain reads D2, D1 while the
// list reads D1, D2, P. The asserts refuse an objfile that already has an owner.
void add_separate_debug_objfile(objfile *file, objfile *parent) {
  zox_assert(file && parent);
  zox_assert(file->separate_debug_objfile_backlink == nullptr);
  zox_assert(file->separate_debug_objfile_link == nullptr);
  file->separate_debug_objfile_backlink = parent;
  file->separate_debug_objfile_link = parent->separate_debug_objfile;
  parent->separate_debug_objfile = file;
  put_objfile_before(file, parent);
}

// Walks the tree depth first without a stack: down to the first child, else to the next sibling,
// else up until an ancestor has a sibling. If P has A and B, and A has A1, the calls starting from
// P give A, A1, B and then null. The test for `parent` comes before the sibling step, so the walk
// never strays to the parent's own siblings.
objfile *objfile_separate_debug_iterate(const objfile *parent, const objfile *current) {
  if (current->separate_debug_objfile) return current->separate_debug_objfile;
  if (current == parent) return nullptr;
  if (current->separate_debug_objfile_link) return current->separate_debug_objfile_link;
  for (const objfile *up = current->separate_debug_objfile_backlink;;) {
    zox_assert(up != nullptr);
    if (up == parent) return nullptr;
    if (up->separate_debug_objfile_link) return up->separate_debug_objfile_link;
    up = up->separate_debug_objfile_backlink;
  }
}

void free_objfile_separate_debug(objfile *file) {
  for (objfile *child = file->separate_debug_objfile; child;) {
    // The link is read first because `free_objfile` deletes the child.
    objfile *next = child->separate_debug_objfile_link;
    free_objfile(child);
    child = next;
  }
}

/// Forgets what points into the objfile's symbols from outside.
static void forget_objfile_users(objfile *file) {
  // Both the function cache and the current source line can refer to symbol tables that are about
  // to go, so this must run while `cursal.symtab` can still be read.
  clear_pc_function_cache();
  symtab_and_line cursal = get_current_source_symtab_and_line();
  if (cursal.symtab && cursal.symtab->objfile == file) clear_current_source_symtab_and_line();
}

// Whatever refers to the objfile is dealt with before the record is deleted. Its own debug
// objfiles go first, as they point back to it, and then it leaves its owner's chain. The pool and
// all symbols in it vanish with the final `delete`, so nothing may keep a pointer to them past
// this call.
void free_objfile(objfile *file) {
  free_objfile_separate_debug(file);
  if (objfile *owner = file->separate_debug_objfile_backlink) {
    if (owner->separate_debug_objfile == file) {
      owner->separate_debug_objfile = file->separate_debug_objfile_link;
    } else {
      objfile *child = owner->separate_debug_objfile;
      while (child && child->separate_debug_objfile_link != file)
        child = child->separate_debug_objfile_link;
      zox_assert(child);
      child->separate_debug_objfile_link = file->separate_debug_objfile_link;
    }
  }
  // Values that outlive the objfile may use its types, so they are preserved while those types
  // still exist.
  preserve_values(file);
  if (file->sf && file->sf->sym_finish) file->sf->sym_finish(file);
  file->data.clear();
  zox_quv_unref(file->oquv);
  unlink_objfile(file);
  if (file == file->pspace->symfile_object_file) file->pspace->symfile_object_file = nullptr;
  forget_objfile_users(file);
  // The full names are heap strings outside the pool, so deleting the objfile would not release
  // them.
  for (symtab *s = file->symtabs; s; s = s->next) {
    free(s->fullname);
    if (s->free_func) s->free_func(s);
  }
  for (partial_symtab *p = file->psymtabs; p; p = p->next) free(p->fullname);
  forget_objfile_types(file);
  // The program space is saved because it is needed after the `delete`. The flag is set on that
  // space directly, since `objfiles_changed` would mark the current one, which may be different.
  program_space *pspace = file->pspace;
  delete file;
  pspace_data(pspace).objfiles_changed_p = true;
}

void free_all_objfiles() {
  for (objfile *file : all_objfiles()) free_objfile(file);
  clear_symtab_users();
}

void objfile_purge_solibs() {
  for (objfile *file : all_objfiles()) {
    // A shared library that the user loaded by an explicit command carries both flags and stays.
    if ((file->flags & OBJF_SHARED) && !(file->flags & OBJF_USERLOADED)) free_objfile(file);
  }
}

namespace {
/// The reference count of a handle, in its user-data word.
struct handle_references {
  int count = 0;
};
}  // namespace

// The first reference allocates the counter in the handle's `usrdata`, so nothing else may use
// that word. A null handle passes through uncounted.
quv *zox_quv_ref(quv *file) {
  if (!file) return nullptr;
  auto *references = static_cast<handle_references *>(file->usrdata);
  if (!references) file->usrdata = references = new handle_references;
  ++references->count;
  return file;
}

void zox_quv_unref(quv *file) {
  if (!file) return;
  auto *references = static_cast<handle_references *>(file->usrdata);
  // At most two holders of a handle are expected, so any other count means unbalanced calls.
  zox_assert(references && (references->count == 1 || references->count == 2));
  if (--references->count > 0) return;
  delete references;
  file->usrdata = nullptr;
  // The name is copied because the warning needs it after the handle has been closed.
  std::string name = file->filename;
  if (!quv_close(file))
    warning(_("cannot close \"%s\": %s"), name.c_str(), quv_errmsg(quv_get_error()));
}

/// Moves one objfile; whether anything moved.
static bool objfile_relocate1(objfile *file, std::span<const CORE_ADDR> new_offsets) {
  // Everything below moves by the difference from the present offsets, not by the new offsets
  // themselves. With an old offset of 0x1000 and a new one of 0x5000, the delta is 0x4000 and an
  // address of 0x1200 becomes 0x5200. If every delta is 0, nothing is touched and no index goes
  // stale.
  std::vector<CORE_ADDR> delta(file->num_sections());
  bool something_changed = false;
  for (int i = 0; i < file->num_sections(); ++i) {
    delta[i] = new_offsets[i] - file->section_offsets[i];
    something_changed |= delta[i] != 0;
  }
  if (!something_changed) return false;

  for (symtab *s = file->symtabs; s; s = s->next) {
    if (s->block_line_section < 0)
      internal_error(__FILE__, __LINE__, _("Section index is uninitialized"));
    CORE_ADDR moved = delta[s->block_line_section];
    if (s->linetable)
      for (linetable_entry &entry : s->linetable->items) entry.pc += moved;
    // Symbol tables can share one blockvector, and only the primary one moves it; otherwise its
    // blocks would move once for each table. The line table above belongs to each table and has
    // moved already.
    if (!s->primary) continue;
    blockvector *bv = s->blockvector;
    if (bv->map) addrmap_relocate(bv->map, moved);
    for (block *b : bv->blocks) {
      b->start += moved;
      b->end += moved;
      for (symbol *sym : block_symbols(b->dict)) {
        fixup_symbol_section(sym, file);
        // A label or static symbol moves with its own section, which may differ from the section
        // of the code around it. For other storage classes the value is not treated as an address
        // here.
        if ((sym->aclass == LOC_LABEL || sym->aclass == LOC_STATIC) && sym->ginfo.section >= 0)
          sym->ginfo.value.address += delta[sym->ginfo.section];
      }
    }
  }

  if (file->psymtabs_addrmap || file->psymtabs) {
    if (file->sect_index_text < 0)
      internal_error(__FILE__, __LINE__, _("sect_index_text not initialized"));
    // Partial symbol tables record only a text range, so the whole range moves with the text
    // section.
    CORE_ADDR text_delta = delta[file->sect_index_text];
    if (file->psymtabs_addrmap) addrmap_relocate(file->psymtabs_addrmap, text_delta);
    for (partial_symtab *p = file->psymtabs; p; p = p->next) {
      p->textlow += text_delta;
      p->texthigh += text_delta;
    }
  }

  // Equal partial symbols share one record, which must move once.
  std::unordered_set<partial_symbol *> moved_psymbols;
  for (psymbol_allocation_list *list : {&file->global_psymbols, &file->static_psymbols}) {
    for (partial_symbol *psym : list->list) {
      if (!moved_psymbols.insert(psym).second) continue;
      fixup_psymbol_section(psym, file);
      if (psym->ginfo.section >= 0) psym->ginfo.value.address += delta[psym->ginfo.section];
    }
  }

  // Symbols without a section, such as absolute ones, stay put. Sections may move by different
  // amounts, which can change the address order and so break the binary search; hence the sort
  // that follows.
  for (minimal_symbol &msym : objfile_msymbols(file)) {
    if (msym.ginfo.section >= 0) msym.ginfo.value.address += delta[msym.ginfo.section];
  }
  msymbols_sort(file);

  // This must come before the new offsets are stored. The entry point is still an old address, and
  // section addresses are computed from `section_offsets`, so a later lookup would compare old
  // with new. The text section serves when no section holds the entry point.
  if (file->entry_point_p) {
    obj_section *section = find_pc_section(file->entry_point);
    int index = section ? obj_section_index(section) : file->sect_index_text;
    if (index >= 0) file->entry_point += delta[index];
  }

  std::copy(new_offsets.begin(), new_offsets.begin() + file->num_sections(),
            file->section_offsets.begin());
  ++file->symtabs_generation;  // the indexes of their addresses are stale
  ++file->psymtabs_generation;
  objfiles_changed();
  // Runs after the copy above because `obj_section_addr` must already give the new addresses.
  for (obj_section &section : file->sections) {
    exec_set_section_address(file->oquv->filename, obj_section_index(&section),
                             obj_section_addr(&section));
  }
  return true;
}

void objfile_relocate(objfile *file, std::span<const CORE_ADDR> new_offsets) {
  bool changed = objfile_relocate1(file, new_offsets);
  // A debug objfile numbers its sections on its own, so `new_offsets` cannot be applied to it by
  // index. Its offsets are derived afresh from the addresses of the owner, which has already
  // moved.
  for (objfile *debug = objfile_separate_debug_iterate(file, file); debug;
       debug = objfile_separate_debug_iterate(file, debug)) {
    section_addr_info addrs = build_section_addr_info_from_objfile(file);
    addr_info_make_relative(addrs, debug->oquv);
    zox_assert(debug->num_sections() == static_cast<int>(quv_count_sections(debug->oquv)));
    std::vector<CORE_ADDR> offsets(debug->num_sections());
    relative_addr_info_to_section_offsets(offsets, addrs);
    changed |= objfile_relocate1(debug, offsets);
  }
  // Breakpoints are set again once, after the owner and all its debug objfiles agree on the new
  // addresses.
  if (changed) breakpoint_re_set();
}

namespace {

bool insert_section_p(const quv *file, const quv_section *section) {
  // A load address of 0 counts as not given. Handles read from memory are exempt from the test, so
  // their sections stay in the map even when the two addresses differ.
  if (section->lma != 0 && section->lma != section->vma && !(file->flags & QUV_IN_MEMORY))
    return false;  // an overlay section
  return !(section->flags & SEC_THREAD_LOCAL);
}

/// Orders sections by address; at equal addresses, by their place in the objfiles.
bool section_before(const obj_section *a, const obj_section *b,
                    const std::map<const objfile *, int> &order) {
  CORE_ADDR a_addr = obj_section_addr(a), b_addr = obj_section_addr(b);
  if (a_addr != b_addr) return a_addr < b_addr;
  // An owner and its debug objfile describe the same section, so neither comes first; the stable
  // sort keeps them in list order and the filter then picks one.
  if (a->objfile->separate_debug_objfile == b->objfile ||
      b->objfile->separate_debug_objfile == a->objfile)
    return false;
  if (a->objfile == b->objfile) return a < b;
  return order.at(a->objfile) < order.at(b->objfile);
}

// Meant only for a pair already known to be owner and debug objfile: it returns the owner's
// section, whichever side that is on.
const obj_section *preferred_obj_section(const obj_section *a, const obj_section *b) {
  return a->objfile->separate_debug_objfile == b->objfile ? a : b;
}

std::vector<obj_section *> filter_debuginfo_sections(std::vector<obj_section *> map) {
  std::vector<obj_section *> kept;
  size_t i = 0;
  for (; i + 1 < map.size(); ++i) {
    obj_section *a = map[i], *b = map[i + 1];
    if (obj_section_addr(a) == obj_section_addr(b) &&
        (a->objfile->separate_debug_objfile == b->objfile ||
         b->objfile->separate_debug_objfile == a->objfile)) {
      kept.push_back(const_cast<obj_section *>(preferred_obj_section(a, b)));
      ++i;
    } else {
      kept.push_back(a);
    }
  }
  if (i < map.size()) kept.push_back(map[i]);
  return kept;
}

// The section that starts first wins. After [0x1000, 0x2000), one starting at 0x1800 is dropped
// with a complaint, while one starting at 0x2000 is kept because the end is exclusive. Comparing
// with the last kept section is enough, since the input is sorted and the kept ones do not
// overlap.
std::vector<obj_section *> filter_overlapping_sections(std::vector<obj_section *> map) {
  std::vector<obj_section *> kept;
  for (obj_section *section : map) {
    if (!kept.empty() && obj_section_addr(section) < obj_section_endaddr(kept.back())) {
      obj_section *a = kept.back();
      zoxarch *arch = get_objfile_arch(a->objfile);
      complaint(&symfile_complaints,
                _("unexpected overlap between:\n (A) section `%s' from `%s' [%s, %s)\n"
                  " (B) section `%s' from `%s' [%s, %s).\nWill ignore section B"),
                obj_section_name(a), a->objfile->name.c_str(), paddress(arch, obj_section_addr(a)),
                paddress(arch, obj_section_endaddr(a)), obj_section_name(section),
                section->objfile->name.c_str(), paddress(arch, obj_section_addr(section)),
                paddress(arch, obj_section_endaddr(section)));
      continue;
    }
    kept.push_back(section);
  }
  return kept;
}

void update_section_map(pspace_objfiles &data, program_space *pspace) {
  std::vector<obj_section *> map;
  std::map<const objfile *, int> order;
  for (objfile *file : all_objfiles(pspace)) {
    // Numbers the objfiles by their place in the list, which breaks ties between unrelated
    // objfiles with sections at the same address.
    order[file] = static_cast<int>(order.size());
    for (obj_section &section : file->sections) {
      if (insert_section_p(file->oquv, section.the_quv_section)) map.push_back(&section);
    }
  }
  std::stable_sort(map.begin(), map.end(), [&](const obj_section *a, const obj_section *b) {
    return section_before(a, b, order);
  });
  // The order of the filters matters: run the other way round, the overlap filter would complain
  // about each debug section that shares its owner's address.
  data.sections = filter_overlapping_sections(filter_debuginfo_sections(std::move(map)));
}

}  // namespace

// A mapped overlay section is tried first, since `insert_section_p` keeps overlay sections out of
// the map. A stale map is rebuilt here, so the returned pointer is good only until the objfiles
// change again.
obj_section *find_pc_section(CORE_ADDR pc) {
  if (obj_section *mapped = find_pc_mapped_section(pc)) return mapped;
  pspace_objfiles &data = pspace_data(current_program_space);
  if (data.objfiles_changed_p) {
    update_section_map(data, current_program_space);
    data.objfiles_changed_p = false;
  }
  // Finds the first section that starts after `pc`; the one before it is the only one that can
  // hold `pc`, because the map has no overlaps. With [0x1000, 0x1800) and [0x2000, 0x2400), 0x1900
  // selects the first section but lies past its end, so the result is null.
  auto after = std::upper_bound(data.sections.begin(), data.sections.end(), pc,
                                [](CORE_ADDR address, const obj_section *section) {
                                  return address < obj_section_addr(section);
                                });
  if (after == data.sections.begin()) return nullptr;
  obj_section *candidate = *(after - 1);
  return pc < obj_section_endaddr(candidate) ? candidate : nullptr;
}
