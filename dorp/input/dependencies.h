// The rule for make that --MD asks for: the object depends on every file that was read.

#pragma once

#include <optional>
#include <string_view>

void start_dependencies(std::string_view rule_file);
/// The file that --MD names, if it was given.
std::optional<std::string_view> dependency_rule_file();
void register_dependency(std::string_view name);
void print_dependencies();
