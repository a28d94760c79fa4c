// End to end: the whole program in-process, on the real character server and a real X server,
// worked by the real pointer and keyboard as a child works it. Two sessions in one working
// directory: the first starts up, sets the word order, takes an everyday lesson (right, no
// choice, wrong; a balloon closed in a first and in a later question), a synonym and an antonym
// lesson and exits; the second finds its positions again and goes round the word-order button.
// Screenshots of the stages go to ${KORVELLO_BINARY_DIR}/screenshots/lessons-*.png.
//
// The child is a thread of its own: a lesson runs the balloon's loop nested in the button's
// handler, so only from outside the UI thread can the test wait for each step and answer it.
// Every look at the program is made on the UI thread (OnGuiThread).
#include "vimblo.h"
#include "vimblodlg.h"

#include "agentbutton.h"
#include "agentserver/wordballoon.h"
#include "display/display.h"
#include "inputballoon.h"
#include "modalwatcher.h"
#include "onguithread.h"
#include "programstart.h"
#include "realinput.h"
#include "resource.h"
#include "resources.h"
#include "scopedworkdir.h"
#include "shockwaveflash.h"
#include "sink.h"
#include "syscolor.h"
#include "ui/ui.h"
#include "wordstore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QWebEngineView>
#include <QWindow>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <functional>
#include <optional>

namespace {

constexpr int kWaitMs = 30000;

// Set by the UI thread once the program's start-up call has returned.
std::atomic<bool> g_programEnded{false};

CVimbloDlg* MainDialog()
{
    return dynamic_cast<CVimbloDlg*>(ui::AfxGetMainWnd());
}

CInputBalloon* BalloonOf(CVimbloDlg* dlg)
{
    if (!dlg || dlg->m_agentMerlin.m_lCharID == -1)
        return nullptr;
    try {
        return dlg->m_agentMerlin.GetInputBalloon(-1);
    } catch (int* pErr) {
        delete pErr;
        return nullptr;
    }
}

CAgentButton* BalloonControl(int id)
{
    CInputBalloon* balloon = BalloonOf(MainDialog());
    if (!balloon)
        return nullptr;
    for (QObject* child : balloon->GetClientArea()->children()) {
        auto* button = qobject_cast<CAgentButton*>(child);
        if (button && ui::controlId(button) == id)
            return button;
    }
    return nullptr;
}

bool Visible(CAgent& agent)
{
    try {
        return agent.IsCreated() && agent.m_lCharID != -1 && agent.IsVisible(-1);
    } catch (int* pErr) {
        delete pErr;
        return false;
    }
}

QString ShownPage(CVimbloDlg* dlg)
{
    if (!dlg || !dlg->m_pHtmlView || !dlg->m_pHtmlView->browser())
        return QString();
    return dlg->m_pHtmlView->browser()->url().path().section(QLatin1Char('/'), -1);
}

// Polls pred on the UI thread until it holds; false after the timeout, or soon after the
// program has ended without it.
bool Eventually(const std::function<bool()>& pred, int timeoutMs = kWaitMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const bool ended = g_programEnded;
        if (OnGuiThread(pred))
            return true;
        if (ended || deadline.hasExpired())
            return false;
        QThread::msleep(40);
    }
}

// A point of w (screen coordinates), nearest its middle, that no other shown top-level window
// covers (a character, its balloons, the companions). The main dialog lies below everything.
std::optional<QPoint> FreePointOf(const QWidget* w)
{
    if (!w || !w->isVisible() || !w->isEnabled())
        return std::nullopt;
    const QWidget* own = w->window();
    const QRect target(w->mapToGlobal(QPoint(0, 0)), w->size());
    QRegion free(target.adjusted(3, 3, -3, -3));
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == own || top == MainDialog() || !top->isVisible())
            continue;
        const QRect frame = top->geometry();
        free -= top->mask().isEmpty() ? QRegion(frame) : top->mask().translated(frame.topLeft());
    }
    std::optional<QPoint> best;
    int bestDistance = INT_MAX;
    for (const QRect& r : free) {
        const QPoint c = target.center();
        const QPoint p(qBound(r.left(), c.x(), r.right()), qBound(r.top(), c.y(), r.bottom()));
        if ((p - c).manhattanLength() < bestDistance) {
            best = p;
            bestDistance = (p - c).manhattanLength();
        }
    }
    return best;
}

