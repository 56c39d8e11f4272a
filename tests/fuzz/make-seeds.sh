#!/usr/bin/env bash
# Writes the seed corpora of the fuzz targets (tests/fuzz/<target>/corpus/)
# from the tests' fixtures and the bundled content. Their output is
# committed; run this again after a fixture or a wire format changes, then
# commit what changed. Needs the fuzz preset configured (for the network
# seeds' writer) and python3 with msgpack and openssl (as the persistence
# tests do).
set -euo pipefail
cd "$(dirname "$0")/../.."
fuzz=tests/fuzz

# JSON reader: the fixture tables, the small bundled files and the reader's
# awkward cases.
json=$fuzz/json/corpus
mkdir -p "$json"
cp tests/fixtures/content/Configurations/*.json content/DataAssets/*.json content/Resources/*.json "$json"/
find content/Configurations -name '*.json' -size -4k -exec cp {} "$json"/ \;
printf '%s' '[1,,2,] {"a":1 "b":2} [True] [1:2]' >"$json"/lenient
printf '%s' '"\u00e9\n\q\ud83d\ude00\ud83d!"' >"$json"/escapes
printf '%s' '[12, -2147483648, 3000000000, 9223372036854775808, 1.5, 2.5e3, 1e999, -Infinity, 12abc, 007, -0.0]' \
  >"$json"/numbers
printf '%s' "$(printf '[%.0s' $(seq 600))" >"$json"/deep

# Configuration rows: the fixture tables' files and rows that fail each way.
rows=$fuzz/config_rows/corpus
mkdir -p "$rows"
cp tests/fixtures/content/Configurations/table_Fixture*.json "$rows"/
printf '%s' '[{"id": "a", "count": 3000000000}, {"id": "b", "levels": [1, "x"]}, {"id": "a"}]' >"$rows"/failures
printf '%s' '[{"id": "a", "count": "12", "weight": "2.5", "enabled": "TRUE", "bonus": null, "label": null}, 7]' \
  >"$rows"/texts_and_non_objects
printf '%s' '[{"group": "g", "rank": 1, "value": "v"}, {"group": null, "rank": 2}, {"name": "n", "level": 1.5}]' \
  >"$rows"/keys

# Wallet expressions: condition and cost texts, the language's edges and
# texts at its caps.
expr=$fuzz/expressions/corpus
mkdir -p "$expr"
printf '%s' '_current[gems, amount] >= 100' >"$expr"/condition
printf '%s' 'not qbx::is_server_triggered() and std::between(std::date(), std::date(2024, 1, 1), std::date(2030))' \
  >"$expr"/calls
printf '%s' 'std::merge(_default, {[gems, amount]: 10, [coins, level]: _current[coins, level] + 1})' >"$expr"/merge
printf '%s' 'if std::dateComponent("month", std::date()) == 12 then {[gems, amount]: 5} else _default' \
  >"$expr"/conditional
printf '%s' '-9223372036854775808 % -1 + 9223372036854775807 * 2 / 0 - -(-5) == 2--3' >"$expr"/arithmetic
printf '%s' 'a.b.c or x::y::z("text with \" blanks", , 1) $ _defaultx gem__pack 007 1.5 a!b a=b' >"$expr"/lexer
printf '%s' "$(printf '1+%.0s' $(seq 600))1" >"$expr"/long_chain
printf '%s' "$(printf '(%.0s' $(seq 60))1$(printf ')%.0s' $(seq 60))" >"$expr"/deep_parentheses

# Save files: whole files encrypted for the domain path "_/d" (the user
# record's), and their decrypted tables.
# Debian's python3 has python3-msgpack; one earlier on PATH may not.
python=python3
if [ -x /usr/bin/python3 ]; then python=/usr/bin/python3; fi
"$python" - "$fuzz" <<'PY'
import os, sys
sys.path.insert(0, "tests/fixtures/persistence")
import msgpack, savefile
fuzz = sys.argv[1]
whole = os.path.join(fuzz, "save_file", "corpus")
plain = os.path.join(fuzz, "save_plaintext", "corpus")
os.makedirs(whole, exist_ok=True)
os.makedirs(plain, exist_ok=True)
for index, (_, _, entries, name) in enumerate(savefile.FIXTURES):
    table = {key: msgpack.packb(value, use_bin_type=True) for key, value in entries.items()}
    with open(os.path.join(plain, name), "wb") as f:
        f.write(msgpack.packb(table, use_bin_type=True))
    with open(os.path.join(whole, name), "wb") as f:
        f.write(savefile.encode("_/d", bytes(range(index * 16, index * 16 + 16)), entries))
with open(os.path.join(whole, "header_only"), "wb") as f:
    f.write(savefile.SIGNATURE + b"\x01\x00" + bytes(16))
with open(os.path.join(plain, "nil_and_nested"), "wb") as f:
    f.write(msgpack.packb({"a": None, "b": msgpack.packb([[1, [2, {"x": b"y"}]], 2.5], use_bin_type=True)},
                          use_bin_type=True))
PY

# Purchase payloads: the current form with and without associated data, the
# older form, a bare transaction name, and texts that read as nothing.
payload=$fuzz/purchase_payload/corpus
mkdir -p "$payload"
printf '%s' '||*M*A*G*I*C*||{"version":"V1","transactionId":"buy_gems_small","context":"\\*N*U*L*L*//","placement":"\\*N*U*L*L*//"}' \
  >"$payload"/current_without_data
