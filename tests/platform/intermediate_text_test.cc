#include "platform/tovic/intermediate_text.h"

#include <cctype>
#include <gtest/gtest.h>

namespace {

struct text_case {
  const char *name;
  const char *input;
  const char *expected;
};

const text_case text_cases[] = {
    {"a narrowed signed conversion is read through a freeze",
     "define void @f(double %x) {\n"
     "  %conv = fptosi double %x to i64, !dbg !7\n"
     "  %low = trunc i64 %conv to i32, !dbg !8\n"
     "}\n",
     "define void @f(double %x) {\n"
     "  %conv = fptosi double %x to i64, !dbg !7\n"
     "  %frozen.conversion.0 = freeze i64 %conv\n"
     "  %low = trunc i64 %frozen.conversion.0 to i32, !dbg !8\n"
     "}\n"},
    {"numbered, quoted and unsigned values, and narrower results",
     "define void @f(float %x) {\n"
     "  %1 = fptoui float %x to i64\n"
     "  %\"a b\" = fptosi float %x to i64\n"
     "  %2 = trunc i64 %1 to i16\n"
     "  %3 = trunc i64 %\"a b\" to i32\n"
     "}\n",
     "define void @f(float %x) {\n"
     "  %1 = fptoui float %x to i64\n"
     "  %\"a b\" = fptosi float %x to i64\n"
     "  %frozen.conversion.0 = freeze i64 %1\n"
     "  %2 = trunc i64 %frozen.conversion.0 to i16\n"
     "  %frozen.conversion.1 = freeze i64 %\"a b\"\n"
     "  %3 = trunc i64 %frozen.conversion.1 to i32\n"
     "}\n"},
    {"other truncations, 32-bit conversions and another function's names stay",
     "define void @f(double %x, i64 %y) {\n"
     "  %a = fptosi double %x to i32\n"
     "  %b = trunc i64 %y to i32\n"
     "  %c = fptosi double %x to i64\n"
     "}\n"
     "define void @g(i64 %c) {\n"
     "  %d = trunc i64 %c to i32\n"
     "}\n",
     "define void @f(double %x, i64 %y) {\n"
     "  %a = fptosi double %x to i32\n"
     "  %b = trunc i64 %y to i32\n"
     "  %c = fptosi double %x to i64\n"
     "}\n"
     "define void @g(i64 %c) {\n"
     "  %d = trunc i64 %c to i32\n"
     "}\n"},
    {"the use order of inline assembly goes, others stay",
     "uselistorder void (i32)* asm sideeffect \"break 1023\", \"{$4},~{$1}\", { 0, 2, 1 }\n"
     "uselistorder i32 (i32)* @f, { 1, 0 }\n",
     "uselistorder i32 (i32)* @f, { 1, 0 }\n"},
};

class intermediate_text : public testing::TestWithParam<text_case> {};

TEST_P(intermediate_text, prepares) {
  EXPECT_EQ(prepared_for_code_generation(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(cases, intermediate_text, testing::ValuesIn(text_cases),
                         [](const testing::TestParamInfo<text_case> &info) {
                           std::string name;
                           for (const char *c = info.param.name; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

}  // namespace
