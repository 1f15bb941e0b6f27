#pragma once
// A private X display (Xvfb) for tests and benchmarks that draw with OpenGL on machines with
// no screen: started on construction when DISPLAY is unset, stopped on destruction.
#include <sys/types.h>
#include <string>

namespace eng {

class VirtualDisplay {
public:
    // Uses the existing DISPLAY if one is set; otherwise starts Xvfb with a screen of this size.
    explicit VirtualDisplay(int width = 1280, int height = 1280);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool ok() const { return ok_; }
    // Why there is no display (when !ok()).
    const std::string& error() const { return error_; }

private:
    pid_t pid_ = -1;
    bool ok_ = false;
    std::string error_;
};

}  // namespace eng
