// The generic XML layer over expat.

#include "zox/arch/xml_support.h"

#include <expat.h>

#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include "zox/base/errors.h"
#include "zox/base/exceptions.h"
#include "zox/base/number_text.h"
#include "zox/cli/settings.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"

// Runs expat over a document and drives the caller's element and attribute tables, so that callers
// supply only handlers. Expat's callbacks push and pop one scope_level per open element, check it
// against the tables and pass converted attributes and trimmed text to the handlers. What a
// callback throws is held in the parser until expat returns and is then dealt with in
// zox_xml_parse. A DTD must be chosen with zox_xml_use_dtd before that call. XInclude expansion
// reuses the same machinery: it copies through what it does not recognise and puts the expanded
// document in place of each include.
extern const char zox_target_dtd[], xinclude_dtd[], library_list_dtd[], osdata_dtd[], threads_dtd[];

bool debug_xml = false;

// Matched without regard to case by zox_xml_parse_attr_enum; the null name ends the table.
const zox_xml_enum zox_xml_enums_boolean[] = {{"yes", 1}, {"no", 0}, {nullptr, 0}};

namespace {

struct builtin_file {
  const char *name;
  const char *text;
};

// The only documents that external_entity can serve. The names are matched exactly, and the null
// row ends the search.
const builtin_file xml_builtin[] = {
    {"zox-target.dtd", zox_target_dtd},     {"xinclude.dtd", xinclude_dtd},
    {"library-list.dtd", library_list_dtd}, {"osdata.dtd", osdata_dtd},
    {"threads.dtd", threads_dtd},           {nullptr, nullptr},
};

constexpr int max_xinclude_depth = 30;

// One open element, or the document itself at the bottom of the stack.
struct scope_level {
  const zox_xml_element *elements = nullptr;  ///< The children allowed inside.
  const zox_xml_element *element = nullptr;   ///< Null for an unknown element.
  // Bit i is set once child i of `elements` has appeared, so a table can hold at most 32 children.
  uint32_t seen = 0;
  // Stays unset until the first text arrives.
  std::optional<std::string> body;
};

}  // namespace

// State shared by the callbacks of one parse. The strings it points to are not owned and must
// outlive it.
struct zox_xml_parser {
  XML_Parser expat = nullptr;
  const char *name;
  void *user_data;
  // The bottom entry stands for the document and is never popped, so back() is valid in every
  // callback.
  std::vector<scope_level> scopes;
  // The first exception thrown in a callback; once it is set, later callbacks do nothing.
  std::optional<exception_record> error;
  // Line of the error, or 0 as long as none has been recorded.
  int last_line = 0;
  const char *dtd_name = nullptr;
  bool is_xinclude = false;
};

