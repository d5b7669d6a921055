// Help: the command tables as text.

#pragma once

#include <string_view>

#include "zox/cli/commands.h"

/// The "help" command; `topic` is empty for the overview.
void help_cmd(std::string_view topic, ui_file *stream);

/// Lists the commands of `list` that are of class `which`, between a heading and advice on getting
/// more. `cmdtype` is the list's prefix with its blank.
void help_list(const cmd_list &list, std::string_view cmdtype, command_class which,
               ui_file *stream);

/// Prints the one-line summary of a documentation text through the current output builder.
void print_doc_line(std::string_view doc);

/// Lists every command whose name or documentation matches a regular expression, in either case.
void apropos_cmd(std::string_view pattern, ui_file *stream);
