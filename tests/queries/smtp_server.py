#!/usr/bin/env python3
"""A mail server on 127.0.0.1 for the merge tests and the benchmark.

Every message it takes is written to the folder as NNNNN.json: the envelope, the client's
address and port (one port for every message means one connection), the decoded subject,
body and attachments. It picks a free port, and prints "ready <port>" once it listens.

  smtp_server.py <folder> [--refuse ADDRESS]... [--user NAME --password WORD] [--parse]
"""
import argparse
import base64
import json
import logging
import os
import socket
import sys
import threading
import warnings
from email import message_from_bytes, policy

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class Recorder:
    def __init__(self, folder, refused, parse):
        self.folder = folder
        self.refused = {a.lower() for a in refused}
        self.parse = parse
        self.count = 0
        self.lock = threading.Lock()

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.refused:
            return "550 5.1.1 Mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        record = {
            "from": envelope.mail_from,
            "to": envelope.rcpt_tos,
            "peer": list(session.peer[:2]),
        }
        raw = envelope.original_content or envelope.content
        if self.parse:
            message = message_from_bytes(raw, policy=policy.default)
            record["subject"] = str(message["Subject"])
            record["header_to"] = str(message["To"])
            record["raw_subject"] = message.get("Subject", failobj="")
            parts = [p for p in message.walk() if not p.is_multipart()]
            record["body"] = None
            record["attachments"] = []
            for part in parts:
                if part.get_filename():
                    record["attachments"].append(
                        {
                            "name": part.get_filename(),
                            "content": base64.b64encode(part.get_payload(decode=True)).decode(),
                        }
                    )
                elif record["body"] is None:
                    record["body"] = part.get_payload(decode=True).decode("utf-8")
            record["raw_headers"] = raw.split(b"\r\n\r\n", 1)[0].decode("ascii", "replace")
        with self.lock:
            self.count += 1
            name = os.path.join(self.folder, "%05d.json" % self.count)
        with open(name + ".part", "w", encoding="utf-8") as f:
            json.dump(record, f, ensure_ascii=False)
        os.replace(name + ".part", name)
        return "250 Message accepted"


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--refuse", action="append", default=[])
    parser.add_argument("--user")
    parser.add_argument("--password")
    parser.add_argument("--parse", action="store_true")
    args = parser.parse_args()

    extra = {}
    if args.user is not None:
        expected = LoginPassword(args.user.encode(), (args.password or "").encode())

        def authenticator(server, session, envelope, mechanism, auth_data):
            # handled=False: aiosmtpd answers a refusal with 535 itself.
            return AuthResult(success=auth_data == expected, handled=False)

        # Plain SMTP on the loopback: the sign-on is offered without TLS, as the program's
        # rule for a local relay allows; aiosmtpd warns of it, which says nothing here.
        warnings.filterwarnings("ignore", category=UserWarning)
        logging.getLogger("mail.log").setLevel(logging.ERROR)
        extra = dict(authenticator=authenticator, auth_required=True, auth_require_tls=False)

    handler = Recorder(args.folder, args.refuse, args.parse)
    for attempt in range(5):
        port = free_port()
        controller = Controller(handler, hostname="127.0.0.1", port=port, **extra)
        try:
            controller.start()
            break
        except Exception:  # the port was taken meanwhile
            if attempt == 4:
                raise
    print("ready %d" % port, flush=True)
    # Runs until the test closes our standard input or ends the process.
    sys.stdin.read()
    controller.stop()


if __name__ == "__main__":
    main()
