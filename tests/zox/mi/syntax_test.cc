// The parts of the machine interface that no session reaches one by one: the input parser, the
// command table, the option scanner, and the text the output builder and streams make.

#include <gmock/gmock.h>

#include "pallum/scope.h"
#include "tests/zox/mi/started_debugger.h"
#include "zox/base/exceptions.h"
#include "zox/mi/mi_cmds.h"
#include "zox/mi/mi_out.h"
#include "zox/mi/mi_parse.h"
#include "zox/output/printing.h"

namespace {

using testing::ElementsAreArray;

// One accepted line with the parse expected of it. The defaults describe a line with no raw
// argument text, and -1 means that no thread or frame was given.
struct parse_case {
  const char *line;
  const char *token;
  mi_command_type op;
  const char *command;
  std::vector<std::string> argv;
  const char *args = "";
  int thread = -1;
  int frame = -1;
};

// Called by both fixtures and by the table test, so that each can run alone or in any order;
// repeated calls do nothing more.
void build_command_table() { start_debugger(); }

class parser : public testing::TestWithParam<parse_case> {
protected:
  parser() { build_command_table(); }
};

TEST_P(parser, splits_the_line) {
  const parse_case &want = GetParam();
  mi_parse_result result = mi_parse(want.line);
  // This has to be an assertion that stops the test, because the parse is dereferenced next and is
  // absent for a rejected line.
  ASSERT_TRUE(result.parse) << result.rejection->message;
  // The keyword struct is needed: the function mi_parse has the same name as the type and hides
  // it.
  const struct mi_parse &parse = *result.parse;
  EXPECT_EQ(parse.token, want.token);
  EXPECT_EQ(parse.op, want.op);
  EXPECT_EQ(parse.command, want.command);
  EXPECT_THAT(parse.argv, ElementsAreArray(want.argv));
  EXPECT_EQ(parse.args, want.args);
  EXPECT_EQ(parse.thread, want.thread);
  EXPECT_EQ(parse.frame, want.frame);
}

// The first two rows differ by one blank: "123-break-list" is a machine command, while "123
// -break-list" is a console command that keeps its dash. For console text leading blanks go and
// trailing ones stay. In quoted arguments "\101" is octal for 'A'. The thread and frame options
// are taken out of the argument vector, so "--thread 1 --frame 2 0 1" leaves "0" and "1". The row
// for exec-arguments has an empty vector and its text passed on raw, double blank and quotes
// included.
INSTANTIATE_TEST_SUITE_P(
    lines, parser,
    testing::Values(
        parse_case{"123-break-list", "123", MI_COMMAND, "break-list", {}},
        parse_case{"123 -break-list", "123", CLI_COMMAND, "-break-list", {}},
        parse_case{"", "", CLI_COMMAND, "", {}},
        parse_case{"  print 1 ", "", CLI_COMMAND, "print 1 ", {}},
        parse_case{R"(-var-create - * "a b")", "", MI_COMMAND, "var-create", {"-", "*", "a b"}},
        parse_case{R"(-data-evaluate-expression "\101\"\t")",
                   "",
                   MI_COMMAND,
                   "data-evaluate-expression",
                   {"A\"\t"}},
        parse_case{"-stack-list-frames --thread 1 --frame 2 0 1",
                   "",
                   MI_COMMAND,
                   "stack-list-frames",
                   {"0", "1"},
                   "",
                   1,
                   2},
        parse_case{"-stack-info-depth --thread -3", "", MI_COMMAND, "stack-info-depth", {}, "", -3},
        parse_case{
            R"(-exec-arguments a  "b c")", "", MI_COMMAND, "exec-arguments", {}, R"(a  "b c")"}));

struct rejection_case {
  const char *line;
  const char *token;
  const char *message;
};

class rejections : public testing::TestWithParam<rejection_case> {
protected:
  rejections() { build_command_table(); }
};

// The token must survive a rejection, since a front end uses it to match the error to its request.
TEST_P(rejections, are_reported_with_the_token) {
  const rejection_case &want = GetParam();
  mi_parse_result result = mi_parse(want.line);
  ASSERT_FALSE(result.parse);
  EXPECT_EQ(result.rejection->token, want.token);
  EXPECT_EQ(result.rejection->message, want.message);
}

