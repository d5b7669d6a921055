// The execution log saved in, and restored from, a core file.

#pragma once

#include <string_view>

#include "zox/base/defs.h"

/// "record save" [FILE].
void cmd_record_save(std::string_view args, bool from_tty);
/// Rebuilds the log from the open core file's log section, when it has one; the log must be
/// empty.
void record_restore_from_core(regcache *cache);
