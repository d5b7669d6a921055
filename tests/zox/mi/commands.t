Commands of the machine interface beyond the plain session: their arguments, what each reports,
and their errors. Every record goes through the strict reader.

  $ set -o pipefail
  $ cat > prog.c <<'END'
  > struct point { int x; int y; };
  > struct point g = {1, 2};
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
  >   int i = 5;
  >   p.x = add(i, 1);
  >   g.x = p.x;
  >   return 0;
  > }
  > END
  $ yrc -g -T sim.lds prog.c -o prog
  $ mi() {
  >   printf '%s\n' "$@" | zox -q -nx -i=${MI:-mi} prog | mi-check | sed "s|$PWD/||g" |
  >     grep -v '^~"Loading section\|^~"Start address\|^~"Transfer rate\|^~"Connected\|^(zox) \|^=thread'
  > }
  $ at_add() { mi '-target-select sim' '-target-download' '-break-insert add' '-exec-run' "$@" | sed 1,6d; }

Breakpoints: a temporary one, a pending one, command lists, and the table.

  $ mi '-break-insert -t -c "g.x == 1" -i 2 add' '-break-insert -f nosuch' '-break-insert' \
  >   '-break-insert a b' '-break-commands 2 "print 1" "silent"' '-break-commands 1x' \
  >   '-break-commands 9' '-break-commands' '-break-list' '-break-watch' '-break-delete 1' \
  >   '-break-info 2' '-break-delete 99999999999'
  ~"Reading symbols from prog..."
  ~"done.\n"
  ^done,bkpt={number="1",type="breakpoint",disp="del",enabled="y",addr="0x80010120",func="add",file="prog.c",fullname="prog.c",line="6",cond="g.x == 1",times="0",ignore="2",original-location="add"}
  &"Function \"nosuch\" not defined.\n"
  ^done,bkpt={number="2",type="breakpoint",disp="keep",enabled="y",addr="<PENDING>",pending="nosuch",times="0",original-location="nosuch"}
  ^error,msg="mi_cmd_break_insert: Missing <location>"
  ^error,msg="mi_cmd_break_insert: Garbage following <location>"
  ^done
  ^error,msg="junk at the end of breakpoint number argument \"1x\"."
  ^error,msg="breakpoint 9 not found."
  ^error,msg="USAGE: break-commands <BKPT> [<COMMAND> [<COMMAND>...]]"
  ^done,BreakpointTable={nr_rows="2",nr_cols="6",hdr=[{width="7",alignment="-1",col_name="number",colhdr="Num"},{width="14",alignment="-1",col_name="type",colhdr="Type"},{width="4",alignment="-1",col_name="disp",colhdr="Disp"},{width="3",alignment="-1",col_name="enabled",colhdr="Enb"},{width="10",alignment="-1",col_name="addr",colhdr="Address"},{width="40",alignment="2",col_name="what",colhdr="What"}],body=[bkpt={number="1",type="breakpoint",disp="del",enabled="y",addr="0x80010120",func="add",file="prog.c",fullname="prog.c",line="6",cond="g.x == 1",times="0",ignore="2",original-location="add"},bkpt={number="2",type="breakpoint",disp="keep",enabled="y",addr="<PENDING>",pending="nosuch",times="0",script=["print 1","silent"],original-location="nosuch"}]}
  ^error,msg="mi_cmd_break_watch: Missing <expression>"
  ^done
  ^done,BreakpointTable={nr_rows="1",nr_cols="6",hdr=[{width="7",alignment="-1",col_name="number",colhdr="Num"},{width="14",alignment="-1",col_name="type",colhdr="Type"},{width="4",alignment="-1",col_name="disp",colhdr="Disp"},{width="3",alignment="-1",col_name="enabled",colhdr="Enb"},{width="10",alignment="-1",col_name="addr",colhdr="Address"},{width="40",alignment="2",col_name="what",colhdr="What"}],body=[bkpt={number="2",type="breakpoint",disp="keep",enabled="y",addr="<PENDING>",pending="nosuch",times="0",script=["print 1","silent"],original-location="nosuch"}]}
  ~"No breakpoint number 2147483647.\n"
  ^done

An insertion that fails on its condition leaves no breakpoint behind and uses up no number,
before the program runs or while it does.

  $ mi '-break-insert -c "nosuch==1" add' '-break-insert main' '-target-select sim' \
  >   '-target-download' '-exec-run' '-break-insert -c "nosuch == 1" add' '-exec-continue' \
  >   '-break-list' | grep -o '^^error.*\|^\*stopped,reason="[^"]*"\|nr_rows="[0-9]*"\|number="[0-9]*"'
  ^error,msg="No symbol \"nosuch\" in current context."
  number="1"
  *stopped,reason="breakpoint-hit"
  ^error,msg="No symbol \"nosuch\" in current context."
  *stopped,reason="exited-normally"
  nr_rows="1"
  number="1"

