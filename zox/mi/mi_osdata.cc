/*
 * Fetches a table of operating system data from the target as XML and turns it into items made of
 * named columns. `get_osdata` hands the parser the element tables and an `osdata_parse`, which the
 * callbacks fill as elements open and close.
 */
#include "zox/mi/mi_osdata.h"

#include "zox/arch/xml_support.h"
#include "zox/base/errors.h"
#include "zox/target/memory.h"
#include "zox/target/target.h"

namespace {

struct osdata_parse {
  osdata data;
  // Holds the name from the start of a column until `end_column` receives its text.
  std::string column_name;
};

void start_osdata(zox_xml_parser *, const zox_xml_element *, void *user_data,
                  std::vector<zox_xml_value> &attributes) {
  // `type` is the only attribute in the table and is not marked optional, so the front one is it.
  static_cast<osdata_parse *>(user_data)->data.type = attributes.front().text();
}

void start_item(zox_xml_parser *, const zox_xml_element *, void *user_data,
                std::vector<zox_xml_value> &) {
  static_cast<osdata_parse *>(user_data)->data.items.emplace_back();
}

void start_column(zox_xml_parser *, const zox_xml_element *, void *user_data,
                  std::vector<zox_xml_value> &attributes) {
  static_cast<osdata_parse *>(user_data)->column_name = attributes.front().text();
}

void end_column(zox_xml_parser *, const zox_xml_element *, void *user_data, const char *body) {
  auto *parse = static_cast<osdata_parse *>(user_data);
  // Columns occur only inside an item, so `start_item` has already added the one filled here.
  parse->data.items.back().columns.emplace_back(parse->column_name, body);
}

// A null name ends each table. The innermost tables come first because the outer ones point to
// them.
constexpr zox_xml_attribute column_attributes[] = {{"name", ZOX_XML_AF_NONE, nullptr, nullptr},
                                                   {nullptr, ZOX_XML_AF_NONE, nullptr, nullptr}};
constexpr zox_xml_element item_children[] = {
    {"column", column_attributes, nullptr, ZOX_XML_EF_REPEATABLE | ZOX_XML_EF_OPTIONAL,
     start_column, end_column},
    {nullptr, nullptr, nullptr, ZOX_XML_EF_NONE, nullptr, nullptr}};
constexpr zox_xml_element osdata_children[] = {
    {"item", nullptr, item_children, ZOX_XML_EF_REPEATABLE | ZOX_XML_EF_OPTIONAL, start_item,
     nullptr},
    {nullptr, nullptr, nullptr, ZOX_XML_EF_NONE, nullptr, nullptr}};
constexpr zox_xml_attribute osdata_attributes[] = {{"type", ZOX_XML_AF_NONE, nullptr, nullptr},
                                                   {nullptr, ZOX_XML_AF_NONE, nullptr, nullptr}};
constexpr zox_xml_element osdata_elements[] = {
    {"osdata", osdata_attributes, osdata_children, ZOX_XML_EF_NONE, start_osdata, nullptr},
    {nullptr, nullptr, nullptr, ZOX_XML_EF_NONE, nullptr, nullptr}};

}  // namespace

osdata get_osdata(const char *type) {
  std::optional<std::string> document =
      target_read_stralloc(&current_target, TARGET_OBJECT_OSDATA, type);
  if (!document) error(_("Can not fetch data now.\n"));
  osdata_parse parse;
  zox_xml_parser_holder parser("osdata", osdata_elements, &parse);
  zox_xml_use_dtd(parser.get(), "osdata.dtd");
  // A document that does not parse yields an empty result, whereas one that cannot be fetched is
  // an error.
  if (zox_xml_parse(parser.get(), *document) != 0) return {};
  return std::move(parse.data);
}
