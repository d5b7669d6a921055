// What the linker does when the library reports an event or a problem of the link, and the sets of
// symbol names that options hand to the library.
#pragma once

#include "quv/link/callbacks.h"

extern const quv_link_callbacks link_callbacks;

void add_wrap(const char *name);
void add_ysym(const char *name);
/// Strips every symbol but those that the file lists.
void add_keepsyms_file(const char *filename);
