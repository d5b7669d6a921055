/*
 * Turns section directives into moves between sections, and group names into group sections. The
 * operands of .section and .pushsection are read into a request; the section it names is found or
 * created, made current, and then either described from the request or compared with it. A new
 * section settles its type and attributes against the back end's special names, while an existing
 * one keeps what it has and differences draw warnings. The directives move through switch_place,
 * which records the place being left for .previous, and .pushsection also saves both places on a
 * stack. Group names rest on their sections until elf_make_group_sections collects them, so that
 * call has to follow the creation of the last member.
 */
#include "dorp/config/elf_sections.h"

#include <algorithm>
#include <map>

#include "dorp/config/elf_format.h"
#include "dorp/directives/control.h"
#include "dorp/emit/section.h"
#include "dorp/expr/symbol.h"
#include "dorp/input/cursor.h"
#include "dorp/settings.h"
#include "dorp/target.h"
#include "pallum/function_ref.h"
#include "pallum/text.h"
#include "quv/elf/elf.h"

namespace {

struct place {
  // Null until a first move has been recorded; .previous takes that as having nowhere to go.
  quv_section *section = nullptr;
  int subsection = 0;
};

// Both places are saved, so that after .popsection a .previous goes where it would have gone
// before the matching .pushsection.
struct section_stack_entry {
  place current;
  place previous;
};

// Overwritten at each move, .previous included, so two .previous in a row come back to the
// starting place.
place previous_place;
std::vector<section_stack_entry> section_stack;

/// By name and group. Thousands of them may share one name.
std::map<std::pair<std::string, std::string>, quv_section *> grouped_sections;

place current_place() { return {now_seg, now_subseg}; }

/// Leaves the current place, and makes the move.
void switch_place(function_ref<void()> move) {
  mips_emit_delays();
  // The hook copies now_seg and now_subseg, so it has to run before the move replaces them; run
  // later, it would record the new place as the previous one.
  obj_elf_section_change_hook();
  move();
  mips_enable_auto_align();
}

// Changing to a section.

quv_section *find_section(const elf_section_request &request) {
  // A section in a group is identified by name and group together, so the same name in two groups
  // gives two sections.
  if (request.group) {
    const auto found = grouped_sections.find({request.name, *request.group});
    return found == grouped_sections.end() ? nullptr : found->second;
  }
  // Sections that belong to a group are passed over, so a request without a group does not land in
  // a group's section of the same name.
  return quv_get_section_by_name_if(stdoutput, request.name, [](const quv_section *section) {
    return !elf_rare_data(section).group_name;
  });
}

bool is_array_type(uint32_t type) {
  return type == SHT_INIT_ARRAY || type == SHT_FINI_ARRAY || type == SHT_PREINIT_ARRAY;
}

// Without a type in the request the special type applies. With a conflicting one, a new section
// follows the request, but an existing section or a special array type does not. So PROGBITS asked
// for a new section whose special type is NOBITS gives PROGBITS, while asked for one whose special
// type is INIT_ARRAY it leaves INIT_ARRAY.
uint32_t reconcile_type(const elf_section_request &request, const elf_special_section &special,
                        bool is_new) {
  if (request.type == SHT_NULL || request.type == special.type) return special.type;
  if (!is_new || is_array_type(special.type)) {
    as_warn(_("ignoring incorrect section type for %s"), request.name.c_str());
    return special.type;
  }
  // A name that is special as a note may take another type without a warning.
  if (special.type != SHT_NOTE) {
    as_warn(_("setting incorrect section type for %s"), request.name.c_str());
  }
  return request.type;
}

// Attributes within the special ones are completed from them; others mostly replace them. With
// special flags ALLOC and EXECINSTR, a request for ALLOC yields both, because nothing is extra. A
// request for ALLOC and WRITE has WRITE as an extra, draws a warning and yields just ALLOC and
// WRITE.
uint64_t reconcile_attributes(const elf_section_request &request,
                              const elf_special_section &special) {
  const std::string &name = request.name;
  const uint64_t given = request.attributes;
  const uint64_t extra = given & ~special.flags;

  const bool is_loaded_note =
      special.type == SHT_NOTE && (given == SHF_ALLOC || given == SHF_EXECINSTR);
  // For a prefix ".rodata", the name ".rodata.str" has its dot at index 7, right after the prefix,
  // so it may add MERGE and STRINGS without a warning and still gets the special flags.
  const bool is_mergeable_variant = special.match == elf_name_match::dotted_prefix &&
                                    char_at(name, special.prefix.size()) == '.' &&
                                    (extra & ~uint64_t{SHF_MERGE | SHF_STRINGS}) == 0;
  if (extra == 0 || is_loaded_note || is_mergeable_variant) return given | special.flags;

  const bool is_customary =
      (given == SHF_ALLOC && (name == ".interp" || name == ".strtab" || name == ".symtab")) ||
      (given == SHF_EXECINSTR && name == ".note.GNU-stack");
  // In a group the request still wins over the special flags, but silently.
  if (!is_customary && !request.group) {
    as_warn(_("setting incorrect section attributes for %s"), name.c_str());
  }
  return given;
}

// NOBITS with ALLOC and WRITE gives SEC_RELOC and SEC_ALLOC; PROGBITS adds SEC_LOAD, since there
// are contents to load. No attributes at all give a read-only section that is not allocated.
// SHF_GROUP has no flag here, as membership is kept in group_name.
flagword section_flags_for(const elf_section_request &request) {
  const uint64_t attributes = request.attributes;
  flagword flags = SEC_RELOC;
  if (!(attributes & SHF_WRITE)) flags |= SEC_READONLY;
  if (attributes & SHF_ALLOC)
    flags |= request.type == SHT_NOBITS ? SEC_ALLOC : SEC_ALLOC | SEC_LOAD;
  if (attributes & SHF_EXECINSTR) flags |= SEC_CODE;
  if (attributes & SHF_MERGE) flags |= SEC_MERGE;
  if (attributes & SHF_STRINGS) flags |= SEC_STRINGS;
  if (attributes & SHF_TLS) flags |= SEC_THREAD_LOCAL;
  if (request.link_once) flags |= SEC_LINK_ONCE;
  return flags;
}

/// Lets the section's name stand for its start, also where the name has already been used.
void enter_section_symbol(quv_section *section) {
  as_symbol *namesake = symbol_find(section->name);
  if (!namesake) {
    symbol_table_insert(section_symbol(section));
  } else if (!S_IS_DEFINED(namesake) && !symbol_equated_p(namesake)) {
    // A name that is already defined or equated reaches neither branch and keeps its own meaning.
    section_symbol(section);
  }
}

void describe_new_section(quv_section *section, const elf_section_request &request) {
  // The flags are set first because the default type below is derived from them when the request
  // names no type.
  section->flags = section_flags_for(request);
  const uint32_t type =
      request.type != SHT_NULL ? request.type : quv_elf_get_default_section_type(section->flags);
  elf_section_type(section) = type;
  elf_section_flags(section) = request.attributes;
  seg_info(section)->si_bss = type == SHT_NOBITS;
  if (section->flags & SEC_MERGE) section->entsize = request.entry_size;
  if (request.group) {
    // The request is select_section's own copy and ends with it, while collect_groups reads
    // group_name much later.
    elf_rare_data_to_write(section).group_name = quv_strdup(stdoutput, *request.group);
    // Without this entry find_section would miss the section, and the next request for it would
    // create a second one.
    grouped_sections[{request.name, *request.group}] = section;
  }
  enter_section_symbol(section);
}

// Compares a later request with the section and reports differences; the section itself is not
// changed.
void warn_about_changes(const quv_section *section, const elf_section_request &request) {
  constexpr flagword compared = SEC_ALLOC | SEC_LOAD | SEC_READONLY | SEC_CODE | SEC_THREAD_LOCAL |
                                SEC_EXCLUDE | SEC_SORT_ENTRIES | SEC_LINK_ONCE | SEC_MERGE |
                                SEC_STRINGS;
  if (request.type != SHT_NULL && request.type != elf_section_type(section)) {
    as_warn(_("ignoring changed section type for %s"), section->name);
  }
  // Zero attributes count as none given, so a plain return to a section by name stays silent. The
  // type is checked before this, as it can be given without attributes, by "#nobits" for instance.
  if (request.attributes == 0) return;
  const flagword flags = section_flags_for(request);
  // Bits outside the mask may be set on the section although a request cannot express them, so
  // they are left out. A section made with "a" and requested again with "aw" differs in
  // SEC_READONLY and draws the warning.
  if ((flags ^ section->flags) & compared) {
    as_warn(_("ignoring changed section attributes for %s"), section->name);
  }
  if ((flags & SEC_MERGE) && request.entry_size != section->entsize) {
    as_warn(_("ignoring changed section entity size for %s"), section->name);
  }
}

// Takes the request by value because the special name's type and attributes are merged into it.
void select_section(elf_section_request request) {
  quv_section *existing = find_section(request);
  quv_section *section = existing ? existing : subseg_get(request.name, true);
  // Read-only data folded into text makes the data section's contents go to a subsection of text.
  // The checks below still apply to the data section.
  if (section == data_section && flag_readonly_data_in_text) {
    subseg_set(text_section, first_folded_data_subsection);
  } else {
    subseg_set(section, 0);
  }

  if (const auto *special = elf_backend(stdoutput).get_sec_type_attr(stdoutput, section)) {
    request.type = reconcile_type(request, *special, !existing);
    // An existing section is compared with the attributes as they were written, so that zero still
    // means none were given.
    if (!existing) request.attributes = reconcile_attributes(request, *special);
  }
  if (existing) {
    warn_about_changes(section, request);
  } else {
    describe_new_section(section, request);
  }
}

// The operands of .section. A reader that fails has skipped the statement.

std::optional<std::string> read_section_name() {
  // Also reads group names. A bare name ends at a comma, blank or tab: from .text.f,"ax" it takes
  // .text.f and leaves the comma for the caller. Names that contain those characters need quotes.
  skip_blank();
  if (*input_line_pointer == '"') return demand_copy_C_string();

  std::string name;
  while (!is_end_of_line(*input_line_pointer) && !contains(", \t", *input_line_pointer)) {
    name += *input_line_pointer++;
  }
  if (!name.empty()) return name;
  as_bad(_("missing name"));
  ignore_rest_of_line();
  return std::nullopt;
}

uint32_t section_type_named(std::string_view word) {
  constexpr std::pair<std::string_view, uint32_t> types[] = {
      {"progbits", SHT_PROGBITS},
      {"nobits", SHT_NOBITS},
      {"note", SHT_NOTE},
      {"init_array", SHT_INIT_ARRAY},
      {"fini_array", SHT_FINI_ARRAY},
      {"preinit_array", SHT_PREINIT_ARRAY},
  };
  for (const auto &[name, type] : types) {
    if (word == name) return type;
  }
  // Callers treat SHT_NULL as no type given, so an unknown word falls back to the default or
  // special type.
  return SHT_NULL;
}

uint64_t parse_attribute_letters(std::string_view letters) {
  // The longer spellings are what old compilers wrote.
  constexpr std::pair<std::string_view, uint64_t> spellings[] = {
      {"ams", SHF_ALLOC | SHF_MERGE | SHF_STRINGS},
      {"am", SHF_ALLOC | SHF_MERGE},
      {"a", SHF_ALLOC},
      {"w", SHF_WRITE},
      {"x", SHF_EXECINSTR},
      {"M", SHF_MERGE},
      {"S", SHF_STRINGS},
      {"G", SHF_GROUP},
      {"T", SHF_TLS},
  };
  const auto take_attribute = [&]() -> uint64_t {
    // The first spelling that fits wins, so the table must keep longer ones ahead of their
    // prefixes. "amsx" is taken as "ams" and "x"; if "a" came first, the "m" left over would match
    // nothing and be fatal.
    for (const auto &[spelling, attribute] : spellings) {
      if (consume(letters, spelling)) return attribute;
    }
    as_fatal(_("unrecognized .section attribute: want a,w,x,M,S,G,T"));
  };
  uint64_t attributes = 0;
  while (!letters.empty()) attributes |= take_attribute();
  return attributes;
}

bool read_type(elf_section_request &request) {
  char *const start = input_line_pointer;
  if (!accept_comma() || !contains("\"@%", *input_line_pointer)) {
    // The comma is handed back, because it may introduce an entry size or a group. In "aMS",1 the
    // character after the comma is a digit, so there is no type and read_entry_size reads the 1.
    input_line_pointer = start;
    return true;
  }
  const std::optional<std::string> word =
      accept_char('@') || accept_char('%') ? std::string(read_name()) : demand_copy_C_string();
  if (!word) return false;
  request.type = section_type_named(*word);
  if (request.type == SHT_NULL) as_warn(_("unrecognized section type"));
  return true;
}

void read_entry_size(elf_section_request &request) {
  if (!accept_comma()) {
    as_warn(_("entity size for SHF_MERGE not specified"));
  } else if (const int size = get_absolute_expression(); size < 0) {
    as_warn(_("invalid merge entity size"));
  } else {
    request.entry_size = size;
    return;
  }
  // Reached with the size missing or negative: the section is then not mergeable, though
  // SHF_STRINGS stays. A size of zero is accepted above.
  request.attributes &= ~uint64_t{SHF_MERGE};
}

bool read_group(elf_section_request &request) {
  if (!accept_comma()) {
    as_warn(_("group name for SHF_GROUP not specified"));
    request.attributes &= ~uint64_t{SHF_GROUP};
    return true;
  }
  // A name that cannot be read has already cost the rest of the statement, so the caller must stop
  // too.
  if (!(request.group = read_section_name())) return false;

  skip_blank();
  std::string_view rest(input_line_pointer, buffer_limit);
  // The test for ",comdat" comes first so that the word is taken from the input even where the
  // section's name would have sufficed.
  request.link_once = consume(rest, ",comdat") || request.name.starts_with(".gnu.linkonce");
  // The view ends at buffer_limit, so its remaining length gives the new position; taking
  // ",comdat" moves the pointer on by 7.
  input_line_pointer = buffer_limit - rest.size();
  return true;
}

bool read_quoted_attributes(elf_section_request &request) {
  const std::optional<std::string> letters = demand_copy_C_string();
  if (!letters) return false;
  request.attributes = parse_attribute_letters(*letters);
  if (!read_type(request)) return false;
  // The order is fixed: type, entry size, group. In "aMG",@progbits,4,g,comdat the 4 is read
  // because of M, then g because of G.
  if (request.attributes & SHF_MERGE) read_entry_size(request);
  return !(request.attributes & SHF_GROUP) || read_group(request);
}

/// The form "#alloc,#write"; the scrubber keeps a "#" after a comma of these directives.
bool read_attribute_words(elf_section_request &request) {
  do {
    if (!accept_char('#')) {
      as_bad(_("character following name is not '#'"));
      ignore_rest_of_line();
      return false;
    }
    const std::string_view word = read_name();
    const uint64_t attribute = word == "write"       ? SHF_WRITE
                               : word == "alloc"     ? SHF_ALLOC
                               : word == "execinstr" ? SHF_EXECINSTR
                               : word == "tls"       ? SHF_TLS
                                                     : 0;
    request.attributes |= attribute;
    // Type words share this form with attributes, so "#alloc,#write,#nobits" sets two attributes
    // and a type. An unknown word is only warned about, and reading goes on.
    if (const uint32_t type = section_type_named(word)) {
      request.type = type;
    } else if (attribute == 0) {
      as_warn(_("unrecognized section attribute"));
    }
  } while (accept_comma());
  return true;
}

// Groups.

struct section_group {
  const char *name;
  std::vector<quv_section *> members;  ///< in the order of the sections
};

std::vector<section_group> collect_groups() {
  std::vector<section_group> groups;
  string_map<size_t> positions;
  for (quv_section *section : quv_sections(stdoutput)) {
    const char *name = elf_rare_data(section).group_name;
    if (!name) continue;
    // groups.size() is the index the group gets if the name is new; for a known name try_emplace
    // keeps the earlier index. Indices stay right when the vector grows, as pointers would not.
    const auto [entry, is_new] = positions.try_emplace(name, groups.size());
    if (is_new) groups.push_back({name});
    groups[entry->second].members.push_back(section);
  }
  return groups;
}

bool is_comdat(const section_group &group) {
  const size_t count = std::ranges::count_if(
      group.members, [](const quv_section *member) { return member->flags & SEC_LINK_ONCE; });
  // One link-once member among three is enough to make the whole group COMDAT, with a warning;
  // none or all three pass silently.
  if (count != 0 && count != group.members.size()) {
    as_warn(_("assuming all members of group `%s' are COMDAT"), group.name);
  }
  return count != 0;
}

void make_group_section(const section_group &group) {
  const flagword flags = SEC_READONLY | SEC_HAS_CONTENTS | SEC_IN_MEMORY | SEC_GROUP |
                         (is_comdat(group) ? SEC_LINK_ONCE : 0);

  // Without a symbol of the group's name, the section's own symbol must serve as the signature.
  as_symbol *signature = symbol_find(group.name);
  if (signature && !symbol_in_chain(signature)) signature = nullptr;
  quv_section *section =
      quv_make_section_anyway_with_flags(stdoutput, signature ? ".group" : group.name, flags);
  if (!section) as_fatal(_("can't create group: %s"), quv_errmsg(quv_get_error()));

  section->output_section = section;
  section->alignment_power = quv_log2(GRP_ENTRY_SIZE);
  // ELF puts a flag word ahead of the member indices, so three members need four entries.
  section->size = GRP_ENTRY_SIZE * (group.members.size() + 1);
  section->contents = quv_new_array<quv_byte>(stdoutput, section->size).data();
  elf_section_type(section) = SHT_GROUP;
  if (signature) elf_output_data(section).group_signature = signature->sy_quvsym;

  // The ring runs from the last member to the first.
  quv_section *next = elf_rare_data_to_write(section).next_in_group = group.members.back();
  // With members A, B and C the group section points to C, A to C, B to A and C to B. A single
  // member points to itself.
  for (quv_section *member : group.members) {
    elf_rare_data_to_write(member).next_in_group = std::exchange(next, member);
  }
}

}  // namespace

