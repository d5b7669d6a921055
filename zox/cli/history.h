// The history of typed commands, which the line editor keeps.

#pragma once

#include <string>

/// Settles the history's size and file, which the init files may have set, and reads the file.
void init_history();

/// Writes the history file, if "history save" is on.
void save_history();

/// Expands history references in a typed line, if that is on, and echoes the result. False when a
/// reference is wrong, and the line is to be dropped.
bool expand_history_references(std::string &line);

void add_to_history(const std::string &line);
