/*
 * Renders chosen frames of a character into one labelled grid image. Each requested animation gets
 * a row of frames sampled evenly from first to last, and a final row shows mouth shapes on the
 * first frame of the Speaking state's animation. One lambda draws both kinds of cell, so they
 * share the same layout.
 */
#include "contactsheet.h"

#include <QLinearGradient>
#include <QPainter>

namespace chargen {

using namespace agentchar;

QImage contactSheet(const Character& character, const QStringList& animations, int columns, qreal scale)
{
    const QSize cell = character.frameSize() * scale;
    const int label = 18;
    const int rows = int(animations.size()) + 1; // the last row shows the mouth shapes
    QImage sheet(columns * cell.width(), rows * (cell.height() + label), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&sheet);
    QLinearGradient sky(0, 0, 0, sheet.height());
    sky.setColorAt(0, QColor(0xfff7e0));
    sky.setColorAt(1, QColor(0xe4f3ff));
    p.fillRect(sheet.rect(), sky);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);

    auto drawCell = [&](int row, int col, const QImage& frame, const QString& text) {
        const QPoint at(col * cell.width(), row * (cell.height() + label));
        p.setPen(QColor(0xd8d0c0));
        // drawRect's outline reaches one pixel past the given size, hence the -1 to stay inside
        // the cell.
        p.drawRect(QRect(at, QSize(cell.width() - 1, cell.height() + label - 1)));
        p.setPen(Qt::black);
        p.drawText(QRect(at + QPoint(4, 0), QSize(cell.width() - 8, label)), Qt::AlignVCenter, text);
        p.drawImage(QRect(at + QPoint(0, label), cell), frame);
    };

    for (int row = 0; row < animations.size(); ++row) {
        const AnimationInfo* a = character.animation(animations[row]);
        // An unknown name leaves its row blank, since the row number still advances.
        if (!a)
            continue;
        const int n = int(a->frames.size());
        int time = 0;
        QList<int> starts;
        for (const AnimationFrame& f : a->frames) {
            starts.append(time);
            time += f.durationMs;
        }
        for (int col = 0; col < columns; ++col) {
            // With 10 frames and 4 columns this picks 0, 3, 6 and 9; with fewer frames than
            // columns some repeat. One column is handled apart because columns - 1 would divide by
            // zero.
            const int frame = columns == 1 ? 0 : int(std::lround(double(col) * (n - 1) / (columns - 1)));
            const QString text = col == 0 ? QStringLiteral("%1 %2ms").arg(a->name).arg(a->totalDurationMs())
                                          : QStringLiteral("%1 ms").arg(starts[frame]);
            drawCell(row, col, character.renderFrame(a->name, frame, MouthShape::Closed, scale), text);
        }
    }
    const QString speak = character.stateAnimation(State::Speaking);
    for (int m = 0; m < kMouthShapeCount && m < columns; ++m)
        drawCell(int(animations.size()), m, character.renderFrame(speak, 0, MouthShape(m), scale),
                 mouthShapeName(MouthShape(m)));
    // The return may move sheet before p is destroyed, so painting ends first.
    p.end();
    return sheet;
}

} // namespace chargen
