// Where the MIPS ABIs find a function's value, read back from a snapshot of the registers.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "quv/core/arch.h"
#include "tests/support/mips_vector.h"
#include "zox/arch/mips/mips_tdep.h"
#include "zox/arch/regcache.h"
#include "zox/arch/target_integers.h"
#include "zox/cli/registration.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type_factory.h"

namespace {

/// A snapshot whose pseudo registers hold the given values.
struct registers {
  zoxarch *arch;
  std::vector<std::pair<int, ULONGEST>> values;  ///< Raw numbers.
};

bool fill(void *source, int regnum, zox_byte *buf) {
  auto *regs = static_cast<registers *>(source);
  int num_regs = zoxarch_num_regs(regs->arch);
  if (regnum < num_regs) return false;
  int size = register_size(regs->arch, regnum);
  ULONGEST value = 0;
  for (auto &[raw, v] : regs->values)
    if (raw == regnum - num_regs) value = v;
  store_unsigned_integer({buf, size_t(size)}, zoxarch_byte_order(regs->arch), value);
  return true;
}

TEST(mips_return_value, o32_scalars_doubles_and_structures) {
  for (byte_order order : {byte_order::big, byte_order::little}) {
    zoxarch *arch = mips_vector(order);
    ASSERT_NE(arch, nullptr);
    ASSERT_EQ(mips_abi(arch), MIPS_ABI_O32);
    int fp0 = mips_regnum(arch)->fp0;
    registers regs{arch,
                   {{2, 0x11223344}, {3, 0x55667788}, {fp0, 0xaabbccdd}, {fp0 + 1, 0x01020304}}};
    regcache_up cache(regcache_xmalloc(arch, nullptr));
    regcache_save(cache.get(), fill, &regs);
    const builtin_type_set *types = builtin_type(arch);

    zox_byte buf[8];
    EXPECT_EQ(zoxarch_return_value(arch, nullptr, types->bt_int, cache.get(), buf, nullptr),
              RETURN_VALUE_REGISTER_CONVENTION);
    EXPECT_EQ(extract_unsigned_integer({buf, 4}, order), 0x11223344u);

    // long long: v0 then v1, each piece as the register holds it.
    EXPECT_EQ(zoxarch_return_value(arch, nullptr, types->bt_long_long, cache.get(), buf, nullptr),
              RETURN_VALUE_REGISTER_CONVENTION);
    ULONGEST first = extract_unsigned_integer({buf, 4}, order);
    ULONGEST second = extract_unsigned_integer({buf + 4, 4}, order);
    EXPECT_EQ(first, 0x11223344u);
    EXPECT_EQ(second, 0x55667788u);

    // A double is split over the even and odd floating-point registers, its high half in the
    // odd one on big-endian targets.
    EXPECT_EQ(zoxarch_return_value(arch, nullptr, types->bt_double, cache.get(), buf, nullptr),
              RETURN_VALUE_REGISTER_CONVENTION);
    ULONGEST whole = extract_unsigned_integer({buf, 8}, order);
    EXPECT_EQ(whole, 0x01020304aabbccddull);

    // Structures come back in memory.
    type *pair = arch_composite_type(arch, "pair", TYPE_CODE_STRUCT);
    append_composite_type_field(pair, "a", types->bt_int);
    EXPECT_EQ(zoxarch_return_value(arch, nullptr, pair, cache.get(), buf, nullptr),
              RETURN_VALUE_STRUCT_CONVENTION);
  }
}

}  // namespace
