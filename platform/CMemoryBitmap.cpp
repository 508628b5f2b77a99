#include "platform/CMemoryBitmap.h"

bool CMemoryBitmap::LoadFromFile(const QString &path)
{
    Free();
    QImage loaded;
    if (!loaded.load(path))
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
