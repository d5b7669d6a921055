The Ada run time describes its tasks in control blocks, which an array of 1000 pointers lists.
C structures with the run time's names stand in for them: null entries are skipped, so the
numbers are dense.  The main task runs on the simulator's one thread; a negative name length
is no name, and a name longer than its array is cut.

  $ cat > tasks.c <<'PROGRAM'
  > struct system__tasking__ada_task_control_block;
  > typedef struct system__tasking__ada_task_control_block *task_id;
  > struct system__task_primitives__private_data { long thread; long lwp; };
  > struct system__tasking__entry_call_record { task_id self; task_id called_task; };
  > struct system__tasking__common_atcb {
  >   int state;
  >   task_id parent;
  >   int base_priority;
  >   char task_image[256];
  >   int task_image_len;
  >   struct system__tasking__entry_call_record *call;
  >   struct system__task_primitives__private_data ll;
  > };
  > struct system__tasking__ada_task_control_block {
  >   int entry_num;
  >   struct system__tasking__common_atcb common;
  >   struct system__tasking__entry_call_record entry_calls[3];
  >   int atc_nesting_level;
  > };
  > extern struct system__tasking__ada_task_control_block env, worker, server, done, odd;
  > struct system__tasking__ada_task_control_block env = {0, {1, 0, 48, "main_task", 9, 0, {42000, 0}}};
  > struct system__tasking__ada_task_control_block worker = {
  >     0, {5, &env, 10, "worker", 6, 0, {7, 0x41}}, {{0, 0}, {&worker, &server}}, 1};
  > struct system__tasking__ada_task_control_block server = {
  >     0, {4, &env, 10, "server", 6, &worker.entry_calls[1], {8, 0}}};
  > struct system__tasking__ada_task_control_block done = {0, {2, &worker, 0, "done", 4, 0, {9, 0}}};
  > struct system__tasking__ada_task_control_block odd = {0, {16, &odd, 0, "odd", -5, 0, {10, 0}}};
  > task_id system__tasking__debug__known_tasks[1000] = {&env, 0, &worker, &server, 0, &done, &odd};
  > int steps;
  > void marker(void) { steps++; }
  > int main(void) {
  >   marker();
  >   for (int i = 0; i < 256; i++) odd.common.task_image[i] = 'a' + i % 26;
  >   odd.common.task_image_len = 300;
  >   marker();
  >   return 0;
  > }
  > PROGRAM
  $ yrc -g -T sim.lds tasks.c -o tasks
  $ run() {
  >   zox -nx -batch "$@" 2>&1 | grep -vE '^(Loading section|Start address|Transfer rate|Connected to)'
  > }

The list marks the current task; the detail view names the parent and the rendezvous partner.

  $ run tasks -ex 'info tasks' -ex 'task' -ex 'target sim' -ex load -ex 'break main' -ex run \
  >   -ex 'info tasks' -ex 'info tasks 2' -ex 'info tasks 3' -ex 'info tasks 1' -ex 'info tasks 5' \
  >   -ex 'info tasks 6' -ex 'task' | sed -E 's/0x8[0-9a-f]{7}/ADDR/; s/ 8[0-9a-f]{7} / ADDR /'
  Cannot inspect Ada tasks when program is not running
  Cannot inspect Ada tasks when program is not running
  Breakpoint 1 at ADDR: file tasks.c, line 32.
  
  Breakpoint 1, main () at tasks.c:32
  32\t  marker(); (esc)
    ID       TID P-ID Pri State                  Name
  *  1  ADDR    0  48 Runnable               main_task
     2  ADDR    1  10 Waiting on RV with 3   worker
     3  ADDR    1  10 Accepting RV with 2    server
     4  ADDR    2   0 Terminated             done
     5  ADDR    5   0 Activating             <no name>
  Ada Task: ADDR
  Name: worker
  Thread: 0x7
  LWP: 0x41
  Parent: 1 (main_task)
  Base Priority: 10
  State: Waiting on task 3's entry (server)
  Ada Task: ADDR
  Name: server
  Thread: 0x8
  LWP: 0
  Parent: 1 (main_task)
  Base Priority: 10
  State: Accepting rendezvous with 2 (worker)
  Ada Task: ADDR
  Name: main_task
  Thread: 0xa410
  LWP: 0
  No parent
  Base Priority: 48
  State: Runnable
  Ada Task: ADDR
  <no name>
  Thread: 0xa
  LWP: 0
  Parent: 5
  Base Priority: 0
  State: Activating
  Task ID 6 not known.  Use the "info tasks" command to
  see the IDs of currently known tasks
  [Current task is 1]

