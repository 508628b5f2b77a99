#include "StudyWindowFixture.h"

// F11 of the study window opens the program's options dialog through the port the program
// hands the window, and says after OK that the run keeps its options.

namespace {

class StudyOptionsKeyTest : public StudyWindowTest
{
protected:
    CStudyDlg &OpenWithOptions(std::function<bool(QWidget *)> openOptions)
    {
        params_.emplace(kDid, kLid);
        params_->mode = 0;
        params_->qids = {201, 202};
        params_->title = QStringLiteral("果物");
        StudyWindowServices services = Services(0);
        services.openOptions = std::move(openOptions);
        services_.emplace(services);
        dialog_ = std::make_unique<CStudyDlg>(*params_, *services_);
        if (dialog_->OnInitDialog())
            dialog_->show();
        return *dialog_;
    }
};

TEST_F(StudyOptionsKeyTest, F11OpensTheOptionsOverTheWindowAndOkIsAnswered)
{
    QList<QWidget *> owners;
    bool accept = false;
    CStudyDlg &dialog = OpenWithOptions([&](QWidget *owner) {
        owners << owner;
        return accept;
    });
    WaitForQuestion();
    Press(Qt::Key_F11);
    ASSERT_EQ(owners.size(), 1);
    EXPECT_EQ(owners.front(), &dialog);
    EXPECT_EQ(Label("statusMessage"), QString()) << "nothing to say after Cancel";

    accept = true;
    Press(Qt::Key_F11);
    EXPECT_EQ(owners.size(), 2);
    EXPECT_EQ(Label("statusMessage"), QStringLiteral("一部のオプションは次回学習開始時に反映されます"));
}

} // namespace
