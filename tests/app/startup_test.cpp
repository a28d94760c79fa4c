// The program's start-up and exit, run in-process on a real X server: the word database
// checks, the main dialog as a child sees it, and what is left behind at exit.
#include "agentserver/agentserver.h"
#include "vimblo.h"
#include "vimblodlg.h"

#include "dialogtemplates.h"
#include "display/display.h"
#include "display/fakedisplaybackend.h"
#include "modalwatcher.h"
#include "resource.h"
#include "programstart.h"
#include "scopedworkdir.h"
#include "shockwaveflash.h"
#include "ui/ui.h"
#include "worddb.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Tests write a word database into a scratch working directory, start a ModalWatcher to answer the
// dialogs, and run the program from InitInstance to ExitInstance in this process. What they judge
// is the exit code, the list of dialogs seen and the settings file left behind. The watcher must
// exist before runProgram, because the modal dialogs open inside InitInstance and would otherwise
// wait for a user.
class Startup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PrepareProgramStart();
    }
    // The backend is global to the process, so one installed by a test is removed here before the
    // next test starts.
    void TearDown() override { display::setDisplayBackend(nullptr); }

    void writeDatabase(const jetwrite::Database& db)
    {
        worddb::write(db, work.file(QStringLiteral("wordinfo.mdb")).toStdString());
    }

    // Runs the program's start-up and exit; returns the exit code.
    int runProgram(ModalWatcher& watcher)
    {
        // The parameter is there only so that no caller can run the program without a watcher
        // alive.
        Q_UNUSED(watcher);
        // False is the normal result, also after a good run: the main dialog has opened and closed
        // inside InitInstance and no message loop is to follow. Good and bad starts therefore
        // differ in the exit code and the dialogs seen, not here.
        EXPECT_FALSE(theApp.InitInstance());
        return theApp.ExitInstance();
    }

    ScopedWorkDir work;
};

// The same text is expected for every unusable file. The watcher records a box as title, bar,
// text, so the test puts the application title in front.
const QString kConnectFailed = QString::fromUtf8("数据库连接失败!");

struct BadDatabase
{
    const char* name;
    // Gets the full path of the database file and puts a bad one there, or leaves it absent.
    std::function<void(const QString& path)> make;
};

class UnusableDatabase : public Startup, public ::testing::WithParamInterface<BadDatabase> {};

TEST_P(UnusableDatabase, SaysTheConnectionFailedAndEnds)
{
    GetParam().make(work.file(QStringLiteral("wordinfo.mdb")));
    ModalWatcher watcher;
    // A failed connection ends with code 0, whereas unusable words in a readable database end with
    // 1. It also ends before the settings are written, so no ini file may exist.
    EXPECT_EQ(runProgram(watcher), 0);
    ASSERT_EQ(watcher.seen().size(), 1);
    EXPECT_EQ(watcher.seen().at(0), ui::applicationTitle() + QLatin1Char('|') + kConnectFailed);
    EXPECT_FALSE(theApp.m_pConnection);
    EXPECT_FALSE(QFile::exists(QStringLiteral("Zepta.ini")));
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // Returns from this helper only; the calling test goes on, with the failure recorded. The file
    // is flushed and closed when f goes out of scope.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The last argument turns each case's name into part of the test name, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, UnusableDatabase, ::testing::Values(
    BadDatabase{"Missing", [](const QString&) {}},
    BadDatabase{"WrongPassword", [](const QString& path) {
        jetwrite::Database db = worddb::standard();
        // The file is whole and readable apart from this, so the password alone makes the
        // connection fail.
        db.password = "wrong1";
        worddb::write(db, path.toStdString());
    }},
    BadDatabase{"Truncated", [](const QString& path) {
        worddb::write(worddb::standard(), path.toStdString());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Keeps the beginning of a valid file and drops the rest: 40000 bytes would become 20100.
        // This differs from Garbage, where even the first bytes are wrong.
        f.resize(f.size() / 2 + 100);
    }},
    BadDatabase{"Garbage", [](const QString& path) { writeBytes(path, QByteArray(20000, '\x5a')); }},
    BadDatabase{"Empty", [](const QString& path) { writeBytes(path, QByteArray()); }}),
    [](const auto& info) { return std::string(info.param.name); });

