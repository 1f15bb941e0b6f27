/*
 * Turns JSON scenes and templates into detached object hierarchies, and stops at the first thing
 * it cannot accept with a ContentError that names the file and the place. ReadJsonFile parses
 * under the content limits; DocBuilder then makes the objects in Build and reads their fields in
 * Finish, so Finish must follow the last Build while the JSON document is still alive.
 * SceneBuilder spreads this work over several Step calls, while BuildObject and LoadTemplateFile
 * do it in one go. A template named inside a document comes through Assets::Load, which reads its
 * file with a separate DocBuilder, and is then cloned.
 */
#include "engine/core/Content.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/core/Assets.h"
#include "engine/core/Clone.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectTypes.h"

namespace eng {

namespace {

// Builds the document from the parser's events, refusing what is beyond the content limits as it
// goes (so a huge list never reaches memory) and keeping the place it is at for errors.
class LimitedReader final : public nlohmann::json_sax<json> {
public:
    // The root must outlive the reader, as levels_ holds pointers into it.
    explicit LimitedReader(json& root) : root_(root) {}

    bool null() override { return Put(nullptr); }
    bool boolean(bool v) override { return Put(v); }
    bool number_integer(number_integer_t v) override { return Put(v); }
    bool number_unsigned(number_unsigned_t v) override { return Put(v); }
    bool number_float(number_float_t v, const string_t&) override { return Put(v); }
    bool string(string_t& v) override { return Put(std::move(v)); }
    // JSON text has no binary values, but json_sax declares this handler pure virtual, so it needs
    // a body.
    bool binary(binary_t& v) override { return Put(json::binary(std::move(v))); }
    bool start_object(std::size_t) override { return Open(json::object()); }
    bool start_array(std::size_t) override { return Open(json::array()); }
    bool key(string_t& k) override {
        Level& l = levels_.back();
        // The count goes up in Slot, when the value arrives. A repeated key therefore counts
        // twice, and its later value replaces the earlier one.
        if (l.count >= ContentLimits::kListLength) {
            // Stored before the refusal so that Place() names the refused key and not the one
            // before it.
            l.key = k;
            return Refuse(Place(), "an object of at most " + std::to_string(ContentLimits::kListLength) + " keys");
        }
        l.key = std::move(k);
        return true;
    }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t byte, const std::string&, const nlohmann::detail::exception& e) override {
        if (e.id == 406) {
            // A number beyond a double's range: the parser has no value for it.
            place_ = Place();
            expected_ = "a number from -1.7e308 to 1.7e308";
        } else {
            place_ = "byte " + std::to_string(byte);
            expected_ = std::string("valid JSON (") + e.what() + ")";
        }
        return false;
    }

    const std::string& place() const { return place_; }
    const std::string& expected() const { return expected_; }

private:
    struct Level {
        json* value;
        size_t count = 0;  // entries so far
        std::string key;   // of an object's entry being read
    };

    // The place of the entry about to be read: objects[0]/components[1]/enabled. Every level but the
    // innermost is inside its last entry; the innermost's next entry is the one being read.
    std::string Place() const {
        // While "enabled" is read in the example above, the levels are an object at key objects, a
        // list with count 1, an object at key components, a list with count 2 and an object at key
        // enabled. Both lists are outer levels, so they show count - 1: [0] and [1]. In an
        // innermost list with two entries read, the next one shows as [2].
        std::string p;
        for (const Level& l : levels_) {
            if (l.value->is_array())
                p += "[" + std::to_string(&l == &levels_.back() ? l.count : l.count - 1) + "]";
            else
                p += (p.empty() ? "" : "/") + l.key;
        }
        return p;
    }
    bool Refuse(std::string place, std::string expected) {
        place_ = std::move(place);
        expected_ = std::move(expected);
        return false;
    }
    // Makes room for the next value and returns where it goes, or null after a refusal. With no
    // level open, the value is the document itself.
    json* Slot() {
        if (levels_.empty()) return &root_;
        Level& l = levels_.back();
        if (l.value->is_array()) {
            if (l.count >= ContentLimits::kListLength) {
                Refuse(Place(), "a list of at most " + std::to_string(ContentLimits::kListLength) + " entries");
                return nullptr;
            }
            ++l.count;
            auto& a = l.value->get_ref<json::array_t&>();
            // This may move the list's entries in memory, but no level points at them: only the
            // innermost list grows, and its earlier entries are already closed.
            a.emplace_back();
            return &a.back();
        }
        ++l.count;
        return &(*l.value)[l.key];
    }
    template <class V>
    bool Put(V&& v) {
        json* slot = Slot();
        if (!slot) return false;
        *slot = json(std::forward<V>(v));
        return true;
    }
    bool Open(json&& empty) {
        // The outermost container opens with no levels, so exactly kNesting containers can be open
        // at once. For documents read from files this also bounds how deep Build and CountObjects
        // recurse.
        if (levels_.size() >= ContentLimits::kNesting)
            return Refuse(Place(), "lists and objects nested at most " + std::to_string(ContentLimits::kNesting) +
                                       " deep");
        json* slot = Slot();
        if (!slot) return false;
        *slot = std::move(empty);
        levels_.push_back({slot, 0, {}});
        return true;
    }
    bool Close() {
        levels_.pop_back();
        return true;
    }

