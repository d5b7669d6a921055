// C++ namespace scopes, using-directives and the C++ rule for non-local names.

#include "zox/symtab/cp_namespace.h"

#include <cstring>

#include "pallum/objalloc.h"
#include "pallum/scope.h"
#include "zox/base/errors.h"
#include "zox/cli/commands.h"
#include "zox/frame/function_of_pc.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/readers/complaints.h"
#include "zox/run/progspace.h"
#include "zox/symtab/block.h"
#include "zox/symtab/buildsym.h"
#include "zox/symtab/cp_names.h"
#include "zox/symtab/dictionary.h"
#include "zox/symtab/objfiles.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"

namespace {

// Keeps track of C++ scopes while symbols are read and resolves names through them afterwards. On
// the reading side, demangled names are cut into prefixes that become block scopes,
// using-directives for anonymous namespaces, and placeholder namespace symbols held in a
// per-objfile symtab. On the lookup side, a scope and a name are joined into one qualified string,
// which is sought among static symbols, then global ones, then the placeholders. Enclosing scopes
// are tried before using-directives. The directives are shared by all lookups, so the mark that
// stops cycles is set only while one is being followed.
constexpr std::string_view anonymous_namespace = "(anonymous namespace)";

}  // namespace

void demangled_name_complaint(std::string_view name) {
  complaint(&symfile_complaints, _("unexpected demangled name '%.*s'"), PRINTF_VIEW(name));
}

size_t cp_entire_prefix_len(std::string_view name) {
  size_t current = cp_find_first_component(name), previous = 0;
  while (current < name.size()) {
    // Holds because the component scan stops at a ':' or at the end, and the end was ruled out by
    // the loop condition.
    zox_assert(name[current] == ':');
    // Trails `current` by one component. For "A::B::c" the pair (previous, current) goes (0, 1),
    // (1, 4), (4, 7); 7 is the size, so 4 is returned.
    previous = current;
    current += 2;
    current += cp_find_first_component(name.substr(current));
  }
  return previous;
}

bool cp_is_anonymous(std::string_view name) {
  // The text may stand in any component, so names declared inside an anonymous namespace count as
  // well.
  return name.find(anonymous_namespace) != std::string_view::npos;
}

using_directive *cp_add_using(objalloc &pool, std::string_view importing, std::string_view imported,
                              using_directive *next) {
  // The arguments follow the order of the fields, source before destination, which is the reverse
  // of this function's parameters.
  return pool.make<using_directive>(std::string(imported), std::string(importing), next);
}

void cp_add_using_directive(objalloc &pool, std::string_view importing, std::string_view imported) {
  // Many symbols of one file lead to the same directive, so an equal pair is looked for first. A
  // new one goes to the head of the list.
  for (using_directive *d = using_directives; d; d = d->next)
    if (d->import_src == imported && d->import_dest == importing) return;
  using_directives = cp_add_using(pool, importing, imported, using_directives);
}

void cp_set_block_scope(const symbol *function, block *b, objalloc &pool,
                        const char *current_prefix, bool has_namespace_info) {
  // The reader knows the namespace, so its prefix is taken as it is and `function` is not looked
  // at.
  if (has_namespace_info) {
    block_set_scope(b, pool.copy_string(current_prefix), pool);
    return;
  }
  if (const char *demangled = symbol_demangled_name(function->ginfo)) {
    std::string_view name = demangled;
    // The scope is what stands before the last component: "A::B::f(int)" gives "A::B", and a
    // function outside any namespace or class gives "". The text is copied into the pool because
    // the block refers to it from now on. Without a demangled name the block's scope is left as it
    // was.
    block_set_scope(b, pool.copy_string(name.substr(0, cp_entire_prefix_len(name))), pool);
  }
}

// Names in an anonymous namespace are visible in the namespace around it, which is expressed here
// as a using-directive. For "A::(anonymous namespace)::x" the second component spans 3 to 24, so
// "A" imports "A::(anonymous namespace)". At the front of a name the importing side is "", the
// global namespace.
void cp_scan_for_anonymous_namespaces(const symbol *sym, objalloc &pool) {
  const char *demangled = symbol_demangled_name(sym->ginfo);
  if (!demangled || !cp_is_anonymous(demangled)) return;
  std::string_view name = demangled;
  size_t previous = 0, current = cp_find_first_component(name);
  while (current < name.size() && name[current] == ':') {
    // A `previous` of 0 means that this is the first component, with no "::" before it to skip.
    size_t start = previous == 0 ? 0 : previous + 2;
    if (current - start == anonymous_namespace.size() &&
        name.substr(start, current - start) == anonymous_namespace)
      cp_add_using_directive(pool, name.substr(0, previous), name.substr(0, current));
    previous = current;
    current += 2 + cp_find_first_component(name.substr(current + 2));
  }
}

