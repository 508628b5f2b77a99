/*
 * Drives the options dialog through its widgets on top of OptionFixture: the fixture's constructor
 * first writes the options to the registry and to the learner's file, then each test opens a new
 * COptionTreeDlg on the fixture's services, changes controls found by page and control id, and
 * presses the buttons with ids 1 and 2, which the results show as OK and Cancel. ReadStored
 * reloads both stores from disk into new objects, so what was saved is checked apart from the
 * options held in memory. Message boxes shown between AnswerMessages and StopAnswering are
 * answered by a polling timer that records each text.
 */
#include "app/options/COptionPage.h"
#include "app/options/COptionTreeDlg.h"
#include "app/options/COptionpageVoice.h"
#include "app/options/OptionDialogServices.h"
#include "app/options/OptionPageIds.h"
#include "platform/AgentLink.h"
#include "platform/ControlIds.h"
#include "settings/CIniFileStore.h"
#include "tests/support/FakeAgentPeer.h"
#include "tests/app/options/OptionFixture.h"
#include "tests/support/WhenModalShown.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

// The options dialog as the learner uses it: each page's controls saved by OK into the
// registry and the learner's option file, Cancel leaving both, the refusals, the option
// files of the "高度な設定" menu, the web dictionaries and the voice page's agent.

namespace {

namespace O = UserOption;
namespace P = OptionPage;

// No agent program exists at this path, so the agent cannot be started unless a test supplies a
// listening fake peer.
const QString kNoAgent = QStringLiteral("/nonexistent/ZelAgent");

class COptionTreeDlgTest : public ::testing::Test, public OptionFixture
{
public:
    COptionTreeDlgTest()
    {
        // The learner's file and the registry hold the options before the dialog opens.
        EXPECT_TRUE(options.Save());
        // Saving both before any dialog opens gives Cancel and OK files to compare against.
        EXPECT_TRUE(system.Save());
        // A second CUserOptions over the learner's ini file, in section ZEL, takes a copy of the
        // options so the file starts equal to what the registry holds.
        CIniFileStore store(LearnerFile(), QStringLiteral("ZEL"));
        CUserOptions file(&store, system);
        options.CopyAll(file);
        EXPECT_TRUE(file.Save());
    }

    COptionTreeDlg &Open()
    {
        // Assigning a new dialog destroys the previous one, so a test that opens twice works on a
        // dialog that reads the options as the last OK or Cancel left them.
        dialog_ = std::make_unique<COptionTreeDlg>(services_);
        dialog_->show();
        return *dialog_;
    }

    template <class T = QWidget>
    T *Control(int page, int id)
    {
        // Searches under the widget Page returns for that page id, so the same control id is
        // looked up per page.
        return ControlIds::FindAs<T>(dialog_->Page(page), id);
    }

    QPushButton *Button(int id) { return ControlIds::FindAs<QPushButton>(dialog_.get(), id); }

    // The options as the registry file and the learner's file hold them now.
    struct Stored
    {
        // Member order matters: each later object is built over the raw pointer of an earlier one,
        // and members are destroyed in reverse order, so the options go before the stores they
        // read.
        std::unique_ptr<CRegistryStore> registry;
        std::unique_ptr<CSystemSettings> system;
        std::unique_ptr<CUserOptions> fromRegistry;
        std::unique_ptr<CIniFileStore> fileStore;
        std::unique_ptr<CUserOptions> fromFile;
    };
    Stored ReadStored() const
    {
        Stored stored;
        // A fresh registry store, so the values come from what was written, not from the fixture's
        // objects in memory.
        stored.registry = std::make_unique<CRegistryStore>(QStringLiteral("Orvane Labs"), QStringLiteral("ZEL7"));
        stored.system = std::make_unique<CSystemSettings>(stored.registry.get(), BuiltShareFolder());
        // System settings load first, since both CUserOptions objects below are built over them.
        stored.system->LoadQuiet();
        stored.fromRegistry = std::make_unique<CUserOptions>(stored.registry.get(), *stored.system);
        stored.fromRegistry->LoadQuiet();
        stored.fileStore = std::make_unique<CIniFileStore>(LearnerFile(), QStringLiteral("ZEL"));
        stored.fromFile = std::make_unique<CUserOptions>(stored.fileStore.get(), *stored.system);
        stored.fromFile->LoadQuiet();
        return stored;
    }