// Clicks the control with the real pointer once it is shown, enabled and not covered.
void ClickOn(const std::function<QWidget*()>& find, const char* what)
{
    std::optional<QPoint> at;
    ASSERT_TRUE(Eventually([&] {
        at = FreePointOf(find());
        return at.has_value();
    })) << what << " is never there to be clicked";
    ASSERT_TRUE(realinput::click(*at)) << "xdotool could not click " << what;
}

void ClickDialogButton(int id, const char* what)
{
    ClickOn([id] {
        CVimbloDlg* dlg = MainDialog();
        return dlg && dlg->isEnabled() ? dlg->GetDlgItem(id) : nullptr;
    }, what);
}

QString ScreenshotDir()
{
    const QString dir = qEnvironmentVariable("KORVELLO_BINARY_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    return dir;
}

void Screenshot(const char* stage)
{
    QThread::msleep(250);  // let every window finish painting
    const bool saved = OnGuiThread([stage] {
        return QGuiApplication::primaryScreen()->grabWindow(0).save(
            ScreenshotDir() + QStringLiteral("/lessons-%1.png").arg(QString::fromLatin1(stage)));
    });
    EXPECT_TRUE(saved) << stage;
}

// What the speech balloons have shown, in order, sampled on the UI thread.
class SpeechLog
{
public:
    SpeechLog()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* balloon = qobject_cast<agentserver::WordBalloon*>(w);
                if (balloon && balloon->isVisible() && !balloon->text().isEmpty()
                    && (m_texts.isEmpty() || m_texts.last() != balloon->text()))
                    m_texts << balloon->text();
            }
        });
        m_timer.start();
    }
    bool heard(const QString& text) const { return m_texts.contains(text); }
    QString all() const { return m_texts.join(QStringLiteral(" | ")); }

private:
    QTimer m_timer;
    QStringList m_texts;
};

// --- the three quiz kinds as the child sees them ----------------------------------------------

enum Result { Wrong = 0, Right = 1, NoChoice = 2 };

struct Kind
{
    int button;
    const char* prefix[3];  // by the result: wrong, right, no choice (or closed)
};

const Kind kKinds[3] = {
    {IDC_EVERYDAY, {"错误！日常词汇:  ", "正确！日常词汇:  ", "日常词汇:  "}},
    {IDC_SYNONYMS, {"错误！同义词汇:  ", "正确！同义词汇:  ", "同义词汇:  "}},
    {IDC_ANTONYMS, {"错误！反义词汇:  ", "正确！反义词汇:  ", "反义词汇:  "}},
};

int NextIndex(const CWordStore& w, int k)
{
    return k == 0 ? w.m_nOrdIndex : k == 1 ? w.m_nSynIndex : w.m_nAntIndex;
}

int SavedIndex(const CVimbloDlg* dlg, int k)
{
    return k == 0 ? dlg->m_nSavedOrdIndex : k == 1 ? dlg->m_nSavedSynIndex : dlg->m_nSavedAntIndex;
}

int Count(const CWordStore& w, int k)
{
    return k == 0 ? w.m_nOrdCount : k == 1 ? w.m_nSynCount : w.m_nAntCount;
}

const QString& Title(const CWordStore& w, int k, int e)
{
    return *(k == 0 ? w.m_pszOrdTitle[e] : k == 1 ? w.m_pszSynTitle[e] : w.m_pszAntTitle[e]);
}

const QString& QuestionText(const CWordStore& w, int k, int e)
{
    return *(k == 0 ? w.m_pszOrdQuestion[e] : k == 1 ? w.m_pszSynQuestion[e] : w.m_pszAntQuestion[e]);
}

const QString& AnswerOf(const CWordStore& w, int k, int e)
{
    return *(k == 0 ? w.m_pszOrdAnswer[e] : k == 1 ? w.m_pszSynAnswer[e] : w.m_pszAntAnswer[e]);
}

int AnswerKey(const CWordStore& w, int k, int e)
{
    return k == 0 ? w.m_nOrdAnswerPos[e] : k == 1 ? w.m_nSynAnswerPos[e] : w.m_nAntAnswerPos[e];
}

