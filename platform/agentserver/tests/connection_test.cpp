// The server as clients reach it: creating it, loading characters, the character-id error, the
// sinks and the type library their IDispatch is served from.
#include "serverfixture.h"

#include "com/enumvariant.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <set>

using namespace agentserver;

namespace {

// The animations the program plays, and those the server itself plays for its states.
const QStringList kRequiredAnimations{
    "Greet", "Read", "Congratulate", "Congratulate_2", "Decline", "GetAttentionContinued", "Announce",
    "Pleased", "Acknowledge", "Surprised", "Show", "Hide", "Speak", "MoveLeft", "MoveRight", "MoveUp",
    "MoveDown", "GestureLeft", "GestureRight", "GestureUp", "GestureDown", "Idle1_1"};

// Uses EXPECT because a fatal ASSERT cannot return from a function with a result. On failure the
// list comes back short or empty, and the caller's name checks then fail too.
QStringList animationNames(IAgentCharacterEx* c)
{
    QStringList names;
    IUnknown* unknown = nullptr;
    EXPECT_EQ(c->GetAnimationNames(&unknown), S_OK);
    if (!unknown)
        return names;
    IEnumVARIANT* items = nullptr;
    EXPECT_EQ(unknown->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&items)), S_OK);
    // The enumerator obtained above holds its own reference, so this one can go whether or not the
    // query succeeded.
    unknown->Release();
    if (!items)
        return names;
    VARIANT item;
    VariantInit(&item);
    ULONG fetched = 0;
    // Next() returns S_FALSE once fewer items than requested are left, which ends the loop.
    while (items->Next(1, &item, &fetched) == S_OK) {
        EXPECT_EQ(item.vt, VT_BSTR);
        names << com::fromBstr(item.bstrVal);
        // Frees the string handed over by Next(), so the variant is empty again for the next
        // round.
        VariantClear(&item);
    }
    items->Release();
    return names;
}

// Points the character search at a directory for the length of a scope. The tests declare it after
// the QTemporaryDir, so the variable is unset before the directory is deleted. The destructor
// clears the variable and does not bring back an earlier value.
class ScopedCharacterDir {
public:
    explicit ScopedCharacterDir(const QString& dir) { qputenv("KORVELLO_CHARACTER_DIR", dir.toUtf8()); }
    ~ScopedCharacterDir() { qunsetenv("KORVELLO_CHARACTER_DIR"); }
};

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A fatal failure leaves only this helper; the calling test runs on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray builtIn(const QString& file)
{
    QFile f(":/characters/" + file);
    // An unreadable resource gives an empty array, which a caller has to check for itself if it
    // matters.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class EachCharacter : public ServerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EachCharacter, LoadsWithEveryAnimationTheProgramPlays)
{
    // The parameter serves twice: with ".acs" added it is the file to load, and alone it is the
    // name the character must report.
    const QString name = QString::fromLatin1(GetParam());
    IAgentCharacterEx* c = load(name + ".acs");
    ASSERT_NE(c, nullptr);

    com::Bstr text;
    ASSERT_EQ(c->GetName(text.receive()), S_OK);
    EXPECT_EQ(text.text(), name);
    ASSERT_EQ(c->GetDescription(text.receive()), S_OK);
    EXPECT_FALSE(text.text().isEmpty());

    long width = 0, height = 0;
    ASSERT_EQ(c->GetSize(&width, &height), S_OK);
    EXPECT_GE(width, 16);
    EXPECT_GE(height, 16);
    // Starts at 1 so that the expected 0 can only come from the call.
    long visible = 1;
    ASSERT_EQ(c->GetVisible(&visible), S_OK);
    EXPECT_EQ(visible, 0) << "a character appears only when shown";

    const QStringList names = animationNames(c);
    for (const QString& wanted : kRequiredAnimations)
        EXPECT_TRUE(names.contains(wanted)) << name.toStdString() << " lacks " << wanted.toStdString();

    void* balloon = nullptr;
    ASSERT_EQ(c->QueryInterface(IID_IAgentBalloonEx, &balloon), S_OK);
    static_cast<IUnknown*>(balloon)->Release();
    EXPECT_EQ(c->SetLanguageID(0x409), S_OK);
}

INSTANTIATE_TEST_SUITE_P(Characters, EachCharacter, ::testing::Values("Merlin", "Leo", "Oscar"));

TEST_F(ServerTest, AnswersVersionTwoPointZeroAndItsPropertySheet)
{
    // Both start values differ from the expected 2 and 0, so a call that writes nothing is
    // noticed.
    short major = 0, minor = -1;
    ASSERT_EQ(agent->GetVersion(&major, &minor), S_OK);
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 0);

    IAgentPropertySheet* sheet = nullptr;
    ASSERT_EQ(agent->QueryInterface(IID_IAgentPropertySheet, reinterpret_cast<void**>(&sheet)), S_OK);
    // COM identity is decided by the IUnknown pointer alone; pointers to other interfaces of one
    // object may differ, so both sides are asked for IUnknown before comparing.
    IUnknown* a = nullptr;
    IUnknown* b = nullptr;
    agent->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a));
    sheet->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b));
    EXPECT_EQ(a, b) << "one object, one identity";
    a->Release();
    b->Release();
    sheet->Release();
}