void expectFiveKeys()
{
    // Opened by relative name, so it is looked for in the working directory, where the program
    // ran. A key such as "xuanci/iCount" is iCount in the section [xuanci]. Only presence is
    // checked, not the values.
    QSettings ini(QStringLiteral("Zepta.ini"), QSettings::IniFormat);
    for (const char* key : {"changge/bPlay", "xuanci/intRandom", "xuanci/iCount", "xuanci/iCountSyn",
                            "xuanci/iCountAnt"})
        EXPECT_TRUE(ini.contains(QString::fromLatin1(key))) << key;
}

struct EmptyWords
{
    const char* name;
    std::function<jetwrite::Database()> make;
    bool messageDialog;   // the message dialog, or a message box for a database error
};

// Here the connection succeeds and the fault lies in the tables, so the program gets further than
// with UnusableDatabase: the settings are written and the exit code is 1.
class UnusableWords : public Startup, public ::testing::WithParamInterface<EmptyWords> {};

TEST_P(UnusableWords, ReportsEndsWithCodeOneAndWritesTheSettings)
{
    writeDatabase(GetParam().make());
    ModalWatcher watcher;
    EXPECT_EQ(runProgram(watcher), 1);
    ASSERT_EQ(watcher.seen().size(), 1) << watcher.seen().join("\n").toStdString();
    if (GetParam().messageDialog)
        EXPECT_EQ(watcher.seen().at(0),
                  QString::fromUtf8("Korvello2.0-提示小朋友|数据为空，请联系Quorin相关人员!\nQuorin  ")
                      + QString::fromUtf8(MAKER_ADDRESS));
    else
        EXPECT_TRUE(watcher.seen().at(0).startsWith(ui::applicationTitle() + QLatin1Char('|')));
    expectFiveKeys();
}

