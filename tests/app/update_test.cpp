// The online update launcher, with a stand-in updater called "Update.exe" in the working
// directory that records its command line and sleeps.
#include "agentserver/agentserver.h"
#include "vimblo.h"
#include "vimblodlg.h"

#include "display/display.h"
#include "display/fakedisplaybackend.h"
#include "modalwatcher.h"
#include "resource.h"
#include "programstart.h"
#include "scopedworkdir.h"
#include "shockwaveflash.h"
#include "standinlog.h"
#include "ui/ui.h"
#include "worddb.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Expected whenever the updater cannot be started: the file was never there, was removed after an
// earlier start, or is there but cannot run.
const QString kMissing = QString::fromUtf8("确认升级模块[Update.exe]在工作目录下。");

// Answers the message boxes that a handler opens while the watcher is busy with the main
// dialog (its own timer does not run again until the handler returns).
class BoxAnswerer
{
public:
    // The list is kept by reference and written from the timer, so it must outlive this object.
    explicit BoxAnswerer(QStringList& seen)
    {
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, [&seen] {
            // The cast lets only message boxes through; the main dialog, when it is the active
            // modal widget, is left to the watcher.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // A box not on screen yet is left for the next tick, 50 ms later.
                if (box->isVisible()) {
                    seen << box->text();
                    ModalWatcher::dismiss(box);
                }
            }
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

bool isGone(pid_t pid)
{
    // A process that has ended keeps its /proc entry until its parent has waited for it, so true
    // means ended and reaped.
    return !QFile::exists(QStringLiteral("/proc/%1").arg(pid));
}

// arg1 and arg3 are the expected list entries at those positions. Entry 0, the program, and entry
// 2, the version, are the same in every case.
struct CommandLineCase
{
    const char* name;
    const char* token;   // nullptr: not set
    const char* server;  // nullptr: not set
    const char* arg1;
    const char* arg3;
};

class UpdateCommandLine : public ::testing::TestWithParam<CommandLineCase>
{
protected:
    void SetUp() override
    {
        set("KORVELLO_UPDATE_TOKEN", GetParam().token);
        set("KORVELLO_UPDATE_SERVER", GetParam().server);
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so values left here would reach later
        // tests and any updater they start.
        qunsetenv("KORVELLO_UPDATE_TOKEN");
        qunsetenv("KORVELLO_UPDATE_SERVER");
    }
    static void set(const char* name, const char* value)
    {
        // Unset and empty are kept apart: nullptr removes the variable, while "" leaves it set but
        // empty, as the third case needs for the server.
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
};

TEST_P(UpdateCommandLine, IsTheUpdaterTheTokenAndProductTheVersionAndTheAddress)
{
    EXPECT_EQ(CVimbloDlg::UpdateCommandLine(),
              (QStringList{QStringLiteral("Update.exe"), QString::fromUtf8(GetParam().arg1), QStringLiteral("2.0"),
                           QString::fromUtf8(GetParam().arg3)}));
}

// The product name is appended to the token. The server in the second case ends in a slash, which
// must not be doubled in the address. A token with capitals and a space, or an empty server, falls
// back to the default.
INSTANTIATE_TEST_SUITE_P(Cases, UpdateCommandLine, ::testing::Values(
    CommandLineCase{"Defaults", nullptr, nullptr, "tzq519Korvello",
                    "http://www.quorin.cn/admin/uppic/KorvelloUpdate.ini"},
    CommandLineCase{"FromTheEnvironment", "abc123", "https://updates.example.org/", "abc123Korvello",
                    "https://updates.example.org/admin/uppic/KorvelloUpdate.ini"},
    CommandLineCase{"MalformedTokenKeepsTheDefault", "ABC 12", "", "tzq519Korvello",
                    "http://www.quorin.cn/admin/uppic/KorvelloUpdate.ini"}),
    [](const auto& info) { return std::string(info.param.name); });

class OnlineUpdate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PrepareProgramStart();
        worddb::write(worddb::standard(), work.file(QStringLiteral("wordinfo.mdb")).toStdString());
        log = work.file(QStringLiteral("updater.log"));
        // Must be set before the program starts the updater, since a child gets its environment
        // when it is started.
        qputenv("KORVELLO_STANDIN_LOG", log.toLocal8Bit());
        // Long enough for a first updater to be still running at the second click, so that its end
        // is the dialog's doing.
        qputenv("KORVELLO_STANDIN_SECONDS", "60");
        qunsetenv("KORVELLO_UPDATE_TOKEN");
        qunsetenv("KORVELLO_UPDATE_SERVER");
    }
    void TearDown() override
    {
        display::setDisplayBackend(nullptr);
        qunsetenv("KORVELLO_STANDIN_LOG");
        qunsetenv("KORVELLO_STANDIN_SECONDS");
    }

    void installUpdater()
    {
        const QString target = work.file(QStringLiteral("Update.exe"));
        // QFile::copy does not overwrite and fails if the target exists.
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(QStringLiteral(KORVELLO_STANDIN_UPDATER), target));
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Starts the program and runs `script` on the main dialog; message boxes are answered with
    // OK and recorded.
    void runWithMainDialog(const std::function<void(CVimbloDlg*)>& script)
    {
        // Stays false if the start ends before the main dialog opens; without it such a run would
        // pass with no check made.
        bool ran = false;
        // Two helpers share one list: the watcher handles dialogs outside the script, the answerer
        // those opened during it. An empty list therefore means no box at either time.
        BoxAnswerer answerer(boxes);
        ModalWatcher watcher([&](QWidget* modal) {
            auto* dlg = dynamic_cast<CVimbloDlg*>(modal);
            if (!dlg) {
                boxes << ModalWatcher::textOf(modal);
                ModalWatcher::dismiss(modal);
                return;
            }
            script(dlg);
            ran = true;
            // Closes the dialog so that InitInstance returns and ExitInstance can run.
            dlg->EndDialog(ui::IDCANCEL);
        });
        theApp.InitInstance();
        theApp.ExitInstance();
        EXPECT_TRUE(ran);
    }

    static void clickUpdate(CVimbloDlg* dlg)
    {
        auto* button = qobject_cast<QAbstractButton*>(dlg->GetDlgItem(IDC_UPDATE));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->isVisible());  // never shown, but its handler is complete
        // click() works on a hidden button too; only a disabled one ignores it.
        button->click();
    }

