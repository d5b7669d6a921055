Over TCP the stub serves only a connection whose other end is a socket of its own user: a
connection from another user is closed unanswered, with a message on the stub's standard error,
and the stub goes on listening for its own user.  --any-user serves every user.  The second user
is made here by giving up root's rights in the connecting process, so the test needs root.

  $ if [ "$(id -u)" != 0 ]; then echo "skipped: only root can connect as another user" >&2; exit 80; fi
  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cp $SUPPORT/programs/sum.c sum.c
  $ yrc -g -T sim.lds sum.c -o sum
  $ cat > peer.py <<'EOF'
  > import encodings.idna, os, socket, sys, time  # the codec is read while it still can be
  > port, user = int(sys.argv[1]), int(sys.argv[2])
  > if user != os.getuid():
  >     os.setgroups([]); os.setgid(user); os.setuid(user)
  > def packet(body): return b"$%s#%02x" % (body, sum(body) % 256)
  > deadline = time.monotonic() + 60
  > while True:
  >     try:
  >         line = socket.create_connection(("127.0.0.1", port)); break
  >     except ConnectionRefusedError:
  >         if time.monotonic() > deadline: raise
  >         time.sleep(0.05)
  > line.sendall(packet(b"qSupported"))
  > line.settimeout(60)
  > reply = b""
  > while b"#" not in reply.lstrip(b"+"):
  >     try:
  >         more = line.recv(4096)
  >     except ConnectionResetError:
  >         more = b""
  >     if not more: break
  >     reply += more
  > print(f"user {user}:", "answered" if b"PacketSize" in reply else f"no reply {reply!r}")
  > if reply: line.sendall(b"+" + packet(b"k"))
  > line.close()
  > EOF
  $ port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  $ stub --port $port sum 2> stub.err &
  $ python3 peer.py $port 43991
  user 43991: no reply b''
  $ python3 peer.py $port 0
  user 0: answered
  $ wait; sed "s/:$port /:PORT /; s/127.0.0.1:[0-9]*/127.0.0.1:N/" stub.err
  stub: refused a connection from 127.0.0.1:N of user 43991; it serves only user 0 (--any-user serves every user)

  $ stub --any-user --port $port sum &
  $ python3 peer.py $port 43991
  user 43991: answered
  $ wait
  $ stub --any-user sum
  stub: --any-user needs --port
  usage: stub [--port N [--any-user]] [--no-breakpoint-packets] [--plain] PROGRAM
  [2]
