// The user's side of the target stack: its commands and settings, and the log of target
// operations that "set debug target" asks for.

#pragma once

#include "zox/target/target.h"

void register_target_commands();
/// Replaces members of `current_target` by wrappers that log each call; part of flattening.
void install_target_log_wrappers();
/// The register line of the log.
void debug_print_register(const char *label, regcache *regs, int regno);
