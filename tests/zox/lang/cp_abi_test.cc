// What each C++ ABI makes of the names of constructors, destructors and virtual tables.

#include <gtest/gtest.h>

#include "tests/zox/lang/started_debugger.h"
#include "zox/lang/cp_abi.h"

namespace {

struct abi_scope {
  explicit abi_scope(const char *name) { EXPECT_TRUE(switch_to_cp_abi(name)); }
  ~abi_scope() { switch_to_cp_abi("auto"); }
};

TEST(cp_abi, older_abi_names) {
  start_debugger();
  abi_scope older("kro-v2");
  for (const char *name : {"__ct__3Foo", "__3Foo", "__Q23Foo3Bar", "__tfoo"})
    EXPECT_TRUE(is_constructor_name(name)) << name;
  for (const char *name : {"_3Foo", "__x", "foo"}) EXPECT_FALSE(is_constructor_name(name)) << name;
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
  EXPECT_TRUE(is_constructor_name("_ZN3FooC1Ev"));
  EXPECT_FALSE(is_constructor_name("_ZN3Foo3barEv"));
  EXPECT_TRUE(is_destructor_name("_ZN3FooD2Ev"));
  EXPECT_TRUE(is_vtable_name("_ZTV3Foo"));
  EXPECT_FALSE(is_vtable_name("_ZTI3Foo"));
  EXPECT_FALSE(is_operator_name("oper"));
}

}  // namespace
