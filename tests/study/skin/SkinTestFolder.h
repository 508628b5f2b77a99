#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

// A temporary folder holding skins and the files they use.
class SkinTestFolder
{
public:
    QString Path() const { return dir_.path(); }
    QString FilePath(const QString &name) const { return dir_.filePath(name); }

    // Writes the file (folders made as needed) and gives its path.
    QString Write(const QString &name, const QByteArray &bytes) const
    {
        const QString path = dir_.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }
    QString WriteText(const QString &name, const QString &text) const { return Write(name, text.toUtf8()); }

    // A bitmap of the size, in one colour.
    QString WriteImage(const QString &name, QSize size, QRgb color = 0xff336699) const
    {
        const QString path = dir_.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        image.save(path, "BMP");
        return path;
    }

private:
    QTemporaryDir dir_;
};
