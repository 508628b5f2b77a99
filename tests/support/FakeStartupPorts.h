/*
 * Scripts the start-up ports for tests. Each display or question call appends one line to log, and
 * each question is answered from public fields set beforehand. The settings and database question
 * objects are nested members that hold a reference to the ports and forward to it, so both write
 * into the same log and draw from the same chosenFiles queue. A private splash flag decides
 * whether hide, show and close calls leave a line: CreateSplash sets it, and CloseSplash or
 * RunMainDialog clears it.
 */
#pragma once

#include "app/startup/DatabaseOpener.h"
#include "app/startup/StartupPorts.h"
#include "settings/CSettingsChooser.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <ostream>

// Failures print texts as text.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// Answers start-up's questions from a script and writes down, in order, everything the
// program showed: "splash <text>", "hide splash", "message <caption>|<text>", ...
class FakeStartupPorts : public StartupPorts
{
public:
    // Both question objects only store the reference here and use it later, once construction has
    // finished.
    FakeStartupPorts() : settingsQuestions_(*this), databaseQuestions_(*this) {}

    CSettingsChooser &SettingsQuestions() override { return settingsQuestions_; }
    DatabaseOpenerUi &DatabaseQuestions() override { return databaseQuestions_; }

    // As the real splash, a closed one neither hides, shows nor closes again.
    void CreateSplash() override
    {
        splashOpen_ = true;
        log.append(QStringLiteral("create splash"));
    }
    void SetSplashText(const QString &text) override { log.append(QStringLiteral("splash ") + text); }
    void HideSplash() override
    {
        if (splashOpen_)
            log.append(QStringLiteral("hide splash"));
    }
    void ShowSplash() override
    {
        if (splashOpen_)
            log.append(QStringLiteral("show splash"));
    }
    void CloseSplash() override
    {
        if (splashOpen_)
            log.append(QStringLiteral("close splash"));
        splashOpen_ = false;
    }
    // Logged even with no splash open, and it leaves the open flag as it is, so a later hide or
    // close still logs.
    void CloseSplashAfter(int milliseconds) override
    {
        log.append(QStringLiteral("close splash after %1").arg(milliseconds));
    }
    // Runs the work at once on the caller's thread, so its effects are in place when the call
    // returns; no note is shown or logged.
    void RunBesideNote(const std::function<void()> &work) override { work(); }

    void ShowMessage(const QString &text, const QString &caption) override
    {
        log.append(QStringLiteral("message %1|%2").arg(caption, text));
    }
    void ShowErrorBox(const QString &text, const QString &caption) override
    {
        log.append(QStringLiteral("error box %1|%2").arg(caption, text));
    }
    void ShowError(const QString &text) override { log.append(QStringLiteral("error ") + text); }
    void ShowWelcome(const QString &text) override { log.append(QStringLiteral("welcome ") + text); }
    bool ChooseUserName(const QStringList &names, QString &chosen) override
    {
        // Names {"A","B"} log "choose user [A,B]". With userName empty the choice is cancelled and
        // chosen is left untouched.
        log.append(QStringLiteral("choose user [%1]").arg(names.join(u',')));
        if (!userName)
            return false;
        chosen = *userName;
        return true;
    }

    int RunMainDialog(CZelApp &app) override
    {
        log.append(QStringLiteral("main dialog"));
        splashOpen_ = false; // the main window closes it
        // Returns the scripted dialog's result when one is set, otherwise activeTab (2 unless a
        // test changes it).
        return mainDialog ? mainDialog(app) : activeTab;
    }

    // The lines of the log that start with the prefix, in order.
    QStringList Lines(const QString &prefix) const
    {
        // Lines("message ") gives every message line, and an empty prefix gives the whole log.
        QStringList lines;
        for (const QString &line : log) {
            if (line.startsWith(prefix))
                lines.append(line);
        }
        return lines;
    }
    bool Showed(const QString &line) const { return log.contains(line); }

    QStringList log;
    std::optional<QString> userName = QStringLiteral("Hanako");
    // Files the learner chooses, one a question; none left means cancel.
    QStringList chosenFiles;
    int activeTab = 2;
    std::function<int(CZelApp &)> mainDialog;

private:
    bool splashOpen_ = false;

    bool NextFile(QString &chosen)
    {
        // Both question objects take from this one queue, front first, so files are used in the
        // order the questions arrive, whichever object asks.
        if (chosenFiles.isEmpty())
            return false;
        chosen = chosenFiles.takeFirst();
        return true;
    }

    class ScriptedSettingsQuestions : public CSettingsChooser
    {
    public:
        explicit ScriptedSettingsQuestions(FakeStartupPorts &ports) : ports_(ports) {}
        void ShowMessage(const QString &text, const QString &caption) override { ports_.ShowMessage(text, caption); }
        bool ChooseFolder(const QString &startFolder, QString &) override
        {
            // Always cancels, after logging the folder it would start in.
            ports_.log.append(QStringLiteral("choose folder ") + startFolder);
            return false;
        }
        bool ChooseExistingFile(const FileQuestion &question, QString &chosen) override
        {
            ports_.log.append(QStringLiteral("choose file ") + question.title);
            return ports_.NextFile(chosen);
        }

    private:
        FakeStartupPorts &ports_;
    };

    class ScriptedDatabaseQuestions : public DatabaseOpenerUi
    {
    public:
        explicit ScriptedDatabaseQuestions(FakeStartupPorts &ports) : ports_(ports) {}
        void ShowMessage(const QString &text, const QString &caption) override { ports_.ShowMessage(text, caption); }
        void ShowError(const QString &text) override { ports_.ShowError(text); }
        bool ChooseExistingFile(const FileQuestion &question, QString &chosen) override
        {
            ports_.log.append(QStringLiteral("choose file ") + question.title);
            return ports_.NextFile(chosen);
        }

    private:
        FakeStartupPorts &ports_;
    };

    ScriptedSettingsQuestions settingsQuestions_;
    ScriptedDatabaseQuestions databaseQuestions_;
};
