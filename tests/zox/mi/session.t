A front end's whole session with a C program on the simulator, every record read by the strict
reader of the output syntax: connecting, a breakpoint, running to it, the stack, data and code,
variable objects across steps, and a command that fails.

  $ set -o pipefail
  $ cat > prog.c <<'END'
  > struct point { int x; int y; };
  > struct point g = {1, 2};
  > int table[3] = {10, 20, 30};
  > 
  > int add(int a, int b)
  > {
  >   int sum = a + b;
  >   return sum;
  > }
  > 
  > int main(void)
  > {
  >   struct point p = {3, 4};
  >   struct point *pp = &p;
  >   int i = 5;
  >   p.x = add(i, 1);
  >   p.y = 7;
  >   g.x = p.x;
  >   return 0;
  > }
  > END
  $ yrc -g -T sim.lds prog.c -o prog
  $ mi() {
  >   printf '%s\n' "$@" | zox -q -nx -i=mi prog | mi-check | sed "s|$PWD/||g" |
  >     grep -v '^~"Loading section\|^~"Start address\|^~"Transfer rate'
  > }

Connecting answers "^connected"; the breakpoint comes back as a tuple; running answers "^running",
then "*running" and, since the simulator runs synchronously, the prompt at once; "*stopped" follows
with the reason and the frame. Calling a function of the program reports no running. A token comes
back on its record, also on an error.

  $ mi '-target-select sim' '-target-download' '-break-insert main' '-exec-run' \
  >   '-stack-list-frames' '-stack-list-locals 2' '-stack-info-depth' \
  >   '-data-evaluate-expression g.x+table[2]' '-data-evaluate-expression add(3,4)' \
  >   '-data-read-memory &table x 4 1 3 .' \
  >   '-data-disassemble -s $pc -e $pc+8 -- 0' '7-bogus' '8-stack-list-locals 3' 'print g' \
  >   '-exec-continue'
  ~"Reading symbols from prog..."
  ~"done.\n"
  (zox) 
  ~"Connected to the simulator.\n"
  ^connected
  (zox) 
  ^done
  (zox) 
  ^done,bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="0x80010164",func="main",file="prog.c",fullname="prog.c",line="13",times="0",original-location="main"}
  (zox) 
  =thread-group-created,id="42000"
  =thread-created,id="1",group-id="42000"
  ^running
  *running,thread-id="all"
  (zox) 
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="0x80010164",func="main",args=[],file="prog.c",fullname="prog.c",line="13"},thread-id="1",stopped-threads="all"
  (zox) 
  ^done,stack=[frame={level="0",addr="0x80010164",func="main",file="prog.c",fullname="prog.c",line="13"}]
  (zox) 
  ^done,locals=[{name="p",type="struct point"},{name="pp",type="struct point *",value="0x0"},{name="i",type="int",value="0"}]
  (zox) 
  ^done,depth="1"
  (zox) 
  ^done,value="31"
  (zox) 
  ^done,value="7"
  (zox) 
  ^done,addr="0x80010df8",nr-bytes="12",total-bytes="12",next-row="0x80010e04",prev-row="0x80010dec",next-page="0x80010e04",prev-page="0x80010dec",memory=[{addr="0x80010df8",data=["0x0000000a","0x00000014","0x0000001e"],ascii="............"}]
  (zox) 
  ^done,asm_insns=[{address="0x80010164",func-name="main",offset="20",inst="lui\tat,0x8001"},{address="0x80010168",func-name="main",offset="24",inst="lw\tv0,3508(at)"}]
  (zox) 
  7^error,msg="Undefined MI command: bogus"
  (zox) 
  8^error,msg="Unknown value for PRINT_VALUES: must be: 0 or \"--no-values\", 1 or \"--all-values\", 2 or \"--simple-values\""
  (zox) 
  &"print g\n"
  ~"$1 = {x = 1, y = 2}\n"
  ^done
  (zox) 
  ^running
  *running,thread-id="1"
  (zox) 
  =thread-exited,id="1",group-id="42000"
  =thread-group-exited,id="42000"
  *stopped,reason="exited-normally"
  (zox) 

