// The quiz lessons on the started main dialog, over logging character servers (one for each
// character, so every request can be told apart). A pupil answers each question in the real
// balloon with the mouse while its run is open, so the real answer check judges it.
#include <gtest/gtest.h>

#include "agentbutton.h"
#include "fakeagentserver.h"
#include "inputballoon.h"
#include "programstart.h"
#include "resource.h"
#include "scopedworkdir.h"
#include "shockwaveflash.h"
#include "sink.h"
#include "ui/ui.h"
#include "vimblo.h"
#include "vimblodlg.h"
#include "worddb.h"
#include "wordstore.h"

#include "display/display.h"
#include "html/htmlview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// With Pick::Wrong the pupil takes the first choice on the balloon that is not the right answer,
// so the chosen place depends on where the key was drawn: with the right answer at place 0 it is
// place 1, otherwise place 0.
enum class Pick { None, Right, Wrong };
enum class End { Next, Exit, Close, Quit };  // Quit: the quit message, the question left open

struct Reply {
    Pick pick = Pick::None;
    End end = End::Next;
    std::function<void()> during = {};  // runs while the question is open, before the answer
};

// What one question showed, and the state around it while it was open.
struct Asked {
    int entry = -1;  // read from the title
    QString title;
    QString text;
    QStringList choices;
    QStringList buttons;
    // Each default below is a value that a test's expectation rejects or that marks "not found",
    // so a field that was never filled in does not pass for a good reading.
    bool icon = false;
    int key = -1;    // the store's position of the right answer
    int index = -1;  // the kind's next-entry index
    // The dialog's m_nAnswerResult as the question finds it, so it still tells about the previous
    // answer: 1 right, 0 wrong, 2 already reacted to.
    int answerResult = -1;
    bool ownerEnabled = true;
    bool moviePlaying = true;
    QString page;
    QString resultLine;
    QStringList merlin;  // each character's log since the previous question ended
    QStringList leo;
};

// Builds the log line a speech request leaves on the fake server, closing bar included, so a
// comparison covers the whole spoken text and not just its beginning.
QString Speech(const QString& text) { return QStringLiteral("Speak %1|").arg(text); }
// An empty log gives an empty string, so the comparison fails with a readable message;
// QStringList::last() must not be called on an empty list.
QString LastOf(const QStringList& list) { return list.isEmpty() ? QString() : list.last(); }

