// The main dialog's characters: the start-up with the real character server, the order of the
// requests the program makes, the companions' loading and the failures a refusing server causes.
#include "agentserver/agentserver.h"
#include "vimblo.h"
#include "vimblodlg.h"

#include "display/display.h"
#include "display/fakedisplaybackend.h"
#include "fakeagentserver.h"
#include "modalwatcher.h"
#include "resource.h"
#include "programstart.h"
#include "scopedworkdir.h"
#include "shockwaveflash.h"
#include "ui/ui.h"
#include "worddb.h"

#include <QListWidget>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

class Characters : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PrepareProgramStart();
        worddb::write(worddb::standard(), work.file(QStringLiteral("wordinfo.mdb")).toStdString());
    }
    void TearDown() override
    {
        display::setDisplayBackend(nullptr);
        agentserver::registerServer();   // a fake registration is gone with its test
    }

    // Runs the program; `onMain` sees the main dialog once, every message box is answered.
    int runProgram(const std::function<void(CVimbloDlg*)>& onMain, QStringList* seen)
    {
        bool mainSeen = false;
        ModalWatcher watcher([&](QWidget* modal) {
            auto* dlg = dynamic_cast<CVimbloDlg*>(modal);
            if (!dlg || mainSeen || !onMain) {
                ModalWatcher::dismiss(modal);
                return;
            }
            mainSeen = true;
            // From the dialog's own loop, so the watcher answers the boxes this work opens.
            QTimer::singleShot(0, dlg, [dlg, onMain] {
                onMain(dlg);
                QTest::keyClick(dlg, Qt::Key_Escape);
            });
        });
        EXPECT_FALSE(theApp.InitInstance());
        const int code = theApp.ExitInstance();
        *seen = watcher.seen();
        return code;
    }

    static QString box(const char* text) { return ui::applicationTitle() + QLatin1Char('|') + QString::fromLatin1(text); }

    ScopedWorkDir work;
};

QStringList listItems(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->text());
    return items;
}

// With the real server: Merlin is loaded and shown, greets himself by name, and the hidden list
// holds all his animations, sorted.
TEST_F(Characters, RealServerShowsMerlinWithHisGreetingAndAnimations)
{
    bool checked = false;
    QStringList seen;
    EXPECT_EQ(runProgram([&](CVimbloDlg* dlg) {
        ASSERT_TRUE(dlg->m_agentMerlin.IsCreated());
        EXPECT_NE(dlg->m_agentMerlin.m_lCharID, -1);
        EXPECT_TRUE(dlg->m_agentMerlin.IsVisible(-1));
        EXPECT_FALSE(dlg->m_agentLeo.IsCreated());
        EXPECT_FALSE(dlg->m_agentOscar.IsCreated());

        QString name;
        dlg->m_agentMerlin.GetNameAndDescription(&name, nullptr, -1);
        EXPECT_EQ(name, QStringLiteral("Merlin"));
        EXPECT_EQ(dlg->m_strSpeak, QStringLiteral("hello,I'm Merlin!"));
        EXPECT_EQ(dlg->GetDlgItemText(IDC_SPEAKTEXT), QStringLiteral("hello,I'm Merlin!"));

        QString names;
        dlg->m_agentMerlin.GetAnimationNames(names, -1);
        QStringList expected = names.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        std::sort(expected.begin(), expected.end());
        ASSERT_NE(dlg->m_listAnimations, nullptr);
        EXPECT_EQ(listItems(dlg->m_listAnimations), expected);
        EXPECT_TRUE(expected.contains(QStringLiteral("Greet")));
        checked = true;
    }, &seen), 0);
    EXPECT_TRUE(checked);
    EXPECT_EQ(seen.size(), 1) << seen.join('\n').toStdString();   // the main dialog, no error box
}

// Over a server that logs every request: the start-up's requests in their order, the list
// sorted, and no move speech before the dialog was shown.
TEST_F(Characters, StartUpRequestsInOrder)
{
    FakeServerState state;
    state.animations = {QStringLiteral("Wave"), QStringLiteral("Greet"), QStringLiteral("Announce"),
                        QStringLiteral("Read")};
    FakeServerRegistration fake(&state);
    QStringList startLog;
    QStringList listed;
    QStringList seen;
    runProgram([&](CVimbloDlg* dlg) {
        startLog = state.log;
        listed = listItems(dlg->m_listAnimations);
    }, &seen);

    auto at = [&](const QString& entry) { return startLog.indexOf(entry); };
    const int load = at(QStringLiteral("Load Merlin.acs"));
    const int lang = at(QStringLiteral("SetLanguageID 0x409"));
    const int show = at(QStringLiteral("Show fast=0"));
    const int move = at(QStringLiteral("MoveTo 300,440 1000"));
    const int greet = at(QStringLiteral("Play Greet"));
    ASSERT_GE(load, 0) << startLog.join('\n').toStdString();
    EXPECT_LT(load, lang);
    EXPECT_LT(lang, show);
    EXPECT_LT(show, move);
    EXPECT_LT(move, greet);
    ASSERT_GT(startLog.size(), greet + 1);
    EXPECT_TRUE(startLog.at(greet + 1).startsWith(QStringLiteral("Speak Welcome!|"))) << startLog.join('\n').toStdString();
    EXPECT_FALSE(startLog.join('\n').contains(QStringLiteral("Sorry")));
    EXPECT_FALSE(startLog.join('\n').contains(QStringLiteral("Leo.acs")));
    EXPECT_EQ(listed, (QStringList{"Announce", "Greet", "Read", "Wave"}));
    EXPECT_EQ(seen.size(), 1) << seen.join('\n').toStdString();
}

