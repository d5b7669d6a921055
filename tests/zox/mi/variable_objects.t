Variable objects beyond the plain session: ranges of children, formats, freezing, floating roots,
C++ classes and their access pseudo-children, and what becomes of objects when the symbols are
read again.

  $ set -o pipefail
  $ cat > prog.c <<'END'
  > struct point { int x; int y; };
  > struct point g = {1, 2};
  > int five[5] = {1, 2, 3, 4, 5};
  > 
  > int inner(char v)
  > {
  >   g.y = v + 5;
  >   five[4] = 50;
  >   return v + 1;
  > }
  > 
  > int main(void)
  > {
  >   int v = 2;
  >   g.x = inner(v);
  >   return 0;
  > }
  > END
  $ yrc -g -T sim.lds prog.c -o prog
  $ mi() {
  >   printf '%s\n' '-target-select sim' '-target-download' "$@" |
  >     zox -q -nx -i=mi prog | mi-check | sed "s|$PWD/||g" | grep '^[0-9]*^' | sed 1,2d
  > }

A range of children; formats by name and abbreviation; the checks of the arguments. The children
of a frozen object are not read when they are made, only when they are updated by name.

  $ mi '-var-create a * five' '-var-list-children --all-values a 1 3' '-var-list-children a 4 9' \
  >   '-var-list-children 5 a' '-var-set-format a.1 hex' '-var-show-format a.1' \
  >   '-var-evaluate-expression -f o a.1' '-var-evaluate-expression -f bi a.1' \
  >   '-var-evaluate-expression a.1' '-var-set-format a.1 bogus' \
  >   '-var-evaluate-expression -f d -f d a.1' '-var-evaluate-expression a b' \
  >   '-var-show-attributes a' '-var-show-attributes a.2' '-var-info-num-children a' \
  >   '-var-info-type a' '-var-create 1x * five' '-var-create a * g' '-var-create b 0x10 g' \
  >   '-var-create - * "(" ' '-var-create - * struct point' \
  >   '-var-create - * "struct point"' '-var-delete -c' '-var-delete -x' \
  >   '-var-delete -y z' '-var-delete nosuch' '-var-set-frozen a 2' '-var-set-frozen a' \
  >   '-var-set-visualizer a foo' '-enable-pretty-printing x' '-var-update 3 a' \
  >   '-var-create fz * g' '-var-set-frozen fz 1' '-var-list-children 1 fz' '-var-update *' \
  >   '-var-update 1 fz.x'
  ^done,name="a",numchild="5",value="[5]",type="int [5]",has_more="0"
  ^done,numchild="2",children=[child={name="a.1",exp="1",numchild="0",value="2",type="int"},child={name="a.2",exp="2",numchild="0",value="3",type="int"}],has_more="1"
  ^done,numchild="1",children=[child={name="a.4",exp="4",numchild="0",type="int"}],has_more="0"
  ^error,msg="Unknown value for PRINT_VALUES\nMust be: 0 or \"--no-values\", 1 or \"--all-values\", 2 or \"--simple-values\""
  ^done,format="hexadecimal",value="0x2"
  ^done,format="hexadecimal"
  ^done,value="02"
  ^done,value="10"
  ^done,value="0x2"
  ^error,msg="Must specify the format as: \"natural\", \"binary\", \"decimal\", \"hexadecimal\", or \"octal\""
  ^error,msg="Cannot specify format more than once"
  ^error,msg="Garbage at end of command"
  ^done,attr="noneditable"
  ^done,attr="editable"
  ^done,numchild="5"
  ^done,type="int [5]"
  ^error,msg="mi_cmd_var_create: name of object must begin with a letter"
  ^error,msg="Duplicate variable object name"
  ^done,name="b",numchild="2",value="{...}",type="struct point",has_more="0"
  ^error,msg="mi_cmd_var_create: unable to create variable object"
  ^error,msg="mi_cmd_var_create: Usage: NAME FRAME EXPRESSION."
  ^error,msg="mi_cmd_var_create: unable to create variable object"
  ^error,msg="mi_cmd_var_delete: Missing required argument after '-c': variable object name"
  ^error,msg="mi_cmd_var_delete: Illegal variable object name"
  ^error,msg="mi_cmd_var_delete: Invalid option."
  ^error,msg="Variable object not found"
  ^error,msg="Invalid flag value"
  ^error,msg="-var-set-frozen: Usage: NAME FROZEN_FLAG."
  ^error,msg="Could not evaluate visualizer expression: foo"
  ^error,msg="mi_cmd_enable_pretty_printing: no arguments allowed"
  ^error,msg="Unknown value for PRINT_VALUES\nMust be: 0 or \"--no-values\", 1 or \"--all-values\", 2 or \"--simple-values\""
  ^done,name="fz",numchild="2",value="{...}",type="struct point",has_more="0"
  ^done
  ^done,numchild="2",children=[child={name="fz.x",exp="x",numchild="0",value="",type="int"},child={name="fz.y",exp="y",numchild="0",value="",type="int"}],has_more="0"
  ^done,changelist=[]
  ^done,changelist=[{name="fz.x",value="1",in_scope="true",type_changed="false",has_more="0"}]

