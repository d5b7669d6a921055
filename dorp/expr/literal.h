// Operands that begin with a digit: integers, floating-point literals and numeric labels.

#pragma once

#include "dorp/expr/expression.h"

/// The most recent floating-point literal in an expression.
inline flonum generic_floating_point_number;

as_expression parse_numeric_operand();
