#!/usr/bin/python3
"""Self-signed certificates for 127.0.0.1, valid for a day, for the tests'
own servers (FTP, PostgreSQL); needs python3-openssl.

As a program: test_certificate.py FOLDER writes server.key (readable by
its owner only), server.crt and root.crt (the certificate again, as the
root a client trusts) into FOLDER, for the tests' PostgreSQL server."""
import os
import sys

from OpenSSL import crypto


def make_certificate():
    """The PEM of a new key and of its self-signed certificate for 127.0.0.1."""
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
    return (crypto.dump_privatekey(crypto.FILETYPE_PEM, key),
            crypto.dump_certificate(crypto.FILETYPE_PEM, cert))


def write_private(path, data):
    with open(os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), "wb") as f:
        f.write(data)


def main():
    folder = sys.argv[1]
    key, cert = make_certificate()
    write_private(os.path.join(folder, "server.key"), key)
    write_private(os.path.join(folder, "server.crt"), cert)
    write_private(os.path.join(folder, "root.crt"), cert)


if __name__ == "__main__":
    main()