    json& root_;
    std::vector<Level> levels_;
    std::string place_, expected_;
};

}  // namespace

json ReadJsonFile(const std::filesystem::path& file, const std::string& shownName) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(shownName, "", "a readable file at " + file.string());
    // Reads at most one chunk past the limit: enough to know the file is too long.
    std::string text;
    char chunk[1 << 16];
    // The last, short read puts the stream in a failed state but still has a positive gcount, so
    // its bytes are kept. The read after it gets 0 bytes and ends the loop.
    while (text.size() <= ContentLimits::kFileBytes && in.read(chunk, sizeof chunk).gcount() > 0)
        text.append(chunk, size_t(in.gcount()));
    if (text.size() > ContentLimits::kFileBytes)
        throw ContentError(shownName, "",
                           "a file of at most " + std::to_string(ContentLimits::kFileBytes >> 20) + " MB");
    json doc;
    LimitedReader reader(doc);
    // A refusing handler returns false, which ends the parse without a call to parse_error, so
    // place() and expected() still hold what Refuse stored. An empty file fails here as invalid
    // JSON.
    if (!json::sax_parse(text, &reader)) throw ContentError(shownName, reader.place(), reader.expected());
    return doc;
}

namespace {

// Builds objects from descriptions; fields are read once every object exists, so references can
// point forwards as well as backwards.
class DocBuilder {
public:
    explicit DocBuilder(std::string file) : file_(std::move(file)) {}

    // Makes one object with its children. depth_ is back at 0 only for an object that was not
    // built as a child, and only that one goes into roots_: Finish reaches the children by walking
    // down, and would validate them twice if they were listed too.
    std::unique_ptr<Object> Build(const json& j, const std::string& place) {
        ++depth_;
        auto obj = BuildOne(j, place);
        if (--depth_ == 0) roots_.emplace_back(obj.get());
        return obj;
    }

    // Second pass: overrides and fields (references resolve now), then OnValidate for every component
    // the document made, template instances included, in hierarchy order.
    void Finish() {
        // Overrides go first because they can register ids and queue more fields in pending_. Once
        // they are done every id is known, and the field reads can resolve any reference.
        for (auto& o : overrides_) ApplyOverrides(o);
        for (auto& p : pending_) ReadComponentFields(p);
        pending_.clear();
        overrides_.clear();
        auto roots = std::move(roots_);
        roots_.clear();
        for (const auto& root : roots) {
            if (!root) continue;
            root->Walk(true, [this](const Object& o) {
                // An index, with the size read again each turn, keeps the loop valid if an
                // OnValidate adds a component to its object.
                for (size_t i = 0; i < o.components().size(); ++i)
                    if (Component* c = o.components()[i].get()) Validate(o, *c);
                return true;
            });
        }
    }

