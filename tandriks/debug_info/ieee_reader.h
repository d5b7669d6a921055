// Reading the debugging records of an IEEE-695 object module into the debugging-information
// model.

#pragma once

#include "pallum/bytes.h"
#include "quv/core/types.h"
#include "tandriks/debug_info/model.h"

/// The records of `file`'s ".debug" section. False after a message, the model holding what was
/// read before; the bytes must live as long as the model, which keeps names that point into them.
bool parse_ieee(debug_handle &model, quv *file, byte_span records);
