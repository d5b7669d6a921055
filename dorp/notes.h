// The pool for the records and names that last until the end of the run.

#pragma once

#include "pallum/objalloc.h"

inline objalloc notes;
