#include "db/zdb3/Question.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/RowLoading.h"
#include "editor/document/CZelEditorDoc.h"
#include "editor/window/CChildFrame.h"
#include "editor/window/CMainFrame.h"
#include "editor/window/CZelEditorApp.h"
#include "editor/document/QuestionRegions.h"
#include "editor/window/CZelEditorView.h"
#include "platform/ControlIds.h"
#include "tests/support/EditorHome.h"
#include "tests/support/PrintQString.h"
#include "tests/support/WhenModalShown.h"
#include "tools/LongValueHead.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QToolBar>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <tuple>

namespace {

constexpr qint64 kStoredTime = 1000; // long before any test runs
constexpr int kQid = 1000000;

const int kFiveRegions[] = {1064, 1065, 1066, 1067, 1068};

// The editor on a set of one question that holds a text in each of the five regions, made
// long ago; its window active, as a maker's is.
class RegionEditWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        UseEditorHome(dir.path());
        const QString dbPath = dir.filePath(QStringLiteral("database.zeldb7"));
        ASSERT_NO_FATAL_FAILURE(MakeEditorDatabase(dbPath, [this](const sqliteplus::StatementPtr &handle) {
            zdb3::QuestionRow row = modelrows::Question(kQid, QStringLiteral("question"), QStringLiteral("answer"));
            row.pronounce = QStringLiteral("pron");
            row.hint = QStringLiteral("hint");
            row.description = QStringLiteral("description");
            row.ctime = row.utime = kStoredTime;
            zdb3::QuestionRow second = modelrows::Question(kQid + 1, secondQuestion, QStringLiteral("second"));
            return modelrows::AddFolder(handle, 4, QStringLiteral("F")) == 4
                && modelrows::AddSet(handle, 5, QStringLiteral("S"), 4) == 5 && modelrows::AddQuestion(handle, row, 5)
                && modelrows::AddQuestion(handle, second, 5);
        }));
        WriteEditorRegistry(dir.path(), dbPath);
    }

    void Open()
    {
        app = std::make_unique<CZelEditorApp>();
        ASSERT_TRUE(app->InitInstance({}));
        child = app->OpenDocumentFile(QStringLiteral("F/S"));
        ASSERT_NE(child, nullptr);
        app->MainFrame()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(app->MainFrame()));
        child->View()->SelectRow(0);
    }

    void TearDown() override
    {
        if (child)
            child->View()->Document().SetModifiedFlag(false);
        app.reset();
    }

    QWidget *Region(int id) const { return ControlIds::FindAs<QWidget>(child->View(), id); }

    QString RegionText(int id) const
    {
        if (auto *line = qobject_cast<QLineEdit *>(Region(id)))
            return line->text();
        return static_cast<QPlainTextEdit *>(Region(id))->toPlainText();
    }

    // The region gets the focus as a click gives it, its page shown first.
    void Focus(int id)
    {
        child->View()->ShowTabPage(id == 1068 ? 1 : 0);
        app->MainFrame()->activateWindow(); // back from a message box
        ASSERT_TRUE(QTest::qWaitForWindowActive(app->MainFrame()));
        child->View()->Grid()->setFocus();
        Region(id)->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(Region(id)->hasFocus());
        if (auto *edit = qobject_cast<QPlainTextEdit *>(Region(id)))
            edit->moveCursor(QTextCursor::End);
    }

    static void SendInputMethod(QWidget *region, const QString &preedit, const QString &commit)
    {
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QCoreApplication::sendEvent(region, &event);
    }

    CZelEditorDoc &Doc() const { return child->View()->Document(); }
    QuestionHandle Shown() const { return Doc().QuestionOf(kQid); }

    QString Cell(int row, int column) const
    {
        QAbstractItemModel *model = child->View()->Grid()->model();
        return model->data(model->index(row, column)).toString();
    }

    static bool IsReadOnly(QWidget *region)
    {
        if (auto *line = qobject_cast<QLineEdit *>(region))
            return line->isReadOnly();
        return static_cast<QPlainTextEdit *>(region)->isReadOnly();
    }

    QString secondQuestion = QStringLiteral("q2");
    QTemporaryDir dir;
    std::unique_ptr<CZelEditorApp> app;
    CChildFrame *child = nullptr;
};