namespace {

int current_line(zox_xml_parser *parser) {
  return parser->expat ? XML_GetCurrentLineNumber(parser->expat) : 0;
}

/// Runs a callback's body, keeping what it throws for after expat returns.
template <typename Body>
void guarded(zox_xml_parser *parser, Body body) {
  // Expat may still make some callbacks after XML_StopParser; ignoring them keeps the first error.
  if (parser->error) return;
  // An exception must not unwind through expat's C frames, so each kind is caught here and turned
  // into a stored record.
  try {
    body();
  } catch (const exception_record &exception) {
    parser->error = exception;
    XML_StopParser(parser->expat, XML_FALSE);
  } catch (...) {
    parser->error = exception_record{REASON_ERROR, ERR_GENERIC, std::string("internal error")};
    XML_StopParser(parser->expat, XML_FALSE);
  }
}

void start_element(zox_xml_parser *parser, const XML_Char *name, const XML_Char **attrs) {
  // An index rather than a reference, because the push_back that follows may move the whole
  // vector.
  size_t parent_index = parser->scopes.size() - 1;
  // Pushed before any return, so that end_element has a scope to pop for unknown elements too.
  parser->scopes.push_back({});
  zox_xml_debug(parser, _("Entering element <%s>"), name);
  const zox_xml_element *children = parser->scopes[parent_index].elements;
  const zox_xml_element *element = nullptr;
  int seen_bit = 0;
  for (int i = 0; children != nullptr && children[i].name != nullptr; ++i)
    if (std::strcmp(children[i].name, name) == 0) {
      element = &children[i];
      seen_bit = i;
      break;
    }
  if (element == nullptr) {
    // An include may stand at any depth inside elements that the XInclude table does not list. The
    // tag is therefore copied to the output, and the new scope inherits the parent's table so that
    // includes further down are still found.
    if (parser->is_xinclude) {
      XML_DefaultCurrent(parser->expat);
      parser->scopes.back().elements = children;
    } else {
      zox_xml_debug(parser, _("Element <%s> unknown"), name);
    }
    return;
  }
  scope_level &parent = parser->scopes[parent_index];
  // For example, osabi is row 1 of the target's children: the first one sets bit 1, and a second
  // one finds it set and is refused.
  if (!(element->flags & ZOX_XML_EF_REPEATABLE) && (parent.seen & (1u << seen_bit)))
    zox_xml_error(parser, _("Element <%s> only expected once"), name);
  parent.seen |= 1u << seen_bit;

  std::vector<zox_xml_value> values;
  // The loop follows the table, not the document, so the values come in table order whatever order
  // the author of the document used, and an unlisted attribute never reaches a handler.
  for (const zox_xml_attribute *attribute = element->attributes;
       attribute != nullptr && attribute->name != nullptr; ++attribute) {
    const XML_Char **pair = attrs;
    while (*pair != nullptr && std::strcmp(pair[0], attribute->name) != 0) pair += 2;
    if (*pair != nullptr && pair[1] == nullptr) {
      zox_xml_debug(parser, _("Attribute \"%s\" missing a value"), attribute->name);
      continue;
    }
    if (*pair == nullptr) {
      if (!(attribute->flags & ZOX_XML_AF_OPTIONAL))
        zox_xml_error(parser, _("Required attribute \"%s\" of <%s> not specified"), attribute->name,
                      element->name);
      continue;
    }
    zox_xml_debug(parser, _("Parsing attribute %s=\"%s\""), attribute->name, pair[1]);
    std::any value = attribute->handler != nullptr ? attribute->handler(parser, attribute, pair[1])
                                                   : std::any(std::string(pair[1]));
    values.push_back({attribute->name, std::move(value)});
  }
  // Unknown attributes are harmless to the parse and are looked for only to be mentioned in the
  // debugging output.
  if (debug_xml) {
    for (const XML_Char **pair = attrs; *pair != nullptr; pair += 2) {
      bool known = false;
      for (const zox_xml_attribute *attribute = element->attributes;
           attribute != nullptr && attribute->name != nullptr; ++attribute)
        known |= std::strcmp(attribute->name, pair[0]) == 0;
      if (!known) zox_xml_debug(parser, _("Ignoring unknown attribute %s"), pair[0]);
    }
  }
  if (element->start_handler != nullptr)
    element->start_handler(parser, element, parser->user_data, values);
  parser->scopes.back().element = element;
  // From here on child tags are looked up in this element's own table. With a null table each
  // child counts as unknown.
  parser->scopes.back().elements = element->children;
}

void end_element(zox_xml_parser *parser, const XML_Char *name) {
  zox_xml_debug(parser, _("Leaving element <%s>"), name);
  scope_level &scope = parser->scopes.back();
  // Required children can be checked only now that no more can follow. An unknown element has no
  // table, or in XInclude processing one whose rows are optional, so nothing is demanded of it.
  for (int i = 0; scope.elements != nullptr && scope.elements[i].name != nullptr; ++i)
    if (!(scope.seen & (1u << i)) && !(scope.elements[i].flags & ZOX_XML_EF_OPTIONAL))
      zox_xml_error(parser, _("Required element <%s> is missing"), scope.elements[i].name);
  if (scope.element != nullptr && scope.element->end_handler != nullptr) {
    std::string_view body = scope.body ? std::string_view(*scope.body) : std::string_view();
    const char *blanks = " \t\n\v\f\r";
    size_t first = body.find_first_not_of(blanks);
    // A body of blanks alone becomes empty here, and the next step then computes npos + 1, which
    // is 0, and keeps it empty.
    body = first == std::string_view::npos ? std::string_view() : body.substr(first);
    body = body.substr(0, body.find_last_not_of(blanks) + 1);
    // The handlers take a C string, and a view into the middle of the body has no terminator of
    // its own.
    std::string text(body);
    scope.element->end_handler(parser, scope.element, parser->user_data, text.c_str());
  } else if (scope.element == nullptr) {
    // Copies the closing tag of an unrecognised element to the output during XInclude processing.
    // Without a default handler the call has no effect.
    XML_DefaultCurrent(parser->expat);
  }
  parser->scopes.pop_back();
}

void XMLCALL on_start(void *data, const XML_Char *name, const XML_Char **attrs) {
  auto *parser = static_cast<zox_xml_parser *>(data);
  guarded(parser, [&] { start_element(parser, name, attrs); });
}

void XMLCALL on_end(void *data, const XML_Char *name) {
  auto *parser = static_cast<zox_xml_parser *>(data);
  guarded(parser, [&] { end_element(parser, name); });
}

void XMLCALL on_text(void *data, const XML_Char *text, int length) {
  auto *parser = static_cast<zox_xml_parser *>(data);
  if (parser->error) return;
  scope_level &scope = parser->scopes.back();
  // Expat may deliver one run of text in several pieces, so each is appended to the innermost open
  // element.
  if (!scope.body) scope.body.emplace();
  scope.body->append(text, length);
}

/// Serves only the built-in DTDs, so that no document can make the debugger read a file.
int XMLCALL external_entity(XML_Parser expat, const XML_Char *context, const XML_Char *,
                            const XML_Char *system_id, const XML_Char *) {
  auto *parser = static_cast<zox_xml_parser *>(XML_GetUserData(expat));
  const char *text;
  // Expat passes no system id when it asks for the foreign DTD of a document that names none
  // itself; the DTD chosen by zox_xml_use_dtd is served then.
  if (system_id == nullptr) {
    text = fetch_xml_builtin(parser->dtd_name);
    if (text == nullptr)
      internal_error(__FILE__, __LINE__, _("could not locate built-in DTD %s"), parser->dtd_name);
  } else {
    text = fetch_xml_builtin(system_id);
    // An unknown name makes the outer parse fail instead of leaving the entity out.
    if (text == nullptr) return XML_STATUS_ERROR;
  }
  XML_Parser entity = XML_ExternalEntityParserCreate(expat, context, nullptr);
  if (entity == nullptr) return XML_STATUS_ERROR;
  // The child parser inherits the handlers of its parent. Unless they are cleared, the
  // declarations of the DTD would be treated as part of the document, and in XInclude processing
  // copied to the output.
  XML_SetElementHandler(entity, nullptr, nullptr);
  XML_SetDoctypeDeclHandler(entity, nullptr, nullptr);
  XML_SetXmlDeclHandler(entity, nullptr);
  XML_SetDefaultHandler(entity, nullptr);
  XML_SetUserData(entity, nullptr);
  XML_Status status = XML_Parse(entity, text, std::strlen(text), 1);
  XML_ParserFree(entity);
  return status;
}

}  // namespace

