/*
 * Checks how a compiler driver's link command becomes the linker's own: abi_of_options picks the
 * ABI from quoted options, and linker_arguments uses it to choose the emulation and to prefer an
 * ABI's subfolder. The second part works on real files in a temporary folder, since which paths
 * change depends on what exists there.
 */
#include "platform/bundro/link_command.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The last -mabi wins; 32, n32 and 64 give o32, n32 and n64, and without the option the answer is
// n32.
TEST(link_command, reads_the_abi_from_the_exported_options) {
  EXPECT_EQ(abi_of_options(""), "n32");
  EXPECT_EQ(abi_of_options("'-g' '-mabi=32' '-EL'"), "o32");
  EXPECT_EQ(abi_of_options("'-mabi=64' '-O2' '-mabi=n32'"), "n32");
  EXPECT_EQ(abi_of_options("'-o' '-mabi=64.o' '-mabi=64'"), "n64");
}

class run_time_folder : public testing::Test {
protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/bundro-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    for (const char *abi : {"/o32", "/n64"}) {
      mkdir((folder_ + abi).c_str(), 0755);
      std::ofstream(folder_ + abi + "/crti.o") << "";
    }
    std::ofstream(folder_ + "/crti.o") << "";
    // The subfolders get no crtn.o, so its path must come through unchanged.
    std::ofstream(folder_ + "/crtn.o") << "";
  }
  void TearDown() override {
    // rmdir removes only empty folders, so each file that SetUp creates has to be listed here.
    for (const char *file : {"/o32/crti.o", "/n64/crti.o", "/crti.o", "/crtn.o"})
      unlink((folder_ + file).c_str());
    for (const char *abi : {"/o32", "/n64"}) rmdir((folder_ + abi).c_str());
    rmdir(folder_.c_str());
  }
  std::string folder_;
};

TEST_F(run_time_folder, puts_the_abi_first) {
  const std::string &d = folder_;
  const argument_list driver = {"bundro",      "--sysroot=/s", "-EL",    "-mips3", "-o",
                                "x",           d + "/crti.o",  "-L" + d, "-L",     d,
                                d + "/crtn.o", "a.o",          "-lyrc",  "-T",     "sim.lds"};
  // Each -L, joined or separate, becomes two, so that o32 is searched first and the plain folder
  // still serves as a fallback.
  const argument_list expected = {"-m",
                                  "elf32ltsmip",
                                  "-EL",
                                  "-o",
                                  "x",
                                  d + "/o32/crti.o",
                                  "-L" + d + "/o32",
                                  "-L" + d,
                                  "-L" + d + "/o32",
                                  "-L" + d,
                                  d + "/crtn.o",
                                  "a.o",
                                  "-lyrc",
                                  "-T",
                                  "sim.lds"};
  EXPECT_EQ(linker_arguments(driver, "o32"), expected);
}

TEST_F(run_time_folder, leaves_n32_and_the_user_alone) {
  const argument_list driver = {"bundro",       "-EB", "-m", "elf32btsmip", folder_ + "/crti.o",
                                "-L" + folder_, "x.o"};
  EXPECT_EQ(linker_arguments(driver, "n32"), argument_list(driver.begin() + 1, driver.end()));
  // Without -EL or -EB the emulation is big-endian.
  const argument_list big = {"bundro", "x.o"};
  EXPECT_EQ(linker_arguments(big, "n64"), (argument_list{"-m", "elf64btsmip", "x.o"}));
  EXPECT_EQ(linker_arguments(big, "n32"), (argument_list{"-m", "elf32btsmipn32", "x.o"}));
}

}  // namespace