// An input method sends events at every focus and switch that change no text (an empty
// preedit and commit, or a composition begun and given up): none of them is an edit.
TEST_F(RegionEditWindowTest, AnInputMethodEventThatChangesNoTextStoresNothing)
{
    Open();
    for (int id : kFiveRegions) {
        SCOPED_TRACE(id);
        const QString before = RegionText(id);
        Focus(id);
        SendInputMethod(Region(id), QString(), QString());
        SendInputMethod(Region(id), QStringLiteral("にほん"), QString());
        SendInputMethod(Region(id), QString(), QString());
        EXPECT_EQ(RegionText(id), before);
        EXPECT_FALSE(Doc().IsModified());
        EXPECT_TRUE(Doc().ChangedQuestions.empty());
        EXPECT_FALSE(child->windowTitle().endsWith(u'*')) << child->windowTitle().toStdString();
        EXPECT_EQ(Shown()->GetCtime(), kStoredTime);
        EXPECT_EQ(Shown()->GetUtime(), kStoredTime);
    }
}

// Stands in for the desktop's input method: when the focus leaves the region it commits the
// composition it holds there, as the frameworks do.
class CommitOnFocusMove : public QObject
{
public:
    CommitOnFocusMove(QWidget *region, QString composition) : region_(region), composition_(std::move(composition))
    {
        region_->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == region_ && event->type() == QEvent::FocusAboutToChange && !composition_.isEmpty()) {
            QInputMethodEvent commit(QString(), {});
            commit.setCommitString(std::exchange(composition_, QString()));
            QCoreApplication::sendEvent(region_, &commit);
        }
        return false;
    }

private:
    QWidget *region_;
    QString composition_;
};

// Text an input method commits is an edit like a typed one, in every region, and so is a
// composition that the move of the focus commits.
TEST_F(RegionEditWindowTest, CommittedTextIsStoredAlsoWhenAFocusMoveCommitsIt)
{
    Open();
    for (int id : kFiveRegions) {
        SCOPED_TRACE(id);
        Focus(id);
        SendInputMethod(Region(id), QStringLiteral("にほん"), QString());
        SendInputMethod(Region(id), QString(), QStringLiteral("日本"));
        EXPECT_TRUE(RegionText(id).contains(QStringLiteral("日本")));
        EXPECT_TRUE(Doc().IsModified());
        EXPECT_TRUE(child->windowTitle().endsWith(u'*')) << child->windowTitle().toStdString();
        EXPECT_GT(Shown()->GetUtime(), kStoredTime);
    }
    EXPECT_EQ(Shown()->GetAnswerList(), std::vector<QString>{QStringLiteral("answer日本")});
    EXPECT_EQ(Shown()->GetHintList(), std::vector<QString>{QStringLiteral("hint日本")});

    Focus(1066);
    CommitOnFocusMove ime(Region(1066), QStringLiteral("辞書"));
    SendInputMethod(Region(1066), QStringLiteral("じしょ"), QString());
    EXPECT_EQ(Shown()->GetQuestionList(), std::vector<QString>{QStringLiteral("question日本")});
    QTest::keyClick(Region(1066), Qt::Key_Tab); // the focus moves on
    EXPECT_FALSE(Region(1066)->hasFocus());
    EXPECT_EQ(Shown()->GetQuestionList(), std::vector<QString>{QStringLiteral("question日本辞書")});
}

// Every way a maker puts a text into a region: the paste keys, the region's context menu, the
// middle button (the desktop's selection), the toolbar's and the Edit menu's paste, and a drop
// from another program.
enum class Entry { PasteKeys, ContextMenu, MiddleButton, Toolbar, Menu, Drop };

const char *EntryName(Entry entry)
{
    switch (entry) {
    case Entry::PasteKeys: return "Ctrl+V";
    case Entry::ContextMenu: return "context menu";
    case Entry::MiddleButton: return "middle button";
    case Entry::Toolbar: return "toolbar";
    case Entry::Menu: return "Edit menu";
    case Entry::Drop: return "drop";
    }
    return "";
}

// Chooses the paste item of the popup menu that the next step opens, as the keys do (the
// Edit menu's row paste shares its access key).
void ChoosePasteInNextPopup()
{
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [poll] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) {
            QTimer::singleShot(10, *poll);
            return;
        }
        for (QAction *action : menu->actions()) {
            if (action->text() == QStringLiteral("貼り付け(&P)")) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        ADD_FAILURE() << "the menu has no paste item";
        menu->close();
    };
    QTimer::singleShot(0, *poll);
}

QWidget *ReceiverOf(QWidget *region)
{
    auto *edit = qobject_cast<QPlainTextEdit *>(region);
    return edit ? edit->viewport() : region;
}