    int built() const { return built_; }

private:
    // A FailContent from OnValidate knows the component and the field; this file is where it is.
    void Validate(const Object& o, Component& c) const {
        try {
            c.OnValidate();
        } catch (const ContentError& e) {
            // An error that already names a file comes from other content, such as an asset loaded
            // inside the hook, and keeps its own place.
            if (!e.file.empty()) throw;
            throw ContentError(file_, o.Path() + (e.place.empty() ? "" : "/" + e.place), e.expected);
        }
    }

    std::unique_ptr<Object> BuildOne(const json& j, const std::string& place) {
        if (!j.is_object()) Fail(place, "an object description {\"name\": ..., \"components\": [...]}");
        std::unique_ptr<Object> obj;
        if (j.contains("template")) {
            const json& t = j["template"];
            if (!t.is_string()) Fail(place + "/template", "a template name in double quotes");
            std::shared_ptr<Template> tpl;
            try {
                // The loaded template already has its fields read and OnValidate run. The ids
                // written in its file belong to the builder that read it and are unknown here; an
                // override with "id" gives an inner object one that this document can use.
                tpl = Assets::Load<Template>(t.get<std::string>());
            } catch (const ContentError& e) {
                Fail(place + "/template", std::string("a template that loads (") + e.what() + ")");
            }
            size_t inside = 0;
            // Counted before the copy, so an instance that would pass the limit is refused without
            // being cloned. A template of 40 objects used three times adds 120.
            tpl->root().Walk(true, [&](const Object&) { return ++inside, true; });
            Count(inside, place);
            obj = CloneHierarchy(tpl->root());
            if (j.contains("overrides")) overrides_.push_back({obj.get(), &j["overrides"], place + "/overrides"});
        } else {
            Count(1, place);
            obj = std::make_unique<Object>("Object");
        }
        ++built_;
        Register(j, place, obj.get());
        // Keys left out keep what the object already has: the template's values in an instance,
        // the defaults in a new object.
        if (j.contains("name")) obj->name = Str(j["name"], place + "/name");
        if (j.contains("tag")) obj->tag = Str(j["tag"], place + "/tag");
        if (j.contains("layer")) {
            const json& l = j["layer"];
            if (!l.is_number_integer() || l.get<int>() < 0 || l.get<int>() > 31)
                Fail(place + "/layer", "a layer from 0 to 31");
            obj->layer = l.get<int>();
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) Fail(place + "/active", "true or false");
            obj->SetActive(j["active"].get<bool>());
        }
        ReadContext cx = Cx(place);
        Transform& tr = obj->transform();
        if (j.contains("position")) {
            Vec3 v;
            cx.place = place + "/position";
            Serializer<Vec3>::Read(j["position"], v, cx);
            tr.SetLocalPosition(v);
        }
        if (j.contains("rotation")) {
            Quat q;
            cx.place = place + "/rotation";
            Serializer<Quat>::Read(j["rotation"], q, cx);
            tr.SetLocalRotation(q);
        }
        if (j.contains("scale")) {
            Vec3 v;
            cx.place = place + "/scale";
            Serializer<Vec3>::Read(j["scale"], v, cx);
            tr.SetLocalScale(v);
        }
        // Without this check a misspelled key such as "postion" would be ignored without a word.
        for (const auto& [key, _] : j.items()) {
            static const char* known[] = {"id",       "name",  "tag",        "layer",    "active",   "position",
                                          "rotation", "scale", "components", "children", "template", "overrides"};
            bool ok = false;
            for (const char* k : known) ok |= key == k;
            if (!ok)
                Fail(place + "/" + key,
                     "one of the object keys id, name, tag, layer, active, position, rotation, "
                     "scale, components, children, template, overrides");
        }
        // In an instance, these components and the children below are added to those copied from
        // the template.
        if (j.contains("components")) {
            const json& comps = j["components"];
            if (!comps.is_array()) Fail(place + "/components", "a list of components");
            for (size_t i = 0; i < comps.size(); ++i)
                AddComponent(*obj, comps[i], place + "/components[" + std::to_string(i) + "]");
        }
        if (j.contains("children")) {
            const json& kids = j["children"];
            if (!kids.is_array()) Fail(place + "/children", "a list of child objects");
            // Goes through Build and not BuildOne, so that the nesting is counted and the child is
            // not taken for a root.
            for (size_t i = 0; i < kids.size(); ++i)
                obj->AddDetachedChild(Build(kids[i], place + "/children[" + std::to_string(i) + "]"));
        }
        return obj;
    }

