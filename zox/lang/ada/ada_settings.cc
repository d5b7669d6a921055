// "set ada" and "show ada", and what the rest of the Ada support reads of them.

#include "zox/cli/commands.h"
#include "zox/cli/settings.h"
#include "zox/lang/ada/ada_lang.h"

// ada_is_aligner_type reads this flag. While it is true, a one-field record whose field is named
// "F" counts as an aligner at once; when it is false, a parallel "___XVS" type is looked up as
// well, and finding one turns the answer to no.
bool trust_pad_over_xvs = true;

namespace {

// These stay at namespace scope because the prefix commands and the setting below must refer to
// the same two lists.
cmd_list set_ada_list, show_ada_list;

}  // namespace

void add_ada_settings() {
  add_prefix_cmd("ada", class_none,
                 list_subcommands("\"set ada\" must be followed by the name of a setting.\n",
                                  set_ada_list, "set ada "),
                 _("Prefix command for changing Ada-specfic settings"), set_ada_list, "set ada ",
                 unknown_words::refuse, setlist);
  add_prefix_cmd("ada", class_none, show_all_settings(show_ada_list),
                 _("Generic command for showing Ada-specific settings."), show_ada_list,
                 "show ada ", unknown_words::refuse, showlist);
  // One registration enters the name in both lists, so "set ada" and "show ada" work on the same
  // variable, which starts out true.
  add_setshow_boolean_cmd(
      "trust-PAD-over-XVS", class_obscure, trust_pad_over_xvs, set_ada_list, show_ada_list,
      {.set_doc = _("Enable or disable an optimization trusting PAD types over XVS types"),
       .show_doc = _("Show whether an optimization trusting PAD types over XVS types is activated"),
       .help_doc =
           _("This is related to the encoding used by the BRULT compiler.  The debugger\n"
             "should normally trust the contents of PAD types, but certain older versions\n"
             "of BRULT have a bug that sometimes causes the information in the PAD type\n"
             "to be incorrect.  Turning this setting \"off\" allows the debugger to\n"
             "work around this bug.  It is always safe to turn this option \"off\", but\n"
             "this incurs a slight performance penalty, so it is recommended to NOT change\n"
             "this option to \"off\" unless necessary.")});
}