    // Accepts the message boxes shown until StopAnswering, recording their texts. The
    // timer is the fixture's, so no answer outlives the test that asked for it.
    void AnswerMessages(QMessageBox::StandardButton answer = QMessageBox::Ok)
    {
        // Dropping the earlier connection keeps a second call from answering each box twice or
        // with the old button.
        answerTimer_.disconnect();
        QObject::connect(&answerTimer_, &QTimer::timeout, [this, answer] {
            // Only a modal QMessageBox is answered; ticks with no box, or with another modal
            // widget, do nothing.
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                messages_ << box->text();
                // When the box has no button of the asked kind, accept closes it instead.
                if (QAbstractButton *button = box->button(answer))
                    button->click();
                else
                    box->accept();
            }
        });
        // The boxes are shown modally from inside the clicked handler, so the test cannot answer
        // them in line; the timer fires every 10 ms in the box's own event loop.
        answerTimer_.start(10);
    }
    void StopAnswering() { answerTimer_.stop(); }

    // Declared before services_, which takes its address, so it is built first.
    AgentLink agent_{kNoAgent};
    // Tests set members such as openHelp and setBackground before calling Open, which hands
    // services_ to the dialog.
    OptionDialogServices services_{options, system, webDicts, LearnerFile(), nullptr, &agent_, nullptr, {}, nullptr,
                                   [](const QString &) { return true; }};
    std::unique_ptr<COptionTreeDlg> dialog_;
    QStringList messages_;
    QTimer answerTimer_;
};

TEST_F(COptionTreeDlgTest, TheTreeListsTheTenPagesAndShowsTheRememberedOne)
{
    // The remembered page is the voice page, so Open must show it.
    options[O::LastOptionSelectedTabId].Set(P::kVoice);
    Open();
    EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("オプション設定"));
    EXPECT_EQ(dialog_->CurrentPageId(), P::kVoice);
    auto *tree = ControlIds::FindAs<QTreeWidget>(dialog_.get(), COptionTreeDlg::kTreeId);
    QStringList texts;
    // The iterator visits children right after their parent, so the list is in tree order while
    // topLevelItem counts only the top level.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        texts << (*it)->text(0);
    EXPECT_EQ(texts, (QStringList{"全般", "学習", "タイピングモード", "４択モード", "カードモード", "画面デザイン",
                                  "音声再生", "外部連携", "Web辞書検索", "ファイル"}));
    EXPECT_TRUE(tree->topLevelItem(1)->isExpanded());
    // Choosing an item switches the page and stores its id in the options at once, without OK.
    tree->setCurrentItem(tree->topLevelItem(3));
    EXPECT_EQ(dialog_->CurrentPageId(), P::kFile);
    EXPECT_EQ(options[O::LastOptionSelectedTabId].Value(), P::kFile);
}

TEST_F(COptionTreeDlgTest, F1AndTheHelpButtonOpenTheManualsPageOnOptions)
{
    QStringList pages;
    services_.openHelp = [&](const QString &page) {
        pages << page;
        return true;
    };
    Open();
    dialog_->activateWindow();
    // A key click reaches only the active window, so wait for the dialog to be active before
    // pressing F1.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
    QTest::keyClick(dialog_.get(), Qt::Key_F1);
    Button(COptionTreeDlg::kHelpId)->click();
    // F1 and the help button each call openHelp once with the same page.
    EXPECT_EQ(pages, (QStringList{"option.html", "option.html"}));
}

TEST_F(COptionTreeDlgTest, AnUnknownRememberedPageShowsTheGeneralPage)
{
    options[O::LastOptionSelectedTabId].Set(999);
    Open();
    // An id that names no page falls back to the general page, and that id replaces the remembered
    // one.
    EXPECT_EQ(dialog_->CurrentPageId(), P::kGeneral);
    EXPECT_EQ(options[O::LastOptionSelectedTabId].Value(), P::kGeneral);
}

