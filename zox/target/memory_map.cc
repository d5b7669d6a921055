// The target's memory map: an XML document of memory regions with their kinds and, for flash,
// the erase block size.

#include <optional>

#include "zox/arch/xml_support.h"
#include "zox/base/errors.h"
#include "zox/target/memory_regions.h"

namespace {

// Turns the XML text of a memory map into a list of regions. The static element tables name the
// handlers, and the parser calls these as it meets each element. Opening a memory element appends
// a region, its property elements then fill in the last region of the list, and closing it checks
// that flash got a block size. The handlers share this struct: it points at the list being built
// and carries a property's name from its opening handler to its closing one, where the value
// arrives as body text.
struct memory_map_parsing_data {
  std::vector<mem_region> *regions;
  std::string property_name;
};

void memory_map_start_memory(zox_xml_parser *, const zox_xml_element *, void *user_data,
                             std::vector<zox_xml_value> &attributes) {
  auto *data = static_cast<memory_map_parsing_data *>(user_data);
  mem_region region;
  ULONGEST start = 0, length = 0;
  for (const zox_xml_value &attribute : attributes) {
    const std::string_view name = attribute.name;
    if (name == "start") start = attribute.number();
    if (name == "length") length = attribute.number();
    if (name == "type") region.attrib.mode = static_cast<mem_access_mode>(attribute.number());
  }
  region.lo = start;
  // A region that reaches the top of the address space wraps to 0, which is how `mem_region`
  // writes an open end. In 64 bits, 0xffffffffffff0000 + 0x10000 gives 0.
  region.hi = start + length;
  region.attrib.blocksize = -1;
  data->regions->push_back(region);
}

void memory_map_end_memory(zox_xml_parser *parser, const zox_xml_element *, void *user_data,
                           const char *) {
  auto *data = static_cast<memory_map_parsing_data *>(user_data);
  // Properties come between the opening and the closing of their memory element, so the block size
  // can be checked only here. A size still at -1 means that no property set it.
  const mem_region &region = data->regions->back();
  if (region.attrib.mode == MEM_FLASH && region.attrib.blocksize == -1) {
    zox_xml_error(parser, _("Flash block size is not set"));
  }
}

void memory_map_start_property(zox_xml_parser *, const zox_xml_element *, void *user_data,
                               std::vector<zox_xml_value> &attributes) {
  auto *data = static_cast<memory_map_parsing_data *>(user_data);
  for (const zox_xml_value &attribute : attributes) {
    if (std::string_view(attribute.name) == "name")
      data->property_name = attribute.text().substr(0, 31);
  }
}

void memory_map_end_property(zox_xml_parser *parser, const zox_xml_element *, void *user_data,
                             const char *body_text) {
  auto *data = static_cast<memory_map_parsing_data *>(user_data);
  // Only "blocksize" has a meaning here. Any other property leaves the region as it was and gets a
  // debug message, not an error.
  if (data->property_name == "blocksize") {
    data->regions->back().attrib.blocksize =
        static_cast<int>(zox_xml_parse_ulongest(parser, body_text));
  } else {
    zox_xml_debug(parser, _("Unknown property \"%s\""), data->property_name.c_str());
  }
}

// The names that a type attribute may have, paired with access modes. The opening handler casts
// the number back to `mem_access_mode`, so the values must come from that enum.
const zox_xml_enum memory_types[] = {
    {"ram", MEM_RW}, {"rom", MEM_RO}, {"flash", MEM_FLASH}, {nullptr, 0}};

const zox_xml_attribute property_attributes[] = {{"name", ZOX_XML_AF_NONE, nullptr, nullptr},
                                                 {nullptr, ZOX_XML_AF_NONE, nullptr, nullptr}};

const zox_xml_element memory_children[] = {
    {"property", property_attributes, nullptr, ZOX_XML_EF_REPEATABLE | ZOX_XML_EF_OPTIONAL,
     memory_map_start_property, memory_map_end_property},
    {nullptr, nullptr, nullptr, ZOX_XML_EF_NONE, nullptr, nullptr}};

const zox_xml_attribute memory_attributes[] = {
    {"start", ZOX_XML_AF_NONE, zox_xml_parse_attr_ulongest, nullptr},
    {"length", ZOX_XML_AF_NONE, zox_xml_parse_attr_ulongest, nullptr},
    {"type", ZOX_XML_AF_NONE, zox_xml_parse_attr_enum, memory_types},
    {nullptr, ZOX_XML_AF_NONE, nullptr, nullptr}};

const zox_xml_element memory_map_children[] = {
    {"memory", memory_attributes, memory_children, ZOX_XML_EF_REPEATABLE, memory_map_start_memory,
     memory_map_end_memory},
    {nullptr, nullptr, nullptr, ZOX_XML_EF_NONE, nullptr, nullptr}};

const zox_xml_element memory_map_elements[] = {
    {"memory-map", nullptr, memory_map_children, ZOX_XML_EF_NONE, nullptr, nullptr},
    {nullptr, nullptr, nullptr, ZOX_XML_EF_NONE, nullptr, nullptr}};

}  // namespace

std::optional<std::vector<mem_region>> parse_memory_map(std::string_view memory_map) {
  std::vector<mem_region> regions;
  // `data` points at the local list, so both must outlive the parse. The regions stay in document
  // order, and `target_memory_map` does the sorting.
  memory_map_parsing_data data{&regions, {}};
  zox_xml_parser_holder parser(_("target memory map"), memory_map_elements, &data);
  if (zox_xml_parse(parser.get(), memory_map) != 0) return std::nullopt;
  return regions;
}