QString Detail(const CWordStore& w, int k, int e)
{
    return k == 0 ? w.m_strOrdChinese[e] + QStringLiteral("  ") + w.m_strOrdEnglishFull[e]
         : k == 1 ? w.m_strSynEG[e]
                  : w.m_strAntEG[e];
}

// Whether the screen shows the program's icon where the balloon draws one: the top left 32 x 32
// of its client area, on the balloon's face.
bool IconOnScreen(CInputBalloon* balloon)
{
    const QPoint at = balloon->GetClientArea()->mapToGlobal(QPoint(0, 0));
    const QImage shown = QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 32, 32).toImage()
                             .convertToFormat(QImage::Format_RGB32);
    QImage expected(32, 32, QImage::Format_RGB32);
    expected.fill(GetSysColor(COLOR_INFOBK));
    QPainter painter(&expected);
    LoadAppIcon(IDR_MAINFRAME).paint(&painter, QRect(0, 0, 32, 32));
    painter.end();
    if (shown.size() != expected.size())
        return false;
    int differing = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            if (qAbs(qRed(a) - qRed(b)) > 24 || qAbs(qGreen(a) - qGreen(b)) > 24 || qAbs(qBlue(a) - qBlue(b)) > 24)
                ++differing;
        }
    }
    return differing < 32 * 32 / 20;
}

struct Question
{
    int kind;
    int entry;
    int rightPosition;  // read from the dialog's answer keys while the question is open
};

// Waits until Merlin's balloon asks entry `entry` of kind k, and checks what it shows.
void ExpectQuestion(int k, int entry, Question* q)
{
    ASSERT_TRUE(Eventually([&] {
        CVimbloDlg* dlg = MainDialog();
        CInputBalloon* balloon = BalloonOf(dlg);
        return balloon && balloon->isVisible() && balloon->windowHandle() && balloon->windowHandle()->isExposed()
               && !dlg->isEnabled() && NextIndex(dlg->m_words, k) == entry + 1;
    })) << "no question on entry " << entry << " of kind " << k;
    OnGuiThread([&] {
        CVimbloDlg* dlg = MainDialog();
        CInputBalloon* balloon = BalloonOf(dlg);
        const CWordStore& w = dlg->m_words;
        *q = {k, entry, AnswerKey(w, k, entry)};
        EXPECT_EQ(dlg->m_pSinkMerlin->m_nMode, k);
        EXPECT_EQ(dlg->m_pSinkMerlin->m_score[k].nIndex, entry);
        EXPECT_EQ(dlg->m_pSinkMerlin->m_nCount[k], Count(w, k));
        EXPECT_EQ(balloon->m_strTitle, Title(w, k, entry));
        EXPECT_EQ(balloon->m_strText, QuestionText(w, k, entry));
        EXPECT_EQ(balloon->m_hIcon.isNull(), k == 0) << "an icon for synonyms and antonyms only";
        EXPECT_EQ(dlg->m_strSpeak, AnswerOf(w, k, entry));
        ASSERT_GE(q->rightPosition, 0);
        ASSERT_LE(q->rightPosition, 3);
        // The right answer at its key, the next three entries' answers around it.
        for (int c = 0, wrong = 1; c < 4; ++c) {
            CAgentButton* radio = BalloonControl(IDC_IB_RADIO + c);
            ASSERT_NE(radio, nullptr) << c;
            const QString& expected = c == q->rightPosition ? AnswerOf(w, k, entry) : AnswerOf(w, k, entry + wrong++);
            EXPECT_EQ(radio->text(), expected) << "choice " << c;
            EXPECT_FALSE(radio->GetCheck()) << "no choice is selected at first";
        }
        ASSERT_NE(BalloonControl(IDC_IB_BUTTON), nullptr);
        ASSERT_NE(BalloonControl(IDC_IB_BUTTON + 1), nullptr);
        EXPECT_EQ(BalloonControl(IDC_IB_BUTTON)->text(), QStringLiteral("OK Exit"));
        EXPECT_EQ(BalloonControl(IDC_IB_BUTTON + 1)->text(), QStringLiteral("OK Next"));
    });
    if (k == 0)
        EXPECT_FALSE(OnGuiThread([] { return IconOnScreen(BalloonOf(MainDialog())); })) << "no icon";
    else
        EXPECT_TRUE(Eventually([] { return IconOnScreen(BalloonOf(MainDialog())); })) << "the icon on the screen";
    // The page area belongs to the process's first main dialog (its view manager is one for
    // the process), so a second session in this process has none.
    if (OnGuiThread([] { return !MainDialog()->m_pHtmlView.isNull(); }))
        ASSERT_TRUE(Eventually([] { return ShownPage(MainDialog()) == QStringLiteral("185"); }))
            << "the question page in the page area";
}

