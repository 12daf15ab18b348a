#!/usr/bin/env python3
"""Writes the seed files of the audio_input fuzz target into corpus/audio_input/: a few
sound WAV, RF64 and AIFF(-C) files, and the hostile and damaged headers the renderer must
refuse or read correctly. The renderer's tests use the same files. Run it after changing a
seed; the files are committed, so builds and CI need no Python."""
import math
import os
import struct

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "audio_input")


def chunk(cid, body, size=None):
    pad = b"\0" if len(body) % 2 else b""
    return cid + struct.pack("<I", len(body) if size is None else size) + body + pad


def bchunk(cid, body, size=None):
    pad = b"\0" if len(body) % 2 else b""
    return cid + struct.pack(">I", len(body) if size is None else size) + body + pad


def fmt(channels, rate, bits, tag=1, block_align=None, byte_rate=None):
    align = channels * ((bits + 7) // 8) if block_align is None else block_align
    rate_bytes = rate * align if byte_rate is None else byte_rate
    return chunk(b"fmt ", struct.pack("<HHIIHH", tag, channels, rate & 0xFFFFFFFF, rate_bytes & 0xFFFFFFFF,
                                      align & 0xFFFF, bits & 0xFFFF))


def extensible(channels, rate, container, valid, sub_format):
    align = channels * container // 8
    guid = struct.pack("<I", sub_format) + bytes.fromhex("000010008000 00aa00389b71".replace(" ", ""))
    return chunk(b"fmt ", struct.pack("<HHIIHHHHI", 0xFFFE, channels, rate, rate * align, align, container, 22,
                                      valid, 3) + guid)


def tone(frames, channels):
    return [0.5 * math.sin(0.07 * i * (c + 1)) for i in range(frames) for c in range(channels)]


def ints(samples, bits, container, little=True, unsigned=False):
    out = bytearray()
    for s in samples:
        v = max(-(1 << (bits - 1)), min((1 << (bits - 1)) - 1, int(round(s * (1 << (bits - 1))))))
        v <<= container * 8 - bits
        if unsigned:
            v += 1 << (container * 8 - 1)
        raw = (v & ((1 << (container * 8)) - 1)).to_bytes(container, "little" if little else "big")
        out += raw
    return bytes(out)


def wav(*chunks, riff_size=None):
    body = b"WAVE" + b"".join(chunks)  # a chunk given as bytes may claim more than follows
    return b"RIFF" + struct.pack("<I", len(body) if riff_size is None else riff_size) + body


def rf64(data_size, *chunks):
    body = b"WAVE" + chunk(b"ds64", struct.pack("<QqQI", 0, data_size, 0, 0)) + b"".join(chunks)
    riff = struct.pack("<Q", len(body))
    body = body[:12] + riff + body[20:]
    return b"RF64" + struct.pack("<I", 0xFFFFFFFF) + body


def extended(rate):
    exponent = 16383 + 63
    mantissa = int(rate)
    while mantissa < (1 << 63):
        mantissa <<= 1
        exponent -= 1
    return struct.pack(">HQ", exponent, mantissa)


def aiff(channels, frames, bits, data, rate=44100, claimed_frames=None, compression=None):
    comm = struct.pack(">hIh", channels, frames if claimed_frames is None else claimed_frames, bits) + extended(rate)
    kind = b"AIFF"
    if compression is not None:
        kind = b"AIFC"
        comm += compression + b"\0\0"
    body = kind + bchunk(b"COMM", comm) + bchunk(b"SSND", struct.pack(">II", 0, 0) + data)
    return b"FORM" + struct.pack(">I", len(body)) + body


def write(name, data):
    with open(os.path.join(here, name), "wb") as f:
        f.write(data)


s16 = ints(tone(200, 2), 16, 2)
files = {
    # Sound files the renderer reads.
    "pcm16_stereo.wav": wav(fmt(2, 44100, 16), chunk(b"data", s16)),
    "pcm8_mono.wav": wav(fmt(1, 8000, 8), chunk(b"data", ints(tone(300, 1), 8, 1, unsigned=True))),
    "pcm24_mono.wav": wav(fmt(1, 48000, 24), chunk(b"data", ints(tone(200, 1), 24, 3))),
    "float32_stereo.wav": wav(fmt(2, 48000, 32, tag=3), chunk(b"data", struct.pack("<400f", *tone(200, 2)))),
    "float64_mono.wav": wav(fmt(1, 96000, 64, tag=3), chunk(b"data", struct.pack("<200d", *tone(200, 1)))),
    "extensible_24in32.wav": wav(extensible(2, 48000, 32, 24, 1), chunk(b"data", ints(tone(100, 2), 24, 4))),
    "pcm12_in16.wav": wav(fmt(1, 44100, 12), chunk(b"data", ints(tone(200, 1), 12, 2))),
    "info_list_and_cue.wav": wav(fmt(1, 44100, 16), chunk(b"LIST", b"INFOINAM" + struct.pack("<I", 4) + b"riff"),
                                 chunk(b"cue ", struct.pack("<I", 1) + bytes(24)), chunk(b"data", ints(tone(100, 1), 16, 2))),
    "rf64.wav": rf64(len(s16), fmt(2, 44100, 16), chunk(b"data", s16, size=0xFFFFFFFF)),
    "pcm16.aif": aiff(2, 200, 16, ints(tone(200, 2), 16, 2, little=False)),
    "pcm12.aif": aiff(1, 200, 12, ints(tone(200, 1), 12, 2, little=False)),
    "sowt.aifc": aiff(2, 200, 16, ints(tone(200, 2), 16, 2), compression=b"sowt"),
    "fl32.aifc": aiff(2, 200, 32, struct.pack(">400f", *tone(200, 2)), compression=b"fl32"),
    # What a header can claim beyond the file: render what is there, with a warning.
    "rf64_negative_size.wav": rf64(-(1 << 62), fmt(2, 44100, 16), chunk(b"data", s16, size=0xFFFFFFFF)),
    "aiff_frames_2g.aif": aiff(2, 200, 16, ints(tone(200, 2), 16, 2, little=False), claimed_frames=0x80000000),
    "list_adtl_after_data.wav": wav(fmt(1, 44100, 16), chunk(b"data", ints(tone(100, 1), 16, 2)),
                                    b"LIST" + struct.pack("<I", 0xFFFFFFF0) + b"adtl" + bytes(16)),
    "cue_bomb.wav": wav(fmt(1, 44100, 16), chunk(b"data", ints(tone(40, 1), 16, 2)),
                        b"cue " + struct.pack("<II", 4 + 24 * 1000000, 0x7FFFFFFF) + bytes(24)),
    "smpl_bomb.wav": wav(fmt(1, 44100, 16), chunk(b"data", ints(tone(40, 1), 16, 2)),
                         b"smpl" + struct.pack("<I", 36 + 24 * 1000000) + struct.pack("<9I", 0, 0, 0, 60, 0, 0, 0, 0x7FFFFFFF, 0)),
    # Headers the renderer must refuse.
    "fmt_65535_bits.wav": wav(fmt(2, 0xFFFFFFFF, 65535, block_align=4, byte_rate=0x80000000), chunk(b"data", bytes(92))),
    "list_adtl_before_data.wav": wav(fmt(1, 44100, 16), b"LIST" + struct.pack("<I", 0xFFFFFFF0) + b"adtl" + bytes(64)),
    "aiff_23048_bits.aif": aiff(2, 1, 23048, bytes(2 * 23048 // 8)),
    "pcm20_packed.wav": wav(fmt(2, 44100, 20, block_align=5), chunk(b"data", bytes(500))),
    "float16.wav": wav(fmt(1, 44100, 16, tag=3), chunk(b"data", bytes(200))),
    "float24.wav": wav(fmt(1, 44100, 24, tag=3), chunk(b"data", bytes(300))),
    "adpcm.wav": wav(fmt(1, 44100, 4, tag=2, block_align=256), chunk(b"data", bytes(256))),
    "junk_past_end_before_data.wav": wav(fmt(1, 44100, 16), b"JUNK" + struct.pack("<I", 0xFFFFFFF0) + bytes(32)),
    "cut_in_header.wav": wav(fmt(2, 44100, 16), chunk(b"data", s16))[:40],
    "channels_65535.wav": wav(fmt(65535, 44100, 16, block_align=0xFFFE), chunk(b"data", bytes(200))),
    "channels_0.wav": wav(fmt(0, 44100, 16, block_align=0), chunk(b"data", bytes(200))),
    "data_before_fmt.wav": wav(chunk(b"data", s16), fmt(2, 44100, 16)),
    "ulaw.aifc": aiff(1, 100, 8, bytes(100), compression=b"ulaw"),
    "fl32_16_bits.aifc": aiff(1, 100, 16, bytes(200), compression=b"fl32"),
}

for name, data in files.items():
    write(name, data)