    // The fields pointer leads into the JSON document, which must stay alive and unchanged until
    // Finish. The handle goes empty if the component is destroyed before that, and the entry is
    // then skipped.
    struct PendingFields {
        Handle<Component> component;
        const json* fields;
        std::string place;
    };
    // The root is a plain pointer, so whoever received the tree from Build must keep it alive
    // until Finish.
    struct PendingOverrides {
        Object* root;
        const json* list;
        std::string place;
    };

    // The total runs over all Build calls of one builder, so the top-level objects of a scene
    // share one limit.
    void Count(size_t objects, const std::string& place) {
        objects_ += objects;
        if (objects_ > ContentLimits::kObjects)
            Fail(place, "at most " + std::to_string(ContentLimits::kObjects) +
                            " objects in one file, the objects of its template instances included");
    }
    [[noreturn]] void Fail(const std::string& place, const std::string& expected) const {
        throw ContentError(file_, place, expected);
    }
    std::string Str(const json& j, const std::string& place) const {
        if (!j.is_string()) Fail(place, "a text in double quotes");
        return j.get<std::string>();
    }
    ReadContext Cx(const std::string& place) {
        ReadContext cx;
        cx.file = file_;
        cx.place = place;
        // The lambda captures this, so the context must not outlive the builder. An id that was
        // never registered, or whose target is gone, gives null.
        cx.resolve = [this](int64_t id) -> Live* {
            auto it = ids_.find(id);
            return it == ids_.end() ? nullptr : it->second.get();
        };
        return cx;
    }
    // Objects and components share one set of ids, so a component cannot take the id of an object
    // in the same document. An id written as 7.0 is refused, because it parses as a floating-point
    // number.
    void Register(const json& j, const std::string& place, Live* target) {
        if (!j.contains("id")) return;
        if (!j["id"].is_number_integer()) Fail(place + "/id", "a whole-number id");
        const int64_t id = j["id"].get<int64_t>();
        if (ids_.count(id)) Fail(place + "/id", "an id not used before in this file (" + std::to_string(id) + " is)");
        ids_[id] = Handle<Live>(target);
    }

    // Lists at most 12 names for the error message. The counter comes last in the condition, so
    // classes that fail the other tests do not use up a place.
    static std::string KnownComponents() {
        std::string names;
        int n = 0;
        for (const ClassInfo* c : Reflection::All())
            if (c->kind == ClassKind::Component && c->createComponent && c->name != "Component" &&
                c->name != "Transform" && n++ < 12)
                names += (names.empty() ? "" : ", ") + c->name;
        return names;
    }

    void AddComponent(Object& obj, const json& j, const std::string& place) {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
            Fail(place, "a component {\"type\": name, \"fields\": {...}}");
        const std::string type = j["type"].get<std::string>();
        const ClassInfo* info = Reflection::Find(type);
        // Transform is refused because an Object has one from the start, and Component because it
        // is only the base class of the others.
        if (!info || info->kind != ClassKind::Component || !info->createComponent || type == "Transform" ||
            type == "Component")
            Fail(place + "/type", "a component type such as " + KnownComponents() + " (\"" + type + "\" is not one)");
        Component* c = obj.AddComponent(*info);
        Register(j, place, c);
        if (j.contains("enabled")) {
            if (!j["enabled"].is_boolean()) Fail(place + "/enabled", "true or false");
            c->SetEnabled(j["enabled"].get<bool>());
        }
        for (const auto& [key, _] : j.items())
            if (key != "type" && key != "id" && key != "enabled" && key != "fields")
                Fail(place + "/" + key, "one of the component keys type, id, enabled, fields");
        if (j.contains("fields")) pending_.push_back({Handle<Component>(c), &j["fields"], place + "/fields"});
    }

    void ReadComponentFields(PendingFields& p) {
        Component* c = p.component.get();
        if (!c) return;
        const ClassInfo* info = c->GetClass();
        ReadContext cx = Cx(p.place);
        ReadStruct(*info, *p.fields, info->fromComponent(c), cx);
    }

