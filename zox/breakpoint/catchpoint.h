// Catchpoints: breakpoints that stop on events rather than at addresses.
//
// Fork, vfork, exec and system-call catchpoints have one location that is never planted; they act
// only through their operation tables, which ask the target to report the event. Exception
// catchpoints are ordinary breakpoints on the run time's throw and catch functions whose tables
// supply only their printing.

#pragma once

#include <optional>
#include <string>

#include "zox/base/defs.h"

struct breakpoint_ops;

bool ep_is_catchpoint(const breakpoint *b);
breakpoint *create_catchpoint_without_mention(zoxarch *arch, bool temporary,
                                              std::optional<std::string> cond_string,
                                              const breakpoint_ops *ops);
breakpoint *create_catchpoint(zoxarch *arch, bool temporary, std::optional<std::string> cond_string,
                              const breakpoint_ops *ops);

extern const breakpoint_ops catch_fork_breakpoint_ops;
extern const breakpoint_ops catch_vfork_breakpoint_ops;
extern const breakpoint_ops catch_exec_breakpoint_ops;
extern const breakpoint_ops kro_v3_exception_catchpoint_ops;

/// The "catch" and "tcatch" command trees.
void initialize_catchpoints();
