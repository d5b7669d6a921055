// The trees of demangled C++ names, for the symbol tables' name helpers and the C++ support alike.
//
// A demangled name read back as text gives the demangler's own tree, so that it can be walked
// (the class, the method, the parameters) and printed again in the canonical spelling through
// the demangler's printer.  The reader is the C++ language's name parser; it lives with that
// language and is reached through this header.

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
