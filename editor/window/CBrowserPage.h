#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;
class QWebEngineView;

// The browser tab of the workspace bar: an address box, "&GO" and a web view. The web
// dictionaries open their pages here.
class CBrowserPage : public QWidget
{
    Q_OBJECT

public:
    explicit CBrowserPage(QWidget *parent = nullptr);

    // Puts the address into the box and opens it.
    void Navigate(const QString &address);
    QString Address() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void OnGo();
    // The web engine starts with the first page or the first look at the tab, not with
    // the program.
    QWebEngineView *Browser();
    void Layout();

    QLineEdit *address_;
    QPushButton *go_;
    QWebEngineView *browser_ = nullptr;
};
