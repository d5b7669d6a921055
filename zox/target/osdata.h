// Tables of operating-system data (processes and the like) that a target delivers as an XML
// document of items, each a list of named columns.

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct osdata_column {
  std::string name;
  std::string value;
};

struct osdata_item {
  std::vector<osdata_column> columns;
};

struct osdata {
  std::string type;
  std::vector<osdata_item> items;
};

/// The parsed document, or null when it does not validate.
std::unique_ptr<osdata> osdata_parse(std::string_view xml);
/// The table of that type; an error when the target has none.
std::unique_ptr<osdata> get_osdata(const char *type);
/// The value of the item's first column of that name, or null.
const std::string *get_osdata_column(const osdata_item &item, std::string_view name);
