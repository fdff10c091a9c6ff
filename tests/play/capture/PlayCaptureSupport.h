#pragma once
// What the puzzle-play capture programs share: a swipe across the letter circle spelling a word, sent through
// the engine's input as a finger would make it (held on the last letter when not `letGo`).
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "play/GameGrid.h"

namespace capturetool {

// Returns where the finger is (or was let go).
inline engine::Vec2 swipeAcross(GameGrid* circle, const std::string& word, bool letGo = true) {
    if (!circle) return {};
    const std::string& letters = circle->getPuzzle().word;
    std::vector<bool> used(letters.size(), false);
    std::vector<engine::Vec2> points;
    for (char letter : word)
        for (std::size_t i = 0; i < letters.size(); ++i) {
            if (used[i] || letters[i] != letter) continue;
            engine::Sprite* tile = circle->getTileForLetterIndex(static_cast<int>(i));
            if (!tile) continue;
            const engine::Size size = tile->getContentSize();
            points.push_back(tile->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
            used[i] = true;
            break;
        }
    if (points.empty()) return {};
    engine::EventDispatcher* input = engine::Director::getInstance()->getEventDispatcher();
    input->touchBegan(0, points.front());
    for (const engine::Vec2& point : points) input->touchMoved(0, point);
    if (letGo) input->touchEnded(0, points.back());
    return points.back();
}

}  // namespace capturetool
