/*
 * Exercises the recent-set list and CurrentSection, which ties a study database, a StudyContext,
 * user options, an application hook and a window hook together. FakeApp plays the application: it
 * moves context.sid when a path resolves and refuses mode 6 unless voice is on. ScriptedSectionUi
 * plays the window: it answers each chooser from a script and counts what it was asked. The
 * fixture builds a small folder tree. Each test then drives CurrentSection through a start, a pick
 * from the recent list or a mode change, and checks the context, the list and the options as a
 * fresh load from the registry sees them.
 */
#include "app/maindialog/CurrentSection.h"
#include "app/maindialog/CurrentSectionApp.h"
#include "app/maindialog/CurrentSectionUi.h"
#include "app/maindialog/RecentSectionList.h"
#include "app/choosers/StudyModeNames.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/Folder.h"
#include "db/StudyContext.h"
#include "tests/support/LearnerFixture.h"
#include "db/SqlRoutines.h"
#include "tests/support/ModelRows.h"

#include <QElapsedTimer>

#include <deque>
#include <map>

namespace {

// A reference, so that it never reads the text before it is made.
const QString &kChooser = RecentSectionList::kChooserItem;

// Eight paths, a to h, are remembered newest first, yet only h down to c remain, because the list
// keeps six paths plus the chooser entry, which sits last. RecentPaths gives the five paths below
// the top one, so "h", the current path, is not among them. Selecting index 3 ("e") and
// remembering it again moves it to the top instead of adding a copy, and the selection follows it
// to 0.
TEST(RecentSectionList, HoldsSevenItemsAtMostAndMovesARepeatToTheTop)
{
    RecentSectionList list;
    EXPECT_EQ(list.Items(), QStringList{kChooser});
    for (const char *path : {"a", "b", "c", "d", "e", "f", "g", "h"})
        list.Remember(QString::fromLatin1(path));
    EXPECT_EQ(list.Items(), QStringList({"h", "g", "f", "e", "d", "c", kChooser}));
    EXPECT_EQ(list.RecentPaths(), QStringList({"g", "f", "e", "d", "c"}));

    list.Select(3);
    list.Remember(QStringLiteral("e"));
    EXPECT_EQ(list.Items(), QStringList({"e", "h", "g", "f", "d", "c", kChooser}));
    EXPECT_EQ(list.Selection(), 0);
    EXPECT_TRUE(list.IsChooser(6));
}

// Reset takes the current path and the stored recent ones. The empty entry, the "a" equal to the
// current path and the second "b" are dropped, giving a, b, c. RecentPaths always has five
// entries, padded with empty strings. An empty current path with empty recents leaves only the
// chooser entry.
TEST(RecentSectionList, RestoredListSkipsEmptyRepeatedAndCurrentPaths)
{
    RecentSectionList list;
    list.Reset(QStringLiteral("a"), {"b", "", "a", "b", "c"});
    EXPECT_EQ(list.Items(), QStringList({"a", "b", "c", kChooser}));
    EXPECT_EQ(list.RecentPaths(), QStringList({"b", "c", "", "", ""}));
    list.Reset(QString(), {"", "", "", "", ""});
    EXPECT_EQ(list.Items(), QStringList{kChooser});
}

// The context's set follows the path, as the application object does it.
class FakeApp : public CurrentSectionApp
{
public:
    FakeApp(sqliteplus::StatementPtr handle, StudyContext &context) : handle_(std::move(handle)), context_(context) {}

    // Resolves the path from the root folder; a negative id means no such element, and the context
    // is then left as it was.
    bool SelectSectionByPath(const QString &path) override
    {
        const int eid = zdb3::GetElementIdByPath(handle_, zdb3::kRootFolderId, path);
        if (eid < 0)
            return false;
        context_.sid = eid;
        return true;
    }
    // Mode 6 is refused while voice is false, and each refusal is counted so a test can tell how
    // many paths asked for it.
    bool CheckSpeechForMode(int mid) override
    {
        if (mid == 6 && !voice) {
            ++refusals;
            return false;
        }
        return true;
    }

    bool voice = false;
    int refusals = 0;

private:
    sqliteplus::StatementPtr handle_;
    StudyContext &context_;
};

// Answers the choosers from a script and records what the window was asked.
class ScriptedSectionUi : public CurrentSectionUi
{
public:
    explicit ScriptedSectionUi(sqliteplus::StatementPtr handle) : handle_(std::move(handle)) {}

