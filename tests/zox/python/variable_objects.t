Variable objects of a front end take their text and children from a script's printer once pretty
printing is enabled, or from the visualizer named for them.

  $ set -o pipefail
  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > prog.c <<'END'
  > struct list { int count; int items[4]; };
  > struct list l = { 3, { 5, 6, 7, 8 } };
  > int main(void) {
  >   l.count = 4;
  >   l.items[3] = 9;
  >   return 0;
  > }
  > END
  $ yrc -g -T sim.lds prog.c -o prog
  $ cat > printers.py <<'END'
  > import zox
  > 
  > class List:
  >     def __init__(self, v): self.v = v
  >     def to_string(self): return "list of %d" % int(self.v["count"])
  >     def display_hint(self): return "array"
  >     def children(self):
  >         for i in range(int(self.v["count"])):
  >             yield ("[%d]" % i, self.v["items"][i])
  > 
  > class Summary:
  >     def __init__(self, v): self.v = v
  >     def to_string(self): return "summary"
  > 
  > zox.pretty_printers.append(lambda v: List(v) if v.type.strip_typedefs().tag == "list" else None)
  > END
  $ printf '%s\n' '-enable-pretty-printing' '-interpreter-exec console "source printers.py"' \
  >   '-target-select sim' '-target-download' '-break-insert main' '-exec-run' \
  >   '-var-create v * l' '-var-evaluate-expression v' '-var-list-children --all-values v 0 2' \
  >   '-var-list-children --all-values v' '-exec-next' '-exec-next' '-var-update --all-values *' \
  >   '-var-set-visualizer v Summary' '-var-evaluate-expression v' '-var-set-visualizer v None' \
  >   '-var-list-children v' '-var-set-visualizer v nosuch' |
  >   zox -q -nx -i=mi prog | mi-check |
  >   grep -E '^\^(done|error)' | grep -v '^\^done$' | sed -E -e "s|fullname=\"$PWD/|fullname=\"|g" -e 's/addr="0x[0-9a-f]+"/addr="ADDR"/'
  ^done,bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="ADDR",func="main",file="prog.c",fullname="prog.c",line="4",times="0",original-location="main"}
  ^done,name="v",numchild="0",value="{...}",type="struct list",displayhint="array",dynamic="1",has_more="1"
  ^done,value="{...}"
  ^done,numchild="2",displayhint="array",children=[child={name="v.[0]",exp="[0]",numchild="0",value="5",type="int"},child={name="v.[1]",exp="[1]",numchild="0",value="6",type="int"}],has_more="1"
  ^done,numchild="3",displayhint="array",children=[child={name="v.[0]",exp="[0]",numchild="0",value="5",type="int"},child={name="v.[1]",exp="[1]",numchild="0",value="6",type="int"},child={name="v.[2]",exp="[2]",numchild="0",value="7",type="int"}],has_more="0"
  ^done,changelist=[{name="v",value="{...}",in_scope="true",type_changed="false",new_num_children="4",displayhint="array",dynamic="1",has_more="0",new_children=[{name="v.[3]",exp="[3]",numchild="0",value="9",type="int"}]}]
  ^done,value="summary"
  ^done,numchild="2",children=[child={name="v.count",exp="count",numchild="0",type="int"},child={name="v.items",exp="items",numchild="4",type="int [4]"}],has_more="0"
  ^error,msg="Could not evaluate visualizer expression: nosuch"

