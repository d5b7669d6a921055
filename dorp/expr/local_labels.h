// Numeric labels, which may be defined many times.
//
// "1:" is referred to as "1b" (backwards) or "1f" (forwards); "1$:" as "1$", within the stretch
// between two ordinary labels. Each definition is a symbol of its own, whose name holds the number,
// a control character that no source can write, and a count of the definitions.

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct as_symbol;

void define_fb_label(uint64_t number);
/// The latest definition, or null.
as_symbol *previous_fb_label(uint64_t number);
as_symbol *next_fb_label(uint64_t number);

void define_dollar_label(uint64_t number);
/// The definition in this stretch, which may be yet to come.
as_symbol *dollar_label(uint64_t number);
/// Starts a new stretch.
void dollar_label_clear();

/// Whether the assembler made the name, for a numeric label or a label of its own.
bool is_generated_label_name(std::string_view name);
/// Describes the numeric label that a symbol's name stands for, if it does.
std::optional<std::string> decode_local_label_name(std::string_view name);
