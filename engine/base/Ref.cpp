/*
 * Counts references and records every live object in a process-wide set that has no lock. An
 * object starts with a count of one; autorelease leaves that reference with the pool, and drain
 * gives it back.
 */
#include "engine/base/Ref.h"

#include <cassert>
#include <typeinfo>
#include <unordered_set>

namespace engine {
namespace {
std::unordered_set<const Ref*>& liveObjects() {
    static auto* objects = new std::unordered_set<const Ref*>();
    return *objects;
}
}  // namespace

Ref::Ref() { liveObjects().insert(this); }

Ref::~Ref() { liveObjects().erase(this); }

void Ref::retain() {
    assert(_referenceCount > 0);
    ++_referenceCount;
}

void Ref::release() {
    assert(_referenceCount > 0);
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    PoolManager::getInstance()->addObject(this);
    return this;
}

std::size_t Ref::liveCount() { return liveObjects().size(); }

// Looks up the address without dereferencing it; a new object at a reused address counts as live.
bool Ref::isLive(const Ref* object) { return liveObjects().count(object) != 0; }

std::map<std::string, std::size_t> Ref::liveCountByType() {
    std::map<std::string, std::size_t> counts;
    for (const Ref* object : liveObjects()) ++counts[typeid(*object).name()];
    return counts;
}

PoolManager* PoolManager::getInstance() {
    static auto* instance = new PoolManager();
    return instance;
}

void PoolManager::addObject(Ref* object) { _objects.push_back(object); }

void PoolManager::drain() {
    auto* pool = getInstance();
    std::vector<Ref*> objects;
    // A release may run destructors that autorelease more objects; the swap keeps those additions
    // out of this loop.
    objects.swap(pool->_objects);
    for (Ref* object : objects) object->release();
}

}  // namespace engine
