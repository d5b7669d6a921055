// Source files: the source search path and its substitution rules, finding and opening files
// along a path, the cached full name and line offsets of each source file, the current source
// position that "list" and line specifications default to, and printing ranges of lines.

#pragma once

#include <string>
#include <string_view>

#include "zox/symtab/symtab.h"

/// "$cdir:$cwd" at start; "$cdir" is the compilation directory of the file looked for.
extern std::string source_path;

inline constexpr int openp_try_given_first = 1;
inline constexpr int openp_search_with_dirs = 2;
/// Searches the directories of `path` (null: ".") for `name` and opens it; -1 with errno when it
/// is found nowhere.
int openp(const char *path, int options, std::string_view name, int mode, std::string *full_name);
/// 1 and the full name when `name` is found along the source path.
bool source_full_path_of(std::string_view name, std::string *full_name);
int find_and_open_source(std::string_view file_name, const char *dirname, char **full_name);
int open_source_file(symtab *file);
const char *symtab_to_fullname(symtab *file);
const char *psymtab_to_fullname(partial_symtab *pst);
void find_source_lines(symtab *file, int descriptor);
void forget_cached_source_info();
void init_source_path();
void mod_path(std::string_view directories, std::string &path);
void add_path(std::string_view directories, std::string &path, bool parse_separators);
/// The one directory of the command-line option for source directories.
void directory_switch(std::string_view directory, bool from_tty);
std::optional<std::string> rewrite_source_path(std::string_view path);

void select_source_symtab(symtab *file);
void set_default_source_symtab_and_line();
symtab_and_line get_current_source_symtab_and_line();
symtab_and_line set_current_source_symtab_and_line(const symtab_and_line &sal);
void clear_current_source_symtab_and_line();
int get_first_line_listed();
int get_lines_to_list();
/// Prints lines [line, stop_line) of the file.
void print_source_lines(symtab *file, int line, int stop_line, bool no_error);
bool identify_source_line(symtab *file, int line, bool mid_statement, CORE_ADDR pc);
