At annotation level 2 the breakpoint table marks its headers, each record, and each column and
detail line by number, so that a front end can take the table apart; level 3 marks only events.
Without addresses the table has one column fewer.

  $ cat > cmds <<'END'
  > break *0x80020004
  > condition 1 $x == 1
  > ignore 1 2
  > commands 1
  > silent
  > end
  > trace *0x80020008
  > passcount 3 2
  > actions 2
  > collect $regs
  > while-stepping 2
  > collect $reg
  > end
  > end
  > set annotate 2
  > info breakpoints
  > set annotate 3
  > info breakpoints 1
  > set annotate 0
  > set print address off
  > info breakpoints 1
  > END
  $ zox -nx -batch -x cmds 2>&1 | tr '\032' '^' | grep -v '^$'
  Breakpoint 1 at 0x80020004
  Tracepoint 2 at 0x80020008
  ^^breakpoints-headers
  ^^field 0
  Num     
  ^^field 1
  Type           
  ^^field 2
  Disp 
  ^^field 3
  Enb 
  ^^field 4
  Address    
  ^^field 5
  What
  ^^breakpoints-table
  ^^record
  ^^field 0
  1       
  ^^field 1
  breakpoint     
  ^^field 2
  keep 
  ^^field 3
  y   
  ^^field 4
  0x80020004 
  ^^field 5
  ^^field 7
  \tstop only if $x == 1 (esc)
  ^^field 8
  \tignore next 2 hits (esc)
  ^^field 9
          silent
  ^^record
  ^^field 0
  2       
  ^^field 1
  tracepoint     
  ^^field 2
  keep 
  ^^field 3
  y   
  ^^field 4
  0x80020008 
  ^^field 5
  ^^field 10
  \tpass count 3  (esc)
  ^^field 11
  \tstep count 2  (esc)
  ^^field 12
        A\tcollect $regs (esc)
        A\twhile-stepping 2 (esc)
        A\tcollect $reg (esc)
        A\tend (esc)
        A\tend (esc)
  ^^breakpoints-table-end
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x80020004 
  \tstop only if $x == 1 (esc)
  \tignore next 2 hits (esc)
          silent
  Num     Type           Disp Enb What
  1       breakpoint     keep y   
  \tstop only if $x == 1 (esc)
  \tignore next 2 hits (esc)
          silent

The table leaves the examine command at the last address it listed.

  $ zox -nx -batch -ex 'break *0x80020004' -ex 'break *0x80020010' -ex 'info breakpoints' \
  >   -ex 'print $_' 2>&1
  Breakpoint 1 at 0x80020004
  Breakpoint 2 at 0x80020010
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x80020004 
  2       breakpoint     keep y   0x80020010 
  $1 = (void *) 0x80020010
