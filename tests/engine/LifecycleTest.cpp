/*
 * Checks when component call-backs run, when destroyed objects leave the world, which objects
 * outlive a scene load and how components are found by type. Small test components write lines to
 * a shared journal from their call-backs; a test builds objects, runs frames and compares the
 * journal with the order it expects. The components reach the journal through a global pointer,
 * which SetUp sets before the test body makes an object. Several tests clear the journal after
 * their opening steps, so that only later frames are judged.
 */
#include "engine/Backend.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "EngineFixture.h"

using namespace hopsa;
using namespace hopsa::test;

namespace {
// Components have no link to the fixture, so they write through this pointer. It is not owned: it
// points into the running test's fixture, and a call-back that journals needs it set.
Journal* gJournal = nullptr;

struct Probe : Component {
  std::string tag;
  void Awake() override { gJournal->Add(tag + ".Awake"); }
  void Start() override { gJournal->Add(tag + ".Start"); }
  void Update() override { gJournal->Add(tag + ".Update"); }
  void LateUpdate() override { gJournal->Add(tag + ".LateUpdate"); }
  void OnDestroy() override { gJournal->Add(tag + ".OnDestroy"); }
};

// Keeps itself across loads; a second copy destroys itself at creation.
struct Singleton : Component {
  // Static, so it outlives scene loads and also the single test; SetUp has to empty it, or one
  // test's instance could still be seen by the next.
  static inline Ref<Singleton> Instance;
  std::string tag;
  void Awake() override {
    if (Instance && Instance.get() != this) {
      gJournal->Add(tag + ".duplicate");
      Destroy(&gameObject());
      // Leaving here keeps the copy from taking over Instance or marking itself as kept. Destroy
      // only queues the object, so without the return the lines below would still run.
      return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
  }
  void Start() override { gJournal->Add(tag + ".Start"); }
  void Update() override { gJournal->Add(tag + ".Update"); }
  void OnDestroy() override { gJournal->Add(tag + ".OnDestroy"); }
};

// A small class tree for the engine's own type identity.
struct Shape : Component {
  // The second name is the direct base. The lookups by Round and Shape in the last test rest on
  // these declarations, so a changed base must be changed here too.
  HOPSA_TYPE(Shape, Component)
};
struct Round : Shape {
  HOPSA_TYPE(Round, Shape)
};
struct Ball : Round {};  // declares nothing: it is found as a Round and a Shape
struct Flag {
  HOPSA_TYPE_MARK(Flag)
};
struct Flagged : MarkedComponent<Flag> {
  HOPSA_TYPE(Flagged, MarkedComponent<Flag>)
  int value = 7;
};

class LifecycleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    gJournal = &journal;
    Singleton::Instance.reset();
  }
  Probe& Make(const std::string& tag, GameObject* parent = nullptr) {
    // The initialiser sets the tag before Awake runs; that is why the first journal line can
    // already read "a.Awake" and not ".Awake".
    return GameObject::Create(tag, parent).AddComponent<Probe>([&](Probe& p) { p.tag = tag; });
  }
  // A new fixture object is built for each test, so the journal starts empty and gJournal must be
  // pointed at it again.
  Journal journal;
};
}  // namespace