A breakpoint whose commands resume the program reports the second run only as "*running".

  $ mi '-target-select sim' '-target-download' '-break-insert add' '-break-commands 1 continue' \
  >   '-exec-run' | sed 1,5d
  ^done
  ^running
  *running,thread-id="all"
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="0x80010120",func="add",args=[{name="a",value="5"},{name="b",value="1"}],file="prog.c",fullname="prog.c",line="6"},thread-id="1",stopped-threads="all"
  *running,thread-id="1"
  *stopped,reason="exited-normally"

Stack, threads and thread groups, stopped in add, called from main.

  $ at_add '-stack-info-depth' '-stack-info-depth 1' '-stack-list-frames 1 1' \
  >   '-stack-list-frames 5 6' '-stack-list-arguments --simple-values 0 1' \
  >   '-stack-list-variables --no-values' '-stack-select-frame 1' '-stack-info-frame' \
  >   '-stack-info-frame x' '-stack-list-locals' '-stack-list-frames --frame 1' \
  >   '-thread-info --thread 9' '-thread-info --thread 1 --frame 1' '-thread-list-ids' \
  >   '-thread-select 1' '-list-thread-groups' '-list-thread-groups 1 x' \
  >   '-list-thread-groups --recurse 2' '-exec-interrupt' '-exec-continue --thread-group 7' \
  >   '-target-detach 12x' '-thread-info 1 2'
  *running,thread-id="all"
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="0x80010120",func="add",args=[{name="a",value="5"},{name="b",value="1"}],file="prog.c",fullname="prog.c",line="6"},thread-id="1",stopped-threads="all"
  ^done,depth="2"
  ^done,depth="1"
  ^done,stack=[frame={level="1",addr="0x80010194",func="main",file="prog.c",fullname="prog.c",line="14"}]
  ^error,msg="mi_cmd_stack_list_frames: Not enough frames in stack."
  ^done,stack-args=[frame={level="0",args=[{name="a",type="int",value="5"},{name="b",type="int",value="1"}]},frame={level="1",args=[]}]
  ^done,variables=[name="a",name="b",name="sum"]
  ^done
  ^done,frame={level="1",addr="0x80010194",func="main",file="prog.c",fullname="prog.c",line="14"}
  ^error,msg="mi_cmd_stack_info_frame: No arguments required"
  ^error,msg="mi_cmd_stack_list_locals: Usage: PRINT_VALUES"
  ^error,msg="Cannot specify --frame without --thread"
  ^error,msg="Invalid thread id: 9"
  ^done,threads=[{id="1",target-id="Thread <main>",frame={level="1",addr="0x80010194",func="main",args=[],file="prog.c",fullname="prog.c",line="14"},state="stopped"}],current-thread-id="1"
  ^done,thread-ids={thread-id="1"},current-thread-id="1",number-of-threads="1"
  ^done,new-thread-id="1",frame={level="1",addr="0x80010194",func="main",args=[],file="prog.c",fullname="prog.c",line="14"}
  ^done,groups=[{id="42000",type="process",pid="42000"}]
  ^error,msg="invalid group id 'x'"
  ^error,msg="only '0' and '1' are valid values for the '--recurse' option"
  ^error,msg="Current thread is not running."
  ^error,msg="Invalid thread group id '7'"
  ^error,msg="Cannot parse thread group id '12x'"
  ^error,msg="Invalid MI command"