// A lesson that never ends may run no event loop at all; this ends the run with a message.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit)
        : m_thread([this, limit] {
              std::unique_lock lock(m_mutex);
              // The predicate form returns the value of m_finished, so a spurious wake-up does not
              // count as the end, and a lesson that finished before this wait began lets the
              // thread leave at once.
              if (!m_done.wait_for(lock, limit, [this] { return m_finished; })) {
                  std::fprintf(stderr, "the lesson did not end within %d s\n", int(limit.count()));
                  // The test thread is stuck inside the lesson, so a failed expectation or an
                  // exception raised here could not unwind it; ending the process is what remains.
                  std::abort();
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            // The flag changes under the mutex, so the change cannot fall between the thread's
            // look at the predicate and its going to sleep, which would lose the notification.
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        // The thread uses the members of this object, so it has to be over before they are
        // destroyed; a std::thread that is still joinable in its destructor would also terminate
        // the program.
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    // Declared last because the thread starts in the constructor and uses the mutex, the condition
    // and the flag at once; members are initialized in the order of their declaration.
    std::thread m_thread;
};

// The strings are UTF-8 and end in two spaces, which the result line is compared with exactly.
// Tests build the expected line as prefix + Detail(kind, entry).
const char* const kPrefixes[3][3] = {  // kind x {right, wrong, nothing chosen}
    {"正确！日常词汇:  ", "错误！日常词汇:  ", "日常词汇:  "},
    {"正确！同义词汇:  ", "错误！同义词汇:  ", "同义词汇:  "},
    {"正确！反义词汇:  ", "错误！反义词汇:  ", "反义词汇:  "},
};

// RunLesson blocks the test until the lesson is over, so everything a user would do comes from two
// timers that fire inside the event loops the program runs meanwhile: `pupil` answers the balloon,
// `boxWatch` dismisses message boxes. Run() passes the test's replies to the pupil through
// `decide` and hands back what the pupil noted in `asked`.
class Lessons : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepareProgramStart();
        // The database file has to be there before the connection is opened and the dialog's
        // start-up loads its word tables.
        worddb::write(worddb::standard(), work.file(QStringLiteral("wordinfo.mdb")).toStdString());
        ASSERT_TRUE(temp.isValid());
        // QTemporaryDir::path() has no separator at its end, so the slash is added here.
        theApp.m_strTempPath = temp.path() + QLatin1Char('/');
        theApp.m_pConnection.CreateInstance("ADODB.Connection");
        theApp.m_pConnection->Open(WordDatabaseConnectionString(), QString(), QString(), 0);

        boxWatch.setInterval(20);
        // Started before the dialog is created: a message box during start-up runs its own event
        // loop, and without this timer it would wait for a click for good. The texts collected
        // there are checked right after Create().
        QObject::connect(&boxWatch, &QTimer::timeout, [this] { DismissBox(); });
        boxWatch.start();

        // The program's own start-up makes the sinks, the controls and Merlin's connection; the
        // word tables it loads are replaced by each test's own (Fill).
        merlinServer.emplace(&merlin);
        dlg = new CVimbloDlg;
        ui::AfxSetMainWnd(dlg);
        ASSERT_TRUE(dlg->Create());
        ASSERT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
        ASSERT_NE(dlg->m_pSinkMerlin, nullptr);
        balloon = dlg->m_agentMerlin.GetInputBalloon(-1);
        // The cast gives null when the control is of another class; tests that depend on the movie
        // assert the pointer first.
        flash = dynamic_cast<CShockwaveFlash*>(dlg->m_flash);
        if (connectCompanions)
            ConnectCompanions();

        // The pupil may tick from here on, but it does nothing until Run() sets `decide`.
        pupil.setInterval(10);
        QObject::connect(&pupil, &QTimer::timeout, [this] { AnswerOpenQuestion(); });
        pupil.start();
        // Drops what start-up and the connecting of the companions requested, so the tests see
        // only requests of their own lessons.
        merlin.log.clear();
        leo.log.clear();
        oscar.log.clear();
    }
    void TearDown() override
    {
        // The pupil stops before the dialog goes, so no tick can meet a balloon that is being
        // destroyed.
        pupil.stop();
        // GoogleTest calls TearDown() even after a failed assertion in SetUp(), so the dialog may
        // never have been made.
        if (dlg) {
            dlg->DestroyWindow();
            // The pointer is read again after DestroyWindow(): had the dialog deleted itself
            // there, the QPointer would be null and the delete would do nothing.
            delete dlg.data();
        }
        ui::AfxSetMainWnd(nullptr);
        theApp.m_pConnection = nullptr;
        // Runs until the dialog is gone, so a box raised while closing is still dismissed.
        boxWatch.stop();
        // The quit state outlives the fixture; a quit message posted by End::Quit must not end a
        // lesson of the next test.
        ui::resetQuit();
        display::setDisplayBackend(nullptr);
    }

    // Each companion on a server of its own, as the first question would load them.
    void ConnectCompanions()
    {
        try {
            // Each registration comes right before its character's Create(), so that character
            // connects to the newest server and its requests land in its own log. Moving the
            // registrations together would mix the logs.
            leoServer.emplace(&leo);
            dlg->m_agentLeo.Create(dlg->m_pSinkLeo);
            dlg->m_agentLeo.Load(QStringLiteral("Leo.acs"), &dlg->m_agentLeo.m_lCharID);
            oscarServer.emplace(&oscar);
            dlg->m_agentOscar.Create(dlg->m_pSinkOscar);
            dlg->m_agentOscar.Load(QStringLiteral("Oscar.acs"), &dlg->m_agentOscar.m_lCharID);
        } catch (int* pErr) {
            // The error arrives as a pointer to a heap-allocated int, which the catching code owns
            // and has to delete after reading the code.
            ADD_FAILURE() << "companion not connected: " << std::hex << *pErr;
            delete pErr;
        }
        // Tells the dialog that the companions are there, so the first question does not load them
        // a second time.
        dlg->m_bCompanionsLoaded = true;
    }

    // --- the word store ---------------------------------------------------------------------

    static QString Title(int k, int j)
    {
        // The number at the end lets EntryOf() find the entry again from a balloon's title, and
        // the stem differs by kind: entry 7 is "syn7" among the synonyms and "ant7" among the
        // antonyms.
        return QString::fromUtf8(k == 0 ? "词%1" : k == 1 ? "syn%1" : "ant%1").arg(j);
    }
    static QString Answer(int k, int j)
    {
        // Differs from every title and between kinds, so an answer taken from the wrong table or
        // column shows up: entry 7 of kind 1 has the title "syn7" and the answer "syn-a7".
        return QString::fromLatin1(k == 0 ? "ord-a%1" : k == 1 ? "syn-a%1" : "ant-a%1").arg(j);
    }
    static QString EnglishFull(int j) { return QStringLiteral("word%1 [w] n.").arg(j); }
    static QString Detail(int k, int j)
    {
        // The text the result line shows after its prefix. For kind 0 it is put together from
        // title and full English, so entry 2 gives "词2  word2 [w] n."; for the others it is the
        // stored example, such as "eg 1.2".
        if (k == 0)
            return Title(0, j) + QStringLiteral("  ") + EnglishFull(j);
        return QStringLiteral("eg %1.%2").arg(k).arg(j);
    }
    // Entry j of kind k as the store holds it: past the count, "none".
    QString StoredAnswer(int k, int j) const { return j < Count(k) ? Answer(k, j) : WordNone(); }
    static int EntryOf(int k, const QString& title)
    {
        // Title(k, 0) without its final "0" is the stem of the kind, so "syn0" becomes "syn".
        const QString stem = Title(k, 0).chopped(1);
        bool ok = false;
        // toInt() clears `ok` when the rest is empty or not a number, so a foreign title gives -1:
        // "ant3" asked for as kind 1 does not start with "syn", while "syn3" gives 3.
        const int j = title.startsWith(stem) ? title.mid(stem.size()).toInt(&ok) : -1;
        return ok ? j : -1;
    }

    // Kind k gets n entries of its own; the rest of its table holds "none".
    void Fill(int k, int n)
    {
        CWordStore& w = dlg->m_words;
        // Goes up to the capacity and not just to n, so no entry from start-up or from an earlier
        // Fill() is left behind the new ones.
        for (int j = 0; j < (k == 0 ? ORD_CAPACITY : k == 1 ? SYN_CAPACITY : ANT_CAPACITY); ++j) {
            const bool used = j < n;
            if (k == 0) {
                w.m_strOrdChinese[j] = used ? Title(0, j) : QString();
                w.m_strOrdEnglish[j] = used ? Answer(0, j) : QString();
                w.m_strOrdEnglishFull[j] = used ? EnglishFull(j) : QString();
                // The title, question and answer tables hold pointers, here into the store's own
                // string arrays or to the shared texts, so the strings live as long as the
                // dialog's store does.
                w.m_pszOrdTitle[j] = used ? &w.m_strOrdChinese[j] : &WordNone();
                w.m_pszOrdQuestion[j] = used ? &OrdQuestionText() : &WordNone();
                w.m_pszOrdAnswer[j] = used ? &w.m_strOrdEnglish[j] : &WordNone();
            } else if (k == 1) {
                w.m_strSynEnglish[j] = used ? Title(1, j) : QString();
                w.m_strSynEnglishSyn[j] = used ? Answer(1, j) : QString();
                w.m_strSynEG[j] = used ? Detail(1, j) : QString();
                w.m_pszSynTitle[j] = used ? &w.m_strSynEnglish[j] : &WordNone();
                w.m_pszSynQuestion[j] = used ? &SynQuestionText() : &WordNone();
                w.m_pszSynAnswer[j] = used ? &w.m_strSynEnglishSyn[j] : &WordNone();
            } else {
                w.m_strAntEnglish[j] = used ? Title(2, j) : QString();
                w.m_strAntEnglishAnt[j] = used ? Answer(2, j) : QString();
                w.m_strAntEG[j] = used ? Detail(2, j) : QString();
                w.m_pszAntTitle[j] = used ? &w.m_strAntEnglish[j] : &WordNone();
                w.m_pszAntQuestion[j] = used ? &AntQuestionText() : &WordNone();
                w.m_pszAntAnswer[j] = used ? &w.m_strAntEnglishAnt[j] : &WordNone();
            }
        }
        (k == 0 ? w.m_nOrdCount : k == 1 ? w.m_nSynCount : w.m_nAntCount) = n;
        // Starts the kind at its first entry; a test that wants another start index has to set it
        // after Fill(). The order mode and the drawn answer positions are not touched.
        Index(k) = 0;
    }
    int Count(int k) const
    {
        const CWordStore& w = dlg->m_words;
        return k == 0 ? w.m_nOrdCount : k == 1 ? w.m_nSynCount : w.m_nAntCount;
    }
    // Returns a reference, so tests can set the start index as well as read it.
    int& Index(int k)
    {
        CWordStore& w = dlg->m_words;
        return k == 0 ? w.m_nOrdIndex : k == 1 ? w.m_nSynIndex : w.m_nAntIndex;
    }
    // Holds what the program drew for entry j when it was last asked, so it says something about a
    // question only once that question is open.
    int Key(int k, int j) const
    {
        const CWordStore& w = dlg->m_words;
        return k == 0 ? w.m_nOrdAnswerPos[j] : k == 1 ? w.m_nSynAnswerPos[j] : w.m_nAntAnswerPos[j];
    }

    // --- the dialog -------------------------------------------------------------------------

    QString Blackboard() const { return dlg->GetDlgItemText(IDC_BLACKBOARD); }
    // The "?" for a missing edit matches none of the expected prefixes, so such a test fails on a
    // comparison and not on a null pointer.
    QString ResultLine() const { return dlg->m_editResult ? dlg->m_editResult->toPlainText() : QStringLiteral("?"); }
    QString Page() const
    {
        // Keeps the last part of the address path, so an address ending in "/185" gives "185".
        // Without a view the result is empty.
        return dlg->m_pHtmlView ? dlg->m_pHtmlView->browser()->url().path().section('/', -1) : QString();
    }

    // Runs lesson k; `reply` answers question n (0-based). A question beyond what the test
    // expects is ended with "OK Exit" and fails the test.
    std::vector<Asked> Run(int k, const std::function<Reply(const Asked&, size_t)>& reply)
    {
        // The pupil works inside RunLesson() and reads these members, so they are all set before
        // the call. The marks leave out requests logged before this lesson.
        kind = k;
        decide = reply;
        asked.clear();
        merlinMark = int(merlin.log.size());
        leoMark = int(leo.log.size());
        {
            // The limit covers the lesson alone; the block ends the watchdog before the checks
            // below.
            Watchdog watchdog(std::chrono::seconds(60));
            dlg->RunLesson(k);
        }
        // Puts the pupil to rest again and drops the function, which may hold references to the
        // caller's locals.
        decide = nullptr;
        EXPECT_FALSE(dlg->m_bNextRequested) << "outside a lesson the flag is 0";
        EXPECT_TRUE(dlg->isEnabled());
        return asked;
    }
    std::vector<Asked> Run(int k, const std::vector<Reply>& replies)
    {
        // The list is captured by reference, which holds because the other Run() clears `decide`
        // before it returns.
        const std::vector<Asked> result = Run(k, [&](const Asked&, size_t n) {
            if (n < replies.size())
                return replies[n];
            ADD_FAILURE() << "question " << n + 1 << " was not expected";
            return Reply{Pick::None, End::Exit};
        });
        // Catches a lesson that ended too early; one that asks too much is caught in the function
        // above. So the length of the list is also the expected number of questions.
        EXPECT_EQ(result.size(), replies.size());
        return result;
    }

    void ClickOn(QWidget* control)
    {
        // The click goes to the balloon's native window at the centre of the control, so Qt itself
        // finds the widget under that point. Calling click() on the button would skip this.
        QTest::mouseClick(balloon->windowHandle(), Qt::LeftButton, {}, control->mapTo(balloon, control->rect().center()));
    }
    QWidget* Control(int id) const
    {
        for (CAgentButton* button : balloon->findChildren<CAgentButton*>())
            if (ui::controlId(button) == id)
                return button;
        return nullptr;
    }

    void AnswerOpenQuestion()
    {
        // The wait for exposure, processEvents() and a reply's `during` all run the event loop,
        // where this timer can fire again; `answering` stops such a nested tick from answering the
        // same question twice.
        if (answering || !decide || !balloon || !balloon->isVisible())
            return;
        answering = true;
        // The mouse click below needs a window that is really on the screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(balloon.data()));
        Asked a;
        a.title = balloon->m_strTitle;
        a.text = balloon->m_strText;
        a.entry = EntryOf(kind, a.title);
        // Always gives four texts in the order of the places; a missing radio button leaves an
        // empty one, so the index in the list stays equal to the place.
        for (int i = 0; i < 4; ++i)
            a.choices << (Control(IDC_IB_RADIO + i) ? qobject_cast<QAbstractButton*>(Control(IDC_IB_RADIO + i))->text() : QString());
        for (int j = 0; j < 2; ++j)
            a.buttons << (Control(IDC_IB_BUTTON + j) ? qobject_cast<QAbstractButton*>(Control(IDC_IB_BUTTON + j))->text() : QString());
        a.icon = !balloon->m_hIcon.isNull();
        a.key = a.entry >= 0 ? Key(kind, a.entry) : -1;
        a.index = Index(kind);
        a.answerResult = dlg->m_nAnswerResult;
        a.ownerEnabled = dlg->isEnabled();
        // Without a movie control this says "playing", so a test expecting a stopped movie fails
        // instead of passing for lack of a movie.
        a.moviePlaying = flash ? flash->isPlayRequested() : true;
        a.page = Page();
        a.resultLine = ResultLine();
        // The slice runs from the end of the previous question to now, so it holds the reactions
        // to the previous answer as well as the lead-in of this question.
        a.merlin = merlin.log.mid(merlinMark);
        a.leo = leo.log.mid(leoMark);
        asked.push_back(a);

        const Reply r = decide(a, asked.size() - 1);
        // Runs after the state was noted and before the mouse is used, so what it changes is not
        // in this Asked but can show in the next one.
        if (r.during)
            r.during();
        if (r.pick != Pick::None) {
            const QString right = Answer(kind, a.entry);
            int choice = -1;
            for (int i = 0; i < a.choices.size() && choice < 0; ++i)
                if ((a.choices[i] == right) == (r.pick == Pick::Right))
                    choice = i;
            if (QWidget* radio = Control(IDC_IB_RADIO + choice)) {
                ClickOn(radio);
                // Lets the pending events through before the selection is read back. The check
                // then proves that the click really reached the radio button.
                QCoreApplication::processEvents();
                EXPECT_EQ(balloon->GetSelectedRadio(), choice);
            } else {
                ADD_FAILURE() << "no choice to pick in " << a.choices.join(", ").toStdString();
            }
        }
        // Marked after `during`, which may have cleared the logs, and before the balloon is ended,
        // so the reactions to this answer belong to the next slice.
        merlinMark = int(merlin.log.size());
        leoMark = int(leo.log.size());
        // Returns before the check that the balloon has gone, because here it is meant to stay
        // open; `answering` is therefore reset on this path too.
        if (r.end == End::Quit) {
            ui::PostQuitMessage(0);
            answering = false;
            return;
        }
        if (r.end == End::Close)
            balloon->close();
        else if (QWidget* button = Control(IDC_IB_BUTTON + (r.end == End::Next ? 1 : 0)))
            ClickOn(button);
        EXPECT_FALSE(balloon->isVisible()) << "the question did not end";
        answering = false;
    }

    void DismissBox()
    {
        // The cast gives null both when no modal widget is open and when it is something other
        // than a message box, and such a widget is left alone.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        boxes << box->text();
        box->defaultButton()->click();
    }

    // The registrations hold pointers to these states. Members are destroyed in reverse order, so
    // the states, declared first, outlive the registrations.
    FakeServerState merlin;
    FakeServerState leo;
    FakeServerState oscar;
    std::optional<FakeServerRegistration> merlinServer;
    std::optional<FakeServerRegistration> leoServer;
    std::optional<FakeServerRegistration> oscarServer;
    ScopedWorkDir work;
    QTemporaryDir temp;
    QTimer boxWatch;
    QStringList boxes;  // texts of the message boxes, in order
    QPointer<CVimbloDlg> dlg;
    QPointer<CInputBalloon> balloon;
    CShockwaveFlash* flash = nullptr;
    // SetUp() reads this, so a derived fixture has to change it in its constructor.
    bool connectCompanions = true;

    QTimer pupil;
    int kind = 0;
    std::function<Reply(const Asked&, size_t)> decide;
    std::vector<Asked> asked;
    bool answering = false;
    // Log lengths at the point where the slice for the next question begins; they are counted
    // again after every answer.
    int merlinMark = 0;
    int leoMark = 0;
};