zox_xml_parser_holder::zox_xml_parser_holder(const char *name, const zox_xml_element *elements,
                                             void *user_data)
    : parser_(new zox_xml_parser{nullptr, name, user_data, {}, {}, 0, nullptr, false}) {
  // With namespace processing on, expat reports a qualified name as the namespace URI, this
  // separator and the local name. Names outside any namespace are reported plain, so ordinary
  // tables need no prefix.
  parser_->expat = XML_ParserCreateNS(nullptr, '!');
  if (parser_->expat == nullptr) nomem(0);
  XML_SetUserData(parser_->expat, parser_);
  XML_SetElementHandler(parser_->expat, on_start, on_end);
  XML_SetCharacterDataHandler(parser_->expat, on_text);
  // The caller's table lists what may stand at the top of the document.
  parser_->scopes.push_back({elements, nullptr, 0, {}});
}

zox_xml_parser_holder::~zox_xml_parser_holder() {
  XML_ParserFree(parser_->expat);
  delete parser_;
}

void zox_xml_use_dtd(zox_xml_parser *parser, const char *dtd_name) {
  parser->dtd_name = dtd_name;
  XML_SetParamEntityParsing(parser->expat, XML_PARAM_ENTITY_PARSING_UNLESS_STANDALONE);
  XML_SetExternalEntityRefHandler(parser->expat, external_entity);
  // Makes expat ask for a DTD even if the document declares none. It is refused once parsing has
  // begun, so this function has to run first.
  XML_Error err = XML_UseForeignDTD(parser->expat, XML_TRUE);
  if (err != XML_ERROR_NONE)
    internal_error(__FILE__, __LINE__, _("XML_UseForeignDTD failed: %s"), XML_ErrorString(err));
}

