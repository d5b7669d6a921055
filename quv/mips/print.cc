// The dumper's listing of a MIPS file's header flags and dynamic tags.

#include "quv/core/intl.h"
#include "quv/elf/versions.h"
#include "quv/mips/object.h"

namespace {

struct dynamic_tag {
  quv_vma tag;
  const char *name;
};

// The names are shown just as stored, and only the later ones carry a `DT_` prefix. The numbers
// have gaps, 0x7000000c to 0x7000000f for one, so an entry's place cannot be worked out from its
// tag and the table has to be searched.
constexpr dynamic_tag dynamic_tags[] = {
    {0x70000001, "MIPS_RLD_VERSION"},
    {0x70000002, "MIPS_TIME_STAMP"},
    {0x70000003, "MIPS_ICHECKSUM"},
    {0x70000004, "MIPS_IVERSION"},
    {0x70000005, "MIPS_FLAGS"},
    {0x70000006, "MIPS_BASE_ADDRESS"},
    {0x70000007, "MIPS_MSYM"},
    {0x70000008, "MIPS_CONFLICT"},
    {0x70000009, "MIPS_LIBLIST"},
    {0x7000000a, "MIPS_LOCAL_GOTNO"},
    {0x7000000b, "MIPS_CONFLICTNO"},
    {0x70000010, "MIPS_LIBLISTNO"},
    {0x70000011, "MIPS_SYMTABNO"},
    {0x70000012, "MIPS_UNREFEXTNO"},
    {0x70000013, "MIPS_GOTSYM"},
    {0x70000014, "MIPS_HIPAGENO"},
    {0x70000016, "MIPS_RLD_MAP"},
    {0x70000017, "MIPS_DELTA_CLASS"},
    {0x70000018, "MIPS_DELTA_CLASS_NO"},
    {0x70000019, "MIPS_DELTA_INSTANCE"},
    {0x7000001a, "MIPS_DELTA_INSTANCE_NO"},
    {0x7000001b, "MIPS_DELTA_RELOC"},
    {0x7000001c, "MIPS_DELTA_RELOC_NO"},
    {0x7000001d, "MIPS_DELTA_SYM"},
    {0x7000001e, "MIPS_DELTA_SYM_NO"},
    {0x70000020, "MIPS_DELTA_CLASSSYM"},
    {0x70000021, "MIPS_DELTA_CLASSSYM_NO"},
    {0x70000022, "MIPS_CXX_FLAGS"},
    {0x70000023, "MIPS_PIXIE_INIT"},
    {0x70000024, "MIPS_SYMBOL_LIB"},
    {0x70000025, "MIPS_LOCALPAGE_GOTIDX"},
    {0x70000026, "MIPS_LOCAL_GOTIDX"},
    {0x70000027, "MIPS_HIDDEN_GOTIDX"},
    {0x70000028, "MIPS_PROTECTED_GOT_IDX"},
    {0x70000029, "MIPS_OPTIONS"},
    {0x7000002a, "MIPS_INTERFACE"},
    {0x7000002b, "DT_MIPS_DYNSTR_ALIGN"},
    {0x7000002c, "DT_MIPS_INTERFACE_SIZE"},
    {0x7000002d, "DT_MIPS_RLD_TEXT_RESOLVE_ADDR"},
    {0x7000002e, "DT_MIPS_PERF_SUFFIX"},
    {0x7000002f, "DT_MIPS_COMPACT_SIZE"},
    {0x70000030, "DT_MIPS_GP_VALUE"},
    {0x70000031, "DT_MIPS_AUX_DYNAMIC"},
    {0x70000032, "DT_MIPS_PLTGOT"},
    {0x70000034, "DT_MIPS_RWPLT"},
};

// The header's ABI field decides first. Only when it is zero do the other two tests count, so a
// file with a value here that no case names is shown as unknown even if one of them would hold.
const char *abi_text(const quv *file) {
  switch (elf_header(file).e_flags & EF_MIPS_ABI) {
  case E_MIPS_ABI_O32: return _(" [abi=O32]");
  case E_MIPS_ABI_O64: return _(" [abi=O64]");
  case E_MIPS_ABI_EABI32: return _(" [abi=EABI32]");
  case E_MIPS_ABI_EABI64: return _(" [abi=EABI64]");
  // Leaves the switch for the tests below, whereas any other unlisted value returns from
  // `default`.
  case 0: break;
  default: return _(" [abi unknown]");
  }
  if (mips_abi_n32(file)) return _(" [abi=N32]");
  return mips_abi_64(file) ? _(" [abi=64]") : _(" [no abi set]");
}

// The architecture is a number held in the masked bits, not a set of flags, so it is compared
// whole. `E_MIPS_ARCH_1` is zero, so a header with none of these bits set is listed as mips1.
const char *architecture_text(flagword flags) {
  switch (flags & EF_MIPS_ARCH) {
  case E_MIPS_ARCH_1: return " [mips1]";
  case E_MIPS_ARCH_2: return " [mips2]";
  case E_MIPS_ARCH_3: return " [mips3]";
  case E_MIPS_ARCH_4: return " [mips4]";
  case E_MIPS_ARCH_5: return " [mips5]";
  case E_MIPS_ARCH_32: return " [mips32]";
  case E_MIPS_ARCH_64: return " [mips64]";
  case E_MIPS_ARCH_32R2: return " [mips32r2]";
  case E_MIPS_ARCH_64R2: return " [mips64r2]";
  default: return _(" [unknown ISA]");
  }
}

}  // namespace

// The generic ELF listing comes first, then one line for the MIPS flags. Flags of 0x1007, for
// example, give `private flags = 1007: [abi=O32] [mips1] [not 32bitmode] [noreorder] [PIC]
// [CPIC]`.
bool _quv_mips_elf_print_private_quv_data(quv *file, FILE *stream) {
  _quv_elf_print_private_quv_data(file, stream);

  const flagword flags = elf_header(file).e_flags;
  // True if any bit of `bit` is set, so it suits single flags but not a field of several bits such
  // as the architecture.
  const auto print_if = [&](flagword bit, const char *text) {
    if (flags & bit) fputs(text, stream);
  };
  // The cast makes the argument match `%lx` whatever the width of `flagword`.
  fprintf(stream, _("private flags = %lx:"), static_cast<unsigned long>(flags));
  fputs(abi_text(file), stream);
  fputs(architecture_text(flags), stream);
  print_if(EF_MIPS_ARCH_ASE_MDMX, " [mdmx]");
  print_if(EF_MIPS_ARCH_ASE_M16, " [mips16]");
  // Shown in either state, unlike the flags around it, which print nothing when clear.
  fputs((flags & EF_MIPS_32BITMODE) ? " [32bitmode]" : _(" [not 32bitmode]"), stream);
  print_if(EF_MIPS_NOREORDER, " [noreorder]");
  print_if(EF_MIPS_PIC, " [PIC]");
  print_if(EF_MIPS_CPIC, " [CPIC]");
  print_if(EF_MIPS_XGOT, " [XGOT]");
  print_if(EF_MIPS_UCODE, " [UCODE]");
  fputc('\n', stream);
  return true;
}

// A tag missing from the table, such as 0x70000015, gives an empty string and not null. The names
// are literals, so the caller need not free them.
const char *_quv_mips_elf_get_target_dtag(quv_vma tag) {
  for (const dynamic_tag &known : dynamic_tags) {
    if (known.tag == tag) return known.name;
  }
  return "";
}