Registers and memory. Register numbers count the raw registers first; on this processor they are
nameless, and the named ones follow. A word size or a count that is not positive, or a request too
large for one transfer, is refused.

  $ at_add '-data-list-register-names 90 94' '-data-list-register-names 2' \
  >   '-data-list-register-values x 94 95' '-data-list-register-values r 94' \
  >   '-data-list-register-values N 2' '-data-list-register-values' \
  >   '-data-list-changed-registers 94 95' '-data-write-register-values x 94 77 2 5' \
  >   '-data-write-register-values x 94' '-data-write-register-values x 94 1 95' \
  >   '-data-list-changed-registers 94 95' '-data-list-register-values d 94' \
  >   '-data-write-memory -o 1 &g x 4 9' '-data-read-memory -o 4 &g d 4 1 1 *' \
  >   '-data-read-memory &g x 2 1 3' '-data-read-memory &g x 0 1 1' \
  >   '-data-read-memory &g x -4 1 1' '-data-read-memory &g x 4 0 1' \
  >   '-data-read-memory &g x 4 1 -1' '-data-read-memory &g x 8 2147483647 2' \
  >   '-data-read-memory &g x 4 1' '-data-write-memory &g x 0 9' '-data-write-memory &g x 4' \
  >   '-data-disassemble -n 1 -- 0' '-data-disassemble -s $pc -e $pc+4 2' \
  >   '-data-disassemble -f prog.c -l 6 -n 1 0' '-data-disassemble -f nosuch.c -l 6 0'
  *running,thread-id="all"
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="0x80010120",func="add",args=[{name="a",value="5"},{name="b",value="1"}],file="prog.c",fullname="prog.c",line="6"},thread-id="1",stopped-threads="all"
  ^done,register-names=["zero","a0"]
  ^done,register-names=[""]
  ^done,register-values=[{number="94",value="0x5"},{number="95",value="0x1"}]
  ^done,register-values=[{number="94",value="0x0000000000000005"}]
  ^error,msg="bad register number"
  ^error,msg="mi_cmd_data_list_register_values: Usage: -data-list-register-values <format> [<regnum1>...<regnumN>]"
  ^done,changed-registers=["94","95"]
  ^error,msg="bad register number"
  ^error,msg="mi_cmd_data_write_register_values: Regs and vals are not in pairs."
  ^error,msg="mi_cmd_data_write_register_values: Regs and vals are not in pairs."
  ^done,changed-registers=["94"]
  ^done,register-values=[{number="94",value="77"}]
  ^done
  ^done,addr="0x80010de4",nr-bytes="4",total-bytes="4",next-row="0x80010de8",prev-row="0x80010de0",next-page="0x80010de8",prev-page="0x80010de0",memory=[{addr="0x80010de4",data=["9"],ascii="****"}]
  ^done,addr="0x80010de0",nr-bytes="6",total-bytes="6",next-row="0x80010de6",prev-row="0x80010dda",next-page="0x80010de6",prev-page="0x80010dda",memory=[{addr="0x80010de0",data=["0x0000","0x0001","0x0000"]}]
  ^error,msg="mi_cmd_data_read_memory: invalid word size."
  ^error,msg="mi_cmd_data_read_memory: invalid word size."
  ^error,msg="mi_cmd_data_read_memory: invalid number of rows."
  ^error,msg="mi_cmd_data_read_memory: invalid number of columns."
  ^error,msg="mi_cmd_data_read_memory: too many bytes requested."
  ^error,msg="mi_cmd_data_read_memory: Usage: ADDR WORD-FORMAT WORD-SIZE NR-ROWS NR-COLS [ASCHAR]."
  ^error,msg="mi_cmd_data_write_memory: invalid word size."
  ^error,msg="mi_cmd_data_write_memory: Usage: [-o COLUMN_OFFSET] ADDR FORMAT WORD-SIZE VALUE."
  ^error,msg="mi_cmd_disassemble: Usage: ( [-f filename -l linenum [-n howmany]] | [-s startaddr -e endaddr]) [--] mixed_mode."
  ^error,msg="mi_cmd_disassemble: Mixed_mode argument must be 0 or 1."
  ^done,asm_insns=[{address="0x80010100",func-name="add",offset="0",inst="addiu\tsp,sp,-32"}]
  ^error,msg="mi_cmd_disassemble: Invalid filename."

Files, paths and the program's terminal.

  $ mi '-environment-path /a /b' '-environment-path -r' '-environment-pwd x' \
  >   '-environment-cd' '-environment-directory -r /src' '-file-list-exec-source-file x' \
  >   '-symbol-list-lines prog.c' '-symbol-list-lines nosuch.c' '-inferior-tty-set /dev/null' \
  >   '-inferior-tty-show' '-inferior-tty-set' '-inferior-tty-show' '-target-file-get a' \
  >   '-target-file-delete -x' '-target-file-put -- a b' | sed "s|$PATH|PATH|g"
  ~"Reading symbols from prog..."
  ~"done.\n"
  &"Warning: /b: No such file or directory.\n"
  &"Warning: /a: No such file or directory.\n"
  ^done,path="/a:/b:PATH"
  ^done,path="PATH"
  ^error,msg="mi_cmd_env_pwd: No arguments required"
  ^error,msg="mi_cmd_env_cd: Usage DIRECTORY"
  &"Warning: /src: No such file or directory.\n"
  ^done,source-path="/src:$cdir:$cwd"
  ^error,msg="mi_cmd_file_list_exec_source_file: Usage: No args"
  ^done,lines=[{pc="0x80010100",line="5"},{pc="0x80010120",line="6"},{pc="0x80010130",line="7"},{pc="0x80010150",line="11"},{pc="0x80010164",line="12"},{pc="0x80010180",line="13"},{pc="0x80010184",line="14"},{pc="0x80010198",line="15"},{pc="0x800101a8",line="16"},{pc="0x800101c0",line="0"}]
  ^error,msg="mi_cmd_symbol_list_lines: Unknown source file name."
  ^done
  ^done,inferior_tty_terminal="/dev/null"
  ^done
  ^done
  ^error,msg="mi_cmd_target_file_get: Usage: REMOTE_FILE LOCAL_FILE"
  ^error,msg="mi_cmd_target_file_delete: Unknown option ``x''"
  ^error,msg="command can only be used with remote target"

