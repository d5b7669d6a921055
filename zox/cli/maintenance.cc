// The "maintenance" commands that concern the debugger itself.

#include <csignal>

#include "pallum/char_class.h"
#include "pallum/demangle/demangle.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/event_loop.h"
#include "zox/base/number_text.h"
#include "zox/base/options.h"
#include "zox/cli/registration.h"
#include "zox/cli/settings.h"
#include "zox/expr/evaluate.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/symtab.h"

namespace {

// Implements "maintenance" subcommands that crash, query or adjust the debugger itself, and puts
// them into the command lists. `_initialize_maint_cmds` first adds the prefix commands, whose
// lists the later steps fill, then the commands and the settings. The handlers get the rest of the
// line as text; several answer an empty one with a usage message and return, while others raise an
// error. Deprecating and undeprecating share `command_to_deprecate`, which relies on the command
// lookup to tell an alias from the command behind it.
bool maintenance_profile_p = false;

void maintenance_dump_me(std::string_view, bool) {
  if (!query(_("Should ZOX dump core? "))) return;
  // The signal is meant to end the process, so buffered output has to go out first or it would be
  // lost.
  zox_flush(zox_stdout);
  // The default action of SIGQUIT is to end the process with a core dump; a handler still
  // installed would catch the signal instead.
  install_signal_handler(SIGQUIT, SIG_DFL);
  std::raise(SIGQUIT);
}

// The user's text goes in as an argument of "%s", so a percent sign in it isn't read as a format.
void maintenance_internal_error(std::string_view args, bool) {
  internal_error(__FILE__, __LINE__, "%s", c_str(args));
}

void maintenance_internal_warning(std::string_view args, bool) {
  internal_warning(__FILE__, __LINE__, "%s", c_str(args));
}

// The whole argument is taken as one mangled name and given to the demangler of the current
// language. A name that it can't decode is reported as ordinary output, not as an error.
void maintenance_demangle(std::string_view args, bool) {
  if (args.empty()) {
    return puts_unfiltered(_("\"maintenance demangle\" takes an argument to demangle.\n"));
  }
  if (std::optional<std::string> demangled =
          language_demangle(current_language, args, DMO_ANSI | DMO_PARAMS)) {
    printf_unfiltered("%s\n", demangled->c_str());
  } else {
    printf_unfiltered(_("Can't demangle \"%s\"\n"), c_str(args));
  }
}

// Dumps the current architecture to standard output, or to the file named by the whole argument.
// Mode "w" replaces what that file held, and the `unique_ptr` releases it on every way out.
void maintenance_print_architecture(std::string_view args, bool) {
  zoxarch *arch = get_current_arch();
  if (args.empty()) return zoxarch_dump(arch, zox_stdout);
  std::unique_ptr<ui_file> file = zox_fopen(std::string(args), "w");
  // The next line uses the file without a further test, so this call must not return.
  if (!file) perror_with_name(_("maintenance print architecture"));
  zoxarch_dump(arch, file.get());
}

/// The section of that name in any object file; an error when there is none.
obj_section *section_named(std::string_view name) {
  // Object files are searched in their listed order and the first section of that name wins, which
  // matters because names such as ".text" occur in many files.
  for (objfile *file : all_objfiles()) {
    for (obj_section &section : file->sections) {
      const char *section_name = obj_section_name(&section);
      // The null test has to come first: comparing a `string_view` with a null pointer is
      // undefined.
      if (section_name && name == section_name) return &section;
    }
  }
  error(_("Unknown section %s."), c_str(name));
}

int count_objfiles() {
  int count = 0;
  for ([[maybe_unused]] objfile *file : all_objfiles()) ++count;
  return count;
}

// Accepts either an address or a section name followed by an address, and prints the symbol found
// there with the distance from its start. An address for which no symbol is found gets a message
// and not an error.
void maintenance_translate_address(std::string_view args, bool) {
  if (args.empty()) error(_("requires argument (address or section + address)"));
  obj_section *section = nullptr;
  // The first character decides the form. "0x401000" starts with a digit and is evaluated at once,
  // while ".text 0x401000" gives the name ".text" first. An expression that starts with a letter
  // or "$" is therefore taken for a section name.
  if (!is_digit(args.front())) {
    const std::string_view name = consume_word(args);
    if (args.empty()) error(_("Need to specify <section-name> and <address>"));
    section = section_named(name);
  }

  const CORE_ADDR address = parse_and_eval_address(args);
  // The symbol is found by the address alone; a named section only asks for the section
  // that the symbol is in to be shown.
  minimal_symbol *msymbol = lookup_minimal_symbol_by_pc(address);
  if (!msymbol) {
    printf_filtered(_("no symbol at %s\n"), hex_string(address));
    return;
  }

  const char *name = demangle ? symbol_natural_name(msymbol->ginfo) : msymbol_linkage_name(msymbol);
  // For address 0x401010 and a symbol at 0x401000 the distance is 16 bytes.
  const char *offset = pulongest(address - msymbol_address(msymbol));
  if (!section) {
    printf_filtered("%s + %s\n", name, offset);
    return;
  }
  // The symbol's own section replaces the one the user named; if the symbol records none, the
  // section around its address is used. The named section stays only when both are lacking.
  if (msymbol->ginfo.obj_section) {
    section = msymbol->ginfo.obj_section;
  } else if (obj_section *holder = find_pc_section(msymbol_address(msymbol))) {
    section = holder;
  }
  const char *section_name = obj_section_name(section);
  // The name and the object file are printed with "%s" below, so neither may be null.
  zox_assert(section_name);
  zox_assert(section->objfile && !section->objfile->name.empty());
  // The object file is named only when several are loaded, since with one there is nothing to tell
  // apart.
  if (count_objfiles() > 1) {
    printf_filtered(_("%s + %s in section %s of %s\n"), name, offset, section_name,
                    section->objfile->name.c_str());
  } else {
    printf_filtered(_("%s + %s in section %s\n"), name, offset, section_name);
  }
}

/// A command that turns a report on or off by a number.
command_function report_switch(bool &report, const char *complaint) {
  // The flag is captured by reference and the message by pointer, so both must outlive the
  // registered command. The callers pass `display_time` and `display_space` with fixed messages.
  return [&report, complaint](std::string_view args, bool) {
    if (args.empty()) return puts_unfiltered(complaint);
    // Zero turns the report off and any other number turns it on, negative ones included.
    report = leading_int(args) != 0;
  };
}

/// The alias if the text used one, or else the command; null, with a message, if there is neither.
cmd_element *command_to_deprecate(std::string_view text) {
  if (auto parts = lookup_cmd_composition(text))
    return parts->alias ? parts->alias : parts->command;
  // This prints and returns instead of raising an error, so both callers must test for null.
  printf_filtered(_("Can't find command '%s' to deprecate.\n"), c_str(text));
  return nullptr;
}

void maintenance_deprecate(std::string_view args, bool) {
  if (args.empty())
    return puts_unfiltered(
        _("\"maintenance deprecate\" takes an argument, \n"
          "the command you want to deprecate, and optionally the replacement command \n"
          "enclosed in quotes.\n"));
  // The replacement in quotes may still follow in `args`, because the lookup stops at the command
  // that has no list of its own.
  cmd_element *command = command_to_deprecate(args);
  if (!command) return;

  const size_t opening = args.find('"');
  const size_t closing = args.rfind('"');
  // Two separate quotes are needed. In `foo "bar"` they stand at 4 and 8, so 3 characters from
  // position 5 are taken. With one quote the positions are equal, and with none both are npos, so
  // no replacement is passed.
  deprecate_cmd(command, opening < closing ? c_str(args.substr(opening + 1, closing - opening - 1))
                                           : nullptr);
}

void maintenance_undeprecate(std::string_view args, bool) {
  if (args.empty())
    return puts_unfiltered(_("\"maintenance undeprecate\" takes an argument, \n"
                             "the command you want to undeprecate.\n"));
  // When the text uses an alias, the alias alone is restored and the command behind it keeps its
  // state.
  cmd_element *command = command_to_deprecate(args);
  if (!command) return;
  command->deprecated = false;
  // The lookup tests this flag and not `deprecated`, so leaving it set would still bring up the
  // warning.
  command->warn_at_next_use = false;
  command->replacement.reset();
}

// `prefixname` must end in a blank, because messages print a subcommand's name or the word
// "command" directly after it. Unknown words are refused, so `lookup_cmd` reports a wrong
// subcommand as undefined.
void add_maintenance_prefix(const char *name, const char *prefixname, const char *complaint,
                            const char *doc, cmd_list &prefixlist, cmd_list &list) {
  add_prefix_cmd(name, class_maintenance, list_subcommands(complaint, prefixlist, prefixname), doc,
                 prefixlist, prefixname, unknown_words::refuse, list);
}

void add_prefixes() {
  add_maintenance_prefix(
      "maintenance", "maintenance ",
      _("\"maintenance\" must be followed by the name of a maintenance command.\n"),
      _("Commands for use by ZOX maintainers.\n"
        "Includes commands to dump specific internal ZOX structures in\n"
        "a human readable form, to cause ZOX to deliberately dump core,\n"
        "to test internal functions such as the C++/ObjC demangler, etc."),
      maintenancelist, cmdlist);
  // Each alias gives its command by name, and so follows the registration of that command.
  add_com_alias("mt", "maintenance", class_maintenance, alias_kind::abbreviation);
  add_maintenance_prefix(
      "info", "maintenance info ",
      _("\"maintenance info\" must be followed by the name of an info command.\n"),
      _("Commands for showing internal info about the program being debugged."),
      maintenanceinfolist, maintenancelist);
  add_alias_cmd("i", "info", class_maintenance, alias_kind::abbreviation, maintenancelist);
  add_maintenance_prefix(
      "print", "maintenance print ",
      _("\"maintenance print\" must be followed by the name of a print command.\n"),
      _("Maintenance command for printing ZOX internal state."), maintenanceprintlist,
      maintenancelist);
  add_maintenance_prefix("set", "maintenance set ",
                         _("\"maintenance set\" must be followed by the name of a set command.\n"),
                         _("Set ZOX internal variables used by the ZOX maintainer.\n"
                           "Configure variables internal to ZOX that aid in ZOX's maintenance"),
                         maintenance_set_cmdlist, maintenancelist);
  // Added without the helper, because a bare "maintenance show" shows all settings where the
  // helper's commands list their subcommands.
  add_prefix_cmd("show", class_maintenance, show_all_settings(maintenance_show_cmdlist),
                 _("Show ZOX internal variables used by the ZOX maintainer.\n"
                   "Configure variables internal to ZOX that aid in ZOX's maintenance"),
                 maintenance_show_cmdlist, "maintenance show ", unknown_words::refuse,
                 maintenancelist);
}

void add_maintenance_command(const char *name, command_function function, const char *doc) {
  add_cmd(name, class_maintenance, std::move(function), doc, maintenancelist);
}

void add_commands() {
  add_maintenance_command("dump-me", maintenance_dump_me,
                          _("Get fatal error; make debugger dump its core.\n"
                            "ZOX sets its handling of SIGQUIT back to SIG_DFL and then sends\n"
                            "itself a SIGQUIT signal."));
  add_maintenance_command("internal-error", maintenance_internal_error,
                          _("Give ZOX an internal error.\n"
                            "Cause ZOX to behave as if an internal error was detected."));
  add_maintenance_command("internal-warning", maintenance_internal_warning,
                          _("Give ZOX an internal warning.\n"
                            "Cause ZOX to behave as if an internal warning was reported."));
  add_maintenance_command("demangle", maintenance_demangle,
                          _("Demangle a C++/ObjC mangled name.\n"
                            "Call internal ZOX demangler routine to demangle a C++ link name\n"
                            "and prints the result."));
  add_maintenance_command("translate-address", maintenance_translate_address,
                          _("Translate a section name and address to a symbol."));
  // Goes into the list of "maintenance print", so it is reached as "maintenance print
  // architecture".
  add_cmd("architecture", class_maintenance, maintenance_print_architecture,
          _("Print the internal architecture configuration.\n"
            "Takes an optional file parameter."),
          maintenanceprintlist);
  // "time" and "space" share one handler body, each bound to its own flag.
  add_maintenance_command(
      "time", report_switch(display_time, _("\"maintenance time\" takes a numeric argument.\n")),
      _("Set the display of time usage.\n"
        "If nonzero, will cause the execution time for each command to be\n"
        "displayed, following the command's output."));
  add_maintenance_command(
      "space", report_switch(display_space, _("\"maintenance space\" takes a numeric argument.\n")),
      _("Set the display of space usage.\n"
        "If nonzero, will cause the execution space for each command to be\n"
        "displayed, following the command's output."));
  add_maintenance_command(
      "deprecate", maintenance_deprecate,
      _("Mark a command as deprecated.\n"
        "This exists so that the command deprecator can be tested, and should rarely be used.\n"
        "Usage: maintenance deprecate 'commandname' \"replacement\"\n"
        "The replacement is optional."));
  add_maintenance_command(
      "undeprecate", maintenance_undeprecate,
      _("Mark a command as no longer deprecated.\n"
        "This exists so that the command deprecator can be tested, and should rarely be used.\n"
        "Usage: maintenance undeprecate 'commandname'"));
}

void add_settings() {
  // Uses the general set and show lists, so the command is "set watchdog" and not "maintenance set
  // watchdog", though its help class is maintenance.
  add_setshow_zinteger_cmd(
      "watchdog", class_maintenance, watchdog, setlist, showlist,
      {.set_doc = _("Set watchdog timer."),
       .show_doc = _("Show watchdog timer."),
       .help_doc = _("When non-zero, this timeout is used instead of waiting forever for a target\n"
                     "to finish a low-level step or continue operation.  If the specified amount\n"
                     "of time passes without a response from the target, an error occurs."),
       .shown_as = _("Watchdog timer is %s.\n")});
  add_setshow_boolean_cmd(
      "profile", class_maintenance, maintenance_profile_p, maintenance_set_cmdlist,
      maintenance_show_cmdlist,
      {.set_doc = _("Set internal profiling."),
       .show_doc = _("Show internal profiling."),
       .help_doc = _("When enabled ZOX is profiled."),
       .shown_as = _("Internal profiling is %s.\n"),
       .on_set = [](bool) { error(_("Profiling support is not available on this system.")); }});
}

}  // namespace

// The prefixes come first, so that the lists filled by the later steps already hang from a
// command.
void _initialize_maint_cmds() {
  add_prefixes();
  add_commands();
  add_settings();
  register_symbol_maintenance_commands();
  register_section_listing_command();
}
