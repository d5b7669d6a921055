// Message translation.  `_()` looks in the running program's domain; a library with a domain of
// its own uses `dgettext`.

#pragma once

#include <libintl.h>

#define _(text) gettext(text)

/// Marks a text in a table, to be translated when it is printed.
#define N_(text) text

/// Takes the user's locale for messages and characters, and makes `domain` the program's own.
void bind_message_domain(const char *domain);
