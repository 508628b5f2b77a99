#pragma once

#include <QWidget>

#include <array>

class PrintTemplate;
class QLineEdit;

// The template editor's page of the header and footer lines.
class CPrintoptionpageMargin : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPageId = 292;
    // Left, centre and right header, then left, centre and right footer.
    static constexpr int kFirstEditId = 1265;
    static constexpr int kFontId = 1262;

    CPrintoptionpageMargin(PrintTemplate *working, QWidget *parent);

    void Exchange(bool toControls);

private:
    PrintTemplate *working_;
    std::array<QLineEdit *, 6> edits_;
};
