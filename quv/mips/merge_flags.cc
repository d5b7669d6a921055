// Checking that the inputs of a link go together, and merging their header flags and attributes.

#include "pallum/text.h"
#include "quv/core/intl.h"
#include "quv/mips/object.h"

namespace {

// Folds each input's header flags and object attributes into the output's, and refuses inputs that
// cannot be linked together. `_quv_mips_elf_merge_private_quv_data` takes one input at a time: the
// first one's flags are adopted whole, and later ones are compared with what has accumulated in
// the output. The state between calls lives in the output itself: its flags, its `flags_init` mark
// and its attributes. Only when the flags differ and the input has real content does `flag_merger`
// settle them field by field.
constexpr flagword pic_flags = EF_MIPS_PIC | EF_MIPS_CPIC;
constexpr flagword isa_flags = EF_MIPS_ARCH | EF_MIPS_MACH | EF_MIPS_32BITMODE;
// Differences in these never count as a mismatch: they are masked out of both sides before the
// comparison.
constexpr flagword harmless_flags = EF_MIPS_NOREORDER | EF_MIPS_XGOT | EF_MIPS_UCODE;

/// Two known floating-point ABIs that do not go together, each warning naming the file of
/// `first` first and that of `second` second, so that each file is named with its own option.
struct floating_point_clash {
  unsigned first, second;
  const char *message;
};

// Each pair of differing known ABIs, MIPS_ABI_FP_ANY aside, is listed once, in one order only; the
// search tries both orders.
const floating_point_clash floating_point_clashes[] = {
    {MIPS_ABI_FP_SINGLE, MIPS_ABI_FP_DOUBLE,
     N_("Warning: %B uses -msingle-float, %B uses -mdouble-float")},
    {MIPS_ABI_FP_DOUBLE, MIPS_ABI_FP_64,
     N_("Warning: %B uses -mdouble-float, %B uses -mips32r2 -mfp64")},
    {MIPS_ABI_FP_SINGLE, MIPS_ABI_FP_64,
     N_("Warning: %B uses -msingle-float, %B uses -mips32r2 -mfp64")},
    {MIPS_ABI_FP_DOUBLE, MIPS_ABI_FP_SOFT, N_("Warning: %B uses hard float, %B uses soft float")},
    {MIPS_ABI_FP_SINGLE, MIPS_ABI_FP_SOFT, N_("Warning: %B uses hard float, %B uses soft float")},
    {MIPS_ABI_FP_64, MIPS_ABI_FP_SOFT, N_("Warning: %B uses hard float, %B uses soft float")},
};

// Only warns, so the output keeps its ABI and the link goes on. The caller has ruled out equal
// values and MIPS_ABI_FP_ANY on either side. If both values are unknown, the input is the one
// named.
void warn_of_floating_point(const quv *input, unsigned in, const quv *output, unsigned out) {
  if (in > MIPS_ABI_FP_64 || out > MIPS_ABI_FP_64) {
    const bool blames_input = in > MIPS_ABI_FP_64;
    _quv_error_handler(_("Warning: %B uses unknown floating point ABI %d"),
                       blames_input ? input : output, blames_input ? in : out);
    return;
  }
  for (const floating_point_clash &clash : floating_point_clashes) {
    if (clash.first == in && clash.second == out)
      return _quv_error_handler(_(clash.message), input, output);
    if (clash.first == out && clash.second == in)
      return _quv_error_handler(_(clash.message), output, input);
  }
}

bool merge_attributes(const quv *input, quv *output) {
  elf_vendor_attributes &own = elf_tdata(output)->attributes.to_change(OBJ_ATTR_PROC);
  // Tag 0 is never written, so it is free to record that the first input has been seen.
  if (std::exchange(own.known[0].i, 1) == 0) {
    _quv_elf_copy_obj_attributes(input, output);
    return true;
  }

  const unsigned in = quv_elf_get_obj_attr_int(input, OBJ_ATTR_GNU, ATTR_TAG_MIPS_ABI_FP);
  const unsigned out = quv_elf_get_obj_attr_int(output, OBJ_ATTR_GNU, ATTR_TAG_MIPS_ABI_FP);
  // An output that has made no floating-point choice takes the input's, while an input without one
  // leaves the output as it is.
  if (in != out && out == MIPS_ABI_FP_ANY) {
    quv_elf_add_obj_attr_int(output, OBJ_ATTR_GNU, ATTR_TAG_MIPS_ABI_FP, in);
  } else if (in != out && in != MIPS_ABI_FP_ANY) {
    warn_of_floating_point(input, in, output, out);
  }
  return _quv_elf_merge_object_attributes(input, output) || quv_fail(quv_error_bad_value);
}

// One sign of 32-bit code is enough: E_MIPS_ARCH_3 with the O32 ABI counts as 32-bit, but
// E_MIPS_ARCH_3 with no ABI and no 32-bit mode does not.
bool mips_32bit_flags_p(flagword flags) {
  const flagword abi = flags & EF_MIPS_ABI;
  const flagword architecture = flags & EF_MIPS_ARCH;
  return (flags & EF_MIPS_32BITMODE) || abi == E_MIPS_ABI_O32 || abi == E_MIPS_ABI_EABI32 ||
         architecture == E_MIPS_ARCH_1 || architecture == E_MIPS_ARCH_2 ||
         architecture == E_MIPS_ARCH_32 || architecture == E_MIPS_ARCH_32R2;
}

const char *abi_name(const quv *file) {
  switch (elf_header(file).e_flags & EF_MIPS_ABI) {
  case E_MIPS_ABI_O32: return "O32";
  case E_MIPS_ABI_O64: return "O64";
  case E_MIPS_ABI_EABI32: return "EABI32";
  case E_MIPS_ABI_EABI64: return "EABI64";
  // An empty ABI field does not tell N32, 64 and no ABI apart, so the tests after the switch do.
  case 0: break;
  default: return "unknown abi";
  }
  if (mips_abi_n32(file)) return "N32";
  return mips_abi_64(file) ? "64" : "none";
}

bool adopt_first_input(const quv *input, quv *output) {
  elf_tdata(output)->flags_init = true;
  elf_header(output).e_flags = elf_header(input).e_flags;
  elf_header(output).e_ident[EI_CLASS] = elf_header(input).e_ident[EI_CLASS];
  // The input's machine replaces only a default one or one that it extends. Otherwise the output
  // keeps its own machine, and that is no failure.
  const bool takes_machine = quv_get_arch(output) == quv_get_arch(input) &&
                             (quv_get_arch_info(output)->the_default ||
                              mips_mach_extends_p(quv_get_mach(output), quv_get_mach(input)));
  return !takes_machine || quv_set_arch_mach(output, quv_get_arch(input), quv_get_mach(input));
}

/// Whether the input holds more than the assembler gives every object.
bool has_substance(const quv *input) {
  return quv_sections_find_if(input, [](const quv_section *section) {
    const std::string_view name = section->name;
    const bool is_standard = name == ".text" || name == ".data" || name == ".bss";
    // An object with only empty ".text", ".data" and ".bss" besides ".reginfo" and ".mdebug" has
    // no substance, so its flags cannot cause a mismatch. Any other section counts, even an empty
    // one.
    return name != ".reginfo" && name != ".mdebug" && !(is_standard && section->size == 0);
  });
}

/// One input's flags against those that the output had before it.
struct flag_merger {
  const quv *input;
  quv *output;
  flagword new_flags;
  // A copy from before the merge. `merged()` changes as the steps run, so comparisons must use
  // this and not the live flags.
  flagword old_flags;