void obj_elf_section_change_hook() { previous_place = current_place(); }

void obj_elf_change_section(const elf_section_request &request) {
  // Saved before the switch, which overwrites previous_place.
  if (request.push) section_stack.push_back({current_place(), previous_place});
  switch_place([&] { select_section(request); });
}

void obj_elf_section(int push) {
  if (flag_mri) {
    return switch_place([] {
      as_bad(_("MRI mode not supported for this target"));
      ignore_rest_of_line();
    });
  }
  std::optional<std::string> name = read_section_name();
  if (!name) return;
  elf_section_request request{.name = std::move(*name), .push = push != 0};

  std::optional<int> subsection;
  bool has_attributes = accept_comma();
  // Only .pushsection takes a subsection number, and a digit tells it from attributes, which start
  // with a quote or "#".
  if (has_attributes && push && is_digit(*input_line_pointer)) {
    subsection = get_absolute_expression();
    has_attributes = accept_comma();
  }
  if (has_attributes) {
    const bool is_quoted = *input_line_pointer == '"';
    if (!(is_quoted ? read_quoted_attributes(request) : read_attribute_words(request))) return;
  }
  demand_empty_rest_of_line();
  obj_elf_change_section(request);
  // Comes after the change because select_section picks the subsection itself. It does not go
  // through switch_place, so .previous still leads to the place before the directive.
  if (subsection) subseg_set(now_seg, *subsection);
}

