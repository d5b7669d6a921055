// Version scripts and dynamic lists as the library sees them.
//
// The linker program builds and owns these records. It also does the matching, since that needs
// the demangler: it derives its own class from `version_pattern_list`.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "quv/core/types.h"

/// The language of a pattern; the values combine as bits.
enum version_pattern_kind : unsigned {
  version_kind_c = 1,
  version_kind_cxx = 2,
  version_kind_java = 4,
};

struct version_pattern {
  std::string pattern;
  version_pattern_kind kind = version_kind_c;
  bool literal = false;  ///< An exact name.
  bool symver = false;   ///< Set by the library: an input defines the name with this version.
  bool script = false;   ///< Set by the library: a symbol has matched.
};

class version_pattern_list {
public:
  virtual ~version_pattern_list() = default;

  /// The next pattern after `previous` (the first, for null) that matches the name, or null.
  virtual version_pattern *match(const version_pattern *previous, const char *name) = 0;

  std::vector<version_pattern *> list;
};

struct version_node {
  const char *name = "";                    ///< Empty for the anonymous version.
  unsigned version_number = 0;              ///< From 1; 0 for the anonymous version.
  version_pattern_list *globals = nullptr;  ///< Either list may be null or empty.
  version_pattern_list *locals = nullptr;
  std::vector<version_node *> dependencies = {};  ///< Null for one that the script got wrong.
  bool used = false;                              ///< A symbol's own name asks for this version.
};

struct version_choice {
  version_node *node = nullptr;
  bool hide = false;  ///< The symbol is to be made local.
};

/// The node whose patterns claim the name. An exact name beats a wildcard, and that beats "*".
version_choice quv_find_version_for_sym(std::span<version_node *const> nodes, const char *name);