// A closing quote must be followed by a blank or the end, and "\0" is refused inside a string. The
// frame 4294967297 is 2^32 + 1, which would become 1 if it were cut to 32 bits, so the range has
// to be checked. A repeated option is refused even when both values agree, as with the two
// "--thread 1".
INSTANTIATE_TEST_SUITE_P(
    lines, rejections,
    testing::Values(
        rejection_case{"5-nonesuch x", "5", "Undefined MI command: nonesuch"},
        rejection_case{R"(-var-create - * "a"b)", "",
                       R"(Problem parsing arguments: var-create - * "a"b)"},
        rejection_case{R"(-var-create "a)", "", R"(Problem parsing arguments: var-create "a)"},
        rejection_case{R"(7-data-evaluate-expression "\0")", "7",
                       R"(Problem parsing arguments: data-evaluate-expression "\0")"},
        rejection_case{"-thread-info --thread 2x", "", "Invalid value for the '--thread' option"},
        rejection_case{"-thread-info --frame 4294967297", "",
                       "Invalid value for the '--frame' option"},
        rejection_case{"-thread-info --thread 1 --frame 0 --thread 1", "",
                       "Duplicate '--thread' option"},
        rejection_case{"-thread-info --frame 1 --frame 0", "", "Duplicate '--frame' option"}));

TEST(command_table, finds_every_name_and_nothing_near_one) {
  build_command_table();
  // The command definitions are expanded again with just the first column kept, so a new command
  // is covered without editing this list; the count of 86 below does have to be changed with it.
  static constexpr const char *names[] = {
#define MI_COMMAND(text, cli, args, handler) text,
#include "zox/mi/mi_cmds.def"
#undef MI_COMMAND
  };
  for (const char *name : names) {
    const mi_cmd *row = mi_lookup(name);
    ASSERT_NE(row, nullptr) << name;
    EXPECT_STREQ(row->name, name);
    // A row has either a console command or a handler: the two sides differ when it has both or
    // neither.
    EXPECT_EQ(row->cli_command == nullptr, row->argv_func != nullptr) << name;
    std::string near = name;
    // Changes the last letter, so "exec-arguments" is looked up as "exec-argumentz"; a name that
    // already ends in 'z' gets 'y', or it would find itself. A new command that matches such an
    // altered name would make this test fail.
    near.back() = near.back() == 'z' ? 'y' : 'z';
    EXPECT_EQ(mi_lookup(near), nullptr) << near;
  }
  EXPECT_EQ(std::size(names), 86u);
  EXPECT_STREQ(mi_lookup("exec-arguments")->cli_command, "set args");
}

TEST(options, are_scanned_up_to_the_operands) {
  // One option, "-o", which takes an argument and is reported as 0.
  static constexpr mi_opt read_memory[] = {{"o", 0, true}};
  const std::vector<std::string> argv = {"-o", "4", "addr", "-x"};
  // The position is passed by reference and carries the scan from call to call. The first call
  // takes "-o" and "4" and moves it to 2; the second stops at the operand "addr" with -1 and
  // clears the argument. The "-x" behind the operand is not examined, so it raises no error.
  int optind = 0;
  const std::string *optarg = nullptr;
  EXPECT_EQ(mi_getopt("p", argv, read_memory, optind, optarg), 0);
  EXPECT_EQ(*optarg, "4");
  EXPECT_EQ(mi_getopt("p", argv, read_memory, optind, optarg), -1);
  EXPECT_EQ(optind, 2);
  EXPECT_EQ(optarg, nullptr);

  // Runs a scan that is expected to fail and returns a copy of its message, which stays valid
  // after the exception record is gone.
  auto message = [](auto &&scan) {
    const exception_record failure = catch_exception(uiout, scan);
    return std::string(failure.what());
  };
  EXPECT_EQ(message([] {
              const std::vector<std::string> args = {"-x"};
              mi_valid_noargs("p", args);
            }),
            "p: Unknown option ``x''");
  EXPECT_EQ(message([&] {
              const std::vector<std::string> args = {"-o"};
              int at = 0;
              mi_getopt("p", args, read_memory, at, optarg);
            }),
            "p: Option -o requires an argument");
  // A lone "--" ends the options and leaves no operand, so it counts as no arguments.
  EXPECT_TRUE(mi_valid_noargs("p", std::vector<std::string>{"--"}));
  EXPECT_FALSE(mi_valid_noargs("p", std::vector<std::string>{"word"}));
  EXPECT_TRUE(mi_valid_noargs("p", {}));
}

