#pragma once
// A shared library opened at run time, when first needed, and kept for the rest of the process; its functions are
// found by name. What a program uses only now and then (sound, the network) is then not resolved by every start.
#include <string>

namespace engine {

class RuntimeLibrary {
public:
    // Opens the library by its soname; false, with the loader's reason, when it cannot be.
    bool open(const char* soname, std::string& why);
    // Sets `function` to the library's function of that name (null when it has none).
    template <class Function>
    void find(const char* name, Function& function) {
        function = reinterpret_cast<Function>(symbol(name));
        if (!function) _complete = false;
    }
    // Every function looked for so far was found.
    bool complete() const { return _complete; }

private:
    void* symbol(const char* name) const;
    void* _handle = nullptr;
    bool _complete = true;
};

}  // namespace engine
