// Settings: variables that the user changes with "set" and inspects with "show".
//
//   add_setshow_boolean_cmd("frobbing", class_support, frobbing, setlist, showlist,
//                           {.set_doc = _("Set whether to frob."),
//                            .show_doc = _("Show whether to frob."),
//                            .shown_as = _("Frobbing is %s.\n")});
//
// The variable belongs to its module and must live for ever. Each function registers both halves.

#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "zox/cli/commands.h"

/// Prints a setting, given its show half and its value as text.
using show_value_func = void(ui_file *stream, bool from_tty, cmd_element &command,
                             const char *value);

struct setting_description {
  std::string_view set_doc;
  std::string_view show_doc;    ///< Begins with "Show ".
  std::string_view help_doc{};  ///< Further lines of help for both halves.
  /// What "show" prints: a format with one "%s" for the value. Without this or `on_show`, the
  /// sentence is made from `show_doc`.
  const char *shown_as = nullptr;
  /// Runs once the new value is stored.
  std::function<void(bool from_tty)> on_set{};
  std::function<show_value_func> on_show{};
};

enum var_type : int {
  var_boolean,
  var_auto_boolean,
  var_uinteger,
  var_integer,
  var_string,
  var_string_noescape,
  var_optional_filename,
  var_filename,
  var_zinteger,
  var_zuinteger,
  var_enum,
};

/// What the two halves of a setting share. Of the ways to reach the variable, only the one that
/// suits `kind` is set.
struct setting {
  var_type kind = var_boolean;
  bool *flag = nullptr;
  auto_boolean *choice = nullptr;
  int *number = nullptr;
  unsigned *unsigned_number = nullptr;
  std::string *text = nullptr;
  std::function<const char *()> get_word{};
  std::function<void(std::size_t index)> set_word{};

  const char *shown_as = nullptr;
  std::function<void(bool from_tty)> on_set{};
  std::function<show_value_func> on_show{};
};

struct setting_commands {
  cmd_element *set;
  cmd_element *show;
};

/// On or off; no argument means on.
setting_commands add_setshow_boolean_cmd(std::string_view name, command_class cmd_class,
                                         bool &variable, cmd_list &set_list, cmd_list &show_list,
                                         setting_description description);
/// On, off or auto.
setting_commands add_setshow_auto_boolean_cmd(std::string_view name, command_class cmd_class,
                                              auto_boolean &variable, cmd_list &set_list,
                                              cmd_list &show_list, setting_description description);
/// 0 means unlimited and is stored as UINT_MAX.
setting_commands add_setshow_uinteger_cmd(std::string_view name, command_class cmd_class,
                                          unsigned &variable, cmd_list &set_list,
                                          cmd_list &show_list, setting_description description);
/// 0 means unlimited and is stored as INT_MAX; negative values are refused.
setting_commands add_setshow_integer_cmd(std::string_view name, command_class cmd_class,
                                         int &variable, cmd_list &set_list, cmd_list &show_list,
                                         setting_description description);
/// Any value, 0 included; shown as unsigned.
setting_commands add_setshow_zinteger_cmd(std::string_view name, command_class cmd_class,
                                          int &variable, cmd_list &set_list, cmd_list &show_list,
                                          setting_description description);
setting_commands add_setshow_zuinteger_cmd(std::string_view name, command_class cmd_class,
                                           unsigned &variable, cmd_list &set_list,
                                           cmd_list &show_list, setting_description description);
/// The rest of the line with its backslash escapes decoded.
setting_commands add_setshow_string_cmd(std::string_view name, command_class cmd_class,
                                        std::string &variable, cmd_list &set_list,
                                        cmd_list &show_list, setting_description description);
/// The rest of the line as typed.
setting_commands add_setshow_string_noescape_cmd(std::string_view name, command_class cmd_class,
                                                 std::string &variable, cmd_list &set_list,
                                                 cmd_list &show_list,
                                                 setting_description description);
/// A required file name, with its tilde expanded.
setting_commands add_setshow_filename_cmd(std::string_view name, command_class cmd_class,
                                          std::string &variable, cmd_list &set_list,
                                          cmd_list &show_list, setting_description description);
/// A file name as typed, possibly empty.
setting_commands add_setshow_optional_filename_cmd(std::string_view name, command_class cmd_class,
                                                   std::string &variable, cmd_list &set_list,
                                                   cmd_list &show_list,
                                                   setting_description description);

/// One of `words`; the variable then points at that word. The list is copied, its texts are not.
setting_commands add_setshow_enum_cmd(std::string_view name, command_class cmd_class,
                                      std::span<const char *const> words, const char *&variable,
                                      cmd_list &set_list, cmd_list &show_list,
                                      setting_description description);

/// The step common to all the kinds.
setting_commands add_setshow_cmd_full(std::string_view name, command_class cmd_class,
                                      setting variable, std::span<const char *const> words,
                                      cmd_list &set_list, cmd_list &show_list,
                                      setting_description description);

/// One of `words`, which must live for ever and name the enumerators 0, 1, 2... in order.
template <typename Enum>
requires std::is_enum_v<Enum> setting_commands add_setshow_enum_cmd(
    std::string_view name, command_class cmd_class, std::span<const char *const> words,
    Enum &variable, cmd_list &set_list, cmd_list &show_list, setting_description description) {
  setting access{
      .kind = var_enum,
      .get_word = [words, &variable] { return words[static_cast<std::size_t>(variable)]; },
      .set_word = [&variable](std::size_t index) { variable = static_cast<Enum>(index); }};
  return add_setshow_cmd_full(name, cmd_class, std::move(access), words, set_list, show_list,
                              std::move(description));
}

/// Sets or shows, as the half `command` does.
void do_setshow_command(std::string_view args, bool from_tty, cmd_element *command);

/// The value as "show" spells it.
std::string setting_value_text(const setting &variable);

/// The default way to show a setting: a sentence made from its documentation.
void deprecated_show_value_hack(ui_file *stream, bool from_tty, cmd_element &command,
                                const char *value);

/// Shows every setting of a show list, each led by `prefix` and its name.
void cmd_show_list(const cmd_list &list, bool from_tty, std::string_view prefix = "");

/// The usual body of a prefix under "show": shows every setting of `list`.
command_function show_all_settings(const cmd_list &list);
