// "-list-thread-groups --available" from the operating-system tables of a made-up layer: only a
// remote stub could deliver them in this system, and ours does not.

#include <gtest/gtest.h>

#include "pallum/scope.h"
#include "zox/mi/mi_cmds.h"
#include "zox/mi/mi_out.h"
#include "zox/target/target.h"

#include "tests/zox/mi/started_debugger.h"

namespace {

// Process 7 has neither user nor cores, so the listing must leave those fields out rather than
// print them empty. The cores "3,1" are to appear as a list in that order.
constexpr std::string_view processes = R"(<osdata type="processes">
<item><column name="pid">9</column><column name="user">ann</column>
<column name="command">prog</column><column name="cores">3,1</column></item>
<item><column name="pid">7</column><column name="command">other</column></item>
</osdata>)";

// The rows of process 9 are split by one of process 7, so threads must be gathered by pid, not by
// adjacency. Just one row has a core.
constexpr std::string_view threads = R"(<osdata type="threads">
<item><column name="pid">9</column><column name="tid">91</column><column name="core">3</column></item>
<item><column name="pid">7</column><column name="tid">71</column></item>
<item><column name="pid">9</column><column name="tid">92</column></item>
</osdata>)";

// Serves a table piece by piece: -1 for a request it does not handle, 0 at the end of the data,
// otherwise the number of bytes copied.
LONGEST serve(target_ops *, target_object object, const char *annex, zox_byte *readbuf,
              const zox_byte *, ULONGEST offset, LONGEST length) {
  if (object != TARGET_OBJECT_OSDATA || !readbuf) return -1;
  const std::string_view data = std::string_view(annex) == "threads" ? threads : processes;
  // Must come before the subtraction below, which is unsigned and would wrap for an offset past
  // the end.
  if (offset >= data.size()) return 0;
  // With 100 bytes of data, offset 60 and length 64, 40 bytes are copied, and the next request at
  // 100 gets 0.
  const LONGEST count = std::min<LONGEST>(length, data.size() - offset);
  std::copy_n(data.data() + offset, count, readbuf);
  return count;
}

// The target stack is given the address of this object, so it outlives the fixtures; its fields
// are filled in once, before the first test.
target_ops serving_ops;

class available_groups : public testing::Test {
protected:
  static void SetUpTestSuite() {
    start_debugger();
    serving_ops.to_shortname = "serving";
    serving_ops.to_longname = "Serves tables";
    serving_ops.to_doc = "";
    serving_ops.to_stratum = stratum_process;
    serving_ops.to_xfer_partial = serve;
    serving_ops.to_magic = OPS_MAGIC;
  }
  available_groups() { push_target(&serving_ops); }
  // Takes the serving layer, which sits at the process stratum, off the stack again, so that the
  // next test can push it anew.
  ~available_groups() override { pop_all_targets_above(stratum_file, false); }

  std::string listed(std::vector<std::string> argv) {
    mi_cmd_list_thread_groups("list-thread-groups", argv);
    mem_file text;
    mi_out_put(builder.get(), &text);
    return text.release();
  }

  ui_out_ptr builder = mi_out_new(2);
  // Redirects the command's output into the builder. Being declared after it, this member is
  // destroyed first, so the global is restored before the builder is freed.
  scoped_restore<ui_out *> current{uiout, builder.get()};
};

TEST_F(available_groups, list_processes_with_their_columns) {
  EXPECT_EQ(listed({"--available"}),
            R"(,groups=[{id="9",type="process",description="prog",user="ann",cores=["3","1"]},)"
            R"({id="7",type="process",description="other"}])");
}

TEST_F(available_groups, list_the_threads_of_the_processes_asked_for) {
  // The process is asked for in hexadecimal, and "--recurse 1" adds its threads; process 7 and its
  // thread 71 must not appear.
  EXPECT_EQ(listed({"--available", "--recurse", "1", "0x9"}),
            R"(,groups=[{id="9",type="process",description="prog",user="ann",cores=["3","1"],)"
            R"(threads=[{id="91",core="3"},{id="92"}]}])");
}

}  // namespace
