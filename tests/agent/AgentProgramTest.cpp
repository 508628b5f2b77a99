/*
 * Starts the built ZelAgent program as a child process and talks to it over its copy-data socket.
 * Each process gets the offscreen Qt platform, a temporary config home and a WAV output path. The
 * receiver is found by name, and the tests check three things: a second instance exits at once
 * with code 0, speech reaches the WAV file and a close request ends the program, and an oversized
 * frame gets no answer while the program keeps working.
 */
#include "platform/CopyDataClient.h"
#include "platform/CopyDataFrame.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/RunBeside.h"
#include "tests/support/RuntimeTestEnvironment.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

const QString kName = QStringLiteral("ZelAgentSpeaker");

// The real ZelAgent program, started beside this test with its own runtime and config
// folders and its speech going to a WAV file.
class AgentProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_wavPath = m_home.filePath(QStringLiteral("speech.wav"));
        // Fails early with the path if the program was not built beside the test.
        ASSERT_TRUE(QFileInfo::exists(ProgramPath())) << qPrintable(ProgramPath());
    }

    void TearDown() override
    {
        // Kills any instance still running, so none outlives the test.
        for (QProcess *process : { &m_agent, &m_second }) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    static QString ProgramPath() { return QCoreApplication::applicationDirPath() + QStringLiteral("/ZelAgent"); }

    void Start(QProcess &process)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the program create windows without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path());
        env.insert(QStringLiteral("ZELAGENT_SPEECH_WAV"), m_wavPath);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(ProgramPath(), {});
    }

    QString StartAgent()
    {
        Start(m_agent);
        QString target;
        // Polls for up to 10 seconds until the started program's receiver can be found, returning
        // an empty string if it never appears.
        WaitUntil([&target] {
            target = FindCopyDataReceiver(kName);
            return !target.isEmpty();
        }, 10000);
        return target;
    }

    static bool Send(const QString &target, quint32 code, const QString &text = QString())
    {
        return RunBeside([&] { return SendCopyData(target, code, text); });
    }

    RuntimeTestEnvironment m_environment;
    QTemporaryDir m_home;
    QString m_wavPath;
    QProcess m_agent;
    QProcess m_second;
};

TEST_F(AgentProgramTest, ASecondAgentEndsAtOnce)
{
    ASSERT_FALSE(StartAgent().isEmpty());
    Start(m_second);
    ASSERT_TRUE(m_second.waitForFinished(5000));
    EXPECT_EQ(m_second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_second.exitCode(), 0);
    EXPECT_EQ(m_agent.state(), QProcess::Running);
}

TEST_F(AgentProgramTest, SpeaksToTheWavFileAndClosesOnRequest)
{
    const QString target = StartAgent();
    ASSERT_FALSE(target.isEmpty());
    // Code 100 sets the pitch, code 0 speaks, and code 7 below closes the program.
    ASSERT_TRUE(Send(target, 100, QStringLiteral("150")));
    ASSERT_TRUE(Send(target, 0, QStringLiteral("Hello, learner.")));
    ASSERT_TRUE(WaitUntil([this] { return QFileInfo(m_wavPath).size() > 44; }, 10000));
    ASSERT_TRUE(Send(target, 7));
    ASSERT_TRUE(m_agent.waitForFinished(5000));
    EXPECT_EQ(m_agent.exitCode(), 0);
    // Once the program has exited, its receiver can no longer be found.
    EXPECT_TRUE(FindCopyDataReceiver(kName).isEmpty());
}

TEST_F(AgentProgramTest, AnOversizedFrameIsRefusedWithoutHarm)
{
    const QString target = StartAgent();
    ASSERT_FALSE(target.isEmpty());
    const bool answered = RunBeside([&target] {
        QLocalSocket socket;
        socket.connectToServer(target);
        // A failed connection counts as an answer, so the test cannot pass without reaching the
        // program.
        if (!socket.waitForConnected(1000))
            return true;
        QByteArray header(8, '\0');
        qToLittleEndian<quint32>(0, header.data());
        // The header gives code 0 and a byte count of 0x7fffffff in little-endian order, but only
        // 64 KiB follows.
        qToLittleEndian<quint32>(0x7fffffff, header.data() + 4);
        socket.write(header + QByteArray(1 << 16, 'x'));
        socket.waitForBytesWritten(1000);
        return socket.waitForReadyRead(2000) && socket.bytesAvailable() > 0;
    });
    EXPECT_FALSE(answered);
    EXPECT_EQ(m_agent.state(), QProcess::Running);
    // The same program still speaks afterwards, which shows the bad frame did no harm.
    ASSERT_TRUE(Send(target, 0, QStringLiteral("Still here.")));
    EXPECT_TRUE(WaitUntil([this] { return QFileInfo(m_wavPath).size() > 44; }, 10000));
}

} // namespace