    struct Asked
    {
        QString prompt;
        QString path;
        int sid;
    };

    // Each call is recorded first, so a cancel also shows in asked. The script is read front to
    // back, and an empty script answers as a cancel with the out parameters untouched.
    bool ChooseSection(const QString &prompt, const QString &path, int sid, QString &chosenPath,
                       int &chosenId) override
    {
        asked.push_back({prompt, path, sid});
        if (sections.empty())
            return false;
        chosenPath = sections.front().first;
        chosenId = sections.front().second;
        sections.pop_front();
        return true;
    }
    // With lookupUnread set, the answer is Unread and sid is not written. Otherwise the path is
    // resolved from the root, and a negative id means Missing.
    Lookup FindSection(const QString &path, int &sid) override
    {
        if (lookupUnread)
            return Lookup::Unread;
        sid = zdb3::GetElementIdByPath(handle_, zdb3::kRootFolderId, path);
        return sid >= 0 ? Lookup::Found : Lookup::Missing;
    }
    // A mode below zero cancels; any other value is handed back, so a test can offer a mode that
    // the app then refuses.
    bool ChooseMode(int &mid) override
    {
        if (mode < 0)
            return false;
        mid = mode;
        return true;
    }
    void ShowMessage(const QString &text) override { messages.append(text); }
    void CloseSplash() override { ++splashCloses; }
    void RefreshView() override { ++refreshes; }
    void AddFirstSectionToSmartLearning() override { ++smartLearningAdds; }

    std::deque<std::pair<QString, int>> sections; // none left means cancel
    int mode = -1;                                // -1 means cancel
    std::vector<Asked> asked;
    QStringList messages;
    int splashCloses = 0;
    int refreshes = 0;
    int smartLearningAdds = 0;
    // The lookup of a recent set could not read the database (the host told the learner).
    bool lookupUnread = false;

private:
    sqliteplus::StatementPtr handle_;
};

// The sample set, the sets "英語/A" to "英語/D" and "英語/empty" (no usable question).
class CurrentSectionTest : public LearnerFixture
{
protected:
    // Builds the tree each test starts from: the sample set with two answered questions in its own
    // folder, sets A to D with one each under the folder held in english, and the set held in
    // empty with none.
    CurrentSectionTest()
    {
        const int sampleFolder = zdb3::Folder(handle, zdb3::kRootFolderId).CreateFolder(QStringLiteral("中学生向け問題"));
        sample = AddSet(sampleFolder, QStringLiteral("中学校 学校・教室などの単語"), 2);
        english = zdb3::Folder(handle, zdb3::kRootFolderId).CreateFolder(QStringLiteral("英語"));
        for (const char *name : {"A", "B", "C", "D"})
            sets[name[0]] = AddSet(english, QString::fromLatin1(name), 1);
        empty = AddSet(english, QStringLiteral("empty"), 0);
    }

    // Each set first gets one unanswered question, so even the empty set holds a question row
    // while having nothing to study; then the given number of answered questions follow. lastQid
    // is shared by all sets, so ids never repeat: the sample set takes 1 to 3, set A takes 4 and
    // 5, and so on.
    int AddSet(int fid, const QString &name, int questions)
    {
        zdb3::Section set = zdb3::Folder(handle, fid).CreateSection(name);
        // A question without its answer cannot be studied.
        EXPECT_TRUE(modelrows::AddQuestion(handle, modelrows::Question(++lastQid, QStringLiteral("q")), set.GetSid()));
        for (int i = 0; i < questions; ++i)
            EXPECT_TRUE(modelrows::AddQuestion(handle, modelrows::Question(++lastQid, QStringLiteral("q"), QStringLiteral("a")),
                                               set.GetSid()));
        return set.GetSid();
    }

    // Writes the last set and all five recent slots. recent.value(n) yields an empty string past
    // the list's end, so a shorter list clears the later slots; {"英語/B", "英語/C"} leaves slots 3 to
    // 5 empty.
    void SetOptions(const QString &last, const QStringList &recent)
    {
        options[UserOption::LastSection].Set(last);
        const UserOption::Text recentOptions[] = {UserOption::RecentSectionPath01, UserOption::RecentSectionPath02,
                                                  UserOption::RecentSectionPath03, UserOption::RecentSectionPath04,
                                                  UserOption::RecentSectionPath05};
        for (int n = 0; n < 5; ++n)
            options[recentOptions[n]].Set(recent.value(n));
    }

