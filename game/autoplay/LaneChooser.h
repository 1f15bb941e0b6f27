#pragma once
// Where to run: the autoplay's choice of a sideways position from what it sees ahead. Every thing
// ahead is a stretch of the road's width with a worth (a good gate, a source worth striking, a lit
// year lane, or a bad gate and an obstacle with a negative worth); nearer things count for more, and
// the choice stays put unless another position is clearly better.
#include <vector>

struct SeenThing {
    float x = 0;          // centre across the road
    float halfWidth = 0;  // how far to either side running at x still meets it
    float ahead = 0;      // distance ahead of the character along the road
    float worth = 0;      // > 0 to meet, < 0 to avoid
};

struct LaneChoice {
    float minX = -3, maxX = 3;  // the character's side limits
    float horizon = 24;         // things further ahead are not weighed yet
    float step = 0.1f;          // candidate positions across the road
    float stayBonus = 0.5f;     // worth of not moving: keeps the choice from flickering
    float danger = 6;           // something bad this close counts ten times: there is no time to weigh it
};

// The best position across the road for a character now at currentX.
float ChooseLane(const std::vector<SeenThing>& seen, float currentX, const LaneChoice& choice = {});
