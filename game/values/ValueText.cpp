/*
 * Puts one counter of the level's store on the text component of its own object. Start subscribes
 * to the store's change list and draws once; each later change makes UpdateText read the counter
 * afresh, so no amount is kept here.
 */
#include "game/values/ValueText.h"

#include "engine/core/Reflect.h"
#include "engine/math/ShortestText.h"
#include "engine/ui/Text.h"
#include "game/values/ShortForm.h"
#include "game/values/ValueManager.h"

void ValueText::Start() {
    label_ = GetComponent<eng::Text>();
    if (ValueManager* m = ValueManager::Instance()) {
        eng::Handle<ValueText> self(this);
        // Holding a handle, not this, lets a change reported after the label is gone do nothing.
        m->OnUpdated.Add([self] {
            if (ValueText* t = self.get()) t->UpdateText();
        });
    }
    UpdateText();
}

void ValueText::UpdateText() {
    // Stays 0 when there is no store or the kind is not in its list.
    float amount = 0;
    if (ValueManager* m = ValueManager::Instance())
        if (const Value::Data* d = m->GetData(valueType))
            amount = type == Type::Current ? d->current : type == Type::Earned ? d->earned : d->spend;
    if (eng::Text* label = label_.get())
        label->SetText(simplifyText ? ShortValueText(amount) : eng::ShortestText(amount));
}

LL_REFLECT_NAMED(ValueText, "ValueText") {
    r.Base<eng::Component>();
    r.Field("type", &ValueText::type);
    r.Field("valueType", &ValueText::valueType);
    r.Field("simplifyText", &ValueText::simplifyText);
}

LL_ENUM(ValueText::Type, "ValueText.Type", Current, Earned, Spend)
