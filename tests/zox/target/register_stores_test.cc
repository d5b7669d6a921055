// What a live register cache sends to the target when a register is written.

#include <gtest/gtest.h>

#include "zox/arch/regcache.h"
#include "zox/run/inferior.h"
#include "zox/target/target.h"

#include "tests/zox/lang/started_debugger.h"
#include "tests/zox/target/made_up_layer.h"

namespace {

made_up_registers registers{};
int stores = 0;

target_ops counting_ops;

class register_stores : public testing::Test {
protected:
  static void SetUpTestSuite() {
    start_debugger_then([] {
      made_up_process_layer(counting_ops, "counting", "A process that counts register stores");
      made_up_register_access(counting_ops, &registers);
      counting_ops.to_store_registers = [](target_ops *, regcache *cache, int regno) {
        ++stores;
        collect_made_up_registers(cache, regno, registers);
      };
    });
  }

  void SetUp() override {
    registers = {};
    stores = 0;
    inferior_appeared(current_inferior(), 42);
    inferior_ptid = ptid_build(42, 42, 0);
    push_target(&counting_ops);
    registers_changed();
  }
  void TearDown() override {
    pop_all_targets_above(stratum_file, false);
    exit_inferior_silent(42);
    inferior_ptid = null_ptid;
    registers_changed();
  }
};

constexpr int argument_register = 4;

TEST_F(register_stores, a_write_reaches_the_target_even_when_the_bytes_are_unchanged) {
  regcache *cache = get_current_regcache();
  registers[argument_register] = 0x1234;
  // The entry is valid, and the bytes written are the ones it holds.
  EXPECT_EQ(regcache_raw_read_unsigned(cache, argument_register), 0x1234u);
  regcache_raw_write_unsigned(cache, argument_register, 0x1234);
  EXPECT_EQ(stores, 1) << "the target may keep more than the bytes, and must hear of the write";
  regcache_raw_write_unsigned(cache, argument_register, 0x1234);
  EXPECT_EQ(stores, 2);
  regcache_raw_write_unsigned(cache, argument_register, 0x99);
  EXPECT_EQ(stores, 3);
  EXPECT_EQ(registers[argument_register], 0x99u);
  EXPECT_EQ(regcache_raw_read_unsigned(cache, argument_register), 0x99u);
}

}  // namespace
