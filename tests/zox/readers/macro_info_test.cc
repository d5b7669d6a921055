/*
 * Decodes hand-built macro entries against a fixed table of two files and compares the calls made
 * on the sink, in order, as lines of text. The entries builder writes the section bytes, decode
 * runs them through dwarf_decode_macros, and the recorder hands out file numbers that the decoder
 * passes back with later events. The expected text therefore also checks that each definition is
 * tied to the right file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/dwarf.h"
#include "zox/readers/complaints.h"
#include "zox/readers/dwarf/macro_info.h"

namespace {

/// Records every event as a line of text.
class recorder : public macro_sink {
public:
  std::vector<std::string> events;
  std::vector<std::string> names;

  // The number returned here and by include is an index into names. The decoder must pass it back
  // unchanged, since the other methods look the file up by it without a bounds check.
  int set_main(const std::string &name) override { return add("main " + name, name); }
  int include(int including, int line, const std::string &name) override {
    return add(names[including] + ":" + std::to_string(line) + " includes " + name, name);
  }
  void define_object(int file, int line, std::string_view name,
                     std::string_view replacement) override {
    events.push_back(where(file, line) + "#define " + std::string(name) + " [" +
                     std::string(replacement) + "]");
  }
  void define_function(int file, int line, std::string_view name,
                       const std::vector<std::string> &arguments,
                       std::string_view replacement) override {
    std::string text = where(file, line) + "#define " + std::string(name) + "(";
    for (size_t i = 0; i < arguments.size(); ++i) text += (i ? "," : "") + arguments[i];
    events.push_back(text + ") [" + std::string(replacement) + "]");
  }
  void undef(int file, int line, std::string_view name) override {
    events.push_back(where(file, line) + "#undef " + std::string(name));
  }

private:
  // A name is added on each call, even if it is already there, so two inclusions of one header
  // would get two numbers.
  int add(std::string event, const std::string &name) {
    events.push_back(std::move(event));
    names.push_back(name);
    return static_cast<int>(names.size() - 1);
  }
  std::string where(int file, int line) { return names[file] + ":" + std::to_string(line) + " "; }
};

// Line and file numbers are written as one byte, which is a whole LEB128 number only below 128; a
// test that needs larger ones must encode them differently.
struct entries {
  std::vector<uint8_t> data;
  entries &define(int line, std::string_view body, uint8_t type = DW_MACINFO_define) {
    data.push_back(type);
    data.push_back(static_cast<uint8_t>(line));
    data.insert(data.end(), body.begin(), body.end());
    // The body is a string view, so the zero byte that ends the string in the section has to be
    // added.
    data.push_back(0);
    return *this;
  }
  entries &undef(int line, std::string_view body) { return define(line, body, DW_MACINFO_undef); }
  entries &start(int line, int file) {
    data.insert(data.end(),
                {DW_MACINFO_start_file, static_cast<uint8_t>(line), static_cast<uint8_t>(file)});
    return *this;
  }
  entries &end() {
    data.push_back(DW_MACINFO_end_file);
    return *this;
  }
  entries &done() {
    data.push_back(0);
    return *this;
  }
};

dwarf2_line_header two_files() {
  dwarf2_line_header header;
  header.fields.directories = {"/usr/include"};
  // File and directory numbers count from 1 here: file 2 is stdio.h in directory 1, /usr/include.
  // m.c keeps the default directory and is resolved against the "/src" that decode passes.
  header.fields.files = {{.name = "m.c"}, {.name = "stdio.h", .directory = 1}};
  return header;
}

std::vector<std::string> decode(const entries &e) {
  recorder sink;
  dwarf_decode_macros(two_files(), e.data, 0, "/src", sink);
  return sink.events;
}

using strings = std::vector<std::string>;

TEST(macro_info, builds_the_inclusion_tree) {
  entries e;
  // DEBUG comes before any file is started, yet its event must follow the one that names the main
  // file, because it needs that file's number.
  e.define(0, "DEBUG 1").start(0, 1).define(3, "A 1").define(4, "B").define(5, "C ");
  e.start(6, 2).define(1, "F(x,y) x+y").undef(9, "F").end();
  // The blank before the parameter of G is dropped, H has an empty replacement, and I, whose
  // parameter list is never closed, gives no event.
  e.define(8, "G( a) a").define(9, "H(x)").define(10, "I(x").end().done();
  EXPECT_EQ(decode(e), (strings{
                           "main /src/m.c",
                           "/src/m.c:0 #define DEBUG [1]",
                           "/src/m.c:3 #define A [1]",
                           "/src/m.c:4 #define B []",
                           "/src/m.c:5 #define C []",
                           "/src/m.c:6 includes /usr/include/stdio.h",
                           "/usr/include/stdio.h:1 #define F(x,y) [x+y]",
                           "/usr/include/stdio.h:9 #undef F",
                           "/src/m.c:8 #define G(a) [a]",
                           "/src/m.c:9 #define H(x) []",
                       }));
}

TEST(macro_info, damaged_entries_complain) {
  // A bad file number names the file by it; entries that run off the section stop.
  entries bad_file;
  bad_file.start(0, 0).define(1, "X 1");
  EXPECT_EQ(decode(bad_file), (strings{"main <bad macro file number 0>",
                                       "<bad macro file number 0>:1 #define X [1]"}));
  entries before_main;
  // No file is ever started, so the definition has no file to belong to and the sink gets no call.
  before_main.define(1, "Y 2").done();
  EXPECT_EQ(decode(before_main), strings{});
  entries unmatched;
  // The second end has no open file to close; it must neither fail nor add an event.
  unmatched.start(0, 1).end().end().done();
  EXPECT_EQ(decode(unmatched), strings{"main /src/m.c"});
}

}  // namespace
