// OVERLAY, which is shorthand for output sections with computed addresses and a few symbols.
#include "jov/script/commands.h"
#include "jov/script/memory_regions.h"
#include "jov/script/output_sections.h"
#include "pallum/text.h"

namespace {

// What is known of the overlay being read, carried from lang_enter_overlay through its sections to
// lang_leave_overlay. There is one instance, so overlays cannot nest.
struct open_overlay {
  exp_tree *address = nullptr;
  exp_tree *subalign = nullptr;
  // Gains one MAX for each section after the first: a, b and c give MAX(MAX(SIZEOF(a), SIZEOF(b)),
  // SIZEOF(c)).
  exp_tree *largest_size = nullptr;
  std::vector<lang_output_section_statement *> sections;
};
open_overlay overlay;

}  // namespace

// The assignment also clears the sizes and sections of the overlay before.
void lang_enter_overlay(exp_tree *address, exp_tree *subalign) { overlay = {address, subalign}; }

void lang_enter_overlay_section(std::string_view name) {
  overlay.sections.push_back(&lang_enter_output_section_statement(
      name,
      {.address = overlay.address, .type = section_type::overlay, .subalign = overlay.subalign}));
  exp_tree *size = exp_nameop(exp_op::size_of, name);
  if (overlay.sections.size() == 1) {
    // The address may have been relative to ".", which moves on.
    overlay.address = exp_nameop(exp_op::addr, name);
    overlay.largest_size = size;
  } else {
    overlay.largest_size = exp_binop(exp_op::max, overlay.largest_size, size);
  }
}

void lang_leave_overlay_section(const fill_type *fill, phdr_references *phdrs) {
  // The section is left first, so that the two assignments below land in the enclosing list and
  // not among its children.
  lang_leave_output_section_statement({.phdrs = phdrs, .fill = fill});
  const std::string &name = overlay.sections.back()->name;
  std::string clean_name = name;
  std::erase_if(clean_name, [](char c) { return !is_identifier_char(c); });

  exp_tree *start = exp_nameop(exp_op::load_addr, name);
  exp_tree *stop = exp_binop(exp_op::add, start, exp_nameop(exp_op::size_of, name));
  lang_add_assignment(exp_provide("__load_start_" + clean_name, start, false));
  lang_add_assignment(exp_provide("__load_stop_" + clean_name, stop, false));
}

void lang_leave_overlay(exp_tree *load_base, bool nocrossrefs,
                        const output_section_trailer &trailer) {
  const section_regions regions = lang_get_regions(trailer, load_base != nullptr, false);
  // Without a section there is no front() or back() to adjust below.
  if (overlay.sections.empty()) return;

  std::vector<std::string> names;
  for (lang_output_section_statement *os : overlay.sections) {
    // The overlay's fill and headers apply only where a section gave none of its own, but its
    // regions replace those set when the section was left.
    if (os->fill == nullptr) os->fill = trailer.fill;
    if (os->phdrs == nullptr) os->phdrs = trailer.phdrs;
    os->region = regions.run;
    os->lma_region = regions.load;
    names.push_back(os->name);
  }
  // The first is loaded like any section; each of the others follows the one before it.
  overlay.sections.front()->load_base = load_base;
  overlay.sections.front()->sectype = section_type::normal;
  // Only the last section moves ".", and it moves past the largest one: sections of 0x100, 0x300
  // and 0x200 bytes at 0x8000 leave "." at 0x8300.
  overlay.sections.back()->update_dot_tree =
      exp_assop(".", exp_binop(exp_op::add, overlay.address, overlay.largest_size));
  if (nocrossrefs) lang_add_nocrossref(std::move(names));
}
