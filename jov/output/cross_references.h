// Which files mention each global symbol: the table of --cref, and the check behind NOCROSSREFS.
#pragma once

#include <cstdio>

#include "quv/link/callbacks.h"

/// `section` is the undefined section for a reference.
void add_cref(const char *name, quv *file, const quv_section *section);

/// What an as-needed library mentions is held back until it is known to be needed.
void handle_asneeded_cref(quv_as_needed_event event);

void output_cref(std::FILE *stream);

/// Reports each relocation that leads from one section of a NOCROSSREFS group into another.
void check_nocrossrefs();
