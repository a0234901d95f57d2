#!/usr/bin/python3
"""A throw-away FTP server on 127.0.0.1 for the update tests.

Serves ROOT read-only to one account, listens on a free port and prints
"PORT <n>" as its first line once it accepts connections. Runs until it is
terminated.

  ftp_server.py ROOT USER PASSWORD [--tls CERTFILE] [--tls-required]
                [--anonymous] [--command-log FILE] [--no-mlsd]
                [--truncate-after N | --stall-after N]

--tls offers explicit TLS (AUTH TLS) with the certificate and key in
CERTFILE (PEM, key included; when the file does not exist, a self-signed one for
127.0.0.1 is made there first, with the certificate alone in
CERTFILE.crt for clients to trust; needs python3-openssl);
--tls-required refuses a login without it.
--anonymous also lets "anonymous" log in (any password), read-only.
--command-log FILE appends the name of every command the server receives
(USER, PASS, AUTH, ...) to FILE, one a line, without its argument.
--no-mlsd answers MLSD with "500", as servers that only know LIST do.
--no-listing refuses MLSD, LIST and NLST alike.
--truncate-after N ends every file transfer after N bytes, as a broken
connection would; --stall-after N stops sending (and answering) after N
bytes without closing anything.
"""

import argparse
import logging
import os
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


class LimitedFile:
    """A file that ends early or hangs after `limit` bytes."""

    def __init__(self, file, limit, stall):
        self._file = file
        self._left = limit
        self._stall = stall
        self.name = file.name

    def read(self, size=-1):
        if self._left <= 0:
            if self._stall:
                time.sleep(3600)
            return b""
        if size < 0 or size > self._left:
            size = self._left
        data = self._file.read(size)
        self._left -= len(data)
        return data

    def seek(self, *args):
        return self._file.seek(*args)

    def close(self):
        self._file.close()

    @property
    def closed(self):
        return self._file.closed


def limited_fs(limit, stall):
    class LimitedFS(AbstractedFS):
        def open(self, filename, mode):
            return LimitedFile(AbstractedFS.open(self, filename, mode), limit, stall)

    return LimitedFS


def make_certificate(path):
    """A self-signed certificate for 127.0.0.1, valid for a day, with its key."""
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support"))
    from test_certificate import make_certificate as make_pem

    key, cert = make_pem()
    with open(path, "wb") as f:
        f.write(key)
        f.write(cert)
    with open(path + ".crt", "wb") as f:
        f.write(cert)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("user")
    parser.add_argument("password")
    parser.add_argument("--tls", metavar="CERTFILE")
    parser.add_argument("--tls-required", action="store_true")
    parser.add_argument("--anonymous", action="store_true")
    parser.add_argument("--command-log", metavar="FILE")
    parser.add_argument("--no-mlsd", action="store_true")
    parser.add_argument("--no-listing", action="store_true")
    parser.add_argument("--truncate-after", type=int)
    parser.add_argument("--stall-after", type=int)
    args = parser.parse_args()

    logging.basicConfig(level=logging.ERROR, stream=sys.stderr)

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elr")
    if args.anonymous:
        authorizer.add_anonymous(args.root, perm="elr")

    if args.tls:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

        if not os.path.exists(args.tls):
            make_certificate(args.tls)

        class DataHandler(TLS_DTPHandler):
            # A client may start the data connection's TLS handshake before
            # it sends the transfer command; stay readable for that instead
            # of taking the early bytes for a hang-up.
            def readable(self):
                if self._ssl_requested and not self._ssl_established:
                    return True
                return super().readable()

        class Handler(TLS_FTPHandler):
            dtp_handler = DataHandler

        Handler.certfile = args.tls
        Handler.tls_control_required = args.tls_required
        Handler.tls_data_required = args.tls_required
        # Clients resume the control connection's TLS session on the data
        # connection; without a session id context OpenSSL refuses that.
        Handler.get_ssl_context().set_session_id(b"sonark-ftp-test")
    else:
        class Handler(FTPHandler):
            pass

    if args.no_mlsd or args.no_listing:
        Handler.proto_cmds = dict(Handler.proto_cmds)
        del Handler.proto_cmds["MLSD"]
    if args.no_listing:
        for command in ("LIST", "NLST"):
            del Handler.proto_cmds[command]

    if args.truncate_after is not None or args.stall_after is not None:
        stall = args.stall_after is not None
        Handler.abstracted_fs = limited_fs(args.stall_after if stall else args.truncate_after, stall)
        Handler.use_sendfile = False

    if args.command_log:
        log_path = args.command_log
        base = Handler

        class Handler(base):
            def pre_process_command(self, line, cmd, arg):
                with open(log_path, "a") as log:
                    log.write(cmd + "\n")
                return base.pre_process_command(self, line, cmd, arg)

    Handler.authorizer = authorizer
    Handler.auth_failed_timeout = 0.1  # tests try wrong passwords on purpose
    Handler.passive_ports = None
    Handler.masquerade_address = None

    server = FTPServer(("127.0.0.1", 0), Handler)
    port = server.socket.getsockname()[1]
    sys.stdout.write("PORT %d\n" % port)
    sys.stdout.flush()
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
