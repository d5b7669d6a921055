// Registering settings.

#include "zox/cli/settings.h"
#include "zox/cli/completion.h"

namespace {

constexpr const char *boolean_enums[] = {"on", "off"};
constexpr const char *auto_boolean_enums[] = {"on", "off", "auto"};

cmd_element *add_half(std::string_view name, setshow_role role, command_class cmd_class,
                      std::shared_ptr<setting> variable, std::string_view first_line,
                      std::string_view help_doc, cmd_list &list) {
  cmd_element *half = add_cmd(name, cmd_class, not_just_help_class_command, first_line, list);
  if (!help_doc.empty()) half->doc.append("\n").append(help_doc);
  half->type = role;
  half->var = std::move(variable);
  return half;
}

}  // namespace

setting_commands add_setshow_cmd_full(std::string_view name, command_class cmd_class,
                                      setting variable, std::span<const char *const> words,
                                      cmd_list &set_list, cmd_list &show_list,
                                      setting_description description) {
  auto shared = std::make_shared<setting>(std::move(variable));
  shared->shown_as = description.shown_as;
  shared->on_set = std::move(description.on_set);
  shared->on_show = std::move(description.on_show);

  const std::string_view help = description.help_doc;
  cmd_element *set =
      add_half(name, set_cmd, cmd_class, shared, description.set_doc, help, set_list);
  cmd_element *show =
      add_half(name, show_cmd, cmd_class, shared, description.show_doc, help, show_list);
  set->enums.assign(words.begin(), words.end());
  if (shared->kind == var_filename || shared->kind == var_optional_filename) {
    set_cmd_completer(set, filename_completer);
  }
  return {set, show};
}

setting_commands add_setshow_boolean_cmd(std::string_view name, command_class cmd_class,
                                         bool &variable, cmd_list &set_list, cmd_list &show_list,
                                         setting_description description) {
  return add_setshow_cmd_full(name, cmd_class, {.kind = var_boolean, .flag = &variable},
                              boolean_enums, set_list, show_list, std::move(description));
}

setting_commands add_setshow_auto_boolean_cmd(std::string_view name, command_class cmd_class,
                                              auto_boolean &variable, cmd_list &set_list,
                                              cmd_list &show_list,
                                              setting_description description) {
  return add_setshow_cmd_full(name, cmd_class, {.kind = var_auto_boolean, .choice = &variable},
                              auto_boolean_enums, set_list, show_list, std::move(description));
}

setting_commands add_setshow_uinteger_cmd(std::string_view name, command_class cmd_class,
                                          unsigned &variable, cmd_list &set_list,
                                          cmd_list &show_list, setting_description description) {
  return add_setshow_cmd_full(name, cmd_class, {.kind = var_uinteger, .unsigned_number = &variable},
                              {}, set_list, show_list, std::move(description));
}

setting_commands add_setshow_integer_cmd(std::string_view name, command_class cmd_class,
                                         int &variable, cmd_list &set_list, cmd_list &show_list,
                                         setting_description description) {
  return add_setshow_cmd_full(name, cmd_class, {.kind = var_integer, .number = &variable}, {},
                              set_list, show_list, std::move(description));
}

setting_commands add_setshow_zinteger_cmd(std::string_view name, command_class cmd_class,
                                          int &variable, cmd_list &set_list, cmd_list &show_list,
                                          setting_description description) {
  return add_setshow_cmd_full(name, cmd_class, {.kind = var_zinteger, .number = &variable}, {},
                              set_list, show_list, std::move(description));
}

setting_commands add_setshow_zuinteger_cmd(std::string_view name, command_class cmd_class,
                                           unsigned &variable, cmd_list &set_list,
                                           cmd_list &show_list, setting_description description) {
  return add_setshow_cmd_full(name, cmd_class,
                              {.kind = var_zuinteger, .unsigned_number = &variable}, {}, set_list,
                              show_list, std::move(description));
}

setting_commands add_setshow_string_cmd(std::string_view name, command_class cmd_class,
                                        std::string &variable, cmd_list &set_list,
                                        cmd_list &show_list, setting_description description) {
  return add_setshow_cmd_full(name, cmd_class, {.kind = var_string, .text = &variable}, {},
                              set_list, show_list, std::move(description));
}

setting_commands add_setshow_string_noescape_cmd(std::string_view name, command_class cmd_class,
                                                 std::string &variable, cmd_list &set_list,
                                                 cmd_list &show_list,
                                                 setting_description description) {
  return add_setshow_cmd_full(name, cmd_class, {.kind = var_string_noescape, .text = &variable}, {},
                              set_list, show_list, std::move(description));
}

setting_commands add_setshow_filename_cmd(std::string_view name, command_class cmd_class,
                                          std::string &variable, cmd_list &set_list,
                                          cmd_list &show_list, setting_description description) {
  return add_setshow_cmd_full(name, cmd_class, {.kind = var_filename, .text = &variable}, {},
                              set_list, show_list, std::move(description));
}

setting_commands add_setshow_optional_filename_cmd(std::string_view name, command_class cmd_class,
                                                   std::string &variable, cmd_list &set_list,
                                                   cmd_list &show_list,
                                                   setting_description description) {
  return add_setshow_cmd_full(name, cmd_class, {.kind = var_optional_filename, .text = &variable},
                              {}, set_list, show_list, std::move(description));
}

setting_commands add_setshow_enum_cmd(std::string_view name, command_class cmd_class,
                                      std::span<const char *const> words, const char *&variable,
                                      cmd_list &set_list, cmd_list &show_list,
                                      setting_description description) {
  setting_commands halves = add_setshow_cmd_full(
      name, cmd_class, {.kind = var_enum, .get_word = [&variable] { return variable; }}, words,
      set_list, show_list, std::move(description));
  // The set half's own list is consulted, since a module may add words to it later.
  halves.set->var->set_word = [&variable, set = halves.set](size_t index) {
    variable = set->enums[index];
  };
  return halves;
}
