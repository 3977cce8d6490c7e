"""Loopback HTTPS server for the rates check's tests.

usage: fixture_server.py --cert PEM --key PEM --routes JSON --log JSONL
Prints its port on the first line, then serves until killed. Every request is
appended to the log (path and headers) before it is answered, so a test can
tell what was asked for, in which order, and what never was.

A route: {"status": 200, "headers": [[name, value], ...], "body_file": path,
"delay": seconds before the status line, "trickle_chunk": bytes,
"trickle_interval": seconds between chunks}. Unknown paths get a 404.
"""
import json
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


def main():
    args = dict(zip(sys.argv[1::2], sys.argv[2::2]))
    with open(args["--routes"], encoding="utf-8") as routes_file:
        routes = json.load(routes_file)
    log = open(args["--log"], "a", encoding="utf-8", buffering=1)
    log_lock = threading.Lock()
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args["--cert"], args["--key"])

    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def setup(self):
            # The handshake runs in the connection's own thread, so a client
            # that refuses the certificate never holds up the others.
            self.request.do_handshake()
            super().setup()

        def do_GET(self):
            with log_lock:
                headers = [[name.lower(), value] for name, value in self.headers.items()]
                log.write(json.dumps({"path": self.path, "headers": headers}) + "\n")
            route = routes.get(self.path, {"status": 404})
            time.sleep(route.get("delay", 0))
            body = b""
            if "body_file" in route:
                with open(route["body_file"], "rb") as body_file:
                    body = body_file.read()
            self.send_response(route["status"])
            for name, value in route.get("headers", []):
                self.send_header(name, value)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            chunk = route.get("trickle_chunk", 0)
            if chunk:
                for start in range(0, len(body), chunk):
                    self.wfile.write(body[start:start + chunk])
                    self.wfile.flush()
                    time.sleep(route.get("trickle_interval", 0))
            else:
                self.wfile.write(body)

        def log_message(self, *_):
            pass

    class Server(ThreadingHTTPServer):
        daemon_threads = True

        def get_request(self):
            connection, address = self.socket.accept()
            return context.wrap_socket(connection, server_side=True, do_handshake_on_connect=False), address

        def handle_error(self, request, client_address):
            pass  # clients that give up or refuse the certificate are part of the tests

    server = Server(("127.0.0.1", 0), Handler)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