// The companions load at the first call only, also when that one failed.
TEST_F(Characters, CompanionsLoadOnce)
{
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "failing" : "succeeding");
        ui::resetQuit();
        FakeServerState state;
        FakeServerRegistration fake(&state);
        QStringList seen;
        runProgram([&](CVimbloDlg* dlg) {
            if (fail)
                state.failures.insert(QStringLiteral("Load"), E_FAIL);
            const int before = state.log.size();
            dlg->LoadCompanions();
            dlg->LoadCompanions();
            const QStringList added = state.log.mid(before);
            EXPECT_EQ(added.count(QStringLiteral("Load Oscar.acs")), 1);
            EXPECT_EQ(added.count(QStringLiteral("Load Leo.acs")), fail ? 0 : 1);
            EXPECT_TRUE(dlg->m_bCompanionsLoaded);
            EXPECT_TRUE(dlg->m_agentLeo.IsCreated());
            if (!fail) {
                EXPECT_LT(added.indexOf(QStringLiteral("Load Oscar.acs")), added.indexOf(QStringLiteral("Load Leo.acs")));
                EXPECT_TRUE(added.contains(QStringLiteral("MoveTo 553,463 1000")));
                EXPECT_TRUE(added.contains(QStringLiteral("MoveTo 723,463 1000")));
            }
        }, &seen);
        EXPECT_EQ(seen.contains(box("Show\\Hide err")), fail) << seen.join('\n').toStdString();
    }
}

// A move of the shown dialog brings the characters back to the platform strip.
TEST_F(Characters, MoveOfTheShownDialogPlacesTheCharactersOnThePlatform)
{
    FakeServerState state;
    FakeServerRegistration fake(&state);
    QStringList seen;
    runProgram([&](CVimbloDlg* dlg) {
        dlg->LoadCompanions();
        const int before = state.log.size();
        dlg->move(dlg->pos() + QPoint(12, 8));
        ASSERT_TRUE(QTest::qWaitFor([&] { return state.log.mid(before).join('\n').contains("Sorry"); }));
        QWidget* strip = dlg->GetDlgItem(IDC_DESKSTRIP);
        const QPoint tl = strip->mapToGlobal(QPoint(0, 0));
        const int right = tl.x() + strip->width();
        const int bottom = tl.y() + strip->height();
        const QString moves = state.log.mid(before).join('\n');
        EXPECT_TRUE(moves.contains(QStringLiteral("Speak Sorry,I don't leave platform!|")));
        EXPECT_TRUE(moves.contains(QStringLiteral("MoveTo %1,%2 1000").arg(right - 380).arg(bottom - 136))) << moves.toStdString();
        EXPECT_TRUE(moves.contains(QStringLiteral("MoveTo %1,%2 1000").arg(right - 127).arg(bottom - 113)));
        EXPECT_TRUE(moves.contains(QStringLiteral("MoveTo %1,%2 1000").arg(right + 43).arg(bottom - 113)));
        EXPECT_EQ(dlg->m_nX, right - 380);
        EXPECT_EQ(dlg->m_nY, bottom - 136);
    }, &seen);
}

// Each refusal is reported by the group it hits; a failed set-up ends the program with the
// settings written.
struct Refusal
{
    const char* name;
    const char* call;     // the request the fake refuses; nullptr: the server cannot be made
    const char* message;
    bool ends;            // the quit message ends the program before the dialog is used
};

class RefusingServer : public Characters, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusingServer, ReportsItsGroupsMessage)
{
    const Refusal& c = GetParam();
    FakeServerState state;
    FakeServerRegistration fake(&state);
    if (c.call)
        state.failures.insert(QString::fromLatin1(c.call), E_FAIL);
    else
        FakeServerRegistration::registerRefusing(E_FAIL);
    bool mainUsed = false;
    QStringList seen;
    EXPECT_EQ(runProgram([&](CVimbloDlg*) { mainUsed = true; }, &seen), 0);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.first(), box(c.message)) << seen.join('\n').toStdString();
    EXPECT_EQ(seen.count(box(c.message)), 1);
    if (c.ends) {
        EXPECT_FALSE(mainUsed);
        EXPECT_TRUE(ui::quitPosted());
        // No further box once the program is ending.
        EXPECT_FALSE(seen.contains(box("MoveTo err")));
        EXPECT_FALSE(seen.contains(box("Play err")));
    } else {
        EXPECT_TRUE(mainUsed);
    }
    QSettings ini(QStringLiteral("Zepta.ini"), QSettings::IniFormat);
    EXPECT_TRUE(ini.contains(QStringLiteral("changge/bPlay")));
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusingServer, ::testing::Values(
    Refusal{"NoServer", nullptr, "Init err", true},
    Refusal{"MerlinMissing", "Load", "Init err", true},
    Refusal{"Walk", "MoveTo", "MoveTo err", false},
    Refusal{"Greeting", "Play", "Play err", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
