#!/usr/bin/python3
"""Writes a server certificate for 127.0.0.1 and its key (server.crt,
server.key, readable by their owner only) and the certificate again as the
root a client trusts (root.crt), into the folder given: TLS for the tests'
own PostgreSQL server."""
import os
import sys

from OpenSSL import crypto


def main():
    folder = sys.argv[1]
    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    cert = crypto.X509()
    cert.set_version(2)
    cert.get_subject().CN = "127.0.0.1"
    cert.set_serial_number(int.from_bytes(os.urandom(8), "big"))
    cert.gmtime_adj_notBefore(-3600)
    cert.gmtime_adj_notAfter(86400)
    cert.set_issuer(cert.get_subject())
    cert.set_pubkey(key)
    cert.add_extensions([
        crypto.X509Extension(b"subjectAltName", False, b"IP:127.0.0.1"),
        crypto.X509Extension(b"basicConstraints", True, b"CA:TRUE"),
    ])
    cert.sign(key, "sha256")
    pem = crypto.dump_certificate(crypto.FILETYPE_PEM, cert)
    for name, data in (("server.key", crypto.dump_privatekey(crypto.FILETYPE_PEM, key)),
                       ("server.crt", pem), ("root.crt", pem)):
        path = os.path.join(folder, name)
        with open(os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
