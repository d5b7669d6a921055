// What each C++ ABI makes of the names of constructors, destructors and virtual tables.

#include <gtest/gtest.h>

#include "tests/zox/lang/started_debugger.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/exceptions.h"
#include "zox/lang/cp_abi.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type_factory.h"

namespace {

// Selects an ABI for one test and returns to "auto" on leaving it, also after a failed check, so
// that the choice does not leak into the next test. The debugger must be started first.
struct abi_scope {
  explicit abi_scope(const char *name) { EXPECT_TRUE(switch_to_cp_abi(name)); }
  ~abi_scope() { switch_to_cp_abi("auto"); }
};

TEST(cp_abi, older_abi_names) {
  start_debugger();
  abi_scope older("kro-v2");
  // After the two underscores comes `ct__`, a digit, `Q` or `t`. The refused `__x` shows that the
  // underscores alone are not enough.
  for (const char *name : {"__ct__3Foo", "__3Foo", "__Q23Foo3Bar", "__tfoo"})
    EXPECT_TRUE(is_constructor_name(name)) << name;
  for (const char *name : {"_3Foo", "__x", "foo"}) EXPECT_FALSE(is_constructor_name(name)) << name;
  // The mark between the underscores must be `$` or `.`, so `_x_3Foo` is refused.
  for (const char *name : {"_$_3Foo", "_._3Foo", "__dt__3Foo"})
    EXPECT_TRUE(is_destructor_name(name)) << name;
  EXPECT_FALSE(is_destructor_name("_x_3Foo"));
  for (const char *name : {"_vt$3Foo", "_VT.3Foo", "__vt_3Foo"})
    EXPECT_TRUE(is_vtable_name(name)) << name;
  EXPECT_FALSE(is_vtable_name("_vt3Foo"));
  EXPECT_TRUE(is_operator_name("operator+"));
}

TEST(cp_abi, current_abi_names) {
  start_debugger();
  abi_scope current("kro-v3");
  // In these mangled names C1 marks a constructor and D2 a destructor, while `_ZTV` is a virtual
  // table and `_ZTI` type information.
  EXPECT_TRUE(is_constructor_name("_ZN3FooC1Ev"));
  EXPECT_FALSE(is_constructor_name("_ZN3Foo3barEv"));
  EXPECT_TRUE(is_destructor_name("_ZN3FooD2Ev"));
  EXPECT_TRUE(is_vtable_name("_ZTV3Foo"));
  EXPECT_FALSE(is_vtable_name("_ZTI3Foo"));
  // The beginning of the word `operator` is not enough.
  EXPECT_FALSE(is_operator_name("oper"));
}

TEST(cp_abi, virtual_bases_lie_before_the_address_point) {
  start_debugger();
  abi_scope current("kro-v3");
  zoxarch *arch = get_current_arch();
  type *base = arch_composite_type(arch, "Base", TYPE_CODE_STRUCT);
  append_composite_type_field(base, "a", builtin_type(arch)->bt_int);
  type *derived = arch_composite_type(arch, "Derived", TYPE_CODE_STRUCT);
  append_composite_type_field(derived, "Base", base);
  allocate_cplus_struct_type(derived).n_baseclasses = 1;
  field &virtual_base = derived->fields()[0];
  virtual_base.virtual_base = true;
  auto refusal = [&](int offset) -> std::string {
    // For a virtual base `bitpos` gives, in bits, the place in the virtual table where the base's
    // offset is kept, counted from the address point. The refusals come from that number alone, so
    // no object bytes are passed.
    virtual_base.bitpos = offset * 8;
    try {
      baseclass_offset(derived, 0, {}, 0);
    } catch (const zox_error &e) {
      return e.what();
    }
    return "";
  };
  // The table's address point follows a ptrdiff_t and a pointer.
  int address_point = 2 * zoxarch_ptr_bit(arch) / 8;
  // With pointers of 32 bits `address_point` is 8. Offsets 4 and -8 do not lie below the two
  // entries, while -10 does but is no multiple of the pointer size.
  EXPECT_EQ(refusal(4), "Expected a negative vbase offset (old compiler?)");
  EXPECT_EQ(refusal(-address_point), "Expected a negative vbase offset (old compiler?)");
  EXPECT_EQ(refusal(-address_point - 2), "Misaligned vbase offset.");
  virtual_base.virtual_base = false;
  virtual_base.bitpos = 32;
  // An ordinary base has its place in the type itself: bit 32 is byte 4. The -1 would show that no
  // offset was found.
  EXPECT_EQ(baseclass_offset(derived, 0, {}, 0).value_or(-1), 4);
}

}  // namespace