class builder : public testing::Test {
protected:
  // Moves what was built so far into a string. The builder is empty afterwards, so each call shows
  // just what was added since the last one.
  std::string taken() {
    mem_file text;
    mi_out_put(out, &text);
    return text.release();
  }

  // With this set, bytes outside seven-bit ASCII are written as octal escapes; the old setting
  // comes back when the fixture goes.
  scoped_restore<bool> sevenbit{sevenbit_strings, true};
  ui_out_ptr owner = mi_out_new(2);
  // Must be declared after the owner, from which it is initialised.
  ui_out *out = owner.get();
};

// The first field gets a comma too, because a record's fields follow other text; the first element
// inside a list or tuple gets none. Plain text is dropped, and a skipped field still appears, with
// an empty value.
TEST_F(builder, separates_fields_with_commas_only) {
  { tuple_scope empty(out, "a"); }
  ui_out_field_int(out, "n", -3);
  {
    list_scope values(out, "l");
    ui_out_field_string(out, "", "x");
    { tuple_scope inner(out); }
  }
  ui_out_text(out, "dropped");
  ui_out_field_skip(out, "s");
  EXPECT_EQ(taken(), R"(,a={},n="-3",l=["x",{}],s="")");
  EXPECT_EQ(taken(), "");
  EXPECT_EQ(mi_version(out), 2);
}

TEST_F(builder, escapes_every_string) {
  // The bytes 0xe9 and 0x7f come out as octal 351 and 177, while tab and newline keep their letter
  // escapes.
  ui_out_field_string(out, "v", "\"\\\t\xe9\x7f\n");
  ui_out_field_fmt(out, "f", "say \"%s\"", "hi");
  EXPECT_EQ(taken(), R"(,v="\"\\\t\351\177\n",f="say \"hi\"")");
}

TEST_F(builder, writes_a_table_as_a_tuple_with_header_and_body) {
  {
    // The inner block closes the table before the text is taken; the closing brackets of the body
    // and the table are written by then.
    table_scope table(out, 1, 0, "tbl");
    ui_out_table_header(out, 3, align_left, "c", "C");
    ui_out_table_body(out);
  }
  EXPECT_EQ(taken(), R"(,tbl={nr_rows="0",nr_cols="1",hdr=[{width="3",alignment="-1",)"
                     R"(col_name="c",colhdr="C"}],body=[]})");
  mi_out_rewind(out);
}

TEST(console_streams, write_one_record_per_line_or_flush) {
  scoped_restore<bool> sevenbit{sevenbit_strings, true};
  mem_file raw;
  {
    // Text is held until a line ends or the stream is flushed: "ab" leaves the target empty, and
    // with "c\n" it makes the single record ~"abc\n". The text "q" in quotes has no newline and
    // needs the flush.
    std::unique_ptr<ui_file> console = mi_console_file_new(&raw, "~", '"');
    console->write("ab");
    EXPECT_EQ(raw.contents(), "");
    console->write("c\n");
    console->flush();
    console->write("\"q\"");
    console->flush();
  }
  // A quote character of 0 leaves the text unquoted and its own quotes as they are, but a
  // backslash is still doubled.
  std::unique_ptr<ui_file> event = mi_console_file_new(&raw, "=", 0);
  event->write("thread-exited,id=\"1\"\\");
  event->flush();
  EXPECT_EQ(raw.contents(), "~\"abc\\n\"\n~\"\\\"q\\\"\"\n=thread-exited,id=\"1\"\\\\\n");
}

}  // namespace
