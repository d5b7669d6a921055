// Call-frame rules for the code that takes a frame down.
//
// The compiler writes rules for a function's prologue only: where the frame's address (the
// caller's $sp) is found, and where each saved register lies.  Its epilogue moves $sp back to the
// frame (`move $sp,$fp`), reloads the saved registers and frees the frame, and a reader that keeps
// the body's rules there is wrong from the reload of the register it finds the frame by on: past
// `lw $fp`, $fp holds the caller's frame pointer and the frame seems to lie in the caller's, which
// loses the callers.  So each epilogue gets the rules of what its code does, in its order: the
// frame is found by $sp from `move $sp,$fp` on, a register is its own again once it is reloaded
// from its save slot, and the frame has no size once $sp is moved past it.  The body's rules are
// remembered before and restored after the return and its delay slot, for the code that follows
// (reached by branches from the body).
//
// An epilogue is the straight code before a `jr $ra` (up to a label that code may branch to, a
// branch or call, or a rule of the compiler's own).  One that writes the register the frame is
// found by otherwise (a reload of $fp while the frame is still found by it, a move of $sp other
// than the one that frees the frame), is left as it is; so is a function with rules other than
// those of a prologue.

#pragma once

#include <string>
#include <string_view>

/// The text with the rules of each epilogue written after the instructions they follow.
std::string with_epilogue_frame_rules(std::string_view text);
