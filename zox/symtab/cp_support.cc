// The "maintenance cplus" commands and the "demangle-style" setting.

#include <cstring>

#include "pallum/demangle/demangle.h"
#include "pallum/scope.h"
#include "zox/base/errors.h"
#include "zox/cli/commands.h"
#include "zox/cli/help.h"
#include "zox/cli/settings.h"
#include "zox/frame/function_of_pc.h"
#include "zox/lang/cp_abi.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/run/progspace.h"
#include "zox/symtab/block.h"
#include "zox/symtab/cp_names.h"
#include "zox/symtab/cp_namespace.h"
#include "zox/symtab/dictionary.h"
#include "zox/symtab/objfiles.h"
#include "zox/value/types/type.h"

// Registers the C++ maintenance commands and the demangling style, and serves C++ requests that
// need whole symbols instead of bare names. Run-time type names are resolved to class types with a
// warning on failure, and names of methods in the older mangling are put together from their
// parts. Overload candidates are gathered by following using-directives first, then reading in the
// files that mention the qualified name, and finally walking the blocks of the selected scope and
// of every objfile. One list is passed through all these steps and keeps each symbol name once.
cmd_list &maintenance_cplus_list();

namespace {

// Built on the first call and shared afterwards; the entries point at the names in the demangler
// table.
std::vector<const char *> &demangling_style_names() {
  static std::vector<const char *> names = [] {
    std::vector<const char *> list;
    for (const demangler_description &d : pallum_demanglers) list.push_back(d.name);
    return list;
  }();
  return names;
}

// The setting stores the chosen name here. It is matched by its text against the table, so it need
// not be one of the table's own pointers.
const char *current_demangling_style_string = "auto";

void set_demangling_command(bool) {
  for (const demangler_description &d : pallum_demanglers) {
    if (std::string_view(current_demangling_style_string) == d.name) {
      cplus_demangle_set_style(d.style);
      return;
    }
  }
  // An empty value is a request for the list, not a mistake, so it skips the message.
  if (*current_demangling_style_string)
    printf_unfiltered(_("Unknown demangling style `%s'.\n"), current_demangling_style_string);
  printf_unfiltered(_("The currently understood settings are:\n\n"));
  for (const demangler_description &d : pallum_demanglers) {
    printf_unfiltered("%-10s %s\n", d.name, d.description);
    // The value just given was not accepted, so the setting goes back to the name of the style in
    // force; otherwise "show" would report a style that is not in use.
    if (d.style == current_demangling_style) current_demangling_style_string = d.name;
  }
  // With no style in force at all, the first entry of the table is taken and the user is told.
  if (current_demangling_style == unknown_demangling) {
    const demangler_description &first = pallum_demanglers.front();
    cplus_demangle_set_style(first.style);
    current_demangling_style_string = first.name;
    warning(_("`%s' style demangling chosen as the default."), first.name);
  }
}

}  // namespace

void _initialize_cp_support() {
  cmd_list &list = maintenance_cplus_list();
  // The handler runs when no subcommand follows. It holds the list by reference, which works
  // because the list has static storage.
  add_prefix_cmd(
      "cplus", class_maintenance,
      [&list](std::string_view, bool) {
        printf_unfiltered(_("\"maintenance cplus\" must be followed by the name of a command.\n"));
        help_list(list, "maintenance cplus ", class_none, zox_stdout);
      },
      _("C++ maintenance commands."), list, "maintenance cplus ", unknown_words::refuse,
      maintenancelist);
  add_alias_cmd("cp", "cplus", class_maintenance, alias_kind::abbreviation, maintenancelist);
  add_cmd(
      "first_component", class_maintenance,
      [](std::string_view name, bool) {
        if (name.empty()) return;
        std::string text(name);
        // A malformed name is printed whole, since the scan then counts it as one component.
        printf_unfiltered("%s\n", text.substr(0, cp_find_first_component(text)).c_str());
      },
      _("Print the first class/namespace component of NAME."), list);
}

void _initialize_demangler() {
  add_setshow_enum_cmd(
      "demangle-style", class_support, demangling_style_names(), current_demangling_style_string,
      setlist, showlist,
      {.set_doc = _("Set the current C++ demangling style."),
       .show_doc = _("Show the current C++ demangling style."),
       .help_doc = _("Use `set demangle-style' without arguments for a list of demangling styles."),
       .shown_as = _("The current C++ demangling style is \"%s\".\n"),
       .on_set = set_demangling_command});
  // Applies the initial "auto" once, so that the demangler and the displayed setting agree before
  // the user sets anything.
  set_demangling_command(false);
}

type *cp_lookup_rtti_type(std::string_view name, const block *scope) {
  // The warnings print with "%s" and need a terminated string, which a view does not promise.
  std::string text(name);
  symbol *sym = lookup_symbol(name, scope, STRUCT_DOMAIN, nullptr);
  if (!sym) {
    warning(_("RTTI symbol not found for class '%s'"), text.c_str());
    return nullptr;
  }
  // The kind of symbol is tested before its type is examined; a variable or function is no answer
  // even if its own type is a class.
  if (sym->aclass != LOC_TYPEDEF) {
    warning(_("RTTI symbol for class '%s' is not a type"), text.c_str());
    return nullptr;
  }
  switch (sym->type->code()) {
  case TYPE_CODE_STRUCT: return sym->type;
  // Has its own message because a namespace can turn up under the name sought; other types share
  // the general one.
  case TYPE_CODE_NAMESPACE:
    warning(_("RTTI symbol for class '%s' is a namespace"), text.c_str());
    return nullptr;
  default: warning(_("RTTI symbol for class '%s' has bad type"), text.c_str()); return nullptr;
  }
}

