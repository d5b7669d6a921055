// Copying a member's bytes out of its archive. Failure is fatal.
#pragma once

#include <sys/stat.h>

#include "quv/core/types.h"
#include "tandriks/pek/settings.h"

/// What the member's header says.
struct stat member_status(quv *member);

/// To standard output.
void print_contents(quv *member, const archive_settings &settings);

/// To a file in the current directory, whatever directories the member's name holds.
void extract_file(quv *member, const archive_settings &settings);