printf '%s' '||*M*A*G*I*C*||{"version":"V1","transactionId":"buy_gems_small","context":"shop \"daily\"","placement":"tab"}' \
  >"$payload"/current_with_data
printf '%s' '||M*A*G*I*C||{"elements":["1","buy_gems_small","offer"]}' >"$payload"/older
printf '%s' 'buy_gems_small' >"$payload"/bare_name
printf '%s' '||*M*A*G*I*C*||{"transactionId":7,"context":[1]}' >"$payload"/wrong_types
printf '%s' '||M*A*G*I*C||{"elements":["1"]}' >"$payload"/short_elements

# Wallet-service server messages: a state (the session's), a whole wallet
# with a value above the largest signed 64-bit number, an update with a
# negative delta and a context record, answers to the waiting purchase, an
# in-app answer, and a message with no case and an unknown field.
"$python" - "$fuzz/qbx_messages/corpus" <<'PY'
import os, sys
out = sys.argv[1]
os.makedirs(out, exist_ok=True)
def varint(n):
    n &= (1 << 64) - 1
    b = bytearray()
    while True:
        if n < 0x80:
            b.append(n)
            return bytes(b)
        b.append((n & 0x7F) | 0x80)
        n >>= 7
def field(number, value):
    if isinstance(value, int):
        return varint(number << 3) + varint(value)
    if isinstance(value, str):
        value = value.encode()
    return varint((number << 3) | 2) + varint(len(value)) + value
def zigzag(n):
    return (n << 1) ^ (n >> 63)
def prop(p, v):
    return field(1, p) + field(2, v)
def product(name, *props):
    return field(1, name) + b"".join(field(2, x) for x in props)
def change(p, delta, final):
    return field(1, p) + field(2, zigzag(delta)) + field(3, final)
seeds = {
    "state": field(5, field(1, field(1, product("coin", prop("amount", 1000)))) +
                   field(2, field(1, field(1, "entry_fee_tier1") + field(2, 1)))),
    "wallet_huge_value": field(3, field(1, product("gem", prop("amount", 1 << 63))) +
                               field(1, product("unknown", prop("amount", 1)))),
    "update_with_context": field(4, field(1, product("coin", change("amount", -5, 10))) +
                                 field(2, field(1, "t") + field(2, b"\x08\x01"))),
    "soft_ok": field(1, field(1, "entry_fee_tier1") + field(3, field(1, product("coin", change("amount", -50, 950))))),
    "soft_insufficient": field(1, field(1, "entry_fee_tier1") + field(2, 2)),
    "inapp_retry": field(2, field(1, "gems_pack") + field(2, 3) + field(3, b"")),
    "no_case_unknown_field": field(9, 1),
}
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
PY

# Campaign content: the first byte picks the reader ("0" the package list,
# "1" an offer configuration); every trigger kind, data accesses, duplicate
# displays and content that is refused.
campaign=$fuzz/campaign_content/corpus
mkdir -p "$campaign"
printf '%s' '0{"Packages":[{"CampaignId":"Spring","DownloadDate":1704067200,"ExpireDate":1706745600}],"downloadList":["a"]}' \
  >"$campaign"/packages
printf '%s' '1{"campaignId":"Spring","offerType":150,"badgePriority":2,"startDate":1704067200,"endDate":1706745600,"displayConfigs":[{"Type":{"layoutType":1},"AssetPath":"p","setsData":{"slot":1}},{"Type":{"layoutType":1},"AssetPath":"twice"}],"actionConfigs":[{"ActionId":"buy","MethodName":"Purchase","Parameter":"tx","ActionLimit":1,"LimitKillsOffer":true}]}' \
  >"$campaign"/offer
printf '%s' '1{"startTriggerConfig":{"kind":"TriggerOnDate","ActivationDates":[1704067300]},"wakeUpTriggerConfig":{"kind":"TriggerOnDeltaTime","DeltaTime":60},"badgeEndTriggerConfig":{"kind":"TriggerOnRecurringDate","recurringDates":[{"recurringType":1,"weekday":2,"hour":8}]},"killTriggerConfig":{"kind":"TriggerOnEvent","activationEventConfig":{"EventsNames":["ON_X_EVENT"]}},"resetTriggerConfig":{"kind":"TriggerOnNestedAndTriggers","triggerConfigs":[{"kind":"TriggerOnNestedOrTriggers","triggerConfigs":[{"kind":"TriggerOnEvent"}]},{"kind":"TriggerOnNestedSequencedTriggers"}]}}' \
  >"$campaign"/triggers