    // An override names an object inside the template instance by path (empty: the instance root).
    // With "type" it reaches that object's component: "enabled" and "fields" change it. With "id" it
    // gives the object (or, with "type", the component) an id that references in this file can use.
    void ApplyOverrides(PendingOverrides& o) {
        const char* shape =
            "an override {\"path\": \"Child/Grandchild\", \"id\": id, \"type\": component, \"enabled\": "
            "true, \"fields\": {...}} with an id or a type";
        if (!o.list->is_array()) Fail(o.place, "a list of overrides [" + std::string(shape) + ", ...]");
        for (size_t i = 0; i < o.list->size(); ++i) {
            const json& ov = (*o.list)[i];
            const std::string place = o.place + "[" + std::to_string(i) + "]";
            if (!ov.is_object()) Fail(place, shape);
            for (const auto& [key, _] : ov.items())
                if (key != "path" && key != "id" && key != "type" && key != "enabled" && key != "fields")
                    Fail(place + "/" + key, "one of the override keys path, id, type, enabled, fields");
            if (!ov.contains("type") && !ov.contains("id")) Fail(place, shape);
            std::string path;
            if (ov.contains("path")) path = Str(ov["path"], place + "/path");
            Object* target = path.empty() ? o.root : o.root->FindChild(path);
            if (!target)
                Fail(place + "/path", "a path to an object inside the template (\"" + path + "\" is not there)");
            if (!ov.contains("type")) {
                if (ov.contains("enabled") || ov.contains("fields"))
                    Fail(place + "/type", "the component whose \"enabled\" or \"fields\" this override sets");
                Register(ov, place, target);
                continue;
            }
            const std::string type = Str(ov["type"], place + "/type");
            Component* comp = nullptr;
            // Takes the first component whose class name is exactly the given one. A second
            // component of the same type cannot be reached, and a base class name does not match a
            // derived class.
            for (const auto& c : target->components())
                if (c->GetClass() && c->GetClass()->name == type) {
                    comp = c.get();
                    break;
                }
            if (!comp)
                Fail(place + "/type",
                     "a component that \"" + (path.empty() ? target->name : path) + "\" has (it has no " + type + ")");
            Register(ov, place, comp);
            if (ov.contains("enabled")) {
                if (!ov["enabled"].is_boolean()) Fail(place + "/enabled", "true or false");
                comp->SetEnabled(ov["enabled"].get<bool>());
            }
            // Queued in list order, so when two overrides in one list set the same field, the
            // later one stands.
            if (ov.contains("fields")) pending_.push_back({Handle<Component>(comp), &ov["fields"], place + "/fields"});
        }
    }

    std::string file_;
    std::unordered_map<int64_t, Handle<Live>> ids_;
    std::vector<PendingFields> pending_;
    std::vector<PendingOverrides> overrides_;
    std::vector<Handle<Object>> roots_;  // top-level objects built, for OnValidate
    int depth_ = 0;
    int built_ = 0;
    size_t objects_ = 0;  // made so far, template instances' objects included
};

// Counts the objects a description writes out: one with two children, one of which has a child of
// its own, gives 4. A template instance counts as 1 plus the children listed beside it, whatever
// the template holds, so this can be less than the number DocBuilder checks against its limit.
int CountObjects(const json& j) {
    int n = 1;
    if (j.is_object() && j.contains("children") && j["children"].is_array())
        for (const auto& c : j["children"]) n += CountObjects(c);
    return n;
}

}  // namespace

// What is kept between Step calls. The builder holds pointers into doc until Finish, so doc must
// not be changed or replaced while building. The index next is the first top-level object not yet
// built; total and built are both in CountObjects units, so that their ratio is the progress.
struct SceneBuilder::State {
    std::string asset;
    int buildIndex;
    std::string shown;
    json doc;
    bool parsed = false;
    size_t next = 0;
    int total = 0, built = 0;
    std::unique_ptr<DocBuilder> builder;
    std::vector<std::unique_ptr<Object>> roots;
};

