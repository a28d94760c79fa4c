/*
 * Produces character files in memory, some meant to load and some meant to be refused. A tiny
 * character built by hand is encoded as the good baseline, and a cut-down copy of the caller's
 * full character is the second good one. Apart from an empty file and a foreign one, the bad files
 * come from damaging the baseline's bytes or from changing one thing in a copy of the tiny
 * character before encoding it.
 */
#include "seedcorpus.h"

#include "paint.h"

#include "character/characterformat.h"
#include "character/characterparser.h"
#include "character/characterwriter.h"

#include <limits>

namespace chargen {

using namespace agentchar;

namespace {

CharacterData tiny()
{
    CharacterData d;
    d.name = QStringLiteral("Tiny");
    d.description = QStringLiteral("A dot that blinks.");
    d.width = d.height = 32;
    d.parts.append({"dot", {fill(circle(16, 16, 10), radial(14, 13, 12, QColor(0xffe080), QColor(0xe08020)),
                                 QColor(0x804010), 1.5)}});
    d.parts.append({"mouth", {line(path("M 12 19 Q 16 22 20 19"), QColor(0x402010), 1.2)}});
    d.hasMouthTable = true;
    d.mouthParts = {1, -1, -1, -1, -1};
    AnimationData a{"Blink", true, {}, {}};
    for (float s : {1.0f, 0.8f, 1.0f}) {
        FrameData f;
        f.durationMs = 50;
        // Scaling alone would shift the dot, so the offset holds its centre still: at s = 0.8 it
        // is 3.2, and 16 * 0.8 + 3.2 = 16.
        f.placements.append(Placement{0, s, 0, 0, s, 16 * (1 - s), 16 * (1 - s), 1});
        f.placements.append(Placement{format::kMouthSlot, 1, 0, 0, 1, 0, 0, 0.5f});
        a.frames.append(f);
    }
    d.animations.append(a);
    for (int s = 0; s < kStateCount; ++s)
        d.states.append({State(s), {"blink"}});
    return d;
}

CharacterData shortened(const QByteArray& full)
{
    CharacterData d = CharacterParser(full).parse();
    // Keeps the middle frame, index 2 of 5; every animation needs at least one frame.
    for (AnimationData& a : d.animations)
        a.frames = {a.frames[a.frames.size() / 2]};
    return d;
}

} // namespace

QList<SeedFile> seedCorpus(const QByteArray& full)
{
    QList<SeedFile> seeds;
    const CharacterData small = tiny();
    const QByteArray good = CharacterWriter::encode(small);
    seeds.append({"valid-tiny.acs", good});
    seeds.append({"valid-one-frame-each.acs", CharacterWriter::encode(shortened(full))});

    seeds.append({"invalid-empty.acs", QByteArray()});
    seeds.append({"invalid-text.acs", QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n")});
    seeds.append({"invalid-truncated.acs", good.left(good.size() * 2 / 3)});
    QByteArray version = good;
    // QByteArray detaches on this write, so `good` stays intact.
    version[8] = 2;
    seeds.append({"invalid-version.acs", version});

    CharacterData dangling = small;
    // The tiny character has only parts 0 and 1, so 7 refers to nothing.
    dangling.animations[0].frames[1].placements[0].part = 7;
    seeds.append({"invalid-dangling-part.acs", CharacterWriter::encode(dangling)});

    CharacterData state = small;
    // The only animation is "Blink", so this name cannot be resolved.
    state.states[int(State::Idling)].animations = {"Sleep"};
    seeds.append({"invalid-dangling-state.acs", CharacterWriter::encode(state)});

    CharacterData nan = small;
    nan.animations[0].frames[0].placements[0].m22 = std::numeric_limits<float>::quiet_NaN();
    seeds.append({"invalid-nan.acs", CharacterWriter::encode(nan)});

    CharacterData noMouth = small;
    // The placements still refer to the mouth slot.
    noMouth.hasMouthTable = false;
    seeds.append({"invalid-mouth-slot-without-table.acs", CharacterWriter::encode(noMouth)});
    return seeds;
}

} // namespace chargen
