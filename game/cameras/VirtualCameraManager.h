#pragma once
// Switches the filming phase of the run by activating exactly the virtual cameras of that phase.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class VirtualCameraHolder;

class VirtualCameraManager : public eng::Component {
public:
    enum class CameraType : int32_t { Start = 0, Game = 1, EndGame = 2, Win = 3, Lose = 4 };

    static VirtualCameraManager* scr();

    void ChangeType(CameraType cameraType);
    // For editor-bound events: the exact enumeration name. Any other text changes nothing.
    void ChangeType(const std::string& cameraType);
    void ChangeTypeByName(std::string cameraType) { ChangeType(cameraType); }

    void Awake() override;
    void OnDestroy() override;

    CameraType startType = CameraType::Start;
    CameraType currentType = CameraType::Start;
    std::vector<eng::Handle<VirtualCameraHolder>> virtualCameraHolders;
};

// Tags a virtual camera's object with its phase.
class VirtualCameraHolder : public eng::Component {
public:
    VirtualCameraManager::CameraType cameraType = VirtualCameraManager::CameraType::Start;
};