TEST_F(ServerTest, IdsOfOtherConnectionsAndUnloadedCharactersAreNotFound)
{
    // Ids are numbered by the core for all connections together. This one is therefore in use
    // within the server, yet a second connection, which did not load it, must be refused.
    long id = -1;
    IAgentCharacterEx* c = load("Merlin.acs", &id);
    ASSERT_NE(c, nullptr);

    void* object = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_AgentServer, nullptr, CLSCTX_SERVER, IID_IAgentEx, &object), S_OK);
    auto* other = static_cast<IAgentEx*>(object);
    IAgentCharacterEx* fromOther = nullptr;
    EXPECT_EQ(other->GetCharacterEx(id, &fromOther), AGENT_E_CHARACTERNOTFOUND);
    EXPECT_EQ(fromOther, nullptr);
    EXPECT_EQ(other->Unload(id), AGENT_E_CHARACTERNOTFOUND);
    other->Release();

    EXPECT_EQ(agent->GetCharacterEx(-1, &fromOther), AGENT_E_CHARACTERNOTFOUND);
    ASSERT_EQ(agent->Unload(id), S_OK);
    // The character is already unloaded, so its id is taken off the list of loaded ones.
    characterIds.clear();
    EXPECT_EQ(agent->GetCharacterEx(id, &fromOther), AGENT_E_CHARACTERNOTFOUND);
    // The client's own reference still answers, but the character has gone.
    long visible = 0;
    EXPECT_EQ(c->GetVisible(&visible), AGENT_E_CHARACTERNOTFOUND);
    long request = 0;
    EXPECT_EQ(c->Show(0, &request), AGENT_E_CHARACTERNOTFOUND);
}

TEST_F(ServerTest, LoadFailsWithACodeForMissingDamagedAndWrongKeys)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ScopedCharacterDir env(dir.path());
    writeFile(dir.filePath("Garbage.acs"), QByteArray("this is no character file at all"));
    QByteArray truncated = builtIn("Merlin.acs");
    // Without this check an empty resource would be written as an empty file, and the case would
    // no longer test a file cut in half.
    ASSERT_FALSE(truncated.isEmpty());
    truncated.truncate(truncated.size() / 2);
    writeFile(dir.filePath("Merlin.acs"), truncated); // found first: the built-in copy is not tried

    struct Case {
        const char* file;
        HRESULT expected;
    };
    // Covers content that is no character, a file cut in half, a name found nowhere, and a name
    // that climbs out of the directory. The last must not fall back to the built-in Merlin either.
    for (const Case& k : {Case{"Garbage.acs", AGENT_E_INVALIDCHARACTERFILE}, Case{"Merlin.acs", AGENT_E_INVALIDCHARACTERFILE},
                          Case{"Nobody.acs", AGENT_E_FILENOTFOUND}, Case{"../Merlin.acs", AGENT_E_FILENOTFOUND}}) {
        // An arbitrary mark that a failing Load must leave untouched.
        long id = 77;
        com::Variant key = com::Variant::fromString(k.file);
        EXPECT_EQ(agent->Load(key.value(), &id, nullptr), k.expected) << k.file;
        EXPECT_EQ(id, 77) << "a failed load hands out no id";
    }

    long id = 0;
    // A key that is not a string and an empty string are both refused as arguments, while a
    // missing place for the id is a pointer error.
    EXPECT_EQ(agent->Load(com::Variant::fromLong(3).value(), &id, nullptr), E_INVALIDARG);
    EXPECT_EQ(agent->Load(com::Variant::fromString("").value(), &id, nullptr), E_INVALIDARG);
    EXPECT_EQ(agent->Load(com::Variant::fromString("Leo.acs").value(), nullptr, nullptr), E_POINTER);
    // Gives queued notifications a chance to arrive; otherwise the empty list below would prove
    // nothing.
    QCoreApplication::processEvents();
    EXPECT_TRUE(sink->received.empty()) << "failed loads report no request";
}

