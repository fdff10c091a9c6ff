#pragma once
namespace engine {
// Registers the render module with the frame loop once (capture hooks, reset of its caches between runs).
void hookRenderModule();
}  // namespace engine
