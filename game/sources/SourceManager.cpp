/*
 * Registers itself as the scene's one instance on Awake, withdraws on OnDestroy, and searches its
 * template list by material.
 */
#include "game/sources/SourceManager.h"

#include "engine/core/Reflect.h"
#include "game/common/SingleInstance.h"

SourceManager* SourceManager::Instance() { return SingleInstance<SourceManager>::Get(); }

void SourceManager::Awake() { SingleInstance<SourceManager>::Set(this); }

void SourceManager::OnDestroy() { SingleInstance<SourceManager>::Clear(this); }

// Empty references and roots without a SourcePiece are skipped. The result is the template's own
// component, not a copy, so changing it changes the template.
SourcePiece* SourceManager::GetPieceTemplate(SourcePiece::Types type) const {
    for (const auto& t : sourcePieceTemplates)
        if (const eng::Template* templ = t.get())
            if (SourcePiece* p = templ->root().GetComponent<SourcePiece>(); p && p->Type() == type) return p;
    return nullptr;
}

LL_REFLECT_NAMED(SourceManager, "SourceManager") {
    r.Base<eng::Component>();
    r.Field("sourcePieceTemplates", &SourceManager::sourcePieceTemplates);
}