Reply Next(Pick pick = Pick::None) { return {pick, End::Next}; }
Reply Exit(Pick pick = Pick::None) { return {pick, End::Exit}; }
// n - 1 questions with "OK Next", the last with "OK Exit", none answered.
std::vector<Reply> Questions(size_t n)
{
    // n must be at least 1, since n - 1 is unsigned and would wrap around for 0. Questions(3)
    // gives Next, Next, Exit.
    std::vector<Reply> replies(n - 1, Next());
    replies.push_back(Exit());
    return replies;
}

// --- which entry is asked, and the choices ---------------------------------------------------

TEST_F(Lessons, EntriesAskedByCountModeAndStartIndex)
{
    struct Case {
        const char* name;
        int kind;
        int count;
        int mode;
        int start;
        // The entries in the order they are asked; their number also fixes how many questions
        // Run() expects.
        std::vector<int> entries;
        int indexAfter;
    };
    // The largest entry asked is N - 5. With N = 7 the entries 0, 1, 2 are asked, then index 3 is
    // past 2 and the lesson starts again at 0. With N = 9 a start at 4 is still used, while 5 is
    // too large and gives 0. With five entries or fewer only entry 0 remains, in every mode.
    const std::vector<Case> cases = {
        {"mode 0 stops at N - 5, then 0 again", 0, 7, 0, 0, {0, 1, 2, 0, 1}, 2},
        {"mode 2 the same", 2, 6, 2, 0, {0, 1, 0}, 1},
        {"start at N - 5", 1, 9, 0, 4, {4, 0}, 1},
        {"start at N - 4 is too large", 1, 9, 2, 5, {0, 1}, 2},
        {"negative start", 0, 9, 0, -3, {0, 1}, 2},
        {"N = 5, mode 0", 2, 5, 0, 0, {0, 0, 0}, 1},
        {"N = 5, mode 1", 1, 5, 1, 0, {0, 0}, 1},
        {"N = 5, mode 2", 0, 5, 2, 0, {0, 0}, 1},
        {"N = 4, mode 1", 0, 4, 1, 2, {0, 0}, 1},
        {"N = 3, mode 0", 2, 3, 0, 0, {0, 0}, 1},
        {"N = 2, mode 1", 1, 2, 1, 0, {0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(c.kind, c.count);
        dlg->m_nOrderMode = c.mode;
        // Has to follow Fill(), which sets the index to 0.
        Index(c.kind) = c.start;
        const std::vector<Asked> run = Run(c.kind, Questions(c.entries.size()));
        std::vector<int> entries;
        for (const Asked& a : run) {
            entries.push_back(a.entry);
            EXPECT_EQ(a.index, a.entry + 1) << "the index names the next entry while asking";
            // The right answer at its drawn place, the next three entries' answers around it.
            ASSERT_GE(a.key, 0);
            ASSERT_LE(a.key, 3);
            QStringList choices;
            // `next` moves on only at places other than the key. For entry 0 with key 1 the
            // choices are the answers of 1, 0, 2, 3; with just three entries the last of them lies
            // past the count and is "none".
            for (int i = 0, next = 1; i < 4; ++i)
                choices << (i == a.key ? Answer(c.kind, a.entry) : StoredAnswer(c.kind, a.entry + next++));
            EXPECT_EQ(a.choices, choices);
        }
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(Index(c.kind), c.indexAfter);
    }
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
}

TEST_F(Lessons, TheRightAnswerCanStandAtEachOfTheFourPlaces)
{
    // With eight entries the last one asked is 3, whose neighbours end at 6, so all four choices
    // are real answers and none is "none".
    Fill(1, 8);
    bool seen[4] = {};
    int questions = 0;
    Run(1, [&](const Asked& a, size_t n) {
        ++questions;
        // The key is used as an index into `seen` and as an insert position below, so a value
        // outside 0 to 3 ends the lesson first.
        if (a.key < 0 || a.key > 3) {
            ADD_FAILURE() << "key " << a.key;
            return Exit();
        }
        QStringList expected = {Answer(1, a.entry + 1), Answer(1, a.entry + 2), Answer(1, a.entry + 3)};
        expected.insert(a.key, Answer(1, a.entry));
        EXPECT_EQ(a.choices, expected);
        seen[a.key] = true;
        const bool all = seen[0] && seen[1] && seen[2] && seen[3];
        // Stops as soon as all four places were seen, and at the 61st question at the latest. With
        // even draws the chance that one place is still missing by then is about one in ten
        // million.
        return all || n >= 60 ? Exit() : Next();
    });
    EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]) << "after " << questions << " questions";
}

