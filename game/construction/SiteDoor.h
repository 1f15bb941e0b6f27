#pragma once
// The way into the construction site from the menu and back: the record is written before the
// site reads it, and the site's file is saved before the menu comes back.
#include <string>

#include "engine/core/Component.h"

class SiteDoor : public eng::Component {
public:
    static constexpr const char* SiteScene = "Scenes/Construction";
    std::string siteScene = SiteScene;
    int menuSceneIndex = 1;

    void OpenSite();
    void BackToMenu();
};
