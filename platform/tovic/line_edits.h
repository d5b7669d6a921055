// Writing the compiler's text again with some of its lines replaced and labels put in.
//
// A rewrite reads the text as lines, notes what it changes by line number, and writes the whole
// text once at the end, so that the numbers it noted stay valid however much it changes.

#pragma once

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>

/// Runs of lines replaced, by their first line: how many lines the run covers, and its text.
using line_edits = std::map<size_t, std::pair<size_t, std::string>>;

/// Labels put before lines, by the line they come before.
using line_labels = std::map<size_t, std::string>;

/// The lines again, each ended by a newline, with each label before its line and each run of
/// replaced lines given by its text.
std::string with_edits(std::span<const std::string_view> lines, const line_labels &labels,
                       const line_edits &edits);
