// The walk that describes a finished model to a writer, in one fixed order.
//
// The walk decides every question of order, repetition and naming; a writer only turns each call
// into output. Types reach the writer bottom-up through a stack that the writer keeps: calls that
// describe a type push one entry, calls that build on types pop their parts first. Every call
// answers false to end the walk.

#pragma once

#include "tandriks/debug_info/model.h"

class debug_write_fns {
public:
  virtual ~debug_write_fns() = default;

#define DEBUG_WRITE_OPERATION(name, parameters) virtual bool name parameters = 0;
#include "tandriks/debug_info/write_operations.def"
#undef DEBUG_WRITE_OPERATION
};

/// Describes the whole model to `writer`; false as soon as a call answers false, or when the
/// model cannot be written.
bool debug_write(debug_handle &info, debug_write_fns &writer);
