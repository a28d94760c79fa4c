// Renders the icon sources (SVG) into the icon resources the program ships: one .ico per icon
// holding a PNG image for each size, the default size first.
//   render_icons <out.ico> <source.svg> <size> [<size> ...]
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>

#include <cstdio>

namespace {

// Renders one SVG at each requested size, encodes each picture as PNG in memory and packs them
// into a single .ico. main() collects sizes and images in two parallel lists, because the
// directory entries come before the picture data and need each PNG's length and offset. The output
// file is opened only after all sizes are rendered, so a bad argument leaves an existing file as
// it was.
QByteArray renderPng(QSvgRenderer& renderer, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Painting uses premultiplied alpha, but PNG stores straight alpha.
    image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
    return png;
}

void appendLE16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void appendLE32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: render_icons <out.ico> <source.svg> <size>...\n");
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[2]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "render_icons: cannot read %s\n", argv[2]);
        return 1;
    }
    QList<int> sizes;
    QList<QByteArray> images;
    for (int i = 3; i < argc; ++i) {
        // toInt() gives 0 for text that isn't a number, so the range check catches that too.
        const int size = QByteArray(argv[i]).toInt();
        if (size < 1 || size > 256) {
            std::fprintf(stderr, "render_icons: bad size %s\n", argv[i]);
            return 2;
        }
        sizes.append(size);
        images.append(renderPng(renderer, size));
    }

    // ICONDIR, then one ICONDIRENTRY per image, then the PNG data.
    QByteArray ico;
    appendLE16(ico, 0);
    appendLE16(ico, 1);
    appendLE16(ico, quint16(sizes.size()));
    // The first PNG starts after the 6-byte header and the 16-byte entries: with three images, at
    // 6 + 48 = 54.
    quint32 offset = 6 + 16 * quint32(sizes.size());
    for (int i = 0; i < sizes.size(); ++i) {
        // Width and height have one byte each, so 256 does not fit and is written as 0.
        ico.append(char(sizes[i] == 256 ? 0 : sizes[i]));
        ico.append(char(sizes[i] == 256 ? 0 : sizes[i]));
        ico.append(char(0));  // no palette
        ico.append(char(0));
        appendLE16(ico, 1);   // planes
        appendLE16(ico, 32);  // bits per pixel
        appendLE32(ico, quint32(images[i].size()));
        appendLE32(ico, offset);
        offset += quint32(images[i].size());
    }
    for (const QByteArray& image : images)
        ico.append(image);

    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(ico) != ico.size()) {
        std::fprintf(stderr, "render_icons: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
