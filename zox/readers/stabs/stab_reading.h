// Reading stabs from the ".stab" and ".stabstr" sections of an ELF file: a quick scan at load
// that makes a partial symbol table for each unit, and the full reading of a unit on demand.

#pragma once

#include "zox/base/defs.h"

struct quv_section;

/// Scans the stab section; called by the ELF reader when the file has ".stab" and ".stabstr".
void elfstab_build_psymtabs(objfile *file, quv_section *stab_section, quv_section *stabstr);
