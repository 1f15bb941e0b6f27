#pragma once
// A list of callbacks invoked in the order they were added. Invocation walks a snapshot, so a
// callback that adds to (or empties) the list does not disturb the call in progress.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace BaseAssets {

template <class... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;

    void Add(Callback callback) {
        if (callback) callbacks_.push_back(std::make_shared<Callback>(std::move(callback)));
    }
    // Returns a token that Remove accepts.
    const void* AddWithToken(Callback callback) {
        Add(std::move(callback));
        return callbacks_.empty() ? nullptr : callbacks_.back().get();
    }
    void Remove(const void* token) {
        std::erase_if(callbacks_, [&](const auto& c) { return c.get() == token; });
    }
    void Invoke(Args... args) const {
        const auto snapshot = callbacks_;
        for (const auto& c : snapshot) (*c)(args...);
    }
    void Clear() { callbacks_.clear(); }
    std::size_t count() const { return callbacks_.size(); }
    bool empty() const { return callbacks_.empty(); }

private:
    std::vector<std::shared_ptr<Callback>> callbacks_;
};

}  // namespace BaseAssets
