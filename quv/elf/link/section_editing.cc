// The passes that shrink input sections before the final link: merging, and dropping what
// describes discarded code.

#include "quv/elf/link/eh_frame.h"
#include "quv/elf/link/elf_link.h"

namespace {

bool is_regular_elf_input(const quv *input) {
  return elf_has_tdata(input) && !elf_is_shared_object(input);
}

quv_section *if_linked(quv_section *section) {
  const bool is_linked =
      section != nullptr && section->size != 0 && !quv_is_abs_section(section->output_section);
  return is_linked ? section : nullptr;
}

constexpr std::string_view frames_name = ".eh_frame", stab_name = ".stab";

struct described_sections {
  quv_section *frames = nullptr;
  quv_section *stab = nullptr;
  quv_section *records = nullptr;  ///< Those of the input's back end, for its `discard_info`.
};

/// The name of the section that the input's back end drops records of; empty if none.
std::string_view records_name_of(const quv *input) {
  const elf_backend_data &backend = elf_backend(input);
  return backend.discard_info != nullptr ? backend.discard_info_section : std::string_view();
}

/// The first of each name, as `quv_get_section_by_name` finds them. Without an index of names one
/// walk finds them all, and most names differ from those sought in their second character.
described_sections find_described_sections(const quv *input, std::string_view records_name) {
  if (input->section_htab) {
    return {quv_get_section_by_name(input, frames_name), quv_get_section_by_name(input, stab_name),
            records_name.empty() ? nullptr : quv_get_section_by_name(input, records_name)};
  }
  described_sections found;
  const bool seeks_records = !records_name.empty();
  for (quv_section *section : quv_sections(input)) {
    const char *name = section->name;
    if (seeks_records && found.records == nullptr && name[0] == records_name[0] &&
        name == records_name) {
      found.records = section;
      continue;
    }
    if (name[0] != '.') continue;
    if (name[1] == frames_name[1] && found.frames == nullptr && name == frames_name) {
      found.frames = section;
    } else if (name[1] == stab_name[1] && found.stab == nullptr && name == stab_name) {
      found.stab = section;
    }
  }
  return found;
}

/// The described sections of each input in turn: from the caller's lists where those name the
/// inputs in the link's order, otherwise by looking through the input's sections.
class described_finder {
public:
  described_finder(const elf_described_sections *known, const quv_link_info &info)
      : lists_(known != nullptr ? *known : elf_described_sections{}),
        records_name_(known != nullptr ? known->records_name : std::string_view()),
        listed_(known != nullptr && follows_inputs(*known, info)) {}

  /// For each input, in turn, whether or not its sections are wanted.
  described_sections of(const quv *input, bool wanted) {
    if (!listed_) {
      return wanted ? find_described_sections(input, records_name_of(input)) : described_sections{};
    }
    described_sections listed{lists_.frames.take(input), lists_.stabs.take(input),
                              lists_.records.take(input)};
    if (!wanted) return listed;
    const std::string_view records_name = records_name_of(input);
    // A table of the input's names answers for the first of each as a list cannot.
    if (input->section_htab) return find_described_sections(input, records_name);
    if (records_name != records_name_) {
      listed.records =
          records_name.empty() ? nullptr : quv_get_section_by_name(input, records_name);
    }
    return listed;
  }

private:
  struct lists {
    explicit lists(const elf_described_sections &known)
        : frames(known.frames), stabs(known.stabs), records(known.records) {}
    elf_first_in_each_input frames, stabs, records;
  };

  static bool follows_inputs(const elf_described_sections &known, const quv_link_info &info) {
    if (known.frames.empty() && known.stabs.empty() && known.records.empty()) return true;
    lists walk(known);
    for (quv *input : quv_link_inputs(info)) {
      walk.frames.take(input);
      walk.stabs.take(input);
      walk.records.take(input);
    }
    return walk.frames.is_done() && walk.stabs.is_done() && walk.records.is_done();
  }

