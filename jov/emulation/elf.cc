#include "jov/emulation/elf.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "jov/inputs/input_files.h"
#include "jov/inputs/search_path.h"
#include "jov/layout/sizing.h"
#include "jov/layout/wildcard.h"
#include "jov/messages.h"
#include "jov/script/program_headers.h"
#include "jov/script/versions.h"
#include "pallum/files.h"
#include "pallum/text.h"
#include "quv/elf/link/elf_link.h"
#include "quv/elf/segments.h"

namespace {

struct builtin_script {
  std::string_view suffix;
  const char *text;
};
constexpr builtin_script builtin_scripts[] = {
#include "jov/emulation/builtin_scripts.inc"
};

std::string script_suffix() {
  if (link_info.relocatable) return config.build_constructors ? ".xu" : ".xr";
  if (!config.text_read_only) return ".xbn";
  if (!config.page_aligned_data) return ".xn";
  const bool binds_now = link_info.relro && (link_info.dt_flags & DF_BIND_NOW) != 0;
  return concat(link_info.pie      ? ".xd"
                : link_info.shared ? ".xs"
                                   : ".x",
                !link_info.combreloc ? ""
                : binds_now          ? "w"
                                     : "c");
}

bool has_exception_frames(const quv *file) {
  constexpr quv_size_type size_without_frames = 8;
  const quv_section *frames = quv_get_section_by_name(file, ".eh_frame");
  return elf_has_tdata(file) && frames != nullptr && frames->size > size_without_frames &&
         !quv_is_abs_section(frames->output_section);
}

void make_eh_frame_hdr_section() {
  for (quv *file : quv_link_inputs(link_info)) {
    if (!has_exception_frames(file)) continue;
    quv_section *section = quv_make_section_with_flags(
        file, ".eh_frame_hdr", elf_backend(file).dynamic_sec_flags | SEC_READONLY);
    if (section == nullptr)
      return einfo(
          _("%P: warning: Cannot create .eh_frame_hdr section, --eh-frame-hdr ignored.\n"));
    section->alignment_power = 2;
    elf_hash_table(link_info).eh_frame_state.hdr_sec = section;
    return;
  }
}

/// A symbol that the script will define may have to be dynamic, though it has no value yet.
void record_assignment(lang_statement &statement) {
  const auto *assignment = statement.get_if<lang_assignment_statement>();
  if (assignment == nullptr || !assignment->exp->assigns() || assignment->exp->assigns_dot())
    return;
  const exp_tree &tree = *assignment->exp;
  if (!quv_elf_record_link_assignment(link_info.output_quv, link_info, tree.text.c_str(),
                                      tree.node_class != exp_class::assignment, tree.hidden)) {
    fatal_error(_("%P%F: failed to record assignment to %s: %E\n"), tree.text);
  }
}

void collect_dependency_audits() {
  for (const quv *file : quv_link_inputs(link_info)) {
    if (!elf_has_tdata(file) || elf_tdata(file)->dt_audit == nullptr) continue;
    for (const std::string_view library :
         split(elf_tdata(file)->dt_audit, config.rpath_separator)) {
      if (!library.empty()) add_to_separated_string(elf_options.depaudit, library);
    }
  }
}

const char *text_or_null(const std::optional<std::string> &text) {
  return text ? text->c_str() : nullptr;
}

void size_dynamic_sections(const elf_described_sections *described) {
  collect_dependency_audits();
  const elf_dynamic_settings settings{.soname = command_line.soname,
                                      .rpath = command_line.rpath ? command_line.rpath->c_str()
                                                                  : std::getenv("JOV_RUN_PATH"),
                                      .filter = command_line.filter_shlib,
                                      .audit = text_or_null(elf_options.audit),
                                      .dependency_audit = text_or_null(elf_options.depaudit),
                                      .auxiliary_filters = command_line.auxiliary_filters,
                                      .versions = lang_elf_version_info,
                                      .described = described};
  quv_section *interpreter = nullptr;
  if (!quv_elf_size_dynamic_sections(link_info.output_quv, link_info, settings, interpreter)) {
    fatal_error(_("%P%F: failed to set dynamic section sizes: %E\n"));
  }
  if (interpreter != nullptr && command_line.interpreter != nullptr) {
    const mutable_byte_span path = interpreter->owner->memory.copy_array(
        bytes_of(std::string(command_line.interpreter) + '\0'));
    interpreter->contents = path.data();
    interpreter->size = path.size();
  }
}

constexpr std::string_view file_warning_name = ".gnu.warning";

/// Such a section is a warning about linking its file at all, and does not reach the output.
void give_file_warning(const lang_input_statement &input, quv_section *section) {
  const std::optional<byte_vector> contents = quv_malloc_and_get_section(input.handle, section);
  if (!contents)
    fatal_error(_("%F%B: Can't read contents of section .gnu.warning: %E\n"), input.handle);
  link_info.callbacks->warning(link_info, std::string(text_of(*contents)).c_str(), nullptr,
                               input.handle, nullptr, 0);

  quv_section *output = section->output_section;
  if (output != nullptr && output->rawsize >= section->size) output->rawsize -= section->size;
  section->size = 0;
  section->flags |= SEC_EXCLUDE | SEC_KEEP;
}

/// In the order of the inputs. Few inputs have such a section, and the index finds them without
/// looking through every input's sections.
void give_file_warnings(const wild_section_index &index) {
  if (const auto warnings = index.first_sections_named(file_warning_name)) {
    for (quv_section *section : *warnings)
      give_file_warning(*statement_of(section->owner), section);
    return;
  }
  for (const lang_input_statement *input : file_chain) {
    if (input->just_syms_flag) continue;
    if (quv_section *section = quv_get_section_by_name(input->handle, file_warning_name))
      give_file_warning(*input, section);
  }
}

/// Every input section, of the inputs linked for more than their symbols; none when one is not.
std::optional<size_t> input_section_count() {
  const input_section_census census = take_input_section_census();
  if (census.any_for_symbols_only) return std::nullopt;
  return census.sections;
}

/// The sections that describe others, as the index finds them before allocation. The index leaves
/// out the files linked for their symbols alone, and inputs may gain sections after it is made: the
/// lists are given only while the count of the inputs' sections is the index's.
class described_inputs {
public:
  void note(const wild_section_index &index) {
    auto frames = index.first_sections_named(".eh_frame");
    auto stabs = index.first_sections_named(".stab");
    const std::string_view records_name = elf_discard_info_section(link_info.output_quv);
    auto records = records_name.empty() ? std::optional<std::vector<quv_section *>>(std::in_place)
                                        : index.first_sections_named(records_name);
    auto stack_notes = index.first_sections_named(".note.GNU-stack");
    if (!frames || !stabs || !records || !stack_notes) return;
    stack_notes_ = std::move(*stack_notes);
    frames_ = std::move(*frames);
    stabs_ = std::move(*stabs);
    records_name_ = records_name;
    records_ = std::move(*records);
    sections_ = index.section_count();
  }

