/*
 * Registers this object as the desktop URL handler for each scheme given, unregistering them on
 * destruction, and appends each URL passed to Open in arrival order.
 */
#include "tests/support/UrlRecorder.h"

#include <QDesktopServices>

UrlRecorder::UrlRecorder(QStringList schemes)
    : schemes_(std::move(schemes))
{
    for (const QString &scheme : schemes_)
        QDesktopServices::setUrlHandler(scheme, this, "Open");
}

UrlRecorder::~UrlRecorder()
{
    for (const QString &scheme : schemes_)
        QDesktopServices::unsetUrlHandler(scheme);
}

void UrlRecorder::Open(const QUrl &url)
{
    opened.append(url);
}
