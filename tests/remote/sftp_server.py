"""An SFTP server on 127.0.0.1 for vantor's tests and benchmarks (asyncssh).

Serves --root to one user (--user, --password) whose login directory is --home inside the tree,
with the host key in --host-key (an OpenSSH private key file). Prints "ready <port>" once it
listens on a free port.

For the tests of what a client does when a server goes wrong: every attempt to log on prints
"auth <method>" as it arrives, so a test can see that nothing was sent; with --freeze-on OP (open,
write, rename, remove, listdir) the server stops answering a session as soon as the client asks
for OP and prints "frozen OP". Whenever a client's connection ends it prints "closed". With
--deny-write DIR (a path as the client names it) the server refuses to create or write files in
DIR, as a folder without write permission does.
"""
import argparse
import asyncio
import os
import sys
import warnings

warnings.filterwarnings("ignore")
import logging  # noqa: E402

import asyncssh  # noqa: E402

# A session still open when the server is stopped is no news.
logging.getLogger("asyncio").setLevel(logging.CRITICAL)


def say(text):
    sys.stdout.write(text + "\n")
    sys.stdout.flush()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--home", default="/")
    parser.add_argument("--host-key", required=True)
    parser.add_argument("--freeze-on")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--deny-write")
    args = parser.parse_args()
    home = args.home.encode()

    class Server(asyncssh.SSHServer):
        def connection_lost(self, exc):
            say("closed")

        def begin_auth(self, username):
            return True

        def password_auth_supported(self):
            return True

        def validate_password(self, username, password):
            say("auth password")
            return username == args.user and password == args.password

        def public_key_auth_supported(self):
            return True

        def validate_public_key(self, username, key):
            say("auth publickey")
            return False

    class Sftp(asyncssh.SFTPServer):
        def __init__(self, chan):
            super().__init__(chan, chroot=args.root.encode())

        def realpath(self, path):
            if path in (b"", b"."):
                path = home
            return super().realpath(path)

        def open(self, path, pflags, attrs):
            writes = pflags & (asyncssh.FXF_WRITE | asyncssh.FXF_CREAT)
            if args.deny_write and writes and os.path.dirname(path) == args.deny_write.encode():
                raise asyncssh.SFTPPermissionDenied("Permission denied")
            return super().open(path, pflags, attrs)

    def frozen(name, method):
        async def hang(self, *a, **k):
            say("frozen " + name)
            await asyncio.Event().wait()
        return hang if args.freeze_on == name else method

    for name in ("open", "write", "rename", "remove", "listdir"):
        method = getattr(Sftp, name, None)
        if method is not None:
            setattr(Sftp, name, frozen(name, method))

    async def serve():
        server = await asyncssh.create_server(
            Server, "127.0.0.1", args.port, server_host_keys=[args.host_key], sftp_factory=Sftp)
        port = server.sockets[0].getsockname()[1]
        say("ready %d" % port)
        await asyncio.Event().wait()

    asyncio.run(serve())


if __name__ == "__main__":
    main()
