"""An FTP server on 127.0.0.1 for vantor's tests and benchmarks (pyftpdlib).

Serves --root to the anonymous user and, with --user, to one named user whose login directory is
--home inside the same tree (as on a host with /home/<user> folders). A directory holding a file
named .order lists its entries in the order that file gives, so tests can see a server's own
order. Prints "ready <port>" once it listens on a free port.

With --no-rename-over it renames only onto a free name, as many servers do.

With --freeze-on CMD the server stops answering a session as soon as it receives CMD (as a server
that hangs in the middle of an operation) and prints "frozen CMD". Whenever a client's connection
ends it prints "closed quit" or "closed without quit", telling whether the client said QUIT.

The server offers no TLS. For the tests of what a client does when TLS goes wrong it can instead
refuse a login for want of TLS (--tls-required), or take AUTH TLS and then never start the
handshake (--auth-tls silent) or answer it with plain text (--auth-tls garbage).
"""
import argparse
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


class OrderedFS(AbstractedFS):
    def listdir(self, path):
        names = os.listdir(path)
        order_file = os.path.join(path, ".order")
        if ".order" not in names:
            return names
        with open(order_file, "rb") as f:
            wanted = [line.decode("utf-8", "surrogateescape") for line in f.read().splitlines()]
        # A tuple is listed as it comes: LIST sorts only lists.
        return tuple(name for name in wanted if name in names)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user")
    parser.add_argument("--password", default="")
    parser.add_argument("--home", default="/")
    parser.add_argument("--no-anonymous", action="store_true")
    parser.add_argument("--no-mlsd", action="store_true")
    parser.add_argument("--no-passive", action="store_true")
    parser.add_argument("--no-rename", action="store_true")
    parser.add_argument("--no-rename-over", action="store_true")
    parser.add_argument("--tls-required", action="store_true")
    parser.add_argument("--auth-tls", choices=("silent", "garbage"))
    parser.add_argument("--freeze-on")
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    if not args.no_anonymous:
        authorizer.add_anonymous(args.root)
    if args.user:
        perm = "elradmwMT" if args.no_rename else "elradfmwMT"
        authorizer.add_user(args.user, args.password, args.root, perm=perm)
    home = args.home

    class Handler(FTPHandler):
        abstracted_fs = OrderedFS
        if args.auth_tls:
            proto_cmds = dict(FTPHandler.proto_cmds)
            proto_cmds["AUTH"] = dict(perm=None, auth=False, arg=True,
                                      help="Syntax: AUTH <SP> TLS")

            def ftp_AUTH(self, line):
                self.respond("234 AUTH TLS successful.")
                # What the client sends next is its handshake, no command.
                self.found_terminator = lambda: None
                answered = []

                def handshake(data):
                    if args.auth_tls == "garbage" and not answered:
                        answered.append(True)
                        self.push("This is no TLS handshake.\r\n")
                self.collect_incoming_data = handshake

        if args.tls_required:
            def ftp_USER(self, line):
                self.respond("530 SSL/TLS required on the control channel.")
        if args.no_rename_over:
            def ftp_RNTO(self, path):
                if os.path.exists(path):
                    self.respond("553 Will not rename onto an existing file.")
                    return
                FTPHandler.ftp_RNTO(self, path)
        if args.no_mlsd:
            proto_cmds = {k: v for k, v in FTPHandler.proto_cmds.items()
                          if k not in ("MLSD", "MLST")}

        said_quit = False

        def pre_process_command(self, line, cmd, arg):
            if cmd == "QUIT":
                self.said_quit = True
            if args.freeze_on and cmd == args.freeze_on:
                sys.stdout.write("frozen %s\n" % cmd)
                sys.stdout.flush()
                # Nothing more is read or answered on this session.
                self.found_terminator = lambda: None
                return
            FTPHandler.pre_process_command(self, line, cmd, arg)

        def on_disconnect(self):
            sys.stdout.write("closed quit\n" if self.said_quit else "closed without quit\n")
            sys.stdout.flush()

        def on_login(self, username):
            if args.user and username == args.user:
                self.fs.cwd = home

        if args.no_passive:
            def ftp_PASV(self, line):
                self.respond("502 Passive mode is switched off here.")

            def ftp_EPSV(self, line):
                self.respond("502 Passive mode is switched off here.")

    Handler.authorizer = authorizer
    Handler.banner = "vantor test server ready."
    # A refused login is answered at once: the tests wait for nothing.
    Handler.auth_failed_timeout = 0
    server = FTPServer(("127.0.0.1", 0), Handler)
    port = server.socket.getsockname()[1]
    sys.stdout.write("ready %d\n" % port)
    sys.stdout.flush()
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    import logging
    logging.basicConfig(level=logging.ERROR)
    main()
