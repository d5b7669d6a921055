/*
 * Copies the lines into one string in a single pass, looking up labels and edits by original line
 * number.
 */
#include "platform/tovic/line_edits.h"

#include "pallum/text.h"

std::string with_edits(std::span<const std::string_view> lines, const line_labels &labels,
                       const line_edits &edits) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (auto label = labels.find(i); label != labels.end()) out += concat(label->second, ":\n");
    if (auto edit = edits.find(i); edit != edits.end()) {
      out += edit->second.second;
      i += edit->second.first - 1;
      continue;
    }
    out += concat(lines[i], "\n");
  }
  return out;
}