// Mode 1 draws the entry (modulo N - 4) and then the key; with N <= 4 only the key is drawn.
TEST_F(Lessons, ModeOneDrawsAnEntryOnlyFromMoreThanFourEntries)
{
    const unsigned seed = 20240611;
    // Four is the largest count without an entry draw. Five has a draw modulo 1, which gives 0 yet
    // still uses up a random number and so shifts the keys; twelve draws from 0 to 7.
    for (const int count : {4, 5, 12}) {
        SCOPED_TRACE("N = " + std::to_string(count));
        std::srand(seed);
        std::vector<int> entries;
        std::vector<int> keys;
        for (int q = 0; q < 4; ++q) {
            // Replays the program's draws from the same seed, so the order matters: entry first,
            // then key, once for each question.
            entries.push_back(count > 4 ? CrtRand() % (count - 4) : 0);
            keys.push_back(CrtRand() % 4);
        }
        Fill(0, count);
        dlg->m_nOrderMode = 1;
        // The score goes on counting from lesson to lesson, so it is cleared for the check of four
        // right answers at the end of each round.
        dlg->m_pSinkMerlin->m_score[0] = {};
        // Seeded again right before the lesson, so random numbers used since the replay above do
        // not matter.
        std::srand(seed);
        const std::vector<Asked> run = Run(0, {Next(Pick::Right), Next(Pick::Right), Next(Pick::Right), Exit(Pick::Right)});
        std::vector<int> askedEntries;
        std::vector<int> askedKeys;
        for (const Asked& a : run) {
            askedEntries.push_back(a.entry);
            askedKeys.push_back(a.key);
        }
        EXPECT_EQ(askedEntries, entries);
        EXPECT_EQ(askedKeys, keys);
        EXPECT_EQ(Index(0), entries.back() + 1) << "the drawn entry + 1 is what is saved";
        EXPECT_EQ(dlg->m_pSinkMerlin->m_score[0].nRight, 4) << "each judged by the key of the entry asked";
    }
}