The interpreter itself: running console commands, features, timings, and leaving.

  $ mi '-interpreter-exec' '-interpreter-exec nosuch x' '3-var-create - * "a"b' \
  >   '-interpreter-exec console "print 5" "frobnicate" "print 6"' '-list-features' \
  >   '-list-target-features' '-list-features x' '-enable-timings maybe' '-enable-timings' \
  >   '-data-evaluate-expression 1' '-enable-timings no' '-zox-show print elements' \
  >   '9-zox-exit' '-data-evaluate-expression 2' |
  >   sed 's/"[0-9]*\.[0-9]\{5\}"/"T"/g'
  ~"Reading symbols from prog..."
  ~"done.\n"
  ^error,msg="mi_cmd_interpreter_exec: Usage: -interpreter-exec interp command"
  ^error,msg="mi_cmd_interpreter_exec: could not find interpreter \"nosuch\""
  3^error,msg="Problem parsing arguments: var-create - * \"a\"b"
  ~"$1 = 5\n"
  &"Undefined command: \"frobnicate\".  Try \"help\".\n"
  ^error,msg="Undefined command: \"frobnicate\".  Try \"help\"."
  ^done,features=["frozen-varobjs","pending-breakpoints","thread-info","python"]
  ^done,features=[]
  ^error,msg="-list-features should be passed no arguments"
  ^error,msg="mi_cmd_enable_timings: Usage: enable-timings {yes|no}"
  ^done
  ^done,value="1",time={wallclock="T",user="T",system="T"}
  ^done
  ^done,value="200"
  9^exit

The end of the input ends the debugger, after the prompt.

  $ printf '' | zox -q -nx -i=mi prog | mi-check | sed "s|$PWD/||"
  ~"Reading symbols from prog..."
  ~"done.\n"
  (zox) 

Version 1 reports changes and children in tuples, and has the console show the directory.

  $ MI=mi1 at_add '-var-create s * sum' '-var-create p * g' '-var-list-children p' \
  >   '-exec-next' '-var-update *' '-environment-pwd' | sed "s|$PWD|PWD|"
  *running,thread-id="all"
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="0x80010120",func="add",args=[{name="a",value="5"},{name="b",value="1"}],file="prog.c",fullname="prog.c",line="6"},thread-id="1",stopped-threads="all"
  ^done,name="s",numchild="0",value="0",type="int",thread-id="1",has_more="0"
  ^done,name="p",numchild="2",value="{...}",type="struct point",has_more="0"
  ^done,numchild="2",children={child={name="p.x",exp="x",numchild="0",type="int"},child={name="p.y",exp="y",numchild="0",type="int"}},has_more="0"
  ^running
  *running,thread-id="1"
  *stopped,reason="end-stepping-range",frame={addr="0x80010130",func="add",args=[{name="a",value="5"},{name="b",value="1"}],file="prog.c",fullname="prog.c",line="7"},thread-id="1",stopped-threads="all"
  ^done,changelist={name="s",in_scope="true",type_changed="false",has_more="0"}
  ~"Working directory PWD.\n"
  ^done

Loading through a remote target reports each section as it starts, after the command's token.

  $ mi "-target-select remote | python3 $SUPPORT/scripted_stub.py" '7-target-download' |
  >   grep -v 'section-sent\|^\*stopped' | sed 's/,transfer.*//; s/total-size="[0-9]*"/total-size="N"/'
  ~"Reading symbols from prog..."
  ~"done.\n"
  ^connected
  7+download,{section=".init",section-size="20",total-size="N"}
  7+download,{section=".text",section-size="3440",total-size="N"}
  7+download,{section=".fini",section-size="20",total-size="N"}
  7+download,{section=".rodata",section-size="15",total-size="N"}
  7+download,{section=".eh_frame",section-size="4",total-size="N"}
  7+download,{section=".data",section-size="48",total-size="N"}
  7^done,address="0x80010020",load-size="3547"
