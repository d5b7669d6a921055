// Dumping DIEs, and the settings of the DWARF reader.

#include "zox/readers/dwarf/maintenance.h"

#include "zox/base/errors.h"
#include "zox/base/number_text.h"
#include "zox/cli/commands.h"
#include "zox/cli/help.h"
#include "zox/cli/registration.h"
#include "zox/cli/settings.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/readers/dwarf/per_objfile.h"

// Prints DIEs as readable text and registers the commands that tune the DWARF reader. A tree dump
// goes down through children and along siblings, and hands each DIE to the printer for a single
// DIE, which turns every attribute value into text according to its form. The debugging dump goes
// to the log stream under a depth limit, while the error dump shows one DIE on the error stream.
// The two integers hold the settings, and the initializer ties them to their commands, so users
// can change them only once it has run.
int dwarf2_die_debug = 0;
int dwarf2_max_cache_age = 5;

namespace {

// The prefix commands and the settings registered under them must share these two lists, or a
// setting would sit where its prefix does not look.
cmd_list set_dwarf2_cmdlist, show_dwarf2_cmdlist;

// The form decides which field of the attribute has a meaning: `block` for blocks, `string` for
// strings, `type_unit` for signatures, and `unsigned_value` for addresses, references, constants
// and flags. A form without a case of its own shows only its number.
std::string attribute_text(const dwarf2_attribute &attr) {
  switch (attr.form) {
  case DW_FORM_addr:
  case DW_FORM_ref_addr: return std::string("address: ") + hex_string(attr.unsigned_value);
  case DW_FORM_block1:
  case DW_FORM_block2:
  case DW_FORM_block4:
  case DW_FORM_block: return string_printf("block: size %d", static_cast<int>(attr.block.size()));
  case DW_FORM_ref1:
  case DW_FORM_ref2:
  case DW_FORM_ref4:
    return string_printf("constant ref: 0x%lx (adjusted)",
                         static_cast<unsigned long>(attr.unsigned_value));
  case DW_FORM_data1:
  case DW_FORM_data2:
  case DW_FORM_data4:
  case DW_FORM_data8:
  case DW_FORM_sdata:
  case DW_FORM_udata: return string_printf("constant: %s", pulongest(attr.unsigned_value));
  case DW_FORM_string:
  case DW_FORM_strp:
    // A null string is shown as "", because handing null to %s is undefined.
    return string_printf("string: \"%s\" (%s canonicalized)", attr.string ? attr.string : "",
                         attr.canonical ? "is" : "not");
  case DW_FORM_flag: return attr.unsigned_value ? "flag: TRUE" : "flag: FALSE";
  case DW_FORM_indirect: return "unexpected attribute form: DW_FORM_indirect";
  case DW_FORM_ref_sig8:
    // The type unit can be null here, so it is tested before its offset is read.
    if (!attr.type_unit) return "signatured type, offset: unknown";
    return string_printf("signatured type, offset: 0x%x",
                         static_cast<unsigned>(attr.type_unit->offset));
  default: return string_printf("unsupported attribute form: %d.", static_cast<int>(attr.form));
  }
}

void show_dwarf2_max_cache_age(ui_file *stream, bool, cmd_element &, const char *value) {
  fprintf_filtered(
      stream, _("The upper bound on the age of cached dwarf2 compilation units is %s.\n"), value);
}

}  // namespace

// Follows no child or sibling link, so a DIE can be printed alone or placed in a tree through
// `indent`.
void dump_die_shallow(ui_file *stream, int indent, const die_info *die) {
  print_spaces(indent, stream);
  fprintf_unfiltered(stream, "Die: %s (abbrev %d, offset 0x%x)\n",
                     dwarf_tag_name_or_unknown(die->tag()), static_cast<int>(die->abbrev()->number),
                     static_cast<unsigned>(die->offset));
  if (die->parent()) {
    print_spaces(indent, stream);
    fprintf_unfiltered(stream, "  parent at offset: 0x%x\n",
                       static_cast<unsigned>(die->parent()->offset));
  }
  print_spaces(indent, stream);
  fprintf_unfiltered(stream, "  has children: %s\n", die->has_children() ? "TRUE" : "FALSE");
  print_spaces(indent, stream);
  fprintf_unfiltered(stream, "  attributes:\n");
  for (const dwarf2_attribute &attr : dwarf2_all_attrs(die)) {
    print_spaces(indent, stream);
    fprintf_unfiltered(stream, "    %s (%s) %s\n", dwarf_attr_name_or_unknown(attr.name),
                       dwarf_form_name_or_unknown(attr.form), attribute_text(attr).c_str());
  }
}

