/*
 * Rebuilds the dropdown's options from the manager's list in list order, so option i stands for
 * the entry that GetValue(i) returns.
 */
#include "game/values/ValuesDropdown.h"

#include "engine/core/Reflect.h"
#include "engine/ui/Dropdown.h"
#include "game/values/ValueManager.h"

void ValuesDropdown::Start() {
    dropdown = GetComponent<eng::Dropdown>();
    eng::Dropdown* d = dropdown.get();
    ValueManager* m = ValueManager::Instance();
    if (!d || !m) return;
    d->ClearOptions();
    const eng::EnumDesc* kinds = eng::Reflection::FindEnum(typeid(Value::Type));
    std::vector<eng::DropdownOption> options;
    for (int i = 0; i < int(m->ValueList.size()); ++i) {
        const Value* v = m->GetValue(i);
        // A kind without a registered name is shown by its number, so it still gets an option and
        // the later indexes stay in step.
        const std::string* name = kinds ? kinds->NameOf(int64_t(v->data.type)) : nullptr;
        options.push_back({name ? *name : std::to_string(int(v->data.type)), eng::AssetRef<eng::Sprite>{v->icon}});
    }
    d->AddOptions(options);
}

LL_REFLECT_NAMED(ValuesDropdown, "ValuesDropdown") {
    r.Base<eng::Component>();
    r.Field("dropdown", &ValuesDropdown::dropdown);
}
