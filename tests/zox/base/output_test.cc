/*
 * Checks the text produced by the pager, the string printers, the table and list builders and the
 * annotation markers. The fixture sends the standard streams and a console builder into one memory
 * file, which the tests compare byte for byte. It also saves the line width, the page height and
 * the service hooks, so a test can replace them freely. The tests of misuse provoke internal
 * errors on purpose and answer the resulting question through a hook, so that the program carries
 * on.
 */
#include <gmock/gmock.h>

#include "pallum/scope.h"
#include "zox/base/exceptions.h"
#include "zox/base/hooks.h"
#include "zox/base/internal_problem.h"
#include "zox/base/options.h"
#include "zox/output/annotations.h"
#include "zox/output/pager.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"

namespace {

class output : public testing::Test {
protected:
  output() {
    divert_standard_streams(&printed);
    reinitialize_more_filter();
  }
  ~output() override {
    // Called while output still goes to the memory file, which outlives this body. The saved
    // settings are put back later still, when the members are destroyed.
    wrap_here("");
    divert_standard_streams(nullptr);
  }

  scoped_restore<unsigned> width{chars_per_line};
  scoped_restore<unsigned> height{lines_per_page};
  scoped_restore<core_services> services{core};
  mem_file printed;
  // Declared after the file it writes to, and so destroyed before it.
  ui_out_ptr builder = cli_out_new(&printed);
  ui_out *out = builder.get();
  ui_out *uiout_before_commands = uiout;
};

TEST_F(output, lines_break_only_at_wrap_points) {
  chars_per_line = 20;
  puts_filtered("first\t");
  wrap_here("> ");
  puts_filtered("fits, ");
  wrap_here(">> ");
  // With tab stops of 8, the tab ends at column 8 and "fits, " at 14; "does not" would reach 22,
  // past the width of 20. The break goes to the latest wrap point, whose indent is printed, while
  // the unused "> " is not. The last line has no wrap point and stays whole.
  puts_filtered("does not\nthis long line has nowhere to break\n");
  EXPECT_EQ(printed.contents(),
            "first\tfits, \n>> does not\nthis long line has nowhere to break\n");
}

TEST_F(output, wrapped_text_waits_for_the_next_page) {
  chars_per_line = 10;
  lines_per_page = 2;
  // The hook prints while the text after the wrap point is still held back. That text must come
  // out after the prompt, with its indent, and not be flushed by the hook's own calls. The empty
  // reply lets output continue.
  core.read_pager_reply = [](std::string_view) -> std::optional<std::string> {
    wrap_here("");
    puts_unfiltered("[more]");
    return "";
  };
  puts_filtered("12345");
  wrap_here("  ");
  // Five columns and six more make 11, over the width of 10, so the line breaks at the wrap point
  // and fills the first page.
  puts_filtered("678901\n");
  EXPECT_EQ(printed.contents(), "12345\n[more]  678901\n");
}

TEST_F(output, lists_go_in_columns) {
  chars_per_line = 20;
  // Three columns of 6 fit in a width of 20, so the fourth name starts a new line. The last name
  // on a line gets no padding.
  for (const char *name : {"a", "bb", "ccc", "d"}) puts_filtered_tabular(name, 6, false);
  EXPECT_EQ(printed.contents(), "a     bb    ccc\nd");
}

TEST_F(output, escapes) {
  fputstr_filtered("\"'\\\n\x7f\xa0", '"', &printed);
  // From here on, bytes above 0x7f are written in octal: 0xa0 becomes \240, where the call before
  // left it as it was.
  scoped_restore seven_bits(sevenbit_strings, true);
  fputstr_filtered("\xa0", 0, &printed);
  EXPECT_EQ(printed.release(), "\\\"'\\\\\\n\\177\xa0\\240");

  // A carriage return ends a piece on its own but stays together with a newline that follows it.
  // Each piece gets its own prefix and suffix.
  puts_debug("<", "a\r\nb\rc", ">");
  puts_debug("[", "\x01\n", "]");
  EXPECT_EQ(printed.contents(), "<a\\r\\n>\n<b\\r>\n<c>\n[\\x01\\n]\n");
}

TEST_F(output, tables_align_their_columns) {
  core.address_bits = [](zoxarch *) { return 32; };
  // With 0 rows the table prints nothing, neither headers nor fields, so the expected text comes
  // from the second pass alone.
  for (int rows : {0, 1}) {
    table_scope table(out, 3, rows, "t");
    ui_out_table_header(out, 3, align_right, "n", "N");
    ui_out_table_header(out, 7, align_center, "c", "ab");
    ui_out_table_header(out, 4, align_left, "l", "L");
    ui_out_table_body(out);
    tuple_scope row(out);
    ui_out_field_int(out, "n", 12345);
    ui_out_field_string(out, "c", "x");
    ui_out_field_skip(out, "l");
    ui_out_field_core_addr(out, "extra", nullptr, 0xffffffff80010000);
  }
  // Centering "ab" in 7 leaves 5 blanks, 3 on the left and 2 on the right. 12345 is wider than its
  // column and is printed whole. The skipped field still takes its 4 columns, and the address is
  // cut to 32 bits.
  EXPECT_EQ(printed.contents(), "  N    ab   L    \n"
                                "12345    x         0x80010000");
}

TEST_F(output, misuse_of_a_builder_is_an_internal_error_that_unwinds_cleanly) {
  scoped_restore carry_on(internal_error_problem);
  internal_error_problem.should_dump_core = problem_response::no;
  scoped_restore answering(deprecated_query_hook, [](std::string_view question) {
    puts_unfiltered(question);
    return false;
  });
  core.input_from_terminal = [] { return true; };

  // The second attempt gives the same message only if unwinding from the first closed both the
  // table and the list.
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_FALSE(catch_errors([&] {
      list_scope list(out);
      table_scope table(out, 1, 1, "t");
      ui_out_field_int(out, "early", 1);
    }));
    EXPECT_THAT(printed.release(), testing::HasSubstr("table_body missing"));
  }
}