  uint32_t &merged() const { return elf_header(output).e_flags; }

  // EF_MIPS_CPIC is gained as soon as one merged input has either flag, while EF_MIPS_PIC survives
  // only if each of them has it. Mixing the two kinds of code brings a warning, not a failure.
  void merge_pic() const {
    if (!(new_flags & pic_flags) != !(old_flags & pic_flags)) {
      _quv_error_handler(_("%B: warning: linking abicalls files with non-abicalls files"), input);
    }
    if (new_flags & pic_flags) merged() |= EF_MIPS_CPIC;
    if (!(new_flags & EF_MIPS_PIC)) merged() &= ~EF_MIPS_PIC;
  }

  bool merge_isa() const {
    if (mips_32bit_flags_p(old_flags) != mips_32bit_flags_p(new_flags)) {
      _quv_error_handler(_("%B: linking 32-bit code with 64-bit code"), input);
      return false;
    }
    // If the output's machine already runs the input's code, nothing changes. If only the reverse
    // holds, the output is raised to the input's machine. With neither, as for mips5000 and
    // mips10000, which both extend mips8000 but not each other, the link is refused.
    if (mips_mach_extends_p(quv_get_mach(input), quv_get_mach(output))) return true;
    if (!mips_mach_extends_p(quv_get_mach(output), quv_get_mach(input))) {
      _quv_error_handler(_("%B: linking %s module with previous %s modules"), input,
                         quv_printable_name(input), quv_printable_name(output));
      return false;
    }

    quv_set_arch_info(output, quv_get_arch_info(input));
    // EF_MIPS_32BITMODE is not cleared, so the output can gain it here but not lose it.
    merged() = (merged() & ~(EF_MIPS_ARCH | EF_MIPS_MACH)) | (new_flags & isa_flags);
    // If only its ABI makes the input 32-bit code, the output needs that ABI to stay so.
    if (!(old_flags & EF_MIPS_ABI) && mips_32bit_flags_p(new_flags) &&
        !mips_32bit_flags_p(new_flags & ~EF_MIPS_ABI)) {
      // Take a MIPS II output without an ABI and an input with E_MIPS_ARCH_3 and O32: the output
      // becomes E_MIPS_ARCH_3, and without O32 it would then count as 64-bit code.
      merged() |= new_flags & EF_MIPS_ABI;
    }
    return true;
  }

