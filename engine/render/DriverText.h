#pragma once
// Tells the test driver, once per node kind, how textOf() reads that kind's text.
#include <string>

#include "engine/testing/Driver.h"

namespace engine {

template <class T, class Get>
void registerDriverText(Get get) {
    static const bool registered = [get] {
        testing::Driver::registerTextReader([get](Node* node, std::string& text) {
            auto* typed = dynamic_cast<T*>(node);
            if (typed) text = get(*typed);
            return typed != nullptr;
        });
        return true;
    }();
    (void)registered;
}

}  // namespace engine