    ScopedWorkDir work;
    QString log;
    QStringList boxes;
};

TEST_F(OnlineUpdate, StartsTheUpdaterWithItsCommandLineAndASecondClickEndsTheFirst)
{
    installUpdater();
    runWithMainDialog([&](CVimbloDlg* dlg) {
        clickUpdate(dlg);
        // The child writes its log entry some time after the click returns, so the test waits for
        // the entry before reading it.
        QList<StandInRun> runs = waitForStandInRuns(log, 1);
        ASSERT_EQ(runs.size(), 1);
        EXPECT_EQ(runs[0].argv, CVimbloDlg::UpdateCommandLine());
        EXPECT_EQ(runs[0].argv.value(1), QStringLiteral("tzq519Korvello"));
        // The canonical path has symbolic links resolved, as has the directory a process reports
        // for itself.
        EXPECT_EQ(runs[0].cwd, QDir(work.path()).canonicalPath());
        ASSERT_TRUE(dlg->m_hUpdateProcess.isHeld());
        EXPECT_EQ(dlg->m_hUpdateProcess.pid(), runs[0].pid);

        clickUpdate(dlg);
        runs = waitForStandInRuns(log, 2);
        ASSERT_EQ(runs.size(), 2);
        EXPECT_TRUE(isGone(runs[0].pid));  // ended (and reaped) before the second started
        EXPECT_EQ(dlg->m_hUpdateProcess.pid(), runs[1].pid);
        EXPECT_FALSE(dlg->m_hUpdateProcess.hasEnded());
        dlg->m_hUpdateProcess.terminate();
    });
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(OnlineUpdate, AfterTheUpdaterEndedByItselfAClickStartsANewOne)
{
    installUpdater();
    qputenv("KORVELLO_STANDIN_SECONDS", "0");
    runWithMainDialog([&](CVimbloDlg* dlg) {
        clickUpdate(dlg);
        ASSERT_EQ(waitForStandInRuns(log, 1).size(), 1);
        // Waits up to 500 times 10 ms, about five seconds, so that the second click finds a
        // process that has already ended.
        for (int i = 0; i < 500 && !dlg->m_hUpdateProcess.hasEnded(); ++i)
            QTest::qWait(10);
        clickUpdate(dlg);
        EXPECT_EQ(waitForStandInRuns(log, 2).size(), 2);
        EXPECT_TRUE(dlg->m_hUpdateProcess.isHeld());
    });
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(OnlineUpdate, AFailedStartAfterASuccessfulOneEndsTheFirstAndSaysSo)
{
    installUpdater();
    runWithMainDialog([&](CVimbloDlg* dlg) {
        clickUpdate(dlg);
        const QList<StandInRun> runs = waitForStandInRuns(log, 1);
        ASSERT_EQ(runs.size(), 1);
        // A running program's file can be removed on Linux without stopping it, so the first
        // updater is still alive at the next click. That click must end it although no new one can
        // start.
        ASSERT_TRUE(QFile::remove(work.file(QStringLiteral("Update.exe"))));
        clickUpdate(dlg);
        EXPECT_TRUE(isGone(runs[0].pid));
        EXPECT_FALSE(dlg->m_hUpdateProcess.isHeld());
    });
    EXPECT_EQ(boxes, QStringList{kMissing});
}

TEST_F(OnlineUpdate, WithoutAnUpdaterItSaysWhereItShouldBe)
{
    // A file by that name that cannot run counts as missing too.
    QFile f(work.file(QStringLiteral("Update.exe")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a program");
    f.close();
    runWithMainDialog([&](CVimbloDlg* dlg) {
        clickUpdate(dlg);
        EXPECT_FALSE(dlg->m_hUpdateProcess.isHeld());
    });
    EXPECT_EQ(boxes, QStringList{kMissing});
    // No entry in the log shows that nothing was run, beyond the box and the empty handle.
    EXPECT_TRUE(readStandInLog(log).isEmpty());
}

} // namespace