constexpr int kClose = 0;  // no push button: the balloon is closed
constexpr int kOkExit = IDC_IB_BUTTON;
constexpr int kOkNext = IDC_IB_BUTTON + 1;

// Picks a choice (or none) and ends the question with a push button or by closing the balloon.
void Answer(const Question& q, Result result, int button)
{
    const int pick = result == Right ? q.rightPosition : result == Wrong ? (q.rightPosition + 1) % 4 : -1;
    if (pick >= 0) {
        ClickOn([pick] { return BalloonControl(IDC_IB_RADIO + pick); }, "a choice");
        ASSERT_TRUE(Eventually([pick] {
            CInputBalloon* balloon = BalloonOf(MainDialog());
            return balloon && balloon->GetSelectedRadio() == pick;
        })) << "the click selects choice " << pick;
    }
    if (button != kClose) {
        ClickOn([button] { return BalloonControl(button); }, button == kOkNext ? "OK Next" : "OK Exit");
        return;
    }
    // Without a window manager nobody draws a close button; the close request it would send
    // goes to the balloon's window through the X server all the same.
    const quintptr window = OnGuiThread([] { return quintptr(BalloonOf(MainDialog())->winId()); });
    ASSERT_TRUE(realinput::requestClose(window));
}

// Waits for the result line of the question just answered; checks the blackboard with it.
void ExpectVerdict(const Question& q, Result result)
{
    QString expected;
    QString shown;
    const bool ok = Eventually([&] {
        CVimbloDlg* dlg = MainDialog();
        if (!dlg)
            return false;
        expected = QString::fromUtf8(kKinds[q.kind].prefix[result]) + Detail(dlg->m_words, q.kind, q.entry);
        shown = dlg->m_editResult->toPlainText();
        return shown == expected;
    });
    ASSERT_TRUE(ok) << "result line\n  shown:    " << shown.toStdString() << "\n  expected: " << expected.toStdString();
    OnGuiThread([&] {
        CVimbloDlg* dlg = MainDialog();
        EXPECT_EQ(dlg->m_nLastResult, int(result));
        EXPECT_EQ(dlg->GetDlgItemText(IDC_BLACKBOARD),
                  Title(dlg->m_words, q.kind, q.entry) + QLatin1Char(':') + AnswerOf(dlg->m_words, q.kind, q.entry));
    });
}

// Waits until the lesson is over: the dialog usable again, no balloon.
void ExpectLessonOver()
{
    ASSERT_TRUE(Eventually([] {
        CVimbloDlg* dlg = MainDialog();
        CInputBalloon* balloon = BalloonOf(dlg);
        return dlg && dlg->isEnabled() && balloon && !balloon->isVisible();
    })) << "the lesson does not end";
    OnGuiThread([] { EXPECT_FALSE(MainDialog()->m_bNextRequested); });
}

void ClickOrderButton(const char* caption, int mode)
{
    ClickDialogButton(IDC_ORDERMODE, "the word-order button");
    ASSERT_TRUE(Eventually([&] {
        CVimbloDlg* dlg = MainDialog();
        return dlg && dlg->GetDlgItemText(IDC_ORDERMODE) == QString::fromUtf8(caption);
    })) << "caption " << caption;
    OnGuiThread([&] { EXPECT_EQ(MainDialog()->m_nOrderMode, mode); });
}

// The three next-question indexes, ordinary, synonyms, antonyms.
std::array<int, 3> Indexes()
{
    return OnGuiThread([] {
        const CWordStore& w = MainDialog()->m_words;
        return std::array<int, 3>{w.m_nOrdIndex, w.m_nSynIndex, w.m_nAntIndex};
    });
}

