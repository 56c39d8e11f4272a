#!/usr/bin/env python3
"""Writes the golden request body and checksum of one analytics package.

This script shares no code with the client: it rebuilds the intake's body
format from its description (fragments, grouping by type, millisecond times,
empty objects) and signs it with the standard library's HMAC-SHA1 and Base64,
so that the client's test compares against an independent result.

Inputs: package_events.json (the events, the send time, the replacement user
id and the HMAC key). Outputs: package_body.txt and package_checksum.txt,
written without a trailing newline. Run it from any folder:

    python3 tests/analytics/golden/make_golden.py
"""

import base64
import hashlib
import hmac
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def millis(ticks):
    # 100-nanosecond ticks to milliseconds, truncated toward zero.
    return int(ticks / 10000) if ticks < 0 else ticks // 10000


def global_parameters(text, replacement_user_id):
    if replacement_user_id is None:
        return text
    try:
        value = json.loads(text)
    except ValueError:
        return text
    if not isinstance(value, dict):
        return text
    value["user_id"] = replacement_user_id
    return json.dumps(value, separators=(",", ":"), ensure_ascii=True)


def body(events, now_ticks, replacement_user_id):
    if not events:
        return "{}"
    g = global_parameters(events[0]["globalParametersJson"], replacement_user_id)
    ordered = sorted(events, key=lambda e: e["type"].encode("utf-8"))
    out = ['{"global_parameters":{"timestamp":', str(millis(now_ticks)), ",", g[1:], ',"events":{']
    previous = None
    for event in ordered:
        if event["type"] != previous:
            if previous is not None:
                out.append("],")
            out.append('"' + event["type"] + '":[')
            previous = event["type"]
        else:
            out.append(",")
        created = event["timeCreated"]
        out.append('{"timestamp":' + str(millis(created)))
        out.append(',"event_age":' + str(millis(now_ticks - created)))
        text = event["json"]
        rest = text[text.index("{") + 1:]
        if rest.lstrip(" \t\r\n").startswith("}"):
            out.append("}")
        else:
            out.append("," + rest)
    out.append("]}}")
    return "".join(out)


def main():
    with open(os.path.join(HERE, "package_events.json"), encoding="utf-8") as f:
        data = json.load(f)
    text = body(data["events"], data["nowTicks"], data.get("replacementUserId"))
    digest = hmac.new(data["hmacKey"].encode("utf-8"), text.encode("utf-8"), hashlib.sha1).digest()
    checksum = base64.b64encode(digest).decode("ascii")
    with open(os.path.join(HERE, "package_body.txt"), "w", encoding="utf-8", newline="") as f:
        f.write(text)
    with open(os.path.join(HERE, "package_checksum.txt"), "w", encoding="ascii", newline="") as f:
        f.write(checksum)


if __name__ == "__main__":
    main()
