// Following the parent or the child of a fork.

#pragma once

/// 1 when the program may be resumed, 0 when not.
int follow_fork();
/// Binds the followed child's step-resume breakpoint to it and re-sets every breakpoint.
void follow_inferior_reset_breakpoints();
