// For the library's own sources, never its headers: `_()` looks in the library's message domain.
#pragma once

#include "pallum/intl.h"

#undef _
#define _(text) dgettext("quv", text)
