#pragma once

#include <QImage>
#include <QString>

// A picture loaded from a bitmap file and kept in memory to be drawn from (the splash
// window, the study dialog's pictures, the results dialog).
class CMemoryBitmap
{
public:
    // Frees the previous picture, then loads the file; false when it cannot be read.
    bool LoadFromFile(const QString &path);
    void Free();

    bool IsLoaded() const { return !image_.isNull(); }
    const QImage &Image() const { return image_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    QImage image_;
    int width_ = 0;
    int height_ = 0;
};
