// Downloads into a target whose memory map has flash, and the memory-map documents themselves.
// Only a remote stub has flash in this system, so a made-up layer stands in and notes what it is
// asked to do.

#include <gtest/gtest.h>

#include "zox/base/exceptions.h"
#include "zox/target/memory.h"
#include "zox/target/memory_blocks.h"
#include "zox/target/memory_regions.h"
#include "zox/target/target.h"

#include "tests/zox/lang/started_debugger.h"

namespace {

struct operation {
  std::string kind;  // "write", "flash", "erase" or "done"
  ULONGEST begin;
  ULONGEST end;
  bool operator==(const operation &) const = default;
};
std::ostream &operator<<(std::ostream &out, const operation &o) {
  return out << o.kind << " [" << std::hex << o.begin << ", " << o.end << ")";
}

std::vector<operation> log;
std::vector<mem_region> map;
std::vector<zox_byte> flash_contents(0x3000, 0xee);

LONGEST fake_xfer(target_ops *, target_object object, const char *, zox_byte *readbuf,
                  const zox_byte *writebuf, ULONGEST offset, LONGEST length) {
  if (readbuf) {
    for (LONGEST i = 0; i < length; ++i) {
      readbuf[i] = offset + i < flash_contents.size() ? flash_contents[offset + i] : 0;
    }
    return length;
  }
  if (object == TARGET_OBJECT_MEMORY || object == TARGET_OBJECT_FLASH) {
    log.push_back({object == TARGET_OBJECT_FLASH ? "flash" : "write", offset, offset + length});
    (void)writebuf;
    return length;
  }
  return -1;
}

target_ops flash_ops;

class memory_blocks : public testing::Test {
protected:
  static void SetUpTestSuite() {
    start_debugger();
    flash_ops.to_shortname = "flashy";
    flash_ops.to_longname = "A target with flash";
    flash_ops.to_doc = "";
    flash_ops.to_stratum = stratum_process;
    flash_ops.to_xfer_partial = fake_xfer;
    flash_ops.to_memory_map = [](target_ops *) { return map; };
    flash_ops.to_flash_erase = [](target_ops *, ULONGEST address, LONGEST length) {
      log.push_back({"erase", address, address + length});
    };
    flash_ops.to_flash_done = [](target_ops *) { log.push_back({"done", 0, 0}); };
    flash_ops.to_has_memory = [](target_ops *) { return 1; };
    flash_ops.to_magic = OPS_MAGIC;
  }
  void SetUp() override {
    map = *parse_memory_map("<memory-map>"
                            "<memory type=\"ram\" start=\"0\" length=\"0x1000\"/>"
                            "<memory type=\"flash\" start=\"0x1000\" length=\"0x2000\">"
                            "<property name=\"blocksize\">0x1000</property></memory>"
                            "</memory-map>");
    push_target(&flash_ops);
    invalidate_target_mem_regions();
    log.clear();
  }
  void TearDown() override {
    pop_all_targets_above(stratum_file, false);
    invalidate_target_mem_regions();
  }

  static int write(std::vector<memory_write_request> requests, flash_preserve_mode mode) {
    return target_write_memory_blocks(requests, mode, nullptr);
  }

  std::vector<zox_byte> buffer_ = std::vector<zox_byte>(0x3000);
  memory_write_request request(ULONGEST begin, ULONGEST end) {
    return {.begin = begin, .end = end, .data = buffer_.data() + begin};
  }
};

TEST_F(memory_blocks, without_flash_everything_is_ordinary_memory) {
  map.clear();
  invalidate_target_mem_regions();
  EXPECT_EQ(write({request(0x1800, 0x1900), request(0x100, 0x200)}, flash_discard), 0);
  EXPECT_EQ(log, (std::vector<operation>{{"write", 0x100, 0x200}, {"write", 0x1800, 0x1900}}));
}

TEST_F(memory_blocks, erased_bytes_are_kept_only_when_asked) {
  EXPECT_EQ(write({request(0x1010, 0x1020)}, flash_discard), 0);
  EXPECT_EQ(log, (std::vector<operation>{
                     {"erase", 0x1000, 0x2000}, {"flash", 0x1010, 0x1020}, {"done", 0, 0}}));
  log.clear();
  EXPECT_EQ(write({request(0x1010, 0x1020)}, flash_preserve), 0);
  EXPECT_EQ(log, (std::vector<operation>{{"erase", 0x1000, 0x2000},
                                         {"flash", 0x1000, 0x1010},
                                         {"flash", 0x1010, 0x1020},
                                         {"flash", 0x1020, 0x2000},
                                         {"done", 0, 0}}));
}

TEST_F(memory_blocks, a_request_across_ram_and_flash_is_split) {
  EXPECT_EQ(write({request(0xf00, 0x1100)}, flash_discard), 0);
  EXPECT_EQ(log, (std::vector<operation>{{"write", 0xf00, 0x1000},
                                         {"erase", 0x1000, 0x2000},
                                         {"flash", 0x1000, 0x1100},
                                         {"done", 0, 0}}));
}

TEST_F(memory_blocks, blocks_that_touch_are_erased_together) {
  EXPECT_EQ(write({request(0x1100, 0x1200), request(0x1300, 0x1400), request(0x2000, 0x2010)},
                  flash_discard),
            0);
  EXPECT_EQ(log[0], (operation{"erase", 0x1000, 0x3000}));
  EXPECT_EQ(log.size(), 5u);
}

TEST_F(memory_blocks, a_request_ending_at_a_block_start_erases_that_block) {
  // Its last byte is the first byte of the second block.
  EXPECT_EQ(write({request(0x1f00, 0x2001)}, flash_discard), 0);
  EXPECT_EQ(log[0], (operation{"erase", 0x1000, 0x3000}));
}

TEST_F(memory_blocks, a_block_size_of_zero_is_refused) {
  map[1].attrib.blocksize = 0;
  invalidate_target_mem_regions();
  try {
    write({request(0x1010, 0x1020)}, flash_discard);
    ADD_FAILURE() << "no error";
  } catch (const exception_record &e) {
    EXPECT_STREQ(e.what(), "Flash block size is not set");
  }
  EXPECT_TRUE(log.empty());
}

TEST(memory_map, documents_that_do_not_parse_give_nothing) {
  start_debugger();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(parse_memory_map("<memory-map><memory type=\"flash\" start=\"0\" length=\"16\"/>"
                                "</memory-map>"));
  EXPECT_FALSE(parse_memory_map("<memory-map/>"));
  EXPECT_FALSE(parse_memory_map("<memory-map><memory type=\"disk\" start=\"0\" length=\"1\"/>"
                                "</memory-map>"));
  testing::internal::GetCapturedStderr();
  const auto regions =
      parse_memory_map("<memory-map><memory type=\"rom\" start=\"0x10\" length=\"0x20\">"
                       "<property name=\"colour\">red</property></memory></memory-map>");
  ASSERT_TRUE(regions);
  ASSERT_EQ(regions->size(), 1u);
  EXPECT_EQ((*regions)[0].lo, 0x10u);
  EXPECT_EQ((*regions)[0].hi, 0x30u);
  EXPECT_EQ((*regions)[0].attrib.mode, MEM_RO);
}

}  // namespace
