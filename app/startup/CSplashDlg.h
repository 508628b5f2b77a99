#pragma once

#include "platform/CMemoryBitmap.h"

#include <QDialog>
#include <optional>

class QLabel;
class QTimer;

// The start-up window: a 400 × 200 picture in the middle of the screen, above other
// windows, with a line telling what start-up is doing. The application keeps it while it
// starts and closes it when the main dialog stands.
class CSplashDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 215;
    static constexpr int kStatusId = 1198;
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 200;

    CSplashDlg();

    // Shows the window and loads its picture (by default "splash.bmp" of the installation);
    // without the picture the window stays blank and works all the same.
    void Create(const QString &picturePath = QString());
    bool Exists() const { return exists_; }
    bool HasPicture() const { return picture_.IsLoaded(); }

    // Traces "[text]" and shows the text, or hides the status line when there is none.
    // False when the window no longer exists.
    bool SetStatusText(const std::optional<QString> &text);
    // Closes the window after that many milliseconds (0: at once); false when it is gone.
    bool MyExit(int milliseconds);
    bool PumpMessages();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void PlaceStatusLine();
    void OnTimer();
    void DestroyWindow();

    QLabel *status_;
    QTimer *timer_;
    CMemoryBitmap picture_;
    bool exists_ = false;
};
