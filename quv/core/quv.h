// Everything a program needs to open files and use their sections, symbols and relocations.
#pragma once

#include "quv/core/arch.h"
#include "quv/core/byte_access.h"
#include "quv/core/error.h"
#include "quv/core/handle.h"
#include "quv/core/io.h"
#include "quv/core/queries.h"
#include "quv/core/reloc.h"
#include "quv/core/section.h"
#include "quv/core/symbol.h"
#include "quv/core/target.h"