// --- the loop ---------------------------------------------------------------------------------

TEST_F(Lessons, NextGoesOnExitEndsAndClosingEndsOnlyTheFirstQuestion)
{
    struct Case {
        const char* name;
        // How each question is ended, one item a question. In the last two cases a close after an
        // "OK Next" lets the lesson go on, so four questions are expected although one or two were
        // closed.
        std::vector<End> ends;
    };
    // In this order: each lesson starts after one that ended.
    const std::vector<Case> cases = {
        {"OK Exit", {End::Exit}},
        {"OK Next, OK Next, OK Exit", {End::Next, End::Next, End::Exit}},
        {"closed in the first question", {End::Close}},
        {"closed after an OK Next", {End::Next, End::Close, End::Next, End::Exit}},
        {"closed after a closed one", {End::Next, End::Close, End::Close, End::Exit}},
    };
    Fill(0, 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Reply> replies;
        for (End end : c.ends)
            replies.push_back({Pick::None, end});
        const std::vector<Asked> run = Run(0, replies);
        for (const Asked& a : run) {
            EXPECT_FALSE(a.ownerEnabled);
            EXPECT_FALSE(a.moviePlaying);
            EXPECT_EQ(a.buttons, QStringList({"OK Exit", "OK Next"}));
            EXPECT_EQ(a.text, OrdQuestionText());
            EXPECT_EQ(LastOf(SpeechAndAnimationRequests(a.merlin)), QStringLiteral("Play Read")) << "just before the balloon";
        }
        ASSERT_FALSE(run.empty());
        // Nothing chosen: the plain prefix, the answer spoken all the same.
        EXPECT_EQ(ResultLine(), QString::fromUtf8(kPrefixes[0][2]) + Detail(0, run.back().entry));
        EXPECT_EQ(LastOf(SpeechAndAnimationRequests(merlin.log)), Speech(Answer(0, run.back().entry)));
        // The companions' logs are not cleared between the cases, so this covers the lessons
        // before it as well.
        EXPECT_TRUE(SpeechAndAnimationRequests(leo.log).isEmpty()) << "no reaction to no choice";
        EXPECT_TRUE(SpeechAndAnimationRequests(oscar.log).isEmpty());
    }
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
}

TEST_F(Lessons, TheQuitMessageEndsTheLessonInAnOpenQuestion)
{
    Fill(0, 9);
    const std::vector<Asked> run = Run(0, {Next(), {Pick::None, End::Quit}});
    EXPECT_EQ(run.size(), 2u);
    // The tail of the interrupted question still runs: the second entry, which is entry 1, gets
    // its line with the prefix for no choice.
    EXPECT_EQ(ResultLine(), QString::fromUtf8(kPrefixes[0][2]) + Detail(0, 1));
    // The quit left the balloon on the screen, so the test puts it away itself.
    balloon->hide();
}

TEST_F(Lessons, VerdictResultLineBlackboardAndReactionsPerKind)
{
    struct Reaction {
        Pick pick;
        int prefix;  // column of kPrefixes
        QStringList leo;
        QStringList oscar;
    };
    const std::vector<Reaction> reactions = {
        {Pick::Right, 0, {"Play pleased", "Play Acknowledge"}, {"Play greet"}},
        {Pick::Wrong, 1, {"Play surprised"}, {"Play surprised"}},
        {Pick::None, 2, {}, {}},
    };
    for (int k = 0; k < 3; ++k) {
        // Filled once for three lessons, so the index carries over from one to the next. That is
        // why the entry is read from the question and not written down here.
        Fill(k, 6);
        for (const Reaction& r : reactions) {
            SCOPED_TRACE("kind " + std::to_string(k) + ", prefix " + kPrefixes[k][r.prefix]);
            leo.log.clear();
            oscar.log.clear();
            const std::vector<Asked> run = Run(k, {Exit(r.pick)});
            ASSERT_EQ(run.size(), 1u);
            const int e = run[0].entry;
            // Only the synonym and antonym questions carry an icon.
            EXPECT_EQ(run[0].icon, k != 0);
            EXPECT_EQ(ResultLine(), QString::fromUtf8(kPrefixes[k][r.prefix]) + Detail(k, e));
            // Title and answer joined by a colon, such as "syn0:syn-a0".
            EXPECT_EQ(Blackboard(), Title(k, e) + QLatin1Char(':') + Answer(k, e));
            EXPECT_EQ(LastOf(SpeechAndAnimationRequests(merlin.log)), Speech(Answer(k, e)));
            EXPECT_EQ(SpeechAndAnimationRequests(leo.log), r.leo);
            EXPECT_EQ(SpeechAndAnimationRequests(oscar.log), r.oscar);
            EXPECT_EQ(dlg->m_nAnswerResult, 2);
        }
    }
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
}

