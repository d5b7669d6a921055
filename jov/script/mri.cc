/*
 * Collects what MRI commands say about sections and turns it into output section statements at the
 * end. Each command files its fact in one of the lists of `script`, so commands about a section
 * may come in any order before `mri_draw_tree`. That function settles which sections are drawn and
 * in what order, and `draw_section` gathers the facts for each name. Loading a file and choosing a
 * format take effect at once.
 */
#include "jov/script/mri.h"

#include <algorithm>

#include "jov/inputs/input_files.h"
#include "jov/messages.h"
#include "jov/script/commands.h"
#include "jov/script/output_sections.h"

namespace {

struct section_fact {
  std::string name;
  exp_tree *value = nullptr;
  std::string output_name;  ///< Of an alias.
};

/// One fact for each section, in the order of the latest command about it.
class fact_list {
public:
  // Repeating a command replaces the old fact and moves the name to the end: ordering a, b and
  // then a again leaves b, a.
  void add(section_fact fact) {
    std::erase_if(facts, [&](const section_fact &old) { return old.name == fact.name; });
    facts.push_back(std::move(fact));
  }
  // The pointer leads into the vector, so it holds only until the next `add`.
  const section_fact *find(const std::string &name) const {
    const auto found = std::ranges::find(facts, name, &section_fact::name);
    return found != facts.end() ? &*found : nullptr;
  }
  exp_tree *value_for(const std::string &name) const {
    const section_fact *fact = find(name);
    return fact != nullptr ? fact->value : nullptr;
  }

  std::vector<section_fact> facts;
};

struct mri_script {
  fact_list order, only_load, address, alias, alignment, subalignment;
  exp_tree *base = nullptr;  ///< For the first section.
  bool done_tree = false;
};
mri_script script;

void draw_section(const std::string &name) {
  // Taking the base out leaves it for the first section drawn, where it overrides that section's
  // own address. Sections with neither follow on from the current location.
  exp_tree *address = std::exchange(script.base, nullptr);
  if (address == nullptr) address = script.address.value_for(name);
  // Without any load-only facts every section is loaded; with some, the sections not named become
  // NOLOAD.
  const bool loaded = script.only_load.facts.empty() || script.only_load.find(name) != nullptr;
  lang_enter_output_section_statement(name,
                                      {.address = address != nullptr ? address : exp_dot(),
                                       .type = loaded ? section_type::normal : section_type::noload,
                                       .align = script.alignment.value_for(name),
                                       .subalign = script.subalignment.value_for(name)});
  const wildcard_spec every_file{.name = "*"};
  lang_add_wild(every_file, {{.name = name}}, false);
  // An alias adds its input sections to the output section it names, and has no effect if that
  // section is never drawn.
  for (const section_fact &alias : script.alias.facts) {
    if (alias.output_name == name) lang_add_wild(every_file, {{.name = alias.name}}, false);
  }
  lang_leave_output_section_statement();
}

}  // namespace

void mri_output_section(const std::string &name, exp_tree *address) {
  script.address.add({name, address});
}

void mri_align(const std::string &name, exp_tree *alignment) {
  script.alignment.add({name, alignment});
}

void mri_alignmod(const std::string &name, exp_tree *alignment) {
  script.subalignment.add({name, alignment});
}

void mri_order(const std::string &name) { script.order.add({name}); }

void mri_only_load(const std::string &name) { script.only_load.add({name}); }

void mri_alias(const std::string &output_name, const std::string &input_name) {
  script.alias.add({.name = input_name, .output_name = output_name});
}

void mri_base(exp_tree *address) { script.base = address; }

void mri_load(const std::string &file) {
  // Loading a file drops a base given earlier, so a base counts only if it comes after the last
  // load.
  script.base = nullptr;
  lang_add_input_file(file, lang_input_file_kind::plain_file);
}

void mri_format(std::string_view name) {
  const char *target = name == "S"      ? "srec"
                       : name == "IEEE" ? "ieee"
                       : name == "COFF" ? "coff-m68k"
                                        : nullptr;
  if (target == nullptr) fatal_error(_("%P%F: unknown format type %s\n"), name);
  lang_add_output_format(target, origin::script);
}

void mri_draw_tree() {
  // Later calls do nothing, so the sections are not drawn twice.
  if (std::exchange(script.done_tree, true)) return;
  // Sections that have an address but no place in the order go after the ordered ones.
  for (const section_fact &placed : script.address.facts) {
    if (script.order.find(placed.name) == nullptr) mri_order(placed.name);
  }
  // The load-only list serves as the order when there is no other. Sections known just from
  // alignments or aliases are not drawn.
  if (script.order.facts.empty()) script.order = script.only_load;
  for (const section_fact &section : script.order.facts) draw_section(section.name);
}
