/*
 * Checks how the words a compiler driver passes become a clang -cc1 command. read_compile_request
 * turns the words into a request or an error, and compiler_proper_command builds the command from
 * the request, clang's location, a run-time include directory and the output path. command_for
 * runs both, and has_run and has_word look for words in the result, so a test names the part it is
 * about and leaves the rest open. The refusals call read_compile_request alone and compare its
 * messages.
 */
#include "platform/tovic/compiler_proper.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The program, which becomes the command's first word, and the resource directory, from which the
// command's /res/include comes.
const compiler_location clang = {"/usr/bin/clang", "/res"};

argument_list command_for(argument_list driver, source_language language = source_language::c) {
  // The reader takes the first word as the program's name, so one is put in front; the list is a
  // copy, so the caller's stays as it was.
  driver.insert(driver.begin(), "tovic");
  request_result read = read_compile_request(driver, language);
  // ASSERT cannot be used in a function that returns a value, so a refused request is reported and
  // the command is still built.
  EXPECT_FALSE(read.error) << *read.error;
  return compiler_proper_command(read.request, clang, std::string("/rt/include"), "/tmp/out.s");
}

/// Whether the words appear in this order, one after the other.
bool has_run(const argument_list &command, const argument_list &run) {
  // search gives an empty range at the end when nothing matches.
  return std::ranges::search(command, run).begin() != command.end();
}

bool has_word(const argument_list &command, std::string_view word) {
  return std::ranges::find(command, word) != command.end();
}

TEST(compiler_command, defaults_to_big_endian_n32_mips3_static) {
  // The words after -dumpbase and -auxbase are values, not inputs, and the driver's -o /tmp/t.s
  // gives way to the path command_for passes, /tmp/out.s.
  argument_list command = command_for({"-quiet", "x.c", "-quiet", "-dumpbase", "x.c", "-mno-synci",
                                       "-auxbase", "x", "-o", "/tmp/t.s"});
  EXPECT_TRUE(has_run(command, {"/usr/bin/clang", "-cc1", "-triple", "mips64-unknown-elf",
                                "-target-cpu", "mips3", "-target-abi", "n32"}));
  EXPECT_TRUE(has_run(command, {"-target-feature", "+noabicalls", "-mrelocation-model", "static"}));
  EXPECT_FALSE(has_word(command, "-disable-mips-delay-filler"));
  EXPECT_TRUE(has_run(command, {"-isystem", "/rt/include", "-internal-isystem", "/res/include"}));
  EXPECT_TRUE(has_run(command, {"-x", "c", "x.c", "-o", "/tmp/out.s"}));
  EXPECT_TRUE(has_run(command, {"-O0", "-mframe-pointer=all"}));
  EXPECT_TRUE(has_word(command, "-S"));
  EXPECT_FALSE(has_word(command, "-E"));
}

TEST(compiler_command, follows_the_abi_byte_order_and_isa) {
  argument_list o32 = command_for({"x.c", "-mel", "-mabi=32", "-O2"});
  EXPECT_TRUE(has_run(o32, {"-triple", "mipsel-unknown-elf", "-target-cpu", "mips2", "-target-abi",
                            "o32", "-target-feature", "+fpxx", "-target-feature", "+nooddspreg"}));
  EXPECT_FALSE(has_word(o32, "-mframe-pointer=all"));
  argument_list n64 = command_for({"x.c", "-mabi=64", "-march=mips4", "-G", "4"});
  EXPECT_TRUE(has_run(
      n64, {"-triple", "mips64-unknown-elf", "-target-cpu", "mips4", "-target-abi", "n64"}));
  EXPECT_TRUE(has_run(n64, {"-mllvm", "-mips-ssection-threshold=4"}));
  argument_list pic = command_for({"x.c", "-fPIC", "-msoft-float"});
  EXPECT_TRUE(has_run(pic, {"-mrelocation-model", "pic", "-pic-level", "2"}));
  // Position-independent code uses the ABI calls, so the feature that turns them off must be gone.
  EXPECT_FALSE(has_word(pic, "+noabicalls"));
  EXPECT_TRUE(has_run(pic, {"-mfloat-abi", "soft"}));
  argument_list single = command_for({"x.c", "-msingle-float"});
  EXPECT_TRUE(has_run(single, {"-target-feature", "+single-float", "-mfloat-abi", "hard"}));
  // The later of the two options wins.
  EXPECT_FALSE(has_word(command_for({"x.c", "-msingle-float", "-mdouble-float"}), "+single-float"));
}