// The result is the method name, "__", the marks for const and volatile, the length and name of
// the class, and then the argument codes held in `physname`. A const method "get" of class "Foo"
// with the codes "i" gives "get__C3Fooi"; a constructor leaves out the method name and gives
// "__3Fooi".
std::string zox_mangle_name(type *owner, int method_id, int signature_id) {
  const fn_fieldlist &list = owner->fn_fieldlists()[method_id];
  const fn_field &method = list.fn_fields[signature_id];
  std::string_view field_name = list.name ? list.name : "";
  std::string_view physname = method.physname ? method.physname : "";
  const char *class_name = type_name_no_tag(owner);
  std::string_view class_view = class_name ? class_name : "";
  // In both cases `physname` is taken as the complete name already, so nothing is added.
  if (physname.starts_with("_Z") || is_operator_name(field_name)) return std::string(physname);
  bool constructor = is_constructor_name(physname) || field_name == class_view;
  bool destructor = is_destructor_name(physname) || physname.starts_with("__dt");
  // A destructor, or a constructor whose physical name shows it to be one, is complete as well. A
  // constructor known just by having the class's name goes on and is assembled below.
  if (destructor || is_constructor_name(physname)) return std::string(physname);
  std::string marks = std::string(method.is_const ? "C" : "") + (method.is_volatile ? "V" : "");
  std::string middle;
  // In the older GNU mangling 't' introduces a template class and 'Q' a qualified one, so such
  // codes already name the class, and adding it again would give it twice.
  bool use_class = !class_view.empty() && !physname.starts_with('t') && !physname.starts_with('Q');
  if (use_class)
    middle = string_printf("__%s%d", marks.c_str(), static_cast<int>(class_view.size()));
  else
    middle = "__" + marks;
  return (constructor ? std::string() : std::string(field_name)) + middle +
         (use_class ? std::string(class_view) : std::string()) + std::string(physname);
}

namespace {

/// Adds a function to the candidates when its name, without parameters, is the one sought.
void overload_list_add_symbol(symbol *sym, std::string_view qualified,
                              std::vector<symbol *> &list) {
  if (!sym->type) return;
  // The same function can be reached through several blocks. Overloads differ in their stored
  // names, so comparing those drops repeats but keeps overloads.
  for (symbol *present : list)
    if (std::strcmp(present->ginfo.name, sym->ginfo.name) == 0) return;
  // "A::f(int)" is reduced to "A::f" and compared as text, so `qualified` must be in the printer's
  // spelling. A symbol without a parameter list yields nothing and is left out.
  std::optional<std::string> bare = cp_remove_params(symbol_natural_name(sym->ginfo));
  if (bare && *bare == qualified) list.push_back(sym);
}

void make_symbol_overload_list_qualified(std::string_view qualified, std::vector<symbol *> &list) {
  for (objfile *file : all_objfiles()) {
    // Must come before the block walks below, which see only symbols that have been read in full.
    // Files without a match stay unread.
    for (partial_symtab *pst = file->psymtabs; pst; pst = pst->next) {
      if (pst->readin) continue;
      if (lookup_partial_symbol(pst, qualified, nullptr, true, VAR_DOMAIN) ||
          lookup_partial_symbol(pst, qualified, nullptr, false, VAR_DOMAIN))
        psymtab_to_symtab(pst);
    }
  }
  const block *selected = get_selected_block(nullptr);
  // One name can stand for several symbols in a dictionary, so the iteration goes on past the
  // first hit.
  auto add_named = [&](const block *b) {
    dict_iterator it;
    for (symbol *sym = dict_iter_name_first(b->dict, qualified, it); sym;
         sym = dict_iter_name_next(qualified, it))
      overload_list_add_symbol(sym, qualified, list);
  };
  // Starts with the local blocks and moves outwards, so nearer declarations come first in the
  // list.
  for (const block *b = selected; b; b = b->superblock) add_named(b);
  const block *own_static = block_static_block(selected);
  for (int index : {GLOBAL_BLOCK, STATIC_BLOCK}) {
    for (objfile *file : all_objfiles()) {
      for (symtab *s = file->symtabs; s; s = s->next) {
        // Lets the user interrupt a scan over a large program.
        poll_quit();
        if (!s->primary) continue;
        const block *b = s->blockvector->blocks[index];
        // The walk from the selected block has already covered this one. The global block of that
        // file is visited again, and its repeats are dropped when they are added.
        if (index == STATIC_BLOCK && b == own_static) continue;
        add_named(b);
      }
    }
  }
}

void make_symbol_overload_list_using(std::string_view func_name, std::string_view namespace_name,
                                     std::vector<symbol *> &list) {
  for (using_directive *d = block_using(get_selected_block(nullptr)); d; d = d->next) {
    // The destination must equal the namespace exactly. The mark keeps namespaces that import each
    // other from recursing without end.
    if (d->searched || d->import_dest != namespace_name) continue;
    d->searched = true;
    scope_exit reset([d] { d->searched = false; });
    // Imported namespaces are searched before the namespace itself, and through the same list, so
    // a function reached by two routes is entered once.
    make_symbol_overload_list_using(func_name, d->import_src, list);
  }
  std::string qualified = namespace_name.empty()
                              ? std::string(func_name)
                              : std::string(namespace_name) + "::" + std::string(func_name);
  make_symbol_overload_list_qualified(qualified, list);
}

}  // namespace

std::vector<symbol *> make_symbol_overload_list(std::string_view func_name,
                                                std::string_view namespace_name) {
  std::vector<symbol *> list;
  make_symbol_overload_list_using(func_name, namespace_name, list);
  return list;
}
