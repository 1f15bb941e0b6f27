#pragma once
// A map that keeps its entries in insertion order, as the saved dictionaries are enumerated and
// written; lookups go through a hash index so large maps stay cheap.
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

template <class K, class V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;

    // Adds an entry at the end; false (and no change) when the key is present.
    bool Add(const K& key, V value) {
        if (!index_.emplace(key, entries_.size()).second) return false;
        entries_.emplace_back(key, std::move(value));
        return true;
    }
    // The value under `key`, added with a default value at the end when absent.
    V& operator[](const K& key) {
        auto it = index_.find(key);
        if (it != index_.end()) return entries_[it->second].second;
        index_.emplace(key, entries_.size());
        return entries_.emplace_back(key, V{}).second;
    }
    V* Find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    const V* Find(const K& key) const { return const_cast<OrderedMap*>(this)->Find(key); }
    bool Contains(const K& key) const { return index_.count(key) != 0; }
    bool Remove(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(it->second));
        index_.clear();
        for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
        return true;
    }
    void Clear() {
        entries_.clear();
        index_.clear();
    }
    void Reserve(std::size_t n) {
        entries_.reserve(n);
        index_.reserve(n);
    }

    // Calls f(key, value&) for every entry in order; values may change, keys may not.
    template <class F>
    void ForEach(F&& f) {
        for (auto& e : entries_) f(static_cast<const K&>(e.first), e.second);
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    bool operator==(const OrderedMap& o) const { return entries_ == o.entries_; }

private:
    std::vector<Entry> entries_;
    std::unordered_map<K, std::size_t> index_;
};
