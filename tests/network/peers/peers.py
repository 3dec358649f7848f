#!/usr/bin/env python3
"""Loopback servers for the network tests: an FTP server (TLS offered) whose folder is
also the cloud's web root over HTTPS, an SMTP server that requires STARTTLS, and an HTTPS
stand-in for the WhatsApp gateway. Everything they receive is written under the state
folder as JSON lines for the test to read. Prints READY when all listen.

usage: peers.py STATE_DIR FTP_PORT PASV_FIRST PASV_LAST WEB_PORT SMTP_PORT GATEWAY_PORT USER PASSWORD
"""
import base64
import email
import email.policy
import hashlib
import http.server
import json
import os
import ssl
import subprocess
import sys
import threading

state, ftp_port, pasv_first, pasv_last, web_port, smtp_port, gateway_port, user, password = sys.argv[1:10]
cert = os.path.join(state, "cert.pem")
key = os.path.join(state, "key.pem")
root = os.path.join(state, "ftp")
os.makedirs(os.path.join(root, "public_html", "webservice"), exist_ok=True)
lock = threading.Lock()


def record(name, entry):
    with lock, open(os.path.join(state, name), "a", encoding="utf-8") as f:
        f.write(json.dumps(entry) + "\n")


subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                "-days", "1", "-subj", "/CN=127.0.0.1",
                "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"],
               check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def server_context():
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    return context


# FTP, TLS offered but not required (the client must take it when offered).
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer


class Dtp(TLS_DTPHandler):
    # libcurl starts the data connection's TLS handshake as soon as it connects, before
    # STOR; pyftpdlib takes an early readable data socket for a closed one unless told
    # that a handshake is under way.
    def readable(self):
        if getattr(self, "_ssl_accepting", False):
            return True
        return super().readable()


class Ftp(TLS_FTPHandler):
    def on_file_received(self, file):
        record("ftp.jsonl", {"path": os.path.relpath(file, root), "control_tls": bool(self._ssl_established),
                             "data_tls": bool(self._prot)})


authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm="elradfmwMT")
Ftp.authorizer = authorizer
Ftp.dtp_handler = Dtp
Ftp.certfile = cert
Ftp.keyfile = key
Ftp.tls_control_required = False
Ftp.tls_data_required = False
Ftp.permit_foreign_addresses = False
Ftp.permit_privileged_ports = False
Ftp.passive_ports = range(int(pasv_first), int(pasv_last) + 1)
import logging
logging.basicConfig(level=logging.DEBUG if os.environ.get("PEERS_DEBUG") else logging.WARNING)
ftp = FTPServer(("127.0.0.1", int(ftp_port)), Ftp)
threading.Thread(target=ftp.serve_forever, daemon=True).start()


# The cloud's web root over HTTPS. A name ending in ".truncado" is cut short on purpose.
class Web(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=os.path.join(root, "public_html"), **kwargs)

    def do_GET(self):
        if self.path.endswith(".truncado"):
            self.send_response(200)
            self.send_header("Content-Length", "100000")
            self.end_headers()
            self.wfile.write(b"<?xml version=\"1.0\"?><cut")
            self.wfile.flush()
            self.close_connection = True
            return
        super().do_GET()

    def log_message(self, *args):
        pass


web = http.server.ThreadingHTTPServer(("127.0.0.1", int(web_port)), Web)
web.socket = server_context().wrap_socket(web.socket, server_side=True)
threading.Thread(target=web.serve_forever, daemon=True).start()


# The gateway stand-in: records each request; answers with the status written in
# gateway-status (201 by default) and the body written in gateway-answer.
class Gateway(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        record("gateway.jsonl", {"method": "POST", "path": self.path, "headers": dict(self.headers.items()),
                                 "body": body.decode("utf-8", "replace")})

        def read(name, default):
            try:
                with open(os.path.join(state, name), encoding="utf-8") as f:
                    return f.read().strip()
            except OSError:
                return default
        status = int(read("gateway-status", "201"))
        answer = read("gateway-answer", '{"messageId":"1"}').encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(answer)))
        self.end_headers()
        self.wfile.write(answer)

    def log_message(self, *args):
        pass


gateway = http.server.ThreadingHTTPServer(("127.0.0.1", int(gateway_port)), Gateway)
gateway.socket = server_context().wrap_socket(gateway.socket, server_side=True)
threading.Thread(target=gateway.serve_forever, daemon=True).start()


# SMTP submission: STARTTLS required before anything, login required after it.
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class Mail:
    async def handle_DATA(self, server, session, envelope):
        message = email.message_from_bytes(envelope.content, policy=email.policy.default)
        parts = []
        for part in message.walk():
            if part.is_multipart():
                continue
            payload = part.get_payload(decode=True) or b""
            parts.append({"type": part.get_content_type(), "charset": part.get_content_charset(),
                          "filename": part.get_filename(), "encoding": part.get("Content-Transfer-Encoding"),
                          "sha256": hashlib.sha256(payload).hexdigest(),
                          "text": payload.decode(part.get_content_charset() or "latin-1", "replace")
                          if part.get_content_maintype() == "text" else None})
        record("smtp.jsonl", {"tls": session.ssl is not None, "login": session.auth_data,
                              "mail_from": envelope.mail_from, "rcpt_tos": envelope.rcpt_tos,
                              "content_type": message.get_content_type(), "subject": str(message["Subject"]),
                              "from": str(message["From"]), "to": str(message["To"]), "parts": parts})
        return "250 OK"


def authenticate(server, session, envelope, mechanism, auth_data):
    if isinstance(auth_data, LoginPassword) and auth_data.login.decode() == user + "@kestrova.test" \
            and auth_data.password.decode() == password:
        return AuthResult(success=True, auth_data=auth_data.login.decode())
    return AuthResult(success=False, handled=False)


smtp = Controller(Mail(), hostname="127.0.0.1", port=int(smtp_port), tls_context=server_context(),
                  require_starttls=True, authenticator=authenticate, auth_require_tls=True,
                  auth_required=True)
smtp.start()

print("READY", flush=True)
try:
    sys.stdin.read()
finally:
    smtp.stop()
