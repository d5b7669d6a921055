// Telling the user which targets and architectures the library has.
#pragma once

#include <cstdio>

/// Makes the configured target the library's default.
void set_default_quv_target();

/// One line each; `name` is the tool's, or null.
void list_supported_targets(const char *name, FILE *stream);
void list_supported_architectures(const char *name, FILE *stream);

/// Lists each target with its architectures, then the same as tables. Answers an exit status.
int display_info();
