// The scrubber copies the commonest lines in one go; what it gives for them must not differ from
// the character-by-character path, which a comment in front of the line forces.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "dorp/input/scrubber.h"

namespace {

std::string scrub(const std::string &text) {
  std::string out;
  scrubber(text).scrub_lines(out);
  return out;
}

TEST(scrubber, plain_lines_read_as_by_the_general_path) {
  const char *const lines[] = {
      "\tlw\t$2,0($4)\n",   "\tnop\n",          "\tnop \n",           "  jr $31  \n",
      "\taddu $2, $3,$4\n", "\tb 1f\n",         "\tli $2,'a'\n",      "\tla $2,x # note\n",
      "\t.word 1,2\t\n",    "\tlw $2,x+4 \t\n", "\t\\arg $2,$3\n",    "\tmove $2,$3;nop\n",
      "\tj x/* c */\n",     "\tsw $2,($sp)\n",  "\t.ascii \"a b\"\n", "\tfoo\tbar baz\n",
  };
  for (const std::string line : lines) {
    EXPECT_EQ(scrub(line), scrub("/**/" + line)) << line;
  }
}

TEST(scrubber, long_plain_lines_read_as_by_the_general_path) {
  // Words that end, or hold a character that ends them, at every place of two blocks of sixteen.
  const std::string enders = " \t:;\"'#/!\v";
  for (size_t length = 1; length <= 40; ++length) {
    for (size_t at = 0; at < length; ++at) {
      // One character of the word is replaced at each place in turn, and the place also picks
      // which: place 12 takes enders[2], the colon. Lengths up to 40 cover two whole blocks and a
      // short piece after them.
      std::string word(length, 'w');
      word[at] = enders[at % enders.size()];
      // The word stands in turn as the first word after a tab, as an operand after a tab, as an
      // operand after a space with a blank behind it, and as the first word after two spaces.
      for (const std::string &line : {"\t" + word + "\n", "\tlw\t" + word + "\n",
                                      "\tlw " + word + " \n", "  " + word + "\n"}) {
        EXPECT_EQ(scrub(line), scrub("/**/" + line)) << line;
      }
    }
  }
}

// Lines grow from 31 to 70 characters, so the limit given to scrub_lines falls at different places
// in them.
TEST(scrubber, a_run_of_plain_lines_ends_where_the_general_path_ends_it) {
  std::string text, forced;
  for (int i = 0; i < 40; ++i) {
    const std::string line = "\tlw\t$" + std::to_string(i % 32) + ",a_long_symbol_name_" +
                             std::string(i, 'x') + "($4)\n";
    text += line;
    forced += "/**/" + line;
  }
  const auto runs = [](const std::string &source) {
    // One reader serves all the calls, each going on where the last one stopped. The outputs are
    // kept apart, so the same text cut at another line fails the comparison.
    scrubber reader(source);
    std::vector<std::string> found;
    while (!reader.at_end()) {
      std::string out;
      reader.scrub_lines(out, 100);
      found.push_back(out);
    }
    return found;
  };
  EXPECT_EQ(runs(text), runs(forced));
}

TEST(scrubber, plain_lines_keep_one_blank_between_words) {
  // The tests above only compare two paths with each other; this one fixes the text itself, with
  // one blank kept in front and those at the end of a line dropped.
  EXPECT_EQ(scrub("\tlw\t$2,0($4)\n\tjr $31  \n\tnop\n"), " lw $2,0($4)\n jr $31\n nop\n");
}

TEST(scrubber, reads_the_operands_of_float_and_section_directives_as_theirs) {
  // Each pair is the source and its scrubbed form. A blank before a colon stays after .float but
  // goes after .word, and a # that starts a comment in .word stays in the operands of .section.
  // Even there a # followed by a blank starts a comment, and a semicolon ends the special reading,
  // so the .word after it loses its #c.
  const std::pair<const char *, const char *> cases[] = {
      {"\t.float :3f800000\n", " .float :3f800000\n"},
      {"x : .DOUBLE :1 # c\n", "x:.DOUBLE :1\n"},
      {"\tx :nop\n", " x:nop\n"},
      {"\t.word 1 :2\n", " .word 1:2\n"},
      {"\t.section foo, #alloc ,#write # c\n", " .section foo,#alloc,#write\n"},
      {"\t.pushsection foo,#tls\n", " .pushsection foo,#tls\n"},
      {"\t.type f, #function\n", " .type f,#function\n"},
      {"\t.vtable_inherit c, #_p\n\t.vtable_entry c,#8\n",
       " .vtable_inherit c,#_p\n .vtable_entry c,#8\n"},
      {"\t.section foo,# c\n", " .section foo,\n"},
      {"\t.word 1,#alloc\n", " .word 1,\n"},
      {"\t.section foo;.word 1,#c\n", " .section foo;.word 1,\n"},
  };
  for (const auto &[text, scrubbed] : cases) EXPECT_EQ(scrub(text), scrubbed) << text;
}

}  // namespace