printf '%s' '1{"DataAccessDictionary":{"ShouldInstanceOffer":{"RootNode":{"Value":true}},"DisplayConfigs":{"RootNode":{"Value":[{"Type":{"layoutType":2},"AssetPath":"b"}]}}}}' \
  >"$campaign"/data_access
printf '%s' '1{"startTriggerConfig":{"kind":"TriggerOnSomething"},"badgePriority":"high"}' >"$campaign"/refused
printf '%s' "1$(printf '{"kind":"TriggerOnNestedOrTriggers","triggerConfigs":[%.0s' $(seq 40))" >"$campaign"/deep

# Promotion records: the first byte picks the record ("0" offer, "1" clock,
# "2" waiting actions, "3" their older list, "4" frozen values, "5" an older
# content tree), the rest is one of the golden records of the storage tests,
# then records that are refused.
records=$fuzz/promo_records/corpus
mkdir -p "$records"
golden=tests/fixtures/promo
{ printf '0'; cat "$golden"/offer-golden.xml; } >"$records"/offer
{ printf '1'; cat "$golden"/timestamp-golden.xml; } >"$records"/timestamp
{ printf '2'; cat "$golden"/waiting-actions-golden.xml; } >"$records"/waiting_actions
{ printf '3'; cat "$golden"/older-waiting-actions-golden.xml; } >"$records"/older_waiting_actions
{ printf '4'; cat "$golden"/persistence-info-golden.xml; } >"$records"/persistence_info
{ printf '5'; cat "$golden"/data-node-golden.xml; } >"$records"/data_node
ns='xmlns="urn:orvex:records:Orvex.PromoSystem" xmlns:i="http://www.w3.org/2001/XMLSchema-instance"'
printf '%s' "0<!DOCTYPE Offer [<!ENTITY a \"lol\">]><Offer $ns><OfferState>&a;</OfferState></Offer>" >"$records"/entity
printf '%s' "0<Offer $ns><StartTrigger i:type=\"TriggerOnDateBase\"/><KillTrigger i:type=\"X\"/></Offer>" \
  >"$records"/types
printf '%s' "5<DataNode $ns>$(printf '<Default>%.0s' $(seq 70))" >"$records"/deep

# Server contents: the store's file and intake answers, valid and malformed.
contents=$fuzz/server_contents/corpus
mkdir -p "$contents"
printf '%s' '{"u1":[{"type":"user_property","name":"a","value":"1"},{"type":"cms","model":"m","segment":"s"}],"u2":[{"type":"user_property","name":"b","value":"2"}]}' \
  >"$contents"/scp_file
printf '%s' '{"content":[{"type":"user_property","name":"a","value":"1"},{"type":"user_property","name":"a","value":"2"},{"type":"cms","model":"m","segment":"s"}]}' \
  >"$contents"/answer
printf '%s' '{"content":[{"type":"user_property","name":"a"},{"type":"cms","model":1},{"type":"coupon"},{"name":"x"},7,"text",null],"u1":"not a list"}' \
  >"$contents"/malformed
printf '%s' '{"u1":[{"type":"user_property","name":"a","value":"\u00e9\ud83d"}],"content":{"type":"user_property"}}' \
  >"$contents"/escapes
printf '%s' '{"u1":[{"type":"user_property","name":"a","value":"1"}' >"$contents"/truncated

# Consents answers: result and announced count (little-endian int32), then
# 20-byte records; counts that are negative, beyond the bytes, or beyond what
# a valid answer holds with the bytes of one record, odd flags.
consents=$fuzz/consent_records/corpus
mkdir -p "$consents"
policy='\x00\x00\x00\x00\x03\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00'
ads='\x01\x00\x00\x00\x02\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00'
printf '\x00\x00\x00\x00\x00\x00\x00\x00' >"$consents"/empty
printf "\x00\x00\x00\x00\x02\x00\x00\x00$policy$ads" >"$consents"/two
printf "\x00\x00\x00\x00\xff\xff\xff\xff$policy" >"$consents"/negative_count
printf "\x00\x00\x00\x00\xff\xff\xff\x7f$ads\x01\x00" >"$consents"/count_beyond_bytes
printf "\x00\x00\x00\x00\x00\xe1\xf5\x05$ads" >"$consents"/over_count
printf '\x09\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00\x03\x00\x00\x00\x02\x00\x00\x00\xff\xff\xff\xff\x00\x01\x00\x00' \
  >"$consents"/odd_flags

