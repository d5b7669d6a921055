// Reading target descriptions from XML: the document's element tables and handlers, and the
// cache that answers an identical document with the same description.

#include <memory>
#include <string>
#include <vector>

#include "quv/core/arch.h"
#include "zox/arch/osabi.h"
#include "zox/arch/target_desc.h"
#include "zox/arch/xml_support.h"
#include "zox/base/errors.h"
#include "zox/base/paths.h"
#include "zox/target/memory.h"
#include "zox/target/target.h"

namespace {

// Turns the XML text of a target description into a target_desc. The two public readers fetch the
// main document, from a file or from the target, and hand it with a matching fetcher to
// tdesc_parse_xml, which expands the includes, looks the result up in xml_cache and parses only on
// a miss. The parser walks the element tables and calls the handlers in document order. The
// handlers share one tdesc_parsing_data, so a register, union or vector goes to the feature opened
// last and a field to the union opened last. A document that fails to expand or parse gives a
// warning and null, and is not cached.
struct tdesc_parsing_data {
  target_desc *tdesc;
  tdesc_feature *current_feature = nullptr;
  int next_regnum = 0;
  tdesc_type *current_union = nullptr;
};

/// Expanded texts and their descriptions; both live until the program ends.
std::vector<std::pair<std::string, std::unique_ptr<target_desc, void (*)(target_desc *)>>>
    xml_cache;

// Null means that an optional attribute was not given. The result points into `values`, so it is
// good only as long as that vector is.
const zox_xml_value *find_value(std::vector<zox_xml_value> &values, const char *name) {
  for (zox_xml_value &value : values)
    if (std::string_view(value.name) == name) return &value;
  return nullptr;
}

void tdesc_start_target(zox_xml_parser *parser, const zox_xml_element *, void *,
                        std::vector<zox_xml_value> &attributes) {
  // The version is the only row of target_attributes and is required, so it is at index 0. The
  // comparison is by text: "1" and "1.00" are refused like any other version.
  const std::string &version = attributes.at(0).text();
  if (version != "1.0")
    zox_xml_error(parser, _("Target description has unsupported version \"%s\""), version.c_str());
}

// This runs at the closing tag because the text is complete only then; end_element has already
// stripped the blanks around it.
void tdesc_end_arch(zox_xml_parser *parser, const zox_xml_element *, void *user_data,
                    const char *body) {
  auto *data = static_cast<tdesc_parsing_data *>(user_data);
  const quv_arch_info *arch = quv_scan_arch(body);
  // zox_xml_error throws, so a null architecture never reaches set_tdesc_architecture.
  if (arch == nullptr)
    zox_xml_error(parser, _("Target description specified unknown architecture \"%s\""), body);
  set_tdesc_architecture(data->tdesc, arch);
}

void tdesc_end_osabi(zox_xml_parser *, const zox_xml_element *, void *user_data, const char *body) {
  auto *data = static_cast<tdesc_parsing_data *>(user_data);
  int osabi = osabi_from_tdesc_string(body);
  // Unlike an unknown architecture, an unknown osabi costs only a warning: the parse goes on and
  // the description is left without one from this element.
  if (osabi == ZOX_OSABI_UNKNOWN)
    warning(_("Target description specified unknown osabi \"%s\""), body);
  else
    set_tdesc_osabi(data->tdesc, osabi);
}

void tdesc_end_compatible(zox_xml_parser *, const zox_xml_element *, void *user_data,
                          const char *body) {
  auto *data = static_cast<tdesc_parsing_data *>(user_data);
  const quv_arch_info *arch = quv_scan_arch(body);
  // A repeated architecture comes from the document: it adds nothing, so it is passed over.
  if (arch != nullptr && !tdesc_compatible_listed(data->tdesc, arch))
    tdesc_add_compatible(data->tdesc, arch);
}

void tdesc_start_feature(zox_xml_parser *, const zox_xml_element *, void *user_data,
                         std::vector<zox_xml_value> &attributes) {
  auto *data = static_cast<tdesc_parsing_data *>(user_data);
  // No handler runs at the end of a feature, so it stays current until the next one starts. The
  // tables allow registers and types only inside a feature, which is why their handlers use
  // current_feature without a null check.
  data->current_feature = tdesc_create_feature(data->tdesc, attributes.at(0).text().c_str());
}

void tdesc_start_reg(zox_xml_parser *parser, const zox_xml_element *, void *user_data,
                     std::vector<zox_xml_value> &attributes) {
  auto *data = static_cast<tdesc_parsing_data *>(user_data);
  // The name and bitsize are required by reg_attributes, so these two lookups are used unchecked.
  // Lookup is by name because a missing optional attribute leaves no entry, which shifts the
  // positions of those after it.
  const std::string &name = find_value(attributes, "name")->text();
  int bitsize = int(find_value(attributes, "bitsize")->number());
  // A register without a regnum follows the one before it: after number 5 comes 6. The count is
  // not reset by a new feature, so numbering runs on through the whole document.
  int regnum = data->next_regnum;
  if (const zox_xml_value *value = find_value(attributes, "regnum")) regnum = int(value->number());
  std::string type = "int";
  if (const zox_xml_value *value = find_value(attributes, "type")) type = value->text();
  const char *group = nullptr;
  if (const zox_xml_value *value = find_value(attributes, "group")) group = value->text().c_str();
  int save_restore = 1;
  if (const zox_xml_value *value = find_value(attributes, "save-restore"))
    save_restore = int(value->number());
  // Only "int" and "float" skip the lookup. Any other name has to be known by now, so a union or
  // vector must stand before the first register that uses it.
  if (type != "int" && type != "float" &&
      tdesc_named_type(data->current_feature, type.c_str()) == nullptr)
    zox_xml_error(parser, _("Register \"%s\" has unknown type \"%s\""), name.c_str(), type.c_str());
  if (bitsize <= 0 || bitsize > 128)
    zox_xml_error(parser, _("Register \"%s\" has an unsupported size (%d bits)"), name.c_str(),
                  bitsize);
  tdesc_create_reg(data->current_feature, name.c_str(), regnum, save_restore, group, bitsize,
                   type.c_str());
  // This counts from the number actually used, so an explicit regnum restarts the sequence, even
  // backwards: after 40 an explicit 3 makes the next default 4.
  data->next_regnum = regnum + 1;
}

void tdesc_start_union(zox_xml_parser *, const zox_xml_element *, void *user_data,
                       std::vector<zox_xml_value> &attributes) {
  auto *data = static_cast<tdesc_parsing_data *>(user_data);
  // The union is created empty at its opening tag, and the field elements inside it then add to it
  // one by one.
  data->current_union = tdesc_create_union(data->current_feature, attributes.at(0).text().c_str());
}

void tdesc_start_field(zox_xml_parser *parser, const zox_xml_element *, void *user_data,
                       std::vector<zox_xml_value> &attributes) {
  auto *data = static_cast<tdesc_parsing_data *>(user_data);
  // Positions follow the order of field_attributes, not the order in the document. They are fixed
  // because both attributes are required.
  const std::string &name = attributes.at(0).text();
  const std::string &type_name = attributes.at(1).text();
  tdesc_type *field_type = tdesc_named_type(data->current_feature, type_name.c_str());
  if (field_type == nullptr)
    zox_xml_error(parser, _("Union field \"%s\" references undefined type \"%s\""), name.c_str(),
                  type_name.c_str());
  tdesc_add_field(data->current_union, name.c_str(), field_type);
}

void tdesc_start_vector(zox_xml_parser *parser, const zox_xml_element *, void *user_data,
                        std::vector<zox_xml_value> &attributes) {
  auto *data = static_cast<tdesc_parsing_data *>(user_data);
  const std::string &id = attributes.at(0).text();
  const std::string &type_name = attributes.at(1).text();
  int count = int(attributes.at(2).number());
  // The element type is resolved before the vector is created, so a vector of vectors needs the
  // inner one defined first.
  tdesc_type *field_type = tdesc_named_type(data->current_feature, type_name.c_str());
  if (field_type == nullptr)
    zox_xml_error(parser, _("Vector \"%s\" references undefined type \"%s\""), id.c_str(),
                  type_name.c_str());
  tdesc_create_vector(data->current_feature, id.c_str(), field_type, count);
}

// A row with a null name ends each attribute and element table; the loops in the parser stop on
// it. An attribute without a conversion handler reaches the element's handler as a string.
const zox_xml_attribute field_attributes[] = {{"name", ZOX_XML_AF_NONE, nullptr, nullptr},
                                              {"type", ZOX_XML_AF_NONE, nullptr, nullptr},
                                              {nullptr, 0, nullptr, nullptr}};

// The field is repeatable but not optional, so a union without any field is an error at its
// closing tag.
const zox_xml_element union_children[] = {
    {"field", field_attributes, nullptr, ZOX_XML_EF_REPEATABLE, tdesc_start_field, nullptr},
    {nullptr, nullptr, nullptr, 0, nullptr, nullptr}};

const zox_xml_attribute reg_attributes[] = {
    {"name", ZOX_XML_AF_NONE, nullptr, nullptr},
    {"bitsize", ZOX_XML_AF_NONE, zox_xml_parse_attr_ulongest, nullptr},
    {"regnum", ZOX_XML_AF_OPTIONAL, zox_xml_parse_attr_ulongest, nullptr},
    {"type", ZOX_XML_AF_OPTIONAL, nullptr, nullptr},
    {"group", ZOX_XML_AF_OPTIONAL, nullptr, nullptr},
    {"save-restore", ZOX_XML_AF_OPTIONAL, zox_xml_parse_attr_enum, zox_xml_enums_boolean},
    {nullptr, 0, nullptr, nullptr}};

const zox_xml_attribute union_attributes[] = {{"id", ZOX_XML_AF_NONE, nullptr, nullptr},
                                              {nullptr, 0, nullptr, nullptr}};

// The row order is what tdesc_start_vector relies on for indexes 0, 1 and 2. Making a row optional
// would shift those behind it.
const zox_xml_attribute vector_attributes[] = {
    {"id", ZOX_XML_AF_NONE, nullptr, nullptr},
    {"type", ZOX_XML_AF_NONE, nullptr, nullptr},
    {"count", ZOX_XML_AF_NONE, zox_xml_parse_attr_ulongest, nullptr},
    {nullptr, 0, nullptr, nullptr}};

const zox_xml_attribute feature_attributes[] = {{"name", ZOX_XML_AF_NONE, nullptr, nullptr},
                                                {nullptr, 0, nullptr, nullptr}};

const zox_xml_element feature_children[] = {
    {"reg", reg_attributes, nullptr, ZOX_XML_EF_OPTIONAL | ZOX_XML_EF_REPEATABLE, tdesc_start_reg,
     nullptr},
    {"union", union_attributes, union_children, ZOX_XML_EF_OPTIONAL | ZOX_XML_EF_REPEATABLE,
     tdesc_start_union, nullptr},
    {"vector", vector_attributes, nullptr, ZOX_XML_EF_OPTIONAL | ZOX_XML_EF_REPEATABLE,
     tdesc_start_vector, nullptr},
    {nullptr, nullptr, nullptr, 0, nullptr, nullptr}};

const zox_xml_attribute target_attributes[] = {{"version", ZOX_XML_AF_NONE, nullptr, nullptr},
                                               {nullptr, 0, nullptr, nullptr}};

// The flags limit how often a child may appear, not where: architecture and osabi at most once
// each, the others any number of times, in any order.
const zox_xml_element target_children[] = {
    {"architecture", nullptr, nullptr, ZOX_XML_EF_OPTIONAL, nullptr, tdesc_end_arch},
    {"osabi", nullptr, nullptr, ZOX_XML_EF_OPTIONAL, nullptr, tdesc_end_osabi},
    {"compatible", nullptr, nullptr, ZOX_XML_EF_OPTIONAL | ZOX_XML_EF_REPEATABLE, nullptr,
     tdesc_end_compatible},
    {"feature", feature_attributes, feature_children, ZOX_XML_EF_OPTIONAL | ZOX_XML_EF_REPEATABLE,
     tdesc_start_feature, nullptr},
    {nullptr, nullptr, nullptr, 0, nullptr, nullptr}};

const zox_xml_element tdesc_elements[] = {
    {"target", target_attributes, target_children, ZOX_XML_EF_NONE, tdesc_start_target, nullptr},
    {nullptr, nullptr, nullptr, 0, nullptr, nullptr}};

const target_desc *tdesc_parse_xml(std::string_view document, const xml_fetch_another &fetcher) {
  std::optional<std::string> expanded =
      xml_process_xincludes(_("target description"), document, fetcher, 0);
  if (!expanded) {
    warning(_("Could not load XML target description; ignoring"));
    return nullptr;
  }
  // The key is the expanded text, not the document as received, since two equal main documents may
  // include different parts.
  for (auto &[text, desc] : xml_cache)
    if (text == *expanded) return desc.get();
  // The deleter frees a partly filled description when the parse fails below.
  std::unique_ptr<target_desc, void (*)(target_desc *)> desc(allocate_target_description(),
                                                             free_target_description);
  tdesc_parsing_data data{desc.get()};
  zox_xml_parser_holder parser(_("target description"), tdesc_elements, &data);
  zox_xml_use_dtd(parser.get(), "zox-target.dtd");
  if (zox_xml_parse(parser.get(), *expanded) != 0) {
    warning(_("Could not load XML target description; ignoring"));
    return nullptr;
  }
  // Growth of the vector moves only the owning pointers. The descriptions stay where they are on
  // the heap, so pointers returned earlier remain valid.
  xml_cache.emplace_back(std::move(*expanded), std::move(desc));
  return xml_cache.back().second.get();
}

}  // namespace

const target_desc *file_read_description_xml(const char *filename) {
  std::optional<std::string> text = xml_fetch_content_from_file(filename, nullptr);
  if (!text) {
    warning(_("Could not open \"%s\""), filename);
    return nullptr;
  }
  std::string dirname = ldirname(filename).value_or("");
  // Every href, also one in a nested include, is resolved against the directory of the outermost
  // file, because the same fetcher is passed down through all levels.
  return tdesc_parse_xml(*text, [dirname](const char *href) {
    return xml_fetch_content_from_file(href, dirname.c_str());
  });
}

const target_desc *target_read_description_xml(target_ops *ops) {
  std::optional<std::string> text =
      target_read_stralloc(ops, TARGET_OBJECT_AVAILABLE_FEATURES, "target.xml");
  // A target that supplies no description is an ordinary case and gives null without a warning.
  if (!text) return nullptr;
  return tdesc_parse_xml(*text, [ops](const char *href) {
    return target_read_stralloc(ops, TARGET_OBJECT_AVAILABLE_FEATURES, href);
  });
}
