// Changing and displaying settings.

#include <algorithm>
#include <climits>
#include <initializer_list>

#include "zox/base/errors.h"
#include "zox/base/hooks.h"
#include "zox/base/paths.h"
#include "zox/cli/help.h"
#include "zox/cli/settings.h"
#include "zox/expr/evaluate.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"

namespace {

constexpr std::string_view show_word = "show ";

bool abbreviates_any(std::string_view text, std::initializer_list<std::string_view> words) {
  return std::ranges::any_of(words, [&](std::string_view word) { return word.starts_with(text); });
}

std::optional<bool> parse_on_or_off(std::string_view text) {
  if (abbreviates_any(text, {"on", "1", "yes", "enable"})) return true;
  if (abbreviates_any(text, {"off", "0", "no", "disable"})) return false;
  return std::nullopt;
}

bool parse_boolean(std::string_view args) {
  if (std::optional<bool> on = parse_on_or_off(trim_trailing_blanks(args))) return *on;
  error(_("\"on\" or \"off\" expected."));
}

auto_boolean parse_auto_boolean(std::string_view args) {
  args = trim_right(args);
  if (!args.empty()) {
    if (auto on = parse_on_or_off(args)) return *on ? auto_boolean_on : auto_boolean_off;
    if (subset_compare(args, "auto") || args == "-1") return auto_boolean_auto;
  }
  error(_("\"on\", \"off\" or \"auto\" expected."));
}

unsigned parse_number(std::string_view args) {
  if (args.empty()) error_no_arg(_("integer to set it to."));
  return static_cast<unsigned>(parse_and_eval_long(args));
}

unsigned parse_unsigned_limit(std::string_view args) {
  const unsigned number = parse_number(args);
  return number == 0 ? UINT_MAX : number;
}

int parse_signed_limit(std::string_view args) {
  const unsigned number = parse_number(args);
  if (number >= INT_MAX) error(_("integer %u out of range"), number);
  return number == 0 ? INT_MAX : number;
}

std::string parse_escaped_string(std::string_view args) {
  std::string text;
  while (!args.empty()) {
    if (!consume(args, '\\')) {
      text += args.front();
      args.remove_prefix(1);
      continue;
    }
    const int c = parse_escape(args);
    if (c == 0) break;
    if (c > 0) text += static_cast<char>(c);
  }
  return text;
}

std::string parse_file_name(std::string_view args) {
  if (args.empty()) error_no_arg(_("filename to set it to."));
  return tilde_expanded(trim_trailing_blanks(args));
}

size_t parse_word(std::string_view args, const std::vector<const char *> &words) {
  if (args.empty()) {
    error(_("Requires an argument. Valid arguments are %s."), join(words, ", ").c_str());
  }
  const std::string_view typed = args.substr(0, args.find(' '));
  std::vector<size_t> candidates;
  for (size_t index = 0; index < words.size(); ++index) {
    if (typed == words[index]) return index;
    if (subset_compare(typed, words[index])) candidates.push_back(index);
  }
  if (candidates.empty()) error(_("Undefined item: \"%s\"."), c_str(args));
  if (candidates.size() > 1) error(_("Ambiguous item \"%s\"."), c_str(args));
  return candidates.front();
}

void store_value(const setting &variable, std::string_view args, const cmd_element &command) {
  switch (variable.kind) {
  case var_boolean: *variable.flag = parse_boolean(args); break;
  case var_auto_boolean: *variable.choice = parse_auto_boolean(args); break;
  case var_uinteger: *variable.unsigned_number = parse_unsigned_limit(args); break;
  case var_integer: *variable.number = parse_signed_limit(args); break;
  case var_zinteger: *variable.number = static_cast<int>(parse_number(args)); break;
  case var_zuinteger: *variable.unsigned_number = parse_number(args); break;
  case var_string: *variable.text = parse_escaped_string(args); break;
  case var_string_noescape:
  case var_optional_filename: *variable.text = args; break;
  case var_filename: *variable.text = parse_file_name(args); break;
  case var_enum: variable.set_word(parse_word(args, command.enums)); break;
  }
}

void show_value(const setting &variable, bool from_tty, cmd_element &command) {
  const std::string value = setting_value_text(variable);
  if (ui_out_is_mi_like_p(uiout)) {
    mem_file field;
    field.write(value);
    ui_out_field_stream(uiout, "value", field);
  } else if (variable.on_show) {
    variable.on_show(zox_stdout, from_tty, command, value.c_str());
  } else if (variable.shown_as) {
    printf_filtered(variable.shown_as, value.c_str());
  } else {
    deprecated_show_value_hack(zox_stdout, from_tty, command, value.c_str());
  }
}

bool holds_text(const setting &variable) { return variable.text || variable.kind == var_enum; }

void show_sublist(const cmd_element &prefix_command, bool from_tty) {
  tuple_scope options(uiout, "optionlist");
  std::string_view prefix = prefix_command.prefixname;
  if (size_t place = prefix.find(show_word); place != prefix.npos) {
    prefix.remove_prefix(place + show_word.size());
  }
  if (ui_out_is_mi_like_p(uiout)) ui_out_field_string(uiout, "prefix", prefix);
  cmd_show_list(*prefix_command.prefixlist, from_tty, prefix);
}

void show_option(cmd_element &command, bool from_tty, std::string_view prefix) {
  tuple_scope option(uiout, "option");
  ui_out_text(uiout, prefix);
  ui_out_field_string(uiout, "name", command.name);
  ui_out_text(uiout, ":  ");
  cmd_element *shown = resolve_alias(&command);
  if (shown->type == show_cmd) {
    do_setshow_command("", from_tty, shown);
  } else {
    cmd_func(shown, "", from_tty);
  }
}

}  // namespace