Variable objects: a structure shows "{...}" and has its members as children; after a step only the
member that changed is listed; once the function whose local a root watches has returned, the root
is out of scope, once.

  $ mi '-target-select sim' '-target-download' '-break-insert add' '-exec-run' \
  >   '-var-create s * sum' '-var-create t * table' '-var-list-children --simple-values t 1 3' \
  >   '-exec-next' '-var-update 1 *' '-exec-finish' '-var-update *' '-var-update *' \
  >   '-var-create - * p' '-var-create q * pp' '-var-list-children --all-values var1' \
  >   '-var-list-children q' '-var-info-path-expression q.x' '-exec-next' \
  >   '-var-update --all-values *' '-var-assign var1.y 99' '-data-evaluate-expression p.y' \
  >   '-var-evaluate-expression -f hex var1.y' '-var-show-format var1.y' '-var-delete -c q' \
  >   '-var-delete var1' '-var-list-children var1' | grep -v '^(zox) \|^=\|^~'
  ^connected
  ^done
  ^done,bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="0x80010120",func="add",file="prog.c",fullname="prog.c",line="7",times="0",original-location="add"}
  ^running
  *running,thread-id="all"
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="0x80010120",func="add",args=[{name="a",value="5"},{name="b",value="1"}],file="prog.c",fullname="prog.c",line="7"},thread-id="1",stopped-threads="all"
  ^done,name="s",numchild="0",value="0",type="int",thread-id="1",has_more="0"
  ^done,name="t",numchild="3",value="[3]",type="int [3]",has_more="0"
  ^done,numchild="2",children=[child={name="t.1",exp="1",numchild="0",value="20",type="int"},child={name="t.2",exp="2",numchild="0",value="30",type="int"}],has_more="0"
  ^running
  *running,thread-id="1"
  *stopped,reason="end-stepping-range",frame={addr="0x80010130",func="add",args=[{name="a",value="5"},{name="b",value="1"}],file="prog.c",fullname="prog.c",line="8"},thread-id="1",stopped-threads="all"
  ^done,changelist=[{name="s",value="6",in_scope="true",type_changed="false",has_more="0"}]
  ^running
  *running,thread-id="all"
  *stopped,reason="function-finished",frame={addr="0x8001019c",func="main",args=[],file="prog.c",fullname="prog.c",line="16"},zox-result-var="$1",return-value="6",thread-id="1",stopped-threads="all"
  ^done,changelist=[{name="s",in_scope="false",type_changed="false",has_more="0"}]
  ^done,changelist=[]
  ^done,name="var1",numchild="2",value="{...}",type="struct point",thread-id="1",has_more="0"
  ^done,name="q",numchild="2",value="0x807fffa0",type="struct point *",thread-id="1",has_more="0"
  ^done,numchild="2",children=[child={name="var1.x",exp="x",numchild="0",value="3",type="int",thread-id="1"},child={name="var1.y",exp="y",numchild="0",value="4",type="int",thread-id="1"}],has_more="0"
  ^done,numchild="2",children=[child={name="q.x",exp="x",numchild="0",type="int",thread-id="1"},child={name="q.y",exp="y",numchild="0",type="int",thread-id="1"}],has_more="0"
  ^done,path_expr="(pp)->x"
  ^running
  *running,thread-id="all"
  *stopped,reason="end-stepping-range",frame={addr="0x800101a4",func="main",args=[],file="prog.c",fullname="prog.c",line="17"},thread-id="1",stopped-threads="all"
  ^done,changelist=[{name="q.x",value="6",in_scope="true",type_changed="false",has_more="0"},{name="var1.x",value="6",in_scope="true",type_changed="false",has_more="0"}]
  ^done,value="99"
  ^done,value="99"
  ^done,value="0x63"
  ^done,format="natural"
  ^done,ndeleted="2"
  ^done,ndeleted="3"
  ^error,msg="Variable object not found"
