// The model written as tag lines.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "tandriks/debug_info/tag_printer.h"

namespace {

// Prints a model as tag lines into memory and compares them with the expected text. The test
// records types, a constant, a variable and two functions in one unit, then tag_lines() walks the
// model with a tag printer and returns what was written, marked "(failed) " if the walk stopped
// early.
std::string tag_lines(debug_handle &info) {
  char *text = nullptr;
  size_t size = 0;
  std::FILE *stream = open_memstream(&text, &size);
  tg_handle printer(stream, nullptr, {}, nullptr);
  const bool written = debug_write(info, printer);
  // The stream must be closed before `text` and `size` are read, because open_memstream() brings
  // them up to date only on a flush or close.
  std::fclose(stream);
  std::string result(text, size);
  // The buffer belongs to the caller of open_memstream(); it is freed only after `result` has its
  // own copy.
  std::free(text);
  return written ? result : "(failed) " + result;
}

TEST(tag_lines, name_every_object_with_its_kind_and_type) {
  std::shared_ptr<debug_handle> handle = debug_init();
  debug_handle &info = *handle;
  debug_set_filename(info, "x.c");
  debug_type int32 = debug_make_int_type(info, 4, false);
  debug_type uint8 = debug_make_int_type(info, 1, true);
  debug_field fields[] = {debug_make_field(info, "x", int32, 0, 0, DEBUG_VISIBILITY_PUBLIC),
                          debug_make_field(info, "y", int32, 32, 0, DEBUG_VISIBILITY_PUBLIC),
                          nullptr};
  debug_type point = debug_tag_type(info, "point", debug_make_struct_type(info, true, 8, fields));
  debug_name_type(info, "point_t", point);
  const char *names[] = {"red", "blue", nullptr};
  const int64_t values[] = {0, 4};
  // The enumeration gives one line for itself and one for each constant, and the constants carry
  // their values, 0 and 4.
  debug_tag_type(info, "colour", debug_make_enum_type(info, names, values));
  debug_record_int_const(info, "limit", 10);
  // A static variable ends in "file:", as does `g` below, which is recorded as not global; `f` is
  // global and has no such field.
  debug_record_variable(info, "origin", point, DEBUG_STATIC, 0x40);
  debug_record_function(info, "f", int32, true, 0x100);
  debug_record_parameter(info, "a", int32, DEBUG_PARM_STACK, 0);
  // The parameters get no lines of their own but appear in the type of `f`, where a register
  // parameter is marked "register" and its number 5 is left out.
  debug_record_parameter(info, "b", uint8, DEBUG_PARM_REG, 5);
  debug_end_function(info, 0x120);
  debug_record_function(info, "g", debug_make_void_type(info), false, 0x120);
  debug_end_function(info, 0x140);
  EXPECT_EQ(tag_lines(info), "point\tx.c\t0;\"\tkind:s\n"
                             "x\tx.c\t0;\"\tkind:m\ttype:int32\tstruct:point\taccess:public\n"
                             "y\tx.c\t0;\"\tkind:m\ttype:int32\tstruct:point\taccess:public\n"
                             "point_t\tx.c\t0;\"\tkind:t\ttype:struct point\n"
                             "colour\tx.c\t0;\"\tkind:e\ttype:enum colour { red, blue = 4 }\n"
                             "red\tx.c\t0;\"\tkind:g\tenum:colour\tvalue:0\n"
                             "blue\tx.c\t0;\"\tkind:g\tenum:colour\tvalue:4\n"
                             "limit\tx.c\t0;\"\tkind:v\ttype:const int\tvalue:10\n"
                             "origin\tx.c\t0;\"\tkind:v\ttype:struct point\tfile:\n"
                             "f\tx.c\t??;\"\tkind:f\ttype:int32 f(int32 a, register uint8 b)\n"
                             "g\tx.c\t??;\"\tkind:f\ttype:void g()\tfile:\n");
}

}  // namespace