void obj_elf_popsection(int) {
  if (section_stack.empty()) {
    as_warn(_(".popsection without corresponding .pushsection; ignored"));
  } else {
    const section_stack_entry saved = section_stack.back();
    section_stack.pop_back();
    switch_place([&] { subseg_set(saved.current.section, saved.current.subsection); });
    // Restored last, because switch_place has just stored the place being popped from here.
    previous_place = saved.previous;
  }
  demand_empty_rest_of_line();
}

void obj_elf_previous(int) {
  // Works on a copy, since switch_place overwrites previous_place before the move reads its
  // target.
  if (const place target = previous_place; target.section) {
    switch_place([&] { subseg_set(target.section, target.subsection); });
  } else {
    as_warn(_(".previous without corresponding .section; ignored"));
  }
  demand_empty_rest_of_line();
}

void obj_elf_subsection(int) {
  // The section stays the same, yet the old subsection is recorded, so .previous returns to it.
  switch_place([] { subseg_set(now_seg, get_absolute_expression()); });
  demand_empty_rest_of_line();
}

void obj_elf_text(int argument) {
  switch_place([=] { s_text(argument); });
}

void obj_elf_data(int argument) {
  switch_place([=] { s_data(argument); });
}

void obj_elf_struct(int argument) {
  switch_place([=] { s_struct(argument); });
}

void elf_make_group_sections() {
  // The groups are collected in full before the first group section is made, so the walk over the
  // sections does not meet sections added here.
  for (const section_group &group : collect_groups()) make_group_section(group);
}
