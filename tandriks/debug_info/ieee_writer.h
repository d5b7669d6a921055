// Writing the debugging-information model as IEEE-695 debugging records, into a section
// ".debug" of an object file being written: the records that `parse_ieee` reads.
//
// Types get indexes from 256 upwards as they are first written; what the walk describes again is
// found in tables by name, by class id or by the type it modifies, so each is written once. A
// type that belongs to one unit is written in that unit's block, one that may be shared in the
// global block, which goes before every unit.

#pragma once

#include "quv/core/types.h"
#include "tandriks/debug_info/model.h"

/// False after a message on standard error; without any records no section is made.
bool write_ieee_debugging_info(quv *output, debug_handle &model);
