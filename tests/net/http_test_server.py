#!/usr/bin/env python3
"""Local server for the HTTP client tests.

Listens on 127.0.0.1 only, on ephemeral ports. Each of the two main ports
answers plain HTTP and HTTPS alike (it looks at the first byte a client
sends), so a test can tell whether a client fell back to plain HTTP. The
certificates are made at start in the folder given: a test CA, a server
certificate it signed for 127.0.0.1 and localhost, one for another host
name, and a client certificate.

Prints one line "READY name=value ..." when it listens, and exits when its
standard input closes (or after --lifetime seconds at most).
"""

import argparse
import http.server
import os
import socket
import socketserver
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse

LOG = []
LOG_LOCK = threading.Lock()
CONNECTIONS = [0]


def openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)


def make_certificates(folder):
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    openssl("req", "-x509", *ec, "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
            "-subj", "/CN=Quillboard test CA", cwd=folder)
    for name, extension in (("server", "subjectAltName=IP:127.0.0.1,DNS:localhost"),
                            ("othername", "subjectAltName=DNS:other.example"),
                            ("client", "extendedKeyUsage=clientAuth")):
        openssl("req", *ec, "-keyout", f"{name}.key", "-out", f"{name}.csr",
                "-subj", f"/CN=quillboard {name}", cwd=folder)
        with open(os.path.join(folder, f"{name}.ext"), "w") as f:
            f.write(extension + "\n")
        openssl("x509", "-req", "-in", f"{name}.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                "-CAcreateserial", "-out", f"{name}.pem", "-days", "2",
                "-extfile", f"{name}.ext", cwd=folder)
    # The client's certificate and key in one PEM file.
    with open(os.path.join(folder, "client-with-key.pem"), "w") as out:
        for part in ("client.pem", "client.key"):
            with open(os.path.join(folder, part)) as f:
                out.write(f.read())


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    timeout = 10

    def setup(self):
        super().setup()
        with LOG_LOCK:
            CONNECTIONS[0] += 1
            self.connection_id = CONNECTIONS[0]

    def log_message(self, *args):
        pass

    def scheme(self):
        return "https" if isinstance(self.connection, ssl.SSLSocket) else "http"

    def send(self, status, body=b"", headers=(), content_length=True, close=False):
        self.send_response(status)
        self.send_header("X-Conn", str(self.connection_id))
        self.send_header("X-Scheme", self.scheme())
        for name, value in headers:
            self.send_header(name, value)
        if content_length:
            self.send_header("Content-Length", str(len(body)))
        if close:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def handle_any(self):
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        with LOG_LOCK:
            LOG.append(f"{self.scheme()} {self.command} {self.path}")
        route = getattr(self, "route_" + url.path.strip("/").replace("-", "_"), None)
        if route is None:
            self.send(404, b"no such page")
            return
        route(query, body)

    do_GET = do_POST = do_DELETE = do_PUT = handle_any

    # The request as received: "#connection scheme", the request line, the
    # header lines in order, a blank line and the body.
    def route_echo(self, query, body):
        lines = [f"#{self.connection_id} {self.scheme()}", self.requestline] + [f"{k}: {v}" for k, v in self.headers.items()]
        self.send(200, ("\n".join(lines) + "\n\n").encode() + body,
                  [("Content-Type", "text/plain; charset=utf-8")])

    def route_text(self, query, body):
        headers = [("Content-Type", query["ct"])] if "ct" in query else []
        self.send(int(query.get("status", 200)), bytes.fromhex(query.get("hex", "")), headers)

    # As /text, after `secs` seconds (a slow server).
    def route_late(self, query, body):
        time.sleep(min(float(query.get("secs", 1)), 10))
        self.route_text(query, body)

    def route_status(self, query, body):
        text = query.get("body", "x" * int(query.get("len", 0)))
        self.send(int(query["code"]), text.encode(), [("Content-Type", "text/plain")])

    def route_redirect(self, query, body):
        self.send(int(query.get("code", 302)), b"moved", [("Location", query["to"])])

    def route_chain(self, query, body):
        n = int(query["n"])
        if n > 0:
            self.send(302, b"", [("Location", f"/chain?n={n - 1}")])
        else:
            self.send(200, b"end of chain")

    def route_bytes(self, query, body):
        n = int(query["n"])
        data = bytes((i * 7) % 251 for i in range(n))
        if query.get("cl", "1") == "1":
            self.send(200, data, [("Content-Type", "application/octet-stream")])
        else:
            self.send(200, data, content_length=False, close=True)

    def route_short(self, query, body):
        self.send_response(200)
        self.send_header("Content-Length", query["announce"])
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(b"s" * int(query["send"]))
        self.wfile.flush()
        self.close_connection = True

    def route_stall(self, query, body):
        self.send_response(200)
        self.send_header("Content-Length", "10")
        self.end_headers()
        self.wfile.write(b"ab")
        self.wfile.flush()
        time.sleep(min(float(query.get("secs", 3)), 10))
        try:
            self.wfile.write(b"cdefghij")
        except OSError:
            pass
        self.close_connection = True

    # Content-Length n, then one byte every `every` seconds: never silent long
    # enough for the idle time-out.
    def route_drip(self, query, body):
        n = int(query.get("n", 20))
        self.send_response(200)
        self.send_header("Content-Length", str(n))
        self.end_headers()
        self.wfile.flush()
        try:
            for _ in range(n):
                self.wfile.write(b"d")
                self.wfile.flush()
                time.sleep(float(query.get("every", 0.5)))
        except OSError:
            pass
        self.close_connection = True

    def route_log(self, query, body):
        with LOG_LOCK:
            text = "\n".join(LOG) + "\n"
        self.send(200, text.encode(), [("Content-Type", "text/plain")])


