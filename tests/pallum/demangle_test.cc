/*
 * Checks the demangler with tables that pair a mangled name with the text it must give, grouped by
 * mangling scheme and option set. Each row is demangled under its table's options, and a result
 * without a value is turned into one fixed text, so refusals sit in the same tables as successes.
 * A few checks go round the tables: they build component trees by hand, ask which kind of
 * constructor or destructor a name is, translate operator names, or watch how output is cut into
 * pieces. The tests share no changing state, so they can run in any order.
 */
#include "pallum/demangle/component.h"
#include "pallum/text.h"

#include <gtest/gtest.h>

namespace {

// Stands for an empty result in the tables. No name may be expected to demangle to this very text,
// or a refusal and a success would compare equal.
constexpr const char *refused = "(refused)";

using examples = std::initializer_list<std::pair<std::string, const char *>>;

// A wrong row is reported without stopping the table, so one run shows each row that fails. The
// report quotes at most 80 characters of the name, because some names below are over 100,000
// characters long.
void expect_names(int options, examples names) {
  for (const auto &[mangled, expected] : names)
    EXPECT_EQ(cplus_demangle(mangled, options).value_or(refused), expected)
        << mangled.substr(0, 80);
}

// The parentheses pick the vector constructor that takes a count and a value, so repeated("1a", 3)
// joins three views into "1a1a1a". The views point into the caller's text, which has to last only
// until the join returns.
std::string repeated(std::string_view text, int times) {
  return join(std::vector(times, text), "");
}

TEST(demangle, abi_names_and_declarators) {
  // Declarators are written inside out around the name or the reference. In _Z1fRA2_A3_Kc the
  // reference R is read before the arrays 2 and 3, yet it is printed inside them, in parentheses:
  // char const (&) [2][3]. Discriminators count from the unnumbered one, so the lambda marked E0_
  // is #2.
  expect_names(
      DMO_PARAMS | DMO_KRO_V3,
      {
          {"_ZNSt6vectorIiSaIiEE9push_backERKi",
           "std::vector<int, std::allocator<int> >::push_back(int const&)"},
          {"_ZNK1A1fEv", "A::f() const"},
          {"_ZN1AI1BED2Ev", "A<B>::~A()"},
          {"_ZNSsC1Ev",
           "std::basic_string<char, std::char_traits<char>, std::allocator<char> >::basic_string()"},
          {"_ZN12_GLOBAL__N_11xE", "(anonymous namespace)::x"},
          {"_Z1fPFivE", "f(int (*)())"},
          {"_Z1fRA2_A3_Kc", "f(char const (&) [2][3])"},
          {"_Z1fM1AKFivEMS_i", "f(int (A::*)() const, int A::*)"},
          {"_Z1fIiEPFvcET_", "void (*f<int>(int))(char)"},
          {"_ZlsIiEvT_z", "void operator<< <int>(int, ...)"},
          {"_ZN1AcviEv", "A::operator int()"},
          {"_ZZ1fvENK1A1gEv", "f()::A::g() const"},
          {"_ZZ1fvENKUliE0_clEi", "f()::{lambda(int)#2}::operator()(int) const"},
          {"_ZZ1fiEd_1x", "f(int)::{default arg#1}::x"},
          // A local entity that is a function template has its return type mangled, and its
          // own arguments are the ones its parameters refer to.
          {"_ZZ1gvEN1A1fIiEEDav", "auto g()::A::f<int>()"},
          {"_ZZ1gvENK1A1fIiEEiT_", "int g()::A::f<int>(int) const"},
          {"_ZZ1gvE1fIiEiT_", "int g()::f<int>(int)"},
          {"_ZZN2ns3lamEiENK3$_0clIiEEDaT_", "auto ns::lam(int)::$_0::operator()<int>(int) const"},
          {"_ZZ1gvEN1AC1Ev", "g()::A::A()"},
          {"_Z1fDF16lsDdu3foo", "f(_Sat long _Accum, decimal64, foo)"},
          {"_ZTC1B0_1A", "construction vtable for A-in-B"},
          {"_ZTv0_n12_N1A1fEv", "virtual thunk to A::f()"},
          {"_ZGVZ1fvE1x", "guard variable for f()::x"},
          {"_ZGr8_a$Sb$_c", "java resource a/b.c"},
          {"_GLOBAL__I_main", "global constructors keyed to main"},
          {"_Z1fvE", refused},
          {"_Z1fS_", refused},
          {"_Z9short", refused},
          {"f__Fi", refused},
      });
  // Without DMO_PARAMS the const of the member function goes along with its parameter list. A bare
  // "i" encodes a type and not a symbol, so it is refused unless types are asked for.
  expect_names(DMO_KRO_V3, {{"_ZNK1A1fEi", "A::f"}, {"i", refused}});
  // The code is read from the outside in, pointer to const char, and printed with the const after
  // the type it applies to.
  expect_names(DMO_KRO_V3 | DMO_TYPES, {{"PKc", "char const*"}});
  // Java style joins scopes with dots and puts the return type, here the v after J, behind the
  // parameters. __U41_ is a character given in hexadecimal, 0x41, which is A, and a pointer to
  // JArray<bool> becomes boolean[].
  expect_names(DMO_JAVA, {{"_ZN4java6__U41_1fEJvP6JArrayIbE", "java.A.f(boolean[])void"}});
}

TEST(demangle, abi_templates_and_expressions) {
  // Template parameters are replaced by the arguments in force. In the first row n is the minus
  // sign and m the unsigned long suffix, so Lmn2E gives -2ul. A pack repeats its whole pattern:
  // DpPT_ over int and char gives int*, char*, while an empty pack leaves neither a parameter nor
  // a comma. A T_ in a name without template arguments has nothing to refer to and is refused. A
  // greater-than inside an argument list gets extra parentheses, so that it can't be read as the
  // closing bracket.
  expect_names(
      DMO_PARAMS | DMO_KRO_V3,
      {
          {"_Z1fILi5ELb1ELmn2ELc65ELd40EEvv", "void f<5, true, -2ul, (char)65, (double)[40]>()"},
          {"_Z1fIIicEEvDpPT_", "void f<int, char>(int*, char*)"},
          {"_Z1fIiIEEvT_DpT0_", "void f<int>(int)"},
          {"_Z1fIiEDTplfp_cl1gfp0_EET_", "decltype ({parm#1}+(g({parm#2}))) f<int>(int)"},
          {"_Z1fILi1EEv1AIXqugtT_Li0EstiLi2EEE", "void f<1>(A<(((1)>(0)))?(sizeof (int)) : (2)>)"},
          {"_Z1fT_", refused},
          {"_ZL3barIiET_S0_", "int bar<int>(int)"},
          {"_ZL5applyIiET_RK3boxIS0_ES0_", "int apply<int>(box<int> const&, int)"},
          {"_ZN12_GLOBAL__N_1L1fIcEEvT_", "void (anonymous namespace)::f<char>(char)"},
      });
}

TEST(demangle, substitutions_count_each_candidate_once) {
  // Back references count from S_, then S0_, S1_, so one candidate counted twice or missed shifts
  // each later one. In the first row the lambda is S_ and A is S0_, hence the second A; had the
  // lambda been counted twice, S0_ would be the lambda again. In the last row f is S_, g is S0_
  // and g's T_ is S1_, which must still mean g's int and not f's argument, the lambda.
  expect_names(DMO_PARAMS | DMO_KRO_V3,
               {
                   {"_Z1fZ1gvEUlvE_1AS0_", "f(g()::{lambda()#1}, A, A)"},
                   {"_ZN1AUlvE_1fES0_", "A::{lambda()#1}::f(A::{lambda()#1})"},
                   {"_ZN1AUt_1fES0_", "A::{unnamed type#1}::f(A::{unnamed type#1})"},
                   {"_Z1fIiEDTcl1gfp_EE1A1BS1_", "decltype (g({parm#1})) f<int>(A, B, A)"},
                   {"_Z1fIJiEEvDpT_S0_", "void f<int>(int, int)"},
                   // The inner function's parameter keeps its meaning where S1_ repeats it.
                   {"_Z1fIZ1gIiEvT_EUlvE_EvS1_", "void f<void g<int>(int)::{lambda()#1}>(int)"},
               });
}

TEST(demangle, newer_productions) {
  // Several rows pin down which types take a number. In _Z1fM1AKFivRES1_ the class is S_, the
  // function type with its & is S0_ and the whole member pointer is S1_; the const form in between
  // takes none. Constructors repeat the class name without its ABI tag, as in A[abi:v2]::A().
  // Collapsing gives && only when both references are &&, so O over R and R over O both print a
  // single &.
  expect_names(DMO_PARAMS | DMO_KRO_V3,
               {
                   {"_Z1fIJiEEvv", "void f<int>()"},
                   {"_Z1fIJEEvv", "void f<>()"},
                   {"_Z1fIJEJiEEvDpT0_", "void f<int>(int)"},
                   {"_Z1fIiJEEvv", "void f<int>()"},
                   {"_Z1fIJidEEvDpRKT_", "void f<int, double>(int const&, double const&)"},
                   {"_Z1fDnDaDcDu", "f(std::nullptr_t, auto, decltype(auto), char8_t)"},
                   {"_ZNKR1A1fEv", "A::f() const &"},
                   {"_ZNO1A1fEv", "A::f() &&"},
                   // Pointers to ref-qualified member functions, and a function type so written.
                   {"_Z4callM1AFivRERS_", "call(int (A::*)() &, A&)"},
                   {"_Z5call2M1AKFivOEOS_", "call2(int (A::*)() const &&, A&&)"},
                   {"_Z1fM1AKFivRES1_", "f(int (A::*)() const &, int (A::*)() const &)"},
                   {"_Z1fM1AKFivRES0_", "f(int (A::*)() const &, int () &)"},
                   {"_Z1fIFivREEvv", "void f<int () &>()"},
                   // Non-throwing function types, and literal operators.
                   {"_Z5noexcPDoFvvE", "noexc(void (*)() noexcept)"},
                   {"_Z1fPDoFivES_", "f(int (*)() noexcept, int () noexcept)"},
                   {"_Z1fM1AKDoFivRE", "f(int (A::*)() const & noexcept)"},
                   {"_Zli3_kmy", "operator\"\" _km(unsigned long long)"},
                   {"_ZN2nsli2_sEPKcm", "ns::operator\"\" _s(char const*, unsigned long)"},
                   // Structured bindings, and the named casts in expressions.
                   {"_ZDC2da2dbE", "[da, db]"},
                   {"_ZN2nsDC1a1bEE", "ns::[a, b]"},
                   {"_Z1fIiEDTsclfp_ET_", "decltype (static_cast<long>({parm#1})) f<int>(int)"},
                   {"_Z1fIiEDTccPcfp_EPT_", "decltype (const_cast<char*>({parm#1})) f<int>(int*)"},
                   // Sizes of packs, and folds.
                   {"_Z1fIJiiEEDTsZT_Ev", "decltype (sizeof...(int, int)) f<int, int>()"},
                   {"_Z1fIJiEEDTsZfp_EDpT_", "decltype (sizeof...({parm#1})) f<int>(int)"},
                   {"_Z1fIJiEEDTfrplfp_EDpT_", "decltype (({parm#1} + ...)) f<int>(int)"},
                   {"_Z1fIJiEEDTflmifp_EDpT_", "decltype ((... - {parm#1})) f<int>(int)"},
                   {"_Z1gDTfLaaLi1Efp_Ei", "g(decltype (((1) && ... && {parm#1})), int)"},
                   {"_Z1gDTfRoofp_Li0EEi", "g(decltype (({parm#1} || ... || (0))), int)"},
                   // New-expressions: placement, type, initializer.
                   {"_Z1fIiEDTnw_T_EES0_", "decltype (new int) f<int>(int)"},
                   {"_Z1fIiEDTnw_T_piLi3EEEEv", "decltype (new int(3)) f<int>()"},
                   {"_Z1fIiEDTnwfp__T_piEEES0_", "decltype (new ({parm#1}) int()) f<int>(int)"},
                   {"_Z1fIiEDTna_T_EES0_", "decltype (new[] int) f<int>(int)"},
                   {"_Z1fB5cxx11v", "f[abi:cxx11]()"},
                   {"_ZN1AB2v21BC1Ev", "A[abi:v2]::B::B()"},
                   {"_ZN1AB2v2C2Ev", "A[abi:v2]::A()"},
                   {"_ZN1AC4Ev", "A::A()"},
                   {"_ZN1AD4Ev", "A::~A()"},
                   {"_ZN1AUt_C1Ev", "A::{unnamed type#1}::{unnamed type#1}()"},
                   {"_ZGR1x_", "reference temporary for x"},
                   {"_ZGRZ1fvE1r0_", "reference temporary for f()::r"},
                   {"_ZTH1x", "TLS init function for x"},
                   {"_ZTWN1A1xE", "TLS wrapper function for A::x"},
                   {"_Z1fIiEDTsrT_1xEv", "decltype (int::x) f<int>()"},
                   {"_Z1fIiEDTsrNT_1A1BE1xEv", "decltype (int::A::B::x) f<int>()"},
                   {"_Z1fIiEDTsr2ns1AE1xIT_EEv", "decltype (ns::A::x<int>) f<int>()"},
                   {"_Z1fIiEDTsrT_onplEv", "decltype (int::operator+) f<int>()"},
                   {"_Z1fIiEDTsrT_dn1AEv", "decltype (int::~A) f<int>()"},
                   // A reference to a reference collapses.
                   {"_Z1fIRiEvOT_", "void f<int&>(int&)"},
                   {"_Z1fIOiEvOT_", "void f<int&&>(int&&)"},
                   {"_Z1fIOiEvRT_", "void f<int&&>(int&)"},
                   // A conversion operator template's type names its own parameters.
                   {"_ZN1AcvT_IiEEv", "A::operator int<int>()"},
                   {"_Z1fIJEEvDpT_1A", "void f<>(A)"},
               });
  // Only the return type of the outermost function is dropped. For a function that returns a
  // function pointer, the declarator wrapped around the name goes too, leaving f<int>(int). A
  // function type among the parameters keeps its own, and so does a function that merely encloses
  // the named variable, as in the guard variable row.
  expect_names(DMO_PARAMS | DMO_RET_DROP,
               {
                   {"_Z2idIiET_S0_", "id<int>(int)"},
                   {"_Z1fIiEPFvcET_", "f<int>(int)"},
                   {"_Z1fIiEvPFT_vE", "f<int>(int (*)())"},
                   {"_ZGVZ2idIiET_S0_E1x", "guard variable for int id<int>(int)::x"},
               });
  // The digit after C or D selects the kind, and 4 is the unified one.
  EXPECT_EQ(is_kro_v3_mangled_ctor("_ZN1AC4Ev"), kro_v3_unified_ctor);
  EXPECT_EQ(is_kro_v3_mangled_dtor("_ZN1AD4Ev"), kro_v3_unified_dtor);
  // The qualifiers K and R stand between N and the class name, and must be stepped over before D1
  // is found.
  EXPECT_EQ(is_kro_v3_mangled_dtor("_ZNKR1AD1Ev"), kro_v3_complete_object_dtor);
}

TEST(demangle, hostile_names_are_refused) {
  // Each round appends a function type taking the previous type twice, so the text doubles while
  // the name grows by nine characters or fewer. After 37 rounds a name of 337 characters would
  // print more than 2^37 copies of int*.
  std::string doubling = "_Z1fPi";
  // These are the sequence characters in counting order, base 36 with capital letters. The
  // underscore stands for the first reference, S_, which has no digit.
  for (char digit : std::string_view("_0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
    std::string previous = digit == '_' ? "S_" : string_printf("S%c_", digit);
    doubling += concat("Fv", previous, previous, "E");
  }
  // The rows press on different limits: depth of nesting, repeat counts of two billion, thunks
  // within thunks, and qualifiers with no name after them. The long number is 2^64 + 1, which
  // wraps to 1 in 64 bits; the name would then pass for _Z1fv.
  expect_names(DMO_PARAMS | DMO_AUTO, {
                                          {doubling, refused},
                                          {"_Z1f" + repeated("P", 100000) + "i", refused},
                                          {"_ZN" + repeated("1a", 100000) + "E", refused},
                                          {"_Z18446744073709551617fv", refused},
                                          {"f__Fin2000000000_", refused},
                                          {"f__FiN2000000000_0", refused},
                                          {"f__F" + repeated("PF", 100000), refused},
                                          {repeated("__thunk_1_", 10000) + "f__Fi", refused},
                                          {"_ZNRE", refused},
                                          {"_ZNKOE", refused},
                                      });
  // Without parameters only the name is wanted, which is then taken out of its qualifiers.
  expect_names(DMO_AUTO, {{"_ZNRE", refused}, {"_ZNKOE", refused}});
}

TEST(demangle, trees_can_be_built_and_examined) {
  // The pointer component is given the address of the type component, so both have to live until
  // the tree is printed.
  demangle_component type, pointer;
  // A builtin type is looked up by its full name, so the shorthand "unsigned" is not found.
  EXPECT_FALSE(cplus_demangle_fill_builtin_type(&type, "unsigned"));
  ASSERT_TRUE(cplus_demangle_fill_builtin_type(&type, "unsigned int"));
  // A pointer has one operand, and a second one makes the fill fail. The component can still be
  // filled properly afterwards, as the next line does.
  EXPECT_FALSE(cplus_demangle_fill_component(&pointer, DCK_POINTER, &type, &type));
  ASSERT_TRUE(cplus_demangle_fill_component(&pointer, DCK_POINTER, &type, nullptr));
  EXPECT_EQ(cplus_demangle_print(DMO_PARAMS, &pointer), "unsigned int*");

  EXPECT_EQ(is_kro_v3_mangled_ctor("_ZN1AC2Ev"), kro_v3_base_object_ctor);
  // A constructor is a valid name but no destructor, so the answer is the "not a" value.
  EXPECT_EQ(is_kro_v3_mangled_dtor("_ZN1AC2Ev"), kro_v3_not_a_dtor);
  EXPECT_EQ(is_kro_v3_mangled_dtor("_ZN1AD0Ev"), kro_v3_deleting_dtor);

  // The callback may be called several times for one name. Here 300 characters arrive as 255 and
  // then 45, so a receiver has to append the pieces and can't take the first for the whole.
  std::vector<size_t> pieces;
  cplus_demangle_v3_callback("_Z300" + repeated("x", 300), 0,
                             [&](std::string_view piece) { pieces.push_back(piece.size()); });
  EXPECT_EQ(pieces, (std::vector<size_t>{255, 45}));
}

TEST(demangle, older_kro_scheme) {
  // In this scheme the types follow a double underscore after the name, and a__b__Fi shows that an
  // earlier one can belong to the name itself. Repeats are counted: in f__FiN20cn2e, N20 adds type
  // 0 two more times and n2 adds the char before it two more times. I20 gives a width in
  // hexadecimal, 0x20, hence int32_t. A bool argument has to be 0 or 1, so b2 is refused.
  expect_names(DMO_PARAMS | DMO_ANSI | DMO_KRO,
               {
                   {"main", refused},
                   {"a__b__Fi", "a__b(int)"},
                   {"foo__C3bar", "bar::foo(void) const"},
                   {"__3foo", "foo::foo(void)"},
                   {"_$_Q23foo3bar", "foo::bar::~bar(void)"},
                   {"__t3foo1Zi", "foo<int>::foo(void)"},
                   {"__apl__3fooRT0", "foo::operator+=(foo &)"},
                   {"__opPc__3foo", "foo::operator char *(void)"},
                   {"_vt$3foo$3bar", "foo::bar virtual table"},
                   {"_3foo$bar", "foo::bar"},
                   {"__thunk_8_f__Fi", "virtual function thunk (delta:-8) for f(int)"},
                   {"__tf3foo", "foo type_info function"},
                   {"_GLOBAL_$I$foo", "global constructors keyed to foo"},
                   {"_imp__f__Fi", "import stub for f(int)"},
                   {"f__FPCcRA10_iPFi_v", "f(char const *, int (&)[10], void (*)(int))"},
                   {"f__FPM3fooCFi_vPO3foo_i", "f(void (foo::*)(int) const, int (foo::*))"},
                   {"f__FiN20cn2e", "f(int, int, int, char, char, char,...)"},
                   {"f__FUsJdI20", "f(unsigned short, __complex double, int32_t)"},
                   {"f__Ft3foo4Zt3bar1Ziim5c97b1", "f(foo<bar<int>, -5, 'a', true>)"},
                   {"f__Ft3foo1iE1pl2W", "f(foo<(1 + 2)>)"},
                   {"f__H1Zi_X01_v", "void f<int>(int)"},
                   {"f__FQ23foo3barB0K0", "f(foo::bar, foo::bar, foo)"},
                   {"f__Ft3foo1b2", refused},
               });
  EXPECT_EQ(cplus_demangle_opname("op$assign_plus", 0), "operator+=");
  // The whole name must be an operator code: "pl" followed by a stray letter gives no result.
  EXPECT_EQ(cplus_demangle_opname("__plx", 0), std::nullopt);
  // The same operator has two spellings, the short ANSI code and the older word, and the option
  // picks between them.
  EXPECT_STREQ(cplus_mangle_opname("+", DMO_ANSI), "pl");
  EXPECT_STREQ(cplus_mangle_opname("+", 0), "plus");
}

TEST(demangle, other_schemes) {
  // The length before a template class covers its arguments too: the 12 spans foo__pt__2_i, and
  // the inner 2 spans _i. T1 repeats the first parameter.
  expect_names(DMO_PARAMS | DMO_ARM, {
                                         {"bar__3foo", "foo::bar"},
                                         {"__ct__12foo__pt__2_iFcT1", "foo<int>::foo(char, char)"},
                                         {"__vtbl__1A__1B", "B::A virtual table"},
                                     });
  expect_names(DMO_PARAMS | DMO_LUCID,
               {{"__dt__3fooFv", "foo::~foo(void)"}, {"__2local", "local"}});
  expect_names(DMO_PARAMS | DMO_HP, {{"get__3VecXTiUP3_Fv", "Vec<int,3U>::get(void)"}});
  // The 15 covers Vec__tm__5_iL-3, in which the 5 covers _iL-3. The _i after the parameters is the
  // return type, which is not printed.
  expect_names(DMO_PARAMS | DMO_EDG, {{"f__15Vec__tm__5_iL-3Fv_i", "Vec<int,-3>::f(void)"}});
  // Names that don't fit this scheme come back in angle brackets instead of being refused.
  // Overload and numeric suffixes such as __2 and .12 are dropped.
  expect_names(DMO_BRULT, {
                              {"_ada_main", "main"},
                              {"pkg__my_proc__2", "pkg.my_proc"},
                              {"pkg__Oadd", "pkg.\"+\""},
                              {"pkg___elabb", "pkg'Elab_Body"},
                              {"workerTK__inner.12", "worker.inner"},
                              {"errorE", "<errorE>"},
                              {"Foo", "<Foo>"},
                          });
}

TEST(demangle, source_names_are_refused_without_hiding_mangled_ones) {
  // A name with :: in it is refused when nothing mangled follows, but the :: alone must not
  // decide: outer::x__Fi still has a signature to decode.
  expect_names(DMO_PARAMS | DMO_ANSI | DMO_AUTO,
               {
                   {"outer::inner", refused},
                   {"std::vector<int>::iterator", refused},
                   {"outer::x__Fi", "outer::x(int)"},
                   {"_Z1fv", "f()"},
                   {"_GLOBAL__I_main", "global constructors keyed to main"},
                   {"_3foo$bar", "foo::bar"},
               });
  // With DMO_TYPES a single letter remains a type code, even though it could also be a plain
  // source name.
  expect_names(DMO_PARAMS | DMO_KRO_V3 | DMO_TYPES, {{"i", "int"}});
  expect_names(DMO_BRULT, {{"Foo", "<Foo>"}});
}

}  // namespace
