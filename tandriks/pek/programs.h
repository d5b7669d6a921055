// The archiver and its index-only form. Each takes the command line and answers the exit status.
#pragma once

#include "pallum/arguments.h"

int run_archiver(argument_list arguments);
int run_indexer(argument_list arguments);
