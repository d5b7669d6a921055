// The symbol lister's run over its files.
#pragma once

#include "tandriks/vyn/settings.h"

/// Lists every file of the settings. The exit status is the number of those that failed.
int run_lister(const list_settings &settings);
