#!/usr/bin/python3
"""Reads every generated movie with yaswfp (an SWF parser from Debian, not ours) and checks it
against its source in res/movies: version, compression, frame count and the tags written."""
import collections
import json
import os
import sys

import yaswfp.swfparser as swfparser

# Sound tags have no parser in yaswfp; it keeps them by name with their raw bytes.
RAW_OK = {"SoundStreamHead", "SoundStreamBlock", "DefineSound", "StartSound"}


def song_frames(src):
    beats = src["introBeats"] + src.get("outroBeats", 0)
    for line in src["lines"]:
        for token in line["notes"].split():
            for note in token.split("@")[1].split("+"):
                beats += float(note.split("/")[1])
    return round(beats * src["framesPerBeat"])


def check(movie_dir, source_dir, movie_id, errors):
    def fail(msg):
        errors.append("%s: %s" % (movie_id, msg))

    with open(os.path.join(source_dir, movie_id + ".json"), encoding="utf-8") as f:
        src = json.load(f)
    path = os.path.join(movie_dir, movie_id + ".swf")
    size = os.path.getsize(path)
    swf = swfparser.parsefile(path)
    head = swf.header

    want_sig = "CWS" if src["compressed"] else "FWS"
    if head.Signature != want_sig:
        fail("signature %s, want %s" % (head.Signature, want_sig))
    if head.Version != src["version"]:
        fail("version %d, want %d" % (head.Version, src["version"]))
    if not src["compressed"] and head.FileLength != size:
        fail("length field %d but the file has %d bytes" % (head.FileLength, size))
    if head.FrameRate != round(src["fps"] * 256):
        fail("frame rate %d/256, want %s" % (head.FrameRate, src["fps"]))
    if tuple(head.FrameSize) != (0, 480 * 20, 0, 396 * 20):   # x min, x max, y min, y max in twips
        fail("stage %s" % head.FrameSize)

    if src["kind"] == "song":
        frames = song_frames(src)
    else:
        frames = src["titleFrames"] + len(src["words"]) * src["framesPerWord"] + src["endFrames"]
    if head.FrameCount != frames:
        fail("header says %d frames, source plans %d" % (head.FrameCount, frames))

    tags = collections.Counter(t.name for t in swf.tags)
    if tags["ShowFrame"] != frames:
        fail("%d ShowFrame tags for %d frames" % (tags["ShowFrame"], frames))
    broken = [t.name for t in swf.tags if type(t).__name__ in ("FailingObject", "UnknownObject")
              and t.name not in RAW_OK]
    if broken:
        fail("tags the parser could not read: %s" % collections.Counter(broken))
    if swf.tags[0].name != "SetBackgroundColor":
        fail("first tag is %s" % swf.tags[0].name)
    if tags["DefineShape3"] < 5 or tags["PlaceObject2"] < frames:
        fail("too few shapes or placements: %s" % dict(tags))
    for t in swf.tags:
        if t.name == "DefineShape3" and not t.Shapes.ShapeRecords:
            fail("shape %d has no records" % t.ShapeId)

    if src["kind"] == "song":
        # The tune streams with the timeline: one head, then one block in every frame.
        if tags["SoundStreamHead"] != 1 or tags["SoundStreamBlock"] != frames:
            fail("sound stream: %d heads, %d blocks for %d frames"
                 % (tags["SoundStreamHead"], tags["SoundStreamBlock"], frames))
        in_frame = 0
        for t in swf.tags:
            if t.name == "SoundStreamBlock":
                in_frame += 1
                if t.raw_payload[0] >> 6 != 2:
                    fail("stream block is not 4-bit ADPCM")
                    break
            elif t.name == "ShowFrame":
                if in_frame != 1:
                    fail("a frame with %d stream blocks" % in_frame)
                    break
                in_frame = 0
        head_tag = next(t for t in swf.tags if t.name == "SoundStreamHead")
        if head_tag.raw_payload[1] >> 4 != 1:
            fail("stream is not ADPCM")
        if tags["DefineSound"] or tags["StartSound"]:
            fail("a song has event sounds")
    else:
        # The title, every word and the cheer are sounds of their own; words are said twice.
        words = len(src["words"])
        if tags["DefineSound"] != words + 2 or tags["StartSound"] != 2 * words + 2:
            fail("%d sounds started %d times for %d words" % (tags["DefineSound"], tags["StartSound"], words))
        if tags["SoundStreamHead"] or tags["SoundStreamBlock"]:
            fail("an animation has a sound stream")
        defined = {int.from_bytes(t.raw_payload[:2], "little") for t in swf.tags if t.name == "DefineSound"}
        started = {int.from_bytes(t.raw_payload[:2], "little") for t in swf.tags if t.name == "StartSound"}
        if started != defined:
            fail("started sounds %s are not the defined ones %s" % (sorted(started), sorted(defined)))

    # Every placement names a character defined before it.
    defined_chars = set()
    for t in swf.tags:
        if t.name == "DefineShape3":
            defined_chars.add(t.ShapeId)
        elif t.name == "DefineSprite":
            defined_chars.add(t.CharacterID)
        elif t.name == "PlaceObject2" and t.PlaceFlagHasCharacter and t.CharacterId not in defined_chars:
            fail("depth %d places undefined character %d" % (t.Depth, t.CharacterId))
            break

    if size > 500 * 1024:
        fail("%d bytes is too big" % size)
    print("%s.swf: %s v%d, %d frames (%.1f s), %d bytes" % (movie_id, head.Signature, head.Version,
                                                          frames, frames / src["fps"], size))


def main():
    movie_dir, source_dir = sys.argv[1], sys.argv[2]
    errors = []
    for movie_id in ["168", "217", "218", "219", "220", "221"]:
        try:
            check(movie_dir, source_dir, movie_id, errors)
        except Exception as e:  # a parse failure is a finding, not a crash of the check
            errors.append("%s: %s: %s" % (movie_id, type(e).__name__, e))
    for e in errors:
        print("FAIL " + e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
