// Directives that steer the assembly: sections, source positions, inclusion and messages.

#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The directories that .include and .incbin search.
inline std::vector<std::string> include_dirs;
void add_include_dir(std::string_view path);

/// Under -R, data goes to the text section's subsections from this number on.
constexpr int first_folded_data_subsection = 1000;

void s_text(int);
void s_data(int);
void s_struct(int);
void s_linkonce(int);

void s_app_line(int is_appline);
void s_app_file(int is_appfile);
/// Records `name` as the source file: as a dependency, and in the object's file symbol.
void s_app_file_string(std::string_view name, bool is_appfile);
void s_include(int);

void s_err(int);
void s_errwarn(int is_error);
void s_fail(int);
void s_print(int);
void s_abort(int);
void s_end(int);
void s_func(int is_end);
void s_mri(int);
void s_gnu_attribute(int);
