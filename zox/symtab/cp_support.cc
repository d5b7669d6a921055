// The "maintenance cplus" commands and the "demangle-style" setting.

#include "pallum/demangle/demangle.h"
#include "zox/base/errors.h"
#include "zox/cli/commands.h"
#include "zox/cli/help.h"
#include "zox/cli/settings.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/symtab/cp_names.h"

cmd_list &maintenance_cplus_list();

namespace {

std::vector<const char *> &demangling_style_names() {
  static std::vector<const char *> names = [] {
    std::vector<const char *> list;
    for (const demangler_description &d : pallum_demanglers) list.push_back(d.name);
    return list;
  }();
  return names;
}

const char *current_demangling_style_string = "auto";

void set_demangling_command(bool) {
  for (const demangler_description &d : pallum_demanglers) {
    if (std::string_view(current_demangling_style_string) == d.name) {
      cplus_demangle_set_style(d.style);
      return;
    }
  }
  if (*current_demangling_style_string)
    printf_unfiltered(_("Unknown demangling style `%s'.\n"), current_demangling_style_string);
  printf_unfiltered(_("The currently understood settings are:\n\n"));
  for (const demangler_description &d : pallum_demanglers) {
    printf_unfiltered("%-10s %s\n", d.name, d.description);
    if (d.style == current_demangling_style) current_demangling_style_string = d.name;
  }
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
  set_demangling_command(false);
}
