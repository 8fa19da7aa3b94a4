#include "engine/Http.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/EngineTest.h"
#include "support/FakeHttp.h"
#include "support/TempDataDir.h"

namespace tolvaro {
namespace {

namespace fs = std::filesystem;

// A transport that keeps the request, so the test plays the server's part step by step.
struct ManualTransport : Http::Transport {
    void Start(std::shared_ptr<HttpRequest> request) override { last = std::move(request); }
    std::shared_ptr<HttpRequest> last;
};

class HttpTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Http::SetTransport(transport);
    }
    void TearDown() override {
        testing::FakeHttp::InstallOffline();
        EngineTest::TearDown();
    }
    HttpHandle Get(const fs::path& dest) {
        return Http::Get({"http://127.0.0.1/x", dest, 60},
                         [this](const HttpResponse& r) { responses.push_back(r); });
    }
    static HttpResponse Ok() { return {HttpResponse::Outcome::Ok, 200, "", ""}; }

    testing::TempDataDir dir;
    std::shared_ptr<ManualTransport> transport = std::make_shared<ManualTransport>();
    std::vector<HttpResponse> responses;
};

TEST_F(HttpTest, TheFileTakesItsNameOnlyWhenTheWholeBodyArrived) {
    const fs::path dest = dir.Path() / "a/b.bdl";
    Get(dest);
    transport->last->Write("hello ");
    transport->last->Write("world");
    EXPECT_FALSE(fs::exists(dest));
    transport->last->Finish(Ok());
    EXPECT_TRUE(responses.empty());  // the end arrives on the main thread's next frame
    Step(0.02);
    ASSERT_EQ(responses.size(), 1u);
    std::ifstream in(dest);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "hello world");
    EXPECT_FALSE(fs::exists(dest.string() + ".part"));
}

TEST_F(HttpTest, AStoppedFailedOrRefusedRequestLeavesNoFile) {
    struct Case {
        const char* name;
        long status;
        bool stop;
        HttpResponse::Outcome outcome;
        size_t calls;
    };
    const Case cases[] = {{"stopped mid-body", 200, true, HttpResponse::Outcome::Ok, 0},
                          {"cut short", 200, false, HttpResponse::Outcome::NetworkError, 1},
                          {"error page", 404, false, HttpResponse::Outcome::HttpError, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        responses.clear();
        const fs::path dest = dir.Path() / c.name;
        HttpHandle handle = Get(dest);
        transport->last->Status(c.status);
        transport->last->Write("partial");
        if (c.stop)
            handle.Stop();
        transport->last->Finish({c.outcome, c.status, "failed", ""});
        Step(0.02);
        EXPECT_EQ(responses.size(), c.calls);
        EXPECT_FALSE(fs::exists(dest));
        EXPECT_FALSE(fs::exists(dest.string() + ".part"));
    }
}

TEST_F(HttpTest, AStopBeforeTheFrameStillWins) {
    HttpHandle handle = Get({});
    transport->last->Write("body");
    transport->last->Finish(Ok());
    handle.Stop();
    Step(0.02);
    EXPECT_TRUE(responses.empty());
}

}  // namespace
}  // namespace tolvaro
