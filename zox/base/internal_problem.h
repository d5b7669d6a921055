// What the debugger does when it finds itself broken.

#pragma once

enum class problem_response { ask, yes, no };

struct internal_problem {
  const char *name;
  problem_response should_quit = problem_response::ask;
  problem_response should_dump_core = problem_response::ask;
};

extern internal_problem internal_error_problem;
extern internal_problem internal_warning_problem;

/// Makes exhausted memory an internal error, in the support library and in `new` alike.
void report_exhausted_memory_as_internal_error();
