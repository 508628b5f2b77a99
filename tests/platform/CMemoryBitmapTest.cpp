#include "platform/CMemoryBitmap.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The pictures are read as Windows bitmaps first, but a picture saved in another format
// under a bitmap's name shows all the same; a file that is no picture loads nothing.
TEST(CMemoryBitmap, ReadsABitmapOrAnotherPictureUnderABitmapsNameAndRefusesTheRest)
{
    QTemporaryDir dir;
    QImage drawn(40, 20, QImage::Format_RGB32);
    drawn.fill(QColor(10, 120, 200));
    for (const char *format : {"BMP", "PNG"}) {
        SCOPED_TRACE(format);
        const QString path = dir.filePath(QStringLiteral("%1.bmp").arg(QLatin1String(format)));
        ASSERT_TRUE(drawn.save(path, format));
        CMemoryBitmap picture;
        ASSERT_TRUE(picture.LoadFromFile(path));
        EXPECT_EQ(QSize(picture.Width(), picture.Height()), QSize(40, 20));
        EXPECT_EQ(picture.Image().pixelColor(5, 5), QColor(10, 120, 200));
    }

    QFile text(dir.filePath(QStringLiteral("text.bmp")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    CMemoryBitmap picture;
    ASSERT_TRUE(picture.LoadFromFile(dir.filePath(QStringLiteral("BMP.bmp"))));
    for (const QString &name : {QStringLiteral("text.bmp"), QStringLiteral("missing.bmp")}) {
        EXPECT_FALSE(picture.LoadFromFile(dir.filePath(name))) << name.toStdString();
        EXPECT_FALSE(picture.IsLoaded()) << "the previous picture is freed";
        EXPECT_EQ(picture.Width(), 0);
    }
}

} // namespace