TEST_F(COptionTreeDlgTest, EachPageIsSavedByOkIntoTheRegistryAndTheLearnersFile)
{
    struct Case
    {
        int page;
        std::function<void(COptionTreeDlgTest &)> change;
        std::function<bool(const CUserOptions &, const CSystemSettings &)> saved;
    };
    // Each case changes one control on one page and names the option OK must save; the check runs
    // on the options in memory, on the registry and on the learner's file.
    const Case cases[] = {
        {P::kGeneral, [](auto &t) { t.template Control<QSpinBox>(P::kGeneral, 1157)->setValue(42); },
         [](auto &o, auto &) { return o[O::DefaultQuestionCount].Value() == 42; }},
        {P::kReply, [](auto &t) { t.template Control<QCheckBox>(P::kReply, 1153)->click(); },
         [](auto &o, auto &) { return o[O::AlwaysShowHint].Value(); }},
        {P::kReplyInput, [](auto &t) { t.template Control<QRadioButton>(P::kReplyInput, 1165)->click(); },
         [](auto &o, auto &) { return o[O::MultiJudgeCount].Value() == 1; }},
        {P::kReplySelect, [](auto &t) { t.template Control<QCheckBox>(P::kReplySelect, 1158)->click(); },
         [](auto &o, auto &) { return !o[O::UseSelectionStrReturn].Value(); }},
        {P::kReplyCard, [](auto &t) { t.template Control<QCheckBox>(P::kReplyCard, 1231)->click(); },
         [](auto &o, auto &) { return !o[O::ShowAnswerOnMakeExamCard].Value(); }},
        {P::kSkin, [](auto &t) { t.template Control<QLineEdit>(P::kSkin, 1095)->setText("/skins/mine.lua"); },
         [](auto &o, auto &) { return o[O::Skin7Path].Value() == "/skins/mine.lua"; }},
        {P::kVoice, [](auto &t) { t.template Control<QCheckBox>(P::kVoice, 1173)->click(); },
         [](auto &o, auto &) { return o[O::StopVoiceOnNextQuestion].Value(); }},
        {P::kExternal, [](auto &t) { t.template Control<QComboBox>(P::kExternal, 1351)->setCurrentIndex(0); },
         [](auto &o, auto &) { return o[O::AutoWebdicSearchTiming].Value() == 0; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page);
        // A new dialog for each case, so each starts from the options saved by the previous OK.
        Open();
        c.change(*this);
        Button(1)->click();
        EXPECT_EQ(dialog_->result(), QDialog::Accepted);
        Stored stored = ReadStored();
        EXPECT_TRUE(c.saved(options, system));
        EXPECT_TRUE(c.saved(*stored.fromRegistry, *stored.system));
        EXPECT_TRUE(c.saved(*stored.fromFile, *stored.system));
    }
    // The file page's settings are the installation's: the registry keeps them.
    Open();
    // Clicking toggles the backup checkbox, and the stored flag reads false after OK.
    Control<QCheckBox>(P::kFile, 1331)->click();
    Control<QLineEdit>(P::kFile, 1098)->setText(QStringLiteral("/my/voices"));
    Button(1)->click();
    Stored stored = ReadStored();
    EXPECT_FALSE((*stored.system)[SystemSetting::MakeBackupFlag].Value());
    EXPECT_EQ((*stored.system)[SystemSetting::WavVoiceFolder].Value(), QStringLiteral("/my/voices"));
}

TEST_F(COptionTreeDlgTest, CancelLeavesTheOptionsAndBothFilesAsTheyWere)
{
    // The raw bytes of both files are kept so the test can show Cancel wrote nothing at all.
    const QByteArray registryBefore = ReadFile(home.RegistryFile());
    const QByteArray fileBefore = ReadFile(LearnerFile());
    int background = -1;
    // Records the colour the dialog applies; after Cancel it must be the stored background colour.
    services_.setBackground = [&](int colour) { background = colour; };
    Open();
    Control<QSpinBox>(P::kGeneral, 1157)->setValue(99);
    Control<QCheckBox>(P::kReply, 1156)->click();
    Button(COptionTreeDlg::kRestoreId)->click();
    Button(2)->click();
    EXPECT_EQ(dialog_->result(), QDialog::Rejected);
    // 15 is the count the options held before the dialog; the 99 typed is dropped.
    EXPECT_EQ(options[O::DefaultQuestionCount].Value(), 15);
    EXPECT_FALSE(options[O::NoMistakeFlash].Value());
    EXPECT_EQ(background, options[O::BackgroundColor].Value()) << "the stored colour is put back";
    EXPECT_EQ(ReadFile(home.RegistryFile()), registryBefore);
    EXPECT_EQ(ReadFile(LearnerFile()), fileBefore);
}

TEST_F(COptionTreeDlgTest, AMissingSwitchedOnSoundRefusesOk)
{
    Open();
    // The correct-answer sound is set to a file that does not exist in the test home.
    Control<QLineEdit>(P::kReply, 1060)->setText(home.Root() + QStringLiteral("/gone.wav"));
    AnswerMessages();
    Button(1)->click();
    StopAnswering();
    // OK shows two boxes, the missing file and then the refusal to update, and the dialog stays
    // open on the page with the bad value.
    EXPECT_EQ(messages_, (QStringList{"正解時の効果音ファイルが見つかりません。設定し直してください。", "更新できませんでした"}));
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_EQ(dialog_->CurrentPageId(), P::kReply);

    // Switched off, the sound is stored as none.
    Control<QCheckBox>(P::kReply, 1066)->click();
    // Switching the sound off disables the path field, and OK then accepts and saves an empty
    // path.
    EXPECT_FALSE(Control(P::kReply, 1060)->isEnabled());
    Button(1)->click();
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    EXPECT_EQ(options[O::CorrectSound].Value(), QString());
}

TEST_F(COptionTreeDlgTest, ValuesOfNoControlOfTheirOwnAreShownAsTheNearestAndSavedSo)
{
    // 55 is not an entry of the opacity list, so the list shows 50% and OK saves 50.
    options[O::Opacity].Set(55);
    // MultiJudgeCount 2 has no radio button of its own: the button 1164 is checked, control 1069
    // is disabled, and OK saves 0.
    options[O::MultiJudgeCount].Set(2);
    Open();
    EXPECT_EQ(Control<QComboBox>(P::kReply, 1090)->currentText(), QStringLiteral("50%"));
    EXPECT_TRUE(Control<QRadioButton>(P::kReplyInput, 1164)->isChecked());
    EXPECT_FALSE(Control(P::kReplyInput, 1069)->isEnabled());
    Button(1)->click();
    EXPECT_EQ(options[O::Opacity].Value(), 50);
    EXPECT_EQ(options[O::MultiJudgeCount].Value(), 0);
}

TEST_F(COptionTreeDlgTest, ThePartialMatchSwitchesExcludeEachOtherAndEnableTheirCount)
{
    options[O::JudgeByHeadReply].Set(true);
    Open();
    auto *head = Control<QCheckBox>(P::kReplyInput, 1174);
    auto *sub = Control<QCheckBox>(P::kReplyInput, 1175);
    EXPECT_TRUE(Control(P::kReplyInput, 1194)->isEnabled());
    // Checking 1175 unchecks 1174, and control 1194 stays enabled while either switch is on; with
    // both off it is disabled.
    sub->click();
    EXPECT_TRUE(sub->isChecked());
    EXPECT_FALSE(head->isChecked());
    EXPECT_TRUE(Control(P::kReplyInput, 1194)->isEnabled());
    sub->click();
    EXPECT_FALSE(Control(P::kReplyInput, 1194)->isEnabled());
    // Switching 1174 back on, OK saves JudgeByHeadReply on and JudgeBySubReply off.
    head->click();
    Button(1)->click();
    EXPECT_TRUE(options[O::JudgeByHeadReply].Value());
    EXPECT_FALSE(options[O::JudgeBySubReply].Value());
}

TEST_F(COptionTreeDlgTest, TheOptionFileMenuListsTheFilesAndGreysItsSubmenusWithoutThem)
{
    // With the learner's file removed and no files in the options folder, the two submenus after
    // the first two commands are disabled.
    QFile::remove(LearnerFile());
    Open();
    std::unique_ptr<QMenu> empty(dialog_->BuildOptionFileMenu());
    const QList<QAction *> top = empty->actions();
    ASSERT_EQ(top.size(), 4);
    EXPECT_EQ(top[0]->text(), QStringLiteral("ファイルから開く(&O)..."));
    EXPECT_EQ(top[1]->text(), QStringLiteral("名前をつけて保存(&S)..."));
    EXPECT_EQ(top[2]->text(), QStringLiteral("読み込み(&L)"));
    EXPECT_FALSE(top[2]->menu()->isEnabled());
    EXPECT_FALSE(top[3]->menu()->isEnabled());

    // b.ini is written before a.ini, so the order the load list shows is checked against the order
    // of writing.
    WriteFile(OptionsFolder() + QStringLiteral("/b.ini"), "[ZEL]\n");
    WriteFile(OptionsFolder() + QStringLiteral("/a.ini"), "[ZEL]\n");
    std::unique_ptr<QMenu> menu(dialog_->BuildOptionFileMenu());
    QStringList load;
    QList<int> commands;
    for (QAction *action : menu->actions()[2]->menu()->actions()) {
        load << action->text();
        commands << action->data().toInt();
    }
    // The load submenu lists b.ini as 2 with command 2003, then a.ini as 1 with command 2001; the
    // last entry of the next submenu carries 2002.
    EXPECT_EQ(load, (QStringList{"2 : b.ini", "1 : a.ini"}));
    EXPECT_EQ(commands, (QList<int>{2003, 2001}));
    EXPECT_EQ(menu->actions()[3]->menu()->actions().last()->data().toInt(), 2002);
}

TEST_F(COptionTreeDlgTest, AnImportedFileIsShownAndTakesEffectOnlyWithOk)
{
    WriteFile(OptionsFolder() + QStringLiteral("/a.ini"), "[ZEL]\nsettings\\1\\default-question-count=77\n");
    WriteFile(OptionsFolder() + QStringLiteral("/b.ini"), "[ZEL]\nunknown=1\n");
    Open();
    // Only the list of files is needed here; the caller owns the returned menu, so it is deleted
    // at once.
    delete dialog_->BuildOptionFileMenu(); // lists the files for the commands

    AnswerMessages(QMessageBox::Yes);
    // Each command asks first and is answered Yes; b.ini then adds a box saying it has no options,
    // so three boxes in all.
    dialog_->RunOptionFileCommand(2003); // b.ini holds no option
    dialog_->RunOptionFileCommand(2001);
    StopAnswering();
    ASSERT_EQ(messages_.size(), 3);
    EXPECT_EQ(messages_[0], QStringLiteral("%1 からオプション設定を読み込んでよろしいですか？")
                                .arg(OptionsFolder() + QStringLiteral("/b.ini")));
    EXPECT_EQ(messages_[1], OptionsFolder() + QStringLiteral("/b.ini にはオプション設定が含まれていません。"));
    // The imported 77 shows in the general page's spin box while the options keep 15 until OK.
    EXPECT_EQ(Control<QSpinBox>(P::kGeneral, 1157)->value(), 77);
    EXPECT_EQ(options[O::DefaultQuestionCount].Value(), 15) << "not yet in force";

    // Cancel drops the import, leaving 15.
    Button(2)->click();
    EXPECT_EQ(options[O::DefaultQuestionCount].Value(), 15);

    messages_.clear();
    AnswerMessages();
    Open();
    // ImportFile called directly shows no box, and OK then puts 77 into the options and the
    // learner's file.
    ASSERT_TRUE(dialog_->ImportFile(OptionsFolder() + QStringLiteral("/a.ini")));
    Button(1)->click();
    StopAnswering();
    EXPECT_EQ(messages_, QStringList());
    EXPECT_EQ(options[O::DefaultQuestionCount].Value(), 77);
    EXPECT_EQ(ReadStored().fromFile->operator[](O::DefaultQuestionCount).Value(), 77);
}

TEST_F(COptionTreeDlgTest, ExportWritesTheOptionsAFileCanBeReadBackFrom)
{
    options[O::DefaultQuestionCount].Set(23);
    Open();
    delete dialog_->BuildOptionFileMenu(); // lists the files for the commands
    AnswerMessages(QMessageBox::Yes);
    // Command 2002 asks before overwriting the learner's file, and with Yes writes 23 to it.
    dialog_->RunOptionFileCommand(2002); // overwrite user01.ini
    // A path in a folder that does not exist cannot be written, so export fails and shows the
    // second box.
    EXPECT_FALSE(dialog_->ExportFile(home.Root() + QStringLiteral("/missing/x.ini")));
    StopAnswering();
    ASSERT_EQ(messages_.size(), 2);
    EXPECT_EQ(messages_[0], QStringLiteral("%1 にオプション設定を上書き保存してよろしいですか？").arg(LearnerFile()));
    EXPECT_EQ(ReadStored().fromFile->operator[](O::DefaultQuestionCount).Value(), 23);
    EXPECT_TRUE(messages_[1].endsWith(QStringLiteral("にオプション設定を保存できませんでした。")));
}

TEST_F(COptionTreeDlgTest, TheWebDictionaryPageWritesItsRowsOnOkAndRefusesATwentyFirst)
{
    Open();
    auto *title = Control<QLineEdit>(P::kWebdic, 1271);
    auto *add = Control<QPushButton>(P::kWebdic, 1012);
    AnswerMessages();
    // Twenty-one adds against a limit of 20: only the last is refused, with one box.
    for (int i = 0; i < 21; ++i) {
        title->setText(QStringLiteral("辞書%1").arg(i));
        add->click();
    }
    StopAnswering();
    EXPECT_EQ(messages_, QStringList{QStringLiteral("登録できるのは 20 個までです。")});
    auto *list = Control<QTreeWidget>(P::kWebdic, 1184);
    ASSERT_EQ(list->topLevelItemCount(), 20);
    // Only the first row is checked, so of the rows kept the first is enabled and the second is
    // not.
    list->topLevelItem(0)->setCheckState(0, Qt::Checked);
    // Keep two rows, so the file shows the blank slots after them.
    for (int i = 0; i < 18; ++i) {
        // Deleting the row at index 2 eighteen times leaves rows 0 and 1 of the twenty.
        list->setCurrentItem(list->topLevelItem(2));
        Control<QPushButton>(P::kWebdic, 1014)->click();
    }
    Button(1)->click();
    WebDictList read;
    // Reading the saved file back gives the two rows; the file still holds keys up to slot 19 for
    // the emptied slots.
    read.LoadWebDictList(home.Root() + QStringLiteral("/webdic.ini"));
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read.At(0).title, QStringLiteral("辞書0"));
    EXPECT_TRUE(read.At(0).enabled);
    EXPECT_FALSE(read.At(1).enabled);
    EXPECT_EQ(webDicts.Count(), 2);
    const QByteArray file = ReadFile(home.Root() + QStringLiteral("/webdic.ini"));
    EXPECT_TRUE(file.contains("19_dictype="));
}

