// From "OK Next" to the next question on the screen, in the real main dialog with the real
// character server: the program starts in-process on the shipped word database, the everyday
// words lesson is opened with its button, and each question is answered (a choice, then "OK
// Next") as a child would, a moment after it appeared. Run it on an X server
// (xvfb-run -a -s "-screen 0 1280x1024x24" bench/bench_nextquestion [-n QUESTIONS] [-v]).
// Goal: under 50 ms; the median and the worst are held to it each.
//
// The time runs from the press of button 121 to the end of the first painting of the balloon
// shown again for the next question: the end of the event dispatch that painted it, which also
// flushed it to the window (mapped by then: an unmapped window is not painted). With -v it
// prints, for every question, the dispatches that held it up.
#include "benchstats.h"
#include "inputballoon.h"
#include "agentbutton.h"
#include "programstart.h"
#include "resource.h"
#include "scopedworkdir.h"
#include "vimblo.h"
#include "vimblodlg.h"

#include "display/display.h"
#include "flash/webenginesetup.h"
#include "ui/ui.h"
#include "ui/windowstyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using bench::median;
using bench::maxOf;

constexpr double kGoalMs = 50;
constexpr int kReadingMs = 400;     // how long the child looks at a question before answering
constexpr int kSettleMs = 3000;     // the start-up's greeting under way before the lesson opens

CAgentButton* controlOf(CInputBalloon* balloon, int id)
{
    for (QObject* child : balloon->GetClientArea()->children()) {
        auto* button = qobject_cast<CAgentButton*>(child);
        if (button && ui::controlId(button) == id)
            return button;
    }
    return nullptr;
}

// The application object, telling whoever asks when each event dispatch is over (the one that
// painted the balloon has then flushed it to the screen too). With tracing on it prints the
// dispatches that took 2 ms or more, with their nesting depth (those that run the lesson's own
// loops are left out).
class BenchApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool tracing = false;
    std::function<void(QObject* receiver, QEvent::Type type, int depth)> dispatched;

    int depth() const { return m_depth; }

    bool notify(QObject* receiver, QEvent* event) override
    {
        const int depth = ++m_depth;
        const QEvent::Type type = event->type();
        const bool traced = tracing;
        const QByteArray name = traced ? nameOf(receiver) : QByteArray();
        QElapsedTimer t;
        t.start();
        const bool result = QApplication::notify(receiver, event);
        --m_depth;
        const double ms = t.nsecsElapsed() / 1e6;
        if (traced && ms >= 2 && ms < 1000)
            std::printf("    %6.1f ms  depth %d  event %d to %s\n", ms, depth, int(type), name.constData());
        if (dispatched)
            dispatched(receiver, type, depth);
        return result;
    }

private:
    // A window by the widget it shows ("QWidgetWindow of CInputBalloon").
    static QByteArray nameOf(QObject* receiver)
    {
        QByteArray name = receiver->metaObject()->className();
        if (receiver->isWindowType())
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->windowHandle() == receiver)
                    return name + " of " + w->metaObject()->className();
        return name;
    }

    int m_depth = 0;
};

// Where one "OK Next" spent its time, in ms after the press.
struct Step {
    double hidden = -1;    // the answered balloon hidden
    double shown = -1;     // the next question's balloon shown (Show event)
    double painting = -1;  // its first paint begins
    double painted = -1;   // the dispatch that painted it is over: painted and flushed
};

// Opens the lesson, answers the questions and times each "OK Next".
class LessonDriver : public QObject {
public:
    LessonDriver(BenchApplication& app, int questions, bool trace)
        : m_app(app), m_questions(questions), m_trace(trace)
    {
        m_app.installEventFilter(this);
        m_app.dispatched = [this](QObject*, QEvent::Type, int depth) {
            if (m_current.painting >= 0 && m_current.painted < 0 && depth < m_paintDepth)
                balloonPainted();
        };
        m_findDialog.setInterval(20);
        connect(&m_findDialog, &QTimer::timeout, this, &LessonDriver::findDialog);
        m_findDialog.start();
    }
    ~LessonDriver() override { m_app.dispatched = nullptr; }

