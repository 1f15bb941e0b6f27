#pragma once
// The scene's registry of piece templates, one per material, that sources draw their pieces from.
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/sources/SourcePiece.h"

class SourceManager : public eng::Component {
public:
    static SourceManager* Instance();

    // Piece templates by asset name; each root carries the SourcePiece that says its material.
    std::vector<eng::AssetRef<eng::Template>> sourcePieceTemplates;

    void Awake() override;
    void OnDestroy() override;

    // The first template of the given material, or null when the list has none.
    SourcePiece* GetPieceTemplate(SourcePiece::Types type) const;
};
