#include "platform/CMemoryBitmap.h"

#include <QImageReader>

namespace {

// The pictures are Windows bitmaps. Told so, the reader takes its own bitmap reader at
// once; left to find out, it first loads every image format module installed to ask each
// whether it knows the file, a good share of the splash window's showing.
QImage ReadAsBitmap(const QString &path)
{
    QImageReader reader(path, QByteArrayLiteral("bmp"));
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

bool CMemoryBitmap::LoadFromFile(const QString &path)
{
    Free();
    QImage loaded = ReadAsBitmap(path);
    // A picture of another format under a bitmap's name is read all the same.
    if (loaded.isNull() && !loaded.load(path))
        return false;
    image_ = loaded;
    width_ = image_.width();
    height_ = image_.height();
    return true;
}

void CMemoryBitmap::Free()
{
    image_ = QImage();
    width_ = 0;
    height_ = 0;
}