TEST_F(LifecycleTest, CallbacksRunInOrderAndStartPrecedesFirstUpdate) {
  Make("a");
  Make("b");
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.Awake", "b.Awake"}));
  journal.lines.clear();
  backend.StepFrame();
  // Each phase goes through all objects before the next phase begins: both Starts, then both
  // Updates, then both LateUpdates, in order of creation.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                                                     "b.LateUpdate"}));
  journal.lines.clear();
  // A component added during a frame wakes at once and starts before its first Update.
  struct Spawner : Component {
    LifecycleTest* t;
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      gJournal->Add("spawn");
      GameObject::Create("c").AddComponent<Probe>([](Probe& p) { p.tag = "c"; });
    }
  };
  GameObject::Create("s").AddComponent<Spawner>();
  backend.StepFrame();
  backend.StepFrame();
  auto& l = journal.lines;
  // A line that is missing gets the position past the end, so an EXPECT_LT fails when its
  // left-hand line was never written.
  auto pos = [&](const std::string& s) { return std::find(l.begin(), l.end(), s) - l.begin(); };
  EXPECT_LT(pos("spawn"), pos("c.Awake"));
  EXPECT_LT(pos("c.Awake"), pos("c.Start"));
  EXPECT_LT(pos("c.Start"), pos("c.Update"));
  EXPECT_EQ(std::count(l.begin(), l.end(), "c.Start"), 1);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameWithChildren) {
  Probe& parent = Make("p");
  Make("child", &parent.gameObject());
  // The Ref turns false once its object is gone, which a plain pointer could not show.
  Ref<Probe> ref = &parent;
  backend.StepFrame();
  journal.lines.clear();
  struct Killer : Component {
    GameObject* victim;
    bool checked = false;
    bool readableAfterDestroy = false;
    void Update() override {
      if (checked) return;
      checked = true;
      Destroy(victim);
      readableAfterDestroy = victim->name == "p";  // still in memory until the frame ends
    }
  };
  auto& k = GameObject::Create("k").AddComponent<Killer>([&](Killer& c) { c.victim = &parent.gameObject(); });
  backend.StepFrame();  // k starts and destroys p in its first Update
  EXPECT_TRUE(k.readableAfterDestroy);
  EXPECT_FALSE(ref);
  auto& l = journal.lines;
  // Marked objects get no further call-backs in that frame.
  EXPECT_NE(std::find(l.begin(), l.end(), "p.OnDestroy"), l.end());
  EXPECT_NE(std::find(l.begin(), l.end(), "child.OnDestroy"), l.end());
  EXPECT_EQ(std::find(l.begin(), l.end(), "p.LateUpdate"), l.end());
  EXPECT_EQ(World::Get().Find("child"), nullptr);
}

TEST_F(LifecycleTest, SceneLoadKeepsMarkedObjectsAndASecondCopyDestroysItself) {
  // A scene's place in this list is its index: LoadScene(1) below means "Two", and the loaded
  // handler reports "Two#1".
  SceneManager::SetBuildList({
      {"One",
       [this] {
         GameObject::Create("keeper").AddComponent<Singleton>([](Singleton& s) { s.tag = "k1"; });
         Make("one");
       }},
      {"Two",
       [this] {
         GameObject::Create("keeper").AddComponent<Singleton>([](Singleton& s) { s.tag = "k2"; });
         Make("two");
       }},
  });
  std::vector<std::string> loaded;
  SceneManager::AddSceneLoaded([&](const std::string& n, int i) { loaded.push_back(n + "#" + std::to_string(i)); });
  SceneManager::LoadSceneNow("One");
  backend.StepFrame();
  SceneManager::LoadScene(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "One");  // loads happen at the end of the frame
  journal.lines.clear();
  backend.StepFrame();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Two");
  // "Two" is built at the end of the frame before, so its objects get their first Start and Update
  // only in this one.
  backend.StepFrame();
  auto& l = journal.lines;
  auto has = [&](const std::string& s) { return std::find(l.begin(), l.end(), s) != l.end(); };
  EXPECT_TRUE(has("one.OnDestroy"));
  EXPECT_FALSE(has("k1.OnDestroy"));
  EXPECT_TRUE(has("k2.duplicate"));
  EXPECT_TRUE(has("k2.OnDestroy"));   // the copy's OnDestroy still runs
  EXPECT_FALSE(has("k2.Start"));      // but it never starts or updates
  EXPECT_FALSE(has("k2.Update"));
  EXPECT_TRUE(has("k1.Update"));
  EXPECT_TRUE(has("two.Start"));
  EXPECT_EQ(loaded, (std::vector<std::string>{"One#0", "Two#1"}));
  EXPECT_EQ(Singleton::Instance->tag, "k1");
}

