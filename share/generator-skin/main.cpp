// Draws the pictures of the standard skin into the folder given on the command line:
//   default-back.bmp  the background, the size of the study dialog's client area: a
//                     quiet vertical gradient with two soft rings in the lower right;
//   default-mark.bmp  the 28 x 28 mark at the left of the header: a rounded orange tile
//                     with a white "Z".
// Only shapes are drawn (no text), so no font and no display are needed.

#include "platform/SafeFileWriter.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>
#include <cstdio>
#include <cstdlib>

namespace {

void Fail(const QString &message)
{
    std::fprintf(stderr, "zel_generate_skin: %s\n", qPrintable(message));
    std::exit(1);
}

QImage DrawBackground()
{
    QImage image(700, 640, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, image.height());
    sky.setColorAt(0, QColor(0xf6, 0xf9, 0xfc));
    sky.setColorAt(1, QColor(0xe3, 0xea, 0xf3));
    painter.fillRect(image.rect(), sky);

    // Two faint rings low on the right, far from the texts.
    painter.setBrush(Qt::NoBrush);
    const QPointF centre(image.width() - 40, image.height() - 60);
    for (const auto &[radius, alpha] : {std::pair{210.0, 26}, std::pair{150.0, 20}}) {
        painter.setPen(QPen(QColor(0x3b, 0x6e, 0xa5, alpha), 18));
        painter.drawEllipse(centre, radius, radius);
    }
    return image;
}

QImage DrawMark()
{
    QImage image(28, 28, QImage::Format_RGB32);
    image.fill(QColor(0x3b, 0x6e, 0xa5)); // the header's colour shows at the rounded corners
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient tile(0, 0, 0, 28);
    tile.setColorAt(0, QColor(0xf2, 0xa1, 0x4a));
    tile.setColorAt(1, QColor(0xd9, 0x77, 0x1c));
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(1, 1, 26, 26), 6, 6);
    painter.fillPath(rounded, tile);

    QPen stroke(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(stroke);
    const QPointF z[] = {{8.5, 8.5}, {19.5, 8.5}, {8.5, 19.5}, {19.5, 19.5}};
    painter.drawPolyline(z, 4);
    return image;
}

void Save(const QImage &image, const QString &path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP") || !SafeFileWriter::WriteFile(path, bytes))
        Fail(QStringLiteral("cannot write ") + path);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
        Fail(QStringLiteral("usage: zel_generate_skin <skin folder>"));
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    Save(DrawBackground(), folder.filePath(QStringLiteral("default-back.bmp")));
    Save(DrawMark(), folder.filePath(QStringLiteral("default-mark.bmp")));
    return 0;
}
