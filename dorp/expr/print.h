// Dumps of the assembler's records, for whoever is debugging the assembler itself.

#pragma once

#include <cstdio>

struct as_expression;
struct as_symbol;
struct fix;

void print_symbol_value(as_symbol *symbol, std::FILE *stream = stderr);
void print_expr(const as_expression &value, std::FILE *stream = stderr);
void print_fixup(const fix &fixup, std::FILE *stream = stderr);
