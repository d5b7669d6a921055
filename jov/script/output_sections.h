// The output-section statements: making them, finding them by name, and their order.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "jov/script/statements.h"

inline constexpr std::string_view default_region_name = "*default*";
inline constexpr std::string_view discard_section_name = "/DISCARD/";

/// All output-section statements in layout order. The first is always "*ABS*", which stands for
/// the absolute section and encloses the statements that are outside any section.
class output_section_list {
public:
  using statement = lang_output_section_statement;

  struct iterator {
    statement *current;
    statement &operator*() const { return *current; }
    void operator++() { current = current->next_os; }
    bool operator==(const iterator &) const = default;
  };
  iterator begin() const { return {first_}; }
  iterator end() const { return {nullptr}; }
  statement &front() const { return *first_; }
  statement &back() const { return *last_; }

  void append(statement &os);
  void move_after(statement &os, statement &previous);

private:
  statement *first_ = nullptr;
  statement *last_ = nullptr;
};
extern output_section_list output_section_statements;

inline lang_output_section_statement &abs_output_section() {
  return output_section_statements.front();
}

/// Starts the tree with the marker for STARTUP's file and with "*ABS*".
void lang_init();

/// The first enabled statement of this name, or null.
lang_output_section_statement *lang_output_section_find(std::string_view name);
/// The next enabled statement with the name of `os`, or null.
lang_output_section_statement *
next_matching_output_section_statement(const lang_output_section_statement &os);
/// The statement of this name and constraint, made in the current list if need be. No constraint
/// matches any; SPECIAL always makes a new statement.
lang_output_section_statement &
lang_output_section_statement_lookup(std::string_view name,
                                     section_constraint constraint = section_constraint::none);

/// What is written before an output section's opening brace.
struct output_section_header {
  exp_tree *address = nullptr;
  section_type type = section_type::normal;
  exp_tree *align = nullptr;
  exp_tree *subalign = nullptr;
  exp_tree *load_base = nullptr;
  section_constraint constraint = section_constraint::none;
};

/// What is written after its closing brace.
struct output_section_trailer {
  std::string region{default_region_name};
  std::optional<std::string> lma_region;
  phdr_references *phdrs = nullptr;
  const fill_type *fill = nullptr;
};

/// Builders append to the section's children until it is left.
lang_output_section_statement &
lang_enter_output_section_statement(std::string_view name, const output_section_header &header);
void lang_leave_output_section_statement(const output_section_trailer &trailer = {});

// OVERLAY: sections that share one address and follow each other in load memory.

void lang_enter_overlay(exp_tree *address, exp_tree *subalign);
void lang_enter_overlay_section(std::string_view name);
void lang_leave_overlay_section(const fill_type *fill, phdr_references *phdrs);
void lang_leave_overlay(exp_tree *load_base, bool nocrossrefs,
                        const output_section_trailer &trailer);
