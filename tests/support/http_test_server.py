"""An HTTP server on 127.0.0.1 for vantor's tests of the live robots.txt check (http.server).

Serves the files under --root. For a path P, the file P.meta (when there) says how to answer,
one line each:
    status N              the HTTP status (a missing file answers 404 without P.meta)
    header Name: value    a header, such as Location or Content-Type
    stall                 sends nothing until the client hangs up: a server that never answers
A file goes as text/plain unless P.meta names another Content-Type. With --cert and --key the
server speaks HTTPS. Prints "ready <port>" once it listens on a free port, and "stalled <path>"
when a request stalls.
"""
import argparse
import os
import ssl
import sys
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


def read_meta(path):
    status, headers, stall = None, [], False
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines():
            if line.startswith("status "):
                status = int(line[7:])
            elif line.startswith("header "):
                name, _, value = line[7:].partition(":")
                headers.append((name.strip(), value.strip()))
            elif line.strip() == "stall":
                stall = True
    return status, headers, stall


class Handler(BaseHTTPRequestHandler):
    root = "."

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        relative = os.path.normpath(path.lstrip("/"))
        local = os.path.join(self.root, relative)
        meta = local + ".meta"
        status, headers, stall = (None, [], False)
        if not relative.startswith("..") and os.path.isfile(meta):
            status, headers, stall = read_meta(meta)
        if stall:
            print("stalled " + path, flush=True)
            # Blocks until the client gives up and closes its end.
            self.rfile.read()
            self.close_connection = True
            return
        body = b""
        if not relative.startswith("..") and os.path.isfile(local):
            with open(local, "rb") as f:
                body = f.read()
            status = status or 200
        elif status is None:
            status, body = 404, b"Not found\n"
        if not any(name.lower() == "content-type" for name, _ in headers):
            headers.append(("Content-Type", "text/plain"))
        try:
            self.send_response(status)
            for name, value in headers:
                self.send_header(name, value)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            # A client that read enough (the first 500 KiB) hangs up early.
            pass


class Server(ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()
    Handler.root = args.root
    server = Server(("127.0.0.1", 0), Handler)
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print("ready %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    sys.exit(0)


if __name__ == "__main__":
    main()
