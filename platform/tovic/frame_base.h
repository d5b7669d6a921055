// Frame bases that are addresses.  The compiler describes a function's frame base as a register
// (DW_OP_reg29), which names where a value lives but is no address; collecting a frame's locals
// at a tracepoint needs an address expression, so each becomes the register plus nothing
// (DW_OP_breg29 0).
//
// The expression grows by a byte, and the compiler's references between entries are numbers, so
// every reference behind a grown entry is moved too.  The offsets of entries come from the
// compiler's own comments; text that does not read as expected is left as it is.

#pragma once

#include <string>
#include <string_view>

std::string with_address_frame_bases(std::string_view text);