namespace {

/// Frees the possible-namespace block's dictionary with its symtab.
void free_namespace_block(symtab *s) {
  block *possible = s->blockvector->nblocks() > FIRST_LOCAL_BLOCK
                        ? s->blockvector->blocks[FIRST_LOCAL_BLOCK]
                        : nullptr;
  zox_assert(possible != nullptr);
  // This dictionary grows on its own, outside the objfile's pool, so it needs freeing explicitly;
  // the two linear ones were made in the pool.
  dict_free(possible->dict);
}

// Creates the symtab on first use and keeps it in the objfile, so even a lookup may allocate here.
block *get_possible_namespace_block(objfile *file) {
  if (!file->cp_namespace_symtab) {
    objalloc &pool = file->objfile_obstack;
    symtab *s = allocate_symtab("<<C++-namespaces>>", file);
    s->language = language_cplus;
    s->free_code = 0;
    auto *bv = pool.make<blockvector>();
    auto **blocks = static_cast<block **>(pool.allocate(sizeof(block *) * 3));
    for (int i = 0; i < 3; ++i) blocks[i] = allocate_block(pool);
    // The global and static blocks stay empty and exist because a blockvector must have them. The
    // placeholders go into the first local block, so a search of global or static blocks does not
    // come across them.
    blocks[GLOBAL_BLOCK]->dict = dict_create_linear(pool, nullptr);
    blocks[STATIC_BLOCK]->dict = dict_create_linear(pool, nullptr);
    blocks[STATIC_BLOCK]->superblock = blocks[GLOBAL_BLOCK];
    // Hashed and expandable, since names are added one by one for as long as symbols are read.
    blocks[FIRST_LOCAL_BLOCK]->dict = dict_create_hashed_expandable();
    bv->blocks = std::span<block *>(blocks, 3);
    s->blockvector = bv;
    s->free_func = free_namespace_block;
    file->cp_namespace_symtab = s;
  }
  return file->cp_namespace_symtab->blockvector->blocks[FIRST_LOCAL_BLOCK];
}

// The first objfile with the name wins. The domain must be the one that
// cp_check_possible_namespace_symbols gives its symbols.
symbol *lookup_possible_namespace_symbol(std::string_view name) {
  for (objfile *file : all_objfiles()) {
    if (symbol *sym =
            lookup_block_symbol(get_possible_namespace_block(file), name, nullptr, VAR_DOMAIN))
      return sym;
  }
  return nullptr;
}

symbol *lookup_symbol_file(std::string_view name, const char *linkage_name, const block *scope,
                           domain_enum domain, bool anonymous) {
  // A symbol in the static scope hides a global one of the same name, hence this order.
  if (symbol *sym = lookup_symbol_static(name, linkage_name, scope, domain)) return sym;
  // Anonymous namespaces of different files share one printed name but are distinct, so the global
  // search is confined to the global block that belongs to `scope`.
  if (anonymous) {
    if (const block *global = block_global_block(scope))
      if (symbol *sym = lookup_symbol_aux_block(name, linkage_name, global, domain)) return sym;
  } else if (symbol *sym = lookup_symbol_global(name, linkage_name, scope, domain)) {
    return sym;
  }
  // Placeholders come last so that a real symbol is preferred, and just for VAR_DOMAIN, the domain
  // they are entered in.
  if (domain == VAR_DOMAIN) return lookup_possible_namespace_symbol(name);
  return nullptr;
}

symbol *cp_lookup_symbol_in_namespace(std::string_view namespace_name, std::string_view name,
                                      const char *linkage_name, const block *scope,
                                      domain_enum domain) {
  // The global namespace has no prefix; joining would give "::name", not the spelling the symbols
  // are sought under.
  if (namespace_name.empty()) return lookup_symbol_file(name, linkage_name, scope, domain, false);
  std::string qualified = std::string(namespace_name) + "::" + std::string(name);
  return lookup_symbol_file(qualified, linkage_name, scope, domain,
                            cp_is_anonymous(namespace_name));
}

/// In the scope of a class its own name, bare of template arguments, is the class itself, though
/// its constructors are functions of that name in the same scope: the class `scope_name` when
/// `name` is its own name, else null.
symbol *lookup_injected_class_name(std::string_view name, const block *scope, domain_enum domain,
                                   std::string_view scope_name) {
  // For the scope "N::A<int>" the outer part is "N" and the own part "A<int>". The name "A" equals
  // the own part up to its '<', so "A<int>" is then looked up in "N".
  const size_t outer_length = cp_entire_prefix_len(scope_name);
  const std::string_view outer = scope_name.substr(0, outer_length);
  const std::string_view own = scope_name.substr(outer_length == 0 ? 0 : outer_length + 2);
  if (own.substr(0, own.find('<')) != name) return nullptr;
  symbol *sym = cp_lookup_symbol_in_namespace(outer, own, nullptr, scope, domain);
  // A constructor of the same name is a function, not a typedef symbol, and is turned down here.
  if (!sym || sym->aclass != LOC_TYPEDEF) return nullptr;
  const type_code code = check_typedef(sym->type)->code();
  // A namespace is refused too: the rule about a class's own name does not extend to namespaces.
  return code == TYPE_CODE_STRUCT || code == TYPE_CODE_UNION ? sym : nullptr;
}

// `length` is how much of `scope_name` counts at this level. The recursion goes to the full scope
// first and searches on the way back: in scope "A::B" the lengths run 0, 1, 4, and the names tried
// are "A::B::name", "A::name" and "name". A caller starts with 0.
symbol *lookup_namespace_scope(std::string_view name, const char *linkage_name, const block *scope,
                               domain_enum domain, std::string_view scope_name, size_t length) {
  if (length < scope_name.size()) {
    size_t next = length;
    if (next != 0) {
      zox_assert(scope_name[next] == ':');
      next += 2;
    }
    next += cp_find_first_component(scope_name.substr(next));
    if (symbol *sym = lookup_namespace_scope(name, linkage_name, scope, domain, scope_name, next))
      return sym;
  }
  // Comes before the member search at the same level, which could otherwise find a constructor. At
  // length 0 there is no class to name.
  if (length != 0)
    if (symbol *sym = lookup_injected_class_name(name, scope, domain, scope_name.substr(0, length)))
      return sym;
  return cp_lookup_symbol_in_namespace(scope_name.substr(0, length), name, linkage_name, scope,
                                       domain);
}

/// Whether a directive importing into `dest` applies in `scope`.
bool directive_applies(std::string_view dest, std::string_view scope, bool search_parents) {
  // Without parents, the directive must import into exactly this namespace.
  if (!search_parents) return dest == scope;
  if (dest.empty()) return true;
  if (!scope.starts_with(dest)) return false;
  // The match must end at a component boundary: a directive in "A" applies in "A::B" but not in
  // "AB".
  return scope.size() == dest.size() || scope[dest.size()] == ':';
}

/// A member of a namespace named from no block (before the program runs, say): the global
/// symbols and possible namespaces, then the file-static symbols of every file, as a name
/// looked up without a block is.
symbol *lookup_namespace_member_anywhere(std::string_view namespace_name, std::string_view name,
                                         const char *linkage_name, domain_enum domain) {
  if (symbol *sym =
          cp_lookup_symbol_in_namespace(namespace_name, name, linkage_name, nullptr, domain))
    return sym;
  std::string qualified = namespace_name.empty()
                              ? std::string(name)
                              : std::string(namespace_name) + "::" + std::string(name);
  if (symbol *sym = lookup_symbol_aux_symtabs(STATIC_BLOCK, qualified, linkage_name, domain))
    return sym;
  // The partial symbol tables are asked last, after the full ones have failed.
  return lookup_symbol_aux_psymtabs(STATIC_BLOCK, qualified, linkage_name, domain);
}

}  // namespace

