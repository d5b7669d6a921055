// The archiver and its index-only form. Each takes the command line and answers the exit status.
#pragma once

#include "pallum/arguments.h"

int run_archiver(const argument_list &arguments);
int run_indexer(const argument_list &arguments);