void Enter(CMainFrame *frame, QWidget *region, Entry entry, const QString &text)
{
    QAction *paste = frame->Command(57637);
    switch (entry) {
    case Entry::PasteKeys:
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(region, Qt::Key_V, Qt::ControlModifier);
        return;
    case Entry::ContextMenu:
        QGuiApplication::clipboard()->setText(text);
        ChoosePasteInNextPopup();
        emit region->customContextMenuRequested(QPoint(5, 5));
        return;
    case Entry::MiddleButton:
        QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
        QTest::mouseClick(ReceiverOf(region), Qt::MiddleButton, Qt::NoModifier, QPoint(5, 5));
        return;
    case Entry::Toolbar:
        QGuiApplication::clipboard()->setText(text);
        for (QToolBar *bar : frame->findChildren<QToolBar *>()) {
            if (QWidget *button = bar->widgetForAction(paste); button && button->isVisible()) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "no toolbar shows the paste button";
        return;
    case Entry::Menu:
        QGuiApplication::clipboard()->setText(text);
        for (QObject *object : paste->associatedObjects()) {
            if (auto *menu = qobject_cast<QMenu *>(object)) {
                ChoosePasteInNextPopup();
                menu->exec(region->mapToGlobal(QPoint(5, 5)));
                // The offscreen platform leaves a menu of the menu bar opened on its own as
                // the active window; a desktop gives the frame back.
                QApplication::setActiveWindow(frame);
                return;
            }
        }
        ADD_FAILURE() << "no menu holds the paste command";
        return;
    case Entry::Drop: {
        QMimeData data;
        data.setText(text);
        QWidget *target = ReceiverOf(region);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        return;
    }
    }
}

const Entry kEntries[] = {Entry::PasteKeys, Entry::ContextMenu, Entry::MiddleButton,
                          Entry::Toolbar,   Entry::Menu,        Entry::Drop};

// The middle button pastes only where the desktop keeps a selection apart from the clipboard.
bool Unavailable(Entry entry)
{
    return entry == Entry::MiddleButton && !QGuiApplication::clipboard()->supportsSelection();
}

// A text that would make the field longer than the value limit never reaches the field,
// whichever way it comes: laying it out would hold the window for minutes, and a one-line
// field would cut it to what it holds. The maker is told the limit.
TEST_F(RegionEditWindowTest, APastePastTheValueLimitIsRefusedBeforeItReachesTheField)
{
    Open();
    const QString tooLong(qsizetype(zdb3::kMaxValueBytes) + 1, u'x');
    for (int region : {1066, 1067, 1102, 1048, 1064, 1065}) {
        for (Entry entry : kEntries) {
            SCOPED_TRACE(testing::Message() << region << " " << EntryName(entry));
            if (Unavailable(entry))
                continue;
            Focus(region);
            const QString before = RegionText(region);
            QString told;
            WhenModalShown<QMessageBox>([&](QMessageBox *box) {
                told = box->text();
                box->accept();
            });
            Enter(app->MainFrame(), Region(region), entry, tooLong);
            EXPECT_EQ(RegionText(region), before); // at once, not put back afterwards
            EXPECT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, 10000));
            // An answer item is told its own, smaller limit.
            EXPECT_EQ(told, region == 1064 ? zdb3::AnswerLengthLimitText() : zdb3::ValueSizeLimitText());
            EXPECT_EQ(RegionText(region), before);
            EXPECT_FALSE(Doc().IsModified());
            EXPECT_TRUE(Doc().ChangedQuestions.empty());
        }
    }
}

// Within the limit every way takes the text where the caret is; a value at the limit pasted
// into a one-line field by the menus is stored whole, not cut to what the widget holds.
TEST_F(RegionEditWindowTest, APasteWithinTheValueLimitIsTakenWhicheverWayItComes)
{
    Open();
    for (int region : {1066, 1102}) {
        for (Entry entry : kEntries) {
            SCOPED_TRACE(testing::Message() << region << " " << EntryName(entry));
            if (Unavailable(entry))
                continue;
            Focus(region);
            if (auto *line = qobject_cast<QLineEdit *>(Region(region)))
                line->end(false);
            const QString before = RegionText(region);
            Enter(app->MainFrame(), Region(region), entry, QStringLiteral("+"));
            EXPECT_EQ(RegionText(region).size(), before.size() + 1);
            EXPECT_TRUE(RegionText(region).contains(u'+'));
        }
    }
    EXPECT_TRUE(Doc().IsModified());

    const QString atLimit(qsizetype(zdb3::kMaxValueBytes), u'u');
    for (Entry entry : {Entry::Toolbar, Entry::Menu}) {
        SCOPED_TRACE(EntryName(entry));
        Focus(1102);
        static_cast<QLineEdit *>(Region(1102))->clear();
        Enter(app->MainFrame(), Region(1102), entry, atLimit);
        EXPECT_EQ(Shown()->GetExt1(), atLimit);
        EXPECT_TRUE(RegionText(1102).startsWith(LongValueHead::Note()));
        QTest::keyClick(Region(1102), Qt::Key_A, Qt::ControlModifier); // rid of it for the next way
        QTest::keyClick(Region(1102), Qt::Key_Delete);
    }
}

