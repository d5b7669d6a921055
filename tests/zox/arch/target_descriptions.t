  $ run() { printf '%s\n' "$@" | zox -nx -q -ex 'set width 0' -ex 'set prompt' 2>&1 | sed '$d'; }

A description of the MIPS registers, whose last feature comes from an included file.

  $ regs() { for i in $(seq $2 $3); do echo "    <reg name=\"$1$i\" bitsize=\"32\" $4/>"; done; }
  $ {
  >   echo '<?xml version="1.0"?>'
  >   echo '<!DOCTYPE target SYSTEM "zox-target.dtd">'
  >   echo '<target>'
  >   echo '  <architecture>mips</architecture>'
  >   echo '  <feature name="org.kro.zox.mips.cpu">'
  >   regs r 0 31
  >   echo '    <reg name="lo" bitsize="32" regnum="33"/>'
  >   echo '    <reg name="hi" bitsize="32"/>'
  >   echo '    <reg name="pc" bitsize="32" regnum="37"/>'
  >   echo '  </feature>'
  >   echo '  <feature name="org.kro.zox.mips.cp0">'
  >   echo '    <reg name="status" bitsize="32" regnum="32"/>'
  >   echo '    <reg name="badvaddr" bitsize="32" regnum="35"/>'
  >   echo '    <reg name="cause" bitsize="32" regnum="36"/>'
  >   echo '  </feature>'
  >   echo '  <feature name="org.kro.zox.mips.fpu">'
  >   echo '    <reg name="f0" bitsize="32" type="float" regnum="38"/>'
  >   regs f 1 31 'type="float"'
  >   echo '    <reg name="fcsr" bitsize="32" group="float"/>'
  >   echo '    <reg name="fir" bitsize="32" group="float"/>'
  >   echo '  </feature>'
  >   echo '  <xi:include href="extra.xml"/>'
  >   echo '</target>'
  > } > my-target.xml
  $ cat > extra.xml <<'END'
  > <?xml version="1.0"?>
  > <!DOCTYPE feature SYSTEM "zox-target.dtd">
  > <feature name="org.kro.zox.mips.extra">
  >   <reg name="watchlo" bitsize="32" save-restore="NO"/>
  > </feature>
  > END

The included feature follows the others.

  $ run 'set tdesc filename my-target.xml' 'maintenance print c-tdesc' | sed -n '1,16p;/mips.fpu/,/^$/{/f31\|fcsr/p};/extra/,$p'
  /* THIS FILE IS GENERATED.  Original: my-target.xml */
  
  #include "zox-base.h"
  #include "zox-tdesc.h"
  
  struct target_desc *tdesc_my_target;
  static void
  initialize_tdesc_my_target (void)
  {
    struct target_desc *result = allocate_target_description ();
    struct tdesc_feature *feature;
    struct tdesc_type *field_type, *type;
  
    set_tdesc_architecture (result, quv_scan_arch ("mips"));
  
    feature = tdesc_create_feature (result, "org.kro.zox.mips.cpu");
    tdesc_create_reg (feature, "f31", 69, 1, NULL, 32, "float");
    tdesc_create_reg (feature, "fcsr", 70, 1, "float", 32, "int");
    feature = tdesc_create_feature (result, "org.kro.zox.mips.extra");
    tdesc_create_reg (feature, "watchlo", 72, 0, NULL, 32, "int");
  
    tdesc_my_target = result;
  }

A description that the MIPS architecture cannot use is still the target's; the architecture is
chosen without it.

  $ printf '<target><feature name="other"><reg name="x" bitsize="32"/></feature></target>\n' > other.xml
  $ run 'set tdesc filename other.xml' 'maintenance print c-tdesc' | grep 'warning\|create_reg'
  warning: Architecture rejected target-supplied description
    tdesc_create_reg (feature, "x", 0, 1, NULL, 32, "int");