/// The DSP options are read as the assembler reads them in the order the driver passes them:
/// -mdsp, -mno-dsp, -mdspr2, -mno-dspr2, whatever their order on the command line.
TEST(compiler_command, gives_the_dsp_extension_that_the_assembler_takes) {
  struct dsp_case {
    argument_list words;
    std::string_view feature;  ///< empty for none
  };
  // The processor gives the default and explicit options replace it: 74kc alone has dspr2, with
  // -mdsp only dsp. For -march=24kc -mdspr2 -mno-dsp, the -mno-dsp is read first, so the -mdspr2
  // after it stands. With -mips32 the option -mdsp gives nothing, with -mips32r2 it does.
  const dsp_case cases[] = {
      {{"-march=24kec"}, "+dsp"},
      {{"-march=34kc"}, "+dsp"},
      {{"-march=74kc"}, "+dspr2"},
      {{"-march=74kc", "-mdsp"}, "+dsp"},
      {{"-mdspr2", "-march=74kc", "-mdsp"}, "+dspr2"},
      {{"-march=24kec", "-mno-dsp"}, ""},
      {{"-march=74kc", "-mno-dspr2"}, ""},
      {{"-march=24kc"}, ""},
      {{"-march=24kc", "-mdspr2", "-mno-dsp"}, "+dspr2"},
      {{"-mips32r2", "-mdsp"}, "+dsp"},
      {{"-mips32", "-mdsp"}, ""},
      {{}, ""},
  };
  for (const dsp_case &c : cases) {
    // o32, since the 64-bit ABIs refuse these options when code is to be made, as the loop further
    // down checks.
    argument_list words = {"x.c", "-mabi=32"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    argument_list command = command_for(words);
    const std::string shown = c.words.empty() ? "" : c.words.front() + " ...";
    // Both features are checked in every row, so an empty feature demands that neither appears.
    EXPECT_EQ(has_word(command, "+dsp"), c.feature == "+dsp") << shown;
    EXPECT_EQ(has_word(command, "+dspr2"), c.feature == "+dspr2") << shown;
  }
  for (std::string_view abi : {"-mabi=n32", "-mabi=64"}) {
    // Refused where code would be made; with -E, which makes none, the same ABIs are taken and dsp
    // is set in the request.
    request_result read = read_compile_request(
        {"tovic", "x.c", std::string(abi), "-mips64r2", "-mdspr2"}, source_language::c);
    ASSERT_TRUE(read.error) << abi;
    EXPECT_EQ(*read.error,
              "'-mdspr2' is not supported with a 64-bit ABI: no DSP code is made for it");
    EXPECT_TRUE(read_compile_request({"tovic", "-E", "x.c", std::string(abi), "-mips64r2", "-mdsp"},
                                     source_language::c)
                    .request.dsp);
  }
}

TEST(compiler_command, carries_debugging_preprocessing_and_language) {
  argument_list debug =
      command_for({"-Iinc", "-DX=1", "-U", "Y", "x.c", "-g", "-O3", "-Wall", "-std=c99"});
  EXPECT_TRUE(
      has_run(debug, {"-debug-info-kind=standalone", "-dwarf-version=3", "-gstrict-dwarf", "-O3"}));
  EXPECT_TRUE(has_run(debug, {"-Iinc", "-DX=1", "-U", "Y", "-Wall", "-std=c99"}));
  EXPECT_TRUE(has_run(command_for({"-isysroot", "/sys", "x.c"}), {"-isysroot", "/sys"}));
  EXPECT_TRUE(has_word(command_for({"x.c", "-g1"}), "-debug-info-kind=line-tables-only"));
  // -g0 cancels the -g before it.
  EXPECT_FALSE(has_word(command_for({"x.c", "-g", "-g0"}), "-gstrict-dwarf"));

  // -lang-asm overrides the language handed to command_for, which is C here by default.
  argument_list preprocess = command_for({"-E", "-lang-asm", "x.S", "-fno-directives-only"});
  EXPECT_TRUE(has_run(preprocess, {"-x", "assembler-with-cpp", "x.S"}));
  EXPECT_TRUE(has_word(preprocess, "-E"));
  EXPECT_TRUE(has_run(command_for({"-fpreprocessed", "x.i"}), {"-x", "cpp-output", "x.i"}));

  argument_list cplus = command_for({"x.cc"}, source_language::cplus);
  EXPECT_TRUE(has_run(cplus, {"-x", "c++", "x.cc"}));
  EXPECT_FALSE(has_word(cplus, "-fexceptions"));
  EXPECT_TRUE(has_run(command_for({"x.cc", "-fexceptions"}, source_language::cplus),
                      {"-fcxx-exceptions", "-fexceptions"}));
}

TEST(compiler_command, writes_dependencies_for_the_object) {
  // No -MT or -MQ is given, so the target is made from the name: x.o, without the directory of
  // src/x.c.
  EXPECT_TRUE(has_run(command_for({"-MD", "x.d", "src/x.c", "-dumpbase", "x.c"}),
                      {"-sys-header-deps", "-dependency-file", "x.d", "-MT", "x.o"}));
  // -MQ asks for quoting for make: $out.o is passed on as $$out.o.
  EXPECT_TRUE(has_run(command_for({"-MMD", "y.d", "-MQ", "$out.o", "x.c"}),
                      {"-dependency-file", "y.d", "-MT", "$$out.o"}));
  // With -MM and -E the dependencies are the output: -o names their file, and the preprocessed
  // text goes to /dev/null.
  argument_list only = command_for({"-E", "-MM", "x.c", "-o", "deps"});
  EXPECT_TRUE(has_run(only, {"-dependency-file", "deps", "-MT", "x.o"}));
  EXPECT_TRUE(has_run(only, {"-o", "/dev/null"}));
}

TEST(compiler_command, refuses_what_it_cannot_do) {
  // Here words begin with the program's name, since they do not go through command_for.
  struct refusal {
    argument_list words;
    const char *message;
  } refusals[] = {
      {{"tovic", "x.c", "-mabi=eabi"}, "the ABI 'eabi' is not supported"},
      {{"tovic", "x.c", "-mips16"}, "'-mips16' is not supported: no MIPS16 code is made"},
      {{"tovic", "x.c", "-mfoo"}, "unrecognized command-line option '-mfoo'"},
      {{"tovic", "x.c", "-gstabs"}, "'-gstabs': only DWARF debugging information is supported"},
      {{"tovic", "-E", "x.c", "y.c"}, "only one input can be preprocessed at a time: 'y.c'"},
      {{"tovic", "x.c", "-o"}, "missing argument to '-o'"},
      {{"tovic", "x.c", "-fstack-protector"},
       "'-fstack-protector' needs run-time support that this tool chain does not have"},
      {{"tovic", "x.c", "-mfp32"}, "'-mfp32' is not supported"},
      {{"tovic", "x.c", "-mfp64", "-mabi=32"}, "'-mfp64' is not supported with -mabi=32"},
      {{"tovic", "x.c", "-frounding-math"},
       "'-frounding-math' is not supported: code is compiled for the default rounding and quiet "
       "NaNs"},
      {{"tovic", "x.c", "-fsignaling-nans"},
       "'-fsignaling-nans' is not supported: code is compiled for the default rounding and quiet "
       "NaNs"},
  };
  for (const refusal &r : refusals) {
    request_result read = read_compile_request(r.words, source_language::c);
    // Stops before the next line would read an empty optional.
    ASSERT_TRUE(read.error) << r.words.back();
    EXPECT_EQ(*read.error, r.message);
  }
}

}  // namespace
