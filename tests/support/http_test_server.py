"""An HTTP server on 127.0.0.1 for vantor's tests of the live robots.txt check (http.server).

Serves the files under --root. For a path P, the file P.meta (when there) says how to answer,
one line each:
    status N              the HTTP status (a missing file answers 404 without P.meta)
    header Name: value    a header, such as Location or Content-Type
    stall                 sends nothing until the client hangs up: a server that never answers
    gzip                  the body goes gzip-compressed (a file's compressed once and kept); the
                          headers say only what the other lines say
    generate N            the body is a sitemap of about N bytes made while it is sent, never
                          stored: URLs of this server, each followed by a comment of 4000 bytes;
                          it goes without Content-Length, ended by the closed connection
A file goes as text/plain unless P.meta names another Content-Type. With --cert and --key the
server speaks HTTPS. Prints "ready <port>" once it listens on a free port, and "stalled <path>"
when a request stalls.
"""
import argparse
import os
import ssl
import sys
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


class Meta:
    def __init__(self):
        self.status = None
        self.headers = []
        self.stall = False
        self.gzip = False
        self.generate = None


def read_meta(path):
    meta = Meta()
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines():
            if line.startswith("status "):
                meta.status = int(line[7:])
            elif line.startswith("header "):
                name, _, value = line[7:].partition(":")
                meta.headers.append((name.strip(), value.strip()))
            elif line.strip() == "stall":
                meta.stall = True
            elif line.strip() == "gzip":
                meta.gzip = True
            elif line.startswith("generate "):
                meta.generate = int(line[9:])
    return meta


# Compressed files by path, with the time they were changed: compressed once, sent many times.
compressed = {}


def gzip_file(local, body):
    changed = os.stat(local).st_mtime_ns
    kept = compressed.get(local)
    if kept is None or kept[0] != changed:
        packer = zlib.compressobj(6, zlib.DEFLATED, 31)
        kept = (changed, packer.compress(body) + packer.flush())
        compressed[local] = kept
    return kept[1]


def generated_sitemap(origin, size):
    """The pieces of a sitemap of about size bytes, made as they are sent."""
    padding = "<!-- " + "x" * 3990 + " -->\n"
    yield ('<?xml version="1.0" encoding="UTF-8"?>\n'
           '<urlset xmlns="http://www.sitemaps.org/schemas/sitemap/0.9">\n').encode()
    sent, n = 0, 0
    while sent < size:
        piece = "".join("<url><loc>%s/page/%d</loc></url>\n%s" % (origin, n + i, padding)
                        for i in range(16)).encode()
        n += 16
        sent += len(piece)
        yield piece
    yield b"</urlset>\n"


class Handler(BaseHTTPRequestHandler):
    root = "."

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        relative = os.path.normpath(path.lstrip("/"))
        local = os.path.join(self.root, relative)
        meta_path = local + ".meta"
        meta = Meta()
        if not relative.startswith("..") and os.path.isfile(meta_path):
            meta = read_meta(meta_path)
        status, headers = meta.status, meta.headers
        if meta.stall:
            print("stalled " + path, flush=True)
            # Blocks until the client gives up and closes its end.
            self.rfile.read()
            self.close_connection = True
            return
        if meta.generate is not None:
            self.send_generated(meta)
            return
        body = b""
        if not relative.startswith("..") and os.path.isfile(local):
            with open(local, "rb") as f:
                body = f.read()
            status = status or 200
            if meta.gzip:
                body = gzip_file(local, body)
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

    def send_generated(self, meta):
        origin = "http://" + self.headers.get("Host", "127.0.0.1")
        packer = zlib.compressobj(6, zlib.DEFLATED, 31) if meta.gzip else None
        self.close_connection = True
        try:
            self.send_response(meta.status or 200)
            headers = meta.headers
            if not any(name.lower() == "content-type" for name, _ in headers):
                headers = headers + [("Content-Type", "application/xml")]
            for name, value in headers:
                self.send_header(name, value)
            self.send_header("Connection", "close")
            self.end_headers()
            for piece in generated_sitemap(origin, meta.generate):
                self.wfile.write(packer.compress(piece) if packer else piece)
            if packer:
                self.wfile.write(packer.flush())
        except (BrokenPipeError, ConnectionResetError):
            # The client stops at its limit.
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
