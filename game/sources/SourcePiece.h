#pragma once
// A piece a source gives away: it earns its worth the moment it is dropped and later flies onto
// the conveyor band, where the year gates can gather it.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class Source;
class BandLocator;

class SourcePiece : public eng::Component {
public:
    // The material of a source or house piece; its value kind is its number + 1.
    enum class Types : std::int32_t { Tree = 0, Stone = 1, Glass = 2, Metal = 3, Brick = 4 };

    Types type = Types::Tree;
    float locateDelay = 0;  // seconds from the drop to the flight onto the band
    float amount = 0;       // material units the piece is worth (read through Amount)
    eng::Handle<BandLocator> bandLocator;

    Types Type() const { return type; }
    float Amount() const { return amount; }

    virtual void Init();
    virtual void Drop(Source* source, float amount);

    // Called by name after the locate delay.
    void Locate();

protected:
    void Earn(float amount);
    // The delay as authored. A reused piece starts from it again instead of adding to the delay
    // of its last drop.
    float authoredLocateDelay = 0;
    bool initialized = false;
};
