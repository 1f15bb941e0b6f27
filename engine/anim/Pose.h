#pragma once
// Channels: what clips write (one property of one object below the animated root), bound once per
// animated object, and poses: one value per channel with a flag for the channels a clip touched.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Handle.h"

namespace eng {

class Object;
class Component;

struct Pose {
    std::vector<Vec4> values;
    std::vector<uint8_t> has;
    void Reset(size_t n) {
        values.assign(n, Vec4{});
        has.assign(n, 0);
    }
};

class ChannelSet {
public:
    // Forgets every channel; the next Bind resolves paths from this root.
    void Reset(Object& root);
    // Channel of every track of the clip (-1 where the target is missing), bound on first use.
    // New channels remember the target's current value as their rest value.
    const std::vector<int>& Bind(AnimationClip& clip);
    size_t size() const { return channels_.size(); }

    // Samples the clip at unwrapped state time t into pose (rotations become quaternions).
    void Sample(AnimationClip& clip, double t, Pose& pose);
    const Vec4& rest(int ch) const { return channels_[size_t(ch)].rest; }
    // Blends two values of the channel (spherical for rotations).
    Vec4 Blend(int ch, const Vec4& a, const Vec4& b, float w) const;
    // Writes the value to the scene when it differs from what is there.
    void Write(int ch, const Vec4& v);

private:
    struct Channel {
        Handle<Object> target;
        TrackProperty property;
        Handle<Component> component;  // colour tracks
        const ColorProperty* color = nullptr;
        Color* field = nullptr;  // reflected Color field, when no property is registered
        Vec4 rest;
        Vec4 last;
        bool written = false;
    };
    Vec4 Read(const Channel& c) const;
    int ChannelFor(const ClipTrack& track);

    Handle<Object> root_;
    std::vector<Channel> channels_;
    std::unordered_map<std::string, int> byKey_;
    std::unordered_map<const AnimationClip*, std::vector<int>> clips_;
};

}  // namespace eng