TEST_F(output, builders_nest_seven_deep_and_close_what_they_opened) {
  scoped_restore carry_on(internal_error_problem);
  internal_error_problem.should_dump_core = problem_response::no;
  scoped_restore answering(deprecated_query_hook, [](std::string_view question) {
    puts_unfiltered(question);
    return false;
  });
  core.input_from_terminal = [] { return true; };

  auto nest = [&](int depth) {
    // The levels opened here are left open on purpose; the steps below depend on the depth reached
    // so far.
    return catch_errors([&] {
      for (int level = 0; level < depth; ++level) ui_out_begin(out, ui_out_list, "l");
    });
  };
  EXPECT_TRUE(nest(7));
  EXPECT_EQ(printed.release(), "");
  EXPECT_FALSE(nest(1));
  EXPECT_THAT(printed.release(),
              testing::HasSubstr("push_level: Assertion `uiout->level >= 0 && uiout->level < "
                                 "MAX_UI_OUT_LEVELS' failed."));
  // The innermost level is a list, so closing a tuple fails and leaves that level open. Seven
  // closings are therefore still needed below, and an eighth finds nothing to close.
  EXPECT_FALSE(catch_errors([&] { ui_out_end(out, ui_out_tuple); }));
  EXPECT_THAT(printed.release(),
              testing::HasSubstr("pop_level: Assertion `current_level (uiout)->type == type'"));
  for (int level = 0; level < 7; ++level) ui_out_end(out, ui_out_list);
  EXPECT_FALSE(catch_errors([&] { ui_out_end(out, ui_out_list); }));
  EXPECT_THAT(printed.release(), testing::HasSubstr("pop_level: Assertion `uiout->level > 0"));
}

TEST_F(output, a_console_builder_remembers_one_redirection) {
  mem_file first, second;
  EXPECT_FALSE(ui_out_redirect(uiout_before_commands, &first));
  ASSERT_TRUE(ui_out_redirect(out, &first));
  ui_out_text(out, "1");
  ui_out_redirect(out, &second);
  ui_out_text(out, "2");
  ui_out_redirect(out, nullptr);
  ui_out_text(out, "3");
  // Only one earlier stream is remembered. The second redirection replaced the console's stream
  // with the first file, so this call changes nothing and "4" goes to the first file too.
  ui_out_redirect(out, nullptr);
  ui_out_text(out, "4");
  EXPECT_EQ(first.contents(), "134");
  EXPECT_EQ(second.contents(), "2");
  EXPECT_EQ(printed.contents(), "");
}

TEST_F(output, the_annotation_level_chooses_the_markers) {
  const char *expected[] = {"", "",
                            "\n\032\032elt\n\n\032\032stopped\n\n\032\032breakpoints-invalid\n",
                            "\n\032\032stopped\n"};
  for (int level = 0; level < 4; ++level) {
    scoped_restore annotating(annotation_level, level);
    annotate_elt();
    // The change is not reported at once: at level 2 its marker follows "stopped", although this
    // call comes earlier.
    annotate_ignore_count_change();
    annotate_stopped();
    EXPECT_EQ(printed.release(), expected[level]);
  }
}

TEST_F(output, markers_carry_positions_and_whether_a_value_can_be_dereferenced) {
  core.address_bits = [](zoxarch *) { return 32; };
  core.can_dereference = [](type *value_type) { return value_type != nullptr; };
  // The dereference check is replaced, so any non-null type stands for a pointer.
  type *pointer = reinterpret_cast<type *>(&printed);
  const char *expected[] = {
      "", "\032\032t.c:3:17:beg:0x10\n",
      ("\n\032\032value-begin *\n\n\032\032arg-value -\n"
       "\n\032\032value-history-begin 4 -\n\n\032\032source t.c:3:17:middle:0x10\n"),
      "\n\032\032source t.c:3:17:middle:0x10\n"};
  for (int level = 0; level < 4; ++level) {
    scoped_restore annotating(annotation_level, level);
    annotate_value_begin(pointer);
    annotate_arg_value(nullptr);
    annotate_value_history_begin(4, nullptr);
    // At level 1 the position is marked "beg" and has no "source" word; from level 2 on it is
    // marked "middle". In the value markers '*' means the type can be dereferenced and '-' that it
    // cannot.
    if (level > 0) annotate_source("t.c", 3, 17, level > 1, nullptr, 0x10);
    EXPECT_EQ(printed.release(), expected[level]) << "level " << level;
  }
}

}  // namespace
