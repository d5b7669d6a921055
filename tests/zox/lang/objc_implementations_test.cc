// The implementations that a method specification or a selector names, found among the method
// symbols of a loaded program.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"
#include "tests/zox/lang/started_debugger.h"
#include "zox/cli/commands.h"
#include "zox/lang/objc/objc_lang.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/symtab.h"

namespace {

const char *const method_names[] = {"-[Shape area]", "+[Shape(Drawing) drawAt:with:]",
                                    "-[MyFoo count]", "-[Foo count]", "-[Foo bar:baz:]"};

/// A program whose symbols have the names of methods.  Our assembler knows no such names, so
/// they are written over stand-ins of the same lengths.
std::string method_program() {
  // The debugger may read the program again until the end.
  static const scratch_folder folder("objc_methods");
  if (folder.path().empty()) return "";
  std::string source = folder / "methods.s", object = folder / "methods.o",
              program = folder / "methods.exe";
  std::ofstream assembly(source);
  assembly << "\t.text\n\t.globl\tmain\nmain:\n\tjr\t$31\n\tnop\n";
  std::vector<std::string> stand_ins;
  for (size_t i = 0; i < std::size(method_names); ++i) {
    std::string stand_in = "Q" + std::to_string(i);
    stand_in.resize(std::string(method_names[i]).size(), '_');
    stand_ins.push_back(stand_in);
    assembly << "\t.globl\t" << stand_in << "\n" << stand_in << ":\n\tjr\t$31\n\tnop\n";
  }
  assembly.close();
  std::string build =
      "as -n32 -o " + object + " " + source + " && jov -o " + program + " " + object + " -e main";
  if (std::system(build.c_str()) != 0) return "";
  std::ifstream in(program, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (size_t i = 0; i < stand_ins.size(); ++i) {
    std::string old = stand_ins[i] + '\0';
    for (size_t at = bytes.find(old); at != std::string::npos; at = bytes.find(old, at + 1))
      bytes.replace(at, old.size(), std::string(method_names[i]) + '\0');
  }
  std::ofstream(program, std::ios::binary) << bytes;
  return program;
}

std::vector<std::string> names_of(const objc_implementations &found) {
  std::vector<std::string> names;
  for (minimal_symbol *each : found.minimal) names.push_back(symbol_natural_name(each));
  return names;
}

TEST(objc_implementations, follow_specifications_and_selectors) {
  start_debugger();
  std::string program = method_program();
  ASSERT_FALSE(program.empty()) << "the assembler and the linker made no program";
  execute_command("file " + program, false);

  std::optional<objc_implementations> found = find_imps(nullptr, nullptr, "-[Foo count] if x");
  ASSERT_TRUE(found);
  EXPECT_TRUE(found->debug.empty());
  EXPECT_EQ(names_of(*found), std::vector<std::string>{"-[Foo count]"});
  EXPECT_EQ(found->end, 13u);

  // A bare selector finds it in every class, ordered by class.
  found = find_imps(nullptr, nullptr, "count");
  ASSERT_TRUE(found);
  EXPECT_EQ(names_of(*found), (std::vector<std::string>{"-[Foo count]", "-[MyFoo count]"}));

  found = find_imps(nullptr, nullptr, "'+[Shape (Drawing) drawAt: with:]'");
  ASSERT_TRUE(found);
  EXPECT_EQ(names_of(*found), std::vector<std::string>{"+[Shape(Drawing) drawAt:with:]"});

  // Nothing found leaves the text as it was; what is no specification at all is refused.
  found = find_imps(nullptr, nullptr, "-[Nobody home]");
  ASSERT_TRUE(found);
  EXPECT_TRUE(found->minimal.empty());
  EXPECT_EQ(found->end, 0u);
  EXPECT_FALSE(find_imps(nullptr, nullptr, "a;b"));
}

}  // namespace