Stopped in inner: a floating root follows the selected frame and its type; a frozen object is left
alone by "-var-update *" but not when named; a root bound to the frame stays put.

  $ mi '-break-insert inner' '-exec-run' '-var-create fl @ v' '-var-create loc * v' \
  >   '-var-create gl * g' '-var-list-children gl' '-var-set-frozen gl.y 1' \
  >   '-var-create arr * five' '-var-list-children arr' '-var-set-frozen arr 1' \
  >   '-stack-select-frame 1' '-var-update --all-values @' '-exec-next' '-exec-next' \
  >   '-var-update --all-values *' '-var-update 1 gl.y' '-var-update 1 arr' \
  >   '-var-set-frozen arr 0' '-var-update 1 *' | grep -v '^^running'
  ^done,bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="0x80010118",func="inner",file="prog.c",fullname="prog.c",line="7",times="0",original-location="inner"}
  ^done,name="fl",numchild="0",value="2 '\\002'",type="char",thread-id="1",has_more="0"
  ^done,name="loc",numchild="0",value="2 '\\002'",type="char",thread-id="1",has_more="0"
  ^done,name="gl",numchild="2",value="{...}",type="struct point",has_more="0"
  ^done,numchild="2",children=[child={name="gl.x",exp="x",numchild="0",type="int"},child={name="gl.y",exp="y",numchild="0",type="int"}],has_more="0"
  ^done
  ^done,name="arr",numchild="5",value="[5]",type="int [5]",has_more="0"
  ^done,numchild="5",children=[child={name="arr.0",exp="0",numchild="0",type="int"},child={name="arr.1",exp="1",numchild="0",type="int"},child={name="arr.2",exp="2",numchild="0",type="int"},child={name="arr.3",exp="3",numchild="0",type="int"},child={name="arr.4",exp="4",numchild="0",type="int"}],has_more="0"
  ^done
  ^done
  ^done,changelist=[{name="fl",value="2",in_scope="true",type_changed="true",new_type="int",new_num_children="0",has_more="0"}]
  ^done,changelist=[{name="fl",value="2 '\\002'",in_scope="true",type_changed="true",new_type="char",new_num_children="0",has_more="0"}]
  ^done,changelist=[{name="gl.y",value="7",in_scope="true",type_changed="false",has_more="0"}]
  ^done,changelist=[{name="arr.4",value="50",in_scope="true",type_changed="false",has_more="0"}]
  ^done
  ^done,changelist=[]