  lists lists_;
  std::string_view records_name_;  ///< The name of the sections in `lists_.records`.
  bool listed_;
};

/// Answers whether any size changed; nothing when the input's symbols cannot be read. The cookie
/// is opened afresh on the input, and its buffers serve one input after another.
std::optional<bool> discard_input_info(quv *input, quv_link_info &info,
                                       const described_sections &described,
                                       elf_reloc_cookie &cookie) {
  quv_section *frames = info.relocatable ? nullptr : if_linked(described.frames);
  quv_section *stab = if_linked(described.stab);
  if (stab != nullptr && stab->sec_info_type != SEC_INFO_STABS) stab = nullptr;
  const auto backend_discard = elf_backend(input).discard_info;
  if (frames == nullptr && stab == nullptr && backend_discard == nullptr) return false;

  if (!cookie.open(info, input)) return std::nullopt;
  bool changed = false;
  if (stab != nullptr && stab->reloc_count > 0 && cookie.select(stab)) {
    changed |= _quv_discard_section_stabs(
        input, stab, static_cast<stabs_section_record *>(elf_rare_data(stab).sec_info),
        [&](quv_vma offset) { return quv_elf_reloc_symbol_deleted_p(offset, cookie); });
  }
  if (frames != nullptr && cookie.select(frames)) {
    _quv_elf_parse_eh_frame(input, info, frames, cookie);
    changed |= _quv_elf_discard_section_eh_frame(input, info, frames, cookie);
  }
  if (backend_discard != nullptr)
    changed |= backend_discard(input, described.records, cookie, info);
  return changed;
}

}  // namespace

std::string_view elf_discard_info_section(const quv *output) {
  return quv_is_elf(output) ? records_name_of(output) : std::string_view();
}

bool quv_elf_discard_info(quv *output, quv_link_info &info, const elf_described_sections *known) {
  if (info.traditional_format || !is_elf_hash_table(info)) return false;
  bool changed = false;
  _quv_elf_begin_eh_frame_parsing(info);
  described_finder finder(known, info);
  elf_reloc_cookie cookie;
  for (quv *input : quv_link_inputs(info)) {
    const bool regular = is_regular_elf_input(input);
    const described_sections described = finder.of(input, regular);
    if (!regular) continue;
    const std::optional<bool> input_changed = discard_input_info(input, info, described, cookie);
    if (!input_changed) return false;
    changed |= *input_changed;
  }
  _quv_elf_end_eh_frame_parsing(info);
  if (info.eh_frame_hdr && !info.relocatable) {
    changed |= _quv_elf_discard_section_eh_frame_hdr(output, info);
  }
  return changed;
}

unsigned _quv_elf_default_action_discarded(const quv_section *section) {
  if (section->flags & SEC_DEBUGGING) return ACTION_PRETEND;
  const std::string_view name = section->name;
  if (name == ".eh_frame" || name == ".yrc_except_table" || name == ".gcc_except_table") return 0;
  return ACTION_COMPLAIN | ACTION_PRETEND;
}

bool _quv_elf_merge_sections(quv *, quv_link_info &info) {
  if (!is_elf_hash_table(info)) return false;
  sec_merge_state &state = elf_hash_table(info).merge_state;
  for (quv *input : quv_link_inputs(info)) {
    if (!is_regular_elf_input(input)) continue;
    if (!(elf_tdata(input)->section_header_flags & SHF_MERGE)) continue;
    for (quv_section *section : quv_sections(input)) {
      if (!(section->flags & SEC_MERGE) || quv_is_abs_section(section->output_section)) continue;
      sec_merge_input *record = nullptr;
      if (!_quv_add_merge_section(state, section, record)) return false;
      if (record == nullptr) continue;
      elf_rare_data_to_write(section).sec_info = record;
      section->sec_info_type = SEC_INFO_MERGE;
    }
  }
  _quv_merge_sections(state, [](quv_section *section) {
    if (elf_section_rare_data *rare = elf_data(section)->rare) rare->sec_info = nullptr;
    section->sec_info_type = SEC_INFO_NONE;
  });
  return true;
}

void _quv_elf_link_just_syms(quv_section *section, quv_link_info &info) {
  if (is_elf_hash_table(info)) section->sec_info_type = SEC_INFO_JUST_SYMS;
  _quv_generic_link_just_syms(section, info);
}
