// Turning a tracepoint's action list into what a tracing agent is told to record: a register
// mask ("R"), memory ranges absolute or relative to a register ("M"), and agent programs ("X"),
// packed into strings of at most 184 characters so that each fits one request.
//
// The expressions of the "default-collect" setting are collected first at every tracepoint.

#pragma once

#include <string>
#include <vector>

#include "zox/base/defs.h"

struct encoded_actions {
  std::vector<std::string> tracepoint;  ///< What to record when the tracepoint is hit.
  std::vector<std::string> stepping;    ///< What to record at each while-stepping step.
};

encoded_actions encode_actions(breakpoint *t);

/// The setting "default-collect".
extern std::string default_collect;

void initialize_action_encoding();