    // The options as the next start reads them from the registry.
    QStringList StoredSections()
    {
        // A separate CUserOptions over the same registry is loaded, so only saved values show up,
        // not ones merely set in the fixture's options. The result holds six strings: the last
        // set, then the five recent slots.
        CUserOptions stored(&registry, system);
        stored.LoadQuiet();
        return {stored[UserOption::LastSection].Value(), stored[UserOption::RecentSectionPath01].Value(),
                stored[UserOption::RecentSectionPath02].Value(), stored[UserOption::RecentSectionPath03].Value(),
                stored[UserOption::RecentSectionPath04].Value(), stored[UserOption::RecentSectionPath05].Value()};
    }

    int sample = -1;
    int english = -1;
    int lastQid = 0;
    int empty = -1;
    std::map<char, int> sets;
    StudyContext context;
    FakeApp app{handle, context};
    ScriptedSectionUi ui{handle};
    // Members are initialised in declaration order, so current is built after the context, app and
    // window it is given.
    CurrentSection current{handle, context, options, app, ui};
};

// The stored list holds an empty slot and a repeat of the last set; both are dropped. The last set
// becomes current without asking the window, and a normal start adds nothing to smart learning.
TEST_F(CurrentSectionTest, StartRestoresTheLastSetWithTheRecentOnes)
{
    SetOptions(QStringLiteral("英語/A"), {"英語/B", "", "英語/A", "英語/C", "英語/D"});
    ASSERT_TRUE(current.LoadRecentSections());
    EXPECT_EQ(current.Recent().Items(), QStringList({"英語/A", "英語/B", "英語/C", "英語/D", kChooser}));
    EXPECT_EQ(current.Recent().Selection(), 0);
    EXPECT_EQ(current.Path(), QStringLiteral("英語/A"));
    EXPECT_EQ(context.sid, sets['A']);
    EXPECT_FALSE(current.IsEmptySet());
    EXPECT_TRUE(ui.asked.empty());
    EXPECT_EQ(ui.smartLearningAdds, 0);
}

// With no stored options the start is a first run. The chooser opens once with the sample set
// preselected, and the splash is closed once. The picked set B becomes current and the first set
// is added to smart learning once. Only B is saved; the five recent slots stay empty.
TEST_F(CurrentSectionTest, FirstRunOffersTheSampleSetInTheChooser)
{
    ui.sections = {{QStringLiteral("英語/B"), sets['B']}};
    ASSERT_TRUE(current.LoadRecentSections());
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].prompt, QStringLiteral("学習する問題集を選択してください"));
    EXPECT_EQ(ui.asked[0].path, CurrentSection::kSampleSectionPath);
    EXPECT_EQ(ui.asked[0].sid, sample);
    EXPECT_EQ(ui.splashCloses, 1);
    EXPECT_EQ(current.Recent().Items(), QStringList({"英語/B", kChooser}));
    EXPECT_EQ(context.sid, sets['B']);
    EXPECT_EQ(ui.smartLearningAdds, 1);
    EXPECT_EQ(StoredSections(), QStringList({"英語/B", "", "", "", "", ""}));
}

// The script holds no answer, so the first-run chooser is cancelled. The sample set stays current,
// is listed, is saved as the last set and is still given to smart learning.
TEST_F(CurrentSectionTest, FirstRunCancelledKeepsAndListsTheSampleSet)
{
    ASSERT_TRUE(current.LoadRecentSections());
    EXPECT_EQ(context.sid, sample);
    EXPECT_EQ(current.Path(), CurrentSection::kSampleSectionPath);
    EXPECT_EQ(current.Recent().Items(), QStringList({CurrentSection::kSampleSectionPath, kChooser}));
    EXPECT_EQ(StoredSections().first(), CurrentSection::kSampleSectionPath);
    EXPECT_EQ(ui.smartLearningAdds, 1);
}

// With the sample set deleted, a cancelled first-run chooser leaves nothing to study, so the start
// fails and nothing is added to smart learning.
TEST_F(CurrentSectionTest, FirstRunWithoutTheSampleSetEndsWhenCancelled)
{
    ASSERT_TRUE(zdb3::DeleteElement(handle, sample));
    EXPECT_FALSE(current.LoadRecentSections());
    EXPECT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.smartLearningAdds, 0);
}

