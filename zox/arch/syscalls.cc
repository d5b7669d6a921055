// System-call tables.

#include "zox/arch/syscalls.h"

#include <memory>
#include <string>
#include <vector>

#include "zox/arch/xml_support.h"
#include "zox/base/errors.h"
#include "zox/base/options.h"

namespace {

// Translates between system-call numbers and names, using a table read from an XML file. The first
// lookup of any kind loads the table, and the outcome, good or bad, is kept for later calls. The
// parser calls back once for each `syscall` element, and the callback appends an entry to the
// table under construction. Without a table the lookups still work but find nothing. The file name
// must therefore be set before the first lookup.
struct syscall_desc {
  int number;
  std::string name;
};

struct syscalls_info {
  std::vector<syscall_desc> syscalls;
};

std::unique_ptr<syscalls_info> sysinfo;
// Records that loading was tried, not that it worked; `sysinfo` stays null after a failure.
bool have_initialized_sysinfo = false;
const char *xml_syscall_file = nullptr;

void syscall_start_syscall(zox_xml_parser *, const zox_xml_element *, void *user_data,
                           std::vector<zox_xml_value> &attributes) {
  auto *info = static_cast<syscalls_info *>(user_data);
  // The -1 and the empty name stand until the attributes are read.
  syscall_desc entry{-1, {}};
  for (const zox_xml_value &attribute : attributes) {
    std::string_view name = attribute.name;
    if (name == "number")
      entry.number = int(attribute.number());
    else if (name == "name")
      entry.name = attribute.text();
    else
      internal_error(__FILE__, __LINE__, _("Unknown attribute name '%s'."), attribute.name);
  }
  info->syscalls.push_back(std::move(entry));
}

const zox_xml_attribute syscall_attributes[] = {
    {"number", ZOX_XML_AF_NONE, zox_xml_parse_attr_ulongest, nullptr},
    {"name", ZOX_XML_AF_NONE, nullptr, nullptr},
    {nullptr, 0, nullptr, nullptr}};

// Optional and repeatable together allow any number of entries, including none; an empty table
// still counts as loaded.
const zox_xml_element syscalls_info_children[] = {{"syscall", syscall_attributes, nullptr,
                                                   ZOX_XML_EF_OPTIONAL | ZOX_XML_EF_REPEATABLE,
                                                   syscall_start_syscall, nullptr},
                                                  {nullptr, nullptr, nullptr, 0, nullptr, nullptr}};

const zox_xml_element syselements[] = {
    {"syscalls_info", nullptr, syscalls_info_children, ZOX_XML_EF_NONE, nullptr, nullptr},
    {nullptr, nullptr, nullptr, 0, nullptr, nullptr}};

std::unique_ptr<syscalls_info> syscall_parse_xml(const std::string &document) {
  auto info = std::make_unique<syscalls_info>();
  zox_xml_parser_holder parser(_("syscalls info"), syselements, info.get());
  // A parse error discards the entries gathered so far, so a partly read table is never used.
  if (zox_xml_parse(parser.get(), document) != 0) {
    warning(_("Could not load XML syscalls info; ignoring"));
    return nullptr;
  }
  return info;
}

void init_sysinfo() {
  if (have_initialized_sysinfo) return;
  // Set before the attempt, so a failed load is not repeated and its warnings appear once, not at
  // each lookup.
  have_initialized_sysinfo = true;
  if (xml_syscall_file != nullptr) {
    std::optional<std::string> text =
        xml_fetch_content_from_file(xml_syscall_file, zox_datadir.c_str());
    if (text) sysinfo = syscall_parse_xml(*text);
  }
  if (sysinfo == nullptr) {
    if (xml_syscall_file != nullptr)
      warning(_("Could not load the syscall XML file `%s'."), xml_syscall_file);
    else
      warning(_("There is no XML file to open."));
    warning(_("ZOX will not be able to display syscall names nor to verify if\n"
              "any provided syscall numbers are valid."));
  }
}

}  // namespace

// Keeps the pointer without copying, so the string must stay alive until the table is loaded.
void set_xml_syscall_file_name(const char *name) { xml_syscall_file = name; }

const char *get_syscall_by_number(int number, struct syscall *found) {
  init_sysinfo();
  found->number = number;
  found->name = nullptr;
  // Negative numbers skip the search, so the -1 that get_syscall_by_name gives for an unknown name
  // maps to a null name.
  if (sysinfo != nullptr && number >= 0)
    for (const syscall_desc &entry : sysinfo->syscalls)
      if (entry.number == number) {
        // Points into the table, which is not replaced once loaded, so the caller must not free
        // it. If a number occurs twice, the first entry wins.
        found->name = entry.name.c_str();
        break;
      }
  return found->name;
}

int get_syscall_by_name(const char *name, struct syscall *found) {
  init_sysinfo();
  found->number = -1;
  // The result carries the caller's own pointer, even when the name is unknown and the number
  // stays -1.
  found->name = name;
  if (sysinfo != nullptr && name != nullptr)
    for (const syscall_desc &entry : sysinfo->syscalls)
      if (entry.name == name) {
        found->number = entry.number;
        break;
      }
  return found->number;
}

std::vector<const char *> get_syscall_names() {
  init_sysinfo();
  std::vector<const char *> names;
  if (sysinfo == nullptr) return names;
  for (const syscall_desc &entry : sysinfo->syscalls) names.push_back(entry.name.c_str());
  // The null marks the end for callers that walk the array, and it counts in the size: three names
  // give four elements. With no table the vector is empty and has no such mark.
  names.push_back(nullptr);
  return names;
}