Reading the symbols again makes a root on a global anew under its name, and leaves a root on a
local invalid, with nothing of the old symbols behind. A floating root keeps only its expression,
and takes its type and children from the new symbols.

  $ mi '-break-insert inner' '-exec-run' '-var-create gl * g' '-var-create loc * v' \
  >   '-var-create fg @ g' '-var-list-children fg' \
  >   '-var-list-children gl' '-file-exec-and-symbols prog' '-var-update *' \
  >   '-var-list-children --all-values gl' '-var-info-type loc' '-var-evaluate-expression loc' \
  >   '-var-list-children loc' '-var-show-attributes loc' '-var-list-children 1 fg' \
  >   '-var-update fg' | grep -v '^^running'
  ^done,bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="0x80010118",func="inner",file="prog.c",fullname="prog.c",line="7",times="0",original-location="inner"}
  ^done,name="gl",numchild="2",value="{...}",type="struct point",has_more="0"
  ^done,name="loc",numchild="0",value="2 '\\002'",type="char",thread-id="1",has_more="0"
  ^done,name="fg",numchild="2",value="{...}",type="struct point",has_more="0"
  ^done,numchild="2",children=[child={name="fg.x",exp="x",numchild="0",type="int"},child={name="fg.y",exp="y",numchild="0",type="int"}],has_more="0"
  ^done,numchild="2",children=[child={name="gl.x",exp="x",numchild="0",type="int"},child={name="gl.y",exp="y",numchild="0",type="int"}],has_more="0"
  ^done
  ^done,changelist=[{name="fg",in_scope="true",type_changed="true",new_type="struct point",new_num_children="2",has_more="0"},{name="loc",in_scope="invalid",has_more="0"}]
  ^done,numchild="2",children=[child={name="gl.x",exp="x",numchild="0",value="1",type="int"},child={name="gl.y",exp="y",numchild="0",value="2",type="int"}],has_more="0"
  ^done,type=""
  ^done,value=""
  ^done,numchild="0",has_more="0"
  ^done,attr="noneditable"
  ^done,numchild="2",children=[child={name="fg.x",exp="x",numchild="0",value="1",type="int"},child={name="fg.y",exp="y",numchild="0",value="2",type="int"}],has_more="0"
  ^done,changelist=[]

C++ classes show their bases, then their members grouped under "public", "private" and
"protected", whichever of these they have.

  $ cat > classes.cc <<'END'
  > struct B { int b; };
  > class C : public B {
  > public:
  >   int x;
  >   int y;
  > private:
  >   int z;
  > public:
  >   C() : x(1), y(2), z(3) { b = 4; }
  > };
  > class P { protected: int q; public: P() : q(9) {} };
  > 
  > int main()
  > {
  >   C c;
  >   P p;
  >   c.x = 5;
  >   return c.x - 5;
  > }
  > END
  $ yrc++ -g -T sim.lds classes.cc -o prog
  $ mi '-break-insert 17' '-exec-run' '-var-create c * c' '-var-list-children c' \
  >   '-var-list-children 1 c.public' '-var-info-path-expression c.public.x' \
  >   '-var-info-path-expression c.B' '-var-info-path-expression c.public' \
  >   '-var-create p * p' '-var-list-children --all-values p' '-var-list-children p.protected' \
  >   '-var-info-type c.public' '-var-evaluate-expression c.public' \
  >   '-var-info-expression c.public' '-exec-next' '-var-update 1 *' | grep -v '^^running'
  ^done,bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="0x80010138",func="main",file="classes.cc",fullname="classes.cc",line="17",times="0",original-location="17"}
  ^done,name="c",numchild="3",value="{...}",type="C",thread-id="1",has_more="0"
  ^done,numchild="3",children=[child={name="c.B",exp="B",numchild="1",type="B",thread-id="1"},child={name="c.public",exp="public",numchild="2",thread-id="1"},child={name="c.private",exp="private",numchild="1",thread-id="1"}],has_more="0"
  ^done,numchild="2",children=[child={name="c.public.x",exp="x",numchild="0",value="1",type="int",thread-id="1"},child={name="c.public.y",exp="y",numchild="0",value="2",type="int",thread-id="1"}],has_more="0"
  ^done,path_expr="((c).x)"
  ^done,path_expr="((B) c)"
  ^done,path_expr=""
  ^done,name="p",numchild="1",value="{...}",type="P",thread-id="1",has_more="0"
  ^done,numchild="1",children=[child={name="p.protected",exp="protected",numchild="1",value="",thread-id="1"}],has_more="0"
  ^done,numchild="1",children=[child={name="p.protected.q",exp="q",numchild="0",type="int",thread-id="1"}],has_more="0"
  ^done,type=""
  ^done,value=""
  ^done,lang="C++",exp="public"
  ^done,changelist=[{name="c.public.x",value="5",in_scope="true",type_changed="false",has_more="0"}]
