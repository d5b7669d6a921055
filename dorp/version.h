// How the assembler names the package that it and its object-file library belong to.

#pragma once

#include "pallum/config.h"

inline constexpr char package_version[] = "(" KALDRUNEX_NAME ") " KALDRUNEX_VERSION;
