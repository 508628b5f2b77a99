#pragma once

#include <QString>
#include <QWebEngineUrlRequestInterceptor>

// Stops every request of a page for a local file outside the installed manual: a style
// sheet, an image, a frame or a page that a manual page names by a path leading out of
// its folder ("..", an absolute path, a symbolic link). Requests for web pages pass.
class ManualFileGuard : public QWebEngineUrlRequestInterceptor
{
public:
    explicit ManualFileGuard(const QString &manualFolder, QObject *parent = nullptr);

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

    // Whether the page may load url.
    bool Allows(const QUrl &url) const;

private:
    QString manualFolder_;
};
