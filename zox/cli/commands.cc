#include "zox/cli/commands.h"

#include <algorithm>

#include "zox/cli/help.h"
#include "zox/output/printing.h"

cmd_list cmdlist, infolist;
cmd_list enablelist, disablelist, deletelist, enablebreaklist, togglelist, stoplist;
cmd_list detachlist, killlist;
cmd_list setlist, showlist, unsetlist;
cmd_list setprintlist, showprintlist, setchecklist, showchecklist;
cmd_list setdebuglist, showdebuglist, sethistlist, showhistlist;
cmd_list maintenancelist, maintenanceinfolist, maintenanceprintlist;
cmd_list maintenance_set_cmdlist, maintenance_show_cmdlist;

namespace {

std::string_view name_of(const std::unique_ptr<cmd_element> &command) { return command->name; }

/// Forgets all of a command's definition but its name and its hooks.
void undefine(cmd_element &command) {
  if (command.destroyer) command.destroyer();
  command = {.name = command.name,
             .prehook = command.prehook,
             .posthook = command.posthook,
             .prehookee = command.prehookee,
             .posthookee = command.posthookee,
             .hook_in = command.hook_in};
}

/// A blank element of that name, in its place in the list.
cmd_element *claim_name(std::string_view name, cmd_list &list) {
  auto place = std::ranges::lower_bound(list, name, {}, name_of);
  if (place != list.end() && (*place)->name == name) {
    undefine(**place);
  } else {
    place = list.insert(place, std::make_unique<cmd_element>());
    (*place)->name = name;
  }
  return place->get();
}

}  // namespace

std::span<const std::unique_ptr<cmd_element>> commands_starting_with(const cmd_list &list,
                                                                     std::string_view text) {
  auto first = std::ranges::lower_bound(list, text, {}, name_of);
  auto last = first;
  while (last != list.end() && (*last)->name.starts_with(text)) ++last;
  return {first, last};
}

cmd_element *add_cmd(std::string_view name, command_class cmd_class, command_function function,
                     std::string_view doc, cmd_list &list) {
  std::string documentation(doc);  // it may be the text of the element being replaced
  cmd_element *command = claim_name(name, list);
  command->cmd_class = cmd_class;
  command->func = std::move(function);
  command->doc = std::move(documentation);
  return command;
}

cmd_element *add_com(std::string_view name, command_class cmd_class, command_function function,
                     std::string_view doc) {
  return add_cmd(name, cmd_class, std::move(function), doc, cmdlist);
}

cmd_element *add_info(std::string_view name, command_function function, std::string_view doc) {
  return add_cmd(name, class_none, std::move(function), doc, infolist);
}

cmd_element *add_prefix_cmd(std::string_view name, command_class cmd_class,
                            command_function function, std::string_view doc, cmd_list &prefixlist,
                            std::string_view prefixname, unknown_words allow_unknown,
                            cmd_list &list) {
  cmd_element *command = add_cmd(name, cmd_class, std::move(function), doc, list);
  command->prefixlist = &prefixlist;
  command->prefixname = prefixname;
  command->allow_unknown = allow_unknown;
  return command;
}

cmd_element *add_abbrev_prefix_cmd(std::string_view name, command_class cmd_class,
                                   command_function function, std::string_view doc,
                                   cmd_list &prefixlist, std::string_view prefixname,
                                   unknown_words allow_unknown, cmd_list &list) {
  cmd_element *command = add_prefix_cmd(name, cmd_class, std::move(function), doc, prefixlist,
                                        prefixname, allow_unknown, list);
  command->abbrev_flag = true;
  return command;
}

command_function list_subcommands(const char *complaint, const cmd_list &prefixlist,
                                  const char *prefixname) {
  return [complaint, &prefixlist, prefixname](std::string_view, bool) {
    if (complaint) puts_unfiltered(complaint);
    help_list(prefixlist, prefixname, class_none, zox_stdout);
  };
}

cmd_element *add_alias_cmd(std::string_view name, std::string_view oldname, command_class cmd_class,
                           alias_kind kind, cmd_list &list) {
  cmd_element *target = lookup_cmd(oldname, list, "", unknown_words::accept, help_classes::ignore);
  if (!target) return nullptr;

  auto run_target = [target](std::string_view args, bool from_tty) {
    cmd_func(target, args, from_tty);
  };
  cmd_element *alias = add_cmd(name, cmd_class, run_target, target->doc, list);
  zox_assert(alias != target);
  alias->cmd_pointer = target;
  alias->abbrev_flag = kind == alias_kind::abbreviation;
  alias->prefixlist = target->prefixlist;
  alias->prefixname = target->prefixname;
  alias->allow_unknown = target->allow_unknown;
  return alias;
}

cmd_element *add_com_alias(std::string_view name, std::string_view oldname, command_class cmd_class,
                           alias_kind kind) {
  return add_alias_cmd(name, oldname, cmd_class, kind, cmdlist);
}

cmd_element *add_info_alias(std::string_view name, std::string_view oldname, alias_kind kind) {
  return add_alias_cmd(name, oldname, class_running, kind, infolist);
}

cmd_element *deprecate_cmd(cmd_element *command, const char *replacement) {
  command->deprecated = true;
  command->warn_at_next_use = true;
  command->replacement.reset();
  if (replacement) command->replacement = replacement;
  return command;
}

void set_cmd_completer(cmd_element *command, std::function<cmd_completer_func> completer) {
  command->completer = std::move(completer);
}

bool cmd_cfunc_eq(const cmd_element *command, cmd_cfunc *function) {
  cmd_cfunc *const *body = command->func.target<cmd_cfunc *>();
  return body && *body == function;
}

void cmd_func(cmd_element *command, std::string_view args, bool from_tty) {
  if (!command->func) error(_("Invalid command"));
  command_function body = command->func;  // the command may redefine itself
  body(args, from_tty);
}

void not_just_help_class_command(std::string_view, bool) {}