// The first load has no scripted answer, so any chooser it opens is cancelled and the set without
// an answered question stays current and listed. The second load picks D, which takes that set's
// top place rather than being pushed above it, so the list still holds three paths.
TEST_F(CurrentSectionTest, LastSetWithoutQuestionsOpensTheChooserAndKeepsTheRecentSets)
{
    SetOptions(QStringLiteral("英語/empty"), {"英語/B", "英語/C"});
    ASSERT_TRUE(current.LoadRecentSections());
    EXPECT_TRUE(current.IsEmptySet());
    EXPECT_EQ(context.sid, empty);
    EXPECT_EQ(current.Recent().Items(), QStringList({"英語/empty", "英語/B", "英語/C", kChooser}));

    ui.sections = {{QStringLiteral("英語/D"), sets['D']}};
    ASSERT_TRUE(current.LoadRecentSections());
    EXPECT_FALSE(current.IsEmptySet());
    // The set that could not be studied gives way to the one chosen.
    EXPECT_EQ(current.Recent().Items(), QStringList({"英語/D", "英語/B", "英語/C", kChooser}));
    EXPECT_EQ(StoredSections(), QStringList({"英語/D", "英語/B", "英語/C", "", "", ""}));
}

// Nothing to study greys the study controls; the reason is what the status line says.
TEST_F(CurrentSectionTest, SaysWhyTheCurrentElementCannotBeStudied)
{
    // Each case selects a path and checks both the flag and the status text. A folder and a set
    // without an answered question each give their own reason, while set A gives an empty one. The
    // path is printed on failure to tell the cases apart.
    const struct
    {
        const char *path;
        QString reason;
    } cases[] = {
        {"英語", CurrentSection::kFolderChosenText},
        {"英語/empty", CurrentSection::kNoQuestionText},
        {"英語/A", QString()},
    };
    for (const auto &c : cases) {
        // Every selection must succeed, the folder included; a failed one stops the test before it
        // checks a stale state.
        ASSERT_TRUE(current.SelectSectionByPath(QString::fromUtf8(c.path))) << c.path;
        EXPECT_EQ(current.IsEmptySet(), !c.reason.isEmpty()) << c.path;
        EXPECT_EQ(current.EmptySetReason(), c.reason) << c.path;
    }
}

// The list is A, B, C, D and the chooser, so index 2 is C. C moves to the top, becomes current,
// refreshes the view once and is saved, with the others shifted down. Picking index 0 (the current
// set) or -1 (no selection) neither refreshes nor opens the chooser.
TEST_F(CurrentSectionTest, PickedRecentSetMovesToTheTopAndIsSaved)
{
    SetOptions(QStringLiteral("英語/A"), {"英語/B", "英語/C", "英語/D"});
    ASSERT_TRUE(current.LoadRecentSections());
    current.OnRecentSectionSelected(2);
    EXPECT_EQ(context.sid, sets['C']);
    EXPECT_EQ(current.Path(), QStringLiteral("英語/C"));
    EXPECT_EQ(current.Recent().Items(), QStringList({"英語/C", "英語/A", "英語/B", "英語/D", kChooser}));
    EXPECT_EQ(ui.refreshes, 1);
    EXPECT_EQ(StoredSections(), QStringList({"英語/C", "英語/A", "英語/B", "英語/D", "", ""}));

    current.OnRecentSectionSelected(0);
    current.OnRecentSectionSelected(-1);
    EXPECT_EQ(ui.refreshes, 1);
    EXPECT_TRUE(ui.asked.empty());
}

// B is deleted after the list was loaded, so picking index 1 finds nothing. The window shows the
// missing-set message, A stays current and the selection goes back to 0.
TEST_F(CurrentSectionTest, DeletedRecentSetIsReportedAndTheCurrentSetStays)
{
    SetOptions(QStringLiteral("英語/A"), {"英語/B"});
    ASSERT_TRUE(current.LoadRecentSections());
    ASSERT_TRUE(zdb3::DeleteElement(handle, sets['B']));
    current.OnRecentSectionSelected(1);
    EXPECT_EQ(ui.messages, QStringList{CurrentSection::kMissingSectionMessage});
    EXPECT_EQ(current.Path(), QStringLiteral("英語/A"));
    EXPECT_EQ(context.sid, sets['A']);
    EXPECT_EQ(current.Recent().Selection(), 0);
}