// A value at the limit is kept whole, shown by its head behind a note and read-only, so that
// no widget lays out megabytes; the grid's cells hold a head of it too. Saved, it is whole.
TEST_F(RegionEditWindowTest, AValueAtTheLimitIsKeptWholeAndShownByItsHead)
{
    Open();
    const QString atLimit(qsizetype(zdb3::kMaxValueBytes), u'h');
    const QString url(LongValueHead::kLongestWholeLine + 1, u'u');
    for (const auto &[region, entry, text] : {std::tuple{1067, Entry::PasteKeys, atLimit}, std::tuple{1102, Entry::Drop, url}}) {
        SCOPED_TRACE(region);
        Focus(region);
        if (auto *edit = qobject_cast<QPlainTextEdit *>(Region(region)))
            edit->selectAll();
        else
            static_cast<QLineEdit *>(Region(region))->selectAll();
        Enter(app->MainFrame(), Region(region), entry, text);
        EXPECT_TRUE(IsReadOnly(Region(region)));
        EXPECT_TRUE(RegionText(region).startsWith(LongValueHead::Note()));
        EXPECT_LE(RegionText(region).size(), LongValueHead::Note().size() + 1 + LongValueHead::kHeadChars);
    }
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(Shown()->GetHintList(), std::vector<QString>{atLimit});
    EXPECT_EQ(Shown()->GetExt1(), url);
    EXPECT_EQ(Cell(0, 3).size(), QuestionRegions::kCellChars);

    // Shown anew from the question, and left as it is by an edit of another region.
    child->View()->SelectRow(1);
    EXPECT_FALSE(IsReadOnly(Region(1067)));
    child->View()->SelectRow(0);
    EXPECT_TRUE(IsReadOnly(Region(1067)));
    Focus(1064);
    QTest::keyClicks(Region(1064), QStringLiteral("s"));
    child->View()->SaveCommand();
    EXPECT_FALSE(Doc().IsModified());
    const zdb3::Question saved = zdb3::LoadQuestion(sqliteplus::NewStatement(app->Connection()), kQid);
    EXPECT_EQ(saved.GetHintList(), std::vector<QString>{atLimit});
    EXPECT_EQ(saved.GetExt1(), url);
    EXPECT_EQ(saved.GetAnswerList(), std::vector<QString>{QStringLiteral("answers")});

    // The maker can be rid of it: Delete with the whole region selected.
    Focus(1067);
    QTest::keyClick(Region(1067), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Region(1067), Qt::Key_Delete);
    EXPECT_TRUE(Shown()->GetHintList().empty());
    EXPECT_FALSE(IsReadOnly(Region(1067)));
    EXPECT_EQ(RegionText(1067), QString());
}

