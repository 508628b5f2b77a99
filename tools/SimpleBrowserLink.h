#pragma once

#include "tools/BrowserWindowRect.h"

#include <QObject>
#include <QProcess>
#include <QStringList>

// The web dictionary's browser window, shown by a small program of its own (ZelBrowser)
// started when a page is first asked for, so that the study program loads no web engine
// and no OpenGL driver until then. The program gets its place and the address on its
// command line, further addresses one per line on its standard input, and reports its
// window's rectangle after every move and size change on its standard output. Closing the
// window ends the program; the link keeps where it stood.
class SimpleBrowserLink : public QObject
{
    Q_OBJECT

public:
    explicit SimpleBrowserLink(const QString &program, QObject *parent = nullptr);
    ~SimpleBrowserLink() override;

    // The window is there (the program runs).
    bool IsOpen() const;
    // A window was opened before, so its last rectangle is known.
    bool HasRect() const { return started_; }

    // Shows the address in the open window.
    void Go(const QString &address);
    // Starts a new window at place (left and top negative: where the system puts it) on
    // the address; false when the program cannot be started.
    bool Open(const BrowserWindowRect &place, const QString &address);
    // Ends the window and waits until it has gone.
    void Close();

    // Where the window stands (or stood when it closed), as CSimpleBrowserDlg::CurrentRect.
    const BrowserWindowRect &CurrentRect() const { return rect_; }

    // The protocol, for the program's side too.
    static QStringList Arguments(const BrowserWindowRect &place, const QString &address);
    static bool ReadArguments(const QStringList &arguments, BrowserWindowRect &place, QString &address);
    static QByteArray RectLine(const BrowserWindowRect &rect);
    static bool ReadRectLine(const QByteArray &line, BrowserWindowRect &rect);

signals:
    // The program ended (its window was closed, or it failed).
    void Closed();

private:
    void ReadReports();

    QString program_;
    QProcess process_;
    bool started_ = false;
    BrowserWindowRect rect_;
};
