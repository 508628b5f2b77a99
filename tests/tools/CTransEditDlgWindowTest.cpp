#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/RowLoading.h"
#include "platform/ControlIds.h"
#include "tests/tools/ListingDatabase.h"
#include "tests/support/DatabaseLockKinds.h"
#include "tests/support/QuestionToolsWindowSupport.h"
#include "tools/CTransEditDlg.h"
#include "tools/LongValueHead.h"
#include "tools/PatientWriteRunner.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

using Items = std::vector<QString>;

class CTransEditDlgTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(db.IsReady()); }

    zdb3::Question Load(int qid) { return zdb3::LoadQuestion(db.handle, qid); }

    static QLineEdit *Line(QWidget *dialog, int id) { return ControlIds::FindAs<QLineEdit>(dialog, id); }
    static QPlainTextEdit *Area(QWidget *dialog, int id) { return ControlIds::FindAs<QPlainTextEdit>(dialog, id); }
    static void Click(QWidget *dialog, int id)
    {
        ControlIds::FindAs<QAbstractButton>(dialog, id)->click();
    }

    ListingDatabase db;
    std::shared_ptr<QStringList> messages = std::make_shared<QStringList>();
};

TEST_F(CTransEditDlgTest, OpensWithEveryFieldOfTheQuestion)
{
    zdb3::Question question = Load(1000001);
    CTransEditDlg dialog(question, QStringLiteral("/data/voice"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("問題の編集"));
    EXPECT_EQ(Area(&dialog, CTransEditDlg::IDC_QUESTION)->toPlainText(), QStringLiteral("%no 走ること\n競走"));
    const char *answers[] = {"run", "race", "sprint", "", ""};
    const char *pronunciations[] = {"rʌn", "reɪs", "sprɪnt", "", ""};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Line(&dialog, CTransEditDlg::IDC_ANSWER1 + i)->text(), QString::fromUtf8(answers[i]));
        EXPECT_EQ(Line(&dialog, CTransEditDlg::IDC_PRONOUNCE1 + i)->text(), QString::fromUtf8(pronunciations[i]));
    }
    zdb3::Question apple = Load(1000000);
    CTransEditDlg appleDialog(apple, QString());
    EXPECT_EQ(Area(&appleDialog, CTransEditDlg::IDC_HINT)->toPlainText(), QStringLiteral("a で始まる"));
    EXPECT_EQ(Line(&appleDialog, CTransEditDlg::IDC_SOUND_FILE)->text(), QStringLiteral("./sub/apple.wav"));
    EXPECT_EQ(Line(&appleDialog, CTransEditDlg::IDC_URL)->text(), QStringLiteral("http://example.invalid/apple"));
}

