// Reading C++ names back from the form in which the demangler prints them.
//
// The result is the demangler's own tree, so the C++ name support can walk it (the class, the
// method, the parameters) and print it again in the canonical spelling through the demangler's
// printer.  The parser has a grammar and a lexer of its own; it shares nothing with the
// expression parsers.

#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "pallum/demangle/component.h"

/// A parsed name.  Its nodes, and the text that their names point into, belong to it.
struct cp_name_tree {
  explicit cp_name_tree(std::string_view name) : text(name) {}
  cp_name_tree(const cp_name_tree &) = delete;
  cp_name_tree &operator=(const cp_name_tree &) = delete;

  /// A fresh node that lives as long as the tree, for those who rebuild a part of it.
  demangle_component *make_node() { return &nodes.emplace_back(); }

  demangle_component *root = nullptr;
  const std::string text;
  std::deque<demangle_component> nodes;
};

/// Null if the name does not parse.  Then `message`, if given, says why ("syntax error, near
/// `...'"); it stays empty when the name used integer keywords that make no type together.
std::unique_ptr<cp_name_tree> cp_demangled_name_to_comp(std::string_view name,
                                                        std::string *message = nullptr);

/// Prints a tree with its parameters and qualifiers; nothing if the printer refuses it.
std::optional<std::string> cp_comp_to_string(const demangle_component *tree,
                                             int estimated_length = 0);

/// Reads the escape sequence after a backslash in a character literal and moves past it.  A
/// newline gives -2; at the end of the text it gives 0 and does not move.
int cp_parse_escape(std::string_view &text);

/// The length of the symbol that starts the text: letters, digits, '$', '.' and '_'.
size_t symbol_end(std::string_view text);
