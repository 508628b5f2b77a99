#pragma once

#include <QTextBrowser>

// The page view hosted by dialogs: shows the HTML pages the program writes for itself
// (the note of a set's description, the set's properties). Those pages are local files
// whose outside text the writer has escaped; they run no script. A link in a page to a
// web address opens in the user's browser.
class CExplorer1 : public QTextBrowser
{
    Q_OBJECT

public:
    explicit CExplorer1(QWidget *parent = nullptr);

    // Shows a local page given by its absolute path or as a file URL; false (the page
    // shown stays) for anything else or a file that cannot be read.
    bool Navigate(const QString &address);

    // The page shown last, empty before any.
    const QString &LocationPath() const { return location_; }

private:
    void OnAnchorClicked(const QUrl &url);

    QString location_;
};