TEST_F(Lessons, FifteenRightAnswersAreAnnouncedBeforeTheNextQuestion)
{
    // Thirty entries allow entries up to 25, so sixteen questions in a row reach entry 15 without
    // starting over. The texts expected below rely on the order mode after start-up being a
    // sequential one.
    Fill(0, 30);
    const std::vector<Asked> run = Run(0, [](const Asked&, size_t n) { return n < 15 ? Next(Pick::Right) : Exit(Pick::Right); });
    ASSERT_EQ(run.size(), 16u);
    for (size_t n = 0; n < 15; ++n) {
        EXPECT_FALSE(run[n].merlin.contains(QStringLiteral("Play Announce"))) << "question " << n + 1;
        EXPECT_FALSE(run[n].leo.contains(QStringLiteral("Play Announce"))) << "question " << n + 1;
    }
    // The sixteenth question: "Read", then the announcement on both, before the balloon.
    const QStringList before = SpeechAndAnimationRequests(run[15].merlin);
    const int read = before.indexOf(QStringLiteral("Play Read"));
    EXPECT_GE(read, 0);
    EXPECT_EQ(before.indexOf(QStringLiteral("Play Announce")), read + 1) << before.join(", ").toStdString();
    EXPECT_TRUE(run[15].leo.contains(QStringLiteral("Play Announce")));
    // The announcement is appended to the answer of the sixteenth question. It names 15 because it
    // is made before that question is answered, while the score ends at 16.
    const QString said = Answer(0, 15) + QStringLiteral(".\n15 right answers on Ordinary!");
    EXPECT_EQ(LastOf(SpeechAndAnimationRequests(merlin.log)), Speech(said));
    EXPECT_EQ(Blackboard(), Title(0, 15) + QLatin1Char(':') + said);
    // The announcement set the counter back to 0 and the sixteenth right answer raised it to 1.
    EXPECT_EQ(dlg->m_pSinkMerlin->m_score[0].nSinceAnnounce, 1);
    EXPECT_EQ(dlg->m_pSinkMerlin->m_score[0].nRight, 16);
}

TEST_F(Lessons, EachKindAnnouncesInItsOwnWords)
{
    // Compared to the letter: the space before the mark after "Synonyms" and the singular
    // "Antonym" belong to the expected texts.
    const char* const formats[3] = {".\n%1 right answers on Ordinary!", ".\n%1 right answers on Synonyms !",
                                    ".\n%1 right answers on Antonym!"};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE("kind " + std::to_string(k));
        Fill(k, 6);
        CSink::tagSCORE& score = dlg->m_pSinkMerlin->m_score[k];
        // The total differs from the 15 that triggers the announcement, so the test shows that the
        // text names the total.
        score.nRight = 23;
        score.nSinceAnnounce = 15;
        leo.log.clear();
        Run(k, {Exit()});
        EXPECT_EQ(LastOf(SpeechAndAnimationRequests(merlin.log)), Speech(Answer(k, 0) + QString::fromLatin1(formats[k]).arg(23)));
        EXPECT_EQ(SpeechAndAnimationRequests(leo.log), QStringList({"Play Announce"}));
        EXPECT_EQ(score.nSinceAnnounce, 0);
    }
}

TEST_F(Lessons, TheMovieResumesAfterTheLessonOnlyWithTheSongSwitchOn)
{
    ASSERT_NE(flash, nullptr);
    Fill(2, 6);
    for (const int bPlay : {1, 0}) {
        SCOPED_TRACE("bPlay " + std::to_string(bPlay));
        dlg->m_bPlay = bPlay;
        // Set going before each lesson, so that in the second round a movie still stopped at the
        // end is the lesson's doing.
        flash->Play();
        const std::vector<Asked> run = Run(2, {Next(), Exit()});
        ASSERT_EQ(run.size(), 2u);
        EXPECT_FALSE(run[0].moviePlaying);
        EXPECT_FALSE(run[1].moviePlaying);
        EXPECT_EQ(flash->isPlayRequested(), bPlay == 1);
    }
}

TEST_F(Lessons, EveryQuestionShowsTheLessonPageAndStopsTheMovieAgain)
{
    ASSERT_NE(flash, nullptr);
    if (!dlg->m_pHtmlView) {
        // The program makes its page area once per process; a later dialog gets a view here.
        auto* view = new CHtmlView;
        ASSERT_TRUE(view->Create(dlg, QRect(0, 0, 200, 150)));
        dlg->m_pHtmlView = view;
    }
    Fill(0, 9);
    // Run while the first question is open, this undoes what the lesson did at its start: the
    // movie plays again and another page is shown. The second question then has to restore both.
    const auto playAndShowTips = [this] {
        flash->Play();
        dlg->ShowPage(186);
    };
    const std::vector<Asked> run = Run(0, {{Pick::None, End::Next, playAndShowTips}, Exit()});
    ASSERT_EQ(run.size(), 2u);
    for (const Asked& a : run) {
        EXPECT_EQ(a.page, QStringLiteral("185"));
        EXPECT_FALSE(a.moviePlaying);
    }
}

class LessonsFirstQuestion : public Lessons {
protected:
    LessonsFirstQuestion() { connectCompanions = false; }
};

TEST_F(LessonsFirstQuestion, LoadsTheCompanionsOnceBeforeAsking)
{
    // The companions are not connected here, so the lesson itself has to load them. The slice of
    // the first question reaches back to the start of the lesson and therefore holds the Load
    // requests.
    Fill(0, 9);
    const std::vector<Asked> run = Run(0, {Next(), Exit()});
    ASSERT_EQ(run.size(), 2u);
    // All three characters are on the one server here.
    const QStringList& first = run[0].merlin;
    const int read = first.indexOf(QStringLiteral("Play Read"));
    EXPECT_GE(read, 0);
    EXPECT_LT(first.indexOf(QStringLiteral("Load Oscar.acs")), read);
    EXPECT_LT(first.indexOf(QStringLiteral("Load Leo.acs")), read);
    EXPECT_GE(first.indexOf(QStringLiteral("Load Leo.acs")), 0);
    EXPECT_TRUE(run[1].merlin.filter(QStringLiteral("Load ")).isEmpty());
    EXPECT_TRUE(dlg->m_agentLeo.IsCreated());
}

// --- OnSpeak and the word-order button -------------------------------------------------------

TEST_F(Lessons, SpeakingReactsOnceToAnAnswerNotYetReactedTo)
{
    // Results 1 and 0 are a right and a wrong answer still waiting for a reaction, and both turn
    // into 2. A 2 or an unknown value such as 3 brings no reaction and stays as it is.
    struct Case {
        int result;
        QStringList leo;
        QStringList oscar;
        int after;
    };
    const std::vector<Case> cases = {
        {1, {"Play pleased", "Play Acknowledge"}, {"Play greet"}, 2},
        {0, {"Play surprised"}, {"Play surprised"}, 2},
        {2, {}, {}, 2},
        {3, {}, {}, 3},
    };
    dlg->m_strSpeak = QStringLiteral("say it");
    for (const Case& c : cases) {
        SCOPED_TRACE("result " + std::to_string(c.result));
        dlg->m_nAnswerResult = c.result;
        // The second click shows that the reaction happens once, while the text is spoken both
        // times.
        for (int click = 0; click < 2; ++click) {
            merlin.log.clear();
            leo.log.clear();
            oscar.log.clear();
            dlg->OnSpeak();
            EXPECT_EQ(SpeechAndAnimationRequests(merlin.log), QStringList({Speech(QStringLiteral("say it"))}));
            EXPECT_EQ(SpeechAndAnimationRequests(leo.log), click == 0 ? c.leo : QStringList());
            EXPECT_EQ(SpeechAndAnimationRequests(oscar.log), click == 0 ? c.oscar : QStringList());
            // Keeps the result as this click found it, so after the first click it differs from
            // m_nAnswerResult whenever a reaction took place.
            EXPECT_EQ(dlg->m_nLastResult, click == 0 ? c.result : c.after);
            EXPECT_EQ(dlg->m_nAnswerResult, c.after);
        }
    }
}