std::array<int, 3> SavedIndexes()
{
    return OnGuiThread([] {
        const CVimbloDlg* dlg = MainDialog();
        return std::array<int, 3>{SavedIndex(dlg, 0), SavedIndex(dlg, 1), SavedIndex(dlg, 2)};
    });
}

// Escape, the real key, ends the program.
void ExitProgram()
{
    ASSERT_TRUE(Eventually([] { return MainDialog() && MainDialog()->isEnabled() && MainDialog()->isActiveWindow(); }))
        << "the main dialog has the keyboard";
    ASSERT_TRUE(realinput::key(QStringLiteral("Escape")));
    ASSERT_TRUE(Eventually([] { return g_programEnded.load(); })) << "Escape does not end the program";
}

#define STEP(statement)                          \
    do {                                         \
        statement;                               \
        if (::testing::Test::HasFatalFailure()) \
            return;                              \
    } while (0)

class LessonsEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs a real X server";
        if (!realinput::available())
            GTEST_SKIP() << "needs xdotool for the real pointer and keyboard";
        const QString shipped = qEnvironmentVariable("KORVELLO_BINARY_DIR") + QStringLiteral("/wordinfo.mdb");
        if (!QFile::exists(shipped))
            GTEST_SKIP() << "no shipped word database at " << shipped.toStdString();
        ASSERT_TRUE(QFile::copy(shipped, work.file(QStringLiteral("wordinfo.mdb"))));
    }
    void TearDown() override { display::setDisplayBackend(nullptr); }

    // Runs the program on the UI thread while `child` works it from a thread of its own; every
    // other window that comes up (an error box) is answered and recorded. Returns the exit code.
    int runProgram(const std::function<void()>& child)
    {
        PrepareProgramStart();
        g_programEnded = false;
        ModalWatcher watcher([](QWidget* modal) {
            if (!dynamic_cast<CVimbloDlg*>(modal))
                ModalWatcher::dismiss(modal);
        });
        QThread* worker = QThread::create([&] {
            child();
            // A child that gave up leaves the program; a quit message ends every loop.
            if (!g_programEnded) {
                OnGuiThread([] { ui::PostQuitMessage(1); });
                Eventually([] { return g_programEnded.load(); });
            }
        });
        worker->start();
        EXPECT_FALSE(theApp.InitInstance());
        g_programEnded = true;
        const int code = theApp.ExitInstance();
        while (!worker->wait(20))
            QCoreApplication::processEvents();
        delete worker;
        for (const QString& seen : watcher.seen())
            EXPECT_TRUE(seen.startsWith(QString::fromUtf8(" Korvello2.0-Quorin")))
                << "a box came up: " << seen.toStdString();
        return code;
    }

    ScopedWorkDir work;
};

