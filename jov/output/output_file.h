// The files that a link writes: choosing the output's format, creating and closing the output and
// the map, and seeing to it that a failed link leaves no output and that no link harms an input.
#pragma once

#include <string>

#include "quv/core/types.h"

struct stat;

/// Chooses the output's architecture by name.
void jovfile_set_output_arch(std::string_view name);
/// Gives the output that architecture.
bool apply_output_arch();

/// The format that the options and scripts ask for, before -EB or -EL is taken into account.
std::string lang_get_output_target();

/// Creates the output and the link's symbol table.
void open_output();
/// Ends the link if an input is the file that the output replaces. Call it before the output is
/// written: until then the comparison may still be going on beside the link.
void finish_output_checks();
/// Writes the output, which from then on stays whatever happens.
void close_output();
/// Runs at exit.
void remove_output();
/// For --force-exe-suffix; false after a report.
bool copy_output_with_exe_suffix();

/// Whether a file opened for reading once the output exists is the output, where no file had its
/// name before this link. An input that is the file the output replaces ends the run instead,
/// with that file put back as it was.
bool is_made_by_this_link(std::string_view path, const struct stat &status);

/// Opens a file for reading. An input that only turns up after the output has taken its place is
/// put back as it was, and ends the run.
quv *open_input_file(std::string_view path, const char *target);

void open_map_file();
void close_map_file();