TEST_F(Lessons, OrderButtonCyclesThroughTheThreeModes)
{
    auto* button = dlg->GetDlgItemAs<QAbstractButton>(IDC_ORDERMODE);
    ASSERT_NE(button, nullptr);
    // Three different values, so an index restored from another kind's saved value would be
    // noticed.
    dlg->m_nSavedOrdIndex = 3;
    dlg->m_nSavedSynIndex = 4;
    dlg->m_nSavedAntIndex = 5;
    auto indexes = [this] { return std::vector<int>{Index(0), Index(1), Index(2)}; };
    auto setIndexes = [this](int v) { Index(0) = Index(1) = Index(2) = v; };

    struct Step {
        int setBefore;  // -1: leave the indexes
        int mode;
        // The caption names the mode the next click leads to, not the current one: in mode 1, the
        // random one, it reads "上次顺延" (go on from last time), and the click after it restores the
        // saved indexes.
        const char* caption;
        std::vector<int> indexes;
    };
    dlg->m_nOrderMode = 0;
    setIndexes(7);
    // Entering mode 1 leaves the indexes alone, mode 2 loads the saved ones and mode 0 sets them
    // to 0. The 6 set before the last click shows that the zeros are written then and are not left
    // over.
    const std::vector<Step> steps = {
        {-1, 1, "上次顺延", {7, 7, 7}}, {-1, 2, "从头选词", {3, 4, 5}}, {-1, 0, "随机选词", {0, 0, 0}},
        // Round again: entering mode 2 restores the start-up values once more.
        {6, 1, "上次顺延", {6, 6, 6}}, {-1, 2, "从头选词", {3, 4, 5}}, {6, 0, "随机选词", {0, 0, 0}},
    };
    for (size_t n = 0; n < steps.size(); ++n) {
        SCOPED_TRACE("click " + std::to_string(n + 1));
        if (steps[n].setBefore >= 0)
            setIndexes(steps[n].setBefore);
        button->click();
        EXPECT_EQ(dlg->m_nOrderMode, steps[n].mode);
        EXPECT_EQ(button->text(), QString::fromUtf8(steps[n].caption));
        EXPECT_EQ(indexes(), steps[n].indexes);
    }

    // A mode outside 0 to 2 is left unchanged by the click, along with the indexes and the caption
    // of the last step.
    dlg->m_nOrderMode = 5;
    setIndexes(8);
    button->click();
    EXPECT_EQ(dlg->m_nOrderMode, 5);
    EXPECT_EQ(button->text(), QString::fromUtf8("随机选词"));
    EXPECT_EQ(indexes(), std::vector<int>({8, 8, 8}));
}

// --- the characters' events during a question ------------------------------------------------

TEST_F(Lessons, AClickDuringAQuestionOnlyRepeatsItsRightAnswer)
{
    Fill(0, 9);
    const auto clickAll = [this] {
        // The state is noted before the three clicks and compared after them. The logs are emptied
        // so that they hold nothing but the requests the clicks cause.
        const QString board = Blackboard();
        const QString line = ResultLine();
        const int result = dlg->m_nAnswerResult;
        const int sinkIndex = dlg->m_pSinkMerlin->m_score[0].nIndex;
        const int index = Index(0);
        const int entry = EntryOf(0, balloon->m_strTitle);
        merlin.log.clear();
        leo.log.clear();
        oscar.log.clear();
        for (CSink* sink : {dlg->m_pSinkMerlin, dlg->m_pSinkLeo, dlg->m_pSinkOscar})
            EXPECT_EQ(sink->Click(1, 0, 5, 5), S_OK);
        const QString right = Speech(Answer(0, entry));
        // The main character speaks the answer for each of the three clicks, whichever character
        // was clicked.
        EXPECT_EQ(SpeechAndAnimationRequests(merlin.log), QStringList({right, right, right}));
        EXPECT_TRUE(leo.log.isEmpty());
        EXPECT_TRUE(oscar.log.isEmpty());
        EXPECT_TRUE(balloon->isVisible());
        EXPECT_FALSE(dlg->isEnabled());
        EXPECT_EQ(dlg->m_nAnswerResult, result);
        EXPECT_EQ(Blackboard(), board);
        EXPECT_EQ(ResultLine(), line);
        EXPECT_EQ(dlg->m_pSinkMerlin->m_score[0].nIndex, sinkIndex);
        EXPECT_EQ(Index(0), index);
    };
    // In the first question (no answer yet) and in one after a right answer was reacted to.
    const std::vector<Asked> run =
        Run(0, {{Pick::Right, End::Next, clickAll}, {Pick::Right, End::Exit, clickAll}});
    ASSERT_EQ(run.size(), 2u);
    EXPECT_EQ(run[1].answerResult, 2);
    EXPECT_EQ(ResultLine(), QString::fromUtf8(kPrefixes[0][0]) + Detail(0, 1)) << "judged as usual";
    // The hook emptied this log again during the second question, so what is left is the reaction
    // to the second answer alone.
    EXPECT_EQ(SpeechAndAnimationRequests(leo.log), QStringList({"Play pleased", "Play Acknowledge"}));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
}

TEST_F(Lessons, ADragOrMoveDuringAQuestionReplacesWhatIsSaidAfterIt)
{
    struct Case {
        const char* name;
        std::function<void()> event;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"drag of Leo", [this] { dlg->m_pSinkLeo->DragComplete(2, 0, 10, 10); }, "Don't leave here!"},
        {"move of the dialog",
         [this] {
             const int before = int(merlin.log.size());
             dlg->move(dlg->pos() + QPoint(12, 8));
             // The move may reach the dialog only later through the event loop, so the hook waits
             // for its speech before the pupil goes on to answer.
             EXPECT_TRUE(QTest::qWaitFor([&] { return merlin.log.mid(before).join('\n').contains("Sorry"); }));
         },
         "Sorry,I don't leave platform!"},
    };
    Fill(0, 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Asked> run = Run(0, {{Pick::Right, End::Exit, c.event}});
        ASSERT_EQ(run.size(), 1u);
        const QString said = QString::fromLatin1(c.said);
        // The sentence of the event takes the place of the right answer on the blackboard and in
        // the speech after the question; the result line is still judged from the choice.
        EXPECT_EQ(Blackboard(), Title(0, run[0].entry) + QLatin1Char(':') + said);
        EXPECT_EQ(LastOf(SpeechAndAnimationRequests(merlin.log)), Speech(said));
        EXPECT_EQ(ResultLine(), QString::fromUtf8(kPrefixes[0][0]) + Detail(0, run[0].entry));
    }
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
}

