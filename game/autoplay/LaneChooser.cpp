#include "game/autoplay/LaneChooser.h"

#include <algorithm>
#include <cmath>

namespace {
// Something right ahead matters most; at the horizon a tenth as much.
float Nearness(float ahead, float horizon) { return 1.0f / (1.0f + 9.0f * std::max(0.0f, ahead) / horizon); }

float ScoreAt(const std::vector<SeenThing>& seen, float x, const LaneChoice& c) {
    float score = 0;
    for (const SeenThing& s : seen) {
        if (s.ahead < 0 || s.ahead > c.horizon) continue;
        if (std::abs(x - s.x) > s.halfWidth) continue;
        const float urgent = s.worth < 0 && s.ahead < c.danger ? 10.0f : 1.0f;
        score += s.worth * urgent * Nearness(s.ahead, c.horizon);
    }
    return score;
}
}  // namespace

float ChooseLane(const std::vector<SeenThing>& seen, float currentX, const LaneChoice& c) {
    const float here = std::clamp(currentX, c.minX, c.maxX);
    float best = here;
    float bestScore = ScoreAt(seen, here, c) + c.stayBonus;
    const int count = int(std::floor((c.maxX - c.minX) / c.step + 0.5f));
    for (int i = 0; i <= count; ++i) {
        const float x = std::min(c.maxX, c.minX + float(i) * c.step);
        // Ties go to the position nearer the current one, so equal lanes do not pull it across.
        const float score = ScoreAt(seen, x, c) - 0.001f * std::abs(x - here);
        if (score > bestScore) {
            bestScore = score;
            best = x;
        }
    }
    return best;
}
