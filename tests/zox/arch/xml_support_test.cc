// The generic XML layer: tables, conversions, body text and inclusions; and system-call tables.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "zox/arch/syscalls.h"
#include "zox/arch/xml_support.h"
#include "zox/base/options.h"

namespace {

/// What the handlers saw.
struct seen {
  // One string for each handler call, in call order. Whole strings are compared, so a change of
  // wording in item_start or item_end changes what the tests must expect.
  std::vector<std::string> events;
};

void item_start(zox_xml_parser *, const zox_xml_element *, void *data,
                std::vector<zox_xml_value> &attributes) {
  auto *record = static_cast<seen *>(data);
  std::string event = "start";
  for (const zox_xml_value &value : attributes) {
    event += std::string(" ") + value.name + "=";
    // The held type picks the accessor: count='0x10' has been converted by now and is noted as
    // count=16, not as its source text.
    if (value.value.type() == typeid(ULONGEST))
      event += std::to_string(value.number());
    else
      event += value.text();
  }
  record->events.push_back(event);
}

void item_end(zox_xml_parser *, const zox_xml_element *, void *data, const char *body) {
  // The brackets mark both ends of the body, so a blank that escaped trimming would show up in the
  // event.
  static_cast<seen *>(data)->events.push_back(std::string("end [") + body + "]");
}

const zox_xml_attribute item_attributes[] = {
    {"count", ZOX_XML_AF_OPTIONAL, zox_xml_parse_attr_ulongest, nullptr},
    {"flag", ZOX_XML_AF_OPTIONAL, zox_xml_parse_attr_enum, zox_xml_enums_boolean},
    {nullptr, 0, nullptr, nullptr}};

// An item may be repeated but is not optional, so a list needs at least one; "once" may be left
// out but not repeated. The entry with a null name ends the table.
const zox_xml_element list_children[] = {
    {"item", item_attributes, nullptr, ZOX_XML_EF_REPEATABLE, item_start, item_end},
    {"once", nullptr, nullptr, ZOX_XML_EF_OPTIONAL, nullptr, nullptr},
    {nullptr, nullptr, nullptr, 0, nullptr, nullptr}};

const zox_xml_element top[] = {{"list", nullptr, list_children, ZOX_XML_EF_NONE, nullptr, nullptr},
                               {nullptr, nullptr, nullptr, 0, nullptr, nullptr}};

struct outcome {
  int status;
  std::vector<std::string> events;
};

outcome parse(const char *document) {
  // The handlers write here through a pointer, so the record is declared before the parser holder
  // and destroyed after it.
  seen record;
  zox_xml_parser_holder parser("test document", top, &record);
  int status = zox_xml_parse(parser.get(), document);
  return {status, record.events};
}

TEST(xml_support, attributes_are_converted_and_bodies_trimmed) {
  // A leading 0x means hexadecimal and a leading 0 octal, so '010' becomes 8. The flag is matched
  // without regard to case: 'YES' gives 1.
  outcome result = parse("<list><item count='0x10' flag='YES'>  abc \n</item>"
                         "<item count='010' flag='no'/></list>");
  ASSERT_EQ(result.status, 0);
  std::vector<std::string> expected = {"start count=16 flag=1", "end [abc]", "start count=8 flag=0",
                                       "end []"};
  EXPECT_EQ(result.events, expected);
}

TEST(xml_support, malformed_documents_fail) {
  struct bad {
    const char *document;
  };
  // The number cases are an empty text, trailing letters and a sign without digits. The list with
  // two "once" elements also has its item, so only the repetition can make it fail.
  for (const char *document : {
           "<list><item count=''/></list>",
           "<list><item count='12abc'/></list>",
           "<list><item count='-'/></list>",
           "<list><item flag='maybe'/></list>",
           "<list><once/><once/><item/></list>",
           "<list></list>",  // the required item is missing
           "<list><item>",
       })
    EXPECT_EQ(parse(document).status, -1) << document;
}

TEST(xml_support, unknown_elements_and_roots_are_passed_over) {
  EXPECT_EQ(parse("<other><item count='1'/></other>").status, 0);
  EXPECT_TRUE(parse("<other><item count='1'/></other>").events.empty());
  outcome result = parse("<list><unknown><item count='2'/></unknown><item count='3'/></list>");
  ASSERT_EQ(result.status, 0);
  // Had the item inside the unknown element reached the handlers, the first event would be "start
  // count=2".
  EXPECT_EQ(result.events.front(), "start count=3");
}

TEST(xml_support, escaping) {
  EXPECT_EQ(xml_escape_text("a<b & \"c\" 'd'>"), "a&lt;b &amp; &quot;c&quot; &apos;d&apos;&gt;");
  std::string out;
  const char *args[] = {"<x>", "y"};
  // Only %s takes an argument, and that argument is escaped. %d and %% are copied as they stand,
  // so "y" goes to the second %s and both per cent signs remain in the output.
  obstack_xml_printf(out, "%s=%d %s%%", args);
  EXPECT_EQ(out, "&lt;x&gt;=%d y%%");
}

TEST(xml_support, inclusions_nest_to_a_limit) {
  // Document n includes document n + 1; the text of the last is "leaf".
  auto fetch_chain = [](int length) {
    // The length is captured by value because the returned function outlives the call to
    // fetch_chain.
    return [length](const char *href) -> std::optional<std::string> {
      int n = std::stoi(href);
      if (n >= length) return "<leaf/>";
      return "<node><xi:include href='" + std::to_string(n + 1) + "'/></node>";
    };
  };
  // With a length of 5, documents 1 to 4 each give a node and document 5 gives the leaf: four
  // nodes around it.
  std::optional<std::string> shallow =
      xml_process_xincludes("chain", "<top><xi:include href='1'/></top>", fetch_chain(5), 0);
  ASSERT_TRUE(shallow.has_value());
  EXPECT_EQ(*shallow, "<top><node><node><node><node><leaf/></node></node></node></node></top>");
  EXPECT_TRUE(
      xml_process_xincludes("chain", "<top><xi:include href='1'/></top>", fetch_chain(31), 0));
  // A chain of 31 inclusions is accepted above and one of 40 is refused, so the limit lies between
  // them.
  EXPECT_FALSE(
      xml_process_xincludes("chain", "<top><xi:include href='1'/></top>", fetch_chain(40), 0));
  // One document that cannot be fetched makes the whole expansion fail; no partial text is
  // returned.
  auto nothing = [](const char *) -> std::optional<std::string> { return std::nullopt; };
  EXPECT_FALSE(xml_process_xincludes("missing", "<top><xi:include href='x'/></top>", nothing, 0));
}

TEST(xml_support, only_the_built_in_dtds_are_served) {
  EXPECT_NE(fetch_xml_builtin("zox-target.dtd"), nullptr);
  EXPECT_EQ(fetch_xml_builtin("/etc/passwd"), nullptr);
  zox_byte buffer[8];
  EXPECT_EQ(xml_builtin_xfer_partial("nonesuch.dtd", buffer, nullptr, 0, 8), -1);
  // An offset past the end gives 0, which differs from the -1 for an unknown name. Otherwise the
  // result is the number of bytes copied.
  EXPECT_EQ(xml_builtin_xfer_partial("threads.dtd", buffer, nullptr, 1 << 20, 8), 0);
  EXPECT_EQ(xml_builtin_xfer_partial("threads.dtd", buffer, nullptr, 0, 8), 8);
}

TEST(syscalls, a_table_in_the_data_directory) {
  // mkdtemp overwrites the X characters in place, so this must be a writable array.
  char directory[] = "/tmp/syscallsXXXXXX";
  ASSERT_NE(mkdtemp(directory), nullptr);
  std::string path = std::string(directory) + "/mips.xml";
  std::FILE *file = std::fopen(path.c_str(), "w");
  std::fputs("<syscalls_info><syscall name='read' number='3'/><syscall name='write' number='4'/>"
             "<syscall name='again' number='3'/></syscalls_info>",
             file);
  std::fclose(file);
  zox_datadir = directory;
  set_xml_syscall_file_name("mips.xml");
  struct syscall found;
  // Two entries have the number 3; the lookup gives the earlier one in the document.
  EXPECT_STREQ(get_syscall_by_number(3, &found), "read");
  EXPECT_EQ(get_syscall_by_number(9, &found), nullptr);
  EXPECT_EQ(get_syscall_by_name("write", &found), 4);
  EXPECT_EQ(get_syscall_by_name("nonesuch", &found), -1);
  std::vector<const char *> names = get_syscall_names();
  // Three names and a closing null. The entry with the repeated number is kept, in document order.
  ASSERT_EQ(names.size(), 4u);
  EXPECT_STREQ(names[2], "again");
  EXPECT_EQ(names[3], nullptr);
  std::remove(path.c_str());
  rmdir(directory);
}

}  // namespace