std::string setting_value_text(const setting &variable) {
  switch (variable.kind) {
  case var_boolean: return *variable.flag ? "on" : "off";
  case var_auto_boolean:
    if (*variable.choice == auto_boolean_auto) return "auto";
    return *variable.choice == auto_boolean_on ? "on" : "off";
  case var_uinteger:
    return *variable.unsigned_number == UINT_MAX ? "unlimited"
                                                 : pulongest(*variable.unsigned_number);
  case var_integer: return *variable.number == INT_MAX ? "unlimited" : plongest(*variable.number);
  case var_zinteger: return pulongest(static_cast<unsigned>(*variable.number));
  case var_zuinteger: return pulongest(*variable.unsigned_number);
  case var_string: {
    mem_file escaped;
    fputstr_unfiltered(*variable.text, '"', &escaped);
    return escaped.release();
  }
  case var_string_noescape:
  case var_optional_filename:
  case var_filename: return *variable.text;
  case var_enum: return variable.get_word() ? variable.get_word() : "";
  }
  error(_("zox internal error: bad var_type in do_setshow_command"));
}

void do_setshow_command(std::string_view args, bool from_tty, cmd_element *command) {
  if (command->type == plain_cmd)
    error(_("zox internal error: bad cmd_type in do_setshow_command"));
  const std::shared_ptr<setting> variable = command->var;
  if (command->type == show_cmd) return show_value(*variable, from_tty, *command);

  store_value(*variable, args, *command);
  if (variable->on_set) variable->on_set(from_tty);
  if (deprecated_set_hook) deprecated_set_hook(*command);
}

void deprecated_show_value_hack(ui_file *stream, bool, cmd_element &command, const char *value) {
  print_doc_line(
      std::string_view(command.doc).substr(std::min(show_word.size(), command.doc.size())));
  fprintf_filtered(stream, holds_text(*command.var) ? _(" is \"%s\".\n") : _(" is %s.\n"), value);
}

void cmd_show_list(const cmd_list &list, bool from_tty, std::string_view prefix) {
  tuple_scope whole(uiout, "showlist");
  // By index: a scripted command may register others while it runs.
  for (size_t index = 0; index < list.size(); ++index) {
    cmd_element &command = *list[index];
    if (command.prefixlist && !command.abbrev_flag) {
      show_sublist(command, from_tty);
    } else {
      show_option(command, from_tty, prefix);
    }
  }
}

command_function show_all_settings(const cmd_list &list) {
  return [&list](std::string_view, bool from_tty) { cmd_show_list(list, from_tty); };
}
