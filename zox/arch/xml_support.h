// Reading the debugger's XML documents: target descriptions, system-call tables, memory maps,
// operating-system data and thread lists.
//
// A reader describes its document as static tables of elements and attributes with handlers;
// expat parses the whole text in one buffer, and this layer matches the tables, converts
// attributes, enforces "required" and "only once", and turns every problem into one warning
// that names the document and the line.  Expat does not validate: the built-in DTDs only give
// fixed values and defaults (the `version` of a document, the XInclude namespace), and no
// entity outside them is ever read.

#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pallum/text.h"
#include "zox/base/defs.h"

struct zox_xml_parser;
struct zox_xml_attribute;
struct zox_xml_element;

enum zox_xml_element_flag : unsigned {
  ZOX_XML_EF_NONE = 0,
  ZOX_XML_EF_OPTIONAL = 1,
  ZOX_XML_EF_REPEATABLE = 2
};
enum zox_xml_attribute_flag : unsigned { ZOX_XML_AF_NONE = 0, ZOX_XML_AF_OPTIONAL = 1 };

/// A converted attribute: a string, or an unsigned 64-bit number.
struct zox_xml_value {
  const char *name;
  std::any value;

  const std::string &text() const { return std::any_cast<const std::string &>(value); }
  ULONGEST number() const { return std::any_cast<ULONGEST>(value); }
};

using zox_xml_attribute_handler = std::any(zox_xml_parser *parser,
                                           const zox_xml_attribute *attribute, const char *value);
using zox_xml_element_start_handler = void(zox_xml_parser *parser, const zox_xml_element *element,
                                           void *user_data, std::vector<zox_xml_value> &attributes);
using zox_xml_element_end_handler = void(zox_xml_parser *parser, const zox_xml_element *element,
                                         void *user_data, const char *body_text);

struct zox_xml_enum {
  const char *name;
  ULONGEST value;
};
extern const zox_xml_enum zox_xml_enums_boolean[];

/// A table ends with a row whose name is null.
struct zox_xml_attribute {
  const char *name;
  unsigned flags;
  zox_xml_attribute_handler *handler;
  const void *handler_data;
};

/// A namespaced element is named by the namespace URI, '!' and its local name.
struct zox_xml_element {
  const char *name;
  const zox_xml_attribute *attributes;
  const zox_xml_element *children;
  unsigned flags;
  zox_xml_element_start_handler *start_handler;
  zox_xml_element_end_handler *end_handler;
};

/// A parser that lives for its scope.
class zox_xml_parser_holder {
public:
  zox_xml_parser_holder(const char *name, const zox_xml_element *elements, void *user_data);
  zox_xml_parser_holder(const zox_xml_parser_holder &) = delete;
  ~zox_xml_parser_holder();
  zox_xml_parser *get() const { return parser_; }

private:
  zox_xml_parser *parser_;
};

/// Makes the parser read a built-in DTD as the document's external subset.
void zox_xml_use_dtd(zox_xml_parser *parser, const char *dtd_name);
/// 0, or -1 after a warning naming the document and the line.
int zox_xml_parse(zox_xml_parser *parser, std::string_view buffer);

/// For handlers: ends the parse with a message.
[[noreturn]] PRINTF_LIKE(2, 3) void zox_xml_error(zox_xml_parser *parser, const char *format, ...);
PRINTF_LIKE(2, 3) void zox_xml_debug(zox_xml_parser *parser, const char *format, ...);

ULONGEST zox_xml_parse_ulongest(zox_xml_parser *parser, const char *value);
std::any zox_xml_parse_attr_ulongest(zox_xml_parser *parser, const zox_xml_attribute *attribute,
                                     const char *value);
std::any zox_xml_parse_attr_enum(zox_xml_parser *parser, const zox_xml_attribute *attribute,
                                 const char *value);

/// Reads another document that an include names; nothing when it cannot.
using xml_fetch_another = std::function<std::optional<std::string>(const char *href)>;

/// The text with its XInclude elements replaced by what they include; nothing after a warning.
std::optional<std::string> xml_process_xincludes(const char *name, std::string_view text,
                                                 const xml_fetch_another &fetcher, int depth);
/// A whole file, from `dirname` when it is given and not empty; nothing when it cannot be read.
std::optional<std::string> xml_fetch_content_from_file(const char *filename, const char *dirname);
/// One of the built-in DTDs, by name; null for another.
const char *fetch_xml_builtin(const char *filename);
/// Part of a built-in file: the bytes copied, 0 past its end, -1 for an unknown name.
LONGEST xml_builtin_xfer_partial(const char *filename, zox_byte *readbuf, const zox_byte *writebuf,
                                 ULONGEST offset, LONGEST len);
std::string xml_escape_text(std::string_view text);
/// Appends the format to `out`, each "%s" replaced by its argument escaped for XML.
void obstack_xml_printf(std::string &out, const char *format, std::span<const char *const> args);

extern bool debug_xml;