  /// Null when the lists are not known to cover every input as it is now.
  const elf_described_sections *lists() {
    if (!sections_ || input_section_count() != sections_) return nullptr;
    lists_ = {frames_, stabs_, records_name_, records_, stack_notes_};
    return &lists_;
  }

private:
  std::optional<size_t> sections_;
  std::vector<quv_section *> frames_, stabs_, records_, stack_notes_;
  std::string_view records_name_;
  elf_described_sections lists_;
};

described_inputs described_by_index;

/// Answers whether the program headers now need other room than the layout left for them.
bool map_segments(bool may_shrink) {
  elf_obj_tdata &output = *elf_tdata(link_info.output_quv);
  const quv_size_type old_size = output.program_header_size;
  if (lang_phdr_list.empty()) output.output().segment_map.clear();
  if (!_quv_elf_map_sections_to_segments(link_info.output_quv, &link_info)) {
    fatal_error(_("%F%P: map sections to segments failed: %E\n"));
  }
  if (!may_shrink) output.program_header_size = std::max(output.program_header_size, old_size);
  return output.program_header_size != old_size;
}

}  // namespace

emulation_script elf_get_script() {
  const std::string suffix = script_suffix();
  if (jov_emulation != &jov_emulations.front())
    return {true, concat("jovscripts/", jov_emulation->emulation_name, suffix)};
  return {false, std::ranges::find(builtin_scripts, suffix, &builtin_script::suffix)->text};
}

bool elf_open_dynamic_archive(const std::string &suffix, const search_directory &directory,
                              lang_input_statement &input) {
  if (!input.is_archive ||
      !jovfile_try_open_quv(concat(directory.name, "/lib", input.filename, suffix, ".so"), input)) {
    return false;
  }
  // A library that was searched for now will be searched for when the program runs.
  if (quv_check_format(input.handle, quv_object) && (input.handle->flags & DYNAMIC) != 0) {
    quv_elf_set_dt_needed_name(input.handle, lbasename(input.handle->filename));
  }
  return true;
}

bool elf_recognized_file(lang_input_statement &input) {
  if ((input.handle->flags & DYNAMIC) == 0) return false;
  if (input.just_syms_flag)
    fatal_error(_("%P%F: --just-symbols may not be used on DSO: %B\n"), input.handle);
  quv_elf_set_dyn_lib_class(input.handle,
                            (input.add_DT_NEEDED_for_regular ? lib_as_needed : lib_normal) |
                                (input.add_DT_NEEDED_for_dynamic ? lib_normal : lib_no_add_needed));
  return false;
}

void elf_after_open() {
  if (!is_elf_hash_table(link_info)) return;
  if (link_info.build_id_style != nullptr) make_build_id_section();
  if (link_info.relocatable) return;
  if (link_info.eh_frame_hdr && !link_info.traditional_format) make_eh_frame_hdr_section();
  if (link_info.executable) load_needed_libraries();
}

void elf_before_allocation(const wild_section_index &index) {
  const bool is_elf_link = is_elf_hash_table(link_info);
  if (is_elf_link) {
    _quv_elf_tls_setup(link_info.output_quv, link_info);
    lang_for_each_script_statement(statement_list, record_assignment);
    described_by_index.note(index);
    size_dynamic_sections(described_by_index.lists());
  }
  give_file_warnings(index);
  before_allocation_default(index);
  if (is_elf_link && !quv_elf_size_dynsym_hash_dynstr(link_info.output_quv, link_info)) {
    fatal_error(_("%P%F: failed to set dynamic section sizes: %E\n"));
  }
}

/// The program headers lie before the first section, and how many there are depends on where the
/// sections lie. After a few rounds they may only grow, which ends any oscillation.
void elf_after_allocation() {
  constexpr int max_rounds = 10, rounds_that_may_shrink = 4;
  bool need_layout =
      is_elf_hash_table(link_info) &&
      quv_elf_discard_info(link_info.output_quv, link_info, described_by_index.lists());
  for (int round = 0; round < max_rounds; ++round) {
    lang_relax_sections(need_layout);
    need_layout = quv_is_elf(link_info.output_quv) && !link_info.relocatable &&
                  map_segments(round < rounds_that_may_shrink);
    if (!need_layout) return;
  }
  fatal_error(_("%P%F: looping in map_segments"));
}