TEST_F(COptionTreeDlgTest, TheVoicePageSendsItsRequestsToARunningAgentAtOnce)
{
    FakeAgentPeer peer;
    // The listening fake peer stands in for a running agent and records each message it receives.
    ASSERT_TRUE(peer.Listen());
    Open();
    dialog_->ShowPage(P::kVoice);
    EXPECT_FALSE(Control(P::kVoice, 1169)->isEnabled()) << "no speech voice here";
    EXPECT_FALSE(Control(P::kVoice, 1196)->isEnabled());
    EXPECT_EQ(Control<QLineEdit>(P::kVoice, 1176)->text(), QStringLiteral("Zelvo"));
    Control<QCheckBox>(P::kVoice, 1170)->click();
    ASSERT_TRUE(Control<QCheckBox>(P::kVoice, 1170)->isChecked());
    EXPECT_TRUE(Control(P::kVoice, 1197)->isEnabled());
    Control<QSlider>(P::kVoice, 1185)->setValue(150);
    EXPECT_EQ(Control<QLineEdit>(P::kVoice, 1275)->text(), QStringLiteral("150"));
    auto *languages = Control<QComboBox>(P::kVoice, 1197);
    ASSERT_GE(languages->count(), 3);
    languages->setCurrentIndex(2);
    // setCurrentIndex alone does not emit activated, so the test emits it as a choice by the
    // learner would.
    emit languages->activated(2);
    Control<QPushButton>(P::kVoice, 1015)->click();
    // Clicking 1015 sends three messages in order: the slider value 150 with code 100, the chosen
    // language with code 102, and the name in 1176 with code 0; the wait allows up to 5000 ms.
    QTRY_COMPARE_WITH_TIMEOUT(peer.Received().size(), 3, 5000);
    const QList<CopyDataMessage> received = peer.Received();
    EXPECT_EQ(received[0].code, 100u);
    EXPECT_EQ(received[0].text, QStringLiteral("150"));
    EXPECT_EQ(received[1].code, 102u);
    EXPECT_EQ(received[1].text, QStringLiteral("411,jpx/ja"));
    EXPECT_EQ(received[2].code, 0u);
    EXPECT_EQ(received[2].text, QStringLiteral("Zelvo"));
    Button(1)->click();
    EXPECT_TRUE(options[O::UseAgentVoice].Value());
    EXPECT_EQ(options[O::AgentPitch].Value(), 150);
    EXPECT_EQ(options[O::AgentLanguageId].Value(), QStringLiteral("411,jpx/ja"));
}

TEST_F(COptionTreeDlgTest, AnAgentThatCannotBeStartedLeavesItsSwitchOff)
{
    Open();
    AnswerMessages();
    // With no peer and no agent program at the path, switching 1170 on shows one box, leaves the
    // switch off and keeps 1169 checked.
    Control<QCheckBox>(P::kVoice, 1170)->click();
    StopAnswering();
    EXPECT_EQ(messages_, QStringList{COptionpageVoice::kAgentUnavailable});
    EXPECT_FALSE(Control<QCheckBox>(P::kVoice, 1170)->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(P::kVoice, 1169)->isChecked());
}

} // namespace
