#include "StudyWindowFixture.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

// The plain layout of every mode as a learner meets it: at a question and in the middle
// of a re-input, every control that shows lies inside the window, none covers another, and
// every text fits its place. With ZEL_SCREENSHOT_DIR set (scripts/screenshots-study) the
// window is saved as a picture at each of those moments too.

namespace {

using Ids = CStudyDlgControls;

QString NameOf(const QWidget *widget)
{
    const int id = ControlIds::Of(widget);
    return id >= 0 ? QString::number(id) : widget->objectName();
}

class StudyDialogLayoutTest : public StudyWindowTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        StudyWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // A question that fills its lines: two question items, a hint, a long description.
        AddQuestion(206, QStringLiteral("%noさくらんぼ\r\n(初夏の果物)"), QStringLiteral("cherry"),
                    QStringLiteral("c で始まる"),
                    QStringLiteral("<b>桜</b>の木に実る、<font color=\"red\">赤い</font>小さな果物。"));
        options_[UserOption::AlwaysShowHint].Set(true);
        options_[UserOption::UseReplyStartLimitJe].Set(true);
        options_[UserOption::ReplyStartLimitCountJe].Set(60000);
        options_[UserOption::UseReplyLimitJe4].Set(true);
        options_[UserOption::ReplyLimitJe4].Set(60000);
    }

    // The controls that show, each with its rectangle in the window.
    std::vector<std::pair<QWidget *, QRect>> ShownControls()
    {
        std::vector<std::pair<QWidget *, QRect>> shown;
        for (QWidget *child : Dialog().Surface().findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisible() && !child->isWindow())
                shown.emplace_back(child, child->geometry());
        }
        return shown;
    }

    void CheckLayout(const char *moment)
    {
        SCOPED_TRACE(moment);
        const QRect window = Dialog().Surface().rect();
        // The window itself keeps inside the screen's free area (the surface scrolls).
        EXPECT_TRUE(Dialog().screen()->availableGeometry().contains(Dialog().frameGeometry()));
        const auto shown = ShownControls();
        ASSERT_FALSE(shown.empty());
        for (size_t i = 0; i < shown.size(); ++i) {
            const auto &[widget, rect] = shown[i];
            EXPECT_TRUE(window.contains(rect)) << NameOf(widget).toStdString() << " leaves the window";
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(rect.intersects(shown[j].second))
                    << NameOf(widget).toStdString() << " covers " << NameOf(shown[j].first).toStdString();
            if (auto *label = qobject_cast<QLabel *>(widget)) {
                EXPECT_LE(label->sizeHint().width(), rect.width()) << NameOf(widget).toStdString() << " is cut";
            }
            if (auto *button = qobject_cast<QPushButton *>(widget)) {
                const QString text = QString(button->text()).remove(QLatin1Char('&'));
                EXPECT_LE(button->fontMetrics().horizontalAdvance(text) + 12, rect.width())
                    << NameOf(widget).toStdString() << " is cut";
            }
        }
        SaveScreenshot(moment);
    }

    void SaveScreenshot(const char *moment)
    {
        const QString folder = QString::fromLocal8Bit(qgetenv("ZEL_SCREENSHOT_DIR"));
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        QCoreApplication::processEvents();
        const QString file = QStringLiteral("%1/study-mode%2-%3.png").arg(folder).arg(GetParam()).arg(moment);
        EXPECT_TRUE(Dialog().grab().save(file)) << file.toStdString();
    }
};

TEST_P(StudyDialogLayoutTest, EveryShownControlHasAPlaceOfItsOwn)
{
    const int mode = GetParam();
    Open(mode, {206, 201, 202, 203, 204});
    WaitForQuestion();
    ASSERT_FALSE(Ended());
    CheckLayout("question");

    // A mistake, and the window as it asks for the right answer.
    if (StudyMode::IsFourChoice(mode)) {
        Click(Ids::kFirstChoiceButtonId + (Engine().Choices().rightPosition + 1) % 4);
    } else if (mode == StudyMode::kCard) {
        Press(Qt::Key_Space);
    } else {
        Type(QStringLiteral("pear"));
    }
    if (mode != StudyMode::kCard) {
        QTRY_COMPARE_WITH_TIMEOUT(State(), StudyState::Reinput, 3000);
    }
    CheckLayout("answered");
}

INSTANTIATE_TEST_SUITE_P(Modes, StudyDialogLayoutTest, ::testing::Range(0, 7),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return "Mode" + std::to_string(info.param);
                         });

} // namespace