class DualServer(socketserver.ThreadingMixIn, http.server.HTTPServer):
    """Plain HTTP and HTTPS on one port, told apart by the first byte."""
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, tls_context):
        self.tls_context = tls_context
        super().__init__(("127.0.0.1", 0), Handler)

    def finish_request(self, request, client_address):
        request.settimeout(10)
        try:
            first = request.recv(1, socket.MSG_PEEK)
            if first == b"\x16":
                request = self.tls_context.wrap_socket(request, server_side=True)
        except (OSError, ssl.SSLError):
            with LOG_LOCK:
                LOG.append("tls-failed")
            return
        self.RequestHandlerClass(request, client_address, self)

    def handle_error(self, request, client_address):
        pass


def silent_listener():
    """Accepts connections and never says a word."""
    sock = socket.socket()
    sock.bind(("127.0.0.1", 0))
    sock.listen(16)
    held = []

    def run():
        while True:
            try:
                held.append(sock.accept()[0])
            except OSError:
                return
    threading.Thread(target=run, daemon=True).start()
    return sock.getsockname()[1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--lifetime", type=float, default=300)
    args = parser.parse_args()
    make_certificates(args.dir)

    def context(require_client, name="server"):
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(os.path.join(args.dir, f"{name}.pem"), os.path.join(args.dir, f"{name}.key"))
        if require_client:
            ctx.verify_mode = ssl.CERT_REQUIRED
            ctx.load_verify_locations(os.path.join(args.dir, "ca.pem"))
        return ctx

    servers = {"main": DualServer(context(False)), "second": DualServer(context(False)),
               "mtls": DualServer(context(True)), "othername": DualServer(context(False, "othername"))}
    for server in servers.values():
        threading.Thread(target=server.serve_forever, daemon=True).start()
    ports = {name: server.server_address[1] for name, server in servers.items()}
    ports["silent"] = silent_listener()
    print("READY " + " ".join(f"{k}={v}" for k, v in ports.items()), flush=True)

    def watch_stdin():
        sys.stdin.read()
        os._exit(0)
    threading.Thread(target=watch_stdin, daemon=True).start()
    time.sleep(args.lifetime)
    os._exit(0)


if __name__ == "__main__":
    main()
