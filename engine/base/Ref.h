#pragma once
// Reference-counted base object and the per-frame autorelease pool. Main thread only.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Ref {
public:
    void retain();
    // Deletes the object when the count reaches zero.
    void release();
    // Hands one reference to the current pool, released when the pool drains at the end of the frame.
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

    // Live objects by dynamic type name, for leak tests (counted in every build; cheap).
    static std::size_t liveCount();
    static std::map<std::string, std::size_t> liveCountByType();
    // True while the object exists (test queries of pointers that may have been freed).
    static bool isLive(const Ref* object);

protected:
    Ref();
    virtual ~Ref();

private:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    unsigned _referenceCount = 1;
};

class PoolManager {
public:
    static PoolManager* getInstance();
    void addObject(Ref* object);
    // Releases every object handed to the pool so far (objects autoreleased meanwhile wait for the next drain).
    static void drain();
    std::size_t pendingCount() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
};

// Creates T with new (nothrow), runs init(args...), and autoreleases it; nullptr when init fails.
template <class T, class... Args>
T* createAndInit(Args&&... args) {
    T* object = new (std::nothrow) T();
    if (object && object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace engine