Switching to a task selects its thread; a terminated task, one the list does not have, and one
whose thread the debugger does not know cannot be switched to.

  $ run tasks -ex 'target sim' -ex load -ex 'break main' -ex run -ex 'task 1' -ex 'task 2' \
  >   -ex 'task 4' -ex 'task 0' -ex 'task 6'
  Breakpoint 1 at 0x8001014c: file tasks.c, line 32.
  
  Breakpoint 1, main () at tasks.c:32
  32\t  marker(); (esc)
  [Switching to task 1]
  #0  main () at tasks.c:32
  32\t  marker(); (esc)
  Cannot switch to task 2: its thread is not known to the debugger
  Cannot switch to task 4: Task is no longer running
  Task ID 0 not known.  Use the "info tasks" command to
  see the IDs of currently known tasks
  Task ID 6 not known.  Use the "info tasks" command to
  see the IDs of currently known tasks

A breakpoint limited to a task stops only in that task, even beside another breakpoint at the
same place; the list read at each stop shows what changed.

  $ run tasks -ex 'target sim' -ex load -ex 'break main' -ex run -ex 'break marker task 2' \
  >   -ex 'break marker task 1' -ex 'break marker task 9' -ex 'break marker task' -ex continue \
  >   -ex 'info breakpoints' -ex 'delete 3' -ex continue | sed -E 's/0x8[0-9a-f]{7}/ADDR/'
  Breakpoint 1 at ADDR: file tasks.c, line 32.
  
  Breakpoint 1, main () at tasks.c:32
  32\t  marker(); (esc)
  Breakpoint 2 at ADDR: file tasks.c, line 30.
  Breakpoint 3 at ADDR: file tasks.c, line 30.
  Unknown task 9.
  Junk after task keyword.
  
  Breakpoint 3, marker () at tasks.c:30
  30\tvoid marker(void) { steps++; } (esc)
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR in main at tasks.c:32
  \tbreakpoint already hit 1 time (esc)
  2       breakpoint     keep y   ADDR in marker at tasks.c:30 task 2
  3       breakpoint     keep y   ADDR in marker at tasks.c:30 task 1
  \tbreakpoint already hit 1 time (esc)
  
  Program exited normally.

A name longer than its array is cut to 256 characters.

  $ run tasks -ex 'target sim' -ex load -ex 'break marker' -ex run -ex continue -ex 'info tasks' \
  >   | awk '$1 == 5 { print length($6), substr($6, 1, 30) }'
  256 abcdefghijklmnopqrstuvwxyzabcd

