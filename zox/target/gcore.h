// Core files written from the program's current state, by "gcore" and by "record save".

#pragma once

#include <string>

#include "pallum/function_ref.h"
#include "zox/base/defs.h"

struct quv;

/// A memory region: start, size, and read, write and execute permissions; a non-zero answer stops
/// the enumeration.
using memory_region_callback =
    function_ref<int(CORE_ADDR start, unsigned long size, int read, int write, int execute)>;

/// An output handle for a core file of the target's architecture.
quv *create_gcore_quv(const std::string &file_name);
/// Puts the target's notes and every memory region into the handle.
void write_gcore_file(quv *output);
/// The exec layer's regions: the object files' sections, the stack and the heap.
int objfile_find_memory_regions(memory_region_callback callback);
/// Closes the handle, which writes the file; a failed write is an error.
void close_gcore_quv(quv *output, const std::string &file_name);
