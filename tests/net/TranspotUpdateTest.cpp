/*
 * Checks the component that runs a transport's handler on the engine's fixed steps, and how its
 * socket object lives and dies. Create() makes a persistent scene object, SetUpdate() gives the
 * handler, Begin() starts it, and Close() or _Destory() ends it over the following steps. Step()
 * moves the engine's time, so the tests see each change at a known step.
 */
#include "net/TranspotUpdate.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/SceneLoader.h"
#include "support/EngineTest.h"

namespace tolvaro::pomelo {
namespace {

using State = TranspotUpdate::STATE;

class TranspotUpdateTest : public testing::EngineTest {
  protected:
    // Looks the object up by name on each call, so it gives null once the object is gone instead
    // of a stale pointer.
    static Node* SocketNode() { return SceneLoader::FindNode(TranspotUpdate::Name); }
};

TEST_F(TranspotUpdateTest, SocketObjectRunsItsHandlerOnEachFixedStepAcrossSceneLoads) {
    SceneLoader::Register("Other", [](Scene&) {});
    TranspotUpdate& updater = TranspotUpdate::Create();
    // The handle turns false when the component is destroyed; the plain reference could not show
    // that.
    Handle<TranspotUpdate> handle(&updater);
    ASSERT_NE(SocketNode(), nullptr);
    EXPECT_TRUE(SceneLoader::IsPersistent(*SocketNode()));
    EXPECT_EQ(SocketNode()->GetComponent<TranspotUpdate>(), &updater);

    int steps = 0;
    updater.SetUpdate([&] { ++steps; });
    Step(0.04);
    EXPECT_EQ(steps, 0);  // not started: the handler waits
    updater.Begin();
    Step(0.04);  // two fixed steps of 0.02 s
    EXPECT_EQ(steps, 2);

    SceneLoader::LoadScene("Other");
    Step(0.02);
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(handle);

    // The fixed step comes from the component: an inactive socket object holds it.
    SocketNode()->SetActive(false);
    Step(0.04);
    EXPECT_EQ(steps, 3);
}

TEST_F(TranspotUpdateTest, CloseRunsTheDisconnectHandlersOnceThenTheObjectGoes) {
    for (bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "closed by the server" : "let go by its owner");
        TranspotUpdate& updater = TranspotUpdate::Create();
        Handle<TranspotUpdate> handle(&updater);
        std::vector<std::string> trace;
        updater.SetUpdate([&] { trace.push_back("update"); });
        // The handlers get a JSON null as their data when the transport closes, which the trace
        // records as "gone".
        updater.m_cOnDisconnect.push_back([&](const boost::json::value& data) {
            trace.push_back(data.is_null() ? "gone" : "?");
        });
        updater.Begin();
        Step(0.02);
        if (closed)
            updater.Close();
        updater._Destory();  // closing wins: the handlers still run
        Step(0.02);
        // Closing takes one more step than letting go.
        ASSERT_EQ(static_cast<bool>(handle), closed);
        // After a plain letting go the component no longer exists here, so its state can be read
        // just in the closed case.
        if (closed) {
            EXPECT_EQ(handle->State(), State::DESTORY);
        }
        Step(0.02);
        Step(0.02);
        EXPECT_FALSE(handle);
        EXPECT_EQ(SocketNode(), nullptr);
        EXPECT_EQ(trace, closed ? (std::vector<std::string>{"update", "gone"})
                                : (std::vector<std::string>{"update"}));
    }
}

}  // namespace
}  // namespace tolvaro::pomelo