// An answer item holds at most kMaxAnswerChars characters. What would make it longer, typed
// (a key, an input method's commit) or pasted, is refused with that limit's message and the
// item stays as it was, also once another row was shown and this one again. A pronunciation
// has no limit of its own: a long one, pasted or typed, is stored whole.
TEST_F(RegionEditWindowTest, AnAnswerPastItsLimitIsRefusedWhereItIsTypedAndAPronunciationIsKeptWhole)
{
    Open();
    QStringList told;
    auto expectRefused = [&](const QString &kept) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, 10000));
        EXPECT_EQ(told, QStringList{zdb3::AnswerLengthLimitText()});
        EXPECT_EQ(RegionText(1064), kept);
        EXPECT_EQ(Shown()->GetAnswerList(), std::vector<QString>{kept});
        told.clear();
    };
    auto nextBox = [&] {
        WhenModalShown<QMessageBox>([&](QMessageBox *box) {
            told << box->text();
            box->accept();
        });
    };
    const QString most(zdb3::kMaxAnswerChars, u'a');
    Focus(1064);
    static_cast<QLineEdit *>(Region(1064))->selectAll();
    SendInputMethod(Region(1064), QString(), most);
    EXPECT_EQ(Shown()->GetAnswerList(), std::vector<QString>{most});

    nextBox();
    QTest::keyClick(Region(1064), Qt::Key_B);
    expectRefused(most);

    nextBox();
    Focus(1064);
    static_cast<QLineEdit *>(Region(1064))->selectAll();
    SendInputMethod(Region(1064), QString(), QString(2000, u'あ'));
    expectRefused(most);

    nextBox();
    Focus(1064);
    static_cast<QLineEdit *>(Region(1064))->selectAll();
    Enter(app->MainFrame(), Region(1064), Entry::PasteKeys, QString(qsizetype(zdb3::kMaxValueBytes), u'x'));
    EXPECT_EQ(RegionText(1064), most) << "refused before it reached the field";
    expectRefused(most);

    child->View()->SelectRow(1);
    child->View()->SelectRow(0);
    EXPECT_EQ(RegionText(1064), most);

    // The pronunciation: 2,000 characters typed by an input method, then a value at the limit pasted.
    const QString typed(2000, u'p');
    Focus(1065);
    static_cast<QLineEdit *>(Region(1065))->selectAll();
    SendInputMethod(Region(1065), QString(), typed);
    child->View()->SelectRow(1);
    child->View()->SelectRow(0);
    EXPECT_EQ(RegionText(1065), typed);
    EXPECT_EQ(Shown()->GetPronounceList(), std::vector<QString>{typed});
    const QString atLimit(qsizetype(zdb3::kMaxValueBytes), u'q');
    Focus(1065);
    static_cast<QLineEdit *>(Region(1065))->selectAll();
    Enter(app->MainFrame(), Region(1065), Entry::PasteKeys, atLimit);
    EXPECT_TRUE(RegionText(1065).startsWith(LongValueHead::Note()));
    child->View()->SaveCommand();
    EXPECT_FALSE(Doc().IsModified());
    const zdb3::Question saved = zdb3::LoadQuestion(sqliteplus::NewStatement(app->Connection()), kQid);
    EXPECT_EQ(saved.GetPronounceList(), std::vector<QString>{atLimit});
    EXPECT_EQ(saved.GetAnswerList(), std::vector<QString>{most});
    EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
}

// After a save the pane shows, and the next edit starts from, the question as saved: an
// edit of another region keeps what the last save wrote, and a refused text puts back the
// saved one.
TEST_F(RegionEditWindowTest, AfterASaveTheNextEditStartsFromWhatWasSaved)
{
    Open();
    Focus(1064);
    QTest::keyClicks(Region(1064), QStringLiteral("s"));
    child->View()->SaveCommand();
    Focus(1067);
    QTest::keyClicks(Region(1067), QStringLiteral("s"));
    child->View()->SaveCommand();
    const zdb3::Question saved = zdb3::LoadQuestion(sqliteplus::NewStatement(app->Connection()), kQid);
    EXPECT_EQ(saved.GetAnswerList(), std::vector<QString>{QStringLiteral("answers")});
    EXPECT_EQ(saved.GetHintList(), std::vector<QString>{QStringLiteral("hints")});

    QStringList told;
    WhenModalShown<QMessageBox>([&](QMessageBox *box) {
        told << box->text();
        box->accept();
    });
    Focus(1064);
    static_cast<QLineEdit *>(Region(1064))->selectAll();
    SendInputMethod(Region(1064), QString(), QString(zdb3::kMaxAnswerChars + 1, u'a'));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, 10000));
    EXPECT_EQ(RegionText(1064), QStringLiteral("answers"));
}

// The set's second question has a question text at the limit, as an import may bring it.
class RegionEditLongRowWindowTest : public RegionEditWindowTest
{
protected:
    RegionEditLongRowWindowTest() { secondQuestion = QString(qsizetype(zdb3::kMaxValueBytes), u'q'); }
};

TEST_F(RegionEditLongRowWindowTest, ARowHoldingAValueAtTheLimitIsShownByItsHead)
{
    Open();
    EXPECT_EQ(Cell(1, 2).size(), QuestionRegions::kCellChars);
    child->View()->SelectRow(1);
    EXPECT_TRUE(IsReadOnly(Region(1066)));
    EXPECT_TRUE(RegionText(1066).startsWith(LongValueHead::Note()));
    EXPECT_FALSE(IsReadOnly(Region(1064)));
    // A paste into it is refused quietly: the region is read-only.
    QGuiApplication::clipboard()->setText(QStringLiteral("more"));
    static_cast<QPlainTextEdit *>(Region(1066))->paste();
    EXPECT_FALSE(Doc().IsModified());
    Focus(1064);
    QTest::keyClicks(Region(1064), QStringLiteral("x"));
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(Doc().QuestionOf(kQid + 1)->GetQuestionList(), std::vector<QString>{secondQuestion});
}

} // namespace