An object whose children were never listed counts as changed only when it had none to offer and
now has some; an update with nothing run between reports nothing.

  $ sed -e 's/{ 3,/{ 0,/' -e 's/count = 4/count = 2/' prog.c > grow.c && yrc -g -T sim.lds grow.c -o grow
  $ for program in prog grow; do
  >   printf '%s\n' '-enable-pretty-printing' '-interpreter-exec console "source printers.py"' \
  >     '-target-select sim' '-target-download' '-break-insert main' '-exec-run' '-var-create v * l' \
  >     '-var-update *' '-var-update *' '-exec-next' '-var-update *' '-var-update *' |
  >     zox -q -nx -i=mi $program | mi-check | grep -E '^\^done,(name|changelist)'
  > done
  ^done,name="v",numchild="0",value="{...}",type="struct list",displayhint="array",dynamic="1",has_more="1"
  ^done,changelist=[]
  ^done,changelist=[]
  ^done,changelist=[]
  ^done,changelist=[]
  ^done,name="v",numchild="0",value="{...}",type="struct list",displayhint="array",dynamic="1",has_more="0"
  ^done,changelist=[]
  ^done,changelist=[]
  ^done,changelist=[{name="v",in_scope="true",type_changed="false",displayhint="array",dynamic="1",has_more="1"}]
  ^done,changelist=[]

A child that a printer made names no member of the value, so it has no path expression to watch;
without the printer the same object's children have theirs.

  $ printf '%s\n' '-enable-pretty-printing' '-interpreter-exec console "source printers.py"' \
  >   '-target-select sim' '-target-download' '-break-insert main' '-exec-run' '-var-create v * l' \
  >   '-var-list-children v' '-var-info-path-expression v.[1]' '-var-info-path-expression v' \
  >   '-var-set-visualizer v None' '-var-list-children v' '-var-info-path-expression v.count' \
  >   '-var-list-children v.items' '-var-info-path-expression v.items.1' |
  >   zox -q -nx -i=mi prog | mi-check | grep -E '^\^(error|done,path_expr)'
  ^error,msg="No path expression for \"v.[1]\": a pretty printer made it."
  ^done,path_expr="l"
  ^done,path_expr="(l).count"
  ^done,path_expr="((l).items)[1]"

A printer whose children fail part way has the children it gave; the failure is shown, not an
error of the listing.

  $ cat > broken.py <<'END'
  > import zox
  > class Broken:
  >     def __init__(self, v): self.v = v
  >     def to_string(self): return "broken"
  >     def children(self):
  >         yield ("first", self.v["count"])
  >         raise RuntimeError("no more")
  > zox.pretty_printers.append(lambda v: Broken(v) if v.type.strip_typedefs().tag == "list" else None)
  > END
  $ printf '%s\n' '-enable-pretty-printing' '-interpreter-exec console "source broken.py"' \
  >   '-target-select sim' '-target-download' '-break-insert main' '-exec-run' \
  >   '-var-create v * l' '-var-list-children --all-values v' '-var-list-children --all-values v' |
  >   zox -q -nx -i=mi prog 2>&1 | mi-check | grep -E '^\^done,numchild|^~"RuntimeError|^&"RuntimeError'
  ~"RuntimeError: no more\n"
  ^done,numchild="1",children=[child={name="v.first",exp="first",numchild="0",value="3",type="int"}],has_more="0"
  ^done,numchild="1",children=[child={name="v.first",exp="first",numchild="0",value="3",type="int"}],has_more="0"

A child that is no pair of a name and a value fails the create, and leaves no object behind: the
name answers to nothing and is free for the next create.

  $ cat > single.py <<'END'
  > import zox
  > class Single:
  >     def __init__(self, v): self.v = v
  >     def to_string(self): return "single"
  >     def children(self): return iter([("count",)])
  > zox.pretty_printers.append(lambda v: Single(v) if v.type.strip_typedefs().tag == "list" else None)
  > END
  $ printf '%s\n' '-enable-pretty-printing' '-interpreter-exec console "source single.py"' \
  >   '-var-create v * l' '-var-info-type v' '-var-create v * l' '-var-delete v' \
  >   '-var-create v * l.count' '-var-info-type v' '-var-delete v' |
  >   zox -q -nx -i=mi prog 2>&1 | mi-check | grep -E '^\^(done|error)' | grep -v '^\^done$'
  ^error,msg="Invalid item from the child list"
  ^error,msg="Variable object not found"
  ^error,msg="Invalid item from the child list"
  ^error,msg="Variable object not found"
  ^done,name="v",numchild="0",value="3",type="int",has_more="0"
  ^done,type="int"
  ^done,ndeleted="1"