A damaged document is reported with its line and ignored.

  $ printf '<target version="2.0">\n</target>\n' > v2.xml
  $ printf '<target>\n<feature name="a">\n<reg name="x"/>\n</feature>\n</target>\n' > no-size.xml
  $ printf '<target>\n  <architecture>mips</architecture>\n  <architecture>mips</architecture>\n</target>\n' > twice.xml
  $ printf '<target>\n<feature name="f">\n<reg name="x" bitsize="32" type="v"/>\n<vector id="v" type="int8" count="4"/>\n</feature>\n</target>\n' > later.xml
  $ printf '<target><feature name="f"><reg name="x" bitsize="256"/></feature></target>\n' > wide.xml
  $ printf '<target><feature name="f"><reg name="x" bitsize="32" regnum="12abc"/></feature></target>\n' > number.xml
  $ printf '<!DOCTYPE target SYSTEM "elsewhere.dtd">\n<target/>\n' > foreign.xml
  $ printf '<target><oops' > broken.xml
  $ for f in v2 no-size twice later wide number foreign broken missing; do run "set tdesc filename $f.xml" 'maintenance print c-tdesc'; done
  warning: while parsing target description (at line 1): Target description has unsupported version "2.0"
  warning: Could not load XML target description; ignoring
  There is no target description to print.
  warning: while parsing target description (at line 3): Required attribute "bitsize" of <reg> not specified
  warning: Could not load XML target description; ignoring
  There is no target description to print.
  warning: while parsing target description (at line 3): Element <architecture> only expected once
  warning: Could not load XML target description; ignoring
  There is no target description to print.
  warning: while parsing target description (at line 3): Register "x" has unknown type "v"
  warning: Could not load XML target description; ignoring
  There is no target description to print.
  warning: while parsing target description (at line 1): Register "x" has an unsupported size (256 bits)
  warning: Could not load XML target description; ignoring
  There is no target description to print.
  warning: while parsing target description (at line 1): Can't convert regnum="12abc" to an integer
  warning: Could not load XML target description; ignoring
  There is no target description to print.
  warning: while parsing target description (at line 1): error in processing external entity reference
  warning: Could not load XML target description; ignoring
  There is no target description to print.
  warning: while parsing target description (at line 1): unclosed token
  warning: Could not load XML target description; ignoring
  There is no target description to print.
  warning: Could not open "missing.xml"
  There is no target description to print.

Types of a feature, defined before the registers that use them; an unknown architecture named as
compatible is passed over.

  $ cat > types.xml <<'END'
  > <target>
  >   <compatible>nonesuch</compatible>
  >   <compatible>mips:4000</compatible>
  >   <compatible>mips:4000</compatible>
  >   <osabi>KRO/Linux</osabi>
  >   <feature name="vectors">
  >     <vector id="v4" type="int8" count="4"/>
  >     <union id="u"><field name="w" type="uint32"/><field name="b" type="v4"/></union>
  >     <reg name="vr" bitsize="32" type="u" regnum="0x40"/>
  >     <reg name="next" bitsize="32" group="vector"/>
  >   </feature>
  > </target>
  > END
  $ run 'set tdesc filename types.xml' 'maintenance print c-tdesc' | sed -n '/compatible/,$p'
    tdesc_add_compatible (result, quv_scan_arch ("mips:4000"));
  
    feature = tdesc_create_feature (result, "vectors");
    field_type = tdesc_named_type (feature, "int8");
    tdesc_create_vector (feature, "v4", field_type, 4);
  
    type = tdesc_create_union (feature, "u");
    field_type = tdesc_named_type (feature, "uint32");
    tdesc_add_field (type, "w", field_type);
    field_type = tdesc_named_type (feature, "v4");
    tdesc_add_field (type, "b", field_type);
  
    tdesc_create_reg (feature, "vr", 64, 1, NULL, 32, "u");
    tdesc_create_reg (feature, "next", 65, 1, "vector", 32, "int");
  
    tdesc_types = result;
  }

Registers take their types from the description: a named type of the feature, or a float or an
integer of the register's size, where a size that no type has is warned of and taken as long.

  $ sed 's/extra.xml/typed.xml/' my-target.xml > typed-target.xml
  $ cat > typed.xml <<'END'
  > <?xml version="1.0"?>
  > <!DOCTYPE feature SYSTEM "zox-target.dtd">
  > <feature name="org.kro.zox.mips.extra">
  >   <vector id="v4" type="int8" count="4"/>
  >   <union id="u"><field name="w" type="uint32"/><field name="b" type="v4"/></union>
  >   <reg name="vr" bitsize="32" type="u"/>
  >   <reg name="wide" bitsize="64" type="float"/>
  >   <reg name="odd" bitsize="24"/>
  > </feature>
  > END
  $ run 'set tdesc filename typed-target.xml' 'ptype $vr' 'ptype $wide' 'ptype $odd' 'ptype $f3'
  warning: Register "odd" has an unsupported size (24 bits)
  type = union {
      uint32_t w;
      v4 b;
  }
  type = double
  type = long
  type = float