// With only A stored, index 1 is the chooser entry. The first scripted answer, the root folder, is
// refused with the missing-set message and the chooser is asked again. The second answer, the
// folder held in english, is accepted. Picking the chooser entry, now index 2, with no answer left
// cancels, leaving the folder current and the selection at 0.
TEST_F(CurrentSectionTest, ChooserEntryAsksUntilAnElementOtherThanTheRootOrCancel)
{
    SetOptions(QStringLiteral("英語/A"), {});
    ASSERT_TRUE(current.LoadRecentSections());
    ui.sections = {{QString(), zdb3::kRootFolderId}, {QStringLiteral("英語"), english}};
    current.OnRecentSectionSelected(1);
    EXPECT_EQ(ui.asked.size(), 2u);
    EXPECT_EQ(ui.messages, QStringList{CurrentSection::kMissingSectionMessage});
    // A folder may be chosen; it has no question to study.
    EXPECT_EQ(context.sid, english);
    EXPECT_TRUE(current.IsEmptySet());
    EXPECT_EQ(current.Recent().Items(), QStringList({"英語", "英語/A", kChooser}));

    current.OnRecentSectionSelected(2);
    EXPECT_EQ(current.Recent().Selection(), 0);
    EXPECT_EQ(context.sid, english);
}

// Another program takes the database right after the chooser's OK (or while a recent set is
// looked up): the chosen set becomes current as the chooser read it, without waiting and
// without being called missing; what it holds is read once the lock frees. A recent set
// that could not be looked up leaves the current set, with no word of it being gone.
TEST_F(CurrentSectionTest, ASetChosenWhileAnotherProgramHoldsTheDatabaseBecomesCurrentAndIsReadOnceItFrees)
{
    SetOptions(QStringLiteral("英語/A"), {"英語/B"});
    ASSERT_TRUE(current.LoadRecentSections());
    sqliteplus::Connection other;
    other.Open(connection.FilePath());
    // The second connection opens an exclusive transaction on the same file, so the fixture's
    // handle cannot read until COMMIT.
    ASSERT_TRUE(ExecuteSql(sqliteplus::NewStatement(other), QStringLiteral("BEGIN EXCLUSIVE")));

    ui.lookupUnread = true;
    // With the lookup reported as unread, picking B keeps A current and puts the selection back to
    // 0, and no message is shown.
    current.OnRecentSectionSelected(1);
    EXPECT_EQ(context.sid, sets['A']);
    EXPECT_EQ(current.Recent().Selection(), 0);

    ui.sections = {{QStringLiteral("英語/empty"), empty}};
    QElapsedTimer held;
    held.start();
    current.OnSelectSection();
    // Bounding the chooser path below half the busy timeout means any wait on the lock would fail
    // the check.
    EXPECT_LT(held.elapsed(), sqliteplus::Connection::kBusyTimeoutMsec / 2);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u'|').toStdString();
    EXPECT_EQ(context.sid, empty);
    EXPECT_EQ(current.Path(), QStringLiteral("英語/empty"));
    EXPECT_EQ(StoredSections().first(), QStringLiteral("英語/empty"));
    EXPECT_EQ(ui.refreshes, 1);
    // The contents could not be read, so the set is not yet counted as empty, and ReadContents
    // reports failure.
    EXPECT_FALSE(current.IsEmptySet()) << "not known to be empty while unread";
    EXPECT_EQ(current.EmptySetReason(), QString());
    EXPECT_FALSE(current.ReadContents());

    ASSERT_TRUE(ExecuteSql(sqliteplus::NewStatement(other), QStringLiteral("COMMIT")));
    // After COMMIT frees the lock, ReadContents succeeds, and only then is the set known to have
    // no answered question.
    EXPECT_TRUE(current.ReadContents());
    EXPECT_TRUE(current.IsEmptySet());
    EXPECT_EQ(current.EmptySetReason(), CurrentSection::kNoQuestionText);
}

