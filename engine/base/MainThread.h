#pragma once
namespace engine {
// True on the thread that created the Director (or that called markMainThread()).
bool isMainThread();
// Records the calling thread as the main thread.
void markMainThread();
}  // namespace engine