// With a `max_depth` of 2 the first DIE is printed at indent 0 and its children at indent 4, and a
// child with children of its own gets the "not printed" note. With 0 nothing is printed.
void dump_die_1(ui_file *stream, int depth, int max_depth, const die_info *die) {
  // At depth 0 the loop ends after one DIE, while deeper levels run to the end of their sibling
  // list.
  for (; die; die = depth > 0 ? die->sibling() : nullptr) {
    if (depth >= max_depth) return;
    dump_die_shallow(stream, depth * 4, die);
    if (die->child()) {
      print_spaces(depth * 4, stream);
      fprintf_unfiltered(stream, "  Children:");
      // The recursive call would return at once at the limit and leave the "Children:" line
      // unfinished, so the limit is tested here too.
      if (depth + 1 < max_depth) {
        fprintf_unfiltered(stream, "\n");
        dump_die_1(stream, depth + 1, max_depth, die->child());
      } else {
        fprintf_unfiltered(stream, " [not printed, max nesting level reached]\n");
      }
    }
  }
}

// `max_depth` counts the DIE itself, so 1 prints that DIE without its children.
void dump_die(const die_info *die, int max_depth) { dump_die_1(zox_stdlog, 0, max_depth, die); }

void dump_die_for_error(const die_info *die) { dump_die_shallow(zox_stderr, 0, die); }

void _initialize_dwarf2_read() {
  // Typed without a subcommand, the prefix lists the settings below it.
  add_prefix_cmd(
      "dwarf2", class_maintenance,
      [](std::string_view, bool) {
        help_list(set_dwarf2_cmdlist, "maintenance set dwarf2 ", class_none, zox_stdout);
      },
      _("Set DWARF 2 specific variables.\n"
        "Configure DWARF 2 variables such as the cache size"),
      set_dwarf2_cmdlist, "maintenance set dwarf2 ", unknown_words::refuse,
      maintenance_set_cmdlist);
  add_prefix_cmd(
      "dwarf2", class_maintenance,
      [](std::string_view, bool from_tty) { cmd_show_list(show_dwarf2_cmdlist, from_tty, ""); },
      _("Show DWARF 2 specific variables\n"
        "Show DWARF 2 variables such as the cache size"),
      show_dwarf2_cmdlist, "maintenance show dwarf2 ", unknown_words::refuse,
      maintenance_show_cmdlist);
  // Being in both dwarf2 lists, this is set with "maintenance set dwarf2 max-cache-age 10".
  add_setshow_zinteger_cmd(
      "max-cache-age", class_obscure, dwarf2_max_cache_age, set_dwarf2_cmdlist, show_dwarf2_cmdlist,
      {.set_doc = _("Set the upper bound on the age of cached dwarf2 compilation units."),
       .show_doc = _("Show the upper bound on the age of cached dwarf2 compilation units."),
       .help_doc = _("A higher limit means that cached compilation units will be stored\n"
                     "in memory longer, and more total memory will be used.  Zero disables\n"
                     "caching, which can slow down startup."),
       .on_show = show_dwarf2_max_cache_age});
  // This one goes in the general debug lists instead, as in "set debug dwarf2-die 2".
  add_setshow_zinteger_cmd(
      "dwarf2-die", class_none, dwarf2_die_debug, setdebuglist, showdebuglist,
      {.set_doc = _("Set debugging of the dwarf2 DIE reader."),
       .show_doc = _("Show debugging of the dwarf2 DIE reader."),
       .help_doc = _("When enabled (non-zero), DIEs are dumped after they are read in.\n"
                     "The value is the maximum depth to print.")});
}