  // The ELF classes must be equal, but an empty ABI field on either side goes with any ABI.
  bool check_abi() const {
    const flagword new_abi = new_flags & EF_MIPS_ABI;
    const flagword old_abi = old_flags & EF_MIPS_ABI;
    if (elf_header(input).e_ident[EI_CLASS] == elf_header(output).e_ident[EI_CLASS] &&
        (new_abi == old_abi || new_abi == 0 || old_abi == 0)) {
      return true;
    }
    _quv_error_handler(_("%B: ABI mismatch: linking %s module with previous %s modules"), input,
                       abi_name(input), abi_name(output));
    return false;
  }

  bool check_others() const {
    flagword settled = pic_flags | isa_flags;
    for (flagword field : {EF_MIPS_ABI, EF_MIPS_ARCH_ASE}) {
      // These two fields have been dealt with by `merge`, so a difference in them is masked. Where
      // they agree they stay in both values, which affects only the numbers printed.
      if ((new_flags ^ old_flags) & field) settled |= field;
    }
    const unsigned long new_rest = new_flags & ~settled;
    const unsigned long old_rest = old_flags & ~settled;
    if (new_rest == old_rest) return true;
    _quv_error_handler(_("%B: uses different e_flags (0x%lx) fields than previous modules (0x%lx)"),
                       input, new_rest, old_rest);
    return false;
  }

  bool merge() const {
    merge_pic();
    // The results are combined with `&=` rather than `&&`, so that one bad input gets all its
    // errors reported at once.
    bool ok = merge_isa();
    ok &= check_abi();
    merged() |= new_flags & EF_MIPS_ARCH_ASE;
    ok &= check_others();
    return ok || quv_fail(quv_error_bad_value);
  }
};

}  // namespace

// Marks the flags as set, so the next merge compares an input with them instead of adopting its
// flags.
bool _quv_mips_elf_set_private_flags(quv *file, flagword flags) {
  quv_assert(!elf_tdata(file)->flags_init || elf_header(file).e_flags == flags);
  elf_header(file).e_flags = flags;
  elf_tdata(file)->flags_init = true;
  return true;
}

/// Whether the input's architecture field is one the tables know. One they do not would be
/// written as MIPS I, claiming less of the processor than the code needs.
bool has_known_isa(const quv *input) {
  const uint32_t isa = elf_header(input).e_flags & EF_MIPS_ARCH;
  // The field is compared in place, in the top bits of an unsigned value, so any architecture
  // numbered above E_MIPS_ARCH_64R2 is refused.
  if (isa <= E_MIPS_ARCH_64R2) return true;
  const std::string name = isa == E_MIPS_ARCH_32R6   ? "mips32r6"
                           : isa == E_MIPS_ARCH_64R6 ? "mips64r6"
                                                     : string_printf("0x%x", isa);
  _quv_error_handler(_("%B: ISA %s is not supported"), input, name.c_str());
  return quv_fail(quv_error_bad_value);
}

bool _quv_mips_elf_merge_private_quv_data(quv *input, quv *output) {
  if (!_quv_generic_verify_endian_match(input, output)) {
    _quv_error_handler(_("%B: endianness incompatible with that of the selected emulation"), input);
    return false;
  }
  if (!is_mips_elf(input) || !is_mips_elf(output)) return true;
  if (input->xvec != output->xvec) {
    _quv_error_handler(_("%B: ABI is incompatible with that of the selected emulation"), input);
    return quv_fail(quv_error_wrong_format);
  }
  // The architecture is checked first, so an input refused for it leaves the output's attributes
  // untouched.
  if (!has_known_isa(input) || !merge_attributes(input, output)) return false;

  // Done before the early returns below, so that even an input without substance passes this flag
  // on.
  elf_header(output).e_flags |= elf_header(input).e_flags & EF_MIPS_NOREORDER;
  if (!elf_tdata(output)->flags_init) return adopt_first_input(input, output);

  flag_merger merger{input, output, elf_header(input).e_flags & ~harmless_flags,
                     elf_header(output).e_flags & ~harmless_flags};
  // A shared library counts as position-independent whatever its header says, so merging one does
  // not clear the output's EF_MIPS_PIC.
  if (input->flags & DYNAMIC) merger.new_flags |= pic_flags;
  return merger.new_flags == merger.old_flags || !has_substance(input) || merger.merge();
}
