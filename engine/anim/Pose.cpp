/*
 * Connects clip tracks to live objects and moves values between them and poses. Bind gives each
 * track a channel number, Sample fills a pose slot per channel, Blend mixes two such values and
 * Write puts the result on the object. Clips that animate the same property of the same object
 * share a channel, which is what makes their values blendable. Values travel as Vec4 whatever the
 * property: quaternions and colours use all four parts, an active flag only x. Targets are held by
 * handle and checked on each access, so an object that disappears is skipped.
 */
#include "engine/anim/Pose.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace eng {

namespace {
Vec4 FromQuat(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Quat ToQuat(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
Vec4 FromColor(const Color& c) { return {c.r, c.g, c.b, c.a}; }
Color ToColor(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
}  // namespace

// The clip maps hold indices into channels_, so both have to be cleared together. References
// returned by Bind and the channel numbers in old poses mean nothing afterwards.
void ChannelSet::Reset(Object& root) {
    root_ = Handle<Object>(&root);
    channels_.clear();
    byKey_.clear();
    clips_.clear();
}

int ChannelSet::ChannelFor(const ClipTrack& track) {
    // The key is the path and the property number, with component and field added for colours, so
    // two colour fields on one object get separate channels.
    std::string key = track.path + "|" + std::to_string(int(track.property));
    if (track.property == TrackProperty::Color) key += "|" + track.component + "." + track.field;
    if (auto it = byKey_.find(key); it != byKey_.end()) return it->second;

    Object* root = root_.get();
    // An empty path is the root itself. A root that no longer exists is handled like a missing
    // target.
    Object* target = !root ? nullptr : track.path.empty() ? root : root->FindChild(track.path);
    int index = -1;
    if (!target) {
        Log::Warning("Animation: no object \"" + track.path + "\" under \"" + (root ? root->name : "") + "\"");
    } else {
        Channel c;
        c.target = Handle<Object>(target);
        c.property = track.property;
        bool ok = true;
        if (track.property == TrackProperty::Color) {
            ok = false;
            const ClassInfo* wanted = Reflection::Find(track.component);
            for (const auto& comp : target->components()) {
                const ClassInfo* cls = comp ? comp->GetClass() : nullptr;
                if (!cls || !wanted || !cls->IsA(*wanted)) continue;
                c.component = Handle<Component>(comp.get());
                // A registered colour property is preferred to a reflected field of type Color.
                // The search ends at the first component of the wanted class, even when that one
                // has no such colour.
                if ((c.color = FindColorProperty(*comp, track.field))) {
                    ok = true;
                } else if (const FieldInfo* f = cls->FindField(track.field); f && f->type()->name == "Color") {
                    // A raw pointer into the component, valid only while the component lives; Read
                    // and Write therefore check the component handle before using it.
                    c.field = static_cast<Color*>(f->access(cls->fromComponent(comp.get())));
                    ok = true;
                }
                break;
            }
            if (!ok)
                Log::Warning("Animation: no colour \"" + track.field + "\" of a " + track.component + " on \"" +
                             target->Path() + "\"");
        }
        if (ok) {
            // Taken while binding, before this channel has written anything, so it is the value
            // the object had without this track.
            c.rest = Read(c);
            index = int(channels_.size());
            channels_.push_back(std::move(c));
        }
    }
    // Failures are stored too, as -1, so a missing target warns once per key and is not searched
    // for again until Reset.
    byKey_.emplace(std::move(key), index);
    return index;
}

// The result runs parallel to clip.tracks, so tracks must not be removed or reordered once a clip
// is bound. Binding a further clip leaves earlier references valid, as unordered_map does not move
// its elements.
const std::vector<int>& ChannelSet::Bind(AnimationClip& clip) {
    if (auto it = clips_.find(&clip); it != clips_.end()) return it->second;
    clip.Prepare();
    std::vector<int> map;
    map.reserve(clip.tracks.size());
    for (const auto& t : clip.tracks) map.push_back(ChannelFor(t));
    return clips_.emplace(&clip, std::move(map)).first->second;
}

void ChannelSet::Sample(AnimationClip& clip, double t, Pose& pose) {
    const auto& map = Bind(clip);
    // Checked after Bind, which may just have added channels. The pose only grows here and old
    // entries keep their values and flags, so a caller wanting this clip alone must reset the pose
    // first.
    if (pose.values.size() < channels_.size()) {
        pose.values.resize(channels_.size());
        pose.has.resize(channels_.size(), 0);
    }
    const float ct = clip.WrapTime(t);
    for (size_t i = 0; i < map.size(); ++i) {
        const int ch = map[i];
        if (ch < 0) continue;
        Vec4 v = clip.tracks[i].Sample(ct);
        // Rotation tracks hold Euler angles, while Blend and Write expect quaternions in the
        // channel.
        if (channels_[size_t(ch)].property == TrackProperty::LocalRotation) v = FromQuat(Quat::Euler(v.x, v.y, v.z));
        pose.values[size_t(ch)] = v;
        pose.has[size_t(ch)] = 1;
    }
}

Vec4 ChannelSet::Blend(int ch, const Vec4& a, const Vec4& b, float w) const {
    // Weights outside 0..1 give one end unchanged, so nothing is extrapolated. An active flag
    // blends like a number: from 0 to 1 at weight 0.25 it becomes 0.25, which Write takes as off.
    if (w <= 0) return a;
    if (w >= 1) return b;
    if (channels_[size_t(ch)].property == TrackProperty::LocalRotation)
        return FromQuat(Quat::SlerpUnclamped(ToQuat(a), ToQuat(b), w));
    return a + (b - a) * w;
}

Vec4 ChannelSet::Read(const Channel& c) const {
    Object* o = c.target.get();
    if (!o) return {};
    Transform& t = o->transform();
    switch (c.property) {
        case TrackProperty::LocalPosition:
            return Vec4::From(t.localPosition());
        case TrackProperty::LocalRotation:
            return FromQuat(t.localRotation());
        case TrackProperty::LocalScale:
            return Vec4::From(t.localScale());
        case TrackProperty::Active:
            return {o->activeSelf() ? 1.0f : 0.0f, 0, 0, 0};
        case TrackProperty::Color: {
            Component* comp = c.component.get();
            if (!comp) return {};
            if (c.color) return FromColor(c.color->get(*comp));
            return c.field ? FromColor(*c.field) : Vec4{};
        }
    }
    return {};
}

void ChannelSet::Write(int ch, const Vec4& v) {
    Channel& c = channels_[size_t(ch)];
    Object* o = c.target.get();
    if (!o) return;
    Transform& t = o->transform();
    switch (c.property) {
        case TrackProperty::LocalPosition:
            if (t.localPosition() != v.XYZ()) t.SetLocalPosition(v.XYZ());
            break;
        case TrackProperty::LocalRotation: {
            // Normalised before the comparison, so the value compared is the one that would be
            // stored.
            const Quat q = ToQuat(v).Normalized();
            if (!Quat::Exact(t.localRotation(), q)) t.SetLocalRotation(q);
            break;
        }
        case TrackProperty::LocalScale:
            if (t.localScale() != v.XYZ()) t.SetLocalScale(v.XYZ());
            break;
        case TrackProperty::Active: {
            const bool on = v.x >= 0.5f;
            if (o->activeSelf() != on) o->SetActive(on);
            break;
        }
        case TrackProperty::Color: {
            Component* comp = c.component.get();
            if (!comp) return;
            // Only changes are written, so a colour set by game code between keys is not stomped
            // while the clip holds still.
            if (c.written && c.last == v) return;
            if (c.color)
                c.color->set(*comp, ToColor(v));
            else if (c.field)
                *c.field = ToColor(v);
            break;
        }
    }
    // Reached for the other properties too, but only the colour case reads these two back; the
    // others compare with the object itself.
    c.last = v;
    c.written = true;
}

}  // namespace eng