int zox_xml_parse(zox_xml_parser *parser, std::string_view buffer) {
  zox_xml_debug(parser, _("Starting:\n%s"), std::string(buffer).c_str());
  // The whole document goes in at once, and the final 1 tells expat that no more follows, so a
  // truncated one is an error.
  XML_Status status = XML_Parse(parser->expat, buffer.data(), buffer.size(), 1);
  if (status == XML_STATUS_OK && !parser->error) return 0;
  std::string text;
  // An error raised through zox_xml_error carries its own message; expat's code would say only
  // that parsing was aborted.
  if (parser->error && parser->error->reason == REASON_ERROR &&
      parser->error->error == ERR_XML_PARSE) {
    zox_assert(parser->error->message.has_value());
    text = *parser->error->message;
  } else if (status == XML_STATUS_ERROR) {
    text = XML_ErrorString(XML_GetErrorCode(parser->expat));
    // For syntax errors found by expat itself no line has been recorded yet, so its current
    // position is used.
    if (parser->last_line == 0) parser->last_line = XML_GetCurrentLineNumber(parser->expat);
  } else {
    zox_assert(parser->error->reason < 0);
    throw_exception(*parser->error);
  }
  if (parser->last_line != 0)
    warning(_("while parsing %s (at line %d): %s"), parser->name, parser->last_line, text.c_str());
  else
    warning(_("while parsing %s: %s"), parser->name, text.c_str());
  return -1;
}

void zox_xml_error(zox_xml_parser *parser, const char *format, ...) {
  // The line is noted at the moment of the error. The exception then carries only the message,
  // through guarded and on to zox_xml_parse.
  parser->last_line = current_line(parser);
  va_list args;
  va_start(args, format);
  throw_verror(ERR_XML_PARSE, format, args);
}

void zox_xml_debug(zox_xml_parser *parser, const char *format, ...) {
  if (!debug_xml) return;
  va_list args;
  va_start(args, format);
  std::string message = string_vprintf(format, args);
  va_end(args);
  int line = current_line(parser);
  if (line != 0)
    fprintf_unfiltered(zox_stderr, "%s (line %d): %s\n", parser->name, line, message.c_str());
  else
    fprintf_unfiltered(zox_stderr, "%s: %s\n", parser->name, message.c_str());
}

static std::optional<ULONGEST> xml_parse_unsigned(const char *value) {
  std::string_view text = value;
  // As strtoull reads it, completely: a sign alone is no number.
  size_t digits = text.find_first_not_of("+-");
  // At most one sign may come before a digit: "+7" passes, while "--7", an empty text and one with
  // a leading blank do not.
  if (digits == std::string_view::npos || digits > 1 || !std::isdigit(text[digits]))
    return std::nullopt;
  ULONGEST number = strtoulst(text, 0);
  // Anything left after the number spoils it, such as the tail of "12abc".
  if (!text.empty()) return std::nullopt;
  return number;
}

ULONGEST zox_xml_parse_ulongest(zox_xml_parser *parser, const char *value) {
  std::optional<ULONGEST> number = xml_parse_unsigned(value);
  if (!number) zox_xml_error(parser, _("Can't convert \"%s\" to an integer"), value);
  // Reached only with a value, as zox_xml_error does not return.
  return *number;
}

std::any zox_xml_parse_attr_ulongest(zox_xml_parser *parser, const zox_xml_attribute *attribute,
                                     const char *value) {
  std::optional<ULONGEST> number = xml_parse_unsigned(value);
  if (!number)
    zox_xml_error(parser, _("Can't convert %s=\"%s\" to an integer"), attribute->name, value);
  return *number;
}

std::any zox_xml_parse_attr_enum(zox_xml_parser *parser, const zox_xml_attribute *attribute,
                                 const char *value) {
  // handler_data must point to a zox_xml_enum table that ends in a null name. If no row matches,
  // the error below throws, so no value is returned.
  for (auto *row = static_cast<const zox_xml_enum *>(attribute->handler_data); row->name; ++row)
    if (strcasecmp(row->name, value) == 0) return row->value;
  zox_xml_error(parser, _("Unknown attribute value %s=\"%s\""), attribute->name, value);
}