symbol *cp_lookup_symbol_namespace(std::string_view namespace_name, std::string_view name,
                                   const char *linkage_name, const block *scope, domain_enum domain,
                                   bool search_parents) {
  if (!scope) return lookup_namespace_member_anywhere(namespace_name, name, linkage_name, domain);
  // In each block the namespace itself is tried before that block's using-directives; after that
  // the search moves outwards.
  for (const block *b = scope; b; b = b->superblock) {
    if (symbol *sym = cp_lookup_symbol_in_namespace(namespace_name, name, linkage_name, b, domain))
      return sym;
    for (using_directive *d = block_using(b); d; d = d->next) {
      // A directive already being followed higher up in the recursion is skipped. Without this,
      // two namespaces that import each other would recurse for ever.
      if (d->searched || !directive_applies(d->import_dest, namespace_name, search_parents))
        continue;
      d->searched = true;
      // Clears the mark on every way out, including the return inside the loop. A mark left behind
      // would hide the directive from later lookups.
      scope_exit reset([d] { d->searched = false; });
      // Imports are transitive: if A imports B and B imports C, the nested call for B finds the
      // directive for C. Parents are not considered there, so directives of the namespaces around
      // B stay out.
      if (symbol *sym =
              cp_lookup_symbol_namespace(d->import_src, name, linkage_name, b, domain, false))
        return sym;
    }
  }
  return nullptr;
}

