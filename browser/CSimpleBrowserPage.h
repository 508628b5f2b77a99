#pragma once

#include <QWebEnginePage>

class ManualFileGuard;

// The page of the small browser window. Web pages go wherever they lead; of the disk it
// shows the installed manual alone, which the window shows where the desktop has no
// browser: a link or a frame to any other local file goes nowhere, and its style sheets
// and images come from the manual's folder only.
class CSimpleBrowserPage : public QWebEnginePage
{
    Q_OBJECT

public:
    CSimpleBrowserPage(const QString &manualFolder, QObject *parent = nullptr);

signals:
    // A link or a frame led to a local file outside the manual, and the page stayed.
    void LocalFileRefused(const QUrl &url);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    // A child, so that it outlives the engine's page, which asks it until it has gone.
    ManualFileGuard *guard_;
};
