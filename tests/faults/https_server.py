#!/usr/bin/env python3
"""An https configuration server with a self-signed certificate, for the fault tests.

  https_server.py FOLDER DELAY_SECONDS

Makes a key and a self-signed certificate in FOLDER (with openssl), listens on a free port of
127.0.0.1, writes the port to FOLDER/port, and answers every request with a configuration that
switches the ads on, DELAY_SECONDS after the request came in (so that a short run of the game
quits while its fetch is in flight). A client that checks certificates refuses this one, which
is the other way a fetch ends. Runs until killed.
"""
import http.server
import os
import socketserver
import ssl
import subprocess
import sys
import threading
import time

folder, delay = sys.argv[1], float(sys.argv[2])
key, cert = os.path.join(folder, "key.pem"), os.path.join(folder, "cert.pem")
subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
                "-out", cert, "-days", "1", "-subj", "/CN=127.0.0.1"],
               check=True, capture_output=True)


class Answer(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        time.sleep(delay)
        body = b'{"_adsEnabler": true}'
        try:
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        except OSError:
            pass  # the game has gone

    def log_message(self, *args):
        pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True

    def get_request(self):
        sock, addr = self.socket.accept()
        # The handshake happens on the request's own thread, so one slow client holds up
        # nobody else.
        return context.wrap_socket(sock, server_side=True, do_handshake_on_connect=False), addr

    def handle_error(self, request, client_address):
        pass  # a client that refused the certificate or went away


context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server = Server(("127.0.0.1", 0), Answer)
with open(os.path.join(folder, "port.tmp"), "w") as f:
    f.write(str(server.server_address[1]))
os.rename(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))
threading.Thread(target=server.serve_forever, daemon=True).start()
while True:
    time.sleep(3600)