// XInclude.

namespace {

struct xinclude_state {
  std::string output;
  const xml_fetch_another *fetcher;
  int include_depth;
  // Text is copied to the output only while this is 0. An open include raises it, and so does the
  // DOCTYPE of an included document.
  int skip_depth = 0;
};

void xinclude_start(zox_xml_parser *parser, const zox_xml_element *, void *user_data,
                    std::vector<zox_xml_value> &attributes) {
  auto *state = static_cast<xinclude_state *>(user_data);
  const char *href = attributes.at(0).text().c_str();
  zox_xml_debug(parser, _("Processing XInclude of \"%s\""), href);
  // Stops documents that include each other in a circle. The main document has depth 0 and each
  // include adds 1, so a document at depth 30 may still include one, but that one, at depth 31,
  // may not.
  if (state->include_depth > max_xinclude_depth)
    zox_xml_error(parser, _("Maximum XInclude depth (%d) exceeded"), max_xinclude_depth);
  std::optional<std::string> text = (*state->fetcher)(href);
  if (!text) zox_xml_error(parser, _("Could not load XML document \"%s\""), href);
  // The included text gets a parser and state of its own and is fully expanded, its own includes
  // too, before any of it is appended here.
  std::optional<std::string> expanded =
      xml_process_xincludes(parser->name, *text, *state->fetcher, state->include_depth + 1);
  if (!expanded) zox_xml_error(parser, _("Parsing \"%s\" failed"), href);
  state->output += *expanded;
  // Drops whatever stands between the include's tags, such as fallback content. The increment
  // comes last, so it happens only if the include succeeded, and xinclude_end undoes it.
  ++state->skip_depth;
}

void xinclude_end(zox_xml_parser *, const zox_xml_element *, void *user_data, const char *) {
  --static_cast<xinclude_state *>(user_data)->skip_depth;
}

const zox_xml_attribute xinclude_attributes[] = {{"href", ZOX_XML_AF_NONE, nullptr, nullptr},
                                                 {nullptr, 0, nullptr, nullptr}};

// The name is in the form that the '!' separator of the parser holder produces. The null child
// table means that an include nested inside another one is not processed.
const zox_xml_element xinclude_elements[] = {
    {"http://www.w3.org/2001/XInclude!include", xinclude_attributes, nullptr,
     ZOX_XML_EF_OPTIONAL | ZOX_XML_EF_REPEATABLE, xinclude_start, xinclude_end},
    {nullptr, nullptr, nullptr, 0, nullptr, nullptr}};

// Receives each piece of the document that has no handler of its own, such as text and comments,
// together with the tags passed on by XML_DefaultCurrent.
void XMLCALL xinclude_default(void *data, const XML_Char *text, int length) {
  auto *parser = static_cast<zox_xml_parser *>(data);
  auto *state = static_cast<xinclude_state *>(parser->user_data);
  if (state->skip_depth == 0) state->output.append(text, length);
}

void XMLCALL xinclude_start_doctype(void *data, const XML_Char *, const XML_Char *,
                                    const XML_Char *, int) {
  auto *parser = static_cast<zox_xml_parser *>(data);
  ++static_cast<xinclude_state *>(parser->user_data)->skip_depth;
}

void XMLCALL xinclude_end_doctype(void *data) {
  auto *parser = static_cast<zox_xml_parser *>(data);
  --static_cast<xinclude_state *>(parser->user_data)->skip_depth;
}

// Does nothing on purpose: having a handler keeps the XML declaration from the default handler and
// so out of the output, where it would be malformed in the middle of a document.
void XMLCALL xinclude_xml_decl(void *, const XML_Char *, const XML_Char *, int) {}

}  // namespace

