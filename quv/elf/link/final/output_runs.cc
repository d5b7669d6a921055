// The runs of input sections' bytes on their way to the output.

#include <algorithm>
#include <cstdint>

#include "quv/core/handle.h"
#include "quv/core/io.h"
#include "quv/elf/link/final/final_link.h"

namespace {

/// Where the bytes of a run of a section may end: at the section's end, or where they would pass
/// the limit on the size of files.
quv_size_type run_bound(const quv_section *section) {
  const ufile_ptr start = static_cast<ufile_ptr>(section->filepos);
  const ufile_ptr limit = quv_file_size_limit();
  if (start >= limit) return 0;
  return std::min<ufile_ptr>(section->size, limit - start);
}

}  // namespace

std::optional<mutable_byte_span> elf_output_runs::room_slowly(quv_section *section, file_ptr offset,
                                                              size_t size) {
  pending_ = nullptr;
  if (size >= least_input_written_alone) return std::nullopt;
  const quv_size_type bound = run_bound(section);
  if (!range_fits(offset, size, bound)) return std::nullopt;
  const auto same = std::ranges::find(runs_, section, &run::section);
  // A section held in memory takes each write as it comes, and its back end may watch for some.
  // Runs are kept far from any size that a back end could refuse.
  constexpr quv_size_type largest_gathered = INT32_MAX;
  if (section->contents != nullptr || section->size > largest_gathered ||
      (section->flags & SEC_HAS_CONTENTS) == 0 || !quv_write_p(output_) ||
      !output_->output_has_begun) {
    return std::nullopt;
  }
  // A run of the section that this does not continue is done with; otherwise one that is empty,
  // or the next in turn.
  run *chosen = same != runs_.end() ? &*same : nullptr;
  if (chosen == nullptr) {
    const auto empty = std::ranges::find(runs_, nullptr, &run::section);
    if (empty != runs_.end()) {
      chosen = &*empty;
    } else {
      chosen = &runs_[next_victim_];
      next_victim_ = (next_victim_ + 1) % runs_.size();
    }
  }
  if (!send(*chosen)) {
    failed_ = true;
    return std::nullopt;
  }
  chosen->section = section;
  chosen->start = offset;
  chosen->bound = bound;
  if (!chosen->bytes) chosen->bytes = std::make_unique_for_overwrite<quv_byte[]>(run_capacity);
  return give(*chosen, size);
}

bool elf_output_runs::send(run &run) {
  pending_ = nullptr;
  const bool sent =
      run.size == 0 || quv_set_section_contents(output_, run.section,
                                                byte_span(run.bytes.get(), run.size), run.start);
  run.section = nullptr;
  run.size = 0;
  return sent;
}

bool elf_output_runs::send() {
  bool sent = true;
  for (run &run : runs_) sent = send(run) && sent;
  return sent;
}
