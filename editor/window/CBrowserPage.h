#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// The browser tab of the workspace bar: an address box, "&GO" and a web view. The web
// dictionaries open their pages here. The web view, and the web engine behind it, are
// loaded with the first page or the first look at the tab, not with the program.
class CBrowserPage : public QWidget
{
    Q_OBJECT

public:
    explicit CBrowserPage(QWidget *parent = nullptr);

    // Puts the address into the box and opens it.
    void Navigate(const QString &address);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void OnLoadFinished();

private:
    void OnGo();
    // The web view, made at the first call; nullptr when it cannot be loaded, and a notice
    // stands in its place.
    QWidget *Browser();
    QWidget *PageArea() const;
    void Layout();

    QLineEdit *address_;
    QPushButton *go_;
    QWidget *browser_ = nullptr;
    QLabel *unavailable_ = nullptr;
};
