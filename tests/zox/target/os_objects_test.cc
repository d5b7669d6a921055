// The auxiliary vector and the OS-data tables, served by a made-up layer: only a remote stub
// delivers them in this system.

#include <gtest/gtest.h>

#include "pallum/bytes.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/exceptions.h"
#include "zox/cli/commands.h"
#include "zox/cli/registration.h"
#include "zox/output/stream.h"
#include "zox/output/ui_out.h"
#include "zox/target/auxv.h"
#include "zox/target/memory.h"
#include "zox/target/osdata.h"
#include "zox/target/target.h"
#include "zox/value/types/builtin_types.h"

#include "tests/zox/lang/started_debugger.h"

namespace {

std::vector<zox_byte> served_auxv;
std::string served_osdata;
std::vector<zox_byte> served_siginfo;

LONGEST serve(target_ops *, target_object object, const char *, zox_byte *readbuf, const zox_byte *,
              ULONGEST offset, LONGEST length) {
  std::string_view data;
  if (object == TARGET_OBJECT_AUXV) {
    data = text_of(served_auxv);
  } else if (object == TARGET_OBJECT_OSDATA) {
    data = served_osdata;
  } else if (object == TARGET_OBJECT_SIGNAL_INFO && !served_siginfo.empty()) {
    data = text_of(served_siginfo);
  } else {
    return -1;
  }
  if (!readbuf) return -1;
  if (offset >= data.size()) return 0;
  const LONGEST count = std::min<LONGEST>(length, data.size() - offset);
  std::copy_n(data.data() + offset, count, readbuf);
  return count;
}

target_ops serving_ops;

/// Entries of the current architecture's pointer size and byte order.
std::vector<zox_byte> auxv_of(std::initializer_list<ULONGEST> words) {
  const int size = zoxarch_ptr_bit(target_zoxarch) / 8;
  const byte_order order = zoxarch_byte_order(target_zoxarch);
  std::vector<zox_byte> bytes(words.size() * size);
  std::size_t at = 0;
  for (ULONGEST word : words) {
    store_unsigned(std::span(bytes.data() + at, size), word, order);
    at += size;
  }
  return bytes;
}

class os_objects : public testing::Test {
protected:
  static void SetUpTestSuite() {
    start_debugger_then([] {
      serving_ops.to_shortname = "serving";
      serving_ops.to_longname = "Serves objects";
      serving_ops.to_doc = "";
      serving_ops.to_stratum = stratum_process;
      serving_ops.to_xfer_partial = serve;
      auto yes = [](target_ops *) { return 1; };
      serving_ops.to_has_stack = yes;
      serving_ops.to_has_memory = yes;
      serving_ops.to_magic = OPS_MAGIC;
    });
  }
  void SetUp() override {
    push_target(&serving_ops);
    saved_stream_ = zox_stdout;
    zox_stdout = &text_;
    saved_builder_ = std::exchange(uiout, console_.get());
  }
  void TearDown() override {
    uiout = saved_builder_;
    zox_stdout = saved_stream_;
    pop_all_targets_above(stratum_file, false);
    served_auxv.clear();
    served_osdata.clear();
  }
  std::string run(const char *command) {
    execute_command(command, false);
    return text_.release();
  }
  std::string error_of(const char *command) {
    try {
      execute_command(command, false);
    } catch (const exception_record &thrown) {
      text_.release();
      return thrown.what();
    }
    return "no error";
  }

  mem_file text_;
  ui_file *saved_stream_ = nullptr;
  ui_out_ptr console_ = cli_out_new(nullptr);
  ui_out *saved_builder_ = nullptr;
};

TEST_F(os_objects, auxv_entries_print_by_their_format) {
  served_auxv = auxv_of({6, 4096, 9, 0x400000, 99, 0x1234, 0, 0});
  EXPECT_EQ(run("info auxv"), "6    AT_PAGESZ            System page size               4096\n"
                              "9    AT_ENTRY             Entry point of program         0x400000\n"
                              "99   ???                                                 0x1234\n"
                              "0    AT_NULL              End of vector                  0x0\n");
}

TEST_F(os_objects, auxv_stops_at_its_end_and_ignores_a_partial_entry) {
  served_auxv = auxv_of({6, 4096, 0, 0, 5, 3});
  served_auxv.push_back(1);
  EXPECT_EQ(run("info auxv"), "6    AT_PAGESZ            System page size               4096\n"
                              "0    AT_NULL              End of vector                  0x0\n");
  served_auxv = auxv_of({6, 4096});
  served_auxv.push_back(1);
  EXPECT_EQ(fprint_target_auxv(zox_stdout, &current_target), 1);
  text_.release();

  served_auxv.resize(1);
  EXPECT_EQ(error_of("info auxv"), "Auxiliary vector is empty.");
}

TEST_F(os_objects, auxv_search_finds_the_first_entry_of_a_type) {
  served_auxv = auxv_of({6, 4096, 6, 8192, 0, 0});
  CORE_ADDR value = 0;
  EXPECT_EQ(target_auxv_search(&current_target, 6, &value), 1);
  EXPECT_EQ(value, 4096u);
  EXPECT_EQ(target_auxv_search(&current_target, 7, &value), 0);
  served_auxv.resize(served_auxv.size() / 3 - 1);
  EXPECT_EQ(target_auxv_search(&current_target, 7, &value), -1);
}

TEST_F(os_objects, os_data_tables_take_the_last_items_columns) {
  served_osdata = "<osdata type=\"processes\">"
                  "<item></item>"
                  "<item><column name=\"pid\">1</column><column name=\"user\">root</column></item>"
                  "</osdata>";
  EXPECT_EQ(run("info os processes"), "pid        user       \n"
                                      "\n"
                                      "1          root       \n");
}

TEST_F(os_objects, os_data_refusals) {
  EXPECT_EQ(error_of("info os"), "Argument required.");
  EXPECT_EQ(error_of("info os processes"), "Can not fetch data now.\n");
  served_osdata = "<osdata type=\"a\"/><osdata type=\"b\"/>";
  EXPECT_EQ(error_of("info os processes"), "Can not fetch data now.\n");
  served_osdata = "<osdata><item/></osdata>";
  EXPECT_EQ(error_of("info os processes"), "Can not fetch data now.\n");
  // Without a process the question goes to the kind of target that would run one.
  pop_all_targets_above(stratum_file, false);
  EXPECT_EQ(error_of("info os processes"), "Don't know how to get OS data.  Try \"help target\".");
}

TEST_F(os_objects, siginfo_is_read_through_the_target_as_the_architecture_lays_it_out) {
  EXPECT_EQ(run("print $_siginfo"), "$1 = void\n") << "MIPS has no signal-information type";
  set_zoxarch_get_siginfo_type(target_zoxarch,
                               [](zoxarch *arch) { return builtin_type(arch)->bt_int; });
  const ptid saved = std::exchange(inferior_ptid, ptid_build(7, 7, 0));
  served_siginfo = {0, 0, 0, 42};
  if (zoxarch_byte_order(target_zoxarch) == byte_order::little) {
    std::reverse(served_siginfo.begin(), served_siginfo.end());
  }
  EXPECT_EQ(run("print $_siginfo"), "$2 = 42\n");
  served_siginfo.clear();
  EXPECT_EQ(error_of("print $_siginfo"), "Unable to read siginfo");
  inferior_ptid = saved;
  set_zoxarch_get_siginfo_type(target_zoxarch, nullptr);
}

}  // namespace
