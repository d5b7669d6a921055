// Everything for reading and writing ELF files; linking them is in quv/elf/link.
#pragma once

#include "quv/core/quv.h"
#include "quv/elf/output.h"
#include "quv/elf/sections.h"
#include "quv/elf/segments.h"
#include "quv/elf/strtab.h"
#include "quv/elf/symbols.h"
#include "quv/elf/versions.h"