TEST_F(LifecycleTest, AnExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
  struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  GameObject::Create("t").AddComponent<Thrower>();
  // Made after the thrower, so its Update comes later in the same phase and shows that the
  // exception did not cut the phase short.
  Make("after");
  LogCapture log;
  backend.StepFrame();
  EXPECT_TRUE(log.Has(LogLevel::Error, "Exception in Update: boom"));
  EXPECT_NE(std::find(journal.lines.begin(), journal.lines.end(), "after.Update"), journal.lines.end());
}

TEST_F(LifecycleTest, ClockPausesAfterAStallInsteadOfSkipping) {
  backend.StepFrame();  // the first frame does not move the clock
  EXPECT_EQ(Time::time, 0.0f);
  World::Get().Frame(5.0);  // a stalled window
  // Of the 5 seconds passed in, the clock takes only a third of a second.
  EXPECT_NEAR(Time::timeAsDouble, 1.0 / 3.0, 1e-12);
}

TEST_F(LifecycleTest, AnObjectDestroyedFromOnDestroyLeavesSafelyInTheSamePass) {
  struct Chain : Component {
    GameObject* next = nullptr;
    void OnDestroy() override {
      gJournal->Add(gameObject().name + ".OnDestroy");
      if (next) Destroy(next);
    }
  };
  auto& second = GameObject::Create("second");
  second.AddComponent<Chain>();
  auto& first = GameObject::Create("first");
  first.AddComponent<Chain>([&](Chain& c) { c.next = &second; });
  backend.StepFrame();
  Destroy(&first);
  // A single frame has to remove both: first's OnDestroy queues second while the pass is running,
  // and the pass must still pick it up.
  backend.StepFrame();
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"first.OnDestroy", "second.OnDestroy"}));
  EXPECT_TRUE(World::Get().objects().empty());
}

// An OnDestroy that clears the whole scene runs inside a destruction pass:
// the clearing only queues, and the running pass finishes the job.
TEST_F(LifecycleTest, AnOnDestroyThatClearsTheSceneLeavesSafely) {
  struct Clearer : Component {
    void OnDestroy() override { World::Get().DestroyAllExceptKept(); }
  };
  for (const char* name : {"a", "b", "c"}) GameObject::Create(name);
  auto& clearer = GameObject::Create("clearer");
  clearer.AddComponent<Clearer>();
  backend.StepFrame();
  Destroy(&clearer);
  backend.StepFrame();
  EXPECT_TRUE(World::Get().objects().empty());
}

// ---- The frame order of engine/World.h, pinned by one journal ----
namespace {
// A backend whose every step writes to the journal; its HTTP poll and
// pointer-free input mark steps 1 and 2.
struct JournalBackend : Backend {
  // The number that opens a line is its step in the frame. Steps 3, 7 and 10 write nothing here,
  // so their places are not checked.
  void PollInput(InputState&) override { gJournal->Add("1 input"); }
  // The frame has to cope with a null renderer and audio device, and still reach Present.
  IRenderer* Renderer() override { return nullptr; }
  IAudioDevice* Audio() override { return nullptr; }
  void Present() override { gJournal->Add("11 present"); }
};
struct JournalHttp : IHttp {
  // Drops the request and never calls back; only Poll matters to this test.
  void Post(HttpRequest, std::function<void(HttpResponse)>) override {}
  void Poll() override { gJournal->Add("2 http"); }
  size_t InFlight() const override { return 0; }
};
struct FrameProbe : Component {
  void Awake() override { gJournal->Add("Awake"); }
  void OnEnable() override { gJournal->Add("OnEnable"); }
  void OnDisable() override { gJournal->Add("OnDisable"); }
  void Start() override {
    gJournal->Add("4 Start");
    StartRoutine(Waiting());
    // The getter and setter do nothing of note, so the completion is the tween's only trace. A
    // tween made during a frame is first advanced in the next one, hence "9 tween" appears in the
    // second frame.
    Tweens::To(*this, [] { return 0.0f; }, [](float) {}, 1, 0).OnComplete([] { gJournal->Add("9 tween"); });
  }
  void Update() override { gJournal->Add("5 Update"); }
  void LateUpdate() override { gJournal->Add("8 LateUpdate"); }
  // The expected journal has no OnDisable before this line: destroying an active object does not
  // disable it first.
  void OnDestroy() override { gJournal->Add("12 OnDestroy"); }
  Routine Waiting() {
    // Suspends the routine started in Start, so its line falls in the second frame, after that
    // frame's Update.
    co_await NextFrame();
    gJournal->Add("6 routine");
  }
};
}  // namespace