std::optional<std::string> xml_process_xincludes(const char *name, std::string_view text,
                                                 const xml_fetch_another &fetcher, int depth) {
  xinclude_state state{{}, &fetcher, depth};
  zox_xml_parser_holder holder(name, xinclude_elements, &state);
  zox_xml_parser *parser = holder.get();
  parser->is_xinclude = true;
  // Character data without a handler goes to the default handler and is copied as written.
  XML_SetCharacterDataHandler(parser->expat, nullptr);
  // Installing this also stops expat from expanding internal entities, so references stay as they
  // are for the later parse of the expanded text.
  XML_SetDefaultHandler(parser->expat, xinclude_default);
  XML_SetXmlDeclHandler(parser->expat, xinclude_xml_decl);
  // Only the main document may keep its DOCTYPE; a second one inside the joined text would not be
  // well-formed.
  if (depth > 0)
    XML_SetDoctypeDeclHandler(parser->expat, xinclude_start_doctype, xinclude_end_doctype);
  zox_xml_use_dtd(parser, "xinclude.dtd");
  if (zox_xml_parse(parser, text) != 0) return std::nullopt;
  if (depth == 0) zox_xml_debug(parser, _("XInclude processing succeeded."));
  return std::move(state.output);
}

std::optional<std::string> xml_fetch_content_from_file(const char *filename, const char *dirname) {
  std::string path = dirname != nullptr && *dirname != '\0' ? std::string(dirname) + "/" + filename
                                                            : std::string(filename);
  std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(path.c_str(), "r"), std::fclose);
  if (file == nullptr) return std::nullopt;
  std::string text(4096, '\0');
  size_t length = 0;
  while (true) {
    // One byte of the buffer is always left over. When the rest is full, the check at the end of
    // the loop doubles the size: 4095 bytes read make it 8192, so a read never asks for zero bytes
    // and the loop always moves on.
    size_t got = std::fread(text.data() + length, 1, text.size() - length - 1, file.get());
    length += got;
    if (std::ferror(file.get())) {
      warning(_("Read error from \"%s\""), filename);
      return std::nullopt;
    }
    if (std::feof(file.get())) break;
    if (length + 1 == text.size()) text.resize(text.size() * 2);
  }
  // Cuts off the unused zero bytes; an empty file gives an empty text, not nullopt.
  text.resize(length);
  return text;
}

const char *fetch_xml_builtin(const char *filename) {
  for (const builtin_file *file = xml_builtin; file->name != nullptr; ++file)
    if (std::strcmp(file->name, filename) == 0) return file->text;
  return nullptr;
}

LONGEST xml_builtin_xfer_partial(const char *filename, zox_byte *readbuf, const zox_byte *writebuf,
                                 ULONGEST offset, LONGEST len) {
  zox_assert(readbuf != NULL && writebuf == NULL);
  zox_assert(filename != NULL);
  const char *text = fetch_xml_builtin(filename);
  // Three outcomes: -1 for an unknown name, 0 at or past the end, otherwise the bytes copied. From
  // a text of 10 bytes, offset 8 and length 4 give 2.
  if (text == nullptr) return -1;
  ULONGEST size = std::strlen(text);
  if (offset >= size) return 0;
  LONGEST count = std::min<ULONGEST>(len, size - offset);
  std::memcpy(readbuf, text + offset, count);
  return count;
}

std::string xml_escape_text(std::string_view text) {
  std::string result;
  // A single pass over the input, so the ampersand of an inserted entity is not escaped again.
  for (char c : text) {
    switch (c) {
    case '\'': result += "&apos;"; break;
    case '"': result += "&quot;"; break;
    case '&': result += "&amp;"; break;
    case '<': result += "&lt;"; break;
    case '>': result += "&gt;"; break;
    default: result += c; break;
    }
  }
  return result;
}

void obstack_xml_printf(std::string &out, const char *format, std::span<const char *const> args) {
  size_t next = 0;
  for (const char *p = format; *p != '\0'; ++p) {
    // Only %s is a directive, and only while arguments remain. Everything else is copied as it
    // stands: "%s=%s" with the single argument "7" gives "7=%s". The format itself is not escaped,
    // so it may contain tags.
    if (p[0] == '%' && p[1] == 's' && next < args.size()) {
      out += xml_escape_text(args[next++]);
      ++p;
    } else {
      out += *p;
    }
  }
}

void _initialize_xml_support() {
  // The command is bound to debug_xml itself, which zox_xml_debug tests on each call, so a change
  // takes effect at once.
  add_setshow_boolean_cmd("xml", class_maintenance, debug_xml, setdebuglist, showdebuglist,
                          {.set_doc = _("Set XML parser debugging."),
                           .show_doc = _("Show XML parser debugging."),
                           .help_doc = _("When set, debugging messages for XML parsers are "
                                         "displayed."),
                           .shown_as = _("XML debugging is %s.\n")});
}
