/*
 * Builds the client's engine scenes in code. RegisterAll gives the scene loader one builder per
 * scene name, and a builder creates the nodes and attaches their components. In the login scene
 * the tree comes first and the controllers last, so they are added to a root whose children
 * already exist.
 */
#include "app/ClientScenes.h"

#include "app/GameManager.h"
#include "app/LoginSceneController.h"
#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Widgets.h"
#include "ui/CameraAdapter.h"
#include "ui/PirateProgressBar.h"

namespace tolvaro {
namespace {

Node& UiNode(const char* name, Node* parent, Vector2 position, Vector2 size) {
    Node& node = Node::Create(name, parent);
    node.AddComponent<RectTransform>();
    node.transform().position = {position.x, position.y, 0};
    node.transform().size = size;
    return node;
}

Node& ButtonNode(const char* name, Node& parent, Vector2 position) {
    Node& button = UiNode(name, &parent, position, {320, 96});
    button.AddComponent<Image>().sprite = "btn_login";
    button.AddComponent<Button>();
    Node& caption = UiNode("Text", &button, {0, 0}, {300, 60});
    // The caption lies over the button, so it must not catch taps itself; they reach the button's
    // image instead.
    caption.AddComponent<Text>().raycastTarget = false;
    return button;
}

void BuildLoginScene(Scene&) {
    Node& root = UiNode("LoginUI", nullptr, {0, 0}, {640, 1136});
    Node& loginNode = UiNode("LoginNode", &root, {0, -300}, {640, 400});
    ButtonNode("BtnFacebook", loginNode, {0, 80});
    // The buttons sit 160 apart and are 96 high, which leaves 64 between them.
    ButtonNode("BtnGuest", loginNode, {0, -80});
    // The buttons and the loading circle start hidden, so the scene opens with just the progress
    // bar until something activates them.
    loginNode.SetActive(false);

    Node& loading = UiNode("StartLoading", &root, {0, -200}, {120, 120});
    loading.AddComponent<Image>().sprite = "loading_circle";
    loading.SetActive(false);

    Node& bar = UiNode("ProgressBar", &root, {0, -450}, {560, 40});
    // A filled image can be drawn in part, which is how a bar shows progress.
    UiNode("Fg", &bar, {0, 0}, {560, 40}).AddComponent<Image>().type = ImageType::Filled;
    UiNode("Label", &bar, {0, 0}, {120, 40}).AddComponent<Text>();
    Node& tipsBack = UiNode("TipsBack", &bar, {0, 60}, {560, 50});
    tipsBack.AddComponent<Image>();
    UiNode("Tips", &tipsBack, {0, 0}, {540, 50}).AddComponent<Text>();
    // Added after the bar's children, so a search for them when the component starts can succeed.
    bar.AddComponent<PirateProgressBar>();

    root.AddComponent<LoginSceneController>();
    root.AddComponent<AppLoader>();
}

void BuildGameScene(Scene&) {
    Node::Create("GameRoot");
    // The camera the islands and the slot are seen through, fitted to the screen.
    Node& camera = Node::Create("Main Camera");
    // Set back along z, since a camera at z 0 would lie in the plane of the content there.
    camera.transform().position = {0, 0, -10};
    camera.AddComponent<Camera>().tag = Camera::MainCameraTag;
    camera.AddComponent<CameraAdapter>();
}

void BuildRestartScene(Scene&) {
    Node::Create("RestartRoot").AddComponent<RestartSceneController>();
}

}  // namespace

void ClientScenes::RegisterAll() {
    SceneLoader::Register(kLoginScene, BuildLoginScene);
    // The game scene alone is given a number of load frames, 2; the others take Register's
    // default.
    SceneLoader::Register(kGameScene, BuildGameScene, kGameSceneLoadFrames);
    SceneLoader::Register(kRestartScene, BuildRestartScene);
}

}  // namespace tolvaro
