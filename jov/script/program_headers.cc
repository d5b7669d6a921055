/*
 * Collects the program headers of a PHDRS command and later matches them with output sections.
 * lang_new_phdr evaluates a header's type and appends it to lang_phdr_list, while flags and load
 * address stay expressions until lang_record_phdrs. That function gathers the sections for each
 * header, hands both to the output file, and then reports references that matched no header.
 */
#include "jov/script/program_headers.h"

#include <algorithm>

#include "formats/elf.h"
#include "jov/messages.h"
#include "jov/script/evaluate.h"
#include "jov/script/output_sections.h"

std::vector<lang_phdr> lang_phdr_list;

namespace {

constexpr std::pair<std::string_view, uint32_t> type_names[] = {
    {"PT_NULL", PT_NULL},           {"PT_LOAD", PT_LOAD}, {"PT_DYNAMIC", PT_DYNAMIC},
    {"PT_INTERP", PT_INTERP},       {"PT_NOTE", PT_NOTE}, {"PT_SHLIB", PT_SHLIB},
    {"PT_PHDR", PT_PHDR},           {"PT_TLS", PT_TLS},   {"PT_GNU_EH_FRAME", PT_GNU_EH_FRAME},
    {"PT_GNU_STACK", PT_GNU_STACK},
};

bool holds_headers(const lang_phdr &header) { return header.filehdr || header.phdrs; }

// Gives the references of `os` itself or of the nearest later statement that has some. Reaching
// the end of the list is fatal, so the result is not null.
phdr_references *first_references_from(const lang_output_section_statement *os) {
  while (os != nullptr && os->phdrs == nullptr) os = os->next_os;
  if (os == nullptr) fatal_error(_("%F%P: no sections assigned to phdrs\n"));
  return os->phdrs;
}

// Sections that are NOLOAD, lack SEC_ALLOC or have no output section do not take over another's
// headers.
bool inherits_headers(const lang_output_section_statement &os) {
  return os.sectype != section_type::noload && os.out_section != nullptr &&
         (os.out_section->flags & SEC_ALLOC) != 0;
}

/// A section that names no header goes with the last one that did, which `current` remembers.
std::vector<quv_section *> sections_of(const lang_phdr &header, phdr_references *&current) {
  std::vector<quv_section *> sections;
  for (const lang_output_section_statement &os : output_section_statements) {
    if (!os.enabled()) continue;
    // PT_INTERP takes only sections that have references of their own, so a section that inherits
    // does not end up in it.
    if (os.phdrs == nullptr && (!inherits_headers(os) || header.type == PT_INTERP)) continue;
    // While no references have been seen yet, a section borrows those of the first statement after
    // it that has some.
    if (os.phdrs != nullptr || current == nullptr) current = first_references_from(&os);
    // Tested only after `current` is updated, so a statement without an output section still
    // passes its references on to those that follow.
    if (os.out_section == nullptr) continue;
    for (phdr_reference &reference : *current) {
      if (reference.name != header.name) continue;
      sections.push_back(os.out_section);
      reference.used = true;
    }
  }
  return sections;
}

// Relies on the `used` marks, so it must run after sections_of has seen each header. "NONE" is
// accepted without a header of that name.
void report_unknown_headers() {
  for (const lang_output_section_statement &os : output_section_statements) {
    if (!os.enabled() || os.out_section == nullptr || os.phdrs == nullptr) continue;
    for (const phdr_reference &reference : *os.phdrs) {
      if (reference.used || reference.name == "NONE") continue;
      einfo(_("%X%P: section `%s' assigned to non-existent phdr `%s'\n"), os.name, reference.name);
    }
  }
}

}  // namespace

exp_tree *resolve_phdr_type(exp_tree *type) {
  if (type->op != exp_op::symbol) return type;
  for (const auto &[name, value] : type_names) {
    if (name == type->text) return exp_intop(value);
  }
  einfo(_("%X%P:%S: unknown phdr type `%s' (try integer literal)\n"), type->text);
  // The error is already reported; a valid number lets the caller go on.
  return exp_intop(PT_NULL);
}

// Each word has one accepted form: FILEHDR and PHDRS without a value, FLAGS with one. FLAGS alone
// is an error and leaves the header unchanged.
void add_phdr_qualifier(lang_phdr &header, std::string_view word, exp_tree *value) {
  if (word == "FILEHDR" && value == nullptr) {
    header.filehdr = true;
  } else if (word == "PHDRS" && value == nullptr) {
    header.phdrs = true;
  } else if (word == "FLAGS" && value != nullptr) {
    header.flags = value;
  } else {
    einfo(_("%X%P:%S: PHDRS syntax error at `%s'\n"), word);
  }
}

void lang_new_phdr(std::string_view name, exp_tree *type, lang_phdr header) {
  header.name = name;
  header.type = exp_get_value_int(type, PT_NULL, "program header type");
  const auto loads_without_headers = [](const lang_phdr &h) {
    return h.type == PT_LOAD && !holds_headers(h);
  };
  // The list does not hold the new header yet, so only earlier ones count: a PT_LOAD with FILEHDR
  // is accepted as the first PT_LOAD, but not after one that has neither FILEHDR nor PHDRS.
  if (header.type == PT_LOAD && holds_headers(header) &&
      std::ranges::any_of(lang_phdr_list, loads_without_headers)) {
    einfo(_("%X%P:%S: PHDRS and FILEHDR are not supported when prior PT_LOAD headers lack them\n"));
  }
  lang_phdr_list.push_back(std::move(header));
}

void lang_record_phdrs() {
  phdr_references *current = nullptr;
  for (const lang_phdr &header : lang_phdr_list) {
    const std::vector<quv_section *> sections = sections_of(header, current);
    const flagword flags = exp_get_vma(header.flags, 0, "phdr flags");
    const quv_vma at = exp_get_vma(header.at, 0, "phdr load address");
    // Flags and address are each passed with whether they were given, which tells an explicit 0
    // from a missing one.
    quv_record_phdr(link_info.output_quv, header.type, header.flags != nullptr, flags,
                    header.at != nullptr, at, header.filehdr, header.phdrs, sections);
  }
  report_unknown_headers();
}