A run time without a separate length keeps the name in a fat string, whose upper bound is its
length; the Ravenscar run time keeps no names.  A program without the array has no tasks, and
one without the run time's types cannot be read.

  $ cat > fat.c <<'PROGRAM'
  > struct system__tasking__ada_task_control_block;
  > typedef struct system__tasking__ada_task_control_block *task_id;
  > struct system__task_primitives__private_data { long thread; long thread_id; };
  > struct system__tasking__entry_call_record { task_id self; } no_call;
  > struct string___XUB { int LB0; int UB0; };
  > struct string { char *P_ARRAY; struct string___XUB *P_BOUNDS; };
  > struct system__tasking__common_atcb {
  >   int state;
  >   int base_priority;
  >   struct string task_image;
  >   struct system__task_primitives__private_data ll;
  > };
  > struct system__tasking__ada_task_control_block { struct system__tasking__common_atcb common; };
  > char image[] = "producer_consumer";
  > struct string___XUB whole = {1, 8}, backwards = {1, -3};
  > struct system__tasking__ada_task_control_block one = {{7, 3, {image, &whole}, {1, 2}}};
  > struct system__tasking__ada_task_control_block two = {{17, 3, {image, &backwards}, {3, 4}}};
  > task_id system__tasking__debug__known_tasks[1000] = {&one, &two};
  > int main(void) { return 0; }
  > PROGRAM
  $ sed -e 's/struct string task_image;//' -e 's/{image, &[a-z]*}, //' fat.c > ravenscar.c
  $ sed -e 's/system__tasking__debug__known_tasks/other_tasks/' fat.c > untasked.c
  $ sed -e 's/system__tasking__common_atcb/common/g' fat.c > untyped.c
  $ for f in fat ravenscar untasked untyped; do
  >   yrc -g -T sim.lds $f.c -o $f
  >   run $f -ex 'target sim' -ex load -ex 'break main' -ex run -ex 'info tasks' -ex 'info tasks 1' |
  >     sed -E '1,3d; s/0x8[0-9a-f]{7}/ADDR/; s/ 8[0-9a-f]{7} / ADDR /'
  > done
  19\tint main(void) { return 0; } (esc)
    ID       TID P-ID Pri State                  Name
     1  ADDR    0   3 Delay Sleep            producer
     2  ADDR    0   3 Selective Wait         <no name>
  Ada Task: ADDR
  Name: producer
  Thread: 0x1
  LWP: 0x2
  No parent
  Base Priority: 3
  State: Delay Sleep
  19\tint main(void) { return 0; } (esc)
    ID       TID P-ID Pri State                  Name
     1  ADDR    0   3 Delay Sleep            Ravenscar task
     2  ADDR    0   3 Selective Wait         Ravenscar task
  Ada Task: ADDR
  Name: Ravenscar task
  Thread: 0x1
  LWP: 0x2
  No parent
  Base Priority: 3
  State: Delay Sleep
  19\tint main(void) { return 0; } (esc)
  Your application does not use any Ada tasks.
  Your application does not use any Ada tasks.
  19\tint main(void) { return 0; } (esc)
  Cannot find Common_ATCB type. Aborting
  Cannot find Common_ATCB type. Aborting

A damaged array: an entry that points nowhere fails the read, which is tried again at the next
command, and a state the run time does not have is shown as unknown.

  $ sed -n '1,/^int main/p' tasks.c | grep -v -e '^int main' -e '^task_id system' > damaged.c
  $ cat >> damaged.c <<'PROGRAM'
  > struct system__tasking__ada_task_control_block lost = {0, {99, &env, 1, "lost", 4, 0, {11, 0}}};
  > task_id system__tasking__debug__known_tasks[1000] = {&env, (task_id)0x10, &lost};
  > int main(void) {
  >   system__tasking__debug__known_tasks[1] = 0;
  >   return 0;
  > }
  > PROGRAM
  $ yrc -g -T sim.lds damaged.c -o damaged
  $ run damaged -ex 'target sim' -ex load -ex 'break main' -ex run -ex 'info tasks' \
  >   -ex 'task 1' -ex next -ex 'info tasks' -ex 'info tasks 2' \
  >   | sed -E '1,3d; s/0x8[0-9a-f]{7}/ADDR/; s/ 8[0-9a-f]{7} / ADDR /'
  33\t  system__tasking__debug__known_tasks[1] = 0; (esc)
  Cannot access memory at address 0x120
  Cannot access memory at address 0x120
  34\t  return 0; (esc)
    ID       TID P-ID Pri State                  Name
  *  1  ADDR    0  48 Runnable               main_task
     2  ADDR    1   1 Unknown                lost
  Ada Task: ADDR
  Name: lost
  Thread: 0xb
  LWP: 0
  Parent: 1 (main_task)
  Base Priority: 1
  State: Unknown
