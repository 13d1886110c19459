// A waiting routine that awaits a POST through the real curl client: the
// path every portal operation takes.
#include <gtest/gtest.h>

#include "LocalHttpServer.h"
#include "engine/Component.h"
#include "engine/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/HttpAwait.h"
#include "engine/Time.h"
#include "platform/desktop/CurlHttp.h"

namespace hopsa {
namespace {

struct Caller : Component {
  std::optional<HttpResponse> got;
  // -1 means not resumed yet.
  int resumedInFrame = -1;
  Routine Call(HttpRequest request) {
    HttpResponse r = co_await HttpPost(std::move(request));
    got = std::move(r);
    resumedInFrame = Time::frameCount;
  }
};

class HttpRoutineTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    server.Post("/rest/Token/amfJson", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("echo:" + req.body, "application/json");
    });
    // Started once the route is registered; the URL is available from here on, so Request must not
    // be called earlier.
    running.emplace(server);
    Services::SetHttp(http);
  }
  void TearDown() override {
    EngineTest::TearDown();
    // Closes the kept connection, so the server stops without waiting for it.
    Services::ResetToDefaults();
    // The client is shared with Services, so it is destroyed only when both references are gone.
    // That happens here, before the server members are destroyed.
    http.reset();
  }
  HttpRequest Request() {
    HttpRequest r;
    r.url = running->Url("/rest/Token/amfJson");
    r.body = "{\"version\":3}";
    r.headerName = "Content-Type";
    r.headerValue = "application/json";
    return r;
  }
  httplib::Server server;
  // Declared after the server it runs, so it is destroyed first.
  std::optional<test::RunningServer> running;
  std::shared_ptr<CurlHttp> http = std::make_shared<CurlHttp>();
};

TEST_F(HttpRoutineTest, RoutineResumesInTheFrameAfterTheAnswerArrived) {
  auto& caller = GameObject::Create("caller").AddComponent<Caller>();
  backend.StepFrame();
  caller.StartRoutine(caller.Call(Request()));
  ASSERT_TRUE(http->WaitForAll(20));  // delivered between frames
  EXPECT_FALSE(caller.got.has_value());

  // WaitForAll has delivered the answer, but delivery must not resume the routine on the spot. If
  // this frame is 7, the routine has to go on in frame 8.
  int frame = Time::frameCount;
  backend.StepFrame();
  ASSERT_TRUE(caller.got.has_value());
  EXPECT_EQ(caller.resumedInFrame, frame + 1);
  EXPECT_FALSE(caller.got->transportError);
  EXPECT_EQ(caller.got->body, "echo:{\"version\":3}");
}

TEST_F(HttpRoutineTest, RoutineResumesInTheFirstFrameThatStartsAfterTheTransferEnded) {
  auto& caller = GameObject::Create("caller").AddComponent<Caller>();
  backend.StepFrame();
  caller.StartRoutine(caller.Call(Request()));
  // Here the delivery is left to the next frame. That frame must collect the answer before it
  // resumes routines, otherwise the routine would go on one frame too late.
  ASSERT_TRUE(http->WaitForFinished(20));  // the transfer has ended, nothing delivered yet
  EXPECT_FALSE(caller.got.has_value());
  int frame = Time::frameCount;
  backend.StepFrame();
  ASSERT_TRUE(caller.got.has_value());
  EXPECT_EQ(caller.resumedInFrame, frame + 1);
}

TEST_F(HttpRoutineTest, AnswerForADestroyedCallerIsDropped) {
  auto& object = GameObject::Create("caller");
  auto& caller = object.AddComponent<Caller>();
  backend.StepFrame();
  caller.StartRoutine(caller.Call(Request()));
  // Destroyed while the request is still in flight, so the answer later arrives for a routine that
  // no longer exists.
  Destroy(&object);
  backend.StepFrame();  // the object and its routine are gone

  LogCapture log;
  ASSERT_TRUE(http->WaitForAll(20));
  // Extra frames give a late resume the chance to show. A call-back that throws would be logged as
  // an error, so the empty log also covers the delivery itself.
  backend.StepFrames(3);
  EXPECT_TRUE(log.Entries().empty()) << log.All();
}

}  // namespace
}  // namespace hopsa
