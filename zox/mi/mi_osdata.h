// The operating-system data a target may offer ("processes", "threads"): tables of named columns,
// read from the target's XML document of that type.

#pragma once

#include <string>
#include <utility>
#include <vector>

struct osdata_item {
  std::vector<std::pair<std::string, std::string>> columns;

  /// The value of the column of that name, or null.
  const std::string *column(std::string_view name) const {
    for (const auto &[key, value] : columns) {
      if (key == name) return &value;
    }
    return nullptr;
  }
};

struct osdata {
  std::string type;
  std::vector<osdata_item> items;
};

/// What the target offers of that type; an error when it offers nothing.
osdata get_osdata(const char *type);
