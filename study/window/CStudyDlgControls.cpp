/*
 * Builds the study window's controls on the surface and lays them out in a plain fixed layout for
 * each study mode. The constructor makes every control once, registers it under its template id
 * through ControlIds::Assign and sets its font, focus and ENTER behaviour. Place then lays the
 * rows common to all modes, lets one of PlaceChoices, PlaceCard or PlaceTyping fill the middle and
 * move the other modes' controls away, and hands the row where the description begins to
 * PlaceBottomRows, which anchors the buttons and bars to the surface's bottom edge.
 */
#include "study/window/CStudyDlgControls.h"

#include "platform/ControlIds.h"
#include "platform/FontSubstitution.h"
#include "db/StudyMode.h"

#include <QWidget>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>

#include <algorithm>

namespace {

// The left and right inset of every row; on the 640-wide design size the rows run from x 20 to x
// 620.
constexpr int kMargin = 20;
// The height of a button row, also used for the answer box beside the accept button.
constexpr int kRowHeight = 32;
constexpr int kRowGap = 6;

// The family goes through FontSubstitution::Resolve, so the name given here may be replaced by
// another family that the platform has.
QFont GothicFont(int pointSize, bool bold = false)
{
    QFont font(FontSubstitution::Resolve(QStringLiteral("ＭＳ ゴシック")), pointSize);
    font.setBold(bold);
    return font;
}

// Every button starts without auto-default; the constructor turns it back on only for the buttons
// a run gives the focus to.
QPushButton *MakeButton(QWidget *surface, int id, const QString &text)
{
    auto *button = new QPushButton(text, surface);
    ControlIds::Assign(button, id);
    // Only the accept button answers ENTER; a button that got the focus by chance (the
    // answer box disabled after a mistake) must not take the learner's next ENTER.
    button->setAutoDefault(false);
    return button;
}

enum class Panel
{
    Framed, // a text to read: the question, a choice; it scrolls when it is long
    Area,   // information on the window's background that may run to several lines
    Line,   // one line of information on the window's background
};

// A read-only text control.
QTextEdit *MakeTextPanel(QWidget *surface, int id, Panel kind, const QFont &font)
{
    auto *panel = new QTextEdit(surface);
    ControlIds::Assign(panel, id);
    panel->setReadOnly(true);
    // The panel never takes the keyboard focus, so clicks and tabbing leave it with the buttons
    // and the answer box.
    panel->setFocusPolicy(Qt::NoFocus);
    panel->setFont(font);
    panel->document()->setDocumentMargin(2);
    panel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Only a Line panel never scrolls: text longer than its one row is cut off there.
    panel->setVerticalScrollBarPolicy(kind == Panel::Line ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // Area and Line panels lose their frame and background so that the window's background shows
    // through; the transparent style sheet is set beside the viewport's fill because a QTextEdit
    // otherwise paints its base colour.
    if (kind != Panel::Framed) {
        panel->setFrameStyle(QFrame::NoFrame);
        panel->viewport()->setAutoFillBackground(false);
        panel->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
    }
    return panel;
}

// Labels get no control id; they are told apart by object name, and their colour goes into
// WindowText of their own palette.
QLabel *MakeLabel(QWidget *surface, const QString &name, const QFont &font, const QColor &color)
{
    auto *label = new QLabel(surface);
    label->setObjectName(name);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QProgressBar *MakeBar(QWidget *surface, int id, bool withText)
{
    auto *bar = new QProgressBar(surface);
    ControlIds::Assign(bar, id);
    bar->setTextVisible(withText);
    // Shows value over maximum, such as "3 / 20", and only on a bar made withText.
    bar->setFormat(QStringLiteral("%v / %m"));
    // A 0..1 range with value 0 shows an empty bar until the run sets its own range; a 0..0 range
    // would make QProgressBar show a busy indicator instead.
    bar->setRange(0, 1);
    bar->setValue(0);
    return bar;
}

// Places the widget over the rectangle from (left, top) to (right, bottom), as a skin
// places controls.
void Put(QWidget *widget, int left, int top, int right, int bottom)
{
    // Turns edges into width and height: Put(w, 20, 8, 620, 34) gives a 600 by 26 rectangle at
    // (20, 8).
    widget->setGeometry(left, top, right - left, bottom - top);
}

// Controls a study mode does not use stay off the window, where no click reaches them.
void PutAway(QWidget *widget)
{
    // A 10 by 10 rectangle at y -100 lies wholly above the surface; the control is moved, not
    // hidden.
    widget->setGeometry(0, -100, 10, 10);
}

} // namespace

CStudyDlgControls::CStudyDlgControls(QWidget *surface)
{
    const QFont choiceFont = GothicFont(11);
    accept = MakeButton(surface, kAcceptId, QStringLiteral("これでよい"));
    // The accept button is the dialog's default, the one ENTER presses when no auto-default button
    // has the focus.
    accept->setDefault(true);
    cancel = MakeButton(surface, kCancelId, QStringLiteral("逃げる"));
    previous = MakeButton(surface, kPreviousId, QStringLiteral("さっきの問題を...(&B)"));
    hint = MakeButton(surface, kHintId, QStringLiteral("ヒント(&G)"));
    edit = MakeButton(surface, kEditId, QStringLiteral("編集...(&E)"));
    // Reached by mouse, mnemonic or ESC; never by the focus that a disabled box lets go.
    for (QPushButton *button : {cancel, previous, hint, edit})
        button->setFocusPolicy(Qt::NoFocus);

    // kChoiceButtons is one more than kChoices: indexes 0 to 3 are the choices "&1" to "&4", index
    // 4 the give-up button "&0", on consecutive ids 1012 to 1016.
    for (int i = 0; i < kChoiceButtons; ++i) {
        const QString text = i < kChoices ? QStringLiteral("&%1").arg(i + 1) : QStringLiteral("&0 (GIVE UP!)");
        choiceButtons[size_t(i)] = MakeButton(surface, kFirstChoiceButtonId + i, text);
    }
    for (int i = 0; i < kChoices; ++i)
        choiceTexts[size_t(i)] = MakeTextPanel(surface, kFirstChoiceTextId + i, Panel::Framed, choiceFont);

    questionCard = MakeButton(surface, kQuestionCardId, QStringLiteral("&Q-Card(SPACE)"));
    answerCard = MakeButton(surface, kAnswerCardId, QStringLiteral("&A-Card(SPACE)"));
    cardOk = MakeButton(surface, kCardOkId, QStringLiteral("&OK"));
    cardNg = MakeButton(surface, kCardNgId, QStringLiteral("&NG"));
    // The buttons a run gives the focus to answer ENTER while they have it.
    for (QPushButton *button : choiceButtons)
        button->setAutoDefault(true);
    for (QPushButton *button : {questionCard, answerCard, cardOk, cardNg})
        button->setAutoDefault(true);

    // The progress bar shows its figures; the limit bar shows none and counts over kLimitBarRange.
    progress = MakeBar(surface, kProgressId, true);
    limitBar = MakeBar(surface, kLimitBarId, false);
    limitBar->setRange(0, kLimitBarRange);
    // It starts hidden, though every layout still places it.
    limitBar->hide();

    // The one editable control; it keeps the default focus policy so that a run can put the focus
    // there.
    answerBox = new QLineEdit(surface);
    ControlIds::Assign(answerBox, kAnswerBoxId);
    answerBox->setFont(GothicFont(14));

    prompt = MakeTextPanel(surface, kPromptId, Panel::Framed, GothicFont(16));
    answerText = MakeTextPanel(surface, kAnswerTextId, Panel::Line, GothicFont(13, true));
    description = MakeTextPanel(surface, kDescriptionId, Panel::Area, GothicFont(10));
    mistakeMeaning = MakeTextPanel(surface, kMistakeMeaningId, Panel::Line, GothicFont(11));
    pronunciation = MakeTextPanel(surface, kPronunciationId, Panel::Line, QFont(QStringLiteral("DejaVu Sans"), 12));

    // A skin shows the function buttons where it wants them; without one they stay hidden.
    for (int i = 0; i < kFunctionButtons; ++i) {
        // arg(i + 1, 2, 10, '0') pads to two digits: i 0 gives "F01", i 11 gives "F12".
        QPushButton *button =
            MakeButton(surface, kFirstFunctionButtonId + i, QStringLiteral("F%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        button->setFocusPolicy(Qt::NoFocus);
        button->hide();
        functionButtons[size_t(i)] = button;
    }

    instruction = MakeLabel(surface, QStringLiteral("instruction"), GothicFont(12, true), QColor(0x20, 0x20, 0x60));
    judgeMessage = MakeLabel(surface, QStringLiteral("judgeMessage"), GothicFont(13, true), QColor(0, 0, 0xc0));
    statusMessage = MakeLabel(surface, QStringLiteral("statusMessage"), GothicFont(10, true), QColor(0xc0, 0, 0));
    figures = MakeLabel(surface, QStringLiteral("figures"), GothicFont(10), QColor(0, 0, 0));
    // The figures sit against the right margin, next to the status message on the same row.
    figures->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void CStudyDlgControls::Place(int mode, QSize size)
{
    const int right = size.width() - kMargin;
    Put(instruction, kMargin, 8, right, 34);
    Put(prompt, kMargin, 40, right, 116);
    Put(pronunciation, kMargin, 120, right, 146);

    // Four-choice modes are tested first, then card modes; every other mode gets the typing
    // layout.
    int descriptionTop = 0;
    if (StudyMode::IsFourChoice(mode))
        descriptionTop = PlaceChoices(right);
    else if (StudyMode::IsCard(mode))
        descriptionTop = PlaceCard(right);
    else
        descriptionTop = PlaceTyping(right);
    // A card is judged by its own buttons only.
    accept->setVisible(!StudyMode::IsCard(mode));
    PlaceBottomRows(descriptionTop, size);
}

// Rows from y 150: the answer text 150 to 180, the mistake meaning 182 to 210, then the answer box
// and the accept button on 216 to 248 with 10 px between them (the box ends at right - 110, the
// button starts at right - 100); 288 is just below the judge message, which ends at 282.
int CStudyDlgControls::PlaceTyping(int right)
{
    Put(answerText, kMargin, 150, right, 180);
    Put(mistakeMeaning, kMargin, 182, right, 210);
    Put(answerBox, kMargin, 216, right - 110, 216 + kRowHeight);
    Put(accept, right - 100, 216, right, 216 + kRowHeight);
    Put(judgeMessage, kMargin, 254, right, 282);
    // The casts give the initializer list one element type, QWidget *.
    for (QWidget *unused : {static_cast<QWidget *>(questionCard), static_cast<QWidget *>(answerCard),
                            static_cast<QWidget *>(cardOk), static_cast<QWidget *>(cardNg)})
        PutAway(unused);
    for (QPushButton *button : choiceButtons)
        PutAway(button);
    for (QTextEdit *text : choiceTexts)
        PutAway(text);
    return 288;
}

// With choiceHeight 54 and kRowGap 6 each choice takes 60 px: rows at 150, 210, 270 and 330, each
// 32-high button centred at top + 11 to top + 43. After the loop top is 390, the give-up row spans
// 390 to 422, and the description begins at 428.
int CStudyDlgControls::PlaceChoices(int right)
{
    // A choice may hold two lines (the question items one per line).
    constexpr int choiceHeight = 54;
    int top = 150;
    for (int i = 0; i < kChoices; ++i) {
        Put(choiceButtons[size_t(i)], kMargin, top + (choiceHeight - kRowHeight) / 2, kMargin + 48,
            top + (choiceHeight + kRowHeight) / 2);
        Put(choiceTexts[size_t(i)], kMargin + 56, top, right, top + choiceHeight);
        top += choiceHeight + kRowGap;
    }
    // choiceButtons[kChoices] is the give-up button, the one past the four choices.
    Put(choiceButtons[kChoices], kMargin, top, kMargin + 150, top + kRowHeight);
    Put(judgeMessage, kMargin + 160, top, right - 110, top + kRowHeight);
    Put(accept, right - 100, top, right, top + kRowHeight);
    for (QWidget *unused : {static_cast<QWidget *>(answerText), static_cast<QWidget *>(mistakeMeaning),
                            static_cast<QWidget *>(answerBox), static_cast<QWidget *>(questionCard),
                            static_cast<QWidget *>(answerCard), static_cast<QWidget *>(cardOk),
                            static_cast<QWidget *>(cardNg)})
        PutAway(unused);
    return top + kRowHeight + kRowGap;
}

// The card row spans 154 to 190 and the judge message 198 to 226; the description begins at 232.
int CStudyDlgControls::PlaceCard(int right)
{
    constexpr int top = 154;
    // One of the two turning buttons shows at a time, in the same place.
    Put(questionCard, kMargin, top, kMargin + 190, top + 36);
    Put(answerCard, kMargin, top, kMargin + 190, top + 36);
    Put(cardOk, right - 250, top, right - 130, top + 36);
    Put(cardNg, right - 120, top, right, top + 36);
    Put(judgeMessage, kMargin, top + 44, right, top + 72);
    for (QWidget *unused : {static_cast<QWidget *>(answerText), static_cast<QWidget *>(mistakeMeaning),
                            static_cast<QWidget *>(answerBox), static_cast<QWidget *>(accept)})
        PutAway(unused);
    for (QPushButton *button : choiceButtons)
        PutAway(button);
    for (QTextEdit *text : choiceTexts)
        PutAway(text);
    return top + 78;
}

// Everything here is measured from the bottom edge: at the 600 design height the buttons take 508
// to 536, the bars 544 to 562 and the status row 568 to 592. The description fills from
// descriptionTop down to 6 px above the buttons, but keeps at least 24 px, so on a surface that
// low it overlaps the buttons; in the typing layout at 600 it spans 288 to 502.
void CStudyDlgControls::PlaceBottomRows(int descriptionTop, QSize size)
{
    const int right = size.width() - kMargin;
    const int middle = size.width() / 2;
    const int buttonsTop = size.height() - 92;
    Put(description, kMargin, descriptionTop, right, std::max(descriptionTop + 24, buttonsTop - 6));
    Put(hint, kMargin, buttonsTop, kMargin + 96, buttonsTop + 28);
    Put(previous, kMargin + 104, buttonsTop, kMargin + 284, buttonsTop + 28);
    Put(edit, kMargin + 292, buttonsTop, kMargin + 392, buttonsTop + 28);
    Put(cancel, right - 100, buttonsTop, right, buttonsTop + 28);
    const int barsTop = buttonsTop + 36;
    // The progress bar takes the left half and the limit bar the right half, 12 px apart around
    // the middle.
    Put(progress, kMargin, barsTop, middle - 6, barsTop + 18);
    Put(limitBar, middle + 6, barsTop, right, barsTop + 18);
    const int linesTop = barsTop + 24;
    // The status message runs 40 px past the middle, where the figures begin.
    Put(statusMessage, kMargin, linesTop, middle + 40, linesTop + 24);
    Put(figures, middle + 40, linesTop, right, linesTop + 24);
}
