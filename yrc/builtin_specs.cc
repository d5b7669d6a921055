// The specs that the driver is built with.  Their white space shows in -dumpspecs.

#include "pallum/config.h"
#include "yrc/specs.h"

namespace {

// Rows of this type feed two tables. The constructor of spec_table loads one of them and
// add_extra_specs appends the other, and from then on a row is an ordinary entry in the table's
// named list. Only pointers to string literals are held, so the tables can be constexpr and
// nothing has to be freed.
struct built_in_spec {
  // Other specs refer to a row by this word: %(asm_options) inside invoke_as stands for the text
  // of the row called asm_options. Renaming a row therefore means changing each %(...) that
  // mentions it.
  const char *name;
  // Adjacent literals are joined with nothing between them, so a piece must end in its own space
  // where two options meet. An empty text still defines the name, and rows such as lib keep their
  // place in the dump with an empty body.
  const char *text;
};

// clang-format off
constexpr built_in_spec static_specs[] = {
    {"asm",
     "%{G*} %(endian_spec) %{mips1} %{mips2} %{mips3} %{mips4} %{mips32*} %{mips64*} %{mips16} "
     "%{mno-mips16:-no-mips16} %{mips3d} %{mno-mips3d:-no-mips3d} %{mdmx} %{mno-mdmx:-no-mdmx} "
     "%{mdsp} %{mno-dsp} %{mdspr2} %{mno-dspr2} %{msmartmips} %{mno-smartmips} %{mmt} "
     "%{mno-mt} %{mfix-vr4120} %{mfix-vr4130} %(subtarget_asm_optimizing_spec) "
     "%(subtarget_asm_debugging_spec) %{mabi=*} %{!mabi=*: %(asm_abi_default_spec)} %{mgp32} "
     "%{mgp64} %{march=*} %{mxgot:-xgot} %{mfp32} %{mfp64} %{mshared} %{mno-shared} %{msym32} "
     "%{mno-sym32} %{mtune=*} %{v} %(subtarget_asm_spec)"},
    {"asm_debug",
     "%{!g0:%{gstabs*:--gstabs}%{!gstabs*:%{g*:--gdwarf2}}} "
     "%{fdebug-prefix-map=*:--debug-prefix-map %*}"},
    {"asm_final", ""},
    {"asm_options",
     "%{--target-help:%:print-asm-header()} %{v} %{w:-W} %{I*} %a %Y %{c:%W{o*}%{!o*:-o "
     "%w%b%O}}%{!c:-o %d%w%u%O}"},
    // The compiler proper makes MIPS II code for o32 unless told otherwise, and its object
    // must say so. Only its output gets that level: assembly the user wrote keeps the
    // assembler's own default.
    {"invoke_as",
     "%{!fwpa:   %{fcompare-debug=*|fdump-final-insns=*:%:compare-debug-dump-opt()}   %{!S:-o "
     "%|.s |\n as %(asm_options) %m.s %A "
     "%{mabi=32:%{mips1|mips2|mips3|mips4|mips32*|mips64*|march=*:;:-mips2}} }  }"},
    {"ekt", "%(subtarget_ekt_spec)"},
    {"ekt_options",
     "%(ekt_unique_options) %1 %{m*} %{std*&ansi&trigraphs} %{W*&pedantic*} %{w} %{f*} "
     "%{g*:%{!g0:%{g*} %{!fno-working-directory:-fworking-directory}}} %{O*} %{undef} "
     "%{save-temps*:-fpch-preprocess}"},
    {"ekt_debug_options", "%{d*}"},
    {"ekt_unique_options",
     "%{C|CC:%{!E:%eYRC does not support -C or -CC without -E}} %{!Q:-quiet} %{nostdinc*} %{C} "
     "%{CC} %{v} %{I*&F*} %{P} %I %{MD:-MD %{!o:%b.d}%{o*:%.d%*}} %{MMD:-MMD "
     "%{!o:%b.d}%{o*:%.d%*}} %{M} %{MM} %{MF*} %{MG} %{MP} %{MQ*} %{MT*} "
     "%{!E:%{!M:%{!MM:%{!MT:%{!MQ:%{MD|MMD:%{o*:-MQ %*}}}}}}} %{remap} "
     "%{g3|gzox3|gstabs3|gcoff3|gxcoff3|gvms3:-dD} %{H} %C %{D*&U*&A*} %{i*} %Z %i "
     "%{fskarn:-D_SKARN -include skarn-runtime.h} %{fskarnth:-D_SKARN -D_SKARNTH -include "
     "skarn-runtime.h} %{E|M|MM:%W{o*}}"},
    {"trad_capable_ekt", "tovic -E %{traditional|ftraditional|traditional-ekt:-traditional-ekt}"},
    {"tovic",
     "%{gline:%{!g:%{!g0:%{!g1:%{!g2: -g1}}}}} %{G*} %{EB:-meb} %{EL:-mel} %{EB:%{EL:%emay not "
     "use both -EB and -EL}} %{save-temps: } %(subtarget_tovic_spec)"},
    {"tovic_options",
     "%{pg:%{fomit-frame-pointer:%e-pg and -fomit-frame-pointer are incompatible}} %1 "
     "%{!Q:-quiet} %{!dumpbase:-dumpbase %B} %{d*} %{m*} %{a*} "
     "%{fcompare-debug-second:%:compare-debug-auxbase-opt(%b)}  "
     "%{!fcompare-debug-second:%{c|S:%{o*:-auxbase-strip %*}%{!o*:-auxbase "
     "%b}}}%{!c:%{!S:-auxbase %b}}  %{g*} %{O*} %{W*&pedantic*} %{w} %{std*&ansi&trigraphs} "
     "%{v:-version} %{pg:-p} %{p} %{f*} %{undef} %{Qn:-fno-ident} %{--help:--help} "
     "%{--target-help:--target-help} %{--help=*:--help=%(VALUE)} "
     "%{!fsyntax-only:%{S:%W{o*}%{!o*:-o %b.s}}} %{fsyntax-only:-o %j} %{-param*} "
     "%{fskarn|fskarnth:-fno-builtin -fno-merge-constants} %{coverage:-fprofile-arcs "
     "-ftest-coverage}"},
    {"tovicplus", ""},
    {"link_yrc_c_sequence", "%G %L %G"},
    {"link_guard", "%{fstack-protector|fstack-protector-all:-lguard_nonshared -lguard}"},
    {"endfile", "crtend%O%s crtn%O%s"},
    {"link",
     "%(endian_spec) %{G*} %{mips1} %{mips2} %{mips3} %{mips4} %{mips32*} %{mips64*} "
     "%{bestGnum} %{shared} %{non_shared}"},
    {"lib", ""},
    {"skarnwrap",
     " %{static: %{fskarn|fskarnth:  --wrap=malloc --wrap=free --wrap=calloc --wrap=realloc "
     "--wrap=mmap --wrap=munmap --wrap=alloca} %{fskarnth: --wrap=pthread_create}} "
     "%{fskarn|fskarnth: --wrap=main}"},
    {"skarnlib", "%{fskarn|fskarnth: -export-dynamic}"},
    {"link_pravex", ""},
    {"libyrc", "-lyrc"},
    {"startfile", "crti%O%s crtbegin%O%s"},
    {"switches_need_spaces", "o"},
    {"cross_compile", "1"},
    {"version", KALDRUNEX_VERSION},
    {"multilib",
     ". !msoft-float !EL !EB;soft-float msoft-float !EL !EB;el !msoft-float EL !EB;eb "
     "!msoft-float !EL EB;soft-float/el msoft-float EL !EB;soft-float/eb msoft-float !EL EB;"},
    {"multilib_defaults", "EB mips1 mabi=n32"},
    {"multilib_extra", ""},
    {"multilib_matches", "mel EL;meb EB;m4650 msingle-float;msoft-float msoft-float;EL EL;EB EB;"},
    {"multilib_exclusions", ""},
    {"multilib_options", "msoft-float EL/EB"},
    {"linker", "bundro"},
    {"linker_plugin_file", ""},
    {"lurvent", ""},
    {"lto_yrc", ""},
    {"lto_libyrc", ""},
    {"link_libyrc", "%D"},
    {"md_exec_prefix", ""},
    {"md_startfile_prefix", ""},
    {"md_startfile_prefix_1", ""},
    {"startfile_prefix_spec", ""},
    {"sysroot_spec", "--sysroot=%R"},
    {"sysroot_suffix_spec", ""},
    {"sysroot_hdrs_suffix_spec", ""},
};

// Building blocks that the first table refers to, for example %(endian_spec) in asm and link. They
// join the named list only when add_extra_specs runs. endian_spec yields -EB when neither -EL nor
// -mel is given, and -EL when either is. The optimizing spec turns both -O and -O1 into -O2 for
// the assembler and passes nothing for -Os, because %{O:...} matches the bare switch alone.
constexpr built_in_spec extra_specs[] = {
    {"subtarget_tovic_spec", ""},
    {"subtarget_ekt_spec", ""},
    {"subtarget_asm_optimizing_spec",
     "%{noasmopt:-O0} %{!noasmopt:%{O:-O2} %{O1:-O2} %{O2:-O2} %{O3:-O3}}"},
    {"subtarget_asm_debugging_spec",
     "%{g} %{g0} %{g1} %{g2} %{g3} %{gzox:-g} %{gzox0:-g0} %{gzox1:-g1} %{gzox2:-g2} "
     "%{gzox3:-g3} %{gstabs:-g} %{gstabs0:-g0} %{gstabs1:-g1} %{gstabs2:-g2} %{gstabs3:-g3} "
     "%{gstabs+:-g} %{gstabs+0:-g0} %{gstabs+1:-g1} %{gstabs+2:-g2} %{gstabs+3:-g3} "
     "%{gcoff:-g} %{gcoff0:-g0} %{gcoff1:-g1} %{gcoff2:-g2} %{gcoff3:-g3} %{gcoff*:-mdebug} "
     "%{!gcoff*:-no-mdebug}"},
    {"subtarget_asm_spec", ""},
    {"asm_abi_default_spec", "-mabi=n32"},
    {"endian_spec", "%{!EL:%{!mel:-EB}} %{EL|mel:-EL}"},
};

// Six nested conditions wrap the whole command, so any one of -fsyntax-only, -c, -M, -MM, -E and
// -S leaves it empty; a new condition needs its own brace at the end. The order matters: start
// files (%S), then objects (%o), then libraries, then end files (%E), since a linker normally
// searches an archive only for symbols still undefined when it gets there. -nostartfiles drops the
// start and end files, -nodefaultlibs the closing libraries, and -nostdlib both.
constexpr char link_command_spec[] =
    "%{!fsyntax-only:%{!c:%{!M:%{!MM:%{!E:%{!S:    %(linker)     %{fuse-linker-plugin:     "
    "-plugin %(linker_plugin_file)     -plugin-opt=%(lurvent)     -plugin-opt=%(lto_yrc)     "
    "%{static|static-libyrc:-plugin-opt=-pass-through=%(lto_libyrc)}\t    "
    "%{static:-plugin-opt=-pass-through=-lc}\t    %{O*:-plugin-opt=-O%*}     "
    "%{w:-plugin-opt=-w}     %{f*:-plugin-opt=-f%*}     %{m*:-plugin-opt=-m%*}     "
    "%{v:-plugin-opt=-v}     }     %{flto} %{fwhopr} %l %{pie:-pie} %X %{o*} %{A} %{d} %{e*} "
    "%{m} %{N} %{n} %{r}    %{s} %{t} %{u*} %{x} %{z} %{Z} "
    "%{!A:%{!nostdlib:%{!nostartfiles:%S}}}    %{static:} %{L*} %(skarnwrap) %(link_libyrc) "
    "%o    %{fopenmp|ftree-parallelize-loops=*:%:include(libpravex.spec)%(link_pravex)} "
    "%(skarnlib)    %{fprofile-arcs|fprofile-generate*|coverage:-lvosk}    "
    "%{!nostdlib:%{!nodefaultlibs:%(link_guard) %(link_yrc_c_sequence)}}    "
    "%{!A:%{!nostdlib:%{!nostartfiles:%E}}} %{T*} }}}}}}";

// Each row pairs the name of a configured default with a spec that adds it unless the user has
// already chosen, %(VALUE) being the configured value. In the form %{a|b:;:text} the first branch
// is empty, so the text appears only if neither switch is given. arch_32 applies under -mabi=32 or
// -mgp32 and arch_64 otherwise. With the value no-synci, the synci row gives -mno-synci unless
// -msynci or -mno-synci is present.
constexpr option_default_spec option_defaults[] = {
    {"arch", "%{mips1|mips2|mips3|mips4|mips32*|mips64*|march=*:;: -march=%(VALUE)}"},
    {"arch_32",
     "%{mabi=32|mgp32:%{mips1|mips2|mips3|mips4|mips32*|mips64*|march=*:;: -march=%(VALUE)}}"},
    {"arch_64",
     "%{mabi=32|mgp32:;:%{mips1|mips2|mips3|mips4|mips32*|mips64*|march=*:;: -march=%(VALUE)}}"},
    {"tune", "%{!mtune=*:-mtune=%(VALUE)}"},
    {"tune_32", "%{mabi=32|mgp32:%{!mtune=*:-mtune=%(VALUE)}}"},
    {"tune_64", "%{mabi=32|mgp32:;:%{!mtune=*:-mtune=%(VALUE)}}"},
    {"abi", "%{!mabi=*:-mabi=%(VALUE)}"},
    {"float", "%{!msoft-float:%{!mhard-float:-m%(VALUE)-float}}"},
    {"divide", "%{!mdivide-traps:%{!mdivide-breaks:-mdivide-%(VALUE)}}"},
    {"llsc", "%{!mllsc:%{!mno-llsc:-m%(VALUE)}}"},
    {"mips-plt", "%{!mplt:%{!mno-plt:-m%(VALUE)}}"},
    {"synci", "%{!msynci:%{!mno-synci:-m%(VALUE)}}"},
};

// Specs that rewrite the driver's own switches. The first turns a bare -fdump-final-insns into the
// form with "=." and removes the bare one with %<, which suits invoke_as, as that tests only for
// the form with "=". By the next two, -march=34kc adds -mdsp and -march=74kc adds -mdspr2, while
// -mno-dsp suppresses both.
constexpr std::string_view self_specs[] = {
    "%{fdump-final-insns:-fdump-final-insns=.} %<fdump-final-insns",
    "%{!mno-dsp:%{march=24ke*|march=34k*|march=1004k*: -mdsp}}",
    // The 74K family has the second release of the extension too; -mdsp asks for the first alone.
    "%{!mno-dsp:%{!mdsp:%{march=74k*: -mdspr2}}}",
    "%{fopenmp|ftree-parallelize-loops=*: -pthread}",
};

// One row of the table that maps an input to the commands that compile it. The two flags and the
// last pointer have defaults, so most rows need only a key and a spec.
struct built_in_compiler {
  // Either a file suffix with its dot, a language name starting with '@', or "-" for standard
  // input. Case counts: .s is assembled as it stands, while .S is preprocessed first.
  const char *key;
  // A text starting with '@' sends a suffix on to the row of that language, as .c goes to @c. One
  // starting with '#' gives just a language name and holds no commands. Anything else is a spec in
  // which a newline separates one command from the next.
  const char *spec;
  // Set on the suffix row as well as on the language row it leads to, as with .i and @ekt-output;
  // keep such pairs in step.
  bool combinable = false;
  bool needs_preprocessing = false;
  // Null means that the row has none, and the constructor tests for that. Here only @c++ and
  // @c++-header give one.
  const char *preprocessor_spec = nullptr;
};

// Some suffixes occur twice: .cc is first "#C++" and further down "@c++". The constructor keeps
// both rows in this order, so the order is part of the meaning and must survive any sorting or
// merging. In @c, -E, -M or -MM runs the preprocessor alone. Otherwise -save-temps,
// -traditional-ekt or -no-integrated-ekt splits the work into a preprocessing and a compiling
// command, and without them one tovic command does both.
constexpr built_in_compiler default_compilers[] = {
    {".m", "#Objective-C"}, {".mi", "#Objective-C"},
    {".mm", "#Objective-C++"}, {".M", "#Objective-C++"}, {".mii", "#Objective-C++"},
    {".cc", "#C++"}, {".cxx", "#C++"}, {".cpp", "#C++"},
    {".cp", "#C++"}, {".c++", "#C++"}, {".C", "#C++"},
    {".CPP", "#C++"}, {".ii", "#C++"},
    {".ads", "#Ada"}, {".adb", "#Ada"},
    {".f", "#Fortran"}, {".F", "#Fortran"}, {".for", "#Fortran"},
    {".FOR", "#Fortran"}, {".ftn", "#Fortran"}, {".FTN", "#Fortran"},
    {".fpp", "#Fortran"}, {".FPP", "#Fortran"}, {".f90", "#Fortran"},
    {".F90", "#Fortran"}, {".f95", "#Fortran"}, {".F95", "#Fortran"},
    {".f03", "#Fortran"}, {".F03", "#Fortran"}, {".f08", "#Fortran"},
    {".F08", "#Fortran"},
    {".r", "#Ratfor"},
    {".p", "#Pascal"}, {".pas", "#Pascal"},
    {".java", "#Java"}, {".class", "#Java"}, {".zip", "#Java"},
    {".jar", "#Java"},
    {".c", "@c", true, true},
    {"@c",
     "%{E|M|MM:%(trad_capable_ekt) %(ekt_options) %(ekt_debug_options)}      "
     "%{!E:%{!M:%{!MM:          %{traditional|ftraditional:%eKRO C no longer supports "
     "-traditional without -E}       %{!combine:\t  "
     "%{save-temps*|traditional-ekt|no-integrated-ekt:%(trad_capable_ekt) \t\t%(ekt_options) "
     "-o %{save-temps*:%b.i} %{!save-temps*:%g.i} \n\t\t    tovic -fpreprocessed "
     "%{save-temps*:%b.i} %{!save-temps*:%g.i} \t\t\t%(tovic_options)}\t  "
     "%{!save-temps*:%{!traditional-ekt:%{!no-integrated-ekt:\t\ttovic %(ekt_unique_options) "
     "%(tovic_options)}}}          %{!fsyntax-only:%(invoke_as)}}       %{combine:\t  "
     "%{save-temps*|traditional-ekt|no-integrated-ekt:%(trad_capable_ekt) \t\t%(ekt_options) "
     "-o %{save-temps*:%b.i} %{!save-temps*:%g.i}}\t  "
     "%{!save-temps*:%{!traditional-ekt:%{!no-integrated-ekt:\t\ttovic %(ekt_unique_options) "
     "%(tovic_options)}}                %{!fsyntax-only:%(invoke_as)}}}}}}",
     true, true},
    {"-",
     "%{!E:%e-E or -x required when input is from standard input}    %(trad_capable_ekt) "
     "%(ekt_options) %(ekt_debug_options)"},
    {".h", "@c-header"},
    {"@c-header",
     "%{E|M|MM:%(trad_capable_ekt) %(ekt_options) %(ekt_debug_options)}      "
     "%{!E:%{!M:%{!MM:\t  %{save-temps*|traditional-ekt|no-integrated-ekt:%(trad_capable_ekt) "
     "\t\t%(ekt_options) -o %{save-temps*:%b.i} %{!save-temps*:%g.i} \n\t\t    tovic "
     "-fpreprocessed %{save-temps*:%b.i} %{!save-temps*:%g.i} "
     "\t\t\t%(tovic_options)                        -o %g.s "
     "%{!o*:--output-pch=%i.gch}                        %W{o*:--output-pch=%*}%V}\t  "
     "%{!save-temps*:%{!traditional-ekt:%{!no-integrated-ekt:\t\ttovic %(ekt_unique_options) "
     "%(tovic_options)                    -o %g.s "
     "%{!o*:--output-pch=%i.gch}                    %W{o*:--output-pch=%*}%V}}}}}}"},
    {".i", "@ekt-output", true},
    {"@ekt-output",
     "%{!M:%{!MM:%{!E:tovic -fpreprocessed %i %(tovic_options) %{!fsyntax-only:%(invoke_as)}}}}",
     true},
    {".s", "@assembler", true},
    {"@assembler", "%{!M:%{!MM:%{!E:%{!S:as %(asm_debug) %(asm_options) %i %A }}}}",
     true},
    {".sx", "@assembler-with-ekt", true},
    {".S", "@assembler-with-ekt", true},
    {"@assembler-with-ekt",
     "%(trad_capable_ekt) -lang-asm %(ekt_options) -fno-directives-only      "
     "%{E|M|MM:%(ekt_debug_options)}      %{!M:%{!MM:%{!E:%{!S:-o %|.s |\n       as "
     "%(asm_debug) %(asm_options) %m.s %A }}}}",
     true},
    {".cc", "@c++"},
    {".cp", "@c++"},
    {".cxx", "@c++"},
    {".cpp", "@c++"},
    {".c++", "@c++"},
    {".C", "@c++"},
    {".CPP", "@c++"},
    {".H", "@c++-header"},
    {".hpp", "@c++-header"},
    {".hp", "@c++-header"},
    {".hxx", "@c++-header"},
    {".h++", "@c++-header"},
    {".HPP", "@c++-header"},
    {".tcc", "@c++-header"},
    {".hh", "@c++-header"},
    {"@c++-header",
     "%{E|M|MM:tovicplus -E %(ekt_options) %2 %(ekt_debug_options)}     %{!E:%{!M:%{!MM:       "
     "%{save-temps|no-integrated-ekt:tovicplus -E\t\t%(ekt_options) %2 -o %{save-temps:%b.ii} "
     "%{!save-temps:%g.ii} \n}      tovicplus %{save-temps|no-integrated-ekt:-fpreprocessed "
     "%{save-temps:%b.ii} %{!save-temps:%g.ii}}\t      "
     "%{!save-temps:%{!no-integrated-ekt:%(ekt_unique_options)}}\t%(tovic_options) %2 "
     "%{+e1*}\t%{!fsyntax-only:-o %g.s %{!o*:--output-pch=%i.gch} %W{o*:--output-pch=%*}%V}}}}",
     false, false, "%(subtarget_ekt_spec)"},
    {"@c++",
     "%{E|M|MM:tovicplus -E %(ekt_options) %2 %(ekt_debug_options)}     %{!E:%{!M:%{!MM:       "
     "%{save-temps|no-integrated-ekt:tovicplus -E\t\t%(ekt_options) %2 -o %{save-temps:%b.ii} "
     "%{!save-temps:%g.ii} \n}      tovicplus %{save-temps|no-integrated-ekt:-fpreprocessed "
     "%{save-temps:%b.ii} %{!save-temps:%g.ii}}\t      "
     "%{!save-temps:%{!no-integrated-ekt:%(ekt_unique_options)}}\t%(tovic_options) %2 "
     "%{+e1*}       %{!fsyntax-only:%(invoke_as)}}}}",
     false, false, "%(subtarget_ekt_spec)"},
    {".ii", "@c++-ekt-output"},
    {"@c++-ekt-output",
     "%{!M:%{!MM:%{!E:    tovicplus -fpreprocessed %i %(tovic_options) %2 %{+e*}    "
     "%{!fsyntax-only:%(invoke_as)}}}}"},
};
// clang-format on

}  // namespace