// The first session: start-up, word order, the three lessons, exit.
void FirstSession(SpeechLog& speech)
{
    SCOPED_TRACE("first session");
    // --- start-up ---
    STEP(ASSERT_TRUE(Eventually([] {
        CVimbloDlg* dlg = MainDialog();
        return dlg && dlg->isVisible() && dlg->windowHandle()->isExposed() && Visible(dlg->m_agentMerlin);
    })) << "the main dialog with Merlin");
    STEP(ASSERT_TRUE(OnGuiThread([] { return !MainDialog()->m_pHtmlView.isNull(); })) << "the page area");
    STEP(ASSERT_TRUE(Eventually([] { return ShownPage(MainDialog()) == QStringLiteral("170"); })) << "page 170");
    STEP(ASSERT_TRUE(Eventually([&] { return speech.heard(QStringLiteral("Welcome!")); }))
         << "Merlin greets; heard: " << OnGuiThread([&] { return speech.all(); }).toStdString());
    STEP(ASSERT_TRUE(Eventually([] {
        CVimbloDlg* dlg = MainDialog();
        return dlg && dlg->m_agentMerlin.GetPosition(-1) == QPoint(300, 440);
    })) << "Merlin walks to his place");
    OnGuiThread([] {
        CVimbloDlg* dlg = MainDialog();
        EXPECT_EQ(dlg->m_editResult->toPlainText(), QStringLiteral("Welcome attending my class."));
        EXPECT_EQ(dlg->m_strSpeak, QStringLiteral("hello,I'm Merlin!"));
        auto* flash = dynamic_cast<CShockwaveFlash*>(dlg->m_flash);
        ASSERT_NE(flash, nullptr);
        const QString movie = theApp.m_strTempPath + QStringLiteral("/temp3456.sys");
        EXPECT_EQ(flash->movie(), movie) << "the start-up movie";
        EXPECT_TRUE(QFile::exists(movie));
        EXPECT_FALSE(flash->isPlayRequested()) << "no settings: the song switch is off";
        EXPECT_EQ(dlg->GetDlgItemText(IDC_ORDERMODE), QString::fromUtf8("随机选词"));
        EXPECT_FALSE(dlg->m_agentLeo.IsCreated()) << "the companions come with the first question";
        EXPECT_FALSE(dlg->m_agentOscar.IsCreated());
        for (int k = 0; k < 3; ++k)
            EXPECT_GT(Count(dlg->m_words, k), 12) << "enough words of kind " << k;
    });
    STEP(Screenshot("startup"));

    // --- word order: on to "continue from last time" (nothing saved yet: entry 0) ---
    STEP(ClickOrderButton("上次顺延", 1));
    EXPECT_EQ(Indexes(), (std::array<int, 3>{0, 0, 0}));
    STEP(ClickOrderButton("从头选词", 2));
    EXPECT_EQ(Indexes(), SavedIndexes());

    // --- everyday words: right, no choice, wrong and "OK Exit" ---
    Question q;
    STEP(ClickDialogButton(IDC_EVERYDAY, "日常词汇"));
    STEP(ExpectQuestion(0, 0, &q));
    STEP(ASSERT_TRUE(Eventually([] {
        CVimbloDlg* dlg = MainDialog();
        return dlg && Visible(dlg->m_agentLeo) && Visible(dlg->m_agentOscar);
    })) << "Leo and Oscar come with the first question");
    STEP(Screenshot("question"));
    STEP(Answer(q, Right, kOkNext));
    STEP(ExpectQuestion(0, 1, &q));
    STEP(ExpectVerdict({0, 0, 0}, Right));
    STEP(Answer(q, NoChoice, kOkNext));
    STEP(ExpectQuestion(0, 2, &q));
    STEP(ExpectVerdict({0, 1, 0}, NoChoice));
    STEP(Answer(q, Wrong, kOkExit));
    STEP(ExpectLessonOver());
    STEP(ExpectVerdict(q, Wrong));
    STEP(Screenshot("wrong"));

    // --- closed in the first question: the lesson ends ---
    STEP(ClickDialogButton(IDC_EVERYDAY, "日常词汇"));
    STEP(ExpectQuestion(0, 3, &q));
    STEP(Answer(q, NoChoice, kClose));
    STEP(ExpectLessonOver());
    STEP(ExpectVerdict(q, NoChoice));

    // --- closed in a later question: the lesson goes on ---
    STEP(ClickDialogButton(IDC_EVERYDAY, "日常词汇"));
    STEP(ExpectQuestion(0, 4, &q));
    STEP(Answer(q, Right, kOkNext));
    STEP(ExpectQuestion(0, 5, &q));
    STEP(Answer(q, Right, kClose));  // a choice, but no button: nothing is judged
    STEP(ExpectQuestion(0, 6, &q));
    STEP(ExpectVerdict({0, 5, 0}, NoChoice));
    STEP(Answer(q, Right, kOkExit));
    STEP(ExpectLessonOver());
    STEP(ExpectVerdict(q, Right));
    STEP(Screenshot("right"));

    // --- synonyms ---
    STEP(ClickDialogButton(IDC_SYNONYMS, "同义词汇"));
    STEP(ExpectQuestion(1, 0, &q));
    STEP(Screenshot("synonym"));
    STEP(Answer(q, Right, kOkNext));
    STEP(ExpectQuestion(1, 1, &q));
    STEP(ExpectVerdict({1, 0, 0}, Right));
    STEP(Answer(q, Wrong, kOkExit));
    STEP(ExpectLessonOver());
    STEP(ExpectVerdict(q, Wrong));

    // --- antonyms ---
    STEP(ClickDialogButton(IDC_ANTONYMS, "反义词汇"));
    STEP(ExpectQuestion(2, 0, &q));
    STEP(Screenshot("antonym"));
    STEP(Answer(q, NoChoice, kOkNext));
    STEP(ExpectQuestion(2, 1, &q));
    STEP(ExpectVerdict({2, 0, 0}, NoChoice));
    STEP(Answer(q, Right, kOkExit));
    STEP(ExpectLessonOver());
    STEP(ExpectVerdict(q, Right));
    EXPECT_EQ(Indexes(), (std::array<int, 3>{7, 2, 2}));

    // What Merlin said to the answers and to the closed balloons.
    for (const char* text : {"right", "oho,wrong", "InputBalloon was cancelled"})
        EXPECT_TRUE(Eventually([&] { return speech.heard(QString::fromLatin1(text)); }))
            << text << "; heard: " << OnGuiThread([&] { return speech.all(); }).toStdString();

    STEP(ExitProgram());
}

