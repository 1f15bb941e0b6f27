#pragma once
// Shows the right set of panels for each moment of the run and carries the scene commands that
// the panels' buttons are bound to.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/frame/PanelType.h"

namespace eng {
class Dropdown;
}

namespace BaseAssets {

class PanelManager : public eng::Component {
public:
    static PanelManager* manager();

    std::vector<eng::Handle<PanelTypeHolder>> allPanels;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Activate(PanelType panelType, bool activate);
    void DisableAll();
    void MenuPanel();
    void GamePanel();
    void WinPanel();
    void LosePanel();
    void SettingsPanel();

    // Scene commands, bound to buttons.
    void PlayGame();
    void LoadScene(int level);
    void ReloadScene();
    void SaveAndReloadScene();
    void NextScene();
    void DeleteSave();
    // A copy of the save for the player (a download in a browser), and a save the player brings
    // back, checked before it replaces the progress (SaveTransfer).
    void ExportSave();
    void ImportSave();
    // The scenes level system's next scene: the one the house being built sends the player to,
    // stored in the record (and saved) before the fade starts.
    void LoadSceneUsingHouseIndex();
    // The lose panel's skip in the scenes level system: the level number passes over the next
    // level (as NextScene), and the house still chooses the scene, as it does for every end panel.
    void SkipLevelUsingHouseIndex();
    // Debug aid: adds 1000 to the value kind whose number is the dropdown's selected option.
    void Earn(eng::Dropdown* dropdown);

    // Reloads the level scene for the level system in use.
    static void ReloadForLevelSystem();
};

}  // namespace BaseAssets
