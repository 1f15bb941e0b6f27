#pragma once
// A field of a UI component (a rect's anchors, a graphic's colour, a label's text): it reads like
// the value, and every write moves one shared count of UI changes. The UI compares that count
// (with the structure and the watched transforms) against what it last saw, so that a frame in
// which nothing was written costs nothing per element. Whole values are assigned; a part of one
// is written through edit(), which counts as a change too.
#include <cstdint>
#include <utility>

#include "engine/core/ReflectTypes.h"

namespace eng {

struct UiWrites {
    static uint64_t count() { return count_; }
    static void Note() { ++count_; }

private:
    inline static uint64_t count_ = 1;
};

template <class T>
class UiField {
public:
    UiField() = default;
    UiField(const T& v) : value_(v) {}  // NOLINT: initialised like the plain field it stands for
    UiField(T&& v) : value_(std::move(v)) {}
    UiField(const UiField& o) : value_(o.value_) {}
    UiField& operator=(const UiField& o) {
        value_ = o.value_;
        UiWrites::Note();
        return *this;
    }
    UiField& operator=(const T& v) {
        value_ = v;
        UiWrites::Note();
        return *this;
    }
    UiField& operator=(T&& v) {
        value_ = std::move(v);
        UiWrites::Note();
        return *this;
    }
    template <class U>
    UiField& operator+=(const U& d) {
        value_ += d;
        UiWrites::Note();
        return *this;
    }
    template <class U>
    UiField& operator-=(const U& d) {
        value_ -= d;
        UiWrites::Note();
        return *this;
    }

    operator const T&() const { return value_; }  // NOLINT: reads like the value
    const T& get() const { return value_; }
    const T* operator->() const { return &value_; }
    // For writing a part (a component of a vector, a colour's alpha).
    T& edit() {
        UiWrites::Note();
        return value_;
    }

    friend bool operator==(const UiField& a, const T& b) { return a.value_ == b; }
    friend bool operator==(const T& a, const UiField& b) { return a == b.value_; }
    friend bool operator==(const UiField& a, const UiField& b) { return a.value_ == b.value_; }

private:
    T value_{};
};

// In content, the dump and copies, a UI field is its value.
template <class T>
struct Serializer<UiField<T>> {
    static std::string Name() { return Serializer<T>::Name(); }
    static void Read(const json& j, UiField<T>& f, ReadContext& cx) {
        T v = f.get();
        Serializer<T>::Read(j, v, cx);
        f = std::move(v);
    }
    static json Write(const UiField<T>& f, const WriteContext& wx) { return Serializer<T>::Write(f.get(), wx); }
    static void Copy(const UiField<T>& src, UiField<T>& dst, const CopyContext& cx) {
        T v = dst.get();
        Serializer<T>::Copy(src.get(), v, cx);
        dst = std::move(v);
    }
};

}  // namespace eng
