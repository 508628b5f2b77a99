// Stands for the outside library of the older import formats ("ZelLib.dll") in tests. Its
// ImportDb2 takes a ".zve" file and a database file that both exist, and answers with an
// element id made from the target folder (folder + 1000); anything else fails.
#include <QFileInfo>
#include <QString>

extern "C" Q_DECL_EXPORT unsigned char ImportDb2(const char16_t *file, const char16_t *database, int fid, int *created)
{
    const QString path = QString::fromUtf16(file);
    if (!path.endsWith(QLatin1String(".zve")) || !QFileInfo(path).isFile()
        || !QFileInfo(QString::fromUtf16(database)).isFile() || *created != fid)
        return 0;
    *created = fid + 1000;
    return 1;
}