SceneBuilder::SceneBuilder(std::string assetName, int buildIndex) : s_(std::make_unique<State>()) {
    s_->asset = std::move(assetName);
    s_->buildIndex = buildIndex;
}
SceneBuilder::~SceneBuilder() = default;

// The first call reads and parses the whole file, whatever the budget. After that, top-level
// objects are built whole until the budget is reached, so a call can overshoot: with a budget of
// 10 and objects of 8, 8 and 1, it builds the first two (16) and leaves the third to the next
// call. The budget must be above 0 for any object to be built.
void SceneBuilder::Step(int budget) {
    State& s = *s_;
    if (done_) return;
    if (!s.parsed) {
        const AssetPath path = Assets::Resolve(s.asset);
        s.shown = "assets/" + s.asset + ".json";
        s.doc = ReadJsonFile(path.file, s.shown);
        if (!s.doc.is_object() || !s.doc.contains("objects") || !s.doc["objects"].is_array())
            throw ContentError(s.shown, "", "a scene {\"objects\": [...]}");
        for (const auto& o : s.doc["objects"]) s.total += CountObjects(o);
        s.builder = std::make_unique<DocBuilder>(s.shown);
        s.parsed = true;
    }
    const json& objects = s.doc["objects"];
    int spent = 0;
    while (s.next < objects.size() && spent < budget) {
        const int n = CountObjects(objects[s.next]);
        s.roots.push_back(s.builder->Build(objects[s.next], "objects[" + std::to_string(s.next) + "]"));
        ++s.next;
        spent += n;
        s.built += n;
    }
    // Finish runs in the same call as the last object and for the whole scene at once, outside the
    // budget. A scene with an empty list gets here on the first call.
    if (s.next >= objects.size()) {
        s.builder->Finish();
        done_ = true;
    }
}

// Stays at 0 until the first Step has counted the objects, which also avoids dividing by zero.
float SceneBuilder::progress() const {
    if (done_) return 1;
    return s_->total > 0 ? float(s_->built) / float(s_->total) : 0;
}

// Meant for after the Step that ran Finish, since until then fields are unread. The roots are
// moved out, so a second call returns none. The scene's name is the document's "name" if it is a
// text, else the last part of the asset name: "Levels/Level 3" gives "Level 3".
std::pair<std::unique_ptr<Scene>, std::vector<std::unique_ptr<Object>>> SceneBuilder::Take() {
    std::string name = s_->asset;
    if (auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
    if (s_->doc.is_object() && s_->doc.contains("name") && s_->doc["name"].is_string())
        name = s_->doc["name"].get<std::string>();
    auto scene = std::make_unique<Scene>(name, s_->buildIndex, s_->asset);
    return {std::move(scene), std::move(s_->roots)};
}

// The description is needed only during the call: Finish runs before the return, and the tree
// comes back with its fields read and validated.
std::unique_ptr<Object> BuildObject(const json& description, const std::string& shownName) {
    DocBuilder b(shownName);
    auto root = b.Build(description, "");
    b.Finish();
    return root;
}

// Assets::LoadTemplate calls this, and Build can lead back to it through Assets::Load when the
// template holds other templates. Whether "template" is an object at all is checked in BuildOne.
std::unique_ptr<Object> LoadTemplateFile(const std::filesystem::path& file, const std::string& shownName) {
    json doc = ReadJsonFile(file, shownName);
    if (!doc.is_object() || !doc.contains("template"))
        throw ContentError(shownName, "", "a template {\"template\": {object}}");
    DocBuilder b(shownName);
    auto root = b.Build(doc["template"], "template");
    b.Finish();
    return root;
}

// Leaves the file name empty on purpose: DocBuilder::Validate recognises the error by that and
// puts in the file and the object's path. For a field speed of a class Mover the place given here
// is Mover/speed.
void FailContent(const Component& component, const std::string& field, const std::string& expected) {
    const ClassInfo* info = component.GetClass();
    throw ContentError("", (info ? info->name + "/" : std::string()) + field, expected);
}

// %g keeps six significant digits and drops trailing zeros: 2.0 gives 2, a float 0.1 gives 0.1 and
// 1234567 gives 1.23457e+06. The longest results are far shorter than the buffer.
std::string ShownNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace eng