TEST_F(CTransEditDlgTest, AnIncompleteQuestionIsRefusedAndTheDialogStaysOpen)
{
    zdb3::Question question = Load(1000001);
    CTransEditDlg dialog(question, QString());
    dialog.show();
    Area(&dialog, CTransEditDlg::IDC_QUESTION)->clear();
    AnswerNextMessage(messages);
    Click(&dialog, CTransEditDlg::IDOK_BUTTON);
    ASSERT_TRUE(WaitUntil([this] { return messages->size() == 1; }));
    EXPECT_EQ(messages->first(), QStringLiteral("問題文として正しくありません。\n少なくとも問題文と解答１は入力してください。"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(question.GetQuestionCount(), 2);

    // Typed anew with an empty middle line, and the second answer cleared: accepted.
    QTest::keyClicks(Area(&dialog, CTransEditDlg::IDC_QUESTION), QStringLiteral("one"));
    QTest::keyClick(Area(&dialog, CTransEditDlg::IDC_QUESTION), Qt::Key_Return);
    QTest::keyClick(Area(&dialog, CTransEditDlg::IDC_QUESTION), Qt::Key_Return);
    QTest::keyClicks(Area(&dialog, CTransEditDlg::IDC_QUESTION), QStringLiteral("three"));
    Line(&dialog, CTransEditDlg::IDC_ANSWER1 + 1)->clear();
    Click(&dialog, CTransEditDlg::IDOK_BUTTON);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(question.GetQuestionList(), (Items{"one", "", "three"}));
    EXPECT_EQ(question.GetAnswerList(), (Items{"run", "sprint"}));
    EXPECT_EQ(question.GetPronounceList(), (Items{"rʌn", "sprɪnt"}));
    EXPECT_EQ(Load(1000001).GetAnswerList(), (Items{"run", "sprint"})); // OK stores what it accepted
}

TEST_F(CTransEditDlgTest, ALineBreakPastedIntoAnAnswerCannotSplitIt)
{
    zdb3::Question question = Load(1000000);
    CTransEditDlg dialog(question, QString());
    QApplication::clipboard()->setText(QStringLiteral("red\r\napple"));
    Line(&dialog, CTransEditDlg::IDC_ANSWER1)->selectAll();
    Line(&dialog, CTransEditDlg::IDC_ANSWER1)->paste();
    Click(&dialog, CTransEditDlg::IDOK_BUTTON);
    EXPECT_EQ(question.GetAnswerList(), Items{"red apple"});
}

TEST_F(CTransEditDlgTest, EditAndSaveStampsAndStoresTheQuestion)
{
    zdb3::Question question = Load(1000001);
    OnNextModal<CTransEditDlg>([](CTransEditDlg *dialog) {
        Line(dialog, CTransEditDlg::IDC_ANSWER1)->setText(QStringLiteral("jog"));
        Click(dialog, CTransEditDlg::IDOK_BUTTON);
    });
    EXPECT_EQ(CTransEditDlg::EditAndSave(question, QString(), nullptr), CTransEditDlg::EditOutcome::Saved);
    const zdb3::Question stored = Load(1000001);
    EXPECT_EQ(stored.GetAnswer(0), QStringLiteral("jog"));
    EXPECT_GT(stored.GetUtime(), 0);
    EXPECT_EQ(stored.GetCtime(), stored.GetUtime()); // never stamped before

    zdb3::Question cancelled = Load(1000000);
    OnNextModal<CTransEditDlg>([](CTransEditDlg *dialog) {
        Line(dialog, CTransEditDlg::IDC_ANSWER1)->setText(QStringLiteral("pear"));
        Click(dialog, CTransEditDlg::IDCANCEL_BUTTON);
    });
    EXPECT_EQ(CTransEditDlg::EditAndSave(cancelled, QString(), nullptr), CTransEditDlg::EditOutcome::Cancelled);
    EXPECT_EQ(Load(1000000).GetAnswer(0), QStringLiteral("apple"));
    EXPECT_EQ(Load(1000000).GetUtime(), 200);
}

TEST_F(CTransEditDlgTest, AFailedSaveIsReportedAndLeavesTheStoredQuestion)
{
    ASSERT_TRUE(db.BreakQuestionWrites());
    zdb3::Question question = Load(1000000);
    OnNextModal<CTransEditDlg>([this](CTransEditDlg *dialog) {
        Line(dialog, CTransEditDlg::IDC_ANSWER1)->setText(QStringLiteral("pear"));
        AnswerNextMessage(messages);
        Click(dialog, CTransEditDlg::IDOK_BUTTON);
    });
    EXPECT_EQ(CTransEditDlg::EditAndSave(question, QString(), nullptr), CTransEditDlg::EditOutcome::SaveFailed);
    EXPECT_EQ(*messages, QStringList{QStringLiteral("データベースの書き込みに失敗しました。")});
    EXPECT_EQ(Load(1000000).GetAnswer(0), QStringLiteral("apple"));
    EXPECT_EQ(Load(1000000).GetUtime(), 200);
}

// A stored value of exactly that many bytes of UTF-8: lines of unit joined by CR LF, as the
// text areas keep them (one line of megabytes would take the area seconds to lay out),
// made up to the count with ASCII letters.
QString ValueOfBytes(qint64 bytes, QChar unit)
{
    const QString line = QString(300, unit) + QStringLiteral("\r\n");
    const qint64 lines = bytes / zdb3::ValueBytes(line) - 1;
    QString text = line.repeated(lines);
    text += QString(bytes - zdb3::ValueBytes(text), u'z');
    return text;
}

// The bytes a column of the question holds in the database.
qint64 StoredBytes(ListingDatabase &db, const char *column, int qid)
{
    return GetSqlInt64NoThrowOf(
        db.handle, QStringLiteral("SELECT length(CAST(%1 AS BLOB)) FROM question WHERE qid=?").arg(QLatin1String(column)),
        {qid});
}

// A value the learner types into the dialog, at the limit or one byte past it: the one past is
// refused with the limit's message naming the field, the dialog stays open with the text as
// typed, and nothing reaches the database; the one at the limit is stored.
TEST_F(CTransEditDlgTest, AValuePastTheLimitIsRefusedInTheDialogAndNeverStored)
{
    struct Case
    {
        const char *name;
        const char *column;
        std::function<void(TransEditFields &, qint64 bytes)> type;
        qint64 bytes; // of the stored column
        QString refusal; // empty: saved
    };
    const QString limit = zdb3::ValueSizeLimitText();
    const auto typeQuestion = [](TransEditFields &f, qint64 bytes) { f.questionText = ValueOfBytes(bytes, u'a'); };
    const auto typeHint = [](TransEditFields &f, qint64 bytes) { f.hint = ValueOfBytes(bytes, u'あ'); };
    const Case cases[] = {
        {"question text at the limit", "question", typeQuestion, zdb3::kMaxValueBytes, QString()},
        {"question text one byte past", "question", typeQuestion, zdb3::kMaxValueBytes + 1, limit + QStringLiteral(" (問題文)")},
        {"hint of three-byte letters at the limit", "hint", typeHint, zdb3::kMaxValueBytes, QString()},
        {"hint of three-byte letters one byte past", "hint", typeHint, zdb3::kMaxValueBytes + 1, limit + QStringLiteral(" (ヒント)")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 before = StoredBytes(db, c.column, 1000001);
        zdb3::Question question = Load(1000001);
        messages->clear();
        bool stayedOpen = false;
        bool textKept = false;
        OnNextModal<CTransEditDlg>([&](CTransEditDlg *dialog) {
            TransEditFields typed = dialog->Fields();
            c.type(typed, c.bytes);
            dialog->SetFields(typed);
            if (!c.refusal.isEmpty())
                AnswerNextMessage(messages);
            Click(dialog, CTransEditDlg::IDOK_BUTTON);
            if (c.refusal.isEmpty())
                return;
            stayedOpen = dialog->isVisible();
            const TransEditFields shown = dialog->Fields();
            textKept = shown.questionText == typed.questionText && shown.hint == typed.hint;
            Click(dialog, CTransEditDlg::IDCANCEL_BUTTON);
        });
        const CTransEditDlg::EditOutcome outcome = CTransEditDlg::EditAndSave(question, QString(), nullptr);
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(outcome, CTransEditDlg::EditOutcome::Saved);
            EXPECT_TRUE(messages->isEmpty());
            EXPECT_EQ(StoredBytes(db, c.column, 1000001), c.bytes);
        } else {
            EXPECT_EQ(outcome, CTransEditDlg::EditOutcome::Cancelled);
            EXPECT_EQ(*messages, QStringList{c.refusal});
            EXPECT_TRUE(stayedOpen);
            EXPECT_TRUE(textKept);
            EXPECT_EQ(StoredBytes(db, c.column, 1000001), before);
        }
    }
}

// Answers the dialog does not show count with the ones it does: the answers' column as it
// would be stored is what must fit.
TEST_F(CTransEditDlgTest, TheAnswersAreMeasuredAsStoredWithThoseTheDialogDoesNotShow)
{
    std::vector<QString> answers = {"a1", "a2", "a3", "a4", "a5", ""};
    answers.back() = QString(zdb3::kMaxValueBytes - 50 - zdb3::ListValueBytes(answers), u'x');
    zdb3::Question stored = Load(1000001);
    stored.SetAnswerList(answers);
    ASSERT_TRUE(stored.Save());

    zdb3::Question question = Load(1000001);
    CTransEditDlg dialog(question, QString());
    dialog.show();
    Line(&dialog, CTransEditDlg::IDC_ANSWER1)->setText(QString(100, u'y'));
    AnswerNextMessage(messages);
    Click(&dialog, CTransEditDlg::IDOK_BUTTON);
    EXPECT_EQ(*messages, QStringList{zdb3::ValueSizeLimitText() + QStringLiteral(" (解答)")});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(question.GetAnswer(0), QStringLiteral("a1"));
}

// A one-line field is no shorter than what a question may store: a long stored value comes
// back unchanged from an OK that changed nothing.
TEST_F(CTransEditDlgTest, LongStoredValuesOfTheOneLineFieldsSurviveOkWhole)
{
    const QString answer(40000, u'a');
    const QString pronunciation(40000, QChar(0x0259)); // two bytes each
    const QString sound = QStringLiteral("./") + QString(40000, u's') + QStringLiteral(".wav");
    const QString url = QStringLiteral("http://example.invalid/") + QString(40000, QChar(0x3042));
    zdb3::Question stored = Load(1000001);
    stored.SetAnswer(0, answer);
    stored.SetPronounce(0, pronunciation);
    stored.SetWavFileName(sound);
    stored.SetExt1(url);
    ASSERT_TRUE(stored.Save());

    zdb3::Question question = Load(1000001);
    OnNextModal<CTransEditDlg>([](CTransEditDlg *dialog) { Click(dialog, CTransEditDlg::IDOK_BUTTON); });
    ASSERT_EQ(CTransEditDlg::EditAndSave(question, QString(), nullptr), CTransEditDlg::EditOutcome::Saved);
    const zdb3::Question saved = Load(1000001);
    EXPECT_EQ(saved.GetAnswer(0), answer);
    EXPECT_EQ(saved.GetPronounce(0), pronunciation);
    EXPECT_EQ(saved.GetWavFileName(), sound);
    EXPECT_EQ(saved.GetExt1(), url);
    EXPECT_EQ(saved.GetAnswerList(), stored.GetAnswerList());

    // Typing stops at the limit, not at Qt's own maximum.
    CTransEditDlg dialog(question, QString());
    EXPECT_EQ(Line(&dialog, CTransEditDlg::IDC_URL)->maxLength(), int(zdb3::kMaxValueBytes));
}

// A value too long to lay out, as a question text of one line of a megabyte: the dialog
// opens from a window holding only its head, read-only behind the note (laying the line out
// held the window for a minute), and OK after edits of the other fields stores it whole. A
// head-only field all selected is emptied by Delete and then edited as any other.
TEST_F(CTransEditDlgTest, AValueTooLongToLayOutShowsItsHeadReadOnlyAndIsKeptWhole)
{
    const QString text = QString(1024 * 1024, u'q');
    const QString hint = QStringLiteral("short\r\n") + QString(LongValueHead::kLongestWholeLine + 1, u'h');
    const QString answer(LongValueHead::kLongestWholeLine + 1, u'a');
    zdb3::Question stored = Load(1000001);
    stored.SetQuestionList({text});
    stored.SetHintList({QStringLiteral("short"), hint.mid(7)});
    stored.SetAnswer(1, answer);
    ASSERT_TRUE(stored.Save());

    zdb3::Question question = Load(1000001);
    OnNextModal<CTransEditDlg>([&](CTransEditDlg *dialog) {
        QPlainTextEdit *questionArea = Area(dialog, CTransEditDlg::IDC_QUESTION);
        EXPECT_EQ(questionArea->toPlainText(), LongValueHead::Note() + QStringLiteral("\n") + text.left(LongValueHead::kHeadChars));
        EXPECT_TRUE(questionArea->isReadOnly());
        QLineEdit *answerLine = Line(dialog, CTransEditDlg::IDC_ANSWER1 + 1);
        EXPECT_EQ(answerLine->text(), LongValueHead::Shown(answer, false));
        EXPECT_TRUE(answerLine->isReadOnly());
        EXPECT_FALSE(Line(dialog, CTransEditDlg::IDC_ANSWER1)->isReadOnly());

        QPlainTextEdit *hintArea = Area(dialog, CTransEditDlg::IDC_HINT);
        EXPECT_TRUE(hintArea->isReadOnly());
        QTest::keyClick(hintArea, Qt::Key_Delete); // nothing selected: the value stays
        EXPECT_EQ(dialog->Fields().hint, hint);
        hintArea->selectAll();
        QTest::keyClick(hintArea, Qt::Key_Delete);
        EXPECT_FALSE(hintArea->isReadOnly());
        QTest::keyClicks(hintArea, QStringLiteral("new hint"));

        Line(dialog, CTransEditDlg::IDC_ANSWER1)->setText(QStringLiteral("jog"));
        Click(dialog, CTransEditDlg::IDOK_BUTTON);
    });
    ASSERT_EQ(CTransEditDlg::EditAndSave(question, QString(), nullptr), CTransEditDlg::EditOutcome::Saved);
    const zdb3::Question saved = Load(1000001);
    EXPECT_EQ(saved.GetQuestionList(), Items{text});
    EXPECT_EQ(saved.GetAnswer(0), QStringLiteral("jog"));
    EXPECT_EQ(saved.GetAnswer(1), answer);
    EXPECT_EQ(saved.GetHintList(), Items{"new hint"});
}

// Every way a learner puts a text into a field: the paste keys, the field's menu and a drop.
enum class Entry { CtrlV, ShiftInsert, Menu, Drop };

const char *EntryName(Entry entry)
{
    switch (entry) {
    case Entry::CtrlV: return "Ctrl+V";
    case Entry::ShiftInsert: return "Shift+Insert";
    case Entry::Menu: return "menu";
    case Entry::Drop: return "drop";
    }
    return "";
}

void Enter(QWidget *field, Entry entry, const QString &text)
{
    switch (entry) {
    case Entry::CtrlV:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        return;
    case Entry::ShiftInsert:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
        return;
    case Entry::Menu:
        QApplication::clipboard()->setText(text);
        // Chosen by the keys: the menu gives the field the item it was closed on.
        WhenShown([] { return QApplication::activePopupWidget(); },
                  [](QWidget *popup) {
                      auto *menu = static_cast<QMenu *>(popup);
                      for (QAction *action : menu->actions())
                          if (action->data().toInt() == CTransEditDlg::ID_EDIT_PASTE)
                              menu->setActiveAction(action);
                      QTest::keyClick(menu, Qt::Key_Return);
                  });
        emit field->customContextMenuRequested(QPoint(5, 5));
        return;
    case Entry::Drop: {
        QMimeData data;
        data.setText(text);
        auto *area = qobject_cast<QPlainTextEdit *>(field);
        QWidget *target = area ? area->viewport() : field;
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        return;
    }
    }
}

QString Shown(const QWidget *field)
{
    if (auto *line = qobject_cast<const QLineEdit *>(field))
        return line->text();
    return static_cast<const QPlainTextEdit *>(field)->toPlainText();
}

bool IsReadOnly(const QWidget *field)
{
    if (auto *line = qobject_cast<const QLineEdit *>(field))
        return line->isReadOnly();
    return static_cast<const QPlainTextEdit *>(field)->isReadOnly();
}

// A text that would take a field past the value limit never reaches it, whichever way it
// comes: laying it out would hold the window for minutes, and it could never be stored. The
// learner is told the limit; the field and what OK would store stay as they were.
TEST_F(CTransEditDlgTest, APastePastTheValueLimitIsRefusedAndTheFieldKeptAsItWas)
{
    zdb3::Question question = Load(1000001);
    CTransEditDlg dialog(question, QString());
    dialog.show();
    const QString tooLong(qsizetype(zdb3::kMaxValueBytes) + 1, u'x');
    for (int id : {int(CTransEditDlg::IDC_QUESTION), CTransEditDlg::IDC_ANSWER1 + 1}) {
        for (Entry entry : {Entry::CtrlV, Entry::ShiftInsert, Entry::Menu, Entry::Drop}) {
            SCOPED_TRACE(testing::Message() << id << " " << EntryName(entry));
            QWidget *field = ControlIds::Find(&dialog, id);
            field->setFocus();
            const QString before = Shown(field);
            const TransEditFields fields = dialog.Fields();
            messages->clear();
            AnswerNextMessage(messages);
            Enter(field, entry, tooLong);
            EXPECT_EQ(Shown(field), before); // at once, not put back afterwards
            ASSERT_TRUE(WaitUntil([this] { return !messages->isEmpty(); }, 60000));
            EXPECT_EQ(*messages, QStringList{zdb3::ValueSizeLimitText()});
            EXPECT_EQ(Shown(field), before);
            EXPECT_FALSE(IsReadOnly(field));
            EXPECT_EQ(dialog.Fields().questionText, fields.questionText);
            EXPECT_EQ(dialog.Fields().answers, fields.answers);
        }
    }
}

// A paste within the limit too long to lay out, as a line of 4 MB without a space, is taken
// whole where the caret or the selection is and shown as its head, read-only, as an opened
// value of that length is; OK stores it whole. A short paste is taken by the field itself.
TEST_F(CTransEditDlgTest, APasteTooLongToLayOutIsShownByItsHeadAndStoredWhole)
{
    const QString line(4 * 1024 * 1024, u'q');
    const QString answer(LongValueHead::kLongestWholeLine, u'a');
    const QString url = QStringLiteral("http://example.invalid/") + QString(LongValueHead::kLongestWholeLine, u'u');
    const QString hint(LongValueHead::kLongestWholeLine + 1, u'h');
    zdb3::Question question = Load(1000001);
    OnNextModal<CTransEditDlg>([&](CTransEditDlg *dialog) {
        const auto field = [dialog](int id) { return ControlIds::Find(dialog, id); };
        Area(dialog, CTransEditDlg::IDC_QUESTION)->selectAll();
        Line(dialog, CTransEditDlg::IDC_ANSWER1 + 1)->end(false);
        const struct
        {
            int id;
            Entry entry;
            QString text;
        } pastes[] = {
            {CTransEditDlg::IDC_QUESTION, Entry::CtrlV, line},
            {CTransEditDlg::IDC_ANSWER1 + 1, Entry::Menu, answer},
            {CTransEditDlg::IDC_URL, Entry::ShiftInsert, url},
            {CTransEditDlg::IDC_HINT, Entry::Drop, hint},
        };
        for (const auto &paste : pastes) {
            SCOPED_TRACE(EntryName(paste.entry));
            field(paste.id)->setFocus();
            Enter(field(paste.id), paste.entry, paste.text);
            EXPECT_TRUE(IsReadOnly(field(paste.id)));
            EXPECT_TRUE(Shown(field(paste.id)).startsWith(LongValueHead::Note()));
            EXPECT_LE(Shown(field(paste.id)).size(), LongValueHead::Note().size() + 1 + LongValueHead::kHeadChars);
        }

        // A short paste at the caret, by the keys and by the menu, as before.
        QLineEdit *firstAnswer = Line(dialog, CTransEditDlg::IDC_ANSWER1);
        firstAnswer->setFocus();
        firstAnswer->end(false);
        Enter(firstAnswer, Entry::CtrlV, QStringLiteral("s"));
        Enter(firstAnswer, Entry::Menu, QStringLiteral("!"));
        EXPECT_EQ(firstAnswer->text(), QStringLiteral("runs!"));
        EXPECT_FALSE(firstAnswer->isReadOnly());
        Click(dialog, CTransEditDlg::IDOK_BUTTON);
    });
    ASSERT_EQ(CTransEditDlg::EditAndSave(question, QString(), nullptr), CTransEditDlg::EditOutcome::Saved);
    const zdb3::Question saved = Load(1000001);
    EXPECT_EQ(saved.GetQuestionList(), Items{line});
    EXPECT_EQ(saved.GetAnswerList(), (Items{"runs!", QStringLiteral("race") + answer, "sprint"}));
    EXPECT_EQ(saved.GetExt1(), url);
    EXPECT_EQ(saved.GetHintList(), Items{hint});
}

TEST_F(CTransEditDlgTest, AChosenSoundFileIsStoredRelativeToTheVoiceFolder)
{
    zdb3::Question question = Load(1000000);
    CTransEditDlg dialog(question, QStringLiteral("/data/voice"));
    QString startedAt;
    dialog.SetSoundFileChooser([&startedAt](QWidget *, const QString &start, QString &chosen) {
        startedAt = start;
        chosen = QStringLiteral("/data/voice/sub/a.wav");
        return true;
    });
    Click(&dialog, CTransEditDlg::IDC_CHOOSE_SOUND);
    EXPECT_EQ(startedAt, QStringLiteral("/data/voice/sub/apple.wav"));
    EXPECT_EQ(Line(&dialog, CTransEditDlg::IDC_SOUND_FILE)->text(), QStringLiteral("./sub/a.wav"));

    dialog.SetSoundFileChooser([](QWidget *, const QString &, QString &) { return false; });
    Click(&dialog, CTransEditDlg::IDC_CHOOSE_SOUND);
    EXPECT_EQ(Line(&dialog, CTransEditDlg::IDC_SOUND_FILE)->text(), QStringLiteral("./sub/a.wav"));
}

TEST_F(CTransEditDlgTest, TheFieldMenuActsOnTheFieldThatOpenedIt)
{
    zdb3::Question question = Load(1000000);
    CTransEditDlg dialog(question, QString());
    dialog.show();
    QLineEdit *answer = Line(&dialog, CTransEditDlg::IDC_ANSWER1);
    QLineEdit *pronunciation = Line(&dialog, CTransEditDlg::IDC_PRONOUNCE1);
    answer->deselect();
    QApplication::clipboard()->setText(QStringLiteral("x"));
    std::map<int, bool> enabled;
    ChooseInNextPopup(0, [&enabled](QMenu *menu) {
        for (QAction *action : menu->actions())
            if (!action->isSeparator())
                enabled[action->data().toInt()] = action->isEnabled();
    });
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5), answer->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(answer, &rightClick);
    const std::map<int, bool> expected = {{CTransEditDlg::ID_EDIT_UNDO, false}, {CTransEditDlg::ID_EDIT_CUT, false},
                                          {CTransEditDlg::ID_EDIT_COPY, false}, {CTransEditDlg::ID_EDIT_PASTE, true},
                                          {CTransEditDlg::ID_EDIT_DELETE, false}};
    EXPECT_EQ(enabled, expected);

    answer->selectAll();
    dialog.OnEditCommand(CTransEditDlg::ID_EDIT_CUT);
    EXPECT_EQ(answer->text(), QString());
    EXPECT_EQ(pronunciation->text(), QStringLiteral("ˈæpəl"));
    dialog.OnEditCommand(CTransEditDlg::ID_EDIT_PASTE);
    EXPECT_EQ(answer->text(), QStringLiteral("apple"));
    dialog.OnEditCommand(CTransEditDlg::ID_EDIT_UNDO);
    EXPECT_EQ(answer->text(), QString());
}

// Another program holds the database past the save's patience: the learner is told the
// database is in use, the dialog stays open with what was typed, and an OK once the lock has
// freed stores it. Held past the patience at the open, the dialog does not open.
TEST_F(CTransEditDlgTest, ADatabaseHeldPastThePatienceKeepsTheDialogOpenWithWhatWasTyped)
{
    constexpr int kPatienceMsec = 1500;
    const QString path = db.handle->GetConnection()->FilePath();
    for (const DatabaseLockKind &lock : kDatabaseLockKinds) {
        sqliteplus::Connection other;
        other.Open(path);
        const auto hold = [&] {
            return ExecuteSql(sqliteplus::NewStatement(other), lock.begin)
                   && ExecuteSql(sqliteplus::NewStatement(other), QStringLiteral("UPDATE question SET utime=1 WHERE qid=1000001"));
        };
        const auto free = [&] { return ExecuteSql(sqliteplus::NewStatement(other), QStringLiteral("ROLLBACK")); };
        QStringList told;
        QString kept;
        int oks = 0;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget *top = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(top)) {
                told << box->text();
                box->button(QMessageBox::Ok)->click();
            } else if (auto *dialog = qobject_cast<CTransEditDlg *>(top); dialog && oks == 0) {
                Area(dialog, CTransEditDlg::IDC_QUESTION)->setPlainText(QStringLiteral("typed"));
                ++oks;
                EXPECT_TRUE(hold()) << lock.what;
                // Once this look has ended: the save's wait must not hold the timer that looks.
                QTimer::singleShot(0, [dialog] { Click(dialog, CTransEditDlg::IDOK_BUTTON); });
            } else if (dialog && oks == 1 && !told.isEmpty()) {
                kept = Area(dialog, CTransEditDlg::IDC_QUESTION)->toPlainText();
                ++oks;
                EXPECT_TRUE(free()) << lock.what;
                Click(dialog, CTransEditDlg::IDOK_BUTTON);
            }
        });
        poll.start(10);
        zdb3::Question question = Load(1000000);
        EXPECT_EQ(CTransEditDlg::EditAndSave(question, QString(), nullptr, kPatienceMsec), CTransEditDlg::EditOutcome::Saved)
            << lock.what;
        EXPECT_EQ(told, QStringList{QStringLiteral("保存できませんでした。\n") + PatientWriteRunner::InUseText()}) << lock.what;
        EXPECT_EQ(kept, QStringLiteral("typed")) << lock.what;
        EXPECT_EQ(Load(1000000).GetQuestion(0), QStringLiteral("typed")) << lock.what;
        EXPECT_EQ(question.GetQuestion(0), QStringLiteral("typed")) << lock.what;
        poll.stop();
        ASSERT_TRUE(ExecuteSql(db.handle, QStringLiteral("UPDATE question SET question='りんご' WHERE qid=1000000")));

        if (!lock.keepsReadersOut)
            continue;
        ASSERT_TRUE(hold()) << lock.what;
        told.clear();
        AnswerNextMessage(messages);
        bool opened = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (auto *dialog = qobject_cast<CTransEditDlg *>(QApplication::activeModalWidget())) {
                opened = true;
                dialog->reject();
            }
        });
        watch.start(10);
        zdb3::Question unread = Load(1000000);
        EXPECT_EQ(CTransEditDlg::EditAndSave(unread, QString(), nullptr, kPatienceMsec), CTransEditDlg::EditOutcome::Cancelled);
        EXPECT_FALSE(opened);
        EXPECT_EQ(*messages, QStringList{QStringLiteral("問題を読み込めませんでした。\n") + PatientWriteRunner::InUseText()});
        EXPECT_TRUE(free());
    }
}

} // namespace