TEST_F(ServerTest, TheCharacterDirectoryComesBeforeTheBuiltInCopies)
{
    QTemporaryDir dir;
    ScopedCharacterDir env(dir.path());
    // Leo's data under another file name: the name reported below must come from inside the file,
    // not from what the file is called.
    writeFile(dir.filePath("Tutor.acs"), builtIn("Leo.acs"));
    IAgentCharacterEx* c = load("Tutor.acs");
    ASSERT_NE(c, nullptr);
    com::Bstr name;
    ASSERT_EQ(c->GetName(name.receive()), S_OK);
    EXPECT_EQ(name.text(), "Leo");
    EXPECT_NE(load(dir.filePath("Tutor.acs")), nullptr) << "an absolute path is taken as it is";
}

TEST_F(ServerTest, NotificationsArriveFromTheEventLoopNotInsideTheCall)
{
    // Loads by hand, because the request number of the load is needed for the comparison at the
    // end.
    long id = 0, loadRequest = 0;
    ASSERT_EQ(agent->Load(com::Variant::fromString("Merlin.acs").value(), &id, &loadRequest), S_OK);
    characterIds.push_back(id);
    IAgentCharacterEx* c = nullptr;
    ASSERT_EQ(agent->GetCharacterEx(id, &c), S_OK);
    characters.push_back(c);
    long show = 0;
    ASSERT_EQ(c->Show(1, &show), S_OK);
    long visible = 0;
    c->GetVisible(&visible);
    EXPECT_EQ(visible, 1) << "a fast Show takes effect at once";
    EXPECT_TRUE(sink->received.empty()) << "nothing is delivered while the client's call runs";

    // The wait runs the event loop, and only there do the notifications queued by both calls reach
    // the sink.
    ASSERT_TRUE(waitForCompletion(show));
    // The whole sequence is compared, so an extra, missing or reordered entry fails. The load is
    // reported completely before the show, and the change of visibility falls between the show's
    // start and its completion.
    const std::vector<Notification> expected{
        {"RequestStart", {loadRequest}}, {"RequestComplete", {loadRequest, S_OK}}, {"RequestStart", {show}},
        {"VisibleState", {id, 1, VSCAUSE_PROGRAMSHOWED}}, {"RequestComplete", {show, S_OK}}};
    EXPECT_EQ(sink->received, expected);
}

TEST_F(ServerTest, RegisterHoldsOneReferenceUntilUnregister)
{
    auto* second = new RecordingSink;
    long secondId = 0;
    ASSERT_EQ(agent->Register(second, &secondId), S_OK);
    EXPECT_NE(secondId, sinkId);
    // One reference belongs to this test and one to the registration; Unregister must give back
    // exactly the second.
    EXPECT_EQ(second->refs, 2);
    IAgentCharacterEx* c = load("Oscar.acs");
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(agent->Unregister(secondId), S_OK);
    EXPECT_EQ(second->refs, 1);
    EXPECT_EQ(agent->Unregister(secondId), AGENT_E_SINKNOTFOUND);
    // Loading Oscar queued notifications while both sinks were registered. Running the loop
    // delivers them to the first sink, which shows that there was something the second one could
    // have received.
    QTest::qWait(50);
    EXPECT_TRUE(second->received.empty()) << "notifications still queued are not delivered after Unregister";
    EXPECT_FALSE(sink->received.empty());
    second->Release();

    // Admits to IUnknown only, so Register has to ask for the sink interface and fail, leaving the
    // reference count as it was.
    class NotASink : public RecordingSink {
        HRESULT QueryInterface(REFIID riid, void** ppv) override
        {
            *ppv = nullptr;
            if (riid != IID_IUnknown)
                return E_NOINTERFACE;
            *ppv = this;
            AddRef();
            return S_OK;
        }
    };
    auto* wrong = new NotASink;
    long wrongId = 0;
    EXPECT_EQ(agent->Register(wrong, &wrongId), E_NOINTERFACE);
    EXPECT_EQ(wrong->refs, 1);
    wrong->Release();
}