    const std::vector<Step>& steps() const { return m_steps; }
    double firstQuestionMs() const { return m_firstQuestion; }
    bool failed() const { return m_failed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (auto* box = qobject_cast<QMessageBox*>(watched); box && event->type() == QEvent::Show) {
            std::fprintf(stderr, "message box: %s\n", qPrintable(box->text()));
            m_failed = true;
        }
        auto* balloon = qobject_cast<CInputBalloon*>(watched);
        if (!balloon || !m_clock.isValid())
            return false;
        const double now = m_clock.nsecsElapsed() / 1e6;
        Step& step = m_current;
        switch (event->type()) {
        case QEvent::Hide:
            if (step.hidden < 0)
                step.hidden = now;
            break;
        case QEvent::Show:
            if (step.shown < 0) {
                step.shown = now;
                m_balloon = balloon;
            }
            break;
        case QEvent::Paint:
            if (step.shown >= 0 && step.painting < 0) {
                step.painting = now;
                m_paintDepth = m_app.depth();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void findDialog()
    {
        auto* dlg = dynamic_cast<CVimbloDlg*>(ui::AfxGetMainWnd());
        if (!dlg || !dlg->isVisible())
            return;
        m_findDialog.stop();
        m_dialog = dlg;
        QTimer::singleShot(kSettleMs, this, &LessonDriver::openLesson);
    }

    void openLesson()
    {
        auto* everyday = qobject_cast<QAbstractButton*>(m_dialog->GetDlgItem(IDC_EVERYDAY));
        if (!everyday) {
            m_failed = true;
            QTest::keyClick(m_dialog, Qt::Key_Escape);
            return;
        }
        m_clock.start();
        m_current = Step{};
        m_measuring = false;
        // The lesson runs inside this click, question after question, until "OK Exit".
        QTest::mouseClick(everyday, Qt::LeftButton);
        QTimer::singleShot(300, m_dialog, [dlg = m_dialog] { QTest::keyClick(dlg, Qt::Key_Escape); });
    }

    void balloonPainted()
    {
        const double now = m_clock.nsecsElapsed() / 1e6;
        m_current.painted = now;
        m_app.tracing = false;
        if (m_measuring) {
            m_steps.push_back(m_current);
            if (m_trace)
                std::printf("  question %zu: hidden %.1f, shown %.1f, painting %.1f, painted %.1f ms\n",
                            m_steps.size(), m_current.hidden, m_current.shown, m_current.painting, now);
        } else {
            m_firstQuestion = now;
        }
        QTimer::singleShot(kReadingMs, this, &LessonDriver::answer);
    }

    void answer()
    {
        CInputBalloon* balloon = m_balloon;
        if (!balloon || !balloon->isVisible()) {
            m_failed = true;
            return;
        }
        const bool last = int(m_steps.size()) >= m_questions;
        CAgentButton* choice = controlOf(balloon, IDC_IB_RADIO + m_random.bounded(4));
        CAgentButton* button = controlOf(balloon, IDC_IB_BUTTON + (last ? 0 : 1));
        if (!choice || !button) {
            m_failed = true;
            return;
        }
        QTest::mouseClick(choice, Qt::LeftButton);
        m_current = Step{};
        m_measuring = true;
        m_app.tracing = m_trace;
        m_clock.start();
        // "OK Exit" after the last one; the lesson then returns to the dialog.
        QTest::mouseClick(button, Qt::LeftButton);
    }

    BenchApplication& m_app;
    int m_questions;
    bool m_trace;
    int m_paintDepth = 0;
    QTimer m_findDialog;
    QPointer<CVimbloDlg> m_dialog;
    QPointer<CInputBalloon> m_balloon;
    QElapsedTimer m_clock;
    QRandomGenerator m_random{20240611};
    Step m_current;
    bool m_measuring = false;
    double m_firstQuestion = -1;
    std::vector<Step> m_steps;
    bool m_failed = false;
};

} // namespace

int main(int argc, char** argv)
{
    flash::prepareWebEngine();
    BenchApplication app(argc, argv);
    int questions = 30;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "-n") && i + 1 < argc)
            questions = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "-v"))
            verbose = true;
    }

    PrepareProgramStart();
    ScopedWorkDir work;
    if (!QFile::copy(QStringLiteral(KORVELLO_WORD_DATABASE), work.file(QStringLiteral("wordinfo.mdb")))) {
        std::fprintf(stderr, "cannot copy %s\n", KORVELLO_WORD_DATABASE);
        return 1;
    }

    // A start that never gets to its end is a failure, not a hang.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        std::fprintf(stderr, "the lesson did not run to its end\n");
        std::_Exit(2);
    });
    watchdog.start(kSettleMs + questions * (kReadingMs + 2000) + 60000);

    LessonDriver driver(app, questions, verbose);
    theApp.InitInstance();
    theApp.ExitInstance();
    display::setDisplayBackend(nullptr);

    const std::vector<Step>& steps = driver.steps();
    if (driver.failed() || int(steps.size()) < questions) {
        std::fprintf(stderr, "only %zu of %d questions were answered\n", steps.size(), questions);
        return 1;
    }
    std::vector<double> total, toHidden, toShown, toPainting, paint;
    for (const Step& s : steps) {
        total.push_back(s.painted);
        toHidden.push_back(s.hidden);
        toShown.push_back(s.shown - s.hidden);
        toPainting.push_back(s.painting - s.shown);
        paint.push_back(s.painted - s.painting);
    }
    std::printf("first question, lesson button to its balloon painted: %.1f ms\n", driver.firstQuestionMs());
    std::printf("where an \"OK Next\" spends its time (median / max, ms):\n");
    std::printf("  press to the answered balloon hidden        %6.1f / %6.1f\n", median(toHidden), maxOf(toHidden));
    std::printf("  hidden to the next balloon shown            %6.1f / %6.1f\n", median(toShown), maxOf(toShown));
    std::printf("  shown to its painting                       %6.1f / %6.1f\n", median(toPainting), maxOf(toPainting));
    std::printf("  its painting and flush                      %6.1f / %6.1f\n", median(paint), maxOf(paint));
    const double m = median(total);
    const double worst = maxOf(total);
    std::printf("\"OK Next\" to the next question painted, %zu questions: median %.1f ms (goal < %.0f ms: %s), "
                "max %.1f ms (goal < %.0f ms: %s)\n",
                total.size(), m, kGoalMs, m < kGoalMs ? "met" : "missed", worst, kGoalMs,
                worst < kGoalMs ? "met" : "missed");
    return 0;
}