TEST_F(Lessons, AMoveBeforeTheDialogWasShownSaysNothing)
{
    FakeServerState server;
    // The newest registration takes the next connection, so the character made below logs to this
    // local server and not to the fixture's.
    FakeServerRegistration registration(&server);
    CVimbloDlg unshown;
    unshown.m_agentMerlin.Create(nullptr);
    unshown.m_agentMerlin.Load(QStringLiteral("Merlin.acs"), &unshown.m_agentMerlin.m_lCharID);
    unshown.m_strSpeak = QStringLiteral("as it was");
    // Without a loaded character the silence checked below would prove nothing.
    ASSERT_NE(unshown.m_agentMerlin.m_lCharID, -1);
    server.log.clear();
    QMoveEvent move(QPoint(40, 30), QPoint(0, 0));
    // sendEvent() delivers at once, so the checks need no wait.
    QCoreApplication::sendEvent(&unshown, &move);
    EXPECT_FALSE(unshown.m_bShown);
    EXPECT_EQ(unshown.m_strSpeak, QStringLiteral("as it was"));
    EXPECT_TRUE(server.log.isEmpty()) << server.log.join(", ").toStdString();
}

// --- refusals ---------------------------------------------------------------------------------

// A refusal in the second question's group: reported, the tail still runs, the lesson ends.
TEST_F(Lessons, ARefusedQuestionIsReportedAndEndsTheLessonAfterItsTail)
{
    struct Case {
        const char* name;
        std::function<void()> refuse;  // during the first question
        int boardEntry;                // the blackboard shows title and answer of this entry
        int indexAfter;
    };
    // "Read" is refused before the blackboard text and the index have moved on, so they still
    // belong to entry 0. The announcement comes after "Read", when entry 1 is already current, so
    // both have moved. The result line names entry 1 in both cases.
    const std::vector<Case> cases = {
        {"Read refused", [this] { merlin.failures.insert(QStringLiteral("Play Read"), E_FAIL); }, 0, 1},
        {"Announce refused",
         [this] {
             // Makes the announcement due at the second question; the first stays unanswered, so
             // the counter is still 15 then.
             dlg->m_pSinkMerlin->m_score[0].nSinceAnnounce = 15;
             merlin.failures.insert(QStringLiteral("Play Announce"), E_FAIL);
         },
         1, 2},
    };
    // With the song switch on, a playing movie at the end proves that the step after the failed
    // question was reached.
    dlg->m_bPlay = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(0, 9);
        merlin.failures.clear();
        boxes.clear();
        // One reply only: if a second question opened after all, Run() would report it.
        const std::vector<Asked> run = Run(0, {{Pick::None, End::Next, c.refuse}});
        EXPECT_EQ(run.size(), 1u) << "a failing pass is never followed by another";
        EXPECT_EQ(boxes, QStringList({"InputBalloon err"}));
        EXPECT_EQ(Blackboard(), Title(0, c.boardEntry) + QLatin1Char(':') + Answer(0, c.boardEntry));
        EXPECT_EQ(LastOf(SpeechAndAnimationRequests(merlin.log)), Speech(Answer(0, c.boardEntry)));
        EXPECT_EQ(ResultLine(), QString::fromUtf8(kPrefixes[0][2]) + Detail(0, 1));
        EXPECT_EQ(Index(0), c.indexAfter);
        EXPECT_TRUE(flash && flash->isPlayRequested()) << "the movie step follows";
    }
}

TEST_F(Lessons, AFailedBalloonLookupAfterTheQuestionKeepsTheBlackboardAndEndsTheLesson)
{
    Fill(0, 9);
    dlg->SetDlgItemText(IDC_BLACKBOARD, QStringLiteral("before"));
    const long id = dlg->m_agentMerlin.m_lCharID;
    // The main character's default id names no character any more.
    const std::vector<Asked> run =
        Run(0, {{Pick::None, End::Next, [this] { dlg->m_agentMerlin.m_lCharID = 999; }}});
    // Put back at once, so that the rest of the test and the tear-down work with the real
    // character again.
    dlg->m_agentMerlin.m_lCharID = id;
    EXPECT_EQ(run.size(), 1u);
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_EQ(boxes.first(), QStringLiteral("InputBalloon err"));
    // Later calls with the bad id may raise boxes of their own, so only the first text and its
    // count are fixed.
    EXPECT_EQ(boxes.count(QStringLiteral("InputBalloon err")), 1) << boxes.join('\n').toStdString();
    EXPECT_EQ(Blackboard(), QStringLiteral("before"));
    EXPECT_EQ(ResultLine(), QString::fromUtf8(kPrefixes[0][2]) + Detail(0, 0));
}

TEST_F(Lessons, ARefusedSpeechOrReactionIsReportedAndTheLessonGoesOn)
{
    struct Case {
        const char* name;
        FakeServerState* server;
        const char* refused;
        const char* message;
        QStringList leo;  // what reached Leo and Oscar after the first answer
        QStringList oscar;
    };
    // A refused request is still logged. When Leo's first Play fails, the rest of the reaction is
    // dropped, his "Acknowledge" as well as Oscar's "greet"; a refused speech leaves the reactions
    // complete.
    const std::vector<Case> cases = {
        {"the answer's speech", &merlin, "Speak ord-a0|", "Speak err", {"Play pleased", "Play Acknowledge"}, {"Play greet"}},
        {"Leo's reaction", &leo, "Play", "Play err", {"Play pleased"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(0, 9);
        boxes.clear();
        leo.log.clear();
        oscar.log.clear();
        c.server->failures.insert(QString::fromLatin1(c.refused), E_FAIL);
        const std::vector<Asked> run = Run(0, {Next(Pick::Right), Exit()});
        // Cleared before the assertion below, which may leave the test, and before the next case,
        // whose lesson must meet only its own refusal.
        c.server->failures.clear();
        ASSERT_EQ(run.size(), 2u) << "the lesson goes on";
        EXPECT_EQ(boxes, QStringList({QString::fromLatin1(c.message)}));
        EXPECT_EQ(run[1].resultLine, QString::fromUtf8(kPrefixes[0][0]) + Detail(0, 0));
        EXPECT_EQ(run[1].answerResult, 2) << "reacted to, even when the reaction failed";
        EXPECT_EQ(SpeechAndAnimationRequests(run[1].leo), c.leo);
        // The whole log can be compared because the second question is left unanswered and adds no
        // reaction.
        EXPECT_EQ(SpeechAndAnimationRequests(oscar.log), c.oscar);
    }
}

} // namespace