INSTANTIATE_TEST_SUITE_P(Cases, UnusableWords, ::testing::Values(
    EmptyWords{"EmptyOrdTable", [] { return worddb::standard(0, 5, 5); }, true},
    EmptyWords{"SynTableWithoutZ", [] {
        jetwrite::Database db = worddb::standard();
        // The table exists, but its rows are made with "x". The program reports this just as it
        // does a table without rows.
        db.tables[1] = worddb::synTable(5, "x");
        return db;
    }, true},
    EmptyWords{"MissingAntTable", [] {
        jetwrite::Database db = worddb::standard();
        // Drops the last table, the one for Ant. A missing table is a database error, so a plain
        // message box with the application title is expected.
        db.tables.pop_back();
        return db;
    }, false},
    EmptyWords{"MissingField", [] {
        jetwrite::Database db = worddb::standard();
        // The column is taken out of the definition and its cell out of every row below, so rows
        // and columns still match and the file stays well formed.
        db.tables[1].columns.erase(db.tables[1].columns.begin() + 2);   // SynTable without EG
        for (auto& row : db.tables[1].rows)
            row.erase(row.begin() + 2);
        return db;
    }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The main dialog as it opens: every visible control where the template puts it.
TEST_F(Startup, MainDialogOpensCentredWithItsControlsAndEscEndsIt)
{
    writeDatabase(worddb::standard());
    // An ASSERT inside the callback leaves only the callback. The flag, set after the last check,
    // tells the test that all of them were reached.
    bool checked = false;
    ModalWatcher watcher([&](QWidget* modal) {
        auto* dlg = qobject_cast<ui::Dialog*>(modal);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8(" Korvello2.0-Quorin ") + QString::fromUtf8(MAKER_ADDRESS));

        const ui::DialogTemplate& tpl = MainDialogTemplate();
        // The template is in dialog units, whose pixel size depends on the font, so the units are
        // taken from the dialog's own font and not fixed in the test.
        const ui::BaseUnits units = ui::dialogBaseUnits(dlg->font());
        EXPECT_EQ(dlg->size(), ui::mapDialogRect(QRect(0, 0, tpl.cx, tpl.cy), units).size());
        for (const ui::ControlTemplate& c : tpl.controls) {
            // This id is shared by labels, so GetDlgItem could not tell which one is meant.
            if (c.id == ui::IDC_STATIC)
                continue;
            QWidget* w = dlg->GetDlgItem(c.id);
            ASSERT_NE(w, nullptr) << c.id;
            // isVisible is true only while the parent is shown as well, so this check needs the
            // dialog to be open.
            EXPECT_EQ(w->isVisible(), (c.style & ui::WS_VISIBLE) != 0) << c.id;
            // The page area must exist and have the right visibility, but its position is not held
            // to the template.
            if (c.id != IDC_PAGEAREA)
                EXPECT_EQ(w->geometry(), ui::mapDialogRect(QRect(c.x, c.y, c.cx, c.cy), units)) << c.id;
        }
        auto* everyday = qobject_cast<QAbstractButton*>(dlg->GetDlgItem(IDC_EVERYDAY));
        ASSERT_NE(everyday, nullptr);
        EXPECT_EQ(everyday->text(), QString::fromUtf8("日常词汇"));
        EXPECT_EQ(qobject_cast<QAbstractButton*>(dlg->GetDlgItem(IDC_TOGGLEMOVIE))->text(),
                  QString::fromUtf8("开始唱歌"));
        EXPECT_TRUE(qobject_cast<QAbstractButton*>(dlg->GetDlgItem(IDC_MOVIE1053))->isChecked());

        // Centred on the screen.
        const QRect screen = dlg->screen()->geometry();
        // Two pixels of leeway, because QRect::center rounds to whole pixels: a screen 1024 wide
        // has its centre at 511. The frame is included here, unlike in the size check above.
        EXPECT_LE(std::abs(dlg->frameGeometry().center().x() - screen.center().x()), 2);
        EXPECT_LE(std::abs(dlg->frameGeometry().center().y() - screen.center().y()), 2);

        checked = true;
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    EXPECT_EQ(runProgram(watcher), 0);
    EXPECT_TRUE(checked);
    expectFiveKeys();
}

// The About entry of the system menu opens the About box; closing it leaves the main dialog.
TEST_F(Startup, SystemMenuAboutEntryOpensTheAboutBox)
{
    writeDatabase(worddb::standard());
    // Also tells the two dialogs apart: it is null until the first one, the main dialog, has been
    // seen. It turns null again if that dialog is destroyed.
    QPointer<ui::Dialog> mainDlg;
    ModalWatcher watcher([&](QWidget* modal) {
        auto* dlg = qobject_cast<ui::Dialog*>(modal);
        ASSERT_NE(dlg, nullptr);
        if (!mainDlg) {
            mainDlg = dlg;
            QAction* about = nullptr;
            // Entries are told apart by the command id in their data; an entry without data reads
            // as 0.
            for (QAction* a : dlg->GetSystemMenu()->actions())
                if (a->data().toUInt() == IDM_ABOUTBOX)
                    about = a;
            ASSERT_NE(about, nullptr);
            EXPECT_EQ(about->text(), QString::fromUtf8("关于Korvello(&A)..."));
            // Queued, not called directly: the About box runs its own modal loop inside trigger(),
            // and the watcher can only see that box once this callback has returned.
            QTimer::singleShot(0, about, &QAction::trigger);
            return;
        }
        EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8("关于Korvello"));
        ModalWatcher::dismiss(dlg);
        // Queued as well, so that the About box has been dismissed and this callback left before
        // Escape goes to the main dialog.
        QTimer::singleShot(0, mainDlg.data(), [&] { QTest::keyClick(mainDlg.data(), Qt::Key_Escape); });
    });
    EXPECT_EQ(runProgram(watcher), 0);
    ASSERT_EQ(watcher.seen().size(), 2);
    EXPECT_TRUE(watcher.seen().at(1).startsWith(QString::fromUtf8("关于Korvello|")));
    EXPECT_TRUE(watcher.seen().at(1).contains(QString::fromUtf8("Korvello2.0 版")));
}

// The display check against every kind of start mode, on a display that records its calls.
struct ModeCase
{
    const char* name;
    display::DisplayMode start;
    bool accepts1024;
    bool box;                                   // the information box shows
    std::vector<display::DisplayMode> setModes; // every mode asked for, start and exit
    std::vector<display::DisplayMode> stored;   // every mode stored
    int restores;                               // goes back to the stored mode
};

class DisplayCheck : public Startup, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(DisplayCheck, SwitchesSmallModesAndPutsTheStartModeBackAtExit)
{
    const ModeCase& c = GetParam();
    // The display takes its start size and, if the case says so, 1024x768. Any other size is
    // refused.
    std::vector<display::FakeDisplayBackend::Size> sizes{{c.start.width, c.start.height}};
    if (c.accepts1024)
        sizes.push_back({1024, 768});
    auto owned = std::make_unique<display::FakeDisplayBackend>(c.start, sizes);
    // The backend is handed over in the next line; this pointer is how the test reads its records
    // afterwards. It must not be used once TearDown has replaced the backend.
    display::FakeDisplayBackend* fake = owned.get();
    display::setDisplayBackend(std::move(owned));
    writeDatabase(worddb::standard());

    ModalWatcher watcher;
    EXPECT_EQ(runProgram(watcher), 0);

    const QString info = ui::applicationTitle() + QString::fromUtf8("|为了更好地显示，分辩率至少为：1024*768");
    const QString mainTitle = QString::fromUtf8(" Korvello2.0-Quorin");
    ASSERT_EQ(watcher.seen().size(), c.box ? 2 : 1) << watcher.seen().join("\n").toStdString();
    if (c.box)
        EXPECT_EQ(watcher.seen().at(0), info);
    EXPECT_TRUE(watcher.seen().last().startsWith(mainTitle));   // the box comes before the dialog

    using Kind = display::FakeDisplayBackend::Call::Kind;
    std::vector<display::DisplayMode> asked;
    // Only width and height are compared; the other two fields are set to 0 on both sides.
    for (const auto& call : fake->calls(Kind::SetMode))
        asked.push_back({call.mode.width, call.mode.height, 0, 0});
    std::vector<display::DisplayMode> expected;
    for (const auto& m : c.setModes)
        expected.push_back({m.width, m.height, 0, 0});
    EXPECT_EQ(asked, expected);
    std::vector<display::DisplayMode> stored;
    for (const auto& call : fake->calls(Kind::StoreMode))
        stored.push_back({call.mode.width, call.mode.height, 0, 0});
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(int(fake->calls(Kind::RestoreStoredMode).size()), c.restores);
    // Whatever was asked for on the way, the display must end at the size it started with.
    EXPECT_EQ(fake->mode().width, c.start.width);
    EXPECT_EQ(fake->mode().height, c.start.height);
}

using M = display::DisplayMode;
// 1280x720 counts as small because of its height alone. A display already at 1024x768 is left
// untouched, while a larger one gets its own mode set twice and no box. In Refused the same three
// modes are asked for as from 800x600, but no box appears, and the stored mode is restored once.
INSTANTIATE_TEST_SUITE_P(Cases, DisplayCheck, ::testing::Values(
    ModeCase{"From800x600", M{800, 600, 24, 60}, true, true,
             {{1024, 768}, {800, 600}, {800, 600}}, {{800, 600}}, 0},
    ModeCase{"From1280x720", M{1280, 720, 24, 60}, true, true,
             {{1024, 768}, {1280, 720}, {1280, 720}}, {{1280, 720}}, 0},
    ModeCase{"Exactly1024x768", M{1024, 768, 24, 60}, true, false, {}, {}, 0},
    ModeCase{"From1280x1024", M{1280, 1024, 24, 60}, true, false,
             {{1280, 1024}, {1280, 1024}}, {{1280, 1024}}, 0},
    ModeCase{"Refused", M{800, 600, 24, 60}, false, false,
             {{1024, 768}, {800, 600}, {800, 600}}, {{800, 600}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
