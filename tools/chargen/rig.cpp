/*
 * Builds a character from parts, a bone tree and a draw list, then evaluates poses against them.
 * Setup calls that name a part or bone look it up at once, so it must already be defined, and an
 * unknown name throws. `frame` works out a transform and an opacity for each bone, then walks the
 * draw list in order to emit placements. `data` hands over the parts and the mouth table with the
 * same indices those placements use.
 */
#include "rig.h"

#include "character/characterformat.h"

#include <stdexcept>

namespace chargen {

using namespace agentchar;

void Rig::part(const QString& id, const QList<Shape>& shapes)
{
    for (const Part& p : m_parts)
        if (p.id == id)
            throw std::runtime_error("part defined twice: " + id.toStdString());
    m_parts.append({id, shapes});
}

void Rig::bone(const QString& name, const QString& parent, QPointF pivot)
{
    for (const Bone& b : m_bones)
        if (b.name == name)
            throw std::runtime_error("bone defined twice: " + name.toStdString());
    // The parent is looked up before this bone is appended, so a parent's index is always lower
    // than its child's; `frame` relies on that to finish in one pass.
    m_bones.append({name, parent.isEmpty() ? -1 : boneIndex(parent), pivot});
}

QPointF Rig::pivot(const QString& bone) const
{
    return m_bones[boneIndex(bone)].pivot;
}

int Rig::boneIndex(const QString& name) const
{
    for (int i = 0; i < m_bones.size(); ++i)
        if (m_bones[i].name == name)
            return i;
    throw std::runtime_error("no such bone: " + name.toStdString());
}

int Rig::partIndex(const QString& id) const
{
    for (int i = 0; i < m_parts.size(); ++i)
        if (m_parts[i].id == id)
            return i;
    throw std::runtime_error("no such part: " + id.toStdString());
}

void Rig::draw(const QString& part, const QString& bone, const QString& when)
{
    DrawEntry e{part.isEmpty() ? -1 : partIndex(part), boneIndex(bone), {}, {}};
    if (!when.isEmpty()) {
        // For "eyes=open|half" the switch is "eyes" and the values are "open" and "half"; a
        // missing or second '=' throws.
        const QStringList kv = when.split('=');
        if (kv.size() != 2)
            throw std::runtime_error("bad condition: " + when.toStdString());
        e.switchName = kv[0];
        e.values = kv[1].split('|');
    }
    m_draw.append(e);
}

void Rig::drawMouthSlot(const QString& bone, const QString& when)
{
    draw(QString(), bone, when);
}

void Rig::mouth(MouthShape shape, const QString& part)
{
    m_mouth[int(shape)] = partIndex(part);
}

void Rig::hiddenAtRest(const QString& bone)
{
    // Called only for its check: a misspelt name throws here instead of being silently ignored
    // later.
    boneIndex(bone);
    m_hiddenAtRest.insert(bone);
}

void Rig::defaultSwitch(const QString& name, const QString& value)
{
    m_defaults[name] = value;
}

FrameData Rig::frame(const Pose& pose, int durationMs) const
{
    for (auto it = pose.bones.begin(); it != pose.bones.end(); ++it)
        boneIndex(it.key()); // a pose that names a bone the rig lacks is a mistake in the source

    QList<QTransform> world(m_bones.size());
    QList<double> alpha(m_bones.size());
    for (int i = 0; i < m_bones.size(); ++i) {
        const Bone& b = m_bones[i];
        BonePose p = pose.bones.value(b.name);
        // Merely naming the bone, even with a default BonePose, makes it visible; Pose's
        // operator[] adds such an entry on access.
        if (!pose.bones.contains(b.name) && m_hiddenAtRest.contains(b.name))
            p.alpha = 0;
        // Rotate and scale about the pivot, then move; then the parent's transform.
        QTransform local;
        local.translate(b.pivot.x() + p.tx, b.pivot.y() + p.ty);
        local.rotate(p.rot);
        local.scale(p.sx, p.sy);
        // QTransform applies the latest call to a point first, so this brings the pivot to the
        // origin before scaling and rotating.
        local.translate(-b.pivot.x(), -b.pivot.y());
        world[i] = b.parent < 0 ? local : local * world[b.parent];
        // Opacity multiplies down the tree: 0.5 under 0.5 gives 0.25, and a hidden parent hides
        // its children even if the pose names them.
        alpha[i] = qBound(0.0, p.alpha, 1.0) * (b.parent < 0 ? 1.0 : alpha[b.parent]);
    }

    FrameData f;
    f.durationMs = quint16(durationMs);
    for (const DrawEntry& e : m_draw) {
        if (!e.switchName.isEmpty()) {
            const QString value = pose.switches.value(e.switchName, m_defaults.value(e.switchName));
            if (!e.values.contains(value))
                continue;
        }
        const double a = alpha[e.bone];
        if (a < 1.0 / 255)
            continue;
        const QTransform t = world[e.bone] * m_frameTransform;
        // A scale of 0 on either axis leaves no area to draw, so the entry is dropped.
        if (std::abs(t.determinant()) < 1e-6)
            continue;
        Placement pl;
        pl.part = e.part < 0 ? format::kMouthSlot : quint16(e.part);
        pl.m11 = float(t.m11());
        pl.m12 = float(t.m12());
        pl.m21 = float(t.m21());
        pl.m22 = float(t.m22());
        pl.dx = float(t.dx());
        pl.dy = float(t.dy());
        // Quantised so that parts fading together keep exactly the same opacity.
        pl.opacity = a > 254.5 / 255 ? 1.0f : float(std::round(a * 255) / 255);
        f.placements.append(pl);
    }
    return f;
}

CharacterData Rig::data() const
{
    CharacterData d;
    d.width = quint16(m_frame.width());
    d.height = quint16(m_frame.height());
    d.parts = m_parts;
    d.hasMouthTable = m_mouth[int(MouthShape::Closed)] >= 0;
    d.mouthParts = m_mouth;
    return d;
}

} // namespace chargen