// The second session in the same directory: the saved mode and positions, the order button round.
void SecondSession()
{
    SCOPED_TRACE("second session");
    STEP(ASSERT_TRUE(Eventually([] {
        CVimbloDlg* dlg = MainDialog();
        return dlg && dlg->isVisible() && dlg->windowHandle()->isExposed() && Visible(dlg->m_agentMerlin)
               && dlg->m_agentMerlin.GetPosition(-1) == QPoint(300, 440);
    })) << "the main dialog with Merlin in his place");
    OnGuiThread([] { EXPECT_EQ(MainDialog()->GetDlgItemText(IDC_ORDERMODE), QString::fromUtf8("从头选词")); });
    EXPECT_EQ(SavedIndexes(), (std::array<int, 3>{7, 2, 2}));
    EXPECT_EQ(Indexes(), (std::array<int, 3>{7, 2, 2})) << "mode 2 goes on where the last session stopped";

    Question q;
    STEP(ClickDialogButton(IDC_EVERYDAY, "日常词汇"));
    STEP(ExpectQuestion(0, 7, &q));
    STEP(Answer(q, Right, kOkExit));
    STEP(ExpectLessonOver());
    STEP(ExpectVerdict(q, Right));

    STEP(ClickOrderButton("随机选词", 0));
    EXPECT_EQ(Indexes(), (std::array<int, 3>{0, 0, 0})) << "from the start";
    STEP(ClickOrderButton("上次顺延", 1));
    EXPECT_EQ(Indexes(), (std::array<int, 3>{0, 0, 0}));
    STEP(ClickOrderButton("从头选词", 2));
    EXPECT_EQ(Indexes(), (std::array<int, 3>{7, 2, 2})) << "back to the saved positions";

    STEP(ExitProgram());
}

void ExpectSettings(int mode, std::array<int, 3> positions)
{
    QSettings ini(QStringLiteral("Zepta.ini"), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("changge/bPlay")).toString(), QStringLiteral("0"));
    EXPECT_EQ(ini.value(QStringLiteral("xuanci/intRandom")).toString(), QString::number(mode));
    EXPECT_EQ(ini.value(QStringLiteral("xuanci/iCount")).toString(), QString::number(positions[0]));
    EXPECT_EQ(ini.value(QStringLiteral("xuanci/iCountSyn")).toString(), QString::number(positions[1]));
    EXPECT_EQ(ini.value(QStringLiteral("xuanci/iCountAnt")).toString(), QString::number(positions[2]));
}

TEST_F(LessonsEndToEnd, TwoSessionsOfAChild)
{
    {
        SCOPED_TRACE("after the first session");
        SpeechLog speech;
        EXPECT_EQ(runProgram([&] { FirstSession(speech); }), 0);
        if (HasFatalFailure())
            return;
        ExpectSettings(2, {7, 2, 2});
    }
    {
        SCOPED_TRACE("after the second session");
        EXPECT_EQ(runProgram([] { SecondSession(); }), 0);
        if (HasFatalFailure())
            return;
        ExpectSettings(2, {7, 2, 2});
    }
}

} // namespace