TEST_F(LifecycleTest, OneFrameRunsItsStepsInTheDocumentedOrder) {
  JournalBackend journalBackend;
  World::Get().SetBackend(&journalBackend);
  Services::SetHttp(std::make_shared<JournalHttp>());
  SceneManager::SetBuildList({{"A", [] { GameObject::Create("probe").AddComponent<FrameProbe>(); }},
                              {"B", [] { gJournal->Add("12 scene B built"); }}});
  SceneManager::LoadSceneNow(0);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"Awake", "OnEnable"}));  // when added, inside the build
  journal.lines.clear();

  World::Get().Frame(1.0 / 60);  // the first frame: Start; the routine and the tween go on next frame
  World::Get().Frame(1.0 / 60);
  GameObject* probe = World::Get().Find("probe");
  ASSERT_NE(probe, nullptr);
  // Switching off and on between frames calls OnDisable and OnEnable at once, and the next frame
  // shows no second Start.
  probe->SetActive(false);
  probe->SetActive(true);
  SceneManager::LoadScene("B");
  World::Get().Frame(1.0 / 60);
  // The backend is a local of this test, so the world must let go of it before it goes out of
  // scope.
  World::Get().SetBackend(nullptr);
  // One row for each frame, with the toggling between the second and third. In the last, the old
  // scene's objects are destroyed after Present and before scene B is built.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{
                               "1 input", "2 http", "4 Start", "5 Update", "8 LateUpdate", "11 present",
                               "1 input", "2 http", "5 Update", "6 routine", "8 LateUpdate", "9 tween", "11 present",
                               "OnDisable", "OnEnable",
                               "1 input", "2 http", "5 Update", "8 LateUpdate", "11 present",
                               "12 OnDestroy", "12 scene B built"}));
}

TEST_F(LifecycleTest, ComponentsAreFoundByTheirClassAndEveryDeclaredBase) {
  auto& o = GameObject::Create("o");
  Ball& ball = o.AddComponent<Ball>();
  Flagged& flagged = o.AddComponent<Flagged>();
  EXPECT_EQ(o.GetComponent<Round>(), &ball);
  EXPECT_EQ(o.GetComponent<Shape>(), &ball);
  // Both components match Component; the one added first is returned.
  EXPECT_EQ(o.GetComponent<Component>(), &ball);
  EXPECT_EQ(o.GetComponent<Flagged>(), &flagged);
  // A marker lives beside the component in the object: the pointer is its own.
  Flag* flag = ObjectCast<Flag>(static_cast<Component*>(&flagged));
  ASSERT_NE(flag, nullptr);
  // The static_cast applies the offset of the Flag part known at compile time; the run-time lookup
  // must arrive at the same address.
  EXPECT_EQ(static_cast<void*>(flag), static_cast<void*>(static_cast<Flag*>(&flagged)));
  EXPECT_EQ(ObjectCast<Flag>(static_cast<Component*>(&ball)), nullptr);
  EXPECT_EQ(ObjectCast<Round>(static_cast<Component*>(&flagged)), nullptr);
  EXPECT_EQ(ObjectCast<Round>(static_cast<Component*>(nullptr)), nullptr);
  std::vector<Shape*> shapes;
  o.GetComponentsInChildren(shapes);
  // The search includes the object itself, and leaves out Flagged, which is no Shape.
  EXPECT_EQ(shapes, std::vector<Shape*>{&ball});
}