symbol *cp_lookup_symbol_nonlocal(std::string_view name, const char *linkage_name,
                                  const block *scope, domain_enum domain) {
  std::string_view scope_name = block_scope(scope);
  if (symbol *sym = lookup_namespace_scope(name, linkage_name, scope, domain, scope_name, 0))
    return sym;
  // Parents count here because a directive in an enclosing namespace is also in force in the
  // namespaces within it.
  return cp_lookup_symbol_namespace(scope_name, name, linkage_name, scope, domain, true);
}

type *cp_lookup_nested_type(type *parent, std::string_view name, const block *scope) {
  // Callers must pass a struct or a namespace whose typedefs are already resolved; other kinds,
  // unions among them, are an internal error.
  if (parent->code() != TYPE_CODE_STRUCT && parent->code() != TYPE_CODE_NAMESPACE)
    internal_error(__FILE__, __LINE__, _("cp_lookup_nested_type called on a non-aggregate type."));
  // A parent without a tag name is treated as the global namespace.
  const char *parent_name = parent->tagname() ? parent->tagname() : "";
  symbol *sym = cp_lookup_symbol_in_namespace(parent_name, name, nullptr, scope, VAR_DOMAIN);
  // A function or variable of that name is no type and gives null.
  return sym && sym->aclass == LOC_TYPEDEF ? sym->type : nullptr;
}

type *cp_lookup_transparent_type(std::string_view name) {
  // The name as given is tried before it is combined with the scope of the selected block.
  if (type *t = basic_lookup_transparent_type(name)) return t;
  std::string_view scope = block_scope(get_selected_block(nullptr));
  // Innermost prefix first: for A::B, A::B::name and then A::name.
  while (!scope.empty()) {
    std::string qualified = std::string(scope) + "::" + std::string(name);
    if (type *t = basic_lookup_transparent_type(qualified)) return t;
    // Cuts off the innermost component: "A::B" becomes "A", then "", which ends the loop.
    scope = scope.substr(0, cp_entire_prefix_len(scope));
  }
  return nullptr;
}

void cp_check_possible_namespace_symbols(std::string_view name, objfile *file) {
  block *possible = get_possible_namespace_block(file);
  // Every prefix followed by "::", the longest first.
  std::vector<size_t> ends;
  // For "A::B::c" this collects 1 and 4; the last component is no prefix and is left out.
  for (size_t at = cp_find_first_component(name); at < name.size() && name[at] == ':';
       at += 2 + cp_find_first_component(name.substr(at + 2)))
    ends.push_back(at);
  for (auto end = ends.rbegin(); end != ends.rend(); ++end) {
    std::string_view prefix = name.substr(0, *end);
    // A recorded prefix implies that its shorter ones are recorded, because each call goes on down
    // to the shortest or to one already known. Stopping here keeps repeated names cheap, but it
    // depends on the longest-first order.
    if (lookup_block_symbol(possible, prefix, nullptr, VAR_DOMAIN)) return;
    // The prefix is a view into the caller's string, while the type lasts as long as the objfile,
    // so the text is copied.
    const char *stored = file->objfile_obstack.copy_string(prefix);
    type *t = init_type(TYPE_CODE_NAMESPACE, 0, 0, stored, file);
    // cp_lookup_nested_type builds qualified names from the tag name, so a namespace type needs
    // one too.
    t->main->tagname = t->main->name;
    symbol *sym = file->objfile_obstack.make<symbol>();
    sym->ginfo.language = language_cplus;
    symbol_set_names(sym->ginfo, std::string_view(t->name()), false, file);
    // Class and domain match what the lookups expect: a typedef symbol in VAR_DOMAIN passes
    // cp_lookup_nested_type and is found by lookup_possible_namespace_symbol.
    sym->aclass = LOC_TYPEDEF;
    sym->domain = VAR_DOMAIN;
    sym->type = t;
    dict_add_symbol(possible->dict, sym);
  }
}

namespace {

cmd_list maint_cplus_list;

void maintenance_cplus_namespace(std::string_view, bool) {
  printf_unfiltered(_("Possible namespaces:\n"));
  for (objfile *file : all_objfiles()) {
    // A file that has no table yet gets an empty one here and prints nothing.
    for (symbol *sym : block_symbols(get_possible_namespace_block(file)->dict))
      printf_unfiltered("%s\n", symbol_print_name(sym));
  }
}

}  // namespace

// Shared with the code that registers the "maintenance cplus" prefix, so that commands from both
// places end up in one list.
cmd_list &maintenance_cplus_list() { return maint_cplus_list; }

void _initialize_cp_namespace() {
  add_cmd("namespace", class_maintenance, maintenance_cplus_namespace,
          _("Print the list of possible C++ namespaces."), maint_cplus_list);
}
