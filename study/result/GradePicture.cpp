/*
 * Draws the five grade medals into one transparent image, one 70-pixel row per grade, with grade 0
 * at the top. Make walks kLooks in index order, so the entry at index n is the look of grade n,
 * and passes each entry to DrawGrade with its row's top. DrawGrade paints the filled medal, an
 * inner white ring and the letter, then the stars it builds with Star.
 */
#include "study/result/GradePicture.h"

#include "platform/FontSubstitution.h"

#include <QFont>
#include <QPainter>
#include <QPolygonF>
#include <QtMath>

namespace {

struct GradeLook
{
    QChar letter;
    QColor face;
    int stars;
};

const GradeLook kLooks[GradePicture::kGrades] = {
    {QLatin1Char('S'), QColor(222, 170, 30), 3}, {QLatin1Char('A'), QColor(214, 64, 52), 2},
    {QLatin1Char('B'), QColor(236, 130, 36), 1}, {QLatin1Char('C'), QColor(52, 150, 78), 0},
    {QLatin1Char('D'), QColor(62, 112, 196), 0},
};

QPolygonF Star(QPointF centre, double outer)
{
    QPolygonF star;
    // The ten points alternate between the outer radius and 0.45 of it, starting straight up at
    // -π/2 and stepping 36 degrees, which gives a five-pointed star.
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? outer : outer * 0.45;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        star << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    return star;
}

void DrawGrade(QPainter &painter, const GradeLook &look, int top)
{
    const QRectF medal(7, top + 5, 56, 56);
    painter.setPen(QPen(look.face.darker(140), 3));
    painter.setBrush(look.face);
    painter.drawEllipse(medal);
    painter.setPen(QPen(QColor(255, 255, 255, 170), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(medal.adjusted(5, 5, -5, -5));

    QFont font(FontSubstitution::Resolve(QStringLiteral("Lucida Sans Unicode")));
    font.setPixelSize(32);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(medal, Qt::AlignCenter, QString(look.letter));

    painter.setPen(QPen(QColor(150, 110, 0), 1));
    painter.setBrush(QColor(255, 215, 0));
    // Centres the stars, 16 pixels apart, on the medal's centre x of 35: three stars sit at 19, 35
    // and 51, and with no stars the loop draws nothing.
    const double first = 35 - (look.stars - 1) * 8.0;
    for (int i = 0; i < look.stars; ++i)
        painter.drawPolygon(Star(QPointF(first + i * 16, top + 63), 6));
}

} // namespace

QImage GradePicture::Make()
{
    QImage picture(kWidth, kRowHeight * kGrades, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int grade = 0; grade < kGrades; ++grade)
        DrawGrade(painter, kLooks[grade], grade * kRowHeight);
    return picture;
}
