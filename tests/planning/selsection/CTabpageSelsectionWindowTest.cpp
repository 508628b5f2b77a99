/*
 * Tests the section-selection tab page against a model database. FakeHost hands the page a
 * statement handle, the current StudyContext, a question count and a note file path.
 * ShowSectionProperties fills the two-column property table and puts the set's description in the
 * CExplorer1 note through that file. Each call replaces what the call before it showed.
 */
#include "db/StringUtils.h"
#include "planning/selsection/CTabpageSelsection.h"
#include "planning/selsection/CTabpageSelsectionHost.h"
#include "platform/CExplorer1.h"
#include "platform/ControlIds.h"

#include "tests/support/ModelDatabase.h"

#include <QHeaderView>
#include <QTableWidget>

namespace {

// The main dialog as the page sees it.
class FakeHost : public CTabpageSelsectionHost
{
public:
    // Each override returns the public field of the same meaning, which the fixture and tests set
    // directly.
    sqliteplus::StatementPtr Handle() override { return handle; }
    StudyContext Context() const override { return context; }
    int QuestionCount() const override { return questionCount; }
    QString NoteFilePath() const override { return notePath; }

    sqliteplus::StatementPtr handle;
    StudyContext context;
    int questionCount = 0;
    QString notePath;
};

class CTabpageSelsectionWindowTest : public ModelDatabase
{
protected:
    static constexpr qint64 kCreated = 1700000000;

    void SetUp() override
    {
        ModelDatabase::SetUp();
        // Set 3 has an author with '<', '&' and '>', a CRLF description with tags, and a creation
        // time but no update time.
        AddElement(3, zdb3::kEditorSectionType, QStringLiteral("単語"), 0,
                   {.author = QStringLiteral("<Orvane & Co>"),
                    .writer = QStringLiteral("hanako"),
                    .description = QStringLiteral("一行目\r\n<i>二行目</i>"),
                    .ctime = kCreated});
        // Set 4 has no author, writer, description or dates.
        AddElement(4, 2, QStringLiteral("説明なし"), 0);
        host.handle = handle;
        // The first value is the sid the page shows (3 here); a later test changes it to 4.
        host.context = StudyContext{3, 1, 5};
        host.questionCount = 42;
        host.notePath = dir.filePath(QStringLiteral("___note.html"));
    }

    QTableWidget *List() const { return ControlIds::FindAs<QTableWidget>(&page, CTabpageSelsection::kPropertyList); }
    QString Note() const { return ControlIds::FindAs<CExplorer1>(&page, CTabpageSelsection::kNote)->toPlainText().trimmed(); }

    QStringList Rows() const
    {
        QStringList rows;
        for (int row = 0; row < List()->rowCount(); ++row)
            rows << List()->item(row, 0)->text() + QLatin1Char('=') + List()->item(row, 1)->text();
        return rows;
    }

    FakeHost host;
    CTabpageSelsection page{host};
};

TEST_F(CTabpageSelsectionWindowTest, ShowsTheCurrentSetsPropertiesAndDescription)
{
    EXPECT_EQ(List()->horizontalHeaderItem(0)->text(), QStringLiteral("属性"));
    EXPECT_EQ(List()->horizontalHeaderItem(1)->text(), QStringLiteral("値"));
    page.ShowSectionProperties();
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("著作権者=<Orvane & Co>"), QStringLiteral("問題入力者=hanako"),
                                   QStringLiteral("問題数=42"), QStringLiteral("最終更新日=<未設定>"),
                                   QStringLiteral("作成日=") + FormatDateTime(kCreated)}));
    // CRLF becomes a newline and the <i> tags appear as text, not as markup.
    EXPECT_EQ(Note(), QStringLiteral("一行目\n<i>二行目</i>"));
}

TEST_F(CTabpageSelsectionWindowTest, AnotherSetReplacesWhatWasShown)
{
    page.ShowSectionProperties();
    host.context.sid = 4;
    host.questionCount = 0;
    page.ShowSectionProperties();
    // Every row is replaced: empty author and writer, a count of 0 and both dates unset.
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("著作権者="), QStringLiteral("問題入力者="), QStringLiteral("問題数=0"),
                                   QStringLiteral("最終更新日=<未設定>"), QStringLiteral("作成日=<未設定>")}));
    EXPECT_TRUE(Note().isEmpty());
}

TEST_F(CTabpageSelsectionWindowTest, ANoteThatCannotBeWrittenShowsNoStaleDescription)
{
    page.ShowSectionProperties();
    ASSERT_FALSE(Note().isEmpty());
    // A note path in a missing directory cannot be written; the note is then emptied, while the
    // table still gets its five rows.
    host.notePath = dir.filePath(QStringLiteral("missing/___note.html"));
    page.ShowSectionProperties();
    EXPECT_TRUE(Note().isEmpty());
    EXPECT_EQ(List()->rowCount(), 5);
}

} // namespace