TEST_F(CurrentSectionTest, ModeListFollowsTheContextAndRefusesDictationWithoutVoice)
{
    // Mode 1 sits at list index 2, and an unknown mode such as 9 falls back to index 0.
    context.mid = 1;
    current.SelectCurrentModeInCombo();
    EXPECT_EQ(current.ModeIndex(), 2);
    context.mid = 9;
    current.SelectCurrentModeInCombo();
    EXPECT_EQ(current.ModeIndex(), 0);

    // Mode 6 is offered three ways while voice is off: through the combo, the command and the mode
    // chooser. The fake app refuses each, giving three refusals; mode 3 stays current, the combo
    // returns to mode 3's entry and the view is not refreshed.
    context.mid = 3;
    current.SelectCurrentModeInCombo();
    const int dictation = StudyModeListIndex(6);
    current.OnModeComboChanged(dictation);
    current.SelectStudyMode(6);
    ui.mode = 6;
    current.OnChooseMode();
    EXPECT_EQ(app.refusals, 3);
    EXPECT_EQ(context.mid, 3);
    EXPECT_EQ(current.ModeIndex(), StudyModeListIndex(3));
    EXPECT_EQ(ui.refreshes, 0);

    // Once voice is on, the combo change is accepted. The context, the option, the value read back
    // through a fresh CUserOptions and one refresh all reflect mode 6.
    app.voice = true;
    current.OnModeComboChanged(dictation);
    EXPECT_EQ(context.mid, 6);
    EXPECT_EQ(options[UserOption::StudyMode].Value(), 6);
    EXPECT_EQ(ui.refreshes, 1);
    CUserOptions stored(&registry, system);
    stored.LoadQuiet();
    EXPECT_EQ(stored[UserOption::StudyMode].Value(), 6);
}

TEST_F(CurrentSectionTest, ModeCommandsAndTheChooserMakeTheModeCurrent)
{
    // Mode 0 sits at list index 3. A chooser answer of 4 makes mode 4 current, a cancel (-1) keeps
    // it, and the option holds the last accepted mode.
    current.SelectStudyMode(0);
    EXPECT_EQ(context.mid, 0);
    EXPECT_EQ(current.ModeIndex(), 3);

    ui.mode = 4;
    current.OnChooseMode();
    EXPECT_EQ(context.mid, 4);
    ui.mode = -1;
    current.OnChooseMode();
    EXPECT_EQ(context.mid, 4);
    EXPECT_EQ(options[UserOption::StudyMode].Value(), 4);
}

// Selecting C by path and then making mode 0 current moves C to the top above A and B, selects it,
// saves it as the last set and stores the mode. A path naming nothing returns false and neither
// changes the current set nor opens the chooser.
TEST_F(CurrentSectionTest, TheCommandLinesSetAndModeBecomeCurrentAndAreRemembered)
{
    SetOptions(QStringLiteral("英語/A"), {"英語/B"});
    ASSERT_TRUE(current.LoadRecentSections());
    ASSERT_TRUE(current.SelectSectionByPath(QStringLiteral("英語/C")));
    current.MakeModeCurrent(0);
    EXPECT_EQ(context.sid, sets['C']);
    EXPECT_EQ(current.Path(), QStringLiteral("英語/C"));
    EXPECT_EQ(current.Recent().Items(), QStringList({"英語/C", "英語/A", "英語/B", kChooser}));
    EXPECT_EQ(current.Recent().Selection(), 0);
    EXPECT_EQ(context.mid, 0);
    EXPECT_EQ(current.ModeIndex(), StudyModeListIndex(0));
    EXPECT_EQ(StoredSections().value(0), QStringLiteral("英語/C")) << "the next start opens on it";
    EXPECT_EQ(options[UserOption::StudyMode].Value(), 0);

    // A path that names no set leaves the current one.
    EXPECT_FALSE(current.SelectSectionByPath(QStringLiteral("英語/none")));
    EXPECT_EQ(current.Path(), QStringLiteral("英語/C"));
    EXPECT_EQ(context.sid, sets['C']);
    EXPECT_TRUE(ui.asked.empty());
}

// kStudyModeListOrder maps each of the seven list positions to a mode id, and StudyModeName of
// that id must give the name expected at that position. Mode id 7 gets the fallback name, and mode
// -1 has no list index.
TEST(StudyModeNames, NamesAndListOrder)
{
    const QStringList names = {"カードモード", "４択モード", "４択モードR", "タイピングモード", "タイピングモードR",
                               "SpeedReply", "ディクテーション"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(StudyModeName(kStudyModeListOrder[i]), names[i]);
    EXPECT_EQ(StudyModeName(7), QStringLiteral("モード不明"));
    EXPECT_EQ(StudyModeListIndex(-1), -1);
}

} // namespace
