// "info os": a table of operating-system data fetched from the target as an XML document.

#include "zox/target/osdata.h"

#include <optional>

#include "zox/arch/xml_support.h"
#include "zox/cli/commands.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"
#include "zox/target/memory.h"
#include "zox/target/target.h"

namespace {

/// What the handlers build: the table once the root is seen, and the column being read.
struct osdata_parsing_data {
  // Null until the root element opens. The item and column handlers use it unchecked, relying on
  // the element tables to place them inside the root.
  std::unique_ptr<osdata> table;
  std::string property_name;
};

void osdata_start_osdata(zox_xml_parser *parser, const zox_xml_element *, void *user_data,
                         std::vector<zox_xml_value> &attributes) {
  auto *data = static_cast<osdata_parsing_data *>(user_data);
  // A second root would replace the table and lose the items read so far, so it is reported as an
  // error.
  if (data->table) zox_xml_error(parser, _("Seen more than on osdata element"));
  data->table = std::make_unique<osdata>();
  for (const zox_xml_value &attribute : attributes) {
    if (std::string_view(attribute.name) == "type") data->table->type = attribute.text();
  }
}

void osdata_start_item(zox_xml_parser *, const zox_xml_element *, void *user_data,
                       std::vector<zox_xml_value> &) {
  static_cast<osdata_parsing_data *>(user_data)->table->items.emplace_back();
}

void osdata_start_column(zox_xml_parser *, const zox_xml_element *, void *user_data,
                         std::vector<zox_xml_value> &attributes) {
  auto *data = static_cast<osdata_parsing_data *>(user_data);
  for (const zox_xml_value &attribute : attributes) {
    if (std::string_view(attribute.name) == "name") data->property_name = attribute.text();
  }
}

void osdata_end_column(zox_xml_parser *, const zox_xml_element *, void *user_data,
                       const char *body_text) {
  auto *data = static_cast<osdata_parsing_data *>(user_data);
  // The value is the element's body text, known only when the element closes. It is therefore
  // paired here with the name saved at the opening and added to the newest item.
  data->table->items.back().columns.push_back({data->property_name, body_text});
}

const zox_xml_attribute column_attributes[] = {{"name", ZOX_XML_AF_NONE, nullptr, nullptr},
                                               {nullptr, ZOX_XML_AF_NONE, nullptr, nullptr}};

// Items and columns are both optional and repeatable, so an empty table and an item without
// columns are valid results.
const zox_xml_element item_children[] = {
    {"column", column_attributes, nullptr, ZOX_XML_EF_REPEATABLE | ZOX_XML_EF_OPTIONAL,
     osdata_start_column, osdata_end_column},
    {nullptr, nullptr, nullptr, ZOX_XML_EF_NONE, nullptr, nullptr}};

const zox_xml_attribute osdata_attributes[] = {{"type", ZOX_XML_AF_NONE, nullptr, nullptr},
                                               {nullptr, ZOX_XML_AF_NONE, nullptr, nullptr}};

const zox_xml_element osdata_children[] = {
    {"item", nullptr, item_children, ZOX_XML_EF_REPEATABLE | ZOX_XML_EF_OPTIONAL, osdata_start_item,
     nullptr},
    {nullptr, nullptr, nullptr, ZOX_XML_EF_NONE, nullptr, nullptr}};

const zox_xml_element osdata_elements[] = {
    {"osdata", osdata_attributes, osdata_children, ZOX_XML_EF_NONE, osdata_start_osdata, nullptr},
    {nullptr, nullptr, nullptr, ZOX_XML_EF_NONE, nullptr, nullptr}};

void info_osdata_command(std::string_view type, bool) {
  if (type.empty()) error(_("Argument required."));
  // A `string_view` need not end in a zero byte, but `get_osdata` takes a C string, so the text is
  // copied first.
  const std::string wanted(type);
  // No null check is needed, because `get_osdata` raises an error when it has no table to return.
  std::unique_ptr<osdata> table = get_osdata(wanted.c_str());

  // The last item stands for all of them: its columns give the column count and the headers. An
  // empty table has no item to ask and gets 0 columns.
  const std::size_t columns = table->items.empty() ? 0 : table->items.back().columns.size();
  table_scope scope(uiout, static_cast<int>(columns), static_cast<int>(table->items.size()),
                    "OSDataTable");
  if (!table->items.empty()) {
    for (const osdata_column &column : table->items.back().columns) {
      ui_out_table_header(uiout, 10, align_left, column.name, column.name);
    }
  }
  // Headers must be complete before the body starts, and the rows come after it.
  ui_out_table_body(uiout);
  for (const osdata_item &item : table->items) {
    tuple_scope tuple(uiout, "item");
    for (const osdata_column &column : item.columns) {
      ui_out_field_string(uiout, column.name, column.value);
    }
    ui_out_text(uiout, "\n");
  }
}

}  // namespace

std::unique_ptr<osdata> osdata_parse(std::string_view xml) {
  // Declared before the parser holder and therefore destroyed after it, as the parser keeps a
  // pointer to it for the handlers.
  osdata_parsing_data data;
  zox_xml_parser_holder parser(_("osdata"), osdata_elements, &data);
  zox_xml_use_dtd(parser.get(), "osdata.dtd");
  if (zox_xml_parse(parser.get(), xml) != 0) return nullptr;
  // The explicit move is needed because a member of a local object is not moved implicitly on
  // return, and a `unique_ptr` can't be copied.
  return std::move(data.table);
}

std::unique_ptr<osdata> get_osdata(const char *type) {
  const std::optional<std::string> xml = target_get_osdata(type);
  std::unique_ptr<osdata> table;
  if (xml) {
    // An empty reply gets its own warning, as it may mean a wrong type name, and then ends in the
    // same error as no reply or a document that fails to parse.
    if (xml->empty()) {
      warning(_("Empty data returned by target.  Wrong osdata type?"));
    } else {
      table = osdata_parse(*xml);
    }
  }
  if (!table) error(_("Can not fetch data now.\n"));
  return table;
}

const std::string *get_osdata_column(const osdata_item &item, std::string_view name) {
  // The returned pointer leads into `item` itself, so it is valid only while the item lives and
  // its columns are unchanged.
  for (const osdata_column &column : item.columns) {
    if (column.name == name) return &column.value;
  }
  return nullptr;
}

void _initialize_osdata() { add_info("os", info_osdata_command, _("Show OS data ARG.")); }
