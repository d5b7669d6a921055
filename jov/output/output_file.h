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

/// Whether a file opened for reading once the output exists is the output's own file.
bool is_the_output(const struct stat &status);
/// For such a file: ends the run where it is the file that the output replaces, putting that file
/// back as it was. Where no file had the output's name before this link, it returns, and the
/// caller reads the file as absent: it holds only what this link has written so far.
void refuse_if_replaced(std::string_view path);

/// Opens a file for reading. An input that only turns up after the output has taken its place is
/// put back as it was, and ends the run.
quv *open_input_file(std::string_view path, const char *target);

void open_map_file();
void close_map_file();