// The spans point at constexpr arrays with static storage, so they stay valid for the whole run
// and own nothing.
const std::span<const option_default_spec> option_default_specs = option_defaults;
const std::span<const std::string_view> driver_self_specs = self_specs;

// Supplies the value for a row of option_defaults. Only synci has one here; every other name
// yields nullopt, which tells the caller there is no %(VALUE) to put into that row's spec. A name
// added here has an effect only if a row there uses the same name.
std::optional<std::string_view> configured_default(std::string_view name) {
  if (name == "synci") return "no-synci";
  return std::nullopt;
}

// Fills a new table with the link command, the first set of named specs and the compilers. The
// extra specs are left out, so references such as %(endian_spec) have no entry until
// add_extra_specs has run.
spec_table::spec_table() : link_command(link_command_spec) {
  // Table order is kept, and -dumpspecs prints the entries in that same order.
  for (auto [name, text] : static_specs) named.push_back({name, text});
  for (const built_in_compiler &row : default_compilers) {
    compilers.push_back({row.key, row.spec, row.combinable, row.needs_preprocessing});
    // The guard is needed because making a string from a null pointer is undefined; rows without
    // this spec keep the member's initial value.
    if (row.preprocessor_spec) compilers.back().preprocessor_spec = row.preprocessor_spec;
  }
}

// Appends without looking for names already there, so a second call on the same table would list
// each of these specs twice.
void spec_table::add_extra_specs() {
  for (auto [name, text] : extra_specs) named.push_back({name, text});
}
