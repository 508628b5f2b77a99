#pragma once

#include "tools/BrowserWindowRect.h"
#include "tools/HelpManual.h"

#include <QDialog>
#include <QString>
#include <QUrl>

class QLineEdit;
class QPushButton;
class QWebEngineView;

// The small modeless browser window that shows a web dictionary's page: an address field,
// a go button, a close button and the page below them. Closing only hides it; its creator
// keeps it to reuse or to read where it stood. It lives in a program of its own
// (ZelBrowser), so that the study program carries no web engine. Where the desktop has no
// browser, the programs show their manual in it: of the disk it shows that folder alone.
class CSimpleBrowserDlg : public QDialog
{
    Q_OBJECT

public:
    enum { IDD = 287 };
    enum ControlId {
        IDC_EDIT_ADDRESS = 1289,
        IDC_BUTTON_GO = 1012,
        IDCLOSE_BUTTON = 1,
        IDC_EXPLORER = 1224,
    };

    using WindowRect = BrowserWindowRect;

    // manualFolder: the installed manual, the only folder of the disk the window shows.
    explicit CSimpleBrowserDlg(QWidget *parent = nullptr, const QString &manualFolder = HelpManualFolder());

    // Where the window opens; set before it is first shown.
    void SetInitialRect(const WindowRect &rect) { initialRect_ = rect; }
    // Where the window stands after its last move or size change; -1 in all four until then.
    const WindowRect &CurrentRect() const { return currentRect_; }

    QString Address() const;
    void SetAddress(const QString &address);

    // Goes to the address in the address field. Only web pages and the manual's pages are
    // shown: any other address is refused with a message.
    void OnGo();

    QWebEngineView *Browser() const { return browser_; }

signals:
    // After every move and size change.
    void CurrentRectChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void RefuseAddress(const QString &address);
    void ShowPageMenu(const QPoint &place);
    void PlaceAtInitialRect();
    void LayOutControls();
    void StoreCurrentRect();

    QLineEdit *addressEdit_ = nullptr;
    QPushButton *goButton_ = nullptr;
    QPushButton *closeButton_ = nullptr;
    QWebEngineView *browser_ = nullptr;
    QString manualFolder_;
    WindowRect initialRect_;
    WindowRect currentRect_;
    bool placed_ = false;
    bool navigated_ = false;
};