// Runs each case through GetIDsOfNames and Invoke and compares the recorded call with the expected
// one. The lower-case "move" checks that names are matched without regard to case.
TEST_F(ServerTest, DispatchCallsThroughTheTypeLibraryReachTheSinksOverrides)
{
    // What a client's sink does in its IDispatch: names to ids, then Invoke.
    struct Case {
        const char* member;
        std::vector<VARIANT> argsInOrder;
        Notification expected;
    };
    // These variants hold plain numbers and own nothing, so they need no VariantClear.
    auto i4 = [](long v) { return com::Variant::fromLong(v).detach(); };
    // Built by hand as VT_I2 to match the short parameter of Click.
    auto i2 = [](short v) {
        VARIANT x;
        VariantInit(&x);
        x.vt = VT_I2;
        x.iVal = v;
        return x;
    };
    std::vector<Case> cases{
        {"Click", {i4(5), i2(MK_LBUTTON), i4(300), i4(400)}, {"Click", {5, MK_LBUTTON, 300, 400}}},
        {"RequestComplete", {i4(9), i4(AGENT_E_REQUESTINTERRUPTED)}, {"RequestComplete", {9, AGENT_E_REQUESTINTERRUPTED}}},
        {"move", {i4(5), i4(-10), i4(20), i4(MCAUSE_USERMOVED)}, {"Move", {5, -10, 20, MCAUSE_USERMOVED}}},
        {"Restart", {}, {"Restart", {}}},
    };
    // A sink class derived from another, as the program derives its own from the library's.
    class ClickCounter : public RecordingSink {
    public:
        int clicks = 0;
        HRESULT Click(long c, short k, long x, long y) override
        {
            ++clicks;
            return RecordingSink::Click(c, k, x, y);
        }
    };
    auto* derived = new ClickCounter;
    for (Case& k : cases) {
        std::u16string name = QString::fromLatin1(k.member).toStdU16String();
        // GetIDsOfNames takes pointers to writable strings, so the name lives in a local that
        // outlasts the call.
        LPOLESTR names[] = {name.data()};
        DISPID id = DISPID_UNKNOWN;
        // The id comes from one sink and is used on another; it belongs to the interface in the
        // type library, not to the object.
        ASSERT_EQ(sink->GetIDsOfNames(IID_NULL, names, 1, 0x409, &id), S_OK) << k.member;
        // DISPPARAMS lists arguments last to first: Click(5, MK_LBUTTON, 300, 400) is passed as
        // 400, 300, MK_LBUTTON, 5.
        std::vector<VARIANT> reversed(k.argsInOrder.rbegin(), k.argsInOrder.rend());
        DISPPARAMS params{reversed.data(), nullptr, UINT(reversed.size()), 0};
        VARIANT result;
        VariantInit(&result);
        ASSERT_EQ(derived->Invoke(id, IID_NULL, 0x409, DISPATCH_METHOD, &params, &result, nullptr, nullptr), S_OK)
            << k.member;
        ASSERT_FALSE(derived->received.empty());
        EXPECT_EQ(derived->received.back(), k.expected);
    }
    // Only one case is a click, and counting it shows that Invoke reached the override in the
    // derived class, not just the base version.
    EXPECT_EQ(derived->clicks, 1);
    EXPECT_EQ(derived->refs, 1) << "no reference is left behind";
    derived->Release();
}

TEST_F(ServerTest, NotificationsArriveInsideANestedLoopOfTheSink)
{
    // A sink that, like a message box, runs a loop of its own inside a notification.
    class WaitingSink : public RecordingSink {
    public:
        bool completedInside = false;
        HRESULT RequestStart(long request) override
        {
            RecordingSink::RequestStart(request);
            // Only the first start opens a loop; later ones return at once, so loops do not pile
            // up.
            if (!nested) {
                nested = true;
                QEventLoop loop;
                // Ends the loop after 20 seconds if the completion never gets in, so the test
                // fails instead of hanging.
                QTimer::singleShot(20000, &loop, &QEventLoop::quit);
                waitingFor = request;
                // Request and loop are stored before exec(), because RequestComplete() runs while
                // exec() is still on the stack and reads both.
                this->loop = &loop;
                loop.exec();
                // The loop is a local about to be destroyed; clearing the pointer keeps a later
                // completion from using it.
                this->loop = nullptr;
            }
            return S_OK;
        }
        HRESULT RequestComplete(long request, long status) override
        {
            RecordingSink::RequestComplete(request, status);
            if (loop && request == waitingFor) {
                completedInside = true;
                loop->quit();
            }
            return S_OK;
        }
        bool nested = false;
        long waitingFor = 0;
        QEventLoop* loop = nullptr;
    };
    auto* waiting = new WaitingSink;
    long waitingId = 0;
    // Registered before the load, so this sink sees the load's own start and completion.
    ASSERT_EQ(agent->Register(waiting, &waitingId), S_OK);
    long loadRequest = 0, id = 0;
    ASSERT_EQ(agent->Load(com::Variant::fromString("Merlin.acs").value(), &id, &loadRequest), S_OK);
    characterIds.push_back(id);
    ASSERT_TRUE(waitFor([&] { return waiting->has("RequestComplete", loadRequest); }));
    // The wait above would also succeed if the completion came after the nested loop had timed
    // out, so the place of its arrival is checked separately.
    EXPECT_TRUE(waiting->completedInside);
    agent->Unregister(waitingId);
    waiting->Release();
}