# Analytics queue file: a current file, an older one with HMAC keys and a
# float time, elements refused each way, a cut-off file, a non-array, and
# ill-formed UTF-8 and a stored API key that is no host label.
queue=$fuzz/analytics_queue/corpus
mkdir -p "$queue"
gp='{\"user_id\":\"u\",\"session_id\":\"s\"}'
pending='{\"user_id\":\"PendingOstrelUserId\",\"session_id\":null}'
printf '%s' "[{\"globalParametersJson\":\"$gp\",\"type\":\"client_init\",\"json\":\"{\\\"a\\\":1}\",\"apiKey\":\"k\",\"timeCreated\":638400000000000000}]" \
  >"$queue"/current
printf '%s' "[{\"globalParametersJson\":\"$pending\",\"type\":\"tutorial_funnel\",\"json\":\" { } \",\"apiKey\":\"k\",\"hmacKey\":\"old-secret\",\"timeCreated\":638400000000000000},{\"globalParametersJson\":\"$pending\",\"type\":\"tutorial_funnel\",\"json\":\"{\\\"step\\\":\\\"\\\\u00e9\\\"}\",\"timeCreated\":6.384e17}]" \
  >"$queue"/older_with_hmac_key
printf '%s' '[{"type":"x"},7,{"globalParametersJson":"{}","type":"bad type","json":"{}","timeCreated":1},{"globalParametersJson":"{}","type":"t","json":"{} {}","timeCreated":1},{"globalParametersJson":"{}","type":"t","json":"nope","timeCreated":-1}]' \
  >"$queue"/refused_elements
printf '%s' '[{"globalParametersJson":"{\"user_id\":\"u\"}","type":"a","json":"{\"x\":[1,{\"y\":\"}\"}]}","apiKey":"k","timeCreated":1}' \
  >"$queue"/truncated
printf '%s' '{"not":"an array"}' >"$queue"/object
printf '[{"globalParametersJson":"{}","type":"t","json":"{\\"a\\":\\"\377\\"}","timeCreated":1},{"globalParametersJson":"{}","type":"t","json":"{}","apiKey":"evil.example/#","timeCreated":1}]' \
  >"$queue"/ill_formed_text_and_key

# Replay files: a clip with both kinds of modifier source and keys of both
# players, an empty clip, and the same clip cut short, with a newer version
# and with its keys out of order. Written here field by field as the replay
# file format lays them out (src/devtools/replay/ReplayFile.h).
replay=$fuzz/replay_file/corpus
mkdir -p "$replay"
python3 - "$replay" <<'PY'
import struct, sys
out = sys.argv[1]
def attr(raw, lo, hi, mods=b"", count=0):
    return struct.pack("<qqqB", raw, lo, hi, count) + mods
def state():
    text = struct.pack("<qBBB", -300, 1, 0, 6) + b"Racket"
    obj = struct.pack("<qBBBB", 4000, 2, 1, 1, 3)
    s = struct.pack("<iBiq", 0, 0, -1, 32768) + attr(16384, 0, 1 << 20) + struct.pack("<Bq", 3, 8192)
    s += struct.pack("<qqqqi", 0, 16384, 100, -100, 1) + attr(16384, 0, 1 << 24) * 4
    for player in (0, 1):
        s += struct.pack("<iqqqqiiqq", player, -40000 + 80000 * player, 0, 0, 0, 2, 1, 0, 0)
        s += bytes([0, 1, 0, 0, 7 if player == 0 else 0xFF, 0xFF, 0xFF])
        for i in range(14):
            s += attr(20000, 0, 1 << 30, text + obj, 2) if (player, i) == (0, 7) else attr(20000, 0, 1 << 30)
    return s
def keys(frames_flags):
    return struct.pack("<I", len(frames_flags)) + b"".join(struct.pack("<iB", f, g) for f, g in frames_flags)
def replay(version, first, last, k0, k1):
    return b"CRVREPLY" + struct.pack("<Iii", version, first, last) + state() + keys(k0) + keys(k1)
clip = replay(1, 100, 160, [(100, 16), (130, 2), (159, 32 | 128)], [(120, 64)])
files = {
    "clip": clip,
    "empty_clip": replay(1, 0, 0, [], []),
    "cut": clip[:len(clip) // 2],
    "newer_version": replay(2, 100, 160, [(100, 16)], []),
    "keys_out_of_order": replay(1, 100, 160, [(130, 2), (100, 16)], []),
}
for name, data in files.items():
    open(f"{out}/{name}", "wb").write(data)
PY

# Frames and envelopes, written by the program's own framing and protocol
# code; pictures, written by libpng and libjpeg.
cmake --build --preset fuzz --target corva_fuzz_seeds
build/fuzz/tests/fuzz/corva_fuzz_seeds "$fuzz"
